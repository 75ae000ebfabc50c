#include "app/Backend.h"

#include "app/QuitSignals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/ScreenshotRunner.h"
#include "platform/render/ToastOverlay.h"
#include "platform/render/WindowRunner.h"

namespace {

// Toasts and vibrations of the desktop platform are drawn by the renderer's overlay.
void routeToOverlay(engine::Engine& engine, platform::ToastOverlay& overlay) {
    auto* desktop = dynamic_cast<platform::DesktopPlatform*>(&engine.platform());
    if (!desktop) return;
    desktop->setToastSink([&overlay](const std::string& text, double duration) { overlay.show(text, duration); });
    desktop->setVibrateHandler([&overlay] { overlay.vibrate(); });
}

void unroute(engine::Engine& engine) {
    if (auto* desktop = dynamic_cast<platform::DesktopPlatform*>(&engine.platform())) {
        desktop->setToastSink({});
        desktop->setVibrateHandler({});
    }
}

int runScreenshot(engine::Engine& engine, const AppOptions& options) {
    platform::ScreenshotRunner shot(engine, engine::Settings::current().get("font"));
    routeToOverlay(engine, shot.overlay());
    bool ok = shot.capture(options.screenshot, options.after);
    unroute(engine);
    return ok ? 0 : 1;
}

int runWindow(engine::Engine& engine, const AppOptions& options) {
    platform::WindowOptions w;
    w.renderer = options.renderer;
    w.fontPath = engine::Settings::current().get("font");
    platform::WindowRunner window(engine, w);
    if (!window.open()) {
        engine::log::warn("no window could be opened; running headless for {} s", options.seconds);
        return runHeadless(engine, options.seconds);
    }
    installQuitSignals();
    window.setQuitPoll(quitSignalled);
    routeToOverlay(engine, window.overlay());
    int code = window.run();
    unroute(engine);
    return code;
}

}  // namespace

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
    if (!options.screenshot.empty()) return runScreenshot(engine, options);
    if (options.headless) return runHeadless(engine, options.seconds);
    return runWindow(engine, options);
}
