#include "progression/QuestPopupUI.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "progression/ProgressionArt.h"
#include "progression/ProgressionHost.h"
#include "progression/QuestManager.h"
#include "progression/QuestRender.h"
#include "progression/QuestRules.h"
#include "widgets/PopupScreen.h"

using namespace engine;

engine::Ref<QuestPopupUI> QuestPopupUI::Inst;

namespace {
constexpr int32_t kButtonSound = 0;
constexpr float kRowHeight = 110;
constexpr float kRowGap = 10;
constexpr float kViewWidth = 920;
constexpr float kViewHeight = 440;

const char* const Titles[] = {progression_art::QuestTitleDaily, progression_art::QuestTitleMilestone};

std::vector<QuestVo>& listOf(bool daily) {
    return daily ? progression_host::dailyQuests() : progression_host::mileStoneQuests();
}
}  // namespace

QuestPopupUI::QuestPopupUI() { Inst = ref<QuestPopupUI>(); }

QuestPopupUI::~QuestPopupUI() {
    backkey::gone(*this);
    if (Inst.rawUnchecked() == this) Inst.reset();
}

QuestPopupUI& QuestPopupUI::create(Node& parent, bool daily) {
    Node& root = parent.createChild("QuestPopup");
    root.setSize({1280, 720});
    root.setAsLastSibling();

    Node& bg = root.createChild("bg");
    bg.setSize({1280, 720});
    bg.addComponent<Image>(progression_art::QuestDim);
    auto& group = bg.addComponent<CanvasGroup>();
    group.alpha = 0;

    Node& panel = bg.createChild("panel");
    panel.setSize({1000, 620});
    panel.addComponent<Image>(progression_art::QuestPanel);

    Node& titleNode = panel.createChild("title");
    titleNode.setSize({420, 80});
    titleNode.setLocalPosition({0, 270, 0});
    auto& titleImage = titleNode.addComponent<Image>(Titles[daily ? 0 : 1]);
    Node& titleLabel = titleNode.createChild("label");
    titleLabel.setSize({380, 60});
    titleLabel.addComponent<Text>(daily ? "DAILY QUESTS" : "ACHIEVEMENTS", 38).bold = true;

    Node& view = panel.createChild("scroll");
    view.setSize({kViewWidth, kViewHeight});
    view.setLocalPosition({0, -30, 0});
    auto& scrollView = view.addComponent<ScrollView>();
    Node& list = view.createChild("content");
    list.setPivot({0.5f, 1.0f});
    list.setSize({kViewWidth, 0});
    list.setLocalPosition({0, kViewHeight / 2, 0});
    scrollView.setContent(list);

    Node& close = root.createChild("closeButton");
    close.setSize({80, 80});
    close.setLocalPosition({480, 290, 0});
    close.addComponent<Image>(progression_art::QuestClose);
    auto& closeBtn = close.addComponent<Button>();
    close.setLocalScale(Vec3::zero());

    auto& popup = root.addComponent<QuestPopupUI>();
    popup.isDaily = daily;
    popup.bgGroup = group.ref<CanvasGroup>();
    popup.closeButton = close.ref();
    popup.title = titleImage.ref<Image>();
    popup.scroll = scrollView.ref<ScrollView>();
    popup.content = list.ref();
    auto self = popup.ref<QuestPopupUI>();
    closeBtn.addListener([self] {
        if (self) self->OnButtonClick("close");
    });
    popup.fillRows();
    return popup;
}

void QuestPopupUI::start() {
    if (!closing_) backkey::opened(*this);
    if (bgGroup) {
        auto group = bgGroup;
        tween::value(node(), 0, 1, 0.5, [group](float a) {
            if (group) group->alpha = a;
        }).setEase(Ease::OutExpo);
    }
    if (closeButton) tween::scale(*closeButton, Vec3::one(), 0.5).setDelay(0.5).setEase(Ease::OutBack);
}

void QuestPopupUI::update() {
    if (!closing_ && backkey::take(*this)) OnButtonClick("close");
}

void QuestPopupUI::fillRows() {
    if (!content) return;
    for (auto& child : content->children()) child->destroy();
    auto& list = listOf(isDaily);
    float y = 0;
    for (auto& vo : list) {
        auto& row = QuestRender::create(*content);
        row.node().setLocalPosition({0, -(y + kRowHeight / 2), 0});
        row.setPopupData(vo, isDaily, false);
        y += kRowHeight + kRowGap;
    }
    content->setSize({kViewWidth, std::max(0.0f, y - kRowGap)});
    if (scroll) scroll->setNormalizedPosition(0);
}

void QuestPopupUI::OnButtonClick(const std::string& command) {
    // Closing plays the button sound itself.
    if (command == "close") close();
}

bool QuestPopupUI::onCollect(QuestVo& vo) {
    // Ignore a second tap while closing, and anything not claimable.
    if (closing_ || vo.isCompleted || vo.AchievedValue < vo.TargetValue) return false;
    auto& list = listOf(isDaily);
    if (&vo < list.data() || &vo >= list.data() + list.size()) return false;
    // The claim is marked when its chips are paid, in one step: a save in between holds neither.
    claimedIndex_ = static_cast<size_t>(&vo - list.data());
    claimedBonus_ = vo.Bonus;
    close();
    return true;
}

bool QuestPopupUI::settleClaim() {
    if (!claimedBonus_ || paid_) return false;
    paid_ = true;
    auto& list = listOf(isDaily);
    if (claimedIndex_ < list.size()) {
        QuestVo& vo = list[claimedIndex_];
        vo.isCompleted = true;
        // A milestone comes back harder at once, so progress made from now on counts toward it.
        if (!isDaily) quest_rules::rearm(vo);
    }
    if (auto* qm = QuestManager::Inst.get()) {
        int32_t& pending = isDaily ? qm->PendingClaimCountQuest : qm->PendingClaimCountAchi;
        pending = std::max(0, pending - 1);
    }
    progression_host::questCountChanged();
    return true;
}

void QuestPopupUI::close() {
    if (closing_) return;
    closing_ = true;
    backkey::closed(*this);
    progression_host::playSfx(kButtonSound);
    if (bgGroup) bgGroup->interactable = false;
    if (closeButton) {
        if (auto* b = closeButton->getComponent<Button>()) b->interactable = false;
        tween::scale(*closeButton, Vec3::zero(), 0.5).setEase(Ease::InBack);
    }
    if (bgGroup) {
        auto group = bgGroup;
        tween::value(node(), 1, 0, 0.4, [group](float a) {
            if (group) group->alpha = a;
        }).setEase(Ease::OutExpo);
    }
    invoke(0.5, [this] { finishClose(); }, {}, Clock::Real);
}

void QuestPopupUI::finishClose() {
    if (settleClaim()) {
        const int64_t bonus = *claimedBonus_;
        if (!progression_host::flyQuestBonus(bonus, isDaily)) progression_host::addChips(bonus);
    }
    node().destroy();
}

void QuestPopupUI::onDestroy() {
    // Taken away before the claimed bonus flew: the claim and its chips, together.
    if (settleClaim()) progression_host::addChips(*claimedBonus_);
}
