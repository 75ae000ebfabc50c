#pragma once
// What the window shows above the game: toasts near the top centre and the short shake that
// stands in for a vibration.
#include <deque>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace platform {

class ToastOverlay {
public:
    struct Toast {
        std::string text;
        double duration = 2;
        double age = 0;
    };
    static constexpr double kFade = 0.25;       // fade in and out, seconds
    static constexpr double kShakeTime = 0.35;  // length of a vibration shake, seconds
    // Canvas height of a toast's centre (y up): over the lobby's gap under its header and the
    // table's pot, clear of the player's hand and of the lobby's timers at the bottom.
    static constexpr float kCanvasY = 220;
    // Canvas height of a toast's pill.
    static constexpr float kCanvasHeight = 52;
    // Room kept between a toast's pill and what it must leave in view.
    static constexpr float kClearGap = 4;

    // Canvas height of the centre of a toast's pill `width` wide (centred across): kCanvasY, unless
    // the pill would cover one of `titles` or `buttons` (canvas rectangles: the open pop-up's title
    // and buttons). Then the nearest height on the canvas where it covers none of them (upwards
    // first when two are as near), or failing that none of the titles; kCanvasY when even that fails.
    static float placeClear(float width, const std::vector<engine::Rect>& titles, const std::vector<engine::Rect>& buttons);

    // Queues a toast; toasts show one after another, each for its duration.
    void show(const std::string& text, double duration);
    // Starts a shake of the table.
    void vibrate() { shakeLeft_ = kShakeTime; }
    // Advances the overlay by real seconds.
    void update(double realDt);

    // The toast on screen now (nullptr when none) and its opacity.
    const Toast* current() const { return queue_.empty() ? nullptr : &queue_.front(); }
    float currentAlpha() const;
    // Canvas offset of the shake now ({0, 0} when still).
    engine::Vec2 shakeOffset() const;
    bool busy() const { return !queue_.empty() || shakeLeft_ > 0; }

private:
    std::deque<Toast> queue_;
    double shakeLeft_ = 0;
};

}  // namespace platform
