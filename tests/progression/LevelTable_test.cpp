#include <gtest/gtest.h>

#include <limits>

#include "progression/LevelTable.h"

namespace {

struct Row {
    int32_t level;
    int64_t bonus;
    int64_t target;
};

TEST(LevelTable, FixedRowsAtTheirEdges) {
    const Row expected[] = {
        {1, 1000, 30000},    {2, 1100, 33000},    {37, 4600, 138000},  {38, 4700, 140000},
        {39, 4800, 143000},  {57, 6600, 197000},  {58, 6700, 200000},  {87, 9600, 200000},
        {88, 9700, 203000},  {89, 9800, 206000},  {90, 9900, 209000},  {91, 10000, 183000},
        {92, 10100, 186000}, {93, 10200, 189000}, {94, 10300, 191000}, {95, 10400, 194000},
        {96, 10500, 197000}, {97, 10600, 200000}, {98, 10700, 203000}, {99, 10800, 206000},
        {100, 15000, 209000},
    };
    auto table = level_table::fixedLevels();
    ASSERT_EQ(table.size(), 100u);
    for (const auto& r : expected) {
        SCOPED_TRACE(r.level);
        const LevelData& row = table[static_cast<size_t>(r.level) - 1];
        EXPECT_EQ(row.Level, r.level);
        EXPECT_EQ(row.BonusChips, r.bonus);
        EXPECT_EQ(row.TargetBet, r.target);
    }
}

TEST(LevelTable, EveryFixedRowIsNumberedByPosition) {
    auto table = level_table::fixedLevels();
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].Level, static_cast<int32_t>(i + 1));
}

TEST(LevelTable, ExtensionRaisesBothValuesByATenthTruncated) {
    std::vector<LevelData> rows;
    const Row expected[] = {
        {101, 16500, 229900}, {102, 18150, 252890}, {110, 38902, 542086},
        {150, 1760515, 24534196}, {160, 4566315, 63635379},
    };
    for (const auto& r : expected) {
        SCOPED_TRACE(r.level);
        LevelData row = level_table::rowOf(rows, r.level);
        EXPECT_EQ(row.Level, r.level);
        EXPECT_EQ(row.BonusChips, r.bonus);
        EXPECT_EQ(row.TargetBet, r.target);
    }
    EXPECT_EQ(rows.size(), 160u);
    EXPECT_EQ(rows[100], level_table::rowOf(rows, 101));
    EXPECT_EQ(rows[159], level_table::extendedRow(rows[158]));
}

TEST(LevelTable, RowsBelowOneReadAsLevelOne) {
    std::vector<LevelData> rows;
    EXPECT_EQ(level_table::rowOf(rows, 0).Level, 1);
    EXPECT_EQ(level_table::rowOf(rows, -5).TargetBet, 30000);
    EXPECT_EQ(rows.size(), 100u);
}

TEST(LevelTable, FarLevelsSaturateInsteadOfOverflowing) {
    std::vector<LevelData> rows;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    LevelData far = level_table::rowOf(rows, 2000000000);
    EXPECT_EQ(far.Level, 2000000000);
    EXPECT_EQ(far.TargetBet, kMax);
    EXPECT_EQ(far.BonusChips, kMax);
    // The stored table stops where the values saturate, so a wild stored level costs little.
    EXPECT_LT(rows.size(), 1000u);
    for (size_t i = 100; i < rows.size(); ++i) {
        EXPECT_GE(rows[i].TargetBet, rows[i - 1].TargetBet);
        EXPECT_GE(rows[i].BonusChips, rows[i - 1].BonusChips);
    }
}

TEST(LevelTable, PercentAtItsEdges) {
    struct Case {
        int64_t chips, target, percent;
    };
    const Case cases[] = {
        {0, 30000, 0},      {29999, 30000, 99}, {30000, 30000, 100}, {45000, 30000, 100},
        {15000, 30000, 50}, {-10, 30000, 0},    {5, 0, 100},         {-5, 0, 0},
        {std::numeric_limits<int64_t>::max() - 1, std::numeric_limits<int64_t>::max(), 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chips << " of " << c.target);
        EXPECT_EQ(level_table::percentOf(c.chips, c.target), c.percent);
    }
}

}  // namespace
