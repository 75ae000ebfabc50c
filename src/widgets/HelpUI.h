#pragma once
// The rules screen (least form): five pages of rules text with next and back.
#include <string>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class HelpUI : public PopupScreen {
public:
    static engine::Ref<HelpUI> Inst;

    float noOfPage = 4;  // steps between the first and the last page
    float page = 0;      // current page
    engine::Ref<engine::Text> pageText;

    // Builds the screen as the top child of `parent`.
    static HelpUI& Create(engine::Node& parent);
    // "back", "next", "close".
    void OnHelpBtnClick(const std::string& command);
    // The rules text of a page (0..4).
    static const std::string& PageText(int page);

    void start() override;
    void onDestroy() override;
};
