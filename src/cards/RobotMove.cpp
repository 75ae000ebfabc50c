#include "cards/RobotMove.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Fixed-capacity buffer that spills to the heap only past N elements. A hand never holds more
// than six cards, so the meld rules' working lists stay on the stack.
template <class T, std::size_t N>
class SmallVec {
public:
    SmallVec() = default;
    SmallVec(const SmallVec&) = delete;
    SmallVec& operator=(const SmallVec&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    void clear() { size_ = 0; }
    void push_back(T v) {
        if (size_ == cap_) grow();
        data_[size_++] = v;
    }
    void eraseAt(std::size_t i) {
        for (std::size_t k = i + 1; k < size_; ++k) data_[k - 1] = data_[k];
        --size_;
    }
    void assign(const SmallVec& other) {
        clear();
        for (const T& v : other) push_back(v);
    }

private:
    void grow() {
        std::size_t cap = cap_ * 2;
        auto heap = std::make_unique<T[]>(cap);
        for (std::size_t k = 0; k < size_; ++k) heap[k] = data_[k];
        heap_ = std::move(heap);
        data_ = heap_.get();
        cap_ = cap;
    }

    T inline_[N];
    T* data_ = inline_;
    std::size_t size_ = 0;
    std::size_t cap_ = N;
    std::unique_ptr<T[]> heap_;
};

// A working element: the address of a CardRef inside the caller's list (so results hand out the
// very same reference) with the fields the rules read cached beside it.
struct W {
    const CardRef* ref;
    const CARD* card;
    int32_t value;
    CardType suit;
};
using E = W;
using Buf = SmallVec<E, 16>;

inline E element(const CardRef& c) { return W{&c, c.get(), c->card_value, c->card_type}; }
inline int32_t val(const E& e) { return e.value; }
inline CardType suit(const E& e) { return e.suit; }
// b's value is one above a's (widened: a value is whatever a picture name spelled).
inline bool follows(const E& a, const E& b) { return static_cast<int64_t>(val(a)) + 1 == val(b); }

bool availByName(const Buf& b, const E& e) {
    for (const E& x : b) {
        if (x.card == e.card || x.card->card_name == e.card->card_name) return true;
    }
    return false;
}

// The list's cards in order; empty references are no cards and are skipped.
void fill(Buf& b, const CardList& list) {
    b.clear();
    for (const CardRef& c : list)
        if (c) b.push_back(element(c));
}

bool holdsEmpty(const CardList& list) {
    return std::any_of(list.begin(), list.end(), [](const CardRef& c) { return !c; });
}

template <class Less>
void insertionSort(Buf& b, Less less) {
    for (std::size_t i = 1; i < b.size(); ++i) {
        E key = b[i];
        std::size_t j = i;
        while (j > 0 && less(key, b[j - 1])) {
            b[j] = b[j - 1];
            --j;
        }
        b[j] = key;
    }
}

// Same orders as deck::SortByValueColor / deck::SortbyValue, on working elements.
void sortByValueColor(Buf& b) {
    insertionSort(b, [](const E& x, const E& y) { return suit(x) < suit(y); });
    for (std::size_t i = 0; i < b.size(); ++i)
        for (std::size_t j = i + 1; j < b.size(); ++j)
            if (suit(b[i]) == suit(b[j]) && val(b[j]) < val(b[i])) std::swap(b[i], b[j]);
}
void sortByValue(Buf& b) {
    insertionSort(b, [](const E& x, const E& y) { return suit(x) < suit(y); });
    insertionSort(b, [](const E& x, const E& y) { return val(x) < val(y); });
}

bool validSequence(const Buf& b) {
    if (b.size() < 2) return false;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (!follows(b[i], b[i + 1]) || suit(b[i + 1]) != suit(b[i])) return false;
    return true;
}
bool validTrio(const Buf& b) {
    if (b.size() < 2) return false;
    for (std::size_t i = 1; i < b.size(); ++i)
        if (val(b[i]) != val(b[0])) return false;
    return true;
}

// A set of groups stored flat: group g is items[begin(g) .. ends[g]).
struct Groups {
    Buf items;
    SmallVec<std::size_t, 8> ends;

