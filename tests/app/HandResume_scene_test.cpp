// Hands broken off at many moments (the engine dropped as a kill would drop it, with only what the
// store had flushed and the history had written) and started again: the lobby asks, yes rebuilds
// the table exactly as it stood and plays on, no settles the hand as left, and the boot is taken
// once whatever the last save held.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "support/TestGame.h"
#include "app/AutoPlay.h"
#include "app/GameAssembly.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "cards/RobotMove.h"
#include "lobby/DashboardUI.h"
#include "progression/LevelUpPopup.h"
#include "state/GS.h"
#include "state/QuestData.h"
#include "state/ROBODetail.h"
#include "table/CardCell.h"
#include "table/HandResume.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"

namespace {

engine::Seed256 seedOf(int n) {
    engine::Seed256 s{};
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(n * 29 + static_cast<int>(i) * 13 + 1);
    return s;
}

// What a kill leaves: the flushed store and the history.
struct Leftovers {
    std::map<std::string, engine::MemoryPrefs::Value> prefs;
    std::map<int64_t, engine::HandRecord> hands;
};

// The table as the player sees it: every seat's cards, the deck, the balance, the moves so far.
struct TableState {
    std::map<int, std::multiset<std::string>> seats;
    size_t deck = 0;
    int64_t balance = 0;
    std::vector<engine::HandMove> moves;
    std::string commitmentShown;  // the plate under the deck, empty while it is hidden
    bool operator==(const TableState&) const = default;
};

TableState tableState(TestGame& game) {
    TableState s;
    GS& gs = *GS::Inst.get();
    PlayUI& t = *PlayUI::Inst.get();
    for (int seat : t.seatsInPlay()) {
        const CardList cards = seat == 0 ? RobotMove::getList(t.UserCards) : gs.roboDetails[static_cast<size_t>(t.playerOfSeat(seat) - 1)].player_cards;
        for (const CardRef& c : cards) s.seats[seat].insert(c->card_name);
    }
    s.deck = gs.totalCards.size();
    s.balance = gs.myProfile.userChip;
    s.moves = game.ledger().hands.rbegin()->second.moves;
    if (const engine::Text* deal = t.dealTxt.get())
        if (const engine::Node* plate = deal->node().parent(); plate && plate->activeSelf()) s.commitmentShown = deal->text;
    return s;
}

std::unique_ptr<TestGame> startGame(const Leftovers* from, int seeds) {
    auto game = std::make_unique<TestGame>();
    if (from) {
        for (const auto& [k, v] : from->prefs) {
            if (const int* i = std::get_if<int>(&v)) game->prefs().setInt(k, *i);
            else game->prefs().setString(k, std::get<std::string>(v));
        }
        game->prefs().flush();
        game->ledger().hands = from->hands;
    }
    for (int i = 0; i < seeds; ++i) game->ledger().seeds.push_back(seedOf(static_cast<int>(game->ledger().hands.size()) + i));
    assembleGame(game->engine(), {.collectTimer = false, .rewardedVideos = false});
    game->frame();
    GS::Inst->isVibrateOn = false;
    game->loadScene("Dashboard");
    game->frame();
    return game;
}

// Plays with the scripted player until `stop` holds for the newest hand while it is unfinished,
// then stops there as a kill would: what the store flushed and the history wrote. Also returns
// the table as it stood.
std::pair<Leftovers, TableState> playAndKillWhen(int players, uint64_t seed,
                                                 const std::function<bool(const engine::HandRecord&)>& stop,
                                                 double seconds = 3000) {
    auto game = startGame(nullptr, 200);  // a fair deal for every hand it may take
    AutoPlayConfig cfg;
    cfg.seed = seed;
    cfg.players = players;
    AutoPlayer player(cfg);
    auto& hands = game->ledger().hands;
    const bool reached = game->driveUntil([&] {
        player.step();
        return PlayUI::Inst && !hands.empty() && !hands.rbegin()->second.finished && stop(hands.rbegin()->second);
    }, seconds);
    EXPECT_TRUE(reached);
    TableState before = tableState(*game);
    Leftovers left{game->prefs().committed(), hands};
    game.reset();
    return {left, before};
}

// Answers the resume prompt with yes and runs until the table's rebuild has ended, done or given up.
bool answerYesUntilRebuilt(TestGame& game) {
    hand_resume::answer(true);
    return game.runUntil([] { return PlayUI::Inst && PlayUI::Inst->replayState() != PlayUI::ReplayState::Running; }, 30, true);
}

// The same, stopped once the newest hand has at least `moves` moves recorded.
std::pair<Leftovers, TableState> playAndKill(int players, size_t moves, uint64_t seed) {
    return playAndKillWhen(players, seed, [moves](const engine::HandRecord& h) { return h.moves.size() >= moves; });
}

int64_t savedBalance(const Leftovers& l) { return std::stoll(std::get<std::string>(l.prefs.at("userChip"))); }

}  // namespace

