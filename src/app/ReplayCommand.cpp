#include "app/ReplayCommand.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include "app/GameAssembly.h"
#include "app/HistoryCommands.h"
#include "app/WindowModule.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/MemoryPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/headless/HeadlessRunner.h"
#include "state/GS.h"
#include "table/HandResume.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"
#include "widgets/LobbyWidgets.h"

namespace {

constexpr double kMinRate = 0.125, kMaxRate = 16;

// An engine that keeps nothing: the player's saved game and history are never touched.
std::unique_ptr<engine::Engine> playbackEngine() {
    engine::Services s;
    s.prefs = std::make_unique<engine::MemoryPrefs>();
    auto platform = std::make_unique<engine::FakePlatform>();
    const auto dir = std::filesystem::temp_directory_path() / "tonk-replay";
    platform->cache = dir.string();
    platform->data = dir.string();
    platform->networkReachable = false;
    s.platform = std::move(platform);
    return std::make_unique<engine::Engine>(std::move(s));
}

// Seats the hand's table and opens it on the playback; false when the record says no table.
bool openPlayback(const engine::HandRecord& hand) {
    GS* gs = GS::Inst.get();
    const auto kind = hand_resume::tableKindOf(hand.table);
    if (!gs || !kind || hand.boot <= 0) return false;
    gs->_gameMode = kind->noKnock ? gameMode::NoKnock : gameMode::Classic;
    gs->totalPlayer = kind->players;
    gs->boot_amount = hand.boot;
    hand_resume::useRecordedStrength(*gs, hand);
    gs->isVibrateOn = false;
    if (!hand.seats.empty()) gs->myProfile.UserName = hand.seats[0];
    // The balance the hand started from, as near as the record tells it.
    gs->addChips(std::max<int64_t>(hand.boot, hand.balanceAfter - hand.payout + hand.boot) - gs->myProfile.userChip);
    gs->roboDetails.clear();
    for (int s = 1; s < kind->players; ++s)
        gs->roboDetails.push_back(gs->seatNamedRobot(static_cast<size_t>(s) < hand.seats.size() ? hand.seats[static_cast<size_t>(s)]
                                                                                                : fmt::format("Robot {}", s)));
    PlayUI::SetPendingReplay(PlayUI::Replay{hand, false, true});
    gs->LoadNextLevel("Playing");
    return true;
}

std::string verdictLine(const engine::HandRecord& hand, const ReplayVerdict& v) {
    if (v.ok)
        return fmt::format("hand {}: REPRODUCED: {} moves and the ending ({}) came out as recorded", hand.id, v.movesReproduced,
                           hand.finished ? hand.ending : "unfinished");
    return fmt::format("hand {}: NOT REPRODUCED after {} of {} moves: {}", hand.id, v.movesReproduced, hand.moves.size(), v.problem);
}

// The window's controls: Space pauses, + and - change the speed; a line on the table says so.
class ReplayControls : public engine::Component {
public:
    engine::HandRecord hand;

    void update() override {
        engine::Engine& e = engine::app();
        engine::Input& in = e.input();
        PlayUI* table = PlayUI::Inst.get();
        const bool ended = table && table->playbackEnded();
        if (in.takeKey(engine::Input::Key::Space) && !ended) paused_ = !paused_;
        if (in.takeKey(engine::Input::Key::Plus)) speed_ = std::min(kMaxRate, speed_ * 2);
        if (in.takeKey(engine::Input::Key::Minus)) speed_ = std::max(kMinRate, speed_ / 2);
        // A hand left unfinished stops on its last move; one that ended shows its result screen.
        const bool hold = paused_ || (ended && (!hand.finished || hand.ending == "left"));
        e.setRate(hold ? 0 : speed_);
        if (!table) return;
        if (line_.get() == nullptr || !shield_ || shield_->parent() != &table->node()) {
            // A clear pane over the whole table takes the taps: the record plays, not the pointer.
            engine::Image& shield = lobbyui::image(table->node(), "ReplayShield", "", {1280, 720}, {0, 0, 0},
                                                   engine::Color{0, 0, 0, 0});
            shield_ = shield.node().ref();
            engine::Text& t = lobbyui::text(shield.node(), "ReplayLine", "", 22, {1100, 32}, {0, -80, 0});
            line_ = t.ref<engine::Text>();
        }
        if (engine::Node* n = shield_.get()) n->setAsLastSibling();
        std::string text;
        if (ended && table->replayState() == PlayUI::ReplayState::Diverged)
            text = fmt::format("Replay of hand {} stopped: {}", hand.id, table->replayProblem());
        else if (ended)
            text = fmt::format("Replay of hand {}: the end of the record ({} moves). Close the window to quit.", hand.id,
                               table->replayedMoves());
        else
            text = fmt::format("Replay of hand {} · move {} of {} · speed ×{:g}{} · Space pause, + and - speed", hand.id,
                               table->replayedMoves(), hand.moves.size(), speed_, paused_ ? " · PAUSED" : "");
        if (line_->text != text) line_->text = text;
        // The result screen tells the end itself; the line would only cover it.
        line_->node().setActive(!WinUI::Inst);
    }

private:
    double speed_ = 1;
    bool paused_ = false;
    engine::Ref<engine::Text> line_;
    engine::Ref<engine::Node> shield_;
};

}  // namespace

