// RobotMove's decisions for a seated robot: its hand comes from the global state, the open card
// and the spreads from the table on display.
#include "cards/RobotMove.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/PlayUI.h"

namespace {

const CardList& handOf(int32_t roboIndex) {
    static const CardList empty;
    GS* gs = GS::Inst.get();
    if (!gs || roboIndex < 1 || static_cast<size_t>(roboIndex) > gs->roboDetails.size()) return empty;
    return gs->roboDetails[static_cast<size_t>(roboIndex - 1)].player_cards;
}

}  // namespace

bool RobotMove::RobotChooseCard(int32_t roboIndex) {
    PlayUI* table = PlayUI::Inst.get();
    CardCell* open = table ? table->OpenCard.get() : nullptr;
    if (!open) return true;
    std::vector<CardList> spreads;
    spreads.reserve(table->_spreadLists.size());
    for (const auto& s : table->_spreadLists) spreads.push_back(getList(s));
    return RobotChooseCard(handOf(roboIndex), open->_card, spreads);
}

void RobotMove::MakeAllPossible(int32_t roboIndex, int length) { MakeAllPossible(handOf(roboIndex), length); }

CardRef RobotMove::backCard(int32_t roboIndex) { return backCard(handOf(roboIndex)); }
