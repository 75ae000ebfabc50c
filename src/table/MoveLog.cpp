#include "table/MoveLog.h"

#include <algorithm>
#include <cctype>

#include "cards/CardLabel.h"

namespace {

// "a", "a and b", "a, b and c".
std::string joinAnd(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
        out += parts[i];
    }
    return out;
}

std::string spreadLabel(const CardList& cards) {
    if (cards.empty()) return "nothing";
    bool sameRank = std::all_of(cards.begin(), cards.end(), [&](const CardRef& c) { return c && c->card_value == cards[0]->card_value; });
    if (sameRank && cards[0]) return rankGroupLabel(int(cards.size()), cards[0]->card_value);
    auto label = [](const CardRef& c) { return c ? cardLabel(*c) : std::string("?"); };
    if (cards.size() > 4) return label(cards.front()) + " to " + label(cards.back());
    std::string out;
    for (const CardRef& c : cards) out += (out.empty() ? "" : " ") + label(c);
    return out;
}

// The turn's steps joined, lower case: "drew from the deck and discarded K♣" (empty before the first).
std::string stepsOf(const RobotTurnRecord& t) {
    std::vector<std::string> steps;
    if (t.draw == RobotTurnRecord::Draw::Deck) steps.push_back("drew from the deck");
    if (t.draw == RobotTurnRecord::Draw::OpenCard)
        steps.push_back("took the open " + (t.openCard ? cardLabel(*t.openCard) : std::string("card")));
    if (!t.spreads.empty()) {
        std::vector<std::string> s;
        for (const CardList& l : t.spreads) s.push_back(spreadLabel(l));
        steps.push_back("spread " + joinAnd(s));
    }
    if (!t.hits.empty()) {
        std::vector<std::string> h;
        for (const CardRef& c : t.hits) h.push_back(c ? cardLabel(*c) : "?");
        steps.push_back("hit " + joinAnd(h));
    }
    if (t.discard) steps.push_back("discarded " + cardLabel(*t.discard));
    if (t.knocked) steps.push_back("knocked");
    if (t.tonked) steps.push_back("went out with a tonk");
    return joinAnd(steps);
}

// The sentence and the caption of a turn whose steps read `steps`.
std::string sentenceOf(const std::string& robot, const std::string& steps) {
    const std::string who = robot.empty() ? "A robot" : robot;
    return steps.empty() ? who + " is thinking" : who + " " + steps;
}

std::string captionOf(std::string steps) {
    if (steps.empty()) return "Thinking";
    steps[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(steps[0])));
    return steps;
}

}  // namespace

std::string describeTurn(const RobotTurnRecord& t) { return sentenceOf(t.robot, stepsOf(t)); }

std::string describeSteps(const RobotTurnRecord& t) { return captionOf(stepsOf(t)); }

MoveLog::MoveLog(size_t capacity) : capacity_(std::max<size_t>(1, capacity)) {}

void MoveLog::beginTurn(const std::string& robot) {
    if (turns_.size() >= capacity_) turns_.pop_front();
    turns_.push_back({});
    turns_.back().robot = robot;
    ++revision_;
}

RobotTurnRecord& MoveLog::current() {
    if (turns_.empty()) beginTurn({});
    ++revision_;
    return turns_.back();
}

void MoveLog::drewFromDeck() { current().draw = RobotTurnRecord::Draw::Deck; }

void MoveLog::tookOpenCard(CardRef card) {
    RobotTurnRecord& t = current();
    t.draw = RobotTurnRecord::Draw::OpenCard;
    t.openCard = std::move(card);
}

void MoveLog::spread(CardList cards) { current().spreads.push_back(std::move(cards)); }
void MoveLog::hit(CardRef card) { current().hits.push_back(std::move(card)); }
void MoveLog::discarded(CardRef card) { current().discard = std::move(card); }
void MoveLog::knocked() { current().knocked = true; }
void MoveLog::tonked() { current().tonked = true; }

std::vector<std::string> MoveLog::lines() const {
    std::vector<std::string> out;
    for (auto it = turns_.rbegin(); it != turns_.rend(); ++it) out.push_back(describeTurn(*it));
    return out;
}

const std::string& MoveLog::latestSteps() const {
    if (stepsRevision_ != revision_) {
        stepsText_ = stepsOf(turns_.back());
        stepsRevision_ = revision_;
    }
    return stepsText_;
}

std::string MoveLog::latest() const { return turns_.empty() ? std::string() : sentenceOf(turns_.back().robot, latestSteps()); }

std::string MoveLog::latestCaption() const { return turns_.empty() ? std::string() : captionOf(latestSteps()); }
