#pragma once
// The splash controller: opens the lobby shortly after the app starts.
#include "engine/Component.h"

class LoginUI : public engine::Component {
public:
    // Opens the lobby scene.
    void LoadDashboard();

    void start() override;

private:
    engine::Task SplashSequence();
};
