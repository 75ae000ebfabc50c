#include "cards/StrongRobot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include <fmt/format.h>

#include "cards/CardLabel.h"
#include "cards/RobotMove.h"

// Cards are worked on as codes 0..51 (suit × 13 + value − 1) and hands as 64-bit masks, so that
// the thousands of small hands one choice looks at cost a few hundred nanoseconds each.
namespace {

using Mask = uint64_t;
constexpr int kValues = 13;
constexpr Mask kAll = (Mask{1} << 52) - 1;

// Weights of the turn's estimate (tuned with `tonk simulate`): a card of deadwood counts
// kDeadwood, each card expected in hand after the next turn kGain.
constexpr double kDeadwood = 0.35;
constexpr double kGain = 60.0;
constexpr double kOutGain = 3.0;    // extra cards' worth of gain for going out
constexpr double kFeed = 4.0;       // a discard the next seat can pair or run with
constexpr double kOutNow = 100;     // a choice that goes out this turn
constexpr int kKnockSamples = 160;  // hands drawn for the others when weighing a knock
constexpr double kKnockChance = 0.72;

int codeOf(const CARD& c) { return static_cast<int>(c.card_type) * kValues + (c.card_value - 1); }
int suitOf(int code) { return code / kValues; }
int valueOf(int code) { return code % kValues + 1; }
Mask bit(int code) { return Mask{1} << code; }

Mask maskOf(const CardList& cards) {
    Mask m = 0;
    for (const CardRef& c : cards)
        if (c && c->card_value >= 1 && c->card_value <= kValues) m |= bit(codeOf(*c));
    return m;
}

int valueSum(Mask m) {
    int sum = 0;
    while (m) {
        sum += valueOf(std::countr_zero(m));
        m &= m - 1;
    }
    return sum;
}

Mask valueMask(int value) {
    const Mask one = bit(value - 1);
    return one | one << kValues | one << (2 * kValues) | one << (3 * kValues);
}

// Cards that pair or run with `code`: its value in other suits, its suit within two steps.
const std::array<Mask, 52>& neighbours() {
    static const std::array<Mask, 52> table = [] {
        std::array<Mask, 52> t{};
        for (int c = 0; c < 52; ++c) {
            Mask m = valueMask(valueOf(c));
            for (int d = -2; d <= 2; ++d) {
                const int v = valueOf(c) + d;
                if (v >= 1 && v <= kValues) m |= bit(suitOf(c) * kValues + v - 1);
            }
            t[static_cast<size_t>(c)] = m & ~bit(c);
        }
        return t;
    }();
    return table;
}

// A spread on the table: a run of one suit from lo to hi, or a set of one value.
struct Spread {
    bool run = false;
    int suit = 0, lo = 0, hi = 0, value = 0;

