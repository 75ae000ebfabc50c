#pragma once
// Hand history kept in memory, for tests and runs without a data folder. Seeds are handed out
// from `seeds` (none left: a development hand); the digest is a stand-in with the right size,
// not a cryptographic hash: checks of real commitments use the platform's ledger.
#include <deque>
#include <map>

#include "engine/HandLedger.h"

namespace engine {

class MemoryHandLedger : public HandLedger {
public:
    std::deque<Seed256> seeds;
    std::map<int64_t, HandRecord> hands;

    std::optional<Seed256> freshSeed() override {
        if (seeds.empty()) return std::nullopt;
        Seed256 s = seeds.front();
        seeds.pop_front();
        return s;
    }
    Digest256 sha256(std::string_view bytes) const override {
        Digest256 out{};
        uint64_t h = 14695981039346656037ull;  // FNV-1a, stretched over 32 bytes
        for (size_t i = 0; i < out.size(); ++i) {
            for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
            h ^= i;
            out[i] = static_cast<uint8_t>(h >> 56);
        }
        return out;
    }
    int64_t begin(const HandRecord& start) override {
        const int64_t id = static_cast<int64_t>(hands.size()) + 1;
        HandRecord& h = hands[id] = start;
        h.id = id;
        h.moves.clear();
        h.finished = false;
        return id;
    }
    void append(int64_t hand, const HandMove& move) override {
        if (auto it = hands.find(hand); it != hands.end() && !it->second.finished) it->second.moves.push_back(move);
    }
    void finish(int64_t hand, const HandRecord& end) override {
        auto it = hands.find(hand);
        if (it == hands.end() || it->second.finished) return;
        HandRecord& h = it->second;
        h.finished = true;
        h.ending = end.ending;
        h.winners = end.winners;
        h.payout = end.payout;
        h.balanceAfter = end.balanceAfter;
    }
    std::vector<HandRecord> last(size_t count) const override {
        std::vector<HandRecord> out;
        for (auto it = hands.rbegin(); it != hands.rend() && out.size() < count; ++it) out.insert(out.begin(), it->second);
        return out;
    }
    std::optional<HandRecord> find(int64_t hand) const override {
        auto it = hands.find(hand);
        if (it == hands.end()) return std::nullopt;
        return it->second;
    }
};

// Records nothing and hands out no seeds: the engine's ledger when none is given (a long
// simulation must not keep every hand in memory).
class NoHandLedger : public MemoryHandLedger {
public:
    int64_t begin(const HandRecord&) override { return 0; }
};

// Forwards to a ledger owned elsewhere (a test keeps its ledger after the engine is gone).
class BorrowedHandLedger : public HandLedger {
public:
    explicit BorrowedHandLedger(HandLedger& to) : to_(to) {}
    std::optional<Seed256> freshSeed() override { return to_.freshSeed(); }
    Digest256 sha256(std::string_view bytes) const override { return to_.sha256(bytes); }
    int64_t begin(const HandRecord& start) override { return to_.begin(start); }
    void append(int64_t hand, const HandMove& move) override { to_.append(hand, move); }
    void finish(int64_t hand, const HandRecord& end) override { to_.finish(hand, end); }
    std::vector<HandRecord> last(size_t count) const override { return to_.last(count); }
    std::optional<HandRecord> find(int64_t hand) const override { return to_.find(hand); }

private:
    HandLedger& to_;
};

}  // namespace engine
