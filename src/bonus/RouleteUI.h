#pragma once
// The daily bonus screen (least form): one spin for a prize multiplied by the streak day, paid on "collect".
#include <array>
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class RouleteUI : public PopupScreen {
public:
    static engine::Ref<RouleteUI> Inst;

    // The prize of each of the twelve sectors.
    static constexpr std::array<int32_t, 12> kPrizes = {500, 1000, 1500, 2000, 2500, 3000,
                                                        4000, 5000, 6000, 7500, 8000, 10000};

    engine::Ref<engine::Text> spinBonusTxt, daysTxt, totalSpinTxt;
    int32_t prizeValue = 0;   // prize of the last spin
    int32_t _totalBonus = 0;  // chips "collect" pays

    // Builds the screen as the top child of `parent`.
    static RouleteUI& Create(engine::Node& parent);
    // Draws a sector and shows prize and total.
    void Spin();
    // "collect" pays the total, remembers the day and closes the screen.
    void OnCollectBonusBtnClick(const std::string& command);

    void start() override;
    void onDestroy() override;

protected:
    void onClosed() override;

private:
    void DailySpinComplete();
    engine::Ref<engine::Node> spinBtn_, collectBtn_;
};
