#pragma once
// A "monkey" at the table: random taps, double taps and drags on whatever can be touched, frame
// after frame, checking the table's invariants after every frame. Header-only so that the
// benchmarks can run it longer than the tests do.
#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/GameAssembly.h"
#include "engine/Engine.h"
#include "engine/fakes/FakeAnalytics.h"
#include "engine/fakes/FakeAudio.h"
#include "engine/fakes/FakeHttp.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/MemoryPrefs.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/PointerDriver.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"

struct MonkeyReport {
    int hands = 0;          // result screens seen
    long frames = 0;
    std::string failure;    // empty when every invariant held
};

inline MonkeyReport runTableMonkey(int players, gameMode mode, uint64_t seed, long frames) {
    MonkeyReport rep;
    engine::Random::seed(seed);
    std::mt19937_64 rng(seed * 7919 + 13);  // the monkey's own choices, apart from the game's draws
    engine::Services services;
    services.prefs = std::make_unique<engine::MemoryPrefs>();
    services.platform = std::make_unique<engine::FakePlatform>();
    services.http = std::make_unique<engine::FakeHttp>();
    services.audio = std::make_unique<engine::FakeAudio>();
    services.analytics = std::make_unique<engine::FakeAnalytics>();
    engine::Engine e(std::move(services));
    platform::HeadlessRunner run(e);
    assembleGame(e, {.collectTimer = false});
    e.scenes().registerScene("Dashboard", [](engine::Node& root) { root.createChild("Lobby"); });
    run.frame();
    GS& gs = *GS::Inst.get();
    gs.totalPlayer = players;
    gs._gameMode = mode;
    gs.boot_amount = 1000;
    gs.isVibrateOn = false;
    auto topUp = [&] {
        if (gs.myProfile.userChip <= gs.boot_amount * 2) gs.myProfile.userChip = 50000;
    };
    topUp();
    gs.LoadPlayScene();
    run.frame();

    engine::Ref<PlayUI> table;
    engine::Ref<WinUI> lastWin;
    int winsThisTable = 0;
    auto fail = [&](std::string why) {
        if (rep.failure.empty()) rep.failure = fmt::format("seed {} frame {}: {}", seed, rep.frames, why);
    };

    auto check = [&] {
        if (e.scenes().activeScene() == "Dashboard") {
            topUp();
            gs.LoadPlayScene();
            table.reset();
            return;
        }
        PlayUI* t = PlayUI::Inst.get();
        if (!t) return;
        if (table.get() != t) {
            table = t->ref<PlayUI>();
            winsThisTable = 0;
        }
        if (WinUI* w = WinUI::Inst.get(); w && lastWin.get() != w) {
            lastWin = w->ref<WinUI>();
            ++winsThisTable;
            ++rep.hands;
            if (winsThisTable > 1) fail("a second result screen in one hand");
        }
        // Every card is in the deck, in a view (hand, pile, spread, flight) or was destroyed off the pile.
        std::set<std::string> names;
        size_t count = gs.totalCards.size();
        for (auto& c : gs.totalCards) names.insert(c->card_name);
        for (CardCell* v : e.sceneRoot().getComponentsInChildren<CardCell>(true)) {
            if (v->isDestroyed() || v->node().isDestroyed()) continue;
            if (!v->_card) {
                fail("a card view without a card");
                continue;
            }
            names.insert(v->_card->card_name);
            ++count;
        }
        if (names.size() != count) fail("a card shown twice");
        if (count + static_cast<size_t>(t->discardsDestroyed()) != 52)
            fail(fmt::format("{} cards accounted for", count + static_cast<size_t>(t->discardsDestroyed())));
        if (gs.myProfile.userChip < 0) fail("negative player balance");
        for (auto& r : gs.roboDetails)
            if (r._detail && r._detail->chip < 0) fail("negative robot balance");
        size_t pile = 0;
        if (engine::Node* p = t->TempCardParent.get())
            for (auto& ch : p->children()) pile += ch->isDestroyed() ? 0 : 1;
        if (pile > 3) fail(fmt::format("{} cards on the pile", pile));
    };

    auto step = [&] {
        run.frame();
        ++rep.frames;
        check();
    };
    platform::PointerDriver pointer(e, step);

    auto targets = [&] {
        std::vector<engine::Node*> out;
        std::vector<engine::Node*> stack{&e.sceneRoot()};
        while (!stack.empty()) {
            engine::Node* n = stack.back();
            stack.pop_back();
            if (n->isDestroyed() || !n->activeSelf()) continue;
            bool target = n->getComponent<engine::Button>() != nullptr;
            if (auto* img = n->getComponent<engine::Image>()) target |= img->raycastTarget;
            // The leave and rules buttons open pop-ups that cover the table; they get a rare turn.
            const bool opener = n->name() == "BackBtn" || n->name() == "HelpBtn";
            if (target && n->size().x < 1000 && (!opener || rng() % 25 == 0)) out.push_back(n);
            for (auto& ch : n->children()) stack.push_back(ch.get());
        }
        return out;
    };

    while (rep.frames < frames && rep.failure.empty()) {
        const int pick = static_cast<int>(rng() % 10);
        auto nodes = targets();
        engine::Node* n = nodes.empty() ? nullptr : nodes[rng() % nodes.size()];
        // Now and then a purposeful move (the deck, or a hand card dropped on the pile), so that
        // hands get to their end as well as through random states.
        if (pick == 9 && rng() % 3 == 0) e.input().pressBack();  // closes the help screen like its button
        if (PlayUI* t = PlayUI::Inst.get(); pick >= 8 && t && t->userTurn && !t->UserCards.empty()) {
            if (!t->cardTaken && t->deckInitCard) {
                n = &t->deckInitCard->node();
            } else if (CardCell* c = t->UserCards[rng() % t->UserCards.size()].get(); c && t->deckBGRef) {
                pointer.dragBetween(c->node().position().xy(), t->deckBGRef->position().xy(), 4);
                n = nullptr;
            }
        }
        if (n && (pick < 5 || pick >= 8)) {
            engine::Vec2 at = n->position().xy();
            pointer.tapAt(at);
            if (pick == 0) pointer.tapAt(at);  // a second tap soon after: a double tap
        } else if (n && pick < 7) {
            engine::Vec2 from = n->position().xy();
            engine::Vec2 to = (rng() % 2 == 0 && PlayUI::Inst && PlayUI::Inst->deckBGRef)
                                  ? PlayUI::Inst->deckBGRef->position().xy()
                                  : engine::Vec2{static_cast<float>(static_cast<int>(rng() % 1280) - 640),
                                                 static_cast<float>(static_cast<int>(rng() % 720) - 360)};
            pointer.dragBetween(from, to, 4);
        }
        const int idle = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < idle && rep.failure.empty(); ++i) step();
    }
    if (std::getenv("MONKEY_DEBUG")) {
        PlayUI* t = PlayUI::Inst.get();
        fmt::print("scene {} table {} user {} taken {} dist {} over {} input {} deck {} turn {} win {} hand {}\n", e.scenes().activeScene(), t != nullptr,
                   t && t->userTurn, t && t->cardTaken, t && t->isDistributing, t && t->handOver(), e.input().enabled(),
                   gs.totalCards.size(), gs.turnNumber, (bool)WinUI::Inst, t ? t->UserCards.size() : 0);
        if (t && t->deckInitCard) {
            engine::Node* hit = e.input().hitTest(t->deckInitCard->node().position().xy());
            fmt::print("deck hit {} interactable {}\n", hit ? hit->path() : "-", t->deckInitCard->interactable);
        }
    }
    return rep;
}
