#pragma once

#include <string>

namespace Quill {

// The widest player name, in pixels of the name field's font (FONT_ARIAL_11).
inline constexpr int kMaxPlayerNamePixels = 90;

// A character no player name holds: the C0 and C1 controls and DEL. A strict
// reader of the users list refuses a file that holds one raw.
bool IsControlCharacter(wchar_t c);

// A player name the accounts screen's name field could have produced: no
// control characters, none of the names the profile store keeps for itself,
// and no wider than kMaxPlayerNamePixels in the field's font (not measured
// before the font is bound). A name read from a file that fails this was
// written by hand and is not used.
bool IsAdmittedPlayerName(const std::wstring& name);

} // namespace Quill
