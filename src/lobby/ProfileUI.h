#pragma once
// The profile screen: avatar choice, name edit, chips and the per-mode statistics.
#include <array>
#include <string>

#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Button;
class Image;
class InputField;
}  // namespace engine

class ProfileUI : public PopupScreen {
public:
    static engine::Ref<ProfileUI> Inst;

    engine::Ref<engine::Image> profilePic;
    engine::Ref<engine::Text> nametxt, chipTxt, playedTxt, winTxt, winPerTxt;
    engine::Ref<engine::Text> editBtn;                    // label of the edit button: "Edit" or "Okay"
    engine::Ref<engine::InputField> nameInput;            // the name editor, shown only while editing
    std::array<engine::Ref<engine::Button>, 2> profileBtn;  // previous, next avatar
    std::array<engine::Ref<engine::Image>, 2> ModeButtons;  // Classic, No Knock tabs
    std::array<engine::Sprite, 2> ModeButtonSprites;        // 0 a tab not chosen, 1 the chosen tab

    // Builds the screen as the top child of `parent`.
    static ProfileUI& Create(engine::Node& parent);
    // Shows the Classic (true) or No Knock statistics.
    void SetProfileData(bool isKnock);
    // "nameedit" toggles the name editor; "close" closes the screen.
    void OnProfileBtnClick(const std::string& command);
    // Same as "nameedit".
    void OnEditButton();
    // "next" or "prev" avatar.
    void OnProfileUpdate(const std::string& command);
    // Keeps only ASCII letters, digits, the space and the hyphen in the name being typed.
    void onUsernameValueChanged();
    // The name with every other character removed.
    static std::string FilterName(const std::string& text);

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void refreshAvatarButtons();
    engine::Ref<engine::Text> avatarCount_;  // "2 / 8"
};
