// The real window on an X server (Xvfb in CI): it opens where the preferences say, moved onto a
// screen when that place is off every screen, F11 switches full screen, and closing it stores its
// plain size and place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/fakes/MemoryPrefs.h"
#include "platform/render/WindowRunner.h"

namespace {

using platform::WindowPlacement;

class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        engine::Services s;
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        prefs_ = prefs.get();
        s.prefs = std::move(prefs);
        eng_ = std::make_unique<engine::Engine>(std::move(s));
    }
    void open() {
        platform::WindowOptions o;  // no size given: the stored geometry applies
        o.renderer = "software";
        o.pauseOnFocusLoss = false;
        runner_ = std::make_unique<platform::WindowRunner>(*eng_, o);
        ASSERT_TRUE(runner_->open());
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n && runner_->iterate(); ++i) {
        }
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.windowID = SDL_GetWindowID(runner_->window());
        SDL_PushEvent(&e);
        frames(3);
    }
    void TearDown() override {
        runner_.reset();
        eng_.reset();
    }

    engine::MemoryPrefs* prefs_ = nullptr;
    std::unique_ptr<engine::Engine> eng_;
    std::unique_ptr<platform::WindowRunner> runner_;
};

}  // namespace

TEST_F(WindowGeometry, AStoredPlaceOffEveryScreenOpensCentredAndF11SwitchesFullScreen) {
    WindowPlacement::save(*prefs_, {{-30000, 60, 800, 450}, false, false});
    open();
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowSize(runner_->window(), &w, &h);
    SDL_GetWindowPosition(runner_->window(), &x, &y);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    EXPECT_GE(x, screen.x);  // on the screen, not thirty thousand pixels to its left
    EXPECT_LE(x + w, screen.x + screen.w);

    key(SDLK_F11);
    EXPECT_TRUE(runner_->fullscreen());
    EXPECT_TRUE(runner_->geometry().fullscreen);
    EXPECT_EQ(runner_->geometry().rect.w, 800);  // the plain size is kept for the way back
    key(SDLK_F11);
    EXPECT_FALSE(runner_->fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(runner_->iterate());
    const auto stored = WindowPlacement::load(*prefs_);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rect.w, 800);
    EXPECT_EQ(stored->rect.h, 450);
    EXPECT_GE(stored->rect.x, screen.x);
    EXPECT_FALSE(stored->fullscreen);
    EXPECT_GE(prefs_->flushCount(), 1);
}

TEST_F(WindowGeometry, AWindowLeftFullScreenOpensFullScreen) {
    WindowPlacement::save(*prefs_, {{100, 100, 960, 540}, false, true});
    open();
    EXPECT_TRUE(runner_->fullscreen());
}
