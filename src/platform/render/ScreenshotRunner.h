#pragma once
// Runs an Engine on the virtual clock without a display, then writes what the screen would show
// as a PNG: for the README, for tests and for bug reports.
#include <functional>
#include <memory>
#include <string>

namespace engine { class Engine; }

namespace platform {

class OffscreenRenderer;
class ToastOverlay;

class ScreenshotRunner {
public:
    static constexpr int kWidth = 1280, kHeight = 720;

    explicit ScreenshotRunner(engine::Engine& engine, const std::string& fontPath = {});
    ~ScreenshotRunner();

    // Where toasts and vibrations are shown (they appear in the picture while they last).
    ToastOverlay& overlay();
    // Steps fixed 1/60 s frames for `seconds` of virtual time (fewer if the game quits), draws
    // the frame and writes it to `path`. False when the file could not be written, or when
    // `stop` answered true first (a quit signal): the game quits then and nothing is written.
    bool capture(const std::string& path, double seconds, const std::function<bool()>& stop = {});
    OffscreenRenderer& target() { return *out_; }

private:
    engine::Engine& engine_;
    std::unique_ptr<OffscreenRenderer> out_;
};

}  // namespace platform
