#include "platform/render/WindowRunner.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/render/ArtFactory.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/MixerAudio.h"
#include "platform/render/SceneRenderer.h"

namespace platform {

namespace {

volatile std::sig_atomic_t gQuitSignal = 0;

void requestQuitFromSignal(int) { gQuitSignal = 1; }

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A GPU is assumed when the kernel offers a render node and nobody asked for software GL.
bool gpuPresent() {
    if (const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && *sw != '0') return false;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

}  // namespace

WindowRunner::WindowRunner(engine::Engine& engine, WindowOptions options) : engine_(engine), options_(std::move(options)) {}

WindowRunner::~WindowRunner() {
    engine_.display() = {};
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last user of SDL shuts it down fully (this also closes SDL's bus connection).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void WindowRunner::installSignalHandlers() {
    std::signal(SIGINT, requestQuitFromSignal);
    std::signal(SIGTERM, requestQuitFromSignal);
}

bool WindowRunner::open() {
    gQuitSignal = 0;
    openedAt_ = nowSeconds();
    statsSince_ = openedAt_;
    software_ = options_.renderer == "software" || (options_.renderer == "auto" && !gpuPresent());
    if (software_) {
        // Without a GPU a GL context costs ~100 MB of Mesa; the plain window surface does not.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // our own handlers decide what a signal does
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log::error("cannot open a window: {}", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to a driver that draws nowhere: the game would run in a
    // window no one can see. Only SDL_VIDEODRIVER naming such a driver asks for that.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* askedFor = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(askedFor && *askedFor)) {
        const char* display = std::getenv("DISPLAY");
        engine::log::error("cannot open a window: no display to show it on (DISPLAY is {})",
                           display && *display ? fmt::format("{}, which cannot be reached", display) : "not set");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int w = options_.width, h = options_.height;
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 720};
    std::optional<WindowGeometry> stored = remembers() ? WindowPlacement::load(engine_.prefs()) : std::nullopt;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (w <= 0 || h <= 0) {
        // Largest 16:9 size up to the art's own 1280 × 720 that fits the screen with a margin.
        float k = std::min({1.f, usable.w * 0.92f / 1280.f, usable.h * 0.88f / 720.f});
        w = std::max(320, int(1280 * k));
        h = std::max(180, int(720 * k));
        if (stored) {
            std::vector<WindowRect> displays;
            for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
                SDL_Rect b;
                if (SDL_GetDisplayUsableBounds(i, &b) == 0) displays.push_back({b.x, b.y, b.w, b.h});
            }
            const WindowRect r = WindowPlacement::place(stored->rect, displays, w, h);
            x = r.x;
            y = r.y;
            w = r.w;
            h = r.h;
        }
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine::log::error("cannot create the window: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinW, WindowPlacement::kMinH);
    if (stored && !stored->maximized && !stored->fullscreen) placeAt_ = WindowRect{x, y, w, h};
    notePlainRect();
    if (stored && stored->maximized) SDL_MaximizeWindow(window_);
    if (stored && stored->fullscreen) setFullscreen(true);
    // The game's options page switches full screen as F11 does.
    engine_.display().isFullscreen = [this] { return fullscreen(); };
    engine_.display().setFullscreen = [this](bool on) { setFullscreen(on); };
    if (software_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            software_ = true;
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer_) {
        engine::log::error("cannot create a renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    SDL_DisplayMode mode{};
    int refresh = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    pacer_ = FramePacer(refresh);
    // The vsync flag is only logged: frames are paced by the clock whatever it says.
    engine::log::info("window {}x{}, renderer {}{}, pacing at {:.0f} Hz", w, h, info.name ? info.name : "?",
                      (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " (reports vsync)" : "", 1 / pacer_.period());

    fonts_ = std::make_unique<FontLibrary>(options_.fontPath);
    art_ = std::make_unique<ArtFactory>(*fonts_);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *fonts_, *art_, &engine_.sprites());
    SDL_StartTextInput();
    return true;
}

ToastOverlay& WindowRunner::overlay() { return scene_->overlay(); }

engine::Vec2 WindowRunner::toCanvas(int x, int y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Letterbox box = Letterbox::fit(ow, oh);
    return box.toCanvas({x * float(ow) / ww, y * float(oh) / wh});
}

engine::Vec2 WindowRunner::toWindow(engine::Vec2 c) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    engine::Vec2 p = Letterbox::fit(ow, oh).toPixel(c);
    return {p.x * ww / float(ow), p.y * wh / float(oh)};
}

void WindowRunner::requestQuit() { gQuitSignal = 1; }

void WindowRunner::setFullscreen(bool on) {
    if (!window_ || on == fullscreen()) return;
    if (on) notePlainRect();
    const WindowRect plain = plainRect_;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::log::warn("cannot {} full screen: {}", on ? "enter" : "leave", SDL_GetError());
    if (!on && plain.w > 0 && plain.h > 0) {
        // Back to the plain window as it was: not every desktop (nor a bare X server) gives the
        // old size back by itself.
        SDL_SetWindowSize(window_, plain.w, plain.h);
        SDL_SetWindowPosition(window_, plain.x, plain.y);
        plainRect_ = plain;
    }
    forceRedraw_ = true;
}

bool WindowRunner::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowRunner::notePlainRect() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    if (r.w > 0 && r.h > 0) plainRect_ = r;
}

WindowGeometry WindowRunner::geometry() const {
    WindowGeometry g;
    g.rect = plainRect_;
    if (window_) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        g.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        g.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    }
    return g;
}

void WindowRunner::handle(const SDL_Event& e) {
    engine::Input& in = engine_.input();
    switch (e.type) {
    case SDL_QUIT: requestQuit(); break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) in.pointerDown(toCanvas(e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) in.pointerUp(toCanvas(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION: in.pointerMove(toCanvas(e.motion.x, e.motion.y)); break;
    case SDL_MOUSEWHEEL: in.wheel(float(e.wheel.y)); break;
    case SDL_TEXTINPUT: in.textInput(e.text.text); break;
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: in.pressBack(); break;
        case SDLK_BACKSPACE: in.keyBackspace(); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: in.keyEnter(); break;
        case SDLK_UP: in.keyPress(engine::Input::Key::Up); break;
        case SDLK_DOWN: in.keyPress(engine::Input::Key::Down); break;
        case SDLK_LEFT: in.keyPress(engine::Input::Key::Left); break;
        case SDLK_RIGHT: in.keyPress(engine::Input::Key::Right); break;
        case SDLK_TAB: in.keyPress((e.key.keysym.mod & KMOD_SHIFT) ? engine::Input::Key::BackTab : engine::Input::Key::Tab); break;
        case SDLK_SPACE: in.keyPress(engine::Input::Key::Space); break;
        case SDLK_F1: in.keyPress(engine::Input::Key::Help); break;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: in.keyPress(engine::Input::Key::Plus); break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: in.keyPress(engine::Input::Key::Minus); break;
        case SDLK_F11:
            if (!e.key.repeat) setFullscreen(!fullscreen());
            break;
        default: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_SLASH && (e.key.keysym.mod & KMOD_SHIFT)) in.keyPress(engine::Input::Key::Help);
            else if (k == SDLK_a && (e.key.keysym.mod & KMOD_CTRL)) in.keySelectAll();
            else if (k >= SDLK_a && k <= SDLK_z) in.keyChar(char('a' + (k - SDLK_a)));
            else if (k >= SDLK_0 && k <= SDLK_9) in.keyChar(char('0' + (k - SDLK_0)));
            else if (k >= SDLK_KP_1 && k <= SDLK_KP_9) in.keyChar(char('1' + (k - SDLK_KP_1)));
            else if (k == SDLK_KP_0) in.keyChar('0');
            break;
        }
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized_ = false; forceRedraw_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: if (options_.pauseOnFocusLoss) focusPaused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusPaused_ = false; forceRedraw_ = true; break;
        case SDL_WINDOWEVENT_MOVED:
            if (placeAt_) {
                // Window managers differ in whether an asked position is the frame's or the
                // inside's: where the first placement ended up tells, and one move corrects it, so
                // the window does not creep by its title bar's height at every start.
                const WindowRect want = *placeAt_;
                placeAt_.reset();
                if (e.window.data1 != want.x || e.window.data2 != want.y) {
                    SDL_SetWindowPosition(window_, 2 * want.x - e.window.data1, 2 * want.y - e.window.data2);
                    break;
                }
            }
            notePlainRect();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: notePlainRect(); forceRedraw_ = true; break;
        case SDL_WINDOWEVENT_EXPOSED: forceRedraw_ = true; break;
        default: break;
        }
        break;
    default: break;
    }
}

bool WindowRunner::iterate() {
    if (ended_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);

    bool wantPause = minimized_ || focusPaused_;
    if (wantPause != engine_.paused()) {
        engine_.setPaused(wantPause);
        if (wantPause) engine_.prefs().flush();  // the game saved in its pause hook: make it durable
    }
    if (gQuitSignal || (quitPoll_ && quitPoll_())) engine_.quit();
    if (engine_.quitRequested()) {
        finish();
        return false;
    }

    double now = nowSeconds();
    double dt = lastTime_ < 0 ? pacer_.period() : std::clamp(now - lastTime_, 0.0, 0.25);
    lastTime_ = now;
    engine_.step(dt);
    scene_->overlay().update(dt);
    if (engine_.quitRequested()) {
        finish();
        return false;
    }

    bool drew = false;
    if (!minimized_) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        drew = scene_->render(engine_, ow, oh, forceRedraw_);
        if (drew) {
            SDL_RenderPresent(renderer_);
            ++framesDrawn_;
            forceRedraw_ = false;
            if (framesDrawn_ == 1) {
                engine::log::info("first frame {:.0f} ms after the window was asked for", (nowSeconds() - openedAt_) * 1000);
                if (firstFrame_) firstFrame_();
                // The audio system is probed once the player sees the window, not before.
                if (auto* mixer = dynamic_cast<MixerAudio*>(&engine_.audio())) mixer->open();
            }
        }
    }
    ++iterations_;
    if (now - statsSince_ >= 5) {
        engine::log::debug("window: {:.1f} frames/s drawn, {:.1f} iterations/s", (framesDrawn_ - statsFrames_) / (now - statsSince_),
                           (iterations_ - statsIterations_) / (now - statsSince_));
        statsSince_ = now;
        statsFrames_ = framesDrawn_;
        statsIterations_ = iterations_;
    }

    FramePacer::Plan plan = pacer_.next({nowSeconds(), drew, engine_.paused() || minimized_, engine_.nextDeadline(),
                                         scene_->overlay().busy() || engine_.input().pointerHeld()});
    if (plan.inEventQueue) {
        // An event that arrives ends the wait; it is handled at the top of the next iteration.
        SDL_WaitEventTimeout(nullptr, std::max(1, int(plan.wait * 1000)));
    } else if (plan.wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(plan.wait));
    }
    return true;
}

void WindowRunner::finish() {
    if (ended_) return;
    ended_ = true;
    if (window_ && remembers()) WindowPlacement::save(engine_.prefs(), geometry());
    engine_.prefs().flush();
}

int WindowRunner::run() {
    if (!window_ && !open()) return 1;
    while (iterate()) {
    }
    return 0;
}

}  // namespace platform
