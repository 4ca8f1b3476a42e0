#pragma once

#include <string>

// The clipboard copy and read behind the application's CopyToClipboard and
// GetClipboard: text goes to the desktop clipboard as narrow text.
namespace Quill {

void CopyTextToClipboard(const std::wstring& text);
// Empty when the clipboard holds no text.
std::wstring GetClipboardText();

} // namespace Quill