TEST(HandResume, YesRebuildsTheTableExactlyAsItStoodAndPlaysOn) {
    struct Case { int players; size_t moves; uint64_t seed; };
    for (const Case c : {Case{2, 0, 1}, Case{2, 10, 2}, Case{2, 14, 3}, Case{3, 15, 4}, Case{3, 24, 5}, Case{2, 30, 6}, Case{3, 40, 7}}) {
        SCOPED_TRACE(testing::Message() << c.players << " players, " << c.moves << " moves");
        auto [left, before] = playAndKill(c.players, c.moves, c.seed);
        const int64_t id = left.hands.rbegin()->first;
        auto game = startGame(&left, 5);
        ASSERT_TRUE(hand_resume::promptOpen());
        ASSERT_TRUE(answerYesUntilRebuilt(*game));
        ASSERT_EQ(PlayUI::Inst->replayState(), PlayUI::ReplayState::Done) << PlayUI::Inst->replayProblem();
        EXPECT_EQ(tableState(*game), before);
        EXPECT_FALSE(before.commitmentShown.empty());
        EXPECT_GE(before.moves.size(), c.moves);
        EXPECT_EQ(PlayUI::Inst->handRecordId(), id);
        EXPECT_EQ(game->ledger().hands.size(), left.hands.size()) << "no second hand was begun";
        // Played on to its end: the end lands in the same hand, paid once on the balance it had.
        AutoPlayConfig cfg;
        AutoPlayer player(cfg);
        ASSERT_TRUE(game->driveUntil([&] { player.step(); return game->ledger().hands.at(id).finished; }, 3000));
        const auto& done = game->ledger().hands.at(id);
        EXPECT_NE(done.ending, "left");
        // The result counts from the balance before the boot, which the rebuilt table knew.
        EXPECT_EQ(done.balanceAfter, before.balance + done.payout);
        EXPECT_EQ(done.balanceAfter, GS::Inst->myProfile.userChip);
        EXPECT_EQ(std::vector<engine::HandMove>(done.moves.begin(), done.moves.begin() + static_cast<long>(before.moves.size())),
                  before.moves);
    }
}

TEST(HandResume, AKillBetweenTheLastCardLaidAndItsTonkIsTonkedOnce) {
    // Laying down the last card and the tonk that follows are two writes of one instant: a kill
    // can fall between them. The rebuilt table lays the card and tonks at once, as the killed one
    // would have, and the record then holds that tonk once.
    const auto tonkedByLaying = [](const engine::HandRecord& h) {
        const auto& moves = h.moves;
        return moves.size() >= 2 && moves.back() == engine::HandMove{0, "tonk", ""} && moves.end()[-2].seat == 0 &&
               (moves.end()[-2].kind == "spread" || moves.end()[-2].kind == "hit");
    };
    auto [left, before] = playAndKillWhen(2, 5, tonkedByLaying, 20000);
    const int64_t id = left.hands.rbegin()->first;
    ASSERT_TRUE(tonkedByLaying(left.hands.at(id)));
    ASSERT_EQ(before.seats.count(0), 0u) << "the player holds no card";
    left.hands.at(id).moves.pop_back();  // the tonk's write never came

    auto game = startGame(&left, 5);
    ASSERT_TRUE(hand_resume::promptOpen());
    ASSERT_TRUE(answerYesUntilRebuilt(*game));
    ASSERT_EQ(PlayUI::Inst->replayState(), PlayUI::ReplayState::Done) << PlayUI::Inst->replayProblem();
    EXPECT_EQ(tableState(*game), before);
    ASSERT_TRUE(game->runUntil([&] { return game->ledger().hands.at(id).finished; }, 60, true));
    const auto& done = game->ledger().hands.at(id);
    EXPECT_EQ(done.ending, "tonk");
    EXPECT_EQ(done.winners, std::vector<int>{0});
    EXPECT_EQ(done.moves, before.moves);
}

