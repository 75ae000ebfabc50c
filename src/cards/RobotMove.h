#pragma once
// Meld rules and the meld search. One instance serves a table: the robot player's decisions and
// the human player's selection, hit markers and hand sort. Pure logic, no engine objects.
//
// A pure sequence is two or more cards of one suit stepping by exactly 1 (ace low, no wrap); a
// trio is two or more cards of one value. The validators accept two cards so a selection can grow
// card by card; melds laid on the table have at least three.
#include <cstdint>
#include <vector>

#include "cards/CARD.h"
#include "cards/GroupType.h"

class RobotMove {
public:
    std::vector<CardList> _roboList;  // melds accepted by meld searches, in order of acceptance
    CardList tmpList;                 // the robot's working copy of a hand
    std::vector<CardList> _List;      // scratch result of the last PureSequeces / Trios call
    CardList RoboCards;               // the cards the last meld search left outside melds

    // Value sum of RoboCards: the deadwood the last meld search left.
    int32_t roboDeadwood() const;

    // Sorts list by ascending value (in place); true for two or more cards of one suit stepping by 1.
    static bool isValidSequence(CardList& list);
    // Sorts list by ascending value (in place); true for two or more cards of one value.
    static bool isValidTrios(CardList& list);
    // Whether card fits the spread _list: Pure / Trio for the kind the spread stays, else None.
    // The spread's list is not changed.
    static GroupType CheckHitCardsGroupType(const CardList& _list, const CardRef& _cell);
    // True when list holds a card with the same name.
    static bool isCardAvail(const CardList& list, const CARD& card);
    static bool isCardAvail(const CardList& list, const CardRef& card) { return card && isCardAvail(list, *card); }

    // The cards of a list of card views, in the views' order. A view is anything pointer-like
    // (raw pointer, engine::Ref) whose `_card` is a CardRef; views that are gone are skipped.
    template <class Views>
    static CardList getList(const Views& tmp) {
        CardList out;
        fillList(tmp, out);
        return out;
    }
    // The same list written over `out`, whose storage it reuses.
    template <class Views>
    static void fillList(const Views& tmp, CardList& out) {
        out.clear();
        out.reserve(std::size(tmp));
        for (const auto& view : tmp) {
            if (view) out.push_back(view->_card);
        }
    }

    // Every maximal sequence of three or more cards, suit by suit (C, F, L, K), ascending within a
    // suit. Replaces _List and returns it (the next PureSequeces / Trios call replaces it again).
    std::vector<CardList>& PureSequeces(const CardList& list);
    // Appends the sequences of three or more of one suit's cards, given in ascending order, to _List.
    void AllPureSortedSeq(const CardList& list);
    // Every group of two or more equal values, in ascending value. Replaces _List and returns it.
    std::vector<CardList>& Trios(const CardList& list);
    // Appends the equal-value groups of cards given in ascending value order to _List.
    void AllTriosSeq(const CardList& list);

    // The meld search over the distinct cards of array: sequences first (highest value sum first),
    // then groups of equal value among the cards left (highest sum first); melds of at least
    // _length cards are appended to _roboList and their cards leave RoboCards. Does not clear
    // _roboList.
    void MakeAllRoboPossibleSequence(const CardList& array, int _length);

    // Empties _roboList; its lists are kept aside for reuse by the next searches.
    void restartRoboList();

    // --- robot decisions (on explicit hands; table/RobotSeat.h reads a seated robot's hand) ---
    // True: draw from the deck; false: take the open card (it fits a spread or a kept meld).
    bool RobotChooseCard(const CardList& hand, const CardRef& openCard, const std::vector<CardList>& spreads);
    // Restarts _roboList, sets tmpList to the distinct cards of hand and runs the meld search.
    void MakeAllPossible(const CardList& hand, int length);
    // The discard: the highest card outside sequences and pairs, else the highest card of the hand.
    CardRef backCard(const CardList& hand);
    // Removes the card (by name) from RoboCards.
    void RemoveCardFromList(const CardRef& _card);

private:
    CardList takeSpareList();
    std::vector<CardList> spareLists_;
};
