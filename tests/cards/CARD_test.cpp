#include <gtest/gtest.h>

#include "cards/CARD.h"
#include "cards/CardColor.h"

namespace {

struct DetailCase {
    const char* name;
    CardType type;
    int32_t value;
    bool ok;
};

void PrintTo(const DetailCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class SetCardDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(SetCardDetail, ReadsSuitAndRankFromThePictureName) {
    const DetailCase& c = GetParam();
    CARD card(engine::Sprite{c.name});
    EXPECT_EQ(card.setCardDetail(), c.ok);
    EXPECT_EQ(card.card_name, c.name);
    EXPECT_EQ(card.card_type, c.type);
    EXPECT_EQ(card.card_value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Names, SetCardDetail,
                         ::testing::Values(DetailCase{"L_1", CardType::L, 1, true},
                                           DetailCase{"K_13", CardType::K, 13, true},
                                           DetailCase{"C_7", CardType::C, 7, true},
                                           DetailCase{"F_10", CardType::F, 10, true},
                                           // The whole name is searched, F before K before C.
                                           DetailCase{"KF5", CardType::F, 5, true},
                                           DetailCase{"FK5", CardType::F, 5, true},
                                           DetailCase{"CK9", CardType::K, 9, true},
                                           DetailCase{"xy12", CardType::L, 12, true},
                                           // A tail that is no number leaves the value 0.
                                           DetailCase{"K_x", CardType::K, 0, false},
                                           DetailCase{"K_", CardType::K, 0, false},
                                           DetailCase{"C_12a", CardType::C, 0, false}));

TEST(Card, DeadwoodIsThePlainValueWithNoCap) {
    int32_t total = 0;
    for (const char* n : {"K_13", "L_13", "C_13", "F_13", "K_12"}) {
        CARD c(engine::Sprite{n});
        ASSERT_TRUE(c.setCardDetail());
        total += c.deadwoodValue();
    }
    EXPECT_EQ(total, 64);
    CARD ace(engine::Sprite{"F_1"});
    ace.setCardDetail();
    EXPECT_EQ(ace.deadwoodValue(), 1);
    EXPECT_EQ(CARD{}.card_value, 0);
}

TEST(Card, TintsAndSuitValues) {
    CardColor colors;
    EXPECT_EQ(colors.Normal, "FFFFFFFF");
    EXPECT_EQ(colors.Selected, "A7FFFFFF");
    EXPECT_EQ(static_cast<int32_t>(CardType::L), 0);
    EXPECT_EQ(static_cast<int32_t>(CardType::K), 1);
    EXPECT_EQ(static_cast<int32_t>(CardType::C), 2);
    EXPECT_EQ(static_cast<int32_t>(CardType::F), 3);
}

}  // namespace
