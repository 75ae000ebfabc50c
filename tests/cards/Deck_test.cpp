#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "CardsTestUtil.h"
#include "cards/CardFaces.h"
#include "cards/Deck.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <spdlog/sinks/ringbuffer_sink.h>

using cardtest::hand;
using cardtest::str;

namespace {

struct SortCase {
    const char* in;
    const char* byValueColor;
    const char* byValue;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << '"' << c.in << '"'; }

class Sorts : public ::testing::TestWithParam<SortCase> {};

TEST_P(Sorts, OrderInPlaceAndReturnTheSameList) {
    const SortCase& c = GetParam();
    CardList a = hand(c.in);
    CardList& ra = deck::SortByValueColor(a);
    EXPECT_EQ(&ra, &a);
    EXPECT_EQ(str(a), c.byValueColor);

    CardList b = hand(c.in);
    CardList& rb = deck::SortbyValue(b);
    EXPECT_EQ(&rb, &b);
    EXPECT_EQ(str(b), c.byValue);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, Sorts,
    ::testing::Values(SortCase{"", "", ""}, SortCase{"C7", "C7", "C7"},
                      SortCase{"K5 L9 L2 F1", "L2 L9 K5 F1", "F1 L2 K5 L9"},
                      SortCase{"K5 L9 C5 F1", "L9 K5 C5 F1", "F1 K5 C5 L9"},
                      // Equal values come out in suit order whatever order they came in.
                      SortCase{"F7 C7 K7 L7", "L7 K7 C7 F7", "L7 K7 C7 F7"},
                      SortCase{"F13 L1 F2 K12 L13 C3 K1", "L1 L13 K1 K12 C3 F2 F13", "L1 K1 F2 C3 K12 L13 F13"}));

TEST(Sorts, MoveRecordsAndNeverCopyThem) {
    CardList h = hand("K5 L9 C5 F1");
    std::set<CARD*> before;
    for (auto& c : h) before.insert(c.get());
    deck::SortbyValue(h);
    deck::SortByValueColor(h);
    std::set<CARD*> after;
    for (auto& c : h) after.insert(c.get());
    EXPECT_EQ(before, after);
}

std::vector<int> iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// Chi-squared statistic of observed counts against a uniform expectation.
double chiSquared(const std::map<std::vector<int>, int>& counts, int cells, int trials) {
    double expected = static_cast<double>(trials) / cells;
    double chi = 0;
    for (auto& [perm, n] : counts) chi += (n - expected) * (n - expected) / expected;
    chi += (cells - static_cast<int>(counts.size())) * expected;  // cells never seen
    return chi;
}

TEST(ShuffleArray, EveryOrderOfFourEquallyLikely) {
    engine::Random::seed(7);
    std::map<std::vector<int>, int> counts;
    const int trials = 24000;
    for (int t = 0; t < trials; ++t) {
        auto v = iota(4);
        deck::ShuffleArray(v);
        ++counts[v];
    }
    EXPECT_EQ(counts.size(), 24u);
    // 23 degrees of freedom: 0.1% critical value is about 49.7.
    EXPECT_LT(chiSquared(counts, 24, trials), 49.7);
}

TEST(ShuffleArray, KeepsTheElementsAndHandlesTinyArrays) {
    engine::Random::seed(3);
    std::vector<int> empty;
    deck::ShuffleArray(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{42};
    deck::ShuffleArray(one);
    EXPECT_EQ(one, std::vector<int>{42});
    auto v = iota(52);
    deck::ShuffleArray(v);
    EXPECT_NE(v, iota(52));
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, iota(52));
}

TEST(ShuffleList, NeverMovesTheFirstElementAndMixesTheRest) {
    engine::Random::seed(11);
    std::map<std::vector<int>, int> counts;
    const int trials = 12000;
    for (int t = 0; t < trials; ++t) {
        auto v = iota(4);
        deck::ShuffleList(v);
        ASSERT_EQ(v[0], 0);
        ++counts[v];
    }
    // Positions 1..3 take all 6 orders, evenly (5 degrees of freedom: 0.1% critical value 20.5).
    EXPECT_EQ(counts.size(), 6u);
    EXPECT_LT(chiSquared(counts, 6, trials), 20.5);
}

TEST(ShuffleList, TwoElementsStayAsTheyAre) {
    // The only pass step picks k from [1, 1]: nothing can move.
    engine::Random::seed(5);
    for (int t = 0; t < 50; ++t) {
        std::vector<int> v{1, 2};
        deck::ShuffleList(v);
        EXPECT_EQ(v, (std::vector<int>{1, 2}));
    }
    std::vector<int> empty;
    deck::ShuffleList(empty);
    EXPECT_TRUE(empty.empty());
}

// The draws themselves are part of the contract: a seeded run (tests, --seed) must replay the same
// decks, so each shuffle must take exactly its draws, in order, from the global generator.
TEST(ShuffleArray, OneFractionPerPositionIncludingTheLast) {
    const int n = 9;
    engine::Random::seed(42);
    std::vector<double> u;
    for (int i = 0; i <= n; ++i) u.push_back(engine::Random::value());
    auto want = iota(n);
    for (int i = 0; i < n; ++i) std::swap(want[i], want[i + static_cast<int>(u[i] * (n - i))]);

    engine::Random::seed(42);
    auto got = iota(n);
    deck::ShuffleArray(got);
    EXPECT_EQ(got, want);
    EXPECT_EQ(engine::Random::value(), u[n]);  // nothing else was drawn
}

TEST(ShuffleList, OneInclusivePickPerStepFromTheBack) {
    const int count = 9;
    engine::Random::seed(43);
    std::vector<int> picks;
    for (int n = count - 1; n >= 1; --n) picks.push_back(engine::Random::rangeInclusive(n, count - 1));
    const double next = engine::Random::value();
    auto want = iota(count);
    for (int n = count - 1, p = 0; n >= 1; --n, ++p) std::swap(want[n], want[picks[p]]);

    engine::Random::seed(43);
    auto got = iota(count);
    deck::ShuffleList(got);
    EXPECT_EQ(got, want);
    EXPECT_EQ(engine::Random::value(), next);
}

TEST(BuildDeck, FiftyTwoDistinctCardsAndThePicturesStayShuffled) {
    engine::Random::seed(99);
    auto pictures = cardFaceSprites();
    const auto ordered = pictures;
    CardList cards = deck::buildDeck(pictures);
    ASSERT_EQ(cards.size(), 52u);
    EXPECT_NE(pictures, ordered);  // the shared array keeps its new order

    std::set<std::string> names;
    std::map<CardType, std::set<int32_t>> bySuit;
    for (const CardRef& c : cards) {
        names.insert(c->card_name);
        bySuit[c->card_type].insert(c->card_value);
        EXPECT_EQ(c->card_name, c->card_sprite.name);
    }
    EXPECT_EQ(names.size(), 52u);
    std::set<int32_t> ranks;
    for (int r = 1; r <= 13; ++r) ranks.insert(r);
    for (CardType t : {CardType::L, CardType::K, CardType::C, CardType::F}) EXPECT_EQ(bySuit[t], ranks);

    // Drawing takes the last element until none is left.
    std::string top = cards.back()->card_name;
    cards.pop_back();
    EXPECT_EQ(cards.size(), 51u);
    EXPECT_TRUE(std::none_of(cards.begin(), cards.end(), [&](const CardRef& c) { return c->card_name == top; }));
}

TEST(BuildDeck, ShufflesPicturesThenMakesCardsInOrderThenOnePass) {
    auto pictures = cardFaceSprites();
    auto replay = pictures;
    engine::Random::seed(8);
    CardList cards = deck::buildDeck(pictures);

    engine::Random::seed(8);
    deck::ShuffleArray(replay);
    EXPECT_EQ(replay, pictures);
    std::vector<std::string> names;
    for (auto& p : replay) names.push_back(p.name);
    deck::ShuffleList(names);
    ASSERT_EQ(cards.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(cards[i]->card_name, names[i]);
}

TEST(BuildDeck, TopCardIsUniformOverTheDeck) {
    engine::Random::seed(2024);
    auto pictures = cardFaceSprites();
    std::map<std::string, int> tops;
    const int trials = 10400;
    for (int t = 0; t < trials; ++t) ++tops[deck::buildDeck(pictures).back()->card_name];
    const double expected = trials / 52.0;
    double chi = (52.0 - static_cast<double>(tops.size())) * expected;
    for (auto& [n, k] : tops) chi += (k - expected) * (k - expected) / expected;
    // 51 degrees of freedom: 0.1% critical value is about 87.
    EXPECT_LT(chi, 87.0);
}

TEST(BuildDeck, StopsAtAPictureWithoutARank) {
    engine::Random::seed(1);
    std::vector<engine::Sprite> pictures{{"L_1"}, {"L_bad"}, {"K_2"}};
    auto previous = engine::log::logger();
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    engine::log::setLogger(std::make_shared<spdlog::logger>("test", sink));
    CardList cards = deck::buildDeck(pictures);
    engine::log::setLogger(previous);
    auto lines = sink->last_formatted();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("L_bad"), std::string::npos);
    // Pictures are shuffled first, so the cards made are those before the bad one.
    auto bad = std::find(pictures.begin(), pictures.end(), engine::Sprite{"L_bad"});
    ASSERT_NE(bad, pictures.end());
    ASSERT_EQ(cards.size(), static_cast<std::size_t>(bad - pictures.begin()));
    for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->card_name, pictures[i].name);
}

}  // namespace
