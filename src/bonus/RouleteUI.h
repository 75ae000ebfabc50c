#pragma once
// The daily bonus wheel: one spin whose prize is multiplied by the player's collecting streak. When
// the wheel stops it moves aside, the result panel slides in and counts the prize up while fourteen
// coins fly into the total; "collect" pays the total and remembers the day.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "widgets/PopupScreen.h"

class SpinWheel;

class RouleteUI : public PopupScreen {
public:
    static engine::Ref<RouleteUI> Inst;

    engine::Ref<engine::Node> _wheelObj, _wheelObjRef;      // the wheel, and where it moves after the spin
    engine::Ref<engine::Node> _collectObj, _collectObjRef;  // the result panel, and where it moves
    std::array<engine::Vec3, 2> wheelObjs{}, collectObjs{}; // [home, moved] positions, taken at opening
    engine::Ref<engine::Text> spinBonusTxt;                  // the prize
    engine::Ref<engine::Text> daysTxt;                       // the streak day
    engine::Ref<engine::Text> totalSpinTxt;                  // prize × streak day
    engine::Ref<engine::Node> collectBtn;                    // "collect", shown with the result
    std::vector<engine::Ref<engine::Node>> _curvespinRef;    // four control points of the coin path
    std::vector<engine::Vec3> _spinpath;                     // the coin path (20 points)
    engine::Ref<SpinWheel> wheel;
    int32_t prizeValue = 0;   // prize of the spin
    int32_t _collectCount = 1;  // the streak day this screen pays
    int32_t _totalBonus = 0;  // chips "collect" pays

    // Builds the screen as the top child of `parent`.
    static RouleteUI& Create(engine::Node& parent);
    // The wheel stopped: show the result, move wheel and panel, count up and fly the coins.
    void OnspinComplete();
    // "collect" pays the total, remembers the day and closes the screen (other commands do nothing).
    void OnCollectBonusBtnClick(const std::string& command);

    void start() override;
    void onDestroy() override;

protected:
    void onClosed() override;

private:
    void DailySpinComplete();
    void startCountUp();
    engine::Task CoinSequence();
    engine::Ref<engine::Text> streakLabel_;  // the streak multiplier, in words
    bool collected_ = false;
};
