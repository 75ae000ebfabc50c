#pragma once
// The table's keyboard shortcuts, each doing what the matching tap does:
//   D draw from the deck          O take the open card      1..9, 0 select the card at that place
//   S spread the selection        H move to the next place a hit can go (Enter hits there);
//                                   with no place to hit and hints on, show the hint
//   X discard the chosen card     K knock                   R sort          M the move log
// A shortcut acts only on a control a tap could reach (nothing over the table), in the same state
// checks as the tap. The keyboard focus moves onto the card or control a shortcut used.
#include "engine/Component.h"

namespace engine {
class Node;
}

class TableKeys : public engine::Component {
public:
    TableKeys() { updateOnKeysOnly(); }
    void update() override;

    // The hand card the player means: the one under the keyboard focus, else the one raised card.
    static engine::Node* chosenHandCard();
};
