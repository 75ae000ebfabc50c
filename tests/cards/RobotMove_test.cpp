#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "CardsTestUtil.h"
#include "cards/CardFaces.h"
#include "cards/Deck.h"
#include "cards/RobotMove.h"

using cardtest::card;
using cardtest::hand;
using cardtest::str;

namespace {

struct ValidCase {
    const char* cards;
    bool sequence;
    bool trio;
    const char* sortedAfter;
};

void PrintTo(const ValidCase& c, std::ostream* os) { *os << '"' << c.cards << '"'; }

class Validators : public ::testing::TestWithParam<ValidCase> {};

TEST_P(Validators, JudgeAndLeaveTheListInAscendingValue) {
    const ValidCase& c = GetParam();
    CardList a = hand(c.cards);
    EXPECT_EQ(RobotMove::isValidSequence(a), c.sequence);
    EXPECT_EQ(str(a), c.sortedAfter);
    CardList b = hand(c.cards);
    EXPECT_EQ(RobotMove::isValidTrios(b), c.trio);
    EXPECT_EQ(str(b), c.sortedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, Validators,
    ::testing::Values(ValidCase{"L1 L2 L3", true, false, "L1 L2 L3"},
                      ValidCase{"L3 L1 L2", true, false, "L1 L2 L3"},
                      ValidCase{"L12 L13 L1", false, false, "L1 L12 L13"},
                      ValidCase{"L13 L1 L2", false, false, "L1 L2 L13"},
                      ValidCase{"L4 L5 L7", false, false, "L4 L5 L7"},
                      ValidCase{"L5 K6 L7", false, false, "L5 K6 L7"},
                      ValidCase{"K7 K8", true, false, "K7 K8"},
                      ValidCase{"K7 C7", false, true, "K7 C7"},
                      ValidCase{"F9 C9 K9 L9", false, true, "F9 C9 K9 L9"},
                      ValidCase{"K7", false, false, "K7"},
                      ValidCase{"", false, false, ""},
                      ValidCase{"C13 C12 C11 C10 C9 C8 C7 C6 C5 C4 C3 C2 C1", true, false,
                                "C1 C2 C3 C4 C5 C6 C7 C8 C9 C10 C11 C12 C13"}));

struct HitCase {
    const char* spread;
    const char* card;
    GroupType expected;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << '"' << c.spread << '"'; }

class Hits : public ::testing::TestWithParam<HitCase> {};

TEST_P(Hits, CardFitsASpreadOnlyAtItsEndsOrByValue) {
    const HitCase& c = GetParam();
    CardList spread = hand(c.spread);
    const CardList before = spread;
    EXPECT_EQ(RobotMove::CheckHitCardsGroupType(spread, card(c.card)), c.expected);
    EXPECT_EQ(spread, before);  // same records, same order
}

INSTANTIATE_TEST_SUITE_P(Spreads, Hits,
                         ::testing::Values(HitCase{"K4 K5 K6", "K3", GroupType::Pure},
                                           HitCase{"K6 K4 K5", "K7", GroupType::Pure},
                                           HitCase{"K4 K5 K6", "K8", GroupType::None},
                                           HitCase{"K4 K5 K6", "L5", GroupType::None},
                                           HitCase{"K4 K5 K6", "K5", GroupType::None},
                                           HitCase{"K12 K13 K11", "K1", GroupType::None},
                                           HitCase{"L1 L2 L3", "L13", GroupType::None},
                                           HitCase{"L9 K9 C9", "F9", GroupType::Trio},
                                           HitCase{"L9 K9 C9", "L10", GroupType::None},
                                           HitCase{"", "L4", GroupType::None}));

TEST(Hits, ARecordRepeatedInTheSpreadCountsOnce) {
    CardRef k4 = card("K4");
    CardRef k5 = card("K5");
    CardList spread{k4, k5, k4, card("K6")};
    EXPECT_EQ(RobotMove::CheckHitCardsGroupType(spread, card("K7")), GroupType::Pure);
    EXPECT_EQ(spread.size(), 4u);
}

// A list may hold an empty reference. No meld function reads through one: a list holding one is
// no meld, and in a spread or a hand the empty entries are skipped as the meld search skips them.
TEST(EmptyReferences, NoMeldFunctionReadsThroughOne) {
    for (const char* codes : {"L1 L2 L3", "K7 C7 F7", "L4 L9"}) {
        SCOPED_TRACE(codes);
        CardList list = hand(codes);
        list.insert(list.begin() + 1, nullptr);
        CardList seq = list, trio = list;
        EXPECT_FALSE(RobotMove::isValidSequence(seq));
        EXPECT_FALSE(RobotMove::isValidTrios(trio));
        EXPECT_EQ(seq.size(), list.size());
        EXPECT_EQ(trio.size(), list.size());
    }
    CardList spread = hand("K4 K5 K6");
    spread.insert(spread.begin() + 1, nullptr);
    EXPECT_EQ(RobotMove::CheckHitCardsGroupType(spread, card("K7")), GroupType::Pure);
    EXPECT_EQ(RobotMove::CheckHitCardsGroupType(CardList{nullptr}, card("K7")), GroupType::None);

    CardList cards = hand("L1 L2 L3 K9 C9 F9");
    cards.insert(cards.begin() + 2, nullptr);
    cards.push_back(nullptr);
    RobotMove rm;
    EXPECT_EQ(str(rm.PureSequeces(cards)), "L1 L2 L3");
    EXPECT_EQ(str(rm.Trios(cards)), "K9 C9 F9");
    rm._List.clear();
    rm.AllPureSortedSeq(cards);
    rm.AllTriosSeq(cards);
    EXPECT_EQ(str(rm._List), "L1 L2 L3 | K9 C9 F9");
    rm.MakeAllPossible(cards, 3);
    EXPECT_EQ(rm.roboDeadwood(), 0);
}

TEST(CardAvail, ComparesNamesNotRecords) {
    CardList h = hand("L5 K7");
    EXPECT_TRUE(RobotMove::isCardAvail(h, card("K7")));
    EXPECT_FALSE(RobotMove::isCardAvail(h, card("C7")));
    EXPECT_FALSE(RobotMove::isCardAvail(CardList{}, card("C7")));
}

struct FakeView {
    CardRef _card;
};

TEST(GetList, CardsOfTheViewsInOrderSkippingMissingViews) {
    FakeView a{card("L5")}, b{card("K7")};
    std::vector<FakeView*> views{&b, nullptr, &a};
    CardList cards = RobotMove::getList(views);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0], b._card);
    EXPECT_EQ(cards[1], a._card);
}

