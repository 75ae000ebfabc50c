#include "app/Backend.h"

#include "app/QuitSignals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/headless/HeadlessRunner.h"

int runHeadless(engine::Engine& engine, double seconds) {
    installQuitSignals();
    platform::HeadlessRunner runner(engine);
    while (runner.virtualTime() < seconds - 1e-9 && !engine.quitRequested()) {
        if (quitSignalled()) engine.quit();
        else runner.frame();
    }
    engine::log::info("headless run ended after {} frames ({:.2f} virtual s)", runner.frames(), runner.virtualTime());
    return 0;
}

int runBackend(engine::Engine& engine, const AppOptions& options) {
    if (options.headless) return runHeadless(engine, options.seconds);
    // The window loop plugs in here once the SDL backend exists. It draws toasts and shakes the
    // screen through DesktopPlatform::setToastSink / setVibrateHandler (engine.platform() is the
    // DesktopPlatform that makeServices built) and polls quitSignalled() like the loop above.
    engine::log::warn("this build has no window backend; running headless for {} s", options.seconds);
    return runHeadless(engine, options.seconds);
}
