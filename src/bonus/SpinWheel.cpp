#include "bonus/SpinWheel.h"

#include <algorithm>
#include <cmath>

#include "bonus/BonusArt.h"
#include "bonus/WheelRules.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "state/GS.h"

engine::Ref<SpinWheel> SpinWheel::Inst;

namespace {
const engine::Color kLabelInk = engine::Color::rgba8(255, 250, 235);
constexpr double kLabelTurnSeconds = 0.3;  // a label turning upright once the wheel has stopped
}  // namespace

SpinWheel& SpinWheel::Build(engine::Node& parent, engine::Vec3 pos, float diameter, std::vector<int32_t> prizes,
                            const std::string& buttonLabel) {
    BonusArt::registerSprites();
    lobbyui::registerSprites();
    engine::Node& root = parent.createChild("SpinWheel");
    root.setSize({diameter, diameter});
    root.setLocalPosition(pos);
    auto& w = root.addComponent<SpinWheel>();
    w.prize = std::move(prizes);
    w.anglePerItem = static_cast<float>(wheel_rules::anglePerItem(w.prize.size()));

    const float r = diameter / 2;
    lobbyui::image(root, "Shadow", LobbyArt::kBonusShine, {diameter * 1.35f, diameter * 1.35f}, {0, 0, 0},
                   engine::Color{1, 1, 1, 0.35f})
        .raycastTarget = false;
    engine::Node& disc = lobbyui::image(root, "Wheel", BonusArt::kWheelDisc, {diameter, diameter}, {0, 0, 0}).node();
    disc.getComponent<engine::Image>()->raycastTarget = false;
    w.wheel = disc.ref();
    // One label per sector along the sector's middle, reading outwards from the centre (or inwards,
    // on the side where outwards would be upside down). Sector n lies under the pointer while the
    // wheel is turned between n and n + 1 sector widths.
    for (size_t n = 0; n < w.prize.size(); ++n) {
        const double mid = wheel_rules::sectorMiddle(n, w.anglePerItem);
        engine::Node& holder = disc.createChild("Sector" + std::to_string(n));
        holder.setSize({1, 1});
        holder.setLocalEulerAngles({0, 0, static_cast<float>(mid)});
        auto& t = lobbyui::text(holder, "Prize", GS::FormatNumber(w.prize[n]), r * 0.13f, {r * 0.56f, r * 0.18f},
                                {r * 0.58f, 0, 0}, kLabelInk);
        t.bold = true;
        w.labels_.push_back(t.node().ref());
    }
    // The glow over the last spin's sector turns with the wheel.
    engine::Node& markPivot = disc.createChild("WinMark");
    markPivot.setSize({1, 1});
    const float markH = r * 0.96f;
    lobbyui::image(markPivot, "Glow", BonusArt::kWheelWinSector, {2 * markH * 0.27f, markH}, {0, markH / 2, 0})
        .raycastTarget = false;
    markPivot.setActive(false);
    w.winMark = markPivot.ref();

    auto& blur = lobbyui::image(root, "Blur", BonusArt::kWheelBlur, {diameter, diameter}, {0, 0, 0});
    blur.raycastTarget = false;
    auto& group = blur.node().addComponent<engine::CanvasGroup>();
    group.alpha = 0;
    w._blurObj = group.ref<engine::CanvasGroup>();

    lobbyui::image(root, "Rim", BonusArt::kWheelRim, {diameter * 1.08f, diameter * 1.08f}, {0, 0, 0}).raycastTarget =
        false;
    lobbyui::image(root, "Hub", BonusArt::kWheelHub, {diameter * 0.22f, diameter * 0.22f}, {0, 0, 0}).raycastTarget =
        false;
    lobbyui::image(root, "Pointer", BonusArt::kWheelPointer, {diameter * 0.13f, diameter * 0.17f},
                   {0, r * 1.02f, 0})
        .raycastTarget = false;

    auto self = w.ref<SpinWheel>();
    w.spinSprite = {engine::Sprite{LobbyArt::kButtonGreen}, engine::Sprite{BonusArt::kButtonGrey}};
    auto& btn = lobbyui::button(root, "Spin", LobbyArt::kButtonGreen, "", {200, 70}, {0, -r - 62, 0}, [self] {
        if (auto* s = self.get()) s->OnSpinBtnClick();
    });
    w.spinBTN = btn.ref<engine::Button>();
    w.spinImg = btn.node().getComponent<engine::Image>()->ref<engine::Image>();
    auto& label = lobbyui::text(btn.node(), "Label", buttonLabel, 30, {184, 62}, {0, 0, 0});
    label.bold = true;
    w.spintxt = label.ref<engine::Text>();
    disc.setLocalEulerAngles({0, 0, w.restAngle()});
    w.orientLabels();
    return w;
}

