#include "widgets/MoreGameUI.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "widgets/IMGLoader.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

namespace {
constexpr engine::Vec2 kPanel{860, 560};
constexpr engine::Vec2 kList{780, 420};
constexpr engine::Vec2 kRow{760, 96};
}  // namespace

MoregameCell& MoregameCell::Create(engine::Node& parent) {
    auto& bg = lobbyui::image(parent, "MoreGameCell", LobbyArt::kTableRow, kRow, {0, 0, 0});
    auto& cell = bg.node().addComponent<MoregameCell>();
    cell._icons[0] = engine::Sprite{LobbyArt::kIconMoreGames};
    auto& img = IMGLoader::Create(bg.node(), "Icon", {80, 80}, {-kRow.x / 2 + 56, 0, 0}, cell._icons[0]);
    cell._img = img.ref<IMGLoader>();
    auto& name = lobbyui::text(bg.node(), "Name", "", 30, {440, 60}, {-20, 0, 0}, lobbyui::kPanelInk);
    name.align = engine::Text::Align::Left;
    cell.appName = name.ref<engine::Text>();
    auto self = cell.ref<MoregameCell>();
    lobbyui::button(bg.node(), "Play", LobbyArt::kButtonGreen, "Play", {150, 60}, {kRow.x / 2 - 95, 0, 0}, [self] {
        if (auto* c = self.get()) c->OnAppBtnClick();
    });
    return cell;
}

void MoregameCell::Init(const MoreGames& game) {
    _game = game;
    if (auto* t = appName.get()) t->text = _game.Appname;
    if (auto* i = _img.get()) i->LoadIMG(_game.AppIconUrl);
}

void MoregameCell::OnAppBtnClick() {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
    GS::OpenServiceLink(_game.AppUrl);
}

MoreGameUI& MoreGameUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("MoreGameUI");
    auto& ui = root.addComponent<MoreGameUI>();
    ui.buildFrame(root, "More Games", kPanel);
    engine::Node& view = ui.panel->createChild("List");
    view.setSize(kList);
    view.setLocalPosition({0, -30, 0});
    auto& scroll = view.addComponent<engine::ScrollView>();
    engine::Node& content = view.createChild("Content");
    content.setPivot({0.5f, 1.0f});
    content.setSize({kList.x, 0});
    content.setLocalPosition({0, kList.y / 2, 0});
    scroll.setContent(content);
    ui._moregamecellParent = content.ref();
    return ui;
}

void MoreGameUI::start() {
    PopupScreen::start();
    engine::Node* content = _moregamecellParent.get();
    GS* gs = GS::Inst.get();
    if (!content || !gs || !prefeb) return;
    float y = 0;
    for (const MoreGames& game : gs->_moreGames) {
        MoregameCell& row = prefeb(*content);
        row.node().setLocalPosition({0, -(y + kRow.y / 2), 0});
        row.Init(game);
        y += kRowHeight;
    }
    content->setSize({kList.x, std::max(0.0f, y - (kRowHeight - kRow.y))});
}
