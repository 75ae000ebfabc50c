#pragma once
// The video a manager has on screen, from show to close, and the rule that one shown video pays
// at most once however its events arrive: a second completion, a completion after the close or
// after the screen went away, or events of an older show all pay nothing.
#include <cstdint>

class RewardedShow {
public:
    // What a close means for the next request.
    enum class Close {
        Early,            // before the end: nothing paid, ask for the next video
        AfterCompletion,  // the reward was paid and the next video already asked for
        Stray,            // no video of that show is on screen (a repeat, or an older show)
    };

    // Show `serial` went on screen (it replaces any earlier one).
    void begin(uint64_t serial);
    // Show `serial` played to its end: true exactly once per show, when it is on screen.
    bool complete(uint64_t serial);
    // The player closed show `serial`.
    Close close(uint64_t serial);
    // Show `serial` lost its screen without a close: true when it had not completed (nothing was
    // paid, so the caller may ask for the next video).
    bool screenDestroyed(uint64_t serial);

    // A video is on screen (begun, not yet closed or destroyed).
    bool showing() const { return phase_ != Phase::Idle; }
    // The video on screen played to its end.
    bool completed() const { return phase_ == Phase::Completed; }

private:
    enum class Phase { Idle, Showing, Completed };
    bool current(uint64_t serial) const { return serial != 0 && serial == serial_ && phase_ != Phase::Idle; }
    Phase phase_ = Phase::Idle;
    uint64_t serial_ = 0;
};