struct FindCase {
    const char* cards;
    const char* sequences;
    const char* trios;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << '"' << c.cards << '"'; }

class Finders : public ::testing::TestWithParam<FindCase> {};

TEST_P(Finders, ReplaceTheScratchListAndLeaveTheInputAlone) {
    const FindCase& c = GetParam();
    RobotMove rm;
    rm._List.push_back(hand("F1 F2 F3"));  // stale content must go
    CardList in = hand(c.cards);
    const CardList before = in;
    auto& seqs = rm.PureSequeces(in);
    EXPECT_EQ(&seqs, &rm._List);
    EXPECT_EQ(str(seqs), c.sequences);
    auto& groups = rm.Trios(in);
    EXPECT_EQ(&groups, &rm._List);
    EXPECT_EQ(str(groups), c.trios);
    EXPECT_EQ(in, before);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, Finders,
    ::testing::Values(FindCase{"", "", ""},
                      FindCase{"L9 L5 L7 L6 L8", "L5 L6 L7 L8 L9", ""},
                      FindCase{"L1 L2 L4 L5 L6", "L4 L5 L6", ""},
                      FindCase{"L1 L2 L3 L5 L6 L7", "L1 L2 L3 | L5 L6 L7", ""},
                      FindCase{"L12 L13 L1", "", ""},
                      // Suit order of the result: C, F, L, K.
                      FindCase{"K3 C5 L1 C6 K2 L2 L3 C7 K1 F9", "C5 C6 C7 | L1 L2 L3 | K1 K2 K3",
                               "L1 K1 | L2 K2 | L3 K3"},
                      FindCase{"K7 L7 C7 F9 L9 K2", "", "L7 K7 C7 | L9 F9"},
                      FindCase{"F9 C9 K9 L9", "", "L9 K9 C9 F9"},
                      FindCase{"L5 K5", "", "L5 K5"}));

