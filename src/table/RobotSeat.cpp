#include "table/RobotSeat.h"

#include <vector>

#include "cards/RobotMove.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/PlayUI.h"

namespace robot_seat {

const CardList& handOf(int32_t roboIndex) {
    static const CardList empty;
    GS* gs = GS::Inst.get();
    if (!gs || roboIndex < 1 || static_cast<size_t>(roboIndex) > gs->roboDetails.size()) return empty;
    return gs->roboDetails[static_cast<size_t>(roboIndex - 1)].player_cards;
}

bool drawsFromDeck(RobotMove& moves, int32_t roboIndex) {
    PlayUI* table = PlayUI::Inst.get();
    CardCell* open = table ? table->OpenCard.get() : nullptr;
    if (!open) return true;
    return moves.RobotChooseCard(handOf(roboIndex), open->_card, table->spreadCards());
}

}  // namespace robot_seat
