#pragma once
// The quest pop-up: the daily or the milestone list, one row per quest, claiming a finished
// quest and flying its bonus into the wallet on closing.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "state/QuestVo.h"

namespace engine {
class CanvasGroup;
class Image;
class Node;
class ScrollView;
}  // namespace engine

class QuestPopupUI : public engine::Component {
public:
    // The pop-up on screen, or null.
    static engine::Ref<QuestPopupUI> Inst;

    bool isDaily = true;                          // which list is shown
    engine::Ref<engine::CanvasGroup> bgGroup;     // the blurred background
    engine::Ref<engine::Node> closeButton;        // grows in after the fade
    engine::Ref<engine::Image> title;             // Titles[0] daily, Titles[1] milestones
    engine::Ref<engine::ScrollView> scroll;       // the list viewport
    engine::Ref<engine::Node> content;            // the rows' container

    QuestPopupUI();
    ~QuestPopupUI() override;

    // Builds the pop-up as the top child of `parent` showing the daily (true) or milestone list.
    static QuestPopupUI& create(engine::Node& parent, bool isDaily);

    void start() override;
    // The back key closes the pop-up as its close button does.
    void update() override;
    void onDestroy() override;
    // Rebuilds the rows from the live list.
    void fillRows();
    // The buttons' handler ("close").
    void OnButtonClick(const std::string& command);
    // Claims a finished quest of the shown list and closes the pop-up; the claim is marked when
    // its chips are paid. False when nothing was claimed (not claimable, or already closing).
    bool onCollect(QuestVo& vo);
    // Closes the pop-up (flying a claimed bonus, if any, once it has faded).
    void close();

    // The bonus claimed in this opening, if any.
    std::optional<int64_t> claimedBonus() const { return claimedBonus_; }
    bool closing() const { return closing_; }

private:
    void finishClose();
    // Marks the claimed quest (a milestone re-armed) with its pending count, once; false when there
    // is no claim or it was settled already. The caller pays the chips in the same step.
    bool settleClaim();
    std::optional<int64_t> claimedBonus_;
    size_t claimedIndex_ = 0;  // the claimed quest's place in the shown list
    bool closing_ = false;
    bool paid_ = false;
};
