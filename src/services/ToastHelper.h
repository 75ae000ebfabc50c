#pragma once
// Native toasts.
#include <string>

namespace ToastPlugin {

class ToastHelper {
public:
    // Shows a short native toast; the duration is passed on unchanged.
    static void ShowToast(const std::string& text, int duration);
};

}  // namespace ToastPlugin
