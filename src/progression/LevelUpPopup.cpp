#include "progression/LevelUpPopup.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/LevelManager.h"
#include "progression/LevelTable.h"
#include "progression/ProgressionArt.h"
#include "progression/ProgressionHost.h"

using namespace engine;

engine::Ref<LevelUpPopup> LevelUpPopup::Inst;

namespace {
constexpr int32_t kLevelUpSound = 5;

Node& imageChild(Node& parent, const char* name, const char* sprite, Vec2 size, Vec3 pos = {}) {
    Node& n = parent.createChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    n.addComponent<Image>(sprite);
    return n;
}

Text& textChild(Node& parent, const char* name, std::string text, float fontSize, Vec2 size, Vec3 pos = {}) {
    Node& n = parent.createChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    return n.addComponent<Text>(std::move(text), fontSize);
}
}  // namespace

LevelUpPopup::LevelUpPopup() { Inst = ref<LevelUpPopup>(); }

LevelUpPopup::~LevelUpPopup() {
    if (Inst.rawUnchecked() == this) Inst.reset();
}

std::string LevelUpPopup::messageFor(int64_t chips) {
    return "Congratulations! \n You got " + progression_host::formatNumber(chips) + " Coins";
}

LevelUpPopup& LevelUpPopup::create(Node& parent) {
    LevelManager* lm = LevelManager::Inst.get();
    return create(parent, lm ? lm->nextAnnouncedRow() : level_table::fixedLevels().front());
}

LevelUpPopup& LevelUpPopup::create(Node& parent, const LevelData& row) {
    Node& root = parent.createChild("LevelUpPopup");
    root.setSize({1280, 720});
    root.setAsLastSibling();

    // Background: the dim over the whole screen and the panel, fading together.
    Node& bg = imageChild(root, "popupBg", progression_art::LevelDim, {1280, 720});
    auto& bgGroup = bg.addComponent<CanvasGroup>();
    bgGroup.alpha = 0;
    imageChild(bg, "panel", progression_art::LevelPanel, {620, 420}, {0, -20, 0});

    Node& level = imageChild(root, "levelText", progression_art::LevelBanner, {460, 90}, {0, 120, 0});
    auto& levelLabel = textChild(level, "label", "LEVEL " + std::to_string(row.Level + 1), 40, {400, 70});
    levelLabel.bold = true;
    level.setLocalScale({0, 0, 0});

    Node& star = imageChild(root, "starObj", progression_art::LevelStar, {150, 150}, {0, 215, 0});
    star.setLocalScale({0, 0, 0});

    Node& msg = root.createChild("msgCanvas");
    msg.setSize({560, 200});
    msg.setLocalPosition({0, -60, 0});
    auto& msgGroup = msg.addComponent<CanvasGroup>();
    msgGroup.alpha = 0;
    imageChild(msg, "coins", progression_art::LevelCoin, {110, 90}, {0, -90, 0});
    auto& text = textChild(msg, "msgText", messageFor(row.BonusChips), 34, {540, 130}, {0, 20, 0});
    text.wrap = true;

    auto& popup = root.addComponent<LevelUpPopup>();
    popup.completed = row;
    popup.popupBg = bgGroup.ref<CanvasGroup>();
    popup.msgCanvas = msgGroup.ref<CanvasGroup>();
    popup.msgText = text.ref<Text>();
    popup.starObj = star.ref();
    popup.levelText = level.ref();
    return popup;
}

void LevelUpPopup::start() {
    progression_host::playSfx(kLevelUpSound);
    if (popupBg) {
        auto group = popupBg;
        tween::value(node(), 0, 1, 1.0, [group](float a) {
            if (group) group->alpha = a;
        }).setEase(Ease::OutExpo);
    }
    if (levelText) tween::scale(*levelText, Vec3::one(), 0.5).setDelay(0.4).setEase(Ease::OutBounce);
    if (starObj)
        tween::scale(*starObj, Vec3::one(), 0.3).setDelay(0.7).setEase(Ease::OutExpo).setOnComplete([this] { starGrown(); });
    else
        starGrown();
}

void LevelUpPopup::starGrown() {
    if (msgCanvas) {
        auto group = msgCanvas;
        tween::value(node(), 0, 1, 0.5, [group](float a) {
            if (group) group->alpha = a;
        }).setEase(Ease::OutExpo);
    }
    invoke(0.5, [this] { collect(); }, {}, Clock::Real);
}

void LevelUpPopup::onDestroy() {
    // Taken away (a scene change) before its coins flew: the bonus is still the player's.
    if (!collected_) {
        collected_ = true;
        LevelManager::bonusPaid(completed.Level);
        progression_host::addChips(completed.BonusChips);
    }
}

void LevelUpPopup::collect() {
    if (collected_) return;
    collected_ = true;
    // Owed no more and paid in the same step (the flight credits the wallet as it starts).
    LevelManager::bonusPaid(completed.Level);
    if (!progression_host::flyLevelBonus(completed.BonusChips)) {
        // No screen to fly the coins: pay at once and close as the last coin would.
        progression_host::addChips(completed.BonusChips);
        DestroyScreen();
        return;
    }
    // A flight without a path lands no coin; the pop-up must not stay up for good.
    invoke(kCloseFallback, [this] { DestroyScreen(); }, {}, Clock::Real);
}

void LevelUpPopup::DestroyScreen() {
    if (closing_) return;
    closing_ = true;
    tween::scale(node(), Vec3::zero(), 0.5).setEase(Ease::InBack);
    invoke(0.5, [this] { node().destroy(); }, {}, Clock::Real);
}