    std::size_t count() const { return ends.size(); }
    std::size_t begin(std::size_t g) const { return g == 0 ? 0 : ends[g - 1]; }
    std::size_t size(std::size_t g) const { return ends[g] - begin(g); }
    int64_t sum(std::size_t g) const {
        int64_t s = 0;
        for (std::size_t k = begin(g); k < ends[g]; ++k) s += val(items[k]);
        return s;
    }
    void clear() {
        items.clear();
        ends.clear();
    }
    void emit(const Buf& run) {
        for (const E& e : run) items.push_back(e);
        ends.push_back(items.size());
    }
};

void allPureSortedSeq(const E* s, std::size_t n, Groups& out) {
    if (n < 2) return;
    Buf run;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (follows(s[i], s[i + 1])) {
            if (!availByName(run, s[i])) run.push_back(s[i]);
            if (!availByName(run, s[i + 1])) run.push_back(s[i + 1]);
        } else {
            if (run.size() > 2) out.emit(run);
            run.clear();
        }
    }
    if (run.size() > 2) out.emit(run);
}

void allTriosSeq(const E* s, std::size_t n, Groups& out) {
    if (n < 2) return;
    Buf grp;
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        if (last && val(s[i]) == val(s[i - 1])) {
            if (!availByName(grp, s[i])) grp.push_back(s[i]);
            continue;
        }
        if (!last && val(s[i]) == val(s[i + 1])) {
            if (!availByName(grp, s[i])) grp.push_back(s[i]);
            if (!availByName(grp, s[i + 1])) grp.push_back(s[i + 1]);
            continue;
        }
        if (grp.size() >= 2) out.emit(grp);
        grp.clear();
    }
    if (grp.size() >= 2) out.emit(grp);
}

void pureSequences(const Buf& in, Groups& out) {
    Buf sorted;
    sorted.assign(in);
    sortByValueColor(sorted);
    // Sorted by suit, each suit's cards are one stretch; take the stretches in the order C, F, L, K.
    for (CardType t : {CardType::C, CardType::F, CardType::L, CardType::K}) {
        std::size_t first = 0;
        while (first < sorted.size() && suit(sorted[first]) != t) ++first;
        std::size_t last = first;
        while (last < sorted.size() && suit(sorted[last]) == t) ++last;
        allPureSortedSeq(sorted.begin() + first, last - first, out);
    }
}

void trios(const Buf& in, Groups& out) {
    Buf sorted;
    sorted.assign(in);
    sortByValue(sorted);
    allTriosSeq(sorted.begin(), sorted.size(), out);
}

// Fast forms of pureSequences / trios for the usual hand: every card a distinct (suit, value) with
// a value below 16. Cards are placed in a per-suit bit mask, so runs and equal values are read off
// the bits without sorting. They give exactly what the general forms give; when a hand is not of
// that kind (or two cards of one found meld share a name) they return false and the caller uses
// the general forms.
struct SuitTable {
    uint32_t mask[4] = {0, 0, 0, 0};
    uint8_t idx[4][16];  // position in the source list; read only where the mask bit is set

    bool build(const Buf& cards) {
        if (cards.size() > 255) return false;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const auto s = static_cast<uint32_t>(cards[i].suit);
            const auto v = static_cast<uint32_t>(cards[i].value);
            if (s > 3 || v > 15 || (mask[s] >> v & 1u)) return false;
            mask[s] |= 1u << v;
            idx[s][v] = static_cast<uint8_t>(i);
        }
        return true;
    }
};

// Names of different cards usually differ in their first or last character; check those first.
inline bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || (a.front() == b.front() && a.back() == b.back())) && a == b;
}

bool namesDistinct(const Buf& g) {
    for (std::size_t i = 0; i < g.size(); ++i)
        for (std::size_t j = i + 1; j < g.size(); ++j)
            if (sameName(g[i].card->card_name, g[j].card->card_name)) return false;
    return true;
}

bool fastSequences(const Buf& cards, Groups& out) {
    SuitTable t;
    if (!t.build(cards)) return false;
    Buf run;
    for (CardType suitType : {CardType::C, CardType::F, CardType::L, CardType::K}) {
        const auto s = static_cast<uint32_t>(suitType);
        uint32_t m = t.mask[s];
        while (m) {
            const int low = __builtin_ctz(m);
            const int len = __builtin_ctz(~(m >> low));
            if (len >= 3) {
                run.clear();
                for (int v = low; v < low + len; ++v) run.push_back(cards[t.idx[s][v]]);
                if (!namesDistinct(run)) return false;
                out.emit(run);
            }
            m &= ~(((1u << len) - 1u) << low);
        }
    }
    return true;
}