TEST(Finders, AppendersAddToTheScratchList) {
    RobotMove rm;
    rm._List.push_back(hand("F1 F2 F3"));
    rm.AllPureSortedSeq(hand("K2 K3 K4 K6 K7"));
    EXPECT_EQ(str(rm._List), "F1 F2 F3 | K2 K3 K4");
    rm.AllTriosSeq(hand("L4 C4 F4 K6 L8 C8"));
    EXPECT_EQ(str(rm._List), "F1 F2 F3 | K2 K3 K4 | L4 C4 F4 | L8 C8");
    rm.AllTriosSeq(hand("L4"));
    rm.AllPureSortedSeq(hand("L4 L5"));
    EXPECT_EQ(rm._List.size(), 4u);
}

TEST(Finders, ScratchListAsItsOwnInput) {
    RobotMove rm;
    rm.PureSequeces(hand("L1 L2 L3 L4 K9"));
    rm.PureSequeces(rm._List[0]);
    EXPECT_EQ(str(rm._List), "L1 L2 L3 L4");
    rm.MakeAllRoboPossibleSequence(rm._List[0], 3);
    EXPECT_EQ(str(rm._roboList), "L1 L2 L3 L4");
}

struct SearchCase {
    const char* cards;
    int length;
    const char* melds;
    const char* left;
    int32_t deadwood;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << '"' << c.cards << '"'; }

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, SequencesFirstThenGroupsEachByHighestSum) {
    const SearchCase& c = GetParam();
    RobotMove rm;
    CardList in = hand(c.cards);
    rm.MakeAllRoboPossibleSequence(in, c.length);
    EXPECT_EQ(str(rm._roboList), c.melds);
    EXPECT_EQ(str(rm.RoboCards), c.left);
    EXPECT_EQ(rm.roboDeadwood(), c.deadwood);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, Search,
    ::testing::Values(SearchCase{"", 3, "", "", 0},
                      SearchCase{"L5 L6 L7 K7 C7", 3, "L5 L6 L7", "K7 C7", 14},
                      SearchCase{"L5 L6 L7 K7 C7", 2, "L5 L6 L7 | K7 C7", "", 0},
                      SearchCase{"L9 K9 C9 F9", 3, "L9 K9 C9 F9", "", 0},
                      SearchCase{"L8 L5 L9 L6 L7 K2", 3, "L5 L6 L7 L8 L9", "K2", 2},
                      // A sequence is never shortened to make a trio.
                      SearchCase{"L6 L7 L8 K8 C8", 3, "L6 L7 L8", "K8 C8", 16},
                      SearchCase{"K8 C8 L6 L7 L8 F8", 3, "L6 L7 L8 | K8 C8 F8", "", 0},
                      // Every sequence comes before every group, whatever the sums.
                      SearchCase{"K7 K8 K9 L9 C9 F9", 3, "K7 K8 K9 | L9 C9 F9", "", 0},
                      SearchCase{"L1 L2 L3 K10 K11 K12", 3, "K10 K11 K12 | L1 L2 L3", "", 0},
                      SearchCase{"L2 K2 L9 K9 C5", 2, "L9 K9 | L2 K2", "C5", 5},
                      SearchCase{"L2 K2 L9 K9 C5", 3, "", "L2 K2 L9 K9 C5", 27},
                      // Unmelded cards keep their order.
                      SearchCase{"K2 L5 F9 L6 C4 L7", 3, "L5 L6 L7", "K2 F9 C4", 15},
                      // A sequence too short for the minimum stays available to the groups.
                      SearchCase{"L5 L6 L7 K7 C7 F7", 4, "L7 K7 C7 F7", "L5 L6", 11}));

