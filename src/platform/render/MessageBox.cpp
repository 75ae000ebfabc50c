#include "platform/render/MessageBox.h"

#include <SDL.h>

namespace platform {

bool showErrorBox(const std::string& title, const std::string& text, std::string& error) {
    // SDL opens its own connection to the display for the box: no window or video start-up needed.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace platform