TEST(HandResume, TheBootIsTakenOnceWhateverTheLastSaveHeld) {
    // The boot is saved with the hand's id right after it is taken; a save from before the deal
    // (the kill fell between the deal's record and that save) holds neither.
    for (bool saveHeldBoot : {true, false}) {
        for (bool resumeIt : {true, false}) {
            SCOPED_TRACE(testing::Message() << "save held the boot: " << saveHeldBoot << ", resume: " << resumeIt);
            auto [left, before] = playAndKill(2, 12, 11);
            const int64_t id = left.hands.rbegin()->first;
            const int64_t boot = left.hands.rbegin()->second.boot;
            ASSERT_EQ(std::get<std::string>(left.prefs.at("handInPlay")), std::to_string(id));
            ASSERT_EQ(savedBalance(left), before.balance);
            if (!saveHeldBoot) {
                left.prefs["handInPlay"] = std::string("0");
                left.prefs["userChip"] = std::to_string(before.balance + boot);
            }
            auto game = startGame(&left, 5);
            ASSERT_TRUE(hand_resume::promptOpen());
            hand_resume::answer(resumeIt);
            if (resumeIt) {
                ASSERT_TRUE(game->runUntil([] { return PlayUI::Inst && PlayUI::Inst->replayState() == PlayUI::ReplayState::Done; }, 30, true));
                EXPECT_EQ(tableState(*game), before);
            } else {
                game->frame();
                const auto& h = game->ledger().hands.at(id);
                EXPECT_TRUE(h.finished);
                EXPECT_EQ(h.ending, "left");
                EXPECT_EQ(h.payout, 0);
                EXPECT_EQ(h.balanceAfter, before.balance);
                EXPECT_EQ(GS::Inst->myProfile.userChip, before.balance);
                EXPECT_EQ(game->prefs().committed().at("userChip"), engine::MemoryPrefs::Value{std::to_string(before.balance)});
                EXPECT_FALSE(PlayUI::Inst);
            }
            EXPECT_EQ(GS::Inst->myProfile.userChip, before.balance);
        }
    }
}

TEST(HandResume, AKillRightAfterTheBootKeepsTheStakesProgress) {
    // Killed in the very frame the boot was saved: the quests and the level count that hand in
    // the same save, and the rebuilt hand does not count it twice.
    auto game = startGame(nullptr, 20);
    AutoPlayConfig cfg;
    cfg.seed = 3;
    AutoPlayer player(cfg);
    auto& hands = game->ledger().hands;
    const auto bootSaved = [&] {
        if (hands.empty() || hands.rbegin()->second.finished) return false;
        const auto& saved = game->prefs().committed();
        auto it = saved.find("handInPlay");
        return it != saved.end() && it->second == engine::MemoryPrefs::Value{std::to_string(hands.rbegin()->first)};
    };
    ASSERT_TRUE(game->driveUntil([&] {
        player.step();
        return bootSaved();
    }, 60));
    Leftovers left{game->prefs().committed(), hands};
    game.reset();

    game = startGame(&left, 5);
    ASSERT_TRUE(hand_resume::promptOpen());
    hand_resume::answer(true);
    ASSERT_TRUE(game->runUntil([] { return PlayUI::Inst && PlayUI::Inst->replayState() == PlayUI::ReplayState::Done; }, 30, true));
    const GS& gs = *GS::Inst;
    EXPECT_EQ(gs.myProfile.totalKnockPlay, 1);
    EXPECT_EQ(gs.CurrentLevelChips, cfg.boot);
    ASSERT_FALSE(gs.DailyQuests.empty());
    ASSERT_FALSE(gs.mileStoneQuests.empty());
    EXPECT_EQ(gs.DailyQuests[0].AchievedValue, 1);     // Play Classic games
    EXPECT_EQ(gs.mileStoneQuests[0].AchievedValue, 1);
    EXPECT_EQ(gs.DailyQuests[4].AchievedValue, cfg.boot);  // Bet Chips
}

