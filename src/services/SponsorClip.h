#pragma once
// The sponsor clip the local video providers play: a full-screen card of the game's own (a Tonk
// tip illustrated by a three-card trick), a countdown to the reward, a progress bar, a close
// button and an "Another tip" offer. It runs on real time, so it stops while the app is paused.
//
// The clip reports to its owner through the callbacks below and destroys itself when closed, by
// its button, the back key, or on its own a few seconds after the end.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Image;
class Text;
}  // namespace engine

class SponsorClip : public engine::Component {
public:
    // Seconds the end card stays before the clip closes by itself.
    static constexpr double kEndCardSeconds = 3.0;

    // The clip on screen, or null.
    static engine::Ref<SponsorClip> Inst;
    // Whether the back key belongs to a clip (one is on screen), so the screens below do not
    // close on it as well. A clip closes on the back key one frame later, for that reason.
    static bool HoldsBackKey() { return Inst.get() != nullptr; }

    struct Callbacks {
        std::function<void()> shown;            // the clip is on screen (its first frame)
        std::function<void()> clicked;          // the player took the offer
        std::function<void()> finished;         // the countdown reached zero
        std::function<void(bool)> closed;       // closed by the player or the end card; true after the end
        std::function<void()> screenDestroyed;  // gone without a close (scene change, shutdown)
    };

    // A tip of the clip: its text and the three card faces that illustrate it.
    struct Tip {
        const char* text;
        std::array<const char*, 3> cards;
    };
    static const std::array<Tip, 5>& Tips();

    // Builds a clip over everything under `parent` (the video template); it starts playing on the
    // next frame.
    static SponsorClip& Create(engine::Node& parent);
    // Sets what the clip plays before it starts: its length, whom it tells, its first tip, and
    // whether it is a test video (the label says so).
    void Play(double seconds, Callbacks callbacks, int firstTip = 0, bool testVideo = false);

    // Closes the clip (as its close button does).
    void Close();
    // The offer: shows the next tip at once.
    void AnotherTip();

    double length() const { return length_; }
    // Real seconds the clip has played.
    double elapsed() const;
    bool finished() const { return finished_; }
    int tip() const { return tip_; }
    // The countdown text for `remaining` seconds ("Reward in 15", then "Reward earned!").
    static std::string CountdownText(double remaining);

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void build();
    void finish();
    void showTip(int index);
    // Places the three cards for `t` seconds into the trick's loop.
    void poseCards(double t);
    void refresh();
    // Game (real-clock) seconds that last `wallSeconds` of the wall clock at the current speed.
    static double gameSeconds(double wallSeconds);

    Callbacks callbacks_;
    double length_ = 15;
    double startTime_ = 0;  // wall-clock time the clip started
    bool started_ = false;
    bool finished_ = false;
    bool closed_ = false;
    bool backPressed_ = false;
    int tip_ = 0;
    int loopsShown_ = 0;
    std::array<engine::Ref<engine::Image>, 3> cards_;
    engine::Ref<engine::Text> tipText_, countdown_, sponsored_;
    engine::Ref<engine::Image> progress_;
};
