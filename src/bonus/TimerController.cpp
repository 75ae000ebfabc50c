#include "bonus/TimerController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "bonus/DailyRules.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "state/GS.h"

engine::Ref<TimerController> TimerController::Inst;

namespace {
constexpr int32_t kDefaultSteps[daily_rules::kCollectSteps] = {60, 120, 240, 360};

int32_t stepSeconds(int32_t index) {
    if (auto* gs = GS::Inst.get()) return static_cast<int32_t>(gs->magic_time[index]);
    return kDefaultSteps[index];
}

// The day the daily quests last started afresh.
constexpr const char* kQuestResetDate = "QuestResetDate";

// Unreadable stored dates count as long past.
LocalDateTime readStoredDate(const std::string& key) {
    auto parsed = LocalClock::parse(engine::app().prefs().getString(key));
    return parsed ? *parsed : LocalDateTime{1, 1, 1, 0, 0, 0};
}
}  // namespace

TimerController& TimerController::Ensure() {
    if (auto* t = Inst.get()) return *t;
    engine::Node& n = engine::app().persistentRoot().createChild("TimerController");
    auto& t = n.addComponent<TimerController>();
    Inst = t.ref<TimerController>();
    return t;
}

void TimerController::start() {
    Inst = ref<TimerController>();
    _index = 0;
    _time = stepSeconds(0);
    StartCollectChipTimer(_time);
    RearmRatePrompt();
}

void TimerController::RearmRatePrompt() {
    auto& prefs = engine::app().prefs();
    if (!prefs.hasKey("rateDate")) return;
    if (daily_rules::rateRearmDue(LocalClock::daysBetween(readStoredDate("rateDate"), LocalClock::now()))) {
        prefs.deleteKey("rate");
        prefs.deleteKey("rateDate");
        prefs.flush();
    }
}

std::string TimerController::FormatCountdown(int32_t seconds) { return daily_rules::countdownText(seconds); }

void TimerController::StartCollectChipTimer(int32_t sec) {
    CollectTimeSpan = sec;
    CollectTimer = FormatCountdown(CollectTimeSpan);
    refreshLobby();
    steppedAt_ = engine::app().time().wallTime;
    scheduleTick();
}

// The next tick comes when the next wall-clock second is up. The game's clocks run at the
// animation speed, so the wait is that second in their time; a change of speed in between only
// makes a tick come early (it waits again) or late (it steps the seconds that passed).
void TimerController::scheduleTick() {
    const engine::Time& t = engine::app().time();
    const double wallLeft = std::max(steppedAt_ + 1 - t.wallTime, 0.0);
    cancelInvoke("UpdateCollectTimer");
    invoke(wallLeft * t.speed, [this] { UpdateCollectTimer(); }, "UpdateCollectTimer", engine::Clock::Real);
}

void TimerController::UpdateCollectTimer() {
    const double wall = engine::app().time().wallTime;
    // A hair of slack: the wait above, scaled and summed frame by frame, may end a rounding short.
    const auto seconds = static_cast<int32_t>(std::floor(wall - steppedAt_ + 1e-6));
    if (seconds <= 0) {
        scheduleTick();
        return;
    }
    steppedAt_ += seconds;
    if (CollectTimeSpan > 0) {
        const int32_t step = std::min(seconds, CollectTimeSpan);
        _time -= step;
        CollectTimeSpan -= step;
        scheduleTick();
    } else {
        _time = 0;
        cancelInvoke("UpdateCollectTimer");
    }
    CollectTimer = FormatCountdown(CollectTimeSpan);
    refreshLobby();
}

void TimerController::AfterCollectChipStartTimer() {
    _index = daily_rules::nextCollectStep(_index);
    _time = stepSeconds(_index);
    StartCollectChipTimer(_time);
}


LocalDateTime TimerController::FetchCustomDate(int32_t day, int32_t month, int32_t year) {
    auto parsed = LocalClock::parse(fmt::format("{:02}/{:02}/{} 00:00:00", month, day, year));
    return parsed ? *parsed : LocalDateTime{1, 1, 1, 0, 0, 0};
}

bool TimerController::isAbleToCollect() {
    auto& prefs = engine::app().prefs();
    const LocalDateTime now = LocalClock::now();
    if (!prefs.hasKey("LaunchDate")) {
        prefs.setString("LaunchDate", LocalClock::format(now));
        prefs.setInt("collectcount", 1);
    }
    _collectCount = prefs.getInt("collectcount", 1);
    const int64_t days = LocalClock::daysBetween(readStoredDate("LaunchDate"), now);
    prefs.flush();
    _collectCount = daily_rules::streakDay(days, _collectCount);
    const bool due = daily_rules::spinDue(days);
    engine::log::debug("daily spin: {} day(s) since the last collect, due: {}", days, due);
    return due;
}

bool TimerController::takeDailyQuestReset() {
    auto& prefs = engine::app().prefs();
    const LocalDateTime now = LocalClock::now();
    // A store from before the reset kept its own day: the reset followed the last daily collect.
    const char* key = prefs.hasKey(kQuestResetDate) ? kQuestResetDate : "LaunchDate";
    const bool due = prefs.hasKey(key) && daily_rules::spinDue(LocalClock::daysBetween(readStoredDate(key), now));
    if (due || !prefs.hasKey(kQuestResetDate)) prefs.setString(kQuestResetDate, LocalClock::format(now));
    return due;
}

void TimerController::onApplicationPause(bool paused) {
    if (paused) {
        tmpTimeSpan = CollectTimeSpan;
        tmpRewardTimeSpan = CollectRewardTimeSpan;
    } else {
        CollectTimeSpan = tmpTimeSpan;
        CollectRewardTimeSpan = tmpRewardTimeSpan;
    }
}
