#include "bonus/HiLoGameScript.h"

#include "engine/ui/Text.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<HiLoGameScript> HiLoGameScript::Inst;

HiLoGameScript& HiLoGameScript::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("HiLoGameScript");
    auto& ui = root.addComponent<HiLoGameScript>();
    Inst = ui.ref<HiLoGameScript>();
    ui.buildFrame(root, "Hi-Lo", {700, 420});
    lobbyui::text(*ui.panel, "Soon", "Hi-Lo opens soon.", 32, {560, 60}, {0, 0, 0}, lobbyui::kPanelHeading);
    return ui;
}

void HiLoGameScript::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}
