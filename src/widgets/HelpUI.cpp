#include "widgets/HelpUI.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "widgets/HelpPages.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<HelpUI> HelpUI::Inst;

namespace {
constexpr float kPageWidth = 760;
constexpr float kPageHeight = 340;
constexpr const char* kDot = "page_dot";  // painted by the window backend (BonusArt::kPageDot)
}  // namespace

std::string HelpUI::PageText(int page) {
    const auto& p = help_pages::pages()[static_cast<size_t>(std::clamp(page, 0, help_pages::kPageCount - 1))];
    return std::string(p.title) + "\n" + std::string(p.body);
}

HelpUI& HelpUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("HelpUI");
    auto& ui = root.addComponent<HelpUI>();
    Inst = ui.ref<HelpUI>();
    ui.noOfPage = help_pages::kPageCount - 1;
    ui.buildFrame(root, "Rules", {860, 560});
    engine::Node& panel = *ui.panel;
    auto self = ui.ref<HelpUI>();

    engine::Node& view = panel.createChild("Pages");
    view.setSize({kPageWidth, kPageHeight});
    view.setLocalPosition({0, 30, 0});
    engine::Node& strip = view.createChild("Strip");
    const float stripWidth = kPageWidth * help_pages::kPageCount;
    strip.setSize({stripWidth, kPageHeight});
    strip.setLocalPosition({(stripWidth - kPageWidth) / 2, 0, 0});
    for (int i = 0; i < help_pages::kPageCount; ++i) {
        const auto& p = help_pages::pages()[static_cast<size_t>(i)];
        engine::Node& page = strip.createChild("Page" + std::to_string(i));
        page.setSize({kPageWidth, kPageHeight});
        page.setLocalPosition({-stripWidth / 2 + kPageWidth * (i + 0.5f), 0, 0});
        auto& title = lobbyui::text(page, "Title", std::to_string(i + 1) + ". " + std::string(p.title), 32,
                                    {kPageWidth - 60, 44}, {0, kPageHeight / 2 - 26, 0}, lobbyui::kPanelHeading);
        title.bold = true;
        auto& body = lobbyui::text(page, "Body", std::string(p.body), 25, {kPageWidth - 60, kPageHeight - 64},
                                   {0, -30, 0}, lobbyui::kPanelInk);
        body.wrap = true;
        body.align = engine::Text::Align::Left;
        body.valign = engine::Text::VAlign::Top;
    }
    // The viewport clips the strip; the strip moves only through the page buttons and swipes.
    auto& scroll = view.addComponent<engine::ScrollView>();
    scroll.vertical = false;
    scroll.horizontal = false;
    scroll.setContent(strip);
    ui.sb = scroll.ref<engine::ScrollView>();

    for (int i = 0; i < help_pages::kPageCount; ++i) {
        auto& dot = lobbyui::image(panel, "Dot" + std::to_string(i), kDot, {18, 18},
                                   {(i - (help_pages::kPageCount - 1) / 2.0f) * 30, -170, 0});
        dot.raycastTarget = false;
        ui.Rounds.push_back(dot.ref<engine::Image>());
    }
    lobbyui::button(panel, "Back", LobbyArt::kButtonBlue, "Back", {180, 60}, {-200, -225, 0}, [self] {
        if (auto* u = self.get()) u->OnHelpBtnClick("back");
    });
    lobbyui::button(panel, "Next", LobbyArt::kButtonGreen, "Next", {180, 60}, {200, -225, 0}, [self] {
        if (auto* u = self.get()) u->OnHelpBtnClick("next");
    });
    return ui;
}

void HelpUI::start() {
    PopupScreen::start();
    if (auto* s = sb.get()) s->setNormalizedPosition(help_pages::stripPosition(page, noOfPage));
}

void HelpUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void HelpUI::slideTo(float position) {
    engine::ScrollView* s = sb.get();
    if (!s) return;
    engine::tween::cancelAll(s->node());
    auto view = sb;
    engine::tween::value(s->node(), s->normalizedPosition(), position, 0.2, [view](float v) {
        if (auto* sv = view.get()) sv->setNormalizedPosition(v);
    }).setEase(engine::Ease::OutExpo);
}

void HelpUI::OnHelpBtnClick(const std::string& command) {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
    if (command == "close") {
        onCloseScreen();
        return;
    }
    if (command != "next" && command != "back") return;
    // At either end the page stays and the strip settles back where it was.
    page = command == "next" ? help_pages::nextPage(page, noOfPage) : help_pages::previousPage(page);
    slideTo(help_pages::stripPosition(page, noOfPage));
}

void HelpUI::update() {
    PopupScreen::update();
    if (closing()) return;
    const engine::Input& in = engine::app().input();
    const bool held = in.pointerHeld();
    if (held && !touching_) {
        firstPos = in.pointerPosition();
        lastPage = page;
        value = help_pages::stripPosition(page, noOfPage);
    } else if (!held && touching_) {
        const float dx = in.pointerPosition().x - firstPos.x;
        const float after = help_pages::pageAfterSwipe(page, dx, noOfPage);
        if (after != page) {
            page = after;
            slideTo(help_pages::stripPosition(page, noOfPage));
        }
    }
    touching_ = held;
    for (size_t i = 0; i < Rounds.size(); ++i)
        if (auto* d = Rounds[i].get()) d->color = roundClr[static_cast<float>(i) == page ? 1 : 0];
}
