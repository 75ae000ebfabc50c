#pragma once
// The two tints of a card's face, as RRGGBBAA hex texts read through GS::HexToColor.
#include <string>

struct CardColor {
    std::string Normal = "FFFFFFFF";    // not raised
    std::string Selected = "A7FFFFFF";  // raised in the player's hand
};
