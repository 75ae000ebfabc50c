// Robot decisions of RobotMove on explicit hands: the draw source and the discard.
#include <algorithm>

#include "cards/RobotMove.h"

namespace {

CardList distinct(const CardList& hand) {
    CardList out;
    for (const CardRef& c : hand)
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

CardRef highest(const CardList& list) {
    CardRef best;
    for (const CardRef& c : list)
        if (c && (!best || c->card_value > best->card_value)) best = c;
    return best;
}

}  // namespace

void RobotMove::MakeAllPossible(const CardList& hand, int length) {
    restartRoboList();
    tmpList = distinct(hand);
    MakeAllRoboPossibleSequence(tmpList, length);
}

bool RobotMove::RobotChooseCard(const CardList& hand, const CardRef& openCard, const std::vector<CardList>& spreads) {
    if (!openCard) return true;
    for (const CardList& spread : spreads)
        if (CheckHitCardsGroupType(spread, openCard) != GroupType::None) return false;
    MakeAllPossible(hand, 3);
    const int32_t without = roboDeadwood();
    tmpList.push_back(openCard);
    MakeAllRoboPossibleSequence(tmpList, 3);
    if (roboDeadwood() < without) return false;
    MakeAllRoboPossibleSequence(tmpList, 2);
    return isCardAvail(RoboCards, openCard);
}

CardRef RobotMove::backCard(const CardList& hand) {
    MakeAllPossible(hand, 2);
    // Values outside kept melds are all different, so the highest is unique.
    if (CardRef c = highest(RoboCards)) return c;
    restartRoboList();
    tmpList = distinct(hand);
    std::stable_sort(tmpList.begin(), tmpList.end(),
                     [](const CardRef& a, const CardRef& b) { return a->card_value > b->card_value; });
    return tmpList.empty() ? nullptr : tmpList.front();
}

void RobotMove::RemoveCardFromList(const CardRef& _card) {
    if (!_card) return;
    auto it = std::find_if(RoboCards.begin(), RoboCards.end(),
                           [&](const CardRef& c) { return c && c->card_name == _card->card_name; });
    if (it != RoboCards.end()) RoboCards.erase(it);
}