TEST(Search, AppendsToEarlierMeldsAndCountsEachRecordOnce) {
    RobotMove rm;
    CardRef l5 = card("L5"), l6 = card("L6"), l7 = card("L7"), k9 = card("K9");
    rm.MakeAllRoboPossibleSequence(CardList{l5, l6, l5, l7, k9, k9}, 3);
    EXPECT_EQ(str(rm._roboList), "L5 L6 L7");
    ASSERT_EQ(rm.RoboCards.size(), 1u);
    EXPECT_EQ(rm.RoboCards[0], k9);
    EXPECT_EQ(rm._roboList[0][0], l5);  // the very records, not copies

    rm.MakeAllRoboPossibleSequence(hand("C1 K1 F1"), 3);
    EXPECT_EQ(str(rm._roboList), "L5 L6 L7 | K1 C1 F1");
    EXPECT_TRUE(rm.RoboCards.empty());
    EXPECT_EQ(rm.roboDeadwood(), 0);

    rm.restartRoboList();
    EXPECT_TRUE(rm._roboList.empty());
    rm.MakeAllRoboPossibleSequence(hand("C1 K1 F1"), 3);
    EXPECT_EQ(str(rm._roboList), "K1 C1 F1");

    // Lists reused after a restart hold exactly the new melds.
    rm.restartRoboList();
    rm.MakeAllRoboPossibleSequence(hand("K9 K10 K11 K12 K13 L2 C2 F5 C5"), 2);
    EXPECT_EQ(str(rm._roboList), "K9 K10 K11 K12 K13 | C5 F5 | L2 C2");
    rm.restartRoboList();
    rm.MakeAllRoboPossibleSequence(hand("L3 C3 L8"), 2);
    EXPECT_EQ(str(rm._roboList), "L3 C3");
    EXPECT_EQ(str(rm.RoboCards), "L8");
}

TEST(Search, LeavesTheGroupsOfTheLeftoverCardsAsScratch) {
    RobotMove rm;
    rm.MakeAllRoboPossibleSequence(hand("L5 L6 L7 K7 C7"), 3);
    EXPECT_EQ(str(rm._List), "K7 C7");
}

TEST(Search, OwnLeftoverAsInput) {
    RobotMove rm;
    rm.MakeAllRoboPossibleSequence(hand("L5 L6 L7 K7 C7 F7"), 4);
    rm.MakeAllRoboPossibleSequence(rm.RoboCards, 2);
    EXPECT_EQ(str(rm._roboList), "L7 K7 C7 F7");
    EXPECT_EQ(str(rm.RoboCards), "L5 L6");
}

// Independent model of the search for a hand of distinct cards from one deck.
struct Expected {
    std::set<std::set<std::string>> sequences, groups;
    std::set<std::string> left;
};

Expected model(const CardList& h, int length) {
    Expected e;
    std::map<CardType, std::map<int32_t, std::string>> bySuit;
    for (const CardRef& c : h) bySuit[c->card_type][c->card_value] = c->card_name;
    std::set<std::string> melded;
    for (auto& [suit, cards] : bySuit) {
        std::vector<std::pair<int32_t, std::string>> run;
        auto close = [&] {
            if (run.size() >= 3 && static_cast<int>(run.size()) >= length) {
                std::set<std::string> s;
                for (auto& [v, n] : run) s.insert(n), melded.insert(n);
                e.sequences.insert(s);
            }
            run.clear();
        };
        for (auto& [v, n] : cards) {
            if (!run.empty() && run.back().first + 1 != v) close();
            run.emplace_back(v, n);
        }
        close();
    }
    std::map<int32_t, std::set<std::string>> byValue;
    for (const CardRef& c : h)
        if (!melded.count(c->card_name)) byValue[c->card_value].insert(c->card_name);
    for (auto& [v, names] : byValue) {
        if (names.size() >= 2 && static_cast<int>(names.size()) >= length) {
            e.groups.insert(names);
            melded.insert(names.begin(), names.end());
        }
    }
    for (const CardRef& c : h)
        if (!melded.count(c->card_name)) e.left.insert(c->card_name);
    return e;
}

int32_t sum(const CardList& l) {
    int32_t s = 0;
    for (auto& c : l) s += c->card_value;
    return s;
}

