#pragma once

#include <string>

namespace plat::desktop {

// The desktop clipboard's text, UTF-8. An in-process store: text put here is
// what a later read returns within the same run.
bool setClipboardText(const std::string& text);
// False (and an empty text) when the clipboard holds no text.
bool getClipboardText(std::string& text);

} // namespace plat::desktop
