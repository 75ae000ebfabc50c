#pragma once
// RobotMove's decisions for a robot seated at the open table: its hand comes from the global
// state, the open card and the spreads from the table on display.
#include <cstdint>

#include "cards/CARD.h"

class RobotMove;

namespace robot_seat {

// The hand of robot `roboIndex` (player index 1 or 2); empty when there is no such robot.
const CardList& handOf(int32_t roboIndex);
// True: the robot draws from the deck; false: it takes the open card.
bool drawsFromDeck(RobotMove& moves, int32_t roboIndex);

}  // namespace robot_seat
