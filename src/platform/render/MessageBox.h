#pragma once
// A message for a player who has no terminal to read: a game started from the desktop menu that
// cannot start says why in a small box of the desktop's own.
#include <string>

namespace platform {

// Shows `text` in an error box titled `title` and waits until it is closed; false (with SDL's
// reason in `error`) when no box could be shown, as without a display.
bool showErrorBox(const std::string& title, const std::string& text, std::string& error);

}  // namespace platform
