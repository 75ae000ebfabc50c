// Robot turns told as sentences, and the log keeping only the last few.
#include <gtest/gtest.h>

#include <functional>

#include "cards/CardsTestUtil.h"
#include "table/MoveLog.h"

using cardtest::card;
using cardtest::hand;

TEST(MoveLog, TellsATurnStepByStep) {
    MoveLog log;
    log.beginTurn("Vesna");
    EXPECT_EQ(log.latest(), "Vesna is thinking");
    log.tookOpenCard(card("K2"));
    EXPECT_EQ(log.latest(), "Vesna took the open 2\u2660");
    log.spread(hand("L7 K7 C7"));
    EXPECT_EQ(log.latest(), "Vesna took the open 2\u2660 and spread three 7s");
    log.hit(card("F7"));
    log.discarded(card("F13"));
    EXPECT_EQ(log.latest(), "Vesna took the open 2\u2660, spread three 7s, hit 7\u2663 and discarded K\u2663");
}

TEST(MoveLog, RunsKnocksAndTonks) {
    struct Case {
        void (*play)(MoveLog&);
        const char* line;
    };
    const Case cases[] = {
        {[](MoveLog& l) { l.drewFromDeck(); l.spread(hand("L4 L5 L6")); l.discarded(card("C9")); l.knocked(); },
         "Ada drew from the deck, spread 4\u2665 5\u2665 6\u2665, discarded 9\u2666 and knocked"},
        {[](MoveLog& l) { l.drewFromDeck(); l.spread(hand("L4 L5 L6 L7 L8")); l.spread(hand("K9 C9 F9")); l.tonked(); },
         "Ada drew from the deck, spread 4\u2665 to 8\u2665 and three 9s and went out with a tonk"},
        {[](MoveLog& l) { l.drewFromDeck(); l.hit(card("K3")); l.hit(card("C12")); },
         "Ada drew from the deck and hit 3\u2660 and Q\u2666"},
    };
    for (const Case& c : cases) {
        MoveLog log;
        log.beginTurn("Ada");
        c.play(log);
        EXPECT_EQ(log.latest(), c.line);
    }
}

TEST(MoveLog, KeepsTheLastFewTurnsNewestFirst) {
    MoveLog log(3);
    EXPECT_EQ(log.latest(), "");
    uint64_t rev = log.revision();
    for (const char* name : {"A", "B", "C", "D"}) {
        log.beginTurn(name);
        log.drewFromDeck();
    }
    EXPECT_GT(log.revision(), rev);
    ASSERT_EQ(log.size(), 3u);
    std::vector<std::string> expected{"D drew from the deck", "C drew from the deck", "B drew from the deck"};
    EXPECT_EQ(log.lines(), expected);
}

TEST(MoveLog, SeatCaptionLeavesTheNameOut) {
    MoveLog log;
    log.beginTurn("Vesna");
    ASSERT_NE(log.latestTurn(), nullptr);
    EXPECT_EQ(describeSteps(*log.latestTurn()), "Thinking");
    log.tookOpenCard(card("K2"));
    log.discarded(card("F13"));
    EXPECT_EQ(describeSteps(*log.latestTurn()), "Took the open 2♠ and discarded K♣");
    EXPECT_EQ(log.latestTurn()->robot, "Vesna");
}

// The newest turn's sentence and caption follow every step and every new turn, read as often as
// a frame reads them.
TEST(MoveLog, TheNewestSentenceAndCaptionFollowEachStep) {
    MoveLog log;
    EXPECT_EQ(log.latest(), "");
    EXPECT_EQ(log.latestCaption(), "");
    struct Step {
        std::function<void()> make;
        const char* sentence;
        const char* caption;
    };
    const std::vector<Step> steps = {
        {[&] { log.beginTurn("Vesna"); }, "Vesna is thinking", "Thinking"},
        {[&] { log.drewFromDeck(); }, "Vesna drew from the deck", "Drew from the deck"},
        {[&] { log.discarded(card("F13")); }, "Vesna drew from the deck and discarded K♣", "Drew from the deck and discarded K♣"},
        {[&] { log.beginTurn("Oskar"); }, "Oskar is thinking", "Thinking"},
        {[&] { log.knocked(); }, "Oskar knocked", "Knocked"},
    };
    // The table writes both over the words of the step before.
    std::string sentence = "words of an earlier step, longer than any sentence above";
    std::string caption = sentence;
    for (const Step& step : steps) {
        step.make();
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(log.latest(), step.sentence);
            EXPECT_EQ(log.latestCaption(), step.caption);
        }
        EXPECT_EQ(log.latestCaption(), describeSteps(*log.latestTurn()));
        log.latestInto(sentence);
        log.latestCaptionInto(caption);
        EXPECT_EQ(sentence, step.sentence);
        EXPECT_EQ(caption, step.caption);
    }
}

TEST(MoveLog, AStepWithoutABegunTurnIsStillRecorded) {
    MoveLog log;
    log.discarded(card("L5"));
    EXPECT_EQ(log.latest(), "A robot discarded 5\u2665");
}

TEST(MoveLog, FindsTheNewestTurnOfASeat) {
    MoveLog log(3);
    log.beginTurn("Ada", 1);
    log.drewFromDeck();
    log.beginTurn("Oskar", 2);
    log.beginTurn("Ada", 1);
    log.discarded(card("C9"));
    ASSERT_NE(log.latestTurnOf(1), nullptr);
    EXPECT_EQ(describeSteps(*log.latestTurnOf(1)), "Discarded 9\u2666");
    ASSERT_NE(log.latestTurnOf(2), nullptr);
    EXPECT_EQ(log.latestTurnOf(2)->robot, "Oskar");
    EXPECT_EQ(log.latestTurnOf(0), nullptr);
    // Once its turns have left the full log, a seat has none.
    log.beginTurn("Ada", 1);
    log.beginTurn("Ada", 1);
    EXPECT_EQ(log.latestTurnOf(2), nullptr);
}
