// Resuming an interrupted hand: from the answer in the lobby to the first frame of the rebuilt
// table (the deal again from its seed and every recorded move replayed on the catch-up clock).
#include <benchmark/benchmark.h>

#include <limits>
#include <map>

#include "app/AutoPlay.h"
#include "app/GameAssembly.h"
#include "engine/Engine.h"
#include "engine/fakes/MemoryHandLedger.h"
#include "engine/fakes/MemoryPrefs.h"
#include "platform/headless/HeadlessRunner.h"
#include "state/GS.h"
#include "table/HandResume.h"
#include "table/PlayUI.h"

namespace {

struct Game {
    engine::MemoryPrefs* prefs;
    engine::MemoryHandLedger ledger;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<platform::HeadlessRunner> run;

    explicit Game(const std::map<std::string, engine::MemoryPrefs::Value>& saved = {},
                  const std::map<int64_t, engine::HandRecord>& hands = {}) {
        auto p = std::make_unique<engine::MemoryPrefs>();
        prefs = p.get();
        for (const auto& [k, v] : saved) {
            if (const int* i = std::get_if<int>(&v)) p->setInt(k, *i);
            else p->setString(k, std::get<std::string>(v));
        }
        p->flush();
        ledger.hands = hands;
        for (int i = 0; i < 4; ++i) ledger.seeds.push_back(engine::Seed256{static_cast<uint8_t>(i + 1), 9, 9});
        engine::Services s;
        s.prefs = std::move(p);
        s.ledger = std::make_unique<engine::BorrowedHandLedger>(ledger);
        engine = std::make_unique<engine::Engine>(std::move(s));
        run = std::make_unique<platform::HeadlessRunner>(*engine);
        assembleGame(*engine, {.collectTimer = false, .rewardedVideos = false});
        run->frame();
        GS::Inst->isVibrateOn = false;
        engine->scenes().loadScene("Dashboard");
        run->frame();
        run->frame();
    }
    // Frames, jumping from deadline to deadline but one at a time while nothing is scheduled.
    bool drive(const std::function<bool()>& pred, double seconds) {
        const double end = run->virtualTime() + seconds;
        while (!pred() && run->virtualTime() < end) {
            const double d = engine->nextDeadline();
            if (d <= 0 || d == std::numeric_limits<double>::infinity()) run->frame();
            else run->advanceJump(d);
        }
        return pred();
    }
};

void BM_ResumeFortyMoveHand(benchmark::State& state) {
    // A hand broken off with 40 moves recorded, as a kill leaves it.
    std::map<std::string, engine::MemoryPrefs::Value> saved;
    std::map<int64_t, engine::HandRecord> hands;
    {
        Game g;
        AutoPlayer player(AutoPlayConfig{});
        size_t moves = 0;
        g.drive([&] {
            player.step();
            if (g.ledger.hands.empty() || g.ledger.hands.rbegin()->second.finished) return false;
            moves = g.ledger.hands.rbegin()->second.moves.size();
            return moves >= 40;
        }, 20000);
        if (moves < 40) {
            state.SkipWithError("no hand reached 40 moves");
            return;
        }
        saved = g.prefs->committed();
        hands = g.ledger.hands;
        hands.rbegin()->second.moves.resize(40);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Game>(saved, hands);
        if (!hand_resume::promptOpen()) {
            state.SkipWithError("the lobby did not ask");
            return;
        }
        state.ResumeTiming();
        hand_resume::answer(true);
        // The frames up to and including the first one that would be drawn with the table rebuilt.
        while (!PlayUI::Inst || PlayUI::Inst->replayState() == PlayUI::ReplayState::Running) g->run->frame();
        state.PauseTiming();
        if (PlayUI::Inst->replayState() != PlayUI::ReplayState::Done || PlayUI::Inst->replayedMoves() != 40)
            state.SkipWithError("the hand was not rebuilt");
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResumeFortyMoveHand)->Unit(benchmark::kMillisecond);

}  // namespace
