#include "table/MoveLog.h"

#include <algorithm>
#include <cctype>

#include "cards/CardLabel.h"

namespace {

// Parts appended one by one into `out`, `count` in all, read as "a", "a and b", "a, b and c".
// The words go straight into one string: the newest turn is told again at each of its steps.
class AndList {
public:
    AndList(std::string& out, size_t count) : out_(out), count_(count) {}
    // The string to append the next part to, its separator already written.
    std::string& next() {
        if (written_ > 0) out_ += written_ + 1 == count_ ? " and " : ", ";
        ++written_;
        return out_;
    }

private:
    std::string& out_;
    size_t count_;
    size_t written_ = 0;
};

void appendCard(std::string& out, const CardRef& c) {
    if (c) out += cardLabel(*c);
    else out += '?';
}

void appendSpread(std::string& out, const CardList& cards) {
    if (cards.empty()) {
        out += "nothing";
        return;
    }
    bool sameRank = std::all_of(cards.begin(), cards.end(), [&](const CardRef& c) { return c && c->card_value == cards[0]->card_value; });
    if (sameRank && cards[0]) {
        out += rankGroupLabel(int(cards.size()), cards[0]->card_value);
    } else if (cards.size() > 4) {
        appendCard(out, cards.front());
        out += " to ";
        appendCard(out, cards.back());
    } else {
        for (size_t i = 0; i < cards.size(); ++i) {
            if (i > 0) out += ' ';
            appendCard(out, cards[i]);
        }
    }
}

// The turn's steps joined, lower case: "drew from the deck and discarded K♣" (nothing before the
// first), appended to `out`.
void appendSteps(std::string& out, const RobotTurnRecord& t) {
    const size_t count = size_t(t.draw != RobotTurnRecord::Draw::None) + size_t(!t.spreads.empty()) +
                         size_t(!t.hits.empty()) + size_t(bool(t.discard)) + size_t(t.knocked) + size_t(t.tonked);
    AndList steps(out, count);
    if (t.draw == RobotTurnRecord::Draw::Deck) steps.next() += "drew from the deck";
    if (t.draw == RobotTurnRecord::Draw::OpenCard) {
        steps.next() += "took the open ";
        if (t.openCard) out += cardLabel(*t.openCard);
        else out += "card";
    }
    if (!t.spreads.empty()) {
        steps.next() += "spread ";
        AndList spreads(out, t.spreads.size());
        for (const CardList& l : t.spreads) appendSpread(spreads.next(), l);
    }
    if (!t.hits.empty()) {
        steps.next() += "hit ";
        AndList hits(out, t.hits.size());
        for (const CardRef& c : t.hits) appendCard(hits.next(), c);
    }
    if (t.discard) {
        steps.next() += "discarded ";
        out += cardLabel(*t.discard);
    }
    if (t.knocked) steps.next() += "knocked";
    if (t.tonked) steps.next() += "went out with a tonk";
}

std::string stepsOf(const RobotTurnRecord& t) {
    std::string out;
    appendSteps(out, t);
    return out;
}

// The sentence and the caption of a turn whose steps read `steps`, written over `out` (whose
// storage they reuse).
void writeSentence(const std::string& robot, const std::string& steps, std::string& out) {
    if (robot.empty()) out = "A robot";
    else out = robot;
    if (steps.empty()) {
        out += " is thinking";
    } else {
        out += ' ';
        out += steps;
    }
}

void writeCaption(const std::string& steps, std::string& out) {
    if (steps.empty()) {
        out = "Thinking";
        return;
    }
    out = steps;
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
}

}  // namespace

std::string describeTurn(const RobotTurnRecord& t) {
    std::string out;
    writeSentence(t.robot, stepsOf(t), out);
    return out;
}

std::string describeSteps(const RobotTurnRecord& t) {
    std::string out;
    writeCaption(stepsOf(t), out);
    return out;
}

MoveLog::MoveLog(size_t capacity) : capacity_(std::max<size_t>(1, capacity)) {}

void MoveLog::beginTurn(const std::string& robot, int seat) {
    if (turns_.size() >= capacity_) turns_.pop_front();
    turns_.push_back({});
    turns_.back().robot = robot;
    turns_.back().seat = seat;
    ++revision_;
}

const RobotTurnRecord* MoveLog::latestTurnOf(int seat) const {
    for (auto it = turns_.rbegin(); it != turns_.rend(); ++it)
        if (it->seat == seat) return &*it;
    return nullptr;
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
        stepsText_.clear();  // keeps its storage
        appendSteps(stepsText_, turns_.back());
        stepsRevision_ = revision_;
    }
    return stepsText_;
}

std::string MoveLog::latest() const {
    std::string out;
    latestInto(out);
    return out;
}

std::string MoveLog::latestCaption() const {
    std::string out;
    latestCaptionInto(out);
    return out;
}

void MoveLog::latestInto(std::string& out) const {
    if (turns_.empty()) out.clear();
    else writeSentence(turns_.back().robot, latestSteps(), out);
}

void MoveLog::latestCaptionInto(std::string& out) const {
    if (turns_.empty()) out.clear();
    else writeCaption(latestSteps(), out);
}
