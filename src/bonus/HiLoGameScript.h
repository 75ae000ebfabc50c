#pragma once
// The Hi-Lo side game screen (least form: the screen opens and closes; the game itself comes later).
#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class HiLoGameScript : public PopupScreen {
public:
    static engine::Ref<HiLoGameScript> Inst;

    // Builds the screen as the top child of `parent`.
    static HiLoGameScript& Create(engine::Node& parent);

    void onDestroy() override;
};
