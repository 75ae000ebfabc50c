#pragma once
// The settings screen: sound and vibration switches, the robots' strength, the table hint, the
// play-games sign-in, the rules, more games and the version.
#include <array>
#include <string>

#include "cards/RobotStrength.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Image;
}

class SettingUI : public PopupScreen {
public:
    static engine::Ref<SettingUI> Inst;

    engine::Ref<engine::Node> MoreGameObj;                   // the more-games entry
    engine::Ref<engine::Text> versionNumber;                 // "Version : …"
    engine::Ref<engine::Image> soundImage, virateImage;      // the two switches
    engine::Ref<engine::Text> gPlusText;                     // "CONNECTED" or "CONNECT"
    engine::Ref<engine::Text> robotsText;                    // the robots' strength: "Easy", "Standard", "Strong"
    engine::Ref<engine::Image> hintImage;                    // the table hint switch
    std::array<engine::Sprite, 2> toggleSprite;              // 0 on, 1 off

    // Builds the screen as the top child of `parent`.
    static SettingUI& Create(engine::Node& parent);
    // "sound", "vibrate", "robots" (the next strength), "hints", "gplus", "help", "more", "close".
    void OnSettingBtnClick(const std::string& command);
    // The strength as the screen names it.
    static std::string StrengthLabel(RobotStrength s);

    void start() override;
    void onDestroy() override;

private:
    void refresh();
};
