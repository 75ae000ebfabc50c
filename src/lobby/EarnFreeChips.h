#pragma once
// The free-chips screen, opened from the lobby's "Free Chips" entry: the two ways to free chips,
// a free spin of the prize wheel and a rewarded video, plus its close button and the back key.
#include <string>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class EarnFreeChips : public PopupScreen {
public:
    // The open screen, or null.
    static engine::Ref<EarnFreeChips> Inst;

    // Builds the screen as the top child of `parent`.
    static EarnFreeChips& Create(engine::Node& parent);
    // "free" (the free-spin screen instead of this one), "reward" (the watch-video offer; this
    // screen stays), "close". Every command plays the button sound once; others do nothing more.
    void OnFreeChipsBtnClick(const std::string& command);

    void onDestroy() override;
};
