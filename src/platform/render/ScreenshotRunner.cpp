#include "platform/render/ScreenshotRunner.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"

namespace platform {

ScreenshotRunner::ScreenshotRunner(engine::Engine& engine, const std::string& fontPath)
    : engine_(engine), out_(std::make_unique<OffscreenRenderer>(kWidth, kHeight, fontPath, &engine.sprites())) {}

ScreenshotRunner::~ScreenshotRunner() { engine_.setRenderHook({}); }

ToastOverlay& ScreenshotRunner::overlay() { return out_->scene().overlay(); }

bool ScreenshotRunner::capture(const std::string& path, double seconds, const std::function<bool()>& stop) {
    // Toasts age with the frames, as they would on screen.
    engine_.setRenderHook([this] { overlay().update(engine_.time().unscaledDeltaTime); });
    HeadlessRunner runner(engine_);
    bool stopped = false;
    while (runner.virtualTime() < seconds - 1e-9 && !engine_.quitRequested()) {
        if (stop && stop()) {
            stopped = true;
            engine_.quit();
            break;
        }
        runner.frame();
    }
    engine_.setRenderHook({});
    if (stopped) {
        engine::log::error("screenshot not taken: stopped after {:.2f} of {:.2f} s; nothing written to {}",
                           runner.virtualTime(), seconds, path);
        return false;
    }
    out_->render(engine_);
    bool ok = out_->writePng(path);
    if (ok) engine::log::info("screenshot after {:.2f} s written to {}", runner.virtualTime(), path);
    return ok;
}

}  // namespace platform
