#pragma once
// The private table: a stake slider bounded by the balance, the seat and mode choices, a play button.
#include <array>
#include <cstdint>

#include "cards/RobotStrength.h"
#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

namespace engine {
class Slider;
class Image;
}  // namespace engine

class PrivateTableUI : public PopupScreen {
public:
    // The open screen, or null.
    static engine::Ref<PrivateTableUI> Inst;

    std::array<engine::Ref<engine::Node>, 2> modeTickMark;    // Classic, NoKnock
    std::array<engine::Ref<engine::Node>, 2> playerTickMark;  // 2 seats, 3 seats
    std::array<engine::Ref<engine::Node>, 3> strengthTickMark;  // easy, standard, strong robots
    RobotStrength strength = RobotStrength::Standard;         // the robots of this table
    engine::Ref<engine::Text> bootValueTxt;                   // the chosen stake
    engine::Ref<engine::Slider> betSlider;                    // position = index into the stake list
    int64_t bootAmount = 0;                                   // the chosen stake

    // Builds the screen as the top child of `parent`.
    static PrivateTableUI& Create(engine::Node& parent);
    void OnPlayerSelect(int32_t seats);
    void OnModeSelect(int32_t mode);
    // The robots' strength at this table (0 easy, 1 standard, 2 strong).
    void OnStrengthSelect(int32_t strength);
    // The slider moved: takes the stake at its position.
    void OnSliderValueChange();
    // Starts the table at the chosen stake and closes the screen.
    void OnPlayBtnClick();
    // Slider bounds: the last stake the balance covers (0 when none does).
    static int32_t SliderMax(int64_t balance, const int64_t* boots, int32_t count);
    // Slider start: the first stake at or above the last boot, clamped into 0..maxIndex.
    static int32_t SliderStart(int64_t lastBoot, int32_t maxIndex, const int64_t* boots, int32_t count);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void showStrength();
    engine::Ref<engine::Image> fill_;
    engine::Ref<engine::Node> knob_;
};
