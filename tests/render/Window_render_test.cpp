// The real window on an X server (Xvfb in CI): clicks reach buttons at the right place, Escape
// is the back key, focus loss pauses, and SIGTERM quits through the game's save hook.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/fakes/MemoryPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/render/WindowRunner.h"

// SDL's bus connection (opened by its video and audio start-up) keeps one buffer that the
// system's D-Bus library never frees; it is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Records what the app told its components.
class Probe : public engine::Component {
public:
    int backs = 0, pauses = 0, resumes = 0;
    void update() override { backs += engine::app().input().backPressed() ? 1 : 0; }
    void onApplicationPause(bool p) override { (p ? pauses : resumes) += 1; }
    void onApplicationQuit() override { engine::app().prefs().setInt("saved_on_quit", 1); }
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        engine::Services s;
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        prefs_ = prefs.get();
        s.prefs = std::move(prefs);
        eng_ = std::make_unique<engine::Engine>(std::move(s));
        platform::WindowOptions o;
        o.width = 960;  // not the canvas size, so the letterbox mapping matters
        o.height = 600;
        o.renderer = "software";
        // Windows of other tests on the same X server take the focus away at random moments.
        o.pauseOnFocusLoss = false;
        runner_ = std::make_unique<platform::WindowRunner>(*eng_, o);
        ASSERT_TRUE(runner_->open());
        probe_ = &eng_->sceneRoot().createChild("probe").addComponent<Probe>();
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);  // a test may have set one
        runner_.reset();
        eng_.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n && runner_->iterate(); ++i) {
        }
    }
    void push(Uint32 type, engine::Vec2 windowPos) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(windowPos.x);
        e.button.y = int(windowPos.y);
        e.button.windowID = SDL_GetWindowID(runner_->window());
        SDL_PushEvent(&e);
    }

    engine::MemoryPrefs* prefs_ = nullptr;
    std::unique_ptr<engine::Engine> eng_;
    std::unique_ptr<platform::WindowRunner> runner_;
    Probe* probe_ = nullptr;
};

}  // namespace

TEST_F(Window, ClickOnAButtonFiresItWhereItIsDrawn) {
    engine::Node& n = eng_->sceneRoot().createChild("deck");
    n.setSize({100, 140});
    n.setLocalPosition({-300, 150, 0});
    n.addComponent<engine::Image>("card_back");
    int clicks = 0;
    n.addComponent<engine::Button>().addListener([&] { ++clicks; });
    frames(3);
    EXPECT_GE(runner_->framesDrawn(), 1u);

    engine::Vec2 miss = runner_->toWindow({300, -150});
    push(SDL_MOUSEBUTTONDOWN, miss);
    push(SDL_MOUSEBUTTONUP, miss);
    frames(3);
    EXPECT_EQ(clicks, 0);

    engine::Vec2 hit = runner_->toWindow({-300, 150});
    engine::Vec2 back = runner_->toCanvas(int(hit.x), int(hit.y));
    EXPECT_NEAR(back.x, -300, 2);
    EXPECT_NEAR(back.y, 150, 2);
    push(SDL_MOUSEBUTTONDOWN, hit);
    push(SDL_MOUSEBUTTONUP, hit);
    frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Window, EscapeIsTheBackKey) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    frames(3);
    EXPECT_EQ(probe_->backs, 1);
}

// Marks the focus events this test sends, so that it can tell them from the X server's.
constexpr Sint32 kSentByTheTest = 0x70c5;

// Lets through every event but the focus changes the X server reports for the window: those
// depend on what else the display shows (the window's own start-up, another program's window
// opening on top of it), so the test decides when the window loses and regains the focus.
int onlySentFocusChanges(void*, SDL_Event* e) {
    const bool focus = e->type == SDL_WINDOWEVENT &&
                       (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST || e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    return !focus || e->window.data1 == kSentByTheTest;
}

TEST_F(Window, FocusLossPausesUntilFocusReturns) {
    platform::WindowOptions o;
    o.renderer = "software";
    // The video system stays up while the fixture's window gives way to this one: shutting SDL
    // down and starting it again in one process does not always find the X server again.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    runner_.reset();
    runner_ = std::make_unique<platform::WindowRunner>(*eng_, o);
    const bool opened = runner_->open();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_TRUE(opened);
    SDL_SetEventFilter(onlySentFocusChanges, nullptr);
    frames(3);
    EXPECT_FALSE(eng_->paused());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(runner_->window());
    e.window.data1 = kSentByTheTest;
    SDL_PushEvent(&e);
    frames(2);
    EXPECT_TRUE(eng_->paused());
    EXPECT_EQ(probe_->pauses, 1);
    EXPECT_GE(prefs_->flushCount(), 1);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    frames(2);
    EXPECT_FALSE(eng_->paused());
    EXPECT_EQ(probe_->resumes, 1);
}

TEST_F(Window, SigtermQuitsThroughTheSaveHookAndFlushes) {
    platform::WindowRunner::installSignalHandlers();
    frames(2);
    std::raise(SIGTERM);
    EXPECT_FALSE(runner_->iterate());
    EXPECT_TRUE(eng_->quitRequested());
    ASSERT_EQ(prefs_->committed().count("saved_on_quit"), 1u);
    EXPECT_FALSE(runner_->iterate());
    std::signal(SIGTERM, SIG_DFL);
}

TEST_F(Window, ClosingTheWindowQuits) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(runner_->iterate());
    EXPECT_EQ(prefs_->committed().count("saved_on_quit"), 1u);
}