    bool fits(int code) const {
        if (!run) return valueOf(code) == value;
        const int v = valueOf(code);
        return suitOf(code) == suit && (v == lo - 1 || v == hi + 1);
    }
    void add(int code) {
        if (!run) return;
        lo = std::min(lo, valueOf(code));
        hi = std::max(hi, valueOf(code));
    }
};

Spread spreadOf(Mask cards) {
    Spread s;
    const int first = std::countr_zero(cards);
    if ((cards & ~valueMask(valueOf(first))) == 0) {
        s.value = valueOf(first);
        return s;
    }
    s.run = true;
    s.suit = suitOf(first);
    s.lo = valueOf(first);
    s.hi = valueOf(63 - std::countl_zero(cards));
    return s;
}

using Spreads = std::vector<Spread>;

Spreads spreadsOf(const std::vector<CardList>& lists) {
    Spreads out;
    for (const CardList& l : lists)
        if (Mask m = maskOf(l)) out.push_back(spreadOf(m));
    return out;
}

// Cards that fit one of `spreads` as they stand.
Mask hittable(const Spreads& spreads) {
    Mask m = 0;
    for (const Spread& s : spreads) {
        if (!s.run) {
            m |= valueMask(s.value);
            continue;
        }
        if (s.lo > 1) m |= bit(s.suit * kValues + s.lo - 2);
        if (s.hi < kValues) m |= bit(s.suit * kValues + s.hi);
    }
    return m;
}

// Hits every card of `hand` that fits, again and again while a hit extends a run; returns what
// stays in hand. `order`, when given, receives the hit cards in the order they went.
Mask hitAll(Mask hand, Spreads spreads, std::vector<int>* order = nullptr) {
    bool again = true;
    while (again && hand) {
        again = false;
        for (Mask rest = hand; rest; rest &= rest - 1) {
            const int c = std::countr_zero(rest);
            for (Spread& s : spreads) {
                if (!s.fits(c)) continue;
                s.add(c);
                hand &= ~bit(c);
                if (order) order->push_back(c);
                again = true;
                break;
            }
        }
    }
    return hand;
}

// Every meld of three or more inside `hand`: sets (and each three of a set of four) and runs.
void meldsIn(Mask hand, std::vector<Mask>& out) {
    out.clear();
    for (int v = 1; v <= kValues; ++v) {
        const Mask m = hand & valueMask(v);
        const int n = std::popcount(m);
        if (n < 3) continue;
        out.push_back(m);
        if (n == 4)
            for (Mask rest = m; rest; rest &= rest - 1) out.push_back(m & ~(rest & -rest));
    }
    for (int s = 0; s < 4; ++s) {
        const unsigned row = static_cast<unsigned>((hand >> (s * kValues)) & 0x1FFF);
        for (int a = 0; a < kValues; ++a) {
            if (!(row >> a & 1u)) continue;
            int b = a;
            while (b + 1 < kValues && (row >> (b + 1) & 1u)) ++b;
            for (int i = a; i <= b; ++i)
                for (int j = i + 2; j <= b; ++j) {
                    Mask m = 0;
                    for (int k = i; k <= j; ++k) m |= bit(s * kValues + k);
                    out.push_back(m);
                }
            a = b;
        }
    }
}

// The disjoint melds of `hand` that leave the least deadwood (the fewest cards among equals).
struct Cover {
    Mask covered = 0;
    int value = 0;
    std::array<Mask, 4> melds{};
    int count = 0;
};
void bestCover(const std::vector<Mask>& melds, size_t from, Cover& now, Cover& best) {
    if (now.value > best.value || (now.value == best.value && std::popcount(now.covered) > std::popcount(best.covered)))
        best = now;
    if (now.count == static_cast<int>(now.melds.size())) return;
    for (size_t i = from; i < melds.size(); ++i) {
        if (melds[i] & now.covered) continue;
        Cover next = now;
        next.covered |= melds[i];
        next.value += valueSum(melds[i]);
        next.melds[static_cast<size_t>(next.count++)] = melds[i];
        bestCover(melds, i + 1, next, best);
    }
}

Cover coverOf(Mask hand, std::vector<Mask>& scratch) {
    meldsIn(hand, scratch);
    Cover now, best;
    bestCover(scratch, 0, now, best);
    return best;
}

// The hand after a turn's lays: its melds laid and every fitting card hit, in whichever of the
// two orders leaves less (hits first, or melds first and then hits onto them as well).
struct Laid {
    Mask rest = 0;
    Cover melds;  // the melds laid
};
Laid layOut(Mask hand, const Spreads& spreads, Mask hitMask) {
    thread_local std::vector<Mask> scratch;
    Laid a;
    // Most hands the estimate looks at fit no spread: nothing to hit, and a meld of the cover
    // leaves no card that its spread would take (the cover holds the longest runs and sets).
    if ((hand & hitMask) == 0) {
        a.melds = coverOf(hand, scratch);
        a.rest = hand & ~a.melds.covered;
        return a;
    }
    const Mask afterHits = hitAll(hand, spreads);
    a.melds = coverOf(afterHits, scratch);
    a.rest = afterHits & ~a.melds.covered;
    Laid b;
    b.melds = coverOf(hand, scratch);
    if (b.melds.covered) {
        Spreads more = spreads;
        for (int i = 0; i < b.melds.count; ++i) more.push_back(spreadOf(b.melds.melds[static_cast<size_t>(i)]));
        b.rest = hitAll(hand & ~b.melds.covered, more);
        const int da = valueSum(a.rest), db = valueSum(b.rest);
        if (db < da || (db == da && std::popcount(b.rest) < std::popcount(a.rest))) return b;
    }
    return a;
}

// A hand goes out when its lays leave at most the one card it then throws.
bool goesOut(Mask rest) { return std::popcount(rest) <= 1; }

struct Context {
    Spreads spreads;
    Mask unseen = 0;
    Mask hitMask = 0;
    int unseenCount = 0;
    int nextHand = 0;  // cards of the next seat to play

