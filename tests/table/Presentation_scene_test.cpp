// Ranking, flying labels and the level-bonus chip shower at an open table.
#include <gtest/gtest.h>

#include "support/TableFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "services/LeaderboardManager.h"
#include "widgets/AlertUI.h"
#include "table/TurnLabel.h"

#include <set>

namespace {

std::vector<std::string> idle(int n) {
    static const std::vector<std::vector<std::string>> hands{
        {"L2", "K5", "C9", "F12", "L13"}, {"K1", "C3", "F6", "L10", "K11"}, {"C4", "F7", "L11", "K12", "C13"}};
    return hands[static_cast<size_t>(n)];
}

// Replaces a seat's hand views' cards so the seat holds exactly `values` in deadwood terms.
void setDeadwood(HUDPlayer& seat, int total) {
    auto views = seat.playerCardList();
    for (size_t i = 0; i < views.size(); ++i) {
        auto c = std::make_shared<CARD>(*views[i]->_card);
        c->card_value = i == 0 ? total : 0;
        views[i]->_card = c;
    }
}

struct RankCase {
    int players;
    std::vector<int> deadwood;  // by seat in play order
    bool highestFirst;
    std::vector<int> seats;     // expected ranking, by seat
};

class Ranking : public ::testing::TestWithParam<RankCase> {};

TEST_P(Ranking, CompareExchangeOrder) {
    const RankCase& c = GetParam();
    TableFixture t(c.players);
    std::vector<std::vector<std::string>> hands;
    for (int i = 0; i < c.players; ++i) hands.push_back(idle(i));
    t.open(hands, {}, 0);
    t.game.advance(4.0);  // dealt
    std::vector<engine::Ref<HUDPlayer>> users;
    auto seats = t.table().seatsInPlay();
    for (size_t i = 0; i < seats.size(); ++i) {
        setDeadwood(t.seat(seats[i]), c.deadwood[i]);
        users.push_back(t.seat(seats[i]).ref<HUDPlayer>());
    }
    WinUI::rankByDeadwood(users, c.highestFirst);
    std::vector<int> got;
    for (auto& u : users)
        for (int s : seats)
            if (u.get() == &t.seat(s)) got.push_back(s);
    EXPECT_EQ(got, c.seats);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ranking,
    ::testing::Values(RankCase{3, {20, 12, 12}, false, {1, 2, 0}},  // a tie for lowest goes to the lower seat
                      RankCase{2, {8, 8}, false, {0, 2}},            // the player wins every tie for lowest
                      RankCase{3, {5, 9, 7}, false, {0, 2, 1}},
                      RankCase{2, {10, 40}, true, {2, 0}},           // the automatic win's order
                      RankCase{3, {30, 30, 10}, true, {0, 1, 2}}));

TEST(Presentation, LabelsLeaveFromTheSeatOrTheOrigin) {
    TableFixture t(2);
    t.open({idle(0), idle(1)}, {}, 0);
    t.table().LabelAnimate(1, 2);
    t.table().LabelAnimate(3, -1);
    auto labels = t.table().TempCoinParent->getComponentsInChildren<TurnLabel>();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->node().position().xy(), t.seat(2).coinRef->position().xy());
    EXPECT_EQ(labels[0]->_lbl->sprite.name, "label_spread");
    EXPECT_EQ(labels[1]->node().position().xy(), (engine::Vec2{0, 0}));
    t.game.advance(1.6);
    EXPECT_TRUE(t.table().TempCoinParent->getComponentsInChildren<TurnLabel>().empty());
}

TEST(Presentation, LevelBonusShowersFourteenCoinsAndCreditsAtOnce) {
    TableFixture t(2);
    t.open({idle(0), idle(1)}, {}, 0);
    ASSERT_EQ(t.table()._levelpath.size(), 20u);
    const int64_t before = TableFixture::gs().myProfile.userChip;
    t.table().PathAnimation(777, t.table()._levelpath);
    EXPECT_EQ(TableFixture::gs().myProfile.userChip, before + 777);
    size_t most = 0, created = 0;
    std::set<engine::Node*> seen;
    for (int f = 0; f < 150; ++f) {
        t.game.frame();
        size_t live = 0;
        for (auto& ch : t.table().node().children())
            if (ch->name() == "BonusCoin" && !ch->isDestroyed()) {
                ++live;
                if (seen.insert(ch.get()).second) ++created;
            }
        most = std::max(most, live);
    }
    EXPECT_EQ(created, 14u);
    EXPECT_GT(most, 1u);
    EXPECT_EQ(t.seat(0).playerData.Chips->text, GS::FormatNumber(before + 777));
}

}  // namespace

namespace {

TEST(TableOptions, LeavingAsksFirstAndNoStaysAtTheTable) {
    TableFixture t(2);
    t.open({idle(0), idle(1)}, {}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    t.game.tap(*t.node("Table/BackBtn"));
    t.game.advance(0.6);  // the alert grows in
    AlertUI* a = t.node("Table")->getComponentInChildren<AlertUI>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Title->text, "Exit Table");
    EXPECT_EQ(a->Msg->text, "If you leave, you will lose your chips. Are you sure ?");
    ASSERT_TRUE(a->ButtonObjs[1]);
    t.game.tap(*a->ButtonObjs[1]);
    t.game.advance(1.0);
    EXPECT_EQ(t.node("Table")->getComponentInChildren<AlertUI>(), nullptr);
    EXPECT_EQ(t.game.engine().scenes().activeScene(), "Playing");
    EXPECT_FALSE(TableFixture::gs().isLossgame);

    t.game.tap(*t.node("Table/BackBtn"));
    t.game.advance(0.6);
    a = t.node("Table")->getComponentInChildren<AlertUI>();
    ASSERT_NE(a, nullptr);
    const int64_t chips = TableFixture::gs().myProfile.userChip;
    t.game.tap(*a->ButtonObjs[0]);
    EXPECT_TRUE(TableFixture::gs().isLossgame);  // (the lobby reads and clears it when it opens)
    t.game.advance(1.0);
    EXPECT_EQ(t.game.engine().scenes().activeScene(), "Dashboard");
    EXPECT_EQ(TableFixture::gs().myProfile.userChip, chips);  // the boot stays paid
    EXPECT_TRUE(t.game.engine().input().enabled());
}

}  // namespace

namespace {

// Without a sign-in the table's leaderboard button still answers: the prompt that offers it.
TEST(TableOptions, LeaderboardWithoutSignInAsksToSignIn) {
    TableFixture t(2);
    t.open({idle(0), idle(1)}, {}, 0);
    ASSERT_TRUE(t.waitForMyTurn());
    ASSERT_FALSE(LeaderboardManager::Inst && LeaderboardManager::Inst->socialAuthenitcated());
    t.game.tap(*t.node("Table/LeaderboardBtn"));
    t.game.advance(0.6);
    AlertUI* a = t.node("Table")->getComponentInChildren<AlertUI>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Title->text, "Leaderboard");
    EXPECT_EQ(a->Msg->text, "Please sign in with google play services for access leaderboard.");
    ASSERT_TRUE(a->ButtonObjs[7] && a->ButtonObjs[8]);
    EXPECT_TRUE(a->ButtonObjs[7]->activeSelf());
    EXPECT_TRUE(a->ButtonObjs[8]->activeSelf());
}

}  // namespace