TEST(HandResume, ARecordTheTableDoesNotReproduceIsSettledAsLeft) {
    auto [left, before] = playAndKill(2, 20, 21);
    auto& moves = left.hands.rbegin()->second.moves;
    // A robot's discard changed in the record: the rebuilt robot throws another card.
    auto robotDiscard = std::find_if(moves.begin() + 10, moves.end(), [](const engine::HandMove& m) { return m.seat != 0 && m.kind == "discard"; });
    ASSERT_NE(robotDiscard, moves.end());
    robotDiscard->cards = robotDiscard->cards == "L_1" ? "L_2" : "L_1";
    const int64_t id = left.hands.rbegin()->first;
    auto game = startGame(&left, 5);
    hand_resume::answer(true);
    ASSERT_TRUE(game->runUntil([] { return PlayUI::Inst.get() != nullptr; }, 30, true));
    ASSERT_TRUE(game->runUntil([] { return DashboardUI::Inst && !PlayUI::Inst; }, 30, true));
    const auto& h = game->ledger().hands.at(id);
    EXPECT_TRUE(h.finished);
    EXPECT_EQ(h.ending, "left");
    EXPECT_EQ(h.moves, moves) << "the record is kept as it was";
    EXPECT_EQ(GS::Inst->myProfile.userChip, before.balance);
}

TEST(HandResume, ADevelopmentHandIsRefusedWithAReasonAndSettled) {
    auto [left, before] = playAndKill(2, 8, 31);
    auto& h = left.hands.rbegin()->second;
    h.seedHex.clear();
    EXPECT_NE(hand_resume::refusal(h).find("--seed"), std::string::npos);
    auto game = startGame(&left, 0);
    EXPECT_FALSE(hand_resume::promptOpen());
    EXPECT_EQ(game->ledger().hands.at(h.id).ending, "left");
    EXPECT_EQ(GS::Inst->myProfile.userChip, before.balance);
}

TEST(HandResume, AnEndRecordedAfterTheLastSaveGivesItsBalanceBack) {
    auto [left, before] = playAndKill(2, 8, 41);
    auto& h = left.hands.rbegin()->second;
    // The hand ended and was recorded; the kill came before the save of its end.
    h.finished = true;
    h.ending = "tonk";
    h.winners = {0};
    h.payout = 2000;
    h.balanceAfter = before.balance + 2000;
    const int savedWins = std::get<int>(left.prefs.at("totalKnockWin"));
    auto game = startGame(&left, 0);
    const auto achieved = [](const std::vector<QuestVo>& quests, QuestType type) {
        for (const auto& q : quests)
            if (q.questType == type) return q.AchievedValue;
        return int64_t{-1};
    };
    EXPECT_FALSE(hand_resume::promptOpen());
    EXPECT_EQ(GS::Inst->myProfile.userChip, before.balance + 2000);
    // The win counts as the result screen counted it: the statistic and both win quests.
    const GS& gs = *GS::Inst;
    EXPECT_EQ(gs.myProfile.totalKnockWin, savedWins + 1);
    EXPECT_EQ(gs.myProfile.totalNoKnockWin, 0);
    QuestData savedQuests;
    ASSERT_TRUE(questDataFromText(std::get<std::string>(left.prefs.at("Quest")), savedQuests));
    EXPECT_EQ(achieved(gs.DailyQuests, QuestType::WonGame), achieved(savedQuests.DailyQuest, QuestType::WonGame) + 1);
    EXPECT_EQ(achieved(gs.mileStoneQuests, QuestType::WonGameChips),
              achieved(savedQuests.MilestoneQuest, QuestType::WonGameChips) + 2000);
    EXPECT_EQ(game->prefs().committed().at("handInPlay"), engine::MemoryPrefs::Value{std::string("0")});
}

