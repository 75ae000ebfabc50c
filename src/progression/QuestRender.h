#pragma once
// One row of the quest pop-up: name, progress text and bar, bonus chips and the claim button.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "state/QuestVo.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

class QuestRender : public engine::Component {
public:
    engine::Ref<engine::Text> nameText;        // the quest's name
    engine::Ref<engine::Text> progressText;    // "achieved / target"
    engine::Ref<engine::Text> bonusText;       // the bonus in chips
    engine::Ref<engine::Image> progressFill;   // filled image, 0..1
    engine::Ref<engine::Button> claimButton;   // shown once the target is reached
    engine::Ref<engine::Text> claimText;       // "CLAIM", or "CLAIMED" once taken
    engine::Ref<engine::Node> bonusChips;      // the bonus-chips picture

    bool isDaily = true;  // which live list the quest belongs to
    int32_t index = -1;   // its position there

    // Builds an empty row under `parent`.
    static QuestRender& create(engine::Node& parent);

    // Fills the row from the quest at `index` of the daily or milestone live list.
    void setPopupData(QuestVo& vo, bool isDaily, bool isEven);
    // The claim button: claims the quest through the pop-up.
    void collect();

    // The quest this row shows, or null when the list no longer holds it.
    QuestVo* quest() const;
};
