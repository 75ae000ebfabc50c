#pragma once
// The record of every hand played: a fresh seed for each fair deal, the commitment that binds the
// deal before it is seen, and the hand's moves as they happen, kept where a crash cannot undo them.
// The desktop keeps it in an SQLite file of its own; without one, hands are simply not recorded.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Seed256 = std::array<uint8_t, 32>;
using Digest256 = std::array<uint8_t, 32>;

// One thing a seat did, in the order it happened.
struct HandMove {
    int seat = 0;       // 0 is the player, 1 and 2 the robots
    std::string kind;   // deal, deck, open, spread, hit, discard, knock, tonk
    std::string cards;  // the cards involved, by face name, separated by spaces
    bool operator==(const HandMove&) const = default;
};

struct HandRecord {
    int64_t id = 0;
    int64_t startedMs = 0;             // Unix milliseconds
    std::string table;                 // e.g. "classic 2 seats"
    int64_t boot = 0;
    std::vector<std::string> seats;    // seat names, the player first
    std::vector<std::string> strengths;  // how each seat's robot plays (easy, standard, strong), the player's
                                         // seat first; empty in older records, which were all standard
    std::string seedHex;               // 64 hex digits; empty for a hand of a seeded development run
    std::string commitment;            // hex SHA-256 binding the seed and the deck order
    std::vector<std::string> faces;    // the face pictures' order before the shuffle
    std::vector<std::string> deck;     // the deck as shuffled, by face name; cards are taken from its end
    std::vector<HandMove> moves;
    bool finished = false;
    std::string ending;                // tonk, knock, deck empty, automatic win, left
    std::vector<int> winners;          // seats that won
    int64_t payout = 0;                // chips the player received at the end
    int64_t balanceAfter = 0;
};

class HandLedger {
public:
    virtual ~HandLedger() = default;
    // 32 bytes from the operating system's random source, or nothing when the run is seeded for
    // development (the deal then comes from the run's generator and cannot be verified).
    virtual std::optional<Seed256> freshSeed() = 0;
    virtual Digest256 sha256(std::string_view bytes) const = 0;
    // Starts a hand (its id is returned; 0 when nothing is recorded), one move, the end.
    virtual int64_t begin(const HandRecord& start) = 0;
    virtual void append(int64_t hand, const HandMove& move) = 0;
    virtual void finish(int64_t hand, const HandRecord& end) = 0;
    // The last `count` hands, newest last; one hand by id.
    virtual std::vector<HandRecord> last(size_t count) const = 0;
    virtual std::optional<HandRecord> find(int64_t hand) const = 0;
};

}  // namespace engine
