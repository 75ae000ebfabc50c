#include "progression/QuestRender.h"

#include <string>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "cards/ChipMath.h"
#include "progression/ProgressionArt.h"
#include "progression/ProgressionHost.h"
#include "progression/QuestManager.h"
#include "progression/QuestPopupUI.h"

using namespace engine;

namespace {
constexpr int32_t kButtonSound = 0;
constexpr float kRowWidth = 900;
constexpr float kRowHeight = 110;
constexpr float kBarWidth = 380;

std::vector<QuestVo>& listOf(bool daily) {
    return daily ? progression_host::dailyQuests() : progression_host::mileStoneQuests();
}
}  // namespace

QuestRender& QuestRender::create(Node& parent) {
    Node& row = parent.createChild("QuestRender");
    row.setSize({kRowWidth, kRowHeight});
    row.addComponent<Image>(progression_art::QuestRow);

    Node& name = row.createChild("nameText");
    name.setSize({520, 40});
    name.setLocalPosition({-170, 22, 0});
    auto& nameText = name.addComponent<Text>("", 28);
    nameText.align = Text::Align::Left;

    Node& bar = row.createChild("progressBar");
    bar.setSize({kBarWidth, 30});
    bar.setLocalPosition({-240, -24, 0});
    bar.addComponent<Image>(progression_art::QuestBarBack);
    Node& fill = bar.createChild("fill");
    fill.setSize({kBarWidth, 30});
    auto& fillImage = fill.addComponent<Image>(progression_art::QuestBarFill);
    fillImage.type = Image::Type::Filled;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.fillAmount = 0;
    Node& progress = bar.createChild("progressText");
    progress.setSize({kBarWidth, 30});
    auto& progressText = progress.addComponent<Text>("", 22);

    Node& bonusValue = row.createChild("bonusText");
    bonusValue.setSize({150, 40});
    bonusValue.setLocalPosition({150, -24, 0});
    auto& bonusText = bonusValue.addComponent<Text>("", 28);
    bonusText.bold = true;

    Node& chips = row.createChild("bonusChips");
    chips.setSize({90, 80});
    chips.setLocalPosition({350, 0, 0});
    chips.addComponent<Image>(progression_art::QuestBonusChips);

    Node& claim = row.createChild("claimButton");
    claim.setSize({170, 70});
    claim.setLocalPosition({350, 0, 0});
    claim.addComponent<Image>(progression_art::QuestClaim);
    auto& button = claim.addComponent<Button>();
    Node& claimLabel = claim.createChild("label");
    claimLabel.setSize({150, 50});
    auto& claimText = claimLabel.addComponent<Text>("CLAIM", 28);
    claimText.bold = true;

    auto& render = row.addComponent<QuestRender>();
    render.nameText = nameText.ref<Text>();
    render.progressText = progressText.ref<Text>();
    render.bonusText = bonusText.ref<Text>();
    render.progressFill = fillImage.ref<Image>();
    render.claimButton = button.ref<Button>();
    render.claimText = claimText.ref<Text>();
    render.bonusChips = chips.ref();
    auto self = render.ref<QuestRender>();
    button.addListener([self] {
        if (self) self->collect();
    });
    return render;
}

QuestVo* QuestRender::quest() const {
    auto& list = listOf(isDaily);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

void QuestRender::setPopupData(QuestVo& vo, bool daily, bool /*isEven*/) {
    isDaily = daily;
    auto& list = listOf(daily);
    index = (&vo >= list.data() && &vo < list.data() + list.size()) ? static_cast<int32_t>(&vo - list.data()) : -1;

    if (!daily && QuestManager::Inst) QuestManager::Inst->UpdateCompletedQuest(vo);
    if (nameText) nameText->text = vo.Name;
    if (vo.AchievedValue > vo.TargetValue) vo.AchievedValue = vo.TargetValue;
    if (progressText) progressText->text = std::to_string(vo.AchievedValue) + " / " + std::to_string(vo.TargetValue);
    if (bonusText) bonusText->text = progression_host::formatNumber(vo.Bonus);
    if (progressFill) {
        int64_t percent = chip_math::percent(vo.AchievedValue, vo.TargetValue);
        progressFill->fillAmount = static_cast<float>(percent) / 100.0f;
    }
    bool reached = vo.AchievedValue >= vo.TargetValue;
    if (claimText) claimText->text = vo.isCompleted ? "CLAIMED" : "CLAIM";
    if (vo.isCompleted) {
        if (claimButton) {
            claimButton->node().setActive(true);
            claimButton->interactable = false;
        }
        if (bonusChips) bonusChips->setActive(false);
    } else {
        if (claimButton) {
            claimButton->node().setActive(reached);
            claimButton->interactable = true;
        }
        if (bonusChips) bonusChips->setActive(!reached);
    }
}

void QuestRender::collect() {
    QuestVo* vo = quest();
    // The pop-up this row sits in (a second pop-up opened over it must not take its claim).
    QuestPopupUI* popup = node().getComponentInParent<QuestPopupUI>();
    if (!popup) popup = QuestPopupUI::Inst.get();
    // A claim closes the pop-up, whose closing sounds for the press.
    if (!(vo && popup && popup->onCollect(*vo))) progression_host::playSfx(kButtonSound);
}
