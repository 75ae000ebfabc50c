// The window module's side: the window and screenshot backends and the mixer, behind the entry
// point that app/WindowModule loads.
#include "app/QuitSignals.h"
#include "app/WindowModule.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/render/MessageBox.h"
#include "platform/render/MixerAudio.h"
#include "platform/render/ScreenshotRunner.h"
#include "platform/render/ToastOverlay.h"
#include "platform/render/WindowRunner.h"

namespace {

// Toasts and vibrations of the desktop platform are drawn by the renderer's overlay.
void routeToOverlay(engine::Engine& engine, platform::ToastOverlay& overlay) {
    auto* desktop = dynamic_cast<platform::DesktopPlatform*>(&engine.platform());
    if (!desktop) return;
    desktop->setToastSink([&overlay](const std::string& text, double duration) { overlay.show(text, duration); });
    // Reduced motion: the screen does not shake.
    desktop->setVibrateHandler([&overlay, &engine] {
        if (!engine.reducedMotion()) overlay.vibrate();
    });
}

void unroute(engine::Engine& engine) {
    if (auto* desktop = dynamic_cast<platform::DesktopPlatform*>(&engine.platform())) {
        desktop->setToastSink({});
        desktop->setVibrateHandler({});
    }
}

engine::Audio* makeAudio() { return new platform::MixerAudio(); }

int runScreenshot(engine::Engine& engine, const AppOptions& options) {
    platform::ScreenshotRunner shot(engine, engine::Settings::current().get("font"));
    routeToOverlay(engine, shot.overlay());
    bool ok = shot.capture(options.screenshot, options.after, quitSignalled);
    unroute(engine);
    return ok ? 0 : 1;
}

int runWindow(engine::Engine& engine, const AppOptions& options) {
    platform::WindowOptions w;
    w.renderer = options.renderer;
    w.fontPath = engine::Settings::current().get("font");
    platform::WindowRunner window(engine, w);
    if (!window.open()) return WindowModule::kNoWindow;
    installQuitSignals();
    window.setQuitPoll(quitSignalled);
    routeToOverlay(engine, window.overlay());
    int code = window.run();
    unroute(engine);
    return code;
}

void showMessage(const char* line) {
    std::string error;
    if (!platform::showErrorBox("Tonk", line, error)) engine::log::warn("cannot show a message box: {}", error);
}

const WindowModule kModule{WindowModule::kVersion, makeAudio, runWindow, runScreenshot, showMessage};

}  // namespace

extern "C" const WindowModule* tonkWindowModule() { return &kModule; }