void SpinWheel::awake() {
    Inst = ref<SpinWheel>();
    if (!animationCurve) animationCurve = wheel_rules::spinCurve;
}

void SpinWheel::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void SpinWheel::OnSpinBtnClick() {
    if (auto* gs = GS::Inst.get()) gs->PlaySFX(0);
    SpinWheeel();
}

void SpinWheel::SpinWheeel() {
    if (spinning_ || prize.empty()) return;
    SpinBtnOption(false);
    randomTime = engine::Random::range(wheel_rules::kMinTurns, wheel_rules::kMaxTurns + 1);
    const int32_t k = engine::Random::range(0, static_cast<int32_t>(prize.size()));
    const wheel_rules::SpinPlan plan = wheel_rules::spinPlan(randomTime, k, anglePerItem);
    spinning_ = true;
    if (auto* m = winMark.get()) m->setActive(false);
    startCoroutine(SpinTheWheel(plan.time, plan.maxAngle));
}

engine::Task SpinWheel::SpinTheWheel(float time, int32_t maxAngle) {
    spinning_ = true;
    if (auto* b = _blurObj.get()) b->alpha = 0;
    // Reduced motion: the wheel turns to its sector in one short move, without the blur.
    const bool reduced = engine::app().reducedMotion();
    if (reduced) time = std::min(time, static_cast<float>(engine::Engine::kReducedMoveSeconds));
    const double rest = restAngle();
    float t = 0;
    while (t < time) {
        const float a = animationCurve ? animationCurve(t / time) : t / time;
        if (auto* b = _blurObj.get(); b && !reduced) {
            const float v = std::fabs(a);
            if (v <= 0.1f || v >= 0.9f) b->alpha = wheel_rules::blurOpacity(a);
        }
        // Kept within one turn so the angle stays exact however many turns the spin makes.
        if (auto* d = wheel.get())
            d->setLocalEulerAngles({0, 0, static_cast<float>(wheel_rules::normalizeAngle(rest + double(a) * maxAngle))});
        t += static_cast<float>(engine::app().time().deltaTime) * speed;
        co_await engine::nextFrame();
    }
    if (auto* b = _blurObj.get()) b->alpha = 0;
    const float z = wheel ? static_cast<float>(wheel_rules::normalizeAngle(wheel->localEulerAngles().z)) : 0.0f;
    const int32_t sector = GetIndexUsingZAngle(z);
    prizeValue = sector < static_cast<int32_t>(prize.size()) ? prize[static_cast<size_t>(sector)] : 0;
    spinning_ = false;
    orientLabels(kLabelTurnSeconds);
    showWinningSector();
    if (onSpinEnded) onSpinEnded();
}

int32_t SpinWheel::GetIndexUsingZAngle(float angle) {
    index = wheel_rules::sectorOfAngle(angle, prize.size());
    return index;
}

void SpinWheel::SpinBtnOption(bool enable) {
    if (auto* b = spinBTN.get()) b->interactable = enable;
    if (auto* i = spinImg.get()) i->sprite = spinSprite[enable ? 0 : 1];
}

void SpinWheel::showWinningSector() {
    engine::Node* m = winMark.get();
    if (!m) return;
    const double mid = wheel_rules::sectorMiddle(static_cast<size_t>(std::max(index, 0)), anglePerItem);
    m->setLocalEulerAngles({0, 0, static_cast<float>(mid - 90.0)});
    m->setActive(true);
}

void SpinWheel::orientLabels(double seconds) {
    engine::Node* disc = wheel.get();
    if (!disc) return;
    const double turned = disc->localEulerAngles().z;
    for (size_t n = 0; n < labels_.size(); ++n) {
        engine::Node* label = labels_[n].get();
        if (!label) continue;
        const double along = wheel_rules::sectorMiddle(n, anglePerItem) + turned;
        const engine::Vec3 upright{0, 0, wheel_rules::labelNeedsTurning(along) ? 180.0f : 0.0f};
        engine::tween::cancelAll(*label);
        if (seconds > 0 && label->localEulerAngles().z != upright.z)
            engine::tween::rotateLocal(*label, upright, seconds).setEase(engine::Ease::InOutQuad);
        else label->setLocalEulerAngles(upright);
    }
}
