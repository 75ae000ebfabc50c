#pragma once
// The settings screen (least form): sound and vibration switches, the rules, the version.
#include <string>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class SettingUI : public PopupScreen {
public:
    static engine::Ref<SettingUI> Inst;

    engine::Ref<engine::Text> versionNumber, soundText, vibrateText, gPlusText;

    // Builds the screen as the top child of `parent`.
    static SettingUI& Create(engine::Node& parent);
    // "sound", "vibrate", "gplus", "help", "more", "close".
    void OnSettingBtnClick(const std::string& command);

    void start() override;
    void onDestroy() override;

private:
    void refresh();
};
