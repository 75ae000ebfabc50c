#pragma once
// One robot seated at the current table.
#include <memory>

#include "cards/CARD.h"
#include "engine/Sprites.h"
#include "state/RobotDetail.h"

struct TablePlayerInfo {
    RobotRef _detail = std::make_shared<RobotDetail>();  // the roster's own record, not a copy
    CardList player_cards;                                // the robot's hand
    engine::Sprite playerProPic;                          // the seat's picture (empty = none)
};
