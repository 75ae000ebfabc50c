#include "bonus/RouleteUI.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "bonus/LocalClock.h"
#include "bonus/SpinWheel.h"
#include "bonus/TimerController.h"
#include "bonus/WheelRules.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/LeaderboardManager.h"
#include "services/PlayGamesSwitch.h"
#include "state/GS.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<RouleteUI> RouleteUI::Inst;

namespace {
constexpr int kCoinCount = 14;
constexpr float kWheelDiameter = 420;
const engine::Vec3 kWheelHome{0, -20, 0};
const engine::Vec3 kWheelMoved{-250, -20, 0};
const engine::Vec3 kPanelHome{900, -10, 0};
const engine::Vec3 kPanelMoved{270, -10, 0};
}  // namespace

RouleteUI& RouleteUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("RouleteUI");
    auto& ui = root.addComponent<RouleteUI>();
    Inst = ui.ref<RouleteUI>();
    ui.fadeInTime = 1.0f;
    ui.fadeOutTime = 0.5f;
    ui.closeSound = false;  // "collect" has played its sound
    ui.buildFrame(root, "Daily Bonus", {1120, 660});
    engine::Node& panel = *ui.panel;
    // The daily wheel closes only by collecting: there is no close button and no back key.
    if (engine::Node* close = panel.find("Close")) close->setActive(false);
    auto self = ui.ref<RouleteUI>();

    SpinWheel& w = SpinWheel::Build(panel, kWheelHome, kWheelDiameter,
                                    std::vector<int32_t>(wheel_rules::kPrizes.begin(), wheel_rules::kPrizes.end()),
                                    "SPIN");
    w.onSpinEnded = [self] {
        if (auto* u = self.get()) u->OnspinComplete();
    };
    ui.wheel = w.ref<SpinWheel>();
    ui._wheelObj = w.node().ref();
    engine::Node& wheelRef = panel.createChild("WheelRef");
    wheelRef.setSize({1, 1});
    wheelRef.setLocalPosition(kWheelMoved);
    ui._wheelObjRef = wheelRef.ref();

    // The result panel waits beyond the right edge until the wheel stops.
    auto& card = lobbyui::image(panel, "Result", LobbyArt::kPopupPanel, {400, 470}, kPanelHome);
    engine::Node& result = card.node();
    ui._collectObj = result.ref();
    const engine::Color ink = lobbyui::kPanelInk;
    auto& dayLabel = lobbyui::text(result, "Days", "", 34, {360, 46}, {0, 180, 0}, lobbyui::kPanelHeading);
    dayLabel.bold = true;
    ui.daysTxt = dayLabel.ref<engine::Text>();
    lobbyui::text(result, "PrizeLabel", "Prize", 24, {360, 30}, {0, 120, 0}, ink);
    auto& prize = lobbyui::text(result, "Prize", "0", 40, {360, 50}, {0, 82, 0}, ink);
    prize.bold = true;
    ui.spinBonusTxt = prize.ref<engine::Text>();
    ui.streakLabel_ = lobbyui::text(result, "Streak", "", 24, {360, 30}, {0, 36, 0}, ink).ref<engine::Text>();
    lobbyui::text(result, "TotalLabel", "Total", 24, {360, 30}, {0, -16, 0}, ink);
    auto& total = lobbyui::text(result, "Total", "0", 54, {360, 66}, {0, -62, 0}, lobbyui::kPanelValue);
    total.bold = true;
    ui.totalSpinTxt = total.ref<engine::Text>();
    auto& collect = lobbyui::button(result, "Collect", LobbyArt::kButtonGreen, "COLLECT", {240, 74}, {0, -170, 0},
                                    [self] {
                                        if (auto* u = self.get()) u->OnCollectBonusBtnClick("collect");
                                    });
    collect.node().setActive(false);
    ui.collectBtn = collect.node().ref();
    engine::Node& collectRef = panel.createChild("CollectRef");
    collectRef.setSize({1, 1});
    collectRef.setLocalPosition(kPanelMoved);
    ui._collectObjRef = collectRef.ref();

    // Coin path: from the moved wheel's hub, arching up, into the total.
    const engine::Vec3 pts[4] = {kWheelMoved, {-120, 260, 0}, {120, 220, 0}, kPanelMoved + engine::Vec3{0, -62, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::Node& m = panel.createChild("CoinPath" + std::to_string(i));
        m.setSize({1, 1});
        m.setLocalPosition(pts[i]);
        ui._curvespinRef.push_back(m.ref());
    }
    return ui;
}

void RouleteUI::start() {
    PopupScreen::start();
    if (auto* w = _wheelObj.get())
        wheelObjs = {w->localPosition(), _wheelObjRef ? _wheelObjRef->localPosition() : w->localPosition()};
    if (auto* c = _collectObj.get())
        collectObjs = {c->localPosition(), _collectObjRef ? _collectObjRef->localPosition() : c->localPosition()};
    _collectCount = TimerController::Inst ? TimerController::Inst->_collectCount : 1;
    if (auto* t = daysTxt.get()) t->text = "Day " + std::to_string(_collectCount);
    if (auto* t = streakLabel_.get()) t->text = "Streak bonus: x " + std::to_string(_collectCount);
}

void RouleteUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void RouleteUI::OnspinComplete() {
    SpinWheel* w = wheel.get();
    if (!w || collected_) return;
    prizeValue = w->prizeValue;
    if (auto* t = daysTxt.get()) t->text = "Day " + std::to_string(_collectCount);
    _totalBonus = static_cast<int32_t>(std::min<int64_t>(int64_t(prizeValue) * _collectCount, INT32_MAX));
    if (auto* n = _wheelObj.get()) engine::tween::moveLocal(*n, wheelObjs[1], 0.5).setEase(engine::Ease::OutExpo);
    if (engine::Node* n = _collectObj.get()) {
        auto self = ref<RouleteUI>();
        engine::tween::moveLocal(*n, collectObjs[1], 0.5).setEase(engine::Ease::OutExpo).setOnComplete([self] {
            if (auto* u = self.get()) u->startCountUp();
        });
    }
}

void RouleteUI::startCountUp() {
    // Coin path through the four markers, in the screen's own plane.
    std::vector<engine::Vec3> control;
    for (auto& m : _curvespinRef)
        if (auto* n = m.get()) control.push_back(n->position());
    _spinpath = control.size() == 4 ? GS::AddCurve(control, 20) : std::vector<engine::Vec3>{};
    auto texts = std::make_pair(spinBonusTxt, totalSpinTxt);
    const int32_t day = _collectCount;
    engine::tween::value(node(), 0.0f, static_cast<float>(prizeValue), 2.0, [texts, day](float v) {
        const int64_t shown = static_cast<int64_t>(v);
        if (auto* t = texts.first.get()) t->text = GS::FormatNumber(shown);
        if (auto* t = texts.second.get()) t->text = GS::FormatNumber(shown * day);
    }).setEase(engine::Ease::OutExpo);
    if (auto* b = collectBtn.get()) b->setActive(true);
    startCoroutine(CoinSequence());
}

engine::Task RouleteUI::CoinSequence() {
    if (_spinpath.empty()) co_return;
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(2);
    const std::vector<engine::Vec3> path = _spinpath;
    for (int c = 0; c < kCoinCount; ++c) {
        engine::Node* parent = _collectObjRef.get();
        engine::Node* from = _wheelObjRef.get();
        if (!parent || !from) co_return;
        engine::Image& img = lobbyui::image(*parent, "Coin", LobbyArt::kCoin, {64, 64}, {0, 0, 0});
        img.raycastTarget = false;
        engine::Node& coin = img.node();
        coin.setPosition(from->position());
        auto coinRef = coin.ref();
        engine::tween::movePath(coin, path, 1.5).setEase(engine::Ease::OutExpo);
        engine::tween::scale(coin, {0.35f, 0.35f, 0.35f}, 1.5).setEase(engine::Ease::OutExpo).setOnComplete([coinRef] {
            if (auto* n = coinRef.get()) n->destroy();
        });
        engine::tween::rotateLocal(coin, {0, 80, 0}, 0.4).setEase(engine::Ease::InExpo).setOnComplete([coinRef] {
            if (auto* n = coinRef.get()) engine::tween::rotateLocal(*n, {0, 0, 0}, 0.8).setEase(engine::Ease::OutExpo);
        });
        co_await engine::waitGame(0.1);
    }
}

void RouleteUI::OnCollectBonusBtnClick(const std::string& command) {
    GS* gs = GS::Inst.get();
    if (gs) gs->PlaySFX(0);
    // Paid once: a second press while the screen fades, or a press before the wheel stopped, does nothing.
    if (command != "collect" || collected_ || closing() || !gs || !collectBtn || !collectBtn->activeSelf()) return;
    collected_ = true;
    if (auto* b = collectBtn.get()) b->setActive(false);
    // The day, the streak and the chips are stored in one flush: a run that ends now keeps all three.
    auto& prefs = engine::app().prefs();
    prefs.setString("LaunchDate", LocalClock::format(LocalClock::now()));
    prefs.setInt("collectcount", _collectCount + 1);
    gs->addChips(_totalBonus);
    gs->SavePlayerInfo();
    GS::ShowToastMsg(std::to_string(_totalBonus) + " added to your account.", 3);
    onCloseScreen();
}

void RouleteUI::onClosed() { DailySpinComplete(); }

// After the collect has faded out: the delayed sign-in.
void RouleteUI::DailySpinComplete() {
    if (!collected_) return;
    // The sign-in waits 1 to 2 s; it belongs to the global state, since this screen is gone by then,
    // and it is skipped for a player who switched sign-in off.
    if (GS* gs = GS::Inst.get())
        gs->invoke(engine::Random::range(1.0f, 2.0f), [] {
            if (playgames::switchedOff()) return;
            if (auto* lb = LeaderboardManager::Inst.get()) lb->AuthenticateGplusService();
        }, "DailySpinSignIn");
}
