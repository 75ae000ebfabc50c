#include "services/ToastHelper.h"

#include "engine/Engine.h"

namespace ToastPlugin {

void ToastHelper::ShowToast(const std::string& text, int duration) {
    if (auto* e = engine::Engine::tryGet()) e->platform().showToast(text, duration);
}

}  // namespace ToastPlugin
