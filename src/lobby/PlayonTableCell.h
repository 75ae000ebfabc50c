#pragma once
// One row of the table list: a boot the player can start a table at.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

class PlayonTableCell : public engine::Component {
public:
    int64_t _bootAmount = 0;                // the row's boot
    engine::Ref<engine::Text> bootAmount;   // the boot as shown

    // Builds a row under `parent` at `pos` for `boot`.
    static PlayonTableCell& Create(engine::Node& parent, int64_t boot, engine::Vec3 pos);
    // Starts a table at this boot when the balance is above it; otherwise the "not enough chips" alert.
    void OnPlayOntableClick();
};
