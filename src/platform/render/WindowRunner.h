#pragma once
// Runs an Engine in a window: SDL events become touch, back key and text input; closing the
// window, SIGINT or SIGTERM quit (the game saves, preferences are flushed); minimising or losing
// focus pauses. Frames are paced to the display's refresh rate (60 fps when unknown) by the clock,
// whatever the renderer reports about vsync (FramePacer); an unchanged screen is neither redrawn
// nor presented, and after a while it sleeps in the event queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "platform/render/FramePacer.h"
#include "platform/render/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine { class Engine; }

namespace platform {

class FontLibrary;
class ArtFactory;
class SceneRenderer;
class ToastOverlay;

struct WindowOptions {
    std::string title = "Tonk";
    // 0: the size and place the window had when the game last closed (kept in the preferences),
    // else the largest 16:9 size up to 1280 × 720 that fits the screen. A size given here opens
    // the window at it, centred, and the window's geometry is then neither restored nor saved.
    int width = 0, height = 0;
    std::string renderer = "auto";  // "auto", "software" or "accelerated"
    std::string fontPath;           // empty: the system font
    bool pauseOnFocusLoss = true;
};

class WindowRunner {
public:
    WindowRunner(engine::Engine& engine, WindowOptions options = {});
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window and its renderer; false (logged) when no display is available.
    bool open();
    // Runs until quit; returns the process exit code.
    int run();
    // One iteration of the loop (events, a step, maybe a frame); false once the loop has ended.
    bool iterate();
    // Ends the loop as a quit does (safe to call from a signal handler through the flag).
    void requestQuit();
    // Installs SIGINT and SIGTERM handlers that request a quit of the running window.
    static void installSignalHandlers();
    // Also quits when this returns true (a host's own signal flag), polled once per iteration.
    void setQuitPoll(std::function<bool()> poll) { quitPoll_ = std::move(poll); }

    // The overlay where toasts and the vibration shake are shown.
    ToastOverlay& overlay();
    SceneRenderer& scene() { return *scene_; }
    SDL_Window* window() const { return window_; }
    bool softwareRendering() const { return software_; }
    // Window pixel → canvas point under the current letterbox.
    engine::Vec2 toCanvas(int x, int y) const;
    // Canvas point → window pixel.
    engine::Vec2 toWindow(engine::Vec2 canvas) const;
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Full screen on the window's display, or back to the plain window (F11 toggles).
    void setFullscreen(bool on);
    bool fullscreen() const;
    // The geometry that is saved when the window closes: its last plain rectangle and state.
    WindowGeometry geometry() const;
    // Called once after the first frame has been presented.
    void onFirstFrame(std::function<void()> fn) { firstFrame_ = std::move(fn); }

private:
    void handle(const SDL_Event& e);
    void finish();
    // Notes the plain rectangle after a move or resize (not while maximised or full screen).
    void notePlainRect();
    bool remembers() const { return options_.width <= 0 || options_.height <= 0; }

    engine::Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<ArtFactory> art_;
    std::unique_ptr<SceneRenderer> scene_;
    bool software_ = true;
    FramePacer pacer_;
    double lastTime_ = -1;
    double openedAt_ = 0;
    uint64_t iterations_ = 0;
    double statsSince_ = 0;  // start of the span the debug frame-rate line covers
    uint64_t statsFrames_ = 0, statsIterations_ = 0;
    bool forceRedraw_ = true;
    bool ended_ = false;
    bool minimized_ = false;
    WindowRect plainRect_;
    std::optional<WindowRect> placeAt_;  // the stored place asked for, until the first move shows where it went
    bool focusPaused_ = false;
    uint64_t framesDrawn_ = 0;
    std::function<void()> firstFrame_;
    std::function<bool()> quitPoll_;
};

}  // namespace platform
