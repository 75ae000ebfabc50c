#pragma once
// A prize wheel: twelve sectors that turn under a fixed pointer. One spin draws its full turns and
// its end sector, turns the wheel along a slowing curve with a motion blur while it is fast, reads
// the sector the wheel stopped at and hands the prize to the screen that owns the wheel.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "engine/Task.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace engine

class SpinWheel : public engine::Component {
public:
    // The most recently created wheel.
    static engine::Ref<SpinWheel> Inst;

    std::vector<int32_t> prize;                     // prize of each sector, in order of increasing angle
    std::function<float(float)> animationCurve;     // spin progress for an elapsed fraction 0..1
    engine::Ref<engine::CanvasGroup> _blurObj;      // motion blur over the wheel
    engine::Ref<engine::Button> spinBTN;            // the spin button
    engine::Ref<engine::Image> spinImg;             // its picture
    std::array<engine::Sprite, 2> spinSprite;       // 0 enabled, 1 disabled
    engine::Ref<engine::Text> spintxt;              // its label
    engine::Ref<engine::Node> wheel;                // the turning disc
    engine::Ref<engine::Node> winMark;              // glow over the sector of the last spin
    float speed = 20;                               // progress rate of the spin timer
    float anglePerItem = 0;                         // degrees per sector
    int32_t randomTime = 0;                         // full turns of the last spin
    int32_t prizeValue = 0;                         // prize of the last spin
    int32_t index = 0;                              // sector of the last spin

    // Called when a spin has stopped and `prizeValue` is known (the owning screen pays it).
    std::function<void()> onSpinEnded;

    // Builds a wheel of `diameter` at `pos` under `parent` with the given prizes; the spin button
    // sits below the wheel and calls OnSpinBtnClick.
    static SpinWheel& Build(engine::Node& parent, engine::Vec3 pos, float diameter, std::vector<int32_t> prizes,
                            const std::string& buttonLabel);

    // The spin button: sound, then the spin.
    void OnSpinBtnClick();
    // The spin without the sound: disables the button, draws turns and sector, turns the wheel.
    void SpinWheeel();
    // Turns the wheel for `time` progress units up to `maxAngle` degrees, then reads the prize.
    engine::Task SpinTheWheel(float time, int32_t maxAngle);
    // The sector under the pointer at a wheel angle (0..360); also kept in `index`.
    int32_t GetIndexUsingZAngle(float angle);
    // Enables (picture 0) or disables (picture 1) the spin button.
    void SpinBtnOption(bool enable);
    // Whether a spin is under way.
    bool spinning() const { return spinning_; }
    // The angle the wheel rests at: the middle of a sector, so the pointer never stops on an edge.
    float restAngle() const { return -anglePerItem / 2; }

    void awake() override;
    void onDestroy() override;

private:
    void showWinningSector();
    // Turns each prize label that would read upside down at the wheel's present angle half a turn,
    // so that every label reads upright while the wheel rests: at once, or over `seconds`.
    void orientLabels(double seconds = 0);
    std::vector<engine::Ref<engine::Node>> labels_;  // the prize texts, one per sector
    bool spinning_ = false;
};
