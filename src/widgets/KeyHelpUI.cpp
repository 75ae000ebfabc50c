#include "widgets/KeyHelpUI.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<KeyHelpUI> KeyHelpUI::Inst;
engine::Ref<KeyHelpHotkey> KeyHelpHotkey::Inst;

namespace {

template <size_t N>
void column(engine::Node& panel, const char* name, const char* heading, const std::array<KeyHelpLine, N>& lines, float x) {
    constexpr float kTop = 170, kRow = 40;
    auto& h = lobbyui::text(panel, std::string(name) + "Heading", heading, 28, {420, 40}, {x, kTop, 0}, lobbyui::kPanelHeading);
    h.bold = true;
    for (size_t i = 0; i < N; ++i) {
        const float y = kTop - kRow * static_cast<float>(i + 1) - 6;
        auto& k = lobbyui::text(panel, std::string(name) + "Keys" + std::to_string(i), std::string(lines[i].keys), 22,
                                {180, 36}, {x - 150, y, 0}, lobbyui::kPanelInk);
        k.bold = true;
        k.align = engine::Text::Align::Left;
        auto& a = lobbyui::text(panel, std::string(name) + "Action" + std::to_string(i), std::string(lines[i].action), 22,
                                {300, 36}, {x + 95, y, 0}, lobbyui::kPanelInk);
        a.align = engine::Text::Align::Left;
    }
}

}  // namespace

KeyHelpUI& KeyHelpUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("KeyHelpUI");
    auto& ui = root.addComponent<KeyHelpUI>();
    Inst = ui.ref<KeyHelpUI>();
    ui.buildFrame(root, "Keys", {1000, 560});
    column(*ui.panel, "Any", "Anywhere", kEverywhere, -245);
    column(*ui.panel, "Table", "At the table", kAtTheTable, 245);
    return ui;
}

void KeyHelpUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

KeyHelpHotkey& KeyHelpHotkey::ensure() {
    if (auto* k = Inst.get()) return *k;
    engine::Node& n = engine::app().sceneRoot().createChild("KeyHelpHotkey");
    return n.addComponent<KeyHelpHotkey>();
}

void KeyHelpHotkey::awake() {
    Inst = ref<KeyHelpHotkey>();
    node().dontDestroyOnLoad();
}

void KeyHelpHotkey::update() {
    if (!engine::app().input().takeKey(engine::Input::Key::Help)) return;
    GS* gs = GS::Inst.get();
    if (KeyHelpUI::Inst || !gs || !gs->keyHelpPrefeb) return;
    gs->keyHelpPrefeb(lobbyui::popupParent());
}

void KeyHelpHotkey::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}
