#pragma once
// The profile screen (least form): avatar, name, chips and the per-mode statistics.
#include <string>

#include "engine/Ref.h"
#include "lobby/PopupScreen.h"

namespace engine {
class Image;
}

class ProfileUI : public PopupScreen {
public:
    static engine::Ref<ProfileUI> Inst;

    engine::Ref<engine::Image> profilePic;
    engine::Ref<engine::Text> nametxt, chipTxt, playedTxt, winTxt, winPerTxt;

    // Builds the screen as the top child of `parent`.
    static ProfileUI& Create(engine::Node& parent);
    // Shows the Classic (true) or No Knock statistics.
    void SetProfileData(bool isKnock);
    // "close" closes the screen.
    void OnProfileBtnClick(const std::string& command);

    void start() override;
    void onDestroy() override;
};
