#pragma once
// A table on the test game: the "Playing" scene with a chosen seat count, mode, boot and balance,
// rigged hands and deck, and helpers that play the player's seat through taps.
//
//   TableFixture t(3, gameMode::Classic);
//   t.open({{"L5", "L6", "L7", "K9", "C2"}, {...}, {...}}, {"F9"}, /*first=*/0);
//   t.waitForMyTurn();
//   t.game.tap(t.deckButton());
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGame.h"
#include "app/GameAssembly.h"
#include "cards/CardFaces.h"
#include "cards/Deck.h"
#include "engine/Node.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"

class TableFixture {
public:
    TestGame game;

    explicit TableFixture(int players = 2, gameMode mode = gameMode::Classic, int64_t boot = 1000,
                          int64_t chips = 100000, uint64_t seed = TestGame::kDefaultSeed)
        : game(seed) {
        assembleGame(game.engine(), {.collectTimer = false});
        game.frame();  // the global state loads the (empty) store
        GS& g = gs();
        g.totalPlayer = players;
        g._gameMode = mode;
        g.boot_amount = boot;
        g.myProfile.userChip = chips;
        g.isVibrateOn = false;
    }

    static GS& gs() { return *GS::Inst.get(); }
    static PlayUI& table() { return *PlayUI::Inst.get(); }

    // "L5" → the sprite name of the 5 of suit L.
    static std::string faceOf(const std::string& shortName) {
        return cardfaces::faceName(shortName[0], std::stoi(shortName.substr(1)));
    }

    // Seats the robots, opens the table and, once the deck is shuffled, replaces it so that
    // player index p is dealt hands[p] and the draws come in `draws` order; player `first`
    // plays first. Runs until the deal begins.
    void open(const std::vector<std::vector<std::string>>& hands, const std::vector<std::string>& draws, int first) {
        gs().LoadPlayScene();
        game.frame();  // builds the scene
        game.frame();  // the controller starts: boot, shuffle
        rig(hands, draws, first);
        // The first player is drawn 1.5 s in; the deal reads it 0.2 s later.
        game.runUntil([] { return false; }, 1.55);
        gs().turnNumber = first;
    }

    // Builds the deck from the fresh one: dealt cards first (from the top), then the draws, then the rest.
    void rig(const std::vector<std::vector<std::string>>& hands, const std::vector<std::string>& draws, int first) {
        GS& g = gs();
        CardList pool = g.totalCards;
        auto take = [&](const std::string& s) {
            const std::string name = faceOf(s);
            for (size_t i = 0; i < pool.size(); ++i)
                if (pool[i]->card_name == name) {
                    CardRef c = pool[i];
                    pool.erase(pool.begin() + static_cast<long>(i));
                    return c;
                }
            ADD_FAILURE() << "card " << s << " used twice or unknown";
            return CardRef{};
        };
        const int n = static_cast<int>(hands.size());
        CardList order;
        auto put = [&](const std::string& s) {
            if (CardRef c = take(s)) order.push_back(c);
        };
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < n; ++k) put(hands[static_cast<size_t>((first + k) % n)][static_cast<size_t>(r)]);
        for (const auto& d : draws) put(d);
        for (auto& c : pool) order.push_back(c);
        g.totalCards.assign(order.rbegin(), order.rend());
    }

    // Runs (in fixed frames) until the player's turn has begun with input on, or the hand ended.
    bool waitForMyTurn(double maxSeconds = 60) {
        return game.runUntil([] { return (PlayUI::Inst && PlayUI::Inst->userTurn && !PlayUI::Inst->cardTaken &&
                                          engine::app().input().enabled()) || WinUI::Inst; },
                             maxSeconds) && PlayUI::Inst && PlayUI::Inst->userTurn;
    }
    // Lets locks and tweens settle.
    void settle(double seconds = 1.1) { game.advance(seconds); }
    // Runs until the result screen is up.
    // Runs until the result screen is up and has settled the hand.
    bool waitForResult(double maxSeconds = 120) {
        bool up = game.runUntil([] { return WinUI::Inst.get() != nullptr; }, maxSeconds, true);
        game.frame();
        game.frame();
        return up && WinUI::Inst;
    }

    HUDPlayer& seat(int s) { return *table().seat(s); }
    engine::Node& deckButton() { return *game.find("Table/Deck"); }
    engine::Node& dropArea() { return *game.find("Table/DiscardArea"); }
    engine::Node* node(const std::string& path) { return game.find(path); }
    // The player's hand view of a card ("L5").
    CardCell* mine(const std::string& shortName) { return table().userCardByName(faceOf(shortName)); }
    // Names ("L5") of a seat's hand, in display order.
    std::vector<std::string> handOf(int s) {
        std::vector<std::string> out;
        for (CardCell* c : seat(s).playerCardList()) out.push_back(shortOf(*c->_card));
        return out;
    }
    static std::string shortOf(const CARD& c) {
        const char suits[] = {'L', 'K', 'C', 'F'};
        return std::string(1, suits[static_cast<int>(c.card_type)]) + std::to_string(c.card_value);
    }
};