TEST(HandResume, AnEndRecordedAfterTheLastSavePaysTheRobotsAsTheResultScreenDid) {
    struct Case { int knocker; int winner; int64_t robotGets; };
    // Seat 2 is the robot at two seats; the boot is 1000.
    for (const Case c : {Case{2, 2, 2000}, Case{0, 2, 3000}, Case{2, 0, -1000}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "knocker " << c.knocker << ", winner " << c.winner);
        auto [left, before] = playAndKill(2, 8, 45);
        auto& h = left.hands.rbegin()->second;
        ASSERT_EQ(h.boot, 1000);
        ASSERT_EQ(h.seats.size(), 2u);
        h.finished = true;
        h.ending = c.knocker < 0 ? "tonk" : "knock";
        if (c.knocker >= 0) h.moves.push_back({c.knocker, "knock", ""});
        h.winners = {c.winner};
        h.payout = c.winner == 0 ? 2000 : (c.knocker == 0 ? -1000 : 0);
        h.balanceAfter = before.balance + h.payout;
        int64_t saved = -1;
        ROBODetail roster;
        ASSERT_TRUE(roboDetailFromText(std::get<std::string>(left.prefs.at("robots")), roster));
        for (const auto& r : roster.RoboPlayerDetails)
            if (r && r->username == h.seats[1]) saved = r->chip;
        ASSERT_GE(saved, 0);
        auto game = startGame(&left, 0);
        int64_t now = -1;
        for (const auto& r : GS::Inst->ROBODetails.RoboPlayerDetails)
            if (r && r->username == h.seats[1]) now = r->chip;
        EXPECT_EQ(now, saved + c.robotGets);
    }
}

TEST(HandResume, ALevelBonusPaidInALostEndIsNotPaidAgain) {
    auto [left, before] = playAndKill(2, 8, 43);
    // The save owes level 1's bonus (1000); during the hand its coins flew in, and the hand ended
    // and was recorded; the kill came before the save of its end.
    left.prefs["currentLevel"] = std::string("2");
    left.prefs["pendingLevelUps"] = std::string("[1]");
    auto& h = left.hands.rbegin()->second;
    h.finished = true;
    h.ending = "tonk";
    h.winners = {0};
    h.payout = 2000;
    const int64_t levelBonus = 1000;
    h.balanceAfter = before.balance + h.payout + levelBonus;
    auto game = startGame(&left, 0);
    game->advance(8.0);  // any level-up pop-up has collected and closed
    EXPECT_FALSE(LevelUpPopup::Inst);
    EXPECT_EQ(GS::Inst->myProfile.userChip, h.balanceAfter);
    EXPECT_TRUE(GS::Inst->pendingLevelUps.empty());
}

TEST(HandResume, TableKindsReadBackFromTheRecord) {
    struct Case { const char* text; bool ok; bool noKnock; int players; };
    for (const Case c : {Case{"classic 2 seats", true, false, 2}, Case{"no knock 3 seats", true, true, 3},
                         Case{"classic 4 seats", false, false, 0}, Case{"", false, false, 0}, Case{"poker 2 seats", false, false, 0}}) {
        const auto k = hand_resume::tableKindOf(c.text);
        ASSERT_EQ(k.has_value(), c.ok) << c.text;
        if (!k) continue;
        EXPECT_EQ(k->noKnock, c.noKnock) << c.text;
        EXPECT_EQ(k->players, c.players) << c.text;
    }
}