ReplayVerdict replayHeadless(const engine::HandRecord& hand) {
    ReplayVerdict v;
    auto e = playbackEngine();
    platform::HeadlessRunner run(*e);
    assembleGame(*e, {.collectTimer = false, .rewardedVideos = false});
    run.frame();
    if (!openPlayback(hand)) {
        v.problem = "the record does not say which table it was played at";
        return v;
    }
    // Deadline to deadline, but one frame at a time while nothing is scheduled: the table's
    // update() is what makes the player's recorded moves.
    auto endedNow = [] { return PlayUI::Inst && PlayUI::Inst->playbackEnded(); };
    while (!endedNow() && run.virtualTime() < PlayUI::kReplayTimeLimit + 60 && !e->quitRequested()) {
        const double d = e->nextDeadline();
        if (d <= 0 || d == std::numeric_limits<double>::infinity()) run.frame();
        else run.advanceJump(d);
    }
    const bool ended = endedNow();
    PlayUI* t = PlayUI::Inst.get();
    v.movesReproduced = t ? t->replayedMoves() : 0;
    if (!ended || !t) v.problem = "the table stopped moving";
    else if (t->replayState() == PlayUI::ReplayState::Diverged) v.problem = t->replayProblem();
    else v.ok = true;
    return v;
}

int runReplayCommand(int argc, const char* const* argv) {
    CLI::App cli{"Plays a recorded hand back at the table from its moves.", "tonk replay"};
    std::string what, dataDir;
    bool headless = false;
    AppOptions window;
    cli.add_option("HAND", what, "A hand id of this data folder's history, or a file written by tonk history --export")
        ->required();
    cli.add_option("--data-dir", dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/tonk)");
    cli.add_flag("--headless", headless,
                 "No window: check that the replay reproduces every recorded move and the ending (exit 0 only then)");
    cli.add_option("--renderer", window.renderer, "Window renderer: auto, software or accelerated")
        ->transform(CLI::IsMember({"auto", "software", "accelerated"}, CLI::ignore_case))
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    engine::log::logger()->set_level(spdlog::level::err);  // the verdict is printed here
    std::string error;
    auto hands = readHands(what, dataDir, error);
    if (!hands || hands->empty()) {
        fmt::print(stderr, "tonk replay: {}\n", hands ? "the file holds no hands" : error);
        return 2;
    }
    // A development deal has no seed of its own to deal from again.
    for (const auto& h : *hands)
        if (h.seedHex.empty()) {
            const std::string why = hand_resume::refusal(h);
            fmt::print(stderr, "tonk replay: hand {}: {}\n", h.id, why);
            return 2;
        }
    if (headless) {
        size_t ok = 0;
        for (const auto& h : *hands) {
            const ReplayVerdict v = replayHeadless(h);
            ok += v.ok;
            fmt::print("{}\n", verdictLine(h, v));
        }
        if (hands->size() > 1) fmt::print("{} of {} hands reproduced\n", ok, hands->size());
        return ok == hands->size() ? 0 : 1;
    }
    const engine::HandRecord& hand = hands->front();
    const WindowModule* m = WindowModule::get();
    if (!m) {
        fmt::print(stderr, "tonk replay: no window can be opened here; try --headless\n");
        return 1;
    }
    auto e = playbackEngine();
    assembleGame(*e, {.collectTimer = false, .rewardedVideos = false});
    GS& gs = *GS::Inst;
    auto& controls = e->persistentRoot().createChild("ReplayControls").addComponent<ReplayControls>();
    controls.hand = hand;
    gs.invoke(0, [hand] { openPlayback(hand); }, "OpenPlayback");
    const int code = m->runWindow(*e, window);
    if (code == WindowModule::kNoWindow) {
        fmt::print(stderr, "tonk replay: no window could be opened; try --headless\n");
        return 1;
    }
    PlayUI* t = PlayUI::Inst.get();
    if (t && t->playbackEnded()) {
        ReplayVerdict v;
        v.ok = t->replayState() != PlayUI::ReplayState::Diverged;
        v.movesReproduced = t->replayedMoves();
        v.problem = t->replayProblem();
        fmt::print("{}\n", verdictLine(hand, v));
    }
    return code;
}
