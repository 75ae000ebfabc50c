#include "cards/FairDeal.h"

#include <fmt/core.h>

#include "cards/Deck.h"
#include "engine/Random.h"

namespace fair {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string cardList(const std::vector<std::string>& cards) {
    std::string out;
    for (const auto& c : cards) {
        if (!out.empty()) out += ' ';
        out += c;
    }
    return out;
}

}  // namespace

std::string toHex(const engine::Digest256& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::optional<engine::Seed256> seedFromHex(std::string_view hex) {
    engine::Seed256 seed{};
    if (hex.size() != seed.size() * 2) return std::nullopt;
    for (size_t i = 0; i < seed.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        seed[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return seed;
}

std::string commitmentText(std::string_view seedHex, const std::vector<std::string>& deck) {
    return fmt::format("tonk-deal-v1\nseed {}\ndeck {}\n", seedHex, cardList(deck));
}

std::string commitment(const Hasher& sha256, std::string_view seedHex, const std::vector<std::string>& deck) {
    return toHex(sha256(commitmentText(seedHex, deck)));
}

std::string shortCommitment(std::string_view c) {
    if (c.size() <= 12) return std::string(c);
    return fmt::format("{}…{}", c.substr(0, 8), c.substr(c.size() - 4));
}

std::vector<std::string> deckFromSeed(const engine::Seed256& seed, const std::vector<std::string>& faces) {
    engine::Random::seed(seed);
    std::vector<engine::Sprite> sprites;
    sprites.reserve(faces.size());
    for (const auto& f : faces) sprites.push_back(engine::Sprite{f});
    std::vector<std::string> out;
    for (const CardRef& c : deck::buildDeck(sprites)) out.push_back(c->card_name);
    return out;
}

Verdict verifyHand(const engine::HandRecord& hand, const Hasher& sha256) {
    Verdict v;
    auto say = [&v](bool passed, std::string line) {
        v.findings.push_back(fmt::format("{} {}", passed ? "ok  " : "FAIL", line));
        return passed;
    };
    if (!hand.finished) {
        say(false, "the hand is not finished: its seed stays secret until it ends");
        return v;
    }
    if (hand.seedHex.empty()) {
        say(false, "no seed: the hand was dealt in a development run with a fixed --seed");
        return v;
    }
    const auto seed = seedFromHex(hand.seedHex);
    if (!say(seed.has_value(), "the revealed seed is 64 hex digits")) return v;
    bool ok = say(commitment(sha256, hand.seedHex, hand.deck) == hand.commitment,
                  fmt::format("the commitment {} is the SHA-256 of the seed and the deck order", shortCommitment(hand.commitment)));
    const auto recomputed = deckFromSeed(*seed, hand.faces);
    ok &= say(recomputed == hand.deck, fmt::format("the seed shuffles the {} faces into the recorded deck", hand.faces.size()));
    // Every card taken from the deck, dealt or drawn, is the next one from its end.
    size_t taken = 0;
    bool inOrder = true;
    std::string firstWrong;
    for (const engine::HandMove& m : hand.moves) {
        if (m.kind != "deal" && m.kind != "deck") continue;
        const size_t at = recomputed.size() - 1 - taken;
        if (taken >= recomputed.size() || recomputed[at] != m.cards) {
            if (inOrder)
                firstWrong = fmt::format(" (card {} was {}, the deck gives {})", taken + 1, m.cards,
                                         taken < recomputed.size() ? recomputed[at] : std::string("nothing"));
            inOrder = false;
        }
        ++taken;
    }
    ok &= say(inOrder, fmt::format("the {} cards dealt and drawn came off the deck in order{}", taken, firstWrong));
    v.ok = ok;
    return v;
}

}  // namespace fair