    explicit Context(const PlayerView& v) {
        spreads = spreadsOf(v.spreads);
        Mask seen = maskOf(v.hand) | maskOf(v.pile);
        if (v.openCard) seen |= maskOf({v.openCard});
        for (const CardList& s : v.spreads) seen |= maskOf(s);
        unseen = kAll & ~seen;
        unseenCount = std::popcount(unseen);
        hitMask = hittable(spreads);
        nextHand = v.opponentCards.empty() ? 0 : v.opponentCards.front();
    }

    // The standings of one choice repeat (the same hand kept after different draws): a small
    // table keeps those already worked out.
    static constexpr size_t kMemo = 2048;
    static constexpr Mask kTag = Mask{1} << 63;
    mutable std::vector<std::pair<Mask, double>> memo = std::vector<std::pair<Mask, double>>(kMemo);
    const double* recall(Mask m) const {
        const auto& e = memo[(m * 0x9E3779B97F4A7C15ull) >> 53];
        return e.first == (m | kTag) ? &e.second : nullptr;
    }
    void keep(Mask m, double v) const { memo[(m * 0x9E3779B97F4A7C15ull) >> 53] = {m | kTag, v}; }
};

// How a hand left after the discard stands: its deadwood against the cards the next draw may
// bring that let it lay or hit (and go out).
double standingOf(Mask rest, const Context& ctx);
double standing(Mask rest, const Context& ctx) {
    if (const double* known = ctx.recall(rest)) return *known;
    const double v = standingOf(rest, ctx);
    ctx.keep(rest, v);
    return v;
}

double standingOf(Mask rest, const Context& ctx) {
    const int n = std::popcount(rest);
    const int deadwood = valueSum(rest);
    if (n == 0) return -kOutNow;
    Mask useful = ctx.hitMask;
    for (Mask r = rest; r; r &= r - 1) useful |= neighbours()[static_cast<size_t>(std::countr_zero(r))];
    useful &= ctx.unseen;
    double gain = 0;
    for (Mask u = useful; u; u &= u - 1) {
        const Laid l = layOut(rest | (u & -u), ctx.spreads, ctx.hitMask);
        const int left = std::popcount(l.rest);
        if (goesOut(l.rest)) gain += n + kOutGain;
        else gain += n + 1 - left;
    }
    const double expected = ctx.unseenCount ? gain / ctx.unseenCount : 0;
    // The cards expected in hand after the next turn, then the deadwood they carry.
    return kGain * (n - expected) + kDeadwood * deadwood;
}

// The chance that the next seat can use `code` (it holds a card of that value).
double feedChance(int code, const Context& ctx) {
    const int same = std::popcount(valueMask(valueOf(code)) & ctx.unseen & ~bit(code));
    const int u = ctx.unseenCount, k = ctx.nextHand;
    if (same == 0 || u <= 0 || k <= 0) return 0;
    double miss = 1;
    for (int i = 0; i < k && i < u; ++i) miss *= double(u - same - i) / double(u - i);
    return 1 - std::max(0.0, miss);
}

struct Throw {
    int code = -1;
    double score = 0;
};
// The best card to throw from `hand` (already laid out).
Throw bestThrow(Mask hand, const Context& ctx) {
    Throw best;
    for (Mask h = hand; h; h &= h - 1) {
        const int c = std::countr_zero(h);
        const double s = standing(hand & ~bit(c), ctx) + kFeed * feedChance(c, ctx);
        // Among equals the higher card goes.
        if (best.code < 0 || s < best.score - 1e-9 || (std::abs(s - best.score) <= 1e-9 && valueOf(c) > valueOf(best.code))) {
            best.code = c;
            best.score = s;
        }
    }
    return best;
}

// The turn after drawing `card` into `hand`: lay, then throw.
double afterDraw(Mask hand, int card, const Context& ctx) {
    const Laid l = layOut(hand | bit(card), ctx.spreads, ctx.hitMask);
    if (goesOut(l.rest)) return -kOutNow;
    return bestThrow(l.rest, ctx).score;
}

CardRef cardOf(const CardList& cards, int code) {
    for (const CardRef& c : cards)
        if (c && c->card_value >= 1 && c->card_value <= kValues && codeOf(*c) == code) return c;
    return nullptr;
}

// A generator seeded by everything the view shows, so one view always samples alike.
uint64_t seedOf(const PlayerView& v) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t x) {
        h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    };
    mix(maskOf(v.hand));
    mix(maskOf(v.pile));
    for (const CardList& s : v.spreads) mix(maskOf(s));
    mix(static_cast<uint64_t>(v.deckCount));
    for (int n : v.opponentCards) mix(static_cast<uint64_t>(n));
    return h;
}

uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

namespace strong_robot {

bool drawsFromDeck(const PlayerView& view) {
    if (!view.openCard) return true;
    const Context ctx(view);
    const Mask hand = maskOf(view.hand);
    const int open = codeOf(*view.openCard);
    const double takeOpen = afterDraw(hand, open, ctx);
    if (takeOpen <= -kOutNow) return false;  // the open card takes the hand out now
    double deck = 0;
    for (Mask u = ctx.unseen; u; u &= u - 1) deck += afterDraw(hand, std::countr_zero(u), ctx);
    deck = ctx.unseenCount ? deck / ctx.unseenCount : 0;
    return deck <= takeOpen;
}

std::vector<CardList> spreadsToLay(const PlayerView& view) {
    const Context ctx(view);
    const Laid l = layOut(maskOf(view.hand), ctx.spreads, ctx.hitMask);
    std::vector<CardList> out;
    for (int i = 0; i < l.melds.count; ++i) {
        CardList meld;
        for (Mask b = l.melds.melds[static_cast<size_t>(i)]; b; b &= b - 1)
            meld.push_back(cardOf(view.hand, std::countr_zero(b)));
        out.push_back(std::move(meld));
    }
    return out;
}

CardList hitsAfter(const PlayerView& view, const std::vector<CardList>& laid) {
    Spreads spreads = spreadsOf(view.spreads);
    Mask hand = maskOf(view.hand);
    for (const CardList& m : laid) {
        spreads.push_back(spreadOf(maskOf(m)));
        hand &= ~maskOf(m);
    }
    std::vector<int> order;
    hitAll(hand, spreads, &order);
    CardList out;
    for (int c : order) out.push_back(cardOf(view.hand, c));
    return out;
}

CardRef discard(const PlayerView& view) {
    if (view.hand.empty()) return nullptr;
    const Context ctx(view);
    const Throw t = bestThrow(maskOf(view.hand), ctx);
    CardRef c = t.code >= 0 ? cardOf(view.hand, t.code) : nullptr;
    return c ? c : view.hand.front();
}

double lowestDeadwoodChance(const PlayerView& view) {
    const Context ctx(view);
    const int mine = valueSum(maskOf(view.hand));
    std::vector<int> pool;
    for (Mask u = ctx.unseen; u; u &= u - 1) pool.push_back(std::countr_zero(u));
    int need = 0;
    for (int n : view.opponentCards) need += n;
    if (view.opponentCards.empty() || need > static_cast<int>(pool.size())) return 1.0;
    uint64_t state = seedOf(view);
    std::vector<Mask> scratch;
    int wins = 0;
    for (int s = 0; s < kKnockSamples; ++s) {
        // A partial shuffle deals the others' hands from the unseen cards.
        for (int i = 0; i < need; ++i) {
            const size_t j = static_cast<size_t>(i) + splitmix(state) % (pool.size() - static_cast<size_t>(i));
            std::swap(pool[static_cast<size_t>(i)], pool[j]);
        }
        bool lowest = true;
        int at = 0;
        for (int n : view.opponentCards) {
            Mask h = 0;
            for (int i = 0; i < n; ++i) h |= bit(pool[static_cast<size_t>(at + i)]);
            at += n;
            // The others lay what they can before a hand ends, so their melds do not count.
            const int theirs = valueSum(h & ~coverOf(h, scratch).covered);
            if (theirs < mine || (theirs == mine && !view.tiesWon)) {
                lowest = false;
                break;
            }
        }
        wins += lowest;
    }
    return double(wins) / kKnockSamples;
}

bool knocks(const PlayerView& view) {
    if (view.hand.empty()) return false;
    if (view.knockCounter != 0 && !(view.noKnock && view.deckCount < 3)) return false;
    return lowestDeadwoodChance(view) >= kKnockChance;
}

namespace {
std::string listLabel(const CardList& cards) {
    std::string out;
    for (const CardRef& c : cards) {
        if (!c) continue;
        if (!out.empty()) out += ' ';
        out += cardLabel(*c);
    }
    return out;
}
}  // namespace

Hint hintFor(const PlayerView& view, bool drawn, bool mayKnock) {
    Hint h;
    if (!drawn) {
        if (mayKnock && knocks(view)) {
            h.kind = Hint::Kind::Knock;
            h.reason = fmt::format("Knock: your {} deadwood is likely the lowest at the table", valueSum(maskOf(view.hand)));
            return h;
        }
        if (view.openCard && !drawsFromDeck(view)) {
            h.kind = Hint::Kind::TakeOpen;
            h.cards = {view.openCard};
            h.reason = fmt::format("Take the open {}: it helps your hand more than an unseen card would", cardLabel(*view.openCard));
        } else {
            h.kind = Hint::Kind::DrawDeck;
            h.reason = view.openCard ? fmt::format("Draw from the deck: the open {} does little for your hand", cardLabel(*view.openCard))
                                     : std::string("Draw from the deck");
        }
        return h;
    }
    std::vector<CardList> melds = spreadsToLay(view);
    if (!melds.empty()) {
        h.kind = Hint::Kind::Spread;
        h.cards = melds.front();
        h.reason = fmt::format("Spread {}: it takes {} off your deadwood", listLabel(h.cards), valueSum(maskOf(h.cards)));
        return h;
    }
    CardList hits = hitsAfter(view, {});
    if (!hits.empty()) {
        h.kind = Hint::Kind::Hit;
        h.cards = {hits.front()};
        h.reason = fmt::format("Hit {} onto a spread: one card fewer in your hand", cardLabel(*hits.front()));
        return h;
    }
    if (CardRef d = discard(view)) {
        h.kind = Hint::Kind::Discard;
        h.cards = {d};
        h.reason = fmt::format("Discard {}: of your cards it is the least likely to help you go out", cardLabel(*d));
    }
    return h;
}

}  // namespace strong_robot

namespace easy_robot {

bool drawsFromDeck(const PlayerView& view) {
    if (!view.openCard) return true;
    for (const CardList& s : view.spreads)
        if (RobotMove::CheckHitCardsGroupType(s, view.openCard) != GroupType::None) return false;
    return true;
}

CardRef discard(const PlayerView& view) {
    RobotMove moves;
    moves.MakeAllPossible(view.hand, 3);
    const CardList& pool = moves.RoboCards.empty() ? view.hand : moves.RoboCards;
    CardRef low;
    for (const CardRef& c : pool)
        if (c && (!low || c->card_value < low->card_value)) low = c;
    return low;
}

}  // namespace easy_robot
