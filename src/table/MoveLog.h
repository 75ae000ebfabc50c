#pragma once
// The last few robot turns, each as the player would tell it: "Vesna took the open 2♠ and spread
// three 7s". The table records each step as a robot makes it; the status line shows the turn in
// progress and the log view lists the recent ones. It only records: it changes no rule.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "cards/CARD.h"

// What one robot did in one turn.
struct RobotTurnRecord {
    enum class Draw { None, Deck, OpenCard };
    std::string robot;
    int seat = -1;                 // the robot's seat at the table (-1: not told)
    Draw draw = Draw::None;
    CardRef openCard;              // the open card taken (Draw::OpenCard)
    std::vector<CardList> spreads;  // spreads laid, in order
    CardList hits;                 // cards hit onto spreads, in order
    CardRef discard;               // the card thrown, once thrown
    bool knocked = false;
    bool tonked = false;
};

// One sentence for a turn: "Vesna drew from the deck, spread 4♥ 5♥ 6♥ and discarded K♣".
std::string describeTurn(const RobotTurnRecord& turn);
// The same without the robot's name, for a caption at its seat: "Drew from the deck, spread
// 4♥ 5♥ 6♥ and discarded K♣" ("Thinking" before the first step).
std::string describeSteps(const RobotTurnRecord& turn);

class MoveLog {
public:
    static constexpr size_t kDefaultCapacity = 6;
    explicit MoveLog(size_t capacity = kDefaultCapacity);

    // Starts the record of a robot's turn (at `seat`, when told); the oldest record goes when the
    // log is full.
    void beginTurn(const std::string& robot, int seat = -1);
    void drewFromDeck();
    void tookOpenCard(CardRef card);
    void spread(CardList cards);
    void hit(CardRef card);
    void discarded(CardRef card);
    void knocked();
    void tonked();

    // The recorded turns as sentences, newest first.
    std::vector<std::string> lines() const;
    // The newest turn's sentence, or empty.
    std::string latest() const;
    // The newest turn's caption (as describeSteps), or empty.
    std::string latestCaption() const;
    // The same two written over `out`, whose storage they reuse (the table refreshes them at
    // every step of a robot's turn).
    void latestInto(std::string& out) const;
    void latestCaptionInto(std::string& out) const;
    // The newest turn's record, or null.
    const RobotTurnRecord* latestTurn() const { return turns_.empty() ? nullptr : &turns_.back(); }
    // The newest record of the robot at `seat`, or null when the log holds none.
    const RobotTurnRecord* latestTurnOf(int seat) const;
    size_t size() const { return turns_.size(); }
    // Goes up on every change, so a view knows when to refresh.
    uint64_t revision() const { return revision_; }

private:
    // The turn being recorded (a step with no turn begun starts an unnamed one).
    RobotTurnRecord& current();
    // The newest turn's steps in words, worked out once per revision (the sentence and the
    // caption both read them, frame after frame).
    const std::string& latestSteps() const;
    size_t capacity_;
    std::deque<RobotTurnRecord> turns_;  // oldest first
    uint64_t revision_ = 0;
    mutable std::string stepsText_;
    mutable uint64_t stepsRevision_ = ~0ull;
};
