/*
 * Decides whether a player name may be used, by its characters, the profile's reserved names and
 * its drawn width.
 */
#include "game/shell/PlayerName.h"

#include "framework/graphics/QuillFont.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"

#include <algorithm>

namespace Quill {

bool IsControlCharacter(wchar_t c) {
    return c < 32 || (c >= 127 && c < 160);
}

bool IsAdmittedPlayerName(const std::wstring& name) {
    if (name.empty() || std::any_of(name.begin(), name.end(), IsControlCharacter) ||
        GamePlay::Profile::IsReservedName(name))
        return false;
    // The limit is inclusive: 90 pixels pass, 91 do not.
    return !FONT_ARIAL_11 || FONT_ARIAL_11->StringWidth(name) <= kMaxPlayerNamePixels;
}

} // namespace Quill