TEST(Search, MatchesTheModelOverManyRandomHands) {
    std::mt19937 gen(12345);
    auto faces = cardFaceSprites();
    CardList deckCards;
    for (auto& f : faces) {
        deckCards.push_back(std::make_shared<CARD>(f));
        deckCards.back()->setCardDetail();
    }
    const int sizes[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 6, 6, 7, 9, 13, 20, 30};
    for (int round = 0; round < 4000; ++round) {
        std::shuffle(deckCards.begin(), deckCards.end(), gen);
        const int n = sizes[round % std::size(sizes)];
        const int length = 2 + (round / 7) % 3;  // 2, 3 or 4
        CardList h(deckCards.begin(), deckCards.begin() + n);
        CardList withRepeats = h;
        if (n > 0 && round % 3 == 0) withRepeats.push_back(h[static_cast<std::size_t>(round) % h.size()]);

        RobotMove rm;
        rm.MakeAllRoboPossibleSequence(withRepeats, length);
        const Expected want = model(h, length);
        SCOPED_TRACE(str(h) + " length " + std::to_string(length));

        std::set<std::set<std::string>> gotSeqs, gotGroups;
        bool inGroups = false;
        int32_t lastSum = INT32_MAX;
        std::set<const CARD*> seen;
        for (const CardList& meld : rm._roboList) {
            CardList copy = meld;
            bool isSeq = copy.size() >= 3 && RobotMove::isValidSequence(copy);
            bool isGroup = RobotMove::isValidTrios(copy);
            ASSERT_TRUE(isSeq || isGroup) << str(meld);
            EXPECT_GE(static_cast<int>(meld.size()), length);
            if (!isSeq && !inGroups) inGroups = true, lastSum = INT32_MAX;
            EXPECT_FALSE(isSeq && inGroups) << "sequence after a group";
            EXPECT_LE(sum(meld), lastSum) << "sum order";
            lastSum = sum(meld);
            std::set<std::string> names;
            for (auto& c : meld) {
                names.insert(c->card_name);
                EXPECT_TRUE(seen.insert(c.get()).second) << "card in two melds";
                EXPECT_TRUE(std::count(h.begin(), h.end(), c)) << "not a record of the hand";
            }
            (isSeq ? gotSeqs : gotGroups).insert(names);
        }
        EXPECT_EQ(gotSeqs, want.sequences);
        EXPECT_EQ(gotGroups, want.groups);

        std::set<std::string> left;
        int32_t dead = 0;
        std::size_t pos = 0;
        for (auto& c : rm.RoboCards) {
            left.insert(c->card_name);
            dead += c->card_value;
            EXPECT_TRUE(seen.insert(c.get()).second) << "leftover also melded or repeated";
            // Leftovers keep the hand's order.
            auto at = static_cast<std::size_t>(std::find(h.begin(), h.end(), c) - h.begin());
            EXPECT_GE(at, pos);
            pos = at;
        }
        EXPECT_EQ(left, want.left);
        EXPECT_EQ(rm.roboDeadwood(), dead);
        EXPECT_EQ(seen.size(), h.size());
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace

namespace {

// The search composed from the public finders, step by step; the search itself takes shortcuts
// for ordinary hands, and both must agree on any records, odd ones included.
void composedSearch(RobotMove& rm, const CardList& array, int length, std::vector<CardList>& melds,
                    CardList& left) {
    left.clear();
    for (auto& c : array)
        if (std::find(left.begin(), left.end(), c) == left.end()) left.push_back(c);
    auto take = [&](std::vector<CardList> found) {
        std::stable_sort(found.begin(), found.end(),
                         [](const CardList& a, const CardList& b) { return sum(a) > sum(b); });
        for (auto& g : found) {
            if (static_cast<int>(g.size()) < length) continue;
            for (auto& c : g) left.erase(std::find(left.begin(), left.end(), c));
            melds.push_back(g);
        }
    };
    take(rm.PureSequeces(left));
    take(rm.Trios(left));
}

TEST(Search, AgreesWithTheFindersOnOddRecords) {
    std::mt19937 gen(777);
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", ""};
    for (int round = 0; round < 3000; ++round) {
        // Few names, values past the king, records shared: every shortcut condition gets broken.
        CardList pool;
        const int n = static_cast<int>(gen() % 9);
        for (int i = 0; i < n; ++i) {
            auto c = std::make_shared<CARD>();
            c->card_type = static_cast<CardType>(gen() % 4);
            c->card_value = static_cast<int32_t>(gen() % (round % 2 ? 18 : 6));
            c->card_name = round % 3 ? std::to_string(static_cast<int>(c->card_type)) + "/" +
                                           std::to_string(c->card_value)
                                     : names[gen() % std::size(names)];
            pool.push_back(c);
            if (gen() % 5 == 0) pool.push_back(pool[gen() % pool.size()]);
        }
        const int length = 2 + round % 2;
        RobotMove rm, ref;
        rm.MakeAllRoboPossibleSequence(pool, length);
        std::vector<CardList> melds;
        CardList left;
        composedSearch(ref, pool, length, melds, left);
        ASSERT_EQ(rm._roboList, melds) << round;
        ASSERT_EQ(rm.RoboCards, left) << round;
    }
}

}  // namespace
