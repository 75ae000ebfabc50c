// Card names as a player reads them.
#include <gtest/gtest.h>

#include "cards/CardLabel.h"
#include "cards/CardsTestUtil.h"

using cardtest::card;

TEST(CardLabel, RanksSuitsAndGroups) {
    EXPECT_EQ(cardLabel(*card("K2")), "2\u2660");
    EXPECT_EQ(cardLabel(*card("L1")), "A\u2665");
    EXPECT_EQ(cardLabel(*card("C10")), "10\u2666");
    EXPECT_EQ(cardLabel(*card("F13")), "K\u2663");
    EXPECT_EQ(rankLabel(0), "?");
    EXPECT_EQ(rankGroupLabel(3, 7), "three 7s");
    EXPECT_EQ(rankGroupLabel(4, 1), "four aces");
    EXPECT_EQ(rankGroupLabel(3, 12), "three queens");
}
