#pragma once
// The collect countdown that runs for the whole app life, and the daily-spin day arithmetic.
#include <cstdint>
#include <string>

#include "bonus/LocalClock.h"
#include "engine/Component.h"
#include "engine/Hook.h"
#include "engine/Ref.h"

class TimerController : public engine::Component {
public:
    // The single instance (lives beside the global state across scenes).
    static engine::Ref<TimerController> Inst;

    int32_t _index = 0;               // current collect step, 0..3
    int32_t _time = 0;                // whole seconds left; 0 = the bonus is ready
    int32_t CollectTimeSpan = 0;      // exact seconds left on the countdown
    std::string CollectTimer;         // the countdown as mm:ss
    int32_t _collectCount = 1;        // the daily wheel's streak multiplier
    int32_t tmpTimeSpan = 0, tmpRewardTimeSpan = 0, CollectRewardTimeSpan = 0;  // kept across a pause

    // The countdown or the bonus state changed (the lobby shows them).
    engine::Hook<> onTimersChanged;

    // Creates the instance on the persistent root unless one exists; returns it.
    static TimerController& Ensure();

    // Whether a daily spin is due (also fixes the streak day in _collectCount).
    bool isAbleToCollect();
    // Whether the daily quests start afresh now: true at most once per calendar day. A due reset
    // writes today as the day of the last reset (unflushed: the caller saves it with the quests).
    bool takeDailyQuestReset();
    // Moves to the next collect step and restarts the countdown.
    void AfterCollectChipStartTimer();
    // Starts a countdown of `sec` seconds, ticking once per second of the wall clock: the animation
    // speed, which runs the game's clocks faster or slower, does not change how long it lasts.
    void StartCollectChipTimer(int32_t sec);
    // One tick of the countdown: steps it by the wall-clock seconds since its last step.
    void UpdateCollectTimer();
    // Midnight at the start of the given day.
    static LocalDateTime FetchCustomDate(int32_t day, int32_t month, int32_t year);
    // mm:ss of a number of seconds ("02:00" for 120).
    static std::string FormatCountdown(int32_t seconds);

    void start() override;
    void onApplicationPause(bool paused) override;

private:
    void RearmRatePrompt();
    void scheduleTick();
    double steppedAt_ = 0;  // wall-clock time of the countdown's last step
    void refreshLobby() { onTimersChanged(); }
};
