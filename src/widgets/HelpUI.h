#pragma once
// The rules screen: five pages of rules side by side on a strip, turned by next and back or by a
// swipe longer than 150 pixels, with one dot per page.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Image;
class ScrollView;
}  // namespace engine

class HelpUI : public PopupScreen {
public:
    static engine::Ref<HelpUI> Inst;

    engine::Ref<engine::ScrollView> sb;             // the strip's viewport; its position runs 0 to 1
    std::vector<engine::Ref<engine::Image>> Rounds; // one dot per page
    engine::Color roundClr[2] = {engine::Color{1, 1, 1, 0.35f}, engine::Color::rgba8(255, 204, 92)};  // other, current
    float noOfPage = 4;   // steps between the first and the last page
    float page = 0;       // current page
    float lastPage = 0;   // page when the current touch began
    float value = 0;      // its strip position
    engine::Vec2 firstPos{};  // where the current touch began

    // Builds the screen as the top child of `parent`.
    static HelpUI& Create(engine::Node& parent);
    // "back", "next", "close".
    void OnHelpBtnClick(const std::string& command);
    // The title and the rules text of a page (0..4).
    static std::string PageText(int page);

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void slideTo(float position);
    bool touching_ = false;
};
