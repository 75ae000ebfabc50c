#pragma once
// The free-chips screen (least form): a video offer and the close button.
#include <string>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class EarnFreeChips : public PopupScreen {
public:
    // The open screen, or null.
    static engine::Ref<EarnFreeChips> Inst;

    // Builds the screen as the top child of `parent`.
    static EarnFreeChips& Create(engine::Node& parent);
    // "reward" (watch a video for chips), "close".
    void OnFreeChipsBtnClick(const std::string& command);

    void onDestroy() override;
};
