#pragma once
// The lobby controller: header, level bar, badges, collect bonus, play and menu entries, coin flights.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "progression/ProgressionScreen.h"

namespace engine {
class Node;
class Image;
class Text;
class Animator;
class Button;
}  // namespace engine

class DashboardUI : public engine::Component, public ProgressionScreen {
public:
    // The lobby of the current scene (null outside the lobby).
    static engine::Ref<DashboardUI> Inst;

    engine::Ref<engine::Image> profilePic;       // the player's avatar
    engine::Ref<engine::Text> userName;          // player's name
    engine::Ref<engine::Text> userChip;          // chip balance
    engine::Ref<engine::Text> levelText;         // level number
    engine::Ref<engine::Image> ProgressBar;      // level progress (fill 0..1)
    engine::Ref<engine::Text> questCountText;    // claimable daily quests
    engine::Ref<engine::Text> achivCountText;    // claimable achievements
    engine::Ref<engine::Animator> _StartAdding;  // chip counter highlight ("Start" / "Stop")
    engine::Ref<engine::Text> bonus_txt;         // collect countdown, empty while ready
    engine::Ref<engine::Node> _bonusObj;         // shown while the bonus is ready
    engine::Ref<engine::Node> bonusBtnObj;       // the collect button, y 25 at rest and 50 raised
    engine::Ref<engine::Button> bonusBtn;        // collect controls, interactable only while raised
    engine::Ref<engine::Button> bonusBtn1;
    engine::Ref<engine::Node> shineEffect;       // shine while the button is raised
    bool isopen = false;                         // raised and not yet taken

    // Path markers (four each, in path order) and the 20-point paths built from them.
    std::vector<engine::Ref<engine::Node>> _curvebonusRef, _curvequestRef, _curveAchivRef, _curveLevelRef;
    std::vector<engine::Vec3> _bonuspath, _questpath, _achivPath, _levelpath;
    // True when the quest pop-up was opened on daily quests, false on achievements.
    bool IsQuest = false;

    // Refreshes avatar, name, chips, badges and (0.1 s later) the level bar.
    void SetuserDetail();
    // Badges from the pending-claim counts.
    void UpdateQuestCount();
    // Level number and a refilling progress bar.
    void UpdateLevelProgress();
    // Countdown text or the ready bonus button.
    void ShowMagicTimers();
    // Play buttons: "private", "knock", "noknock", "playontable", "hilo".
    void OnDashboardPlayClick(const std::string& command);
    // Index into the stake list for quick play at the current balance.
    int32_t fetchAutoassignChipToPlay() const;
    // The quick-play rule itself: the highest stake the balance covers twenty, fifteen or ten times over.
    static int32_t AutoassignIndex(int64_t balance, const int64_t* boots, int32_t count);
    // Menu buttons ("quest", "achievement", "profile", "setting", "rules", "leaderboard", "bonus",
    // "share", "rate", "moregame", "getchips"); every press is reported as an analytics event.
    void OnDashboardBtnClick(const std::string& command);
    // Raises (true) or takes (false) the collect bonus.
    void ShowHideCollectBonus(bool isShow);
    // Pays the ready bonus with a coin flight and restarts the countdown.
    void onCollectChip();
    // Credits chips now and flies fourteen coins along `path` while the counter counts up.
    void PathAnimation(int32_t chips, std::vector<engine::Vec3> path);
    void CurrveCoinAnimations(int32_t chips, std::vector<engine::Vec3> path);
    engine::Task CoinCollectAnimation(std::vector<engine::Vec3> path);
    // Toasts the credited chips 2 s later.
    void ShowToastDASHBOARD(int64_t chips, float wait);
    // The play-games sign-in prompt of the first lobby opening.
    void FreshInstall();
    // Builds the four coin paths from their markers.
    void BuildCoinPaths();
    // Shine and interactable bonus buttons once the button is raised.
    void EnableParticle();
    // Lowers the bonus button again after a collect.
    void ChangeStoreChipFade();
    // Coin tween ends: turn back, land, land last (also closes an open level-up pop-up).
    static void FinishRotate(engine::Node* coin);
    static void FinishAnim(engine::Node* coin);
    static void FinishAnimLast(engine::Node* coin);

    // The lobby as the host of level and quest pop-ups and their coin flights.
    engine::Node& progressionPopupParent() override { return node(); }
    bool flyLevelBonus(int64_t chips) override;
    bool flyQuestBonus(int64_t chips, bool daily) override;
    void levelChanged() override { UpdateLevelProgress(); }
    void questCountChanged() override { UpdateQuestCount(); }

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    int walletListener_ = 0, profileListener_ = 0, timersListener_ = 0;
    int counting_ = 0;  // count-ups of the chip counter running (each to the balance of its reward)
    bool PromotionalEligible() const;
    void ShowPromotional();
    void SetBadges(int quests, int achievements);
    void SetBonusButtonY(float y);
    static std::vector<engine::Vec3> BuildPath(const std::vector<engine::Ref<engine::Node>>& markers);
    engine::Node& MakeCoin();
};
