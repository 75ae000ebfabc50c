#include "lobby/LoginUI.h"

#include "engine/Random.h"
#include "widgets/Preloader.h"
#include "state/GS.h"

void LoginUI::start() { startCoroutine(SplashSequence()); }

engine::Task LoginUI::SplashSequence() {
    co_await engine::wait(1.0);
    Preloader::SetIfPresent(true);
    invoke(engine::Random::range(0.5f, 0.8f), [this] { LoadDashboard(); }, "LoadDashboard");
}

void LoginUI::LoadDashboard() {
    if (auto* gs = GS::Inst.get()) gs->LoadNextLevel("Dashboard");
}
