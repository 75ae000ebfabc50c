#pragma once
// A deal anyone can check afterwards: the hand's generator is seeded by 256 fresh bits, the table
// shows the SHA-256 of the seed and the deck order before the first card moves, and the seed is
// shown once the hand is over. These are the pure steps; the hashing and the random source come
// from the engine's HandLedger.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HandLedger.h"

namespace fair {

using Hasher = std::function<engine::Digest256(std::string_view)>;

std::string toHex(const engine::Digest256& bytes);
// 64 hex digits (either case) to bytes; nothing for anything else.
std::optional<engine::Seed256> seedFromHex(std::string_view hex);

// The exact bytes the commitment hashes: a version tag, the seed and the deck order.
std::string commitmentText(std::string_view seedHex, const std::vector<std::string>& deck);
std::string commitment(const Hasher& sha256, std::string_view seedHex, const std::vector<std::string>& deck);
// What the table shows: the first 8 and last 4 hex digits.
std::string shortCommitment(std::string_view commitment);

// The deck the game deals from `faces` (the face pictures' order before the shuffle) once the
// generator is seeded with `seed`. Reseeds the global generator.
std::vector<std::string> deckFromSeed(const engine::Seed256& seed, const std::vector<std::string>& faces);

// One check of a stored hand and what it found.
struct Verdict {
    bool ok = false;
    std::vector<std::string> findings;  // one line per check, passed or failed
};
// Recomputes the deck from the revealed seed and checks it against the record: the commitment,
// the deck order, and every card dealt or drawn from the deck in the order the moves took them.
Verdict verifyHand(const engine::HandRecord& hand, const Hasher& sha256);

}  // namespace fair
