#pragma once
// The free-spin screen: a prize wheel that a watched rewarded video spins once; the prize is paid
// at once, without the daily streak, and the screen closes 3 s after the spin.
#include <string>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class SpinWheel;

class FreeRoulleteUI : public PopupScreen {
public:
    static engine::Ref<FreeRoulleteUI> Inst;

    engine::Ref<engine::Node> SpinButton;  // the wheel's spin button, shown once a video was watched
    engine::Ref<engine::Node> VideoButton; // the offer to watch a video for a spin
    engine::Ref<SpinWheel> wheel;

    // Builds the screen as the top child of `parent`.
    static FreeRoulleteUI& Create(engine::Node& parent);
    // "reward" offers the video (an alert with cancel and watch); "close" closes the screen.
    void OnFreeBonusBtnClick(const std::string& command);
    // A rewarded video was watched to its end while this screen is open: the wheel spins once. The
    // close button is away until the spin is paid, so the spin the video earned cannot be lost.
    void SpinWeel();
    // The spin has been paid: the screen closes 3 s later.
    void OnSpinCompleted();

    void start() override;
    void onDestroy() override;

private:
    void payPrize();
    void showCloseButton(bool shown);
};
