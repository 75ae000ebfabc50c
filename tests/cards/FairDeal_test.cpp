// The fair deal's pure steps: hex, the commitment's bytes, the deck from a seed, and the verdict on
// honest and tampered hands.
#include <gtest/gtest.h>

#include "cards/CardFaces.h"
#include "cards/FairDeal.h"
#include "engine/fakes/MemoryHandLedger.h"

namespace {

engine::Seed256 seedOf(uint8_t first) {
    engine::Seed256 s{};
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(first + 7 * i);
    return s;
}

std::vector<std::string> faces() {
    std::vector<std::string> out;
    for (char suit : {'L', 'K', 'C', 'F'})
        for (int v = 1; v <= 13; ++v) out.push_back(cardfaces::faceName(suit, v));
    return out;
}

const engine::MemoryHandLedger kHashes;
const fair::Hasher kSha = [](std::string_view b) { return kHashes.sha256(b); };

// An honest finished hand: the deck from the seed, ten cards dealt off its end, two drawn.
engine::HandRecord honestHand() {
    engine::HandRecord h;
    h.id = 7;
    h.seedHex = fair::toHex(seedOf(3));
    h.faces = faces();
    h.deck = fair::deckFromSeed(seedOf(3), h.faces);
    h.commitment = fair::commitment(kSha, h.seedHex, h.deck);
    size_t next = h.deck.size();
    for (int i = 0; i < 10; ++i) h.moves.push_back({i % 2 == 0 ? 0 : 2, "deal", h.deck[--next]});
    h.moves.push_back({0, "deck", h.deck[--next]});
    h.moves.push_back({0, "discard", h.deck[next]});
    h.moves.push_back({2, "open", h.deck[next]});
    h.moves.push_back({2, "deck", h.deck[--next]});
    h.finished = true;
    h.ending = "knock";
    return h;
}

}  // namespace

TEST(FairDeal, HexRoundTripsAndRejectsWhatIsNotASeed) {
    const auto s = seedOf(200);
    EXPECT_EQ(fair::seedFromHex(fair::toHex(s)), s);
    std::string upper = fair::toHex(s);
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    EXPECT_EQ(fair::seedFromHex(upper), s);
    for (const std::string& bad : {std::string(), std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'g'),
                                  std::string(62, '0') + " 1"})
        EXPECT_FALSE(fair::seedFromHex(bad)) << bad;
}

TEST(FairDeal, CommitmentBindsTheSeedAndEveryCardInOrder) {
    const auto deck = fair::deckFromSeed(seedOf(1), faces());
    const std::string seed = fair::toHex(seedOf(1));
    EXPECT_EQ(fair::commitmentText("ab", {"L_1", "K_2"}), "tonk-deal-v1\nseed ab\ndeck L_1 K_2\n");
    const std::string c = fair::commitment(kSha, seed, deck);
    auto swapped = deck;
    std::swap(swapped[0], swapped[1]);
    EXPECT_NE(fair::commitment(kSha, seed, swapped), c);
    EXPECT_NE(fair::commitment(kSha, fair::toHex(seedOf(2)), deck), c);
    EXPECT_EQ(fair::shortCommitment(c), c.substr(0, 8) + "…" + c.substr(60));
}

TEST(FairDeal, TheSeedAloneDecidesTheDeck) {
    const auto a = fair::deckFromSeed(seedOf(5), faces());
    EXPECT_EQ(a.size(), 52u);
    EXPECT_EQ(fair::deckFromSeed(seedOf(5), faces()), a);
    EXPECT_NE(fair::deckFromSeed(seedOf(6), faces()), a);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    auto all = faces();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all);  // a permutation of the 52 faces
}

TEST(FairDeal, AnHonestHandVerifies) {
    const auto v = fair::verifyHand(honestHand(), kSha);
    EXPECT_TRUE(v.ok);
    ASSERT_EQ(v.findings.size(), 4u);
    for (const auto& f : v.findings) EXPECT_EQ(f.rfind("ok", 0), 0u) << f;
}

TEST(FairDeal, EveryKindOfTamperingIsCaught) {
    struct Case {
        const char* what;
        void (*tamper)(engine::HandRecord&);
        const char* finding;  // the failed check's words
    };
    const Case cases[] = {
        {"another seed revealed", [](engine::HandRecord& h) { h.seedHex = fair::toHex(seedOf(9)); }, "commitment"},
        {"the deck reordered after the commitment",
         [](engine::HandRecord& h) {
             std::swap(h.deck[0], h.deck[1]);
             h.commitment = fair::commitment(kSha, h.seedHex, h.deck);
         },
         "shuffles"},
        {"a card dealt from the middle", [](engine::HandRecord& h) { h.moves[3].cards = h.deck[20]; }, "card 4 was"},
        {"a drawn card swapped", [](engine::HandRecord& h) { h.moves[13].cards = h.deck[0]; }, "card 12 was"},
        {"a seed that is not hex", [](engine::HandRecord& h) { h.seedHex = std::string(64, 'z'); }, "64 hex digits"},
        {"a development deal", [](engine::HandRecord& h) { h.seedHex.clear(); }, "development run"},
        {"an unfinished hand", [](engine::HandRecord& h) { h.finished = false; }, "not finished"},
    };
    for (const Case& c : cases) {
        auto h = honestHand();
        c.tamper(h);
        const auto v = fair::verifyHand(h, kSha);
        EXPECT_FALSE(v.ok) << c.what;
        bool named = false;
        for (const auto& f : v.findings) named |= f.rfind("FAIL", 0) == 0 && f.find(c.finding) != std::string::npos;
        EXPECT_TRUE(named) << c.what;
    }
}
