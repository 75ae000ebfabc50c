#include "table/WinUI.h"

#include "cards/TableRules.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/Preloader.h"
#include "state/GS.h"
#include "table/HUDPlayer.h"
#include "table/PlayUI.h"
#include "table/TableArt.h"
#include "table/WinPlayer.h"

engine::Ref<WinUI> WinUI::Inst;

namespace {

engine::Button& screenButton(engine::Node& parent, const char* name, const char* sprite, const char* caption,
                             engine::Vec3 pos, WinUI& ui, const char* command) {
    engine::Node& n = parent.createChild(name);
    n.setSize({220, 64});
    n.setLocalPosition(pos);
    n.addComponent<engine::Image>(sprite);
    auto& b = n.addComponent<engine::Button>();
    engine::Node& t = n.createChild("Label");
    t.setSize({200, 50});
    t.addComponent<engine::Text>(caption, 28).bold = true;
    auto self = ui.ref<WinUI>();
    std::string cmd = command;
    b.addListener([self, cmd] {
        if (auto* w = self.get()) w->OnWinUIBtnClick(cmd);
    });
    return b;
}

}  // namespace

WinUI& WinUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("WinUI");
    root.setSize({1280, 720});
    auto& ui = root.addComponent<WinUI>();

    engine::Node& dim = root.createChild("BlurBG");
    dim.setSize({1280, 720});
    dim.addComponent<engine::Image>(TableArt::kWinDim);  // catches taps meant for the table below
    auto& group = dim.addComponent<engine::CanvasGroup>();
    group.alpha = 0;
    ui._blurBG = group.ref<engine::CanvasGroup>();

    engine::Node& panel = root.createChild("Panel");
    panel.setSize({940, 600});
    panel.addComponent<engine::Image>(TableArt::kWinPanel).raycastTarget = false;

    engine::Node& title = panel.createChild("Title");
    title.setSize({380, 90});
    title.setLocalPosition({0, 250, 0});
    auto& titleImg = title.addComponent<engine::Image>(TableArt::kWinTitleLost);
    titleImg.raycastTarget = false;
    ui.winLbl = titleImg.ref<engine::Image>();
    ui._winSprite = engine::Sprite{TableArt::kWinTitleWon};

    const float rowY[3] = {130, -10, -150};
    for (int i = 0; i < 3; ++i) {
        WinPlayer& row = WinPlayer::Create(panel);
        row.node().setName("WinPlayer" + std::to_string(i));
        row.node().setLocalPosition({0, rowY[i], 0});
        ui._players[static_cast<size_t>(i)] = row.ref<WinPlayer>();
    }
    const float refY[2] = {100, -60};
    for (int i = 0; i < 2; ++i) {
        engine::Node& r = panel.createChild("RefPlayer" + std::to_string(i));
        r.setSize({1, 1});
        r.setLocalPosition({0, refY[i], 0});
        ui._refPlayers[static_cast<size_t>(i)] = r.ref();
    }
    screenButton(panel, "ContinueBtn", TableArt::kButtonContinue, "Lobby", {-160, -250, 0}, ui, "continue");
    screenButton(panel, "PlayBtn", TableArt::kButtonPlay, "Play Again", {160, -250, 0}, ui, "play");
    return ui;
}

void WinUI::awake() { Inst = ref<WinUI>(); }

void WinUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void WinUI::start() {
    if (opened_) return;
    opened_ = true;
    Inst = ref<WinUI>();
    if (auto* t = PlayUI::Inst.get()) t->SetTouch(true, true);
    else engine::app().input().setEnabled(true);
    GS* gs = GS::Inst.get();
    if (gs && gs->totalPlayer == 2) {
        if (auto* row = _players[2].get()) row->node().setActive(false);
        for (size_t i = 0; i < 2; ++i)
            if (auto* row = _players[i].get())
                if (auto* at = _refPlayers[i].get()) row->node().setLocalPosition(at->localPosition());
    }
    startCoroutine(OpenSequence());
}

engine::Task WinUI::OpenSequence() {
    SetPlayerDetail();
    if (auto* g = _blurBG.get()) {
        auto group = _blurBG;
        engine::tween::value(g->node(), 0, 1, 0.4, [group](float a) {
            if (auto* gg = group.get()) gg->alpha = a;
        }).setEase(engine::Ease::InExpo);
    }
    co_await engine::wait(0.5);
}

void WinUI::rankByDeadwood(std::vector<engine::Ref<HUDPlayer>>& users, bool highestFirst) {
    rules::rankByDeadwood(users, [](const engine::Ref<HUDPlayer>& u) -> std::optional<int32_t> {
        if (HUDPlayer* p = u.get()) return p->playerDeadwood();
        return std::nullopt;
    }, highestFirst);
}

void WinUI::SetPlayerDetail() {
    PlayUI* table = PlayUI::Inst.get();
    GS* gs = GS::Inst.get();
    if (!table || !gs) return;
    gameUsers.clear();
    for (int s : table->seatsInPlay())
        if (HUDPlayer* p = table->seat(s)) gameUsers.push_back(p->ref<HUDPlayer>());
    if (gameUsers.empty()) return;

    rankByDeadwood(gameUsers, false);
    if (table->isAutoWin) {
        rankByDeadwood(gameUsers, true);
        gameUsers[0]->isKnock = true;
    }
    if (table->isDeckEmptyWin) gameUsers[0]->isKnock = true;
    gameUsers[0]->isWin = true;
    if (gameUsers[0]->isLocalPlayer) {
        if (gs->_gameMode == gameMode::Classic) ++gs->myProfile.totalKnockWin;
        else ++gs->myProfile.totalNoKnockWin;
    }
    for (size_t i = 0; i < gameUsers.size() && i < _players.size(); ++i) {
        HUDPlayer* entry = gameUsers[i].get();
        if (!entry) continue;
        if (entry->isWin && entry->isLocalPlayer)
            if (auto* img = winLbl.get()) img->sprite = _winSprite;
        if (auto* row = _players[i].get()) row->SetPlayerCardsDeadwood(*entry);
    }
    // Paid: the hand goes into the history with its winners.
    std::vector<int> winners;
    for (int s : table->seatsInPlay())
        if (HUDPlayer* p = table->seat(s); p && p->isWin) winners.push_back(s);
    table->RecordHandEnd(winners);
}

void WinUI::OnWinUIBtnClick(const std::string& str) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    if (str != "continue" && str != "play") return;
    // One choice per screen: a second press would load a second scene.
    if (chosen_) return;
    chosen_ = true;
    Preloader::SetIfPresent(true);
    const double delay = engine::Random::range(0.6f, 0.8f);
    if (str == "continue") {
        invoke(delay, [this] { LoadDashboard(); }, "LoadDashboard", engine::Clock::Real);
        return;
    }
    if (gs && gs->boot_amount < gs->myProfile.userChip) {
        invoke(delay, [] {
            if (auto* g = GS::Inst.get()) g->LoadPlayAgainScene();
        }, "LoadPlayAgainScene", engine::Clock::Real);
    } else {
        GS::ShowToastMsg("You do not have enough chips to play!", 2);
        invoke(delay, [this] { LoadDashboard(); }, "LoadDashboard", engine::Clock::Real);
    }
}

void WinUI::LoadDashboard() {
    if (auto* gs = GS::Inst.get()) gs->LoadNextLevel("Dashboard");
}