bool fastTrios(const Buf& cards, Groups& out) {
    SuitTable t;
    if (!t.build(cards)) return false;
    const uint32_t any2 = (t.mask[0] & (t.mask[1] | t.mask[2] | t.mask[3])) | (t.mask[1] & (t.mask[2] | t.mask[3])) |
                          (t.mask[2] & t.mask[3]);
    Buf grp;
    for (uint32_t m = any2; m; m &= m - 1) {
        const int v = __builtin_ctz(m);
        grp.clear();
        for (uint32_t s = 0; s < 4; ++s)
            if (t.mask[s] >> v & 1u) grp.push_back(cards[t.idx[s][v]]);
        if (!namesDistinct(grp)) return false;
        out.emit(grp);
    }
    return true;
}

// Group indices ordered by value sum, largest first; equal sums keep the order found.
void orderBySumDesc(const Groups& g, SmallVec<std::size_t, 8>& order) {
    order.clear();
    for (std::size_t k = 0; k < g.count(); ++k) order.push_back(k);
    for (std::size_t i = 1; i < order.size(); ++i) {
        std::size_t key = order[i];
        int64_t keySum = g.sum(key);
        std::size_t j = i;
        while (j > 0 && g.sum(order[j - 1]) < keySum) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = key;
    }
}

void removeGroup(Buf& from, const Groups& g, std::size_t k) {
    for (std::size_t i = g.begin(k); i < g.ends[k]; ++i) {
        const CARD* c = g.items[i].card;
        for (std::size_t j = 0; j < from.size(); ++j) {
            if (from[j].card == c) {
                from.eraseAt(j);
                break;
            }
        }
    }
}

// Overwrites dst element by element: a reference assigned over itself costs no count update,
// and repeated searches over one hand mostly rewrite the same cards.
void assignCards(CardList& dst, const E* first, const E* last) {
    const auto n = static_cast<std::size_t>(last - first);
    const std::size_t keep = std::min(n, dst.size());
    for (std::size_t i = 0; i < keep; ++i) dst[i] = *first[i].ref;
    dst.resize(keep);
    for (const E* e = first + keep; e != last; ++e) dst.push_back(*e->ref);
}

void copyGroup(CardList& dst, const Groups& g, std::size_t k) {
    assignCards(dst, g.items.begin() + g.begin(k), g.items.begin() + g.ends[k]);
}

// Replaces dst with the groups; reuses the storage of the lists already there.
void assignGroups(std::vector<CardList>& dst, const Groups& g) {
    dst.resize(g.count());
    for (std::size_t k = 0; k < g.count(); ++k) copyGroup(dst[k], g, k);
}

void appendGroups(std::vector<CardList>& dst, const Groups& g) {
    for (std::size_t k = 0; k < g.count(); ++k) {
        dst.emplace_back();
        copyGroup(dst.back(), g, k);
    }
}

bool holds(const Buf& b, const CARD* c) {
    for (const E& x : b)
        if (x.card == c) return true;
    return false;
}

bool storedIn(const std::vector<CardList>& lists, const CardList* p) {
    std::less<const CardList*> less;
    return !lists.empty() && !less(p, lists.data()) && less(p, lists.data() + lists.size());
}

}  // namespace

int32_t RobotMove::roboDeadwood() const {
    int32_t sum = 0;
    for (const CardRef& c : RoboCards)
        if (c) sum += c->card_value;
    return sum;
}

namespace {

// Ascending value, stable, in place on the caller's list; empty references go last.
void sortListByValue(CardList& list) {
    auto before = [](const CardRef& a, const CardRef& b) { return a && (!b || a->card_value < b->card_value); };
    for (std::size_t i = 1; i < list.size(); ++i) {
        CardRef key = std::move(list[i]);
        std::size_t j = i;
        while (j > 0 && before(key, list[j - 1])) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(key);
    }
}

}  // namespace

// A list holding an empty reference is no meld.
bool RobotMove::isValidSequence(CardList& list) {
    sortListByValue(list);
    if (holdsEmpty(list)) return false;
    Buf b;
    fill(b, list);
    return validSequence(b);
}

bool RobotMove::isValidTrios(CardList& list) {
    sortListByValue(list);
    if (holdsEmpty(list)) return false;
    Buf b;
    fill(b, list);
    return validTrio(b);
}

