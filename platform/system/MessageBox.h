#pragma once

#include <string>

namespace plat {

// True when a real display is available for windows and dialogs.
bool hasDisplay();

// Shows a modal warning box with one OK button and returns when it is
// closed. Without a display the text goes to standard error and the call
// returns at once, so headless runs never block. The box ends with the
// program; a termination or interrupt signal that comes while it is up
// closes it and then reaches the program's own handlers.
void showMessageBox(const std::string& caption, const std::string& text);

} // namespace plat
