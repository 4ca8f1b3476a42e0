/*
 * Converts between the game's wide strings and the desktop clipboard's narrow text, returning an
 * empty string when the read fails.
 */
#include "framework/util/Clipboard.h"

#include "framework/util/StringUtil.h"
#include "platform/desktop/Clipboard.h"

namespace Quill {

void CopyTextToClipboard(const std::wstring& text) {
    plat::desktop::setClipboardText(WideToNarrow(text));
}

std::wstring GetClipboardText() {
    std::string text;
    if (!plat::desktop::getClipboardText(text))
        return {};
    return NarrowToWide(text);
}

} // namespace Quill