GroupType RobotMove::CheckHitCardsGroupType(const CardList& _list, const CardRef& _cell) {
    if (!_cell) return GroupType::None;
    Buf b;
    for (const CardRef& c : _list) {
        if (c && !holds(b, c.get())) b.push_back(element(c));
    }
    b.push_back(element(_cell));
    insertionSort(b, [](const E& x, const E& y) { return val(x) < val(y); });
    if (validSequence(b)) return GroupType::Pure;
    if (validTrio(b)) return GroupType::Trio;
    return GroupType::None;
}

bool RobotMove::isCardAvail(const CardList& list, const CARD& card) {
    for (const CardRef& c : list)
        if (c && c->card_name == card.card_name) return true;
    return false;
}

std::vector<CardList>& RobotMove::PureSequeces(const CardList& list) {
    if (storedIn(_List, &list)) {
        CardList copy = list;
        return PureSequeces(copy);
    }
    Buf in;
    fill(in, list);
    Groups g;
    pureSequences(in, g);
    assignGroups(_List, g);
    return _List;
}

void RobotMove::AllPureSortedSeq(const CardList& list) {
    if (storedIn(_List, &list)) {
        CardList copy = list;
        AllPureSortedSeq(copy);
        return;
    }
    Buf in;
    fill(in, list);
    Groups g;
    allPureSortedSeq(in.begin(), in.size(), g);
    appendGroups(_List, g);
}

std::vector<CardList>& RobotMove::Trios(const CardList& list) {
    if (storedIn(_List, &list)) {
        CardList copy = list;
        return Trios(copy);
    }
    Buf in;
    fill(in, list);
    Groups g;
    trios(in, g);
    assignGroups(_List, g);
    return _List;
}

void RobotMove::AllTriosSeq(const CardList& list) {
    if (storedIn(_List, &list)) {
        CardList copy = list;
        AllTriosSeq(copy);
        return;
    }
    Buf in;
    fill(in, list);
    Groups g;
    allTriosSeq(in.begin(), in.size(), g);
    appendGroups(_List, g);
}

void RobotMove::MakeAllRoboPossibleSequence(const CardList& array, int _length) {
    // The results are written into member lists; a source that is one of them is copied first.
    if (&array == &RoboCards || storedIn(_List, &array) || storedIn(_roboList, &array)) {
        CardList copy = array;
        MakeAllRoboPossibleSequence(copy, _length);
        return;
    }
    const std::size_t minSize = _length < 0 ? 0 : static_cast<std::size_t>(_length);

    // 1. The distinct cards (by record), in their order.
    Buf left;
    for (const CardRef& c : array) {
        if (!c) continue;
        if (!holds(left, c.get())) left.push_back(element(c));
    }

    // 2-3. Sequences, highest sum first; the qualifying ones leave the hand.
    Groups seqs;
    if (!fastSequences(left, seqs)) {
        seqs.clear();
        pureSequences(left, seqs);
    }
    SmallVec<std::size_t, 8> order;
    orderBySumDesc(seqs, order);
    SmallVec<std::size_t, 8> keptSeqs;
    for (std::size_t k : order) {
        if (seqs.size(k) < minSize) continue;
        removeGroup(left, seqs, k);
        keptSeqs.push_back(k);
    }

    // 4-5. Groups of one value among the cards left, highest sum first.
    Groups grps;
    if (!fastTrios(left, grps)) {
        grps.clear();
        trios(left, grps);
    }
    assignGroups(_List, grps);
    orderBySumDesc(grps, order);
    SmallVec<std::size_t, 8> keptGrps;
    for (std::size_t k : order) {
        if (grps.size(k) < minSize) continue;
        removeGroup(left, grps, k);
        keptGrps.push_back(k);
    }

    for (std::size_t k : keptSeqs) {
        _roboList.push_back(takeSpareList());
        copyGroup(_roboList.back(), seqs, k);
    }
    for (std::size_t k : keptGrps) {
        _roboList.push_back(takeSpareList());
        copyGroup(_roboList.back(), grps, k);
    }

    // 6. What is left is the deadwood.
    assignCards(RoboCards, left.begin(), left.end());
}

void RobotMove::restartRoboList() {
    // The lists go to the pool last-first, so the next search takes them back in their old order;
    // they keep their cards until overwritten, and a search over the same hand (a robot's decisions
    // search it several times) then rewrites each reference over itself without a count update.
    for (auto it = _roboList.rbegin(); it != _roboList.rend(); ++it) spareLists_.push_back(std::move(*it));
    _roboList.clear();
}

CardList RobotMove::takeSpareList() {
    if (spareLists_.empty()) return {};
    CardList l = std::move(spareLists_.back());
    spareLists_.pop_back();
    return l;
}
