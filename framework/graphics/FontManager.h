#pragma once

#include "engine/system/KSysLock.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/SharedItem.h"

#include <map>
#include <string>
#include <utility>

namespace Quill {

class QuillProperties;

using FontRef = SharedItemRef<QuillFont>;

// The shared-font cache: every font is loaded once per (face, variant) and
// handed out through counted handles; fonts no handle holds go at the next
// purge. Keys are upper-cased, so requests differing only in letter case
// share one font, loaded from the first request's form of the face.
//
// The lock guards only the map and the counts: a font is loaded outside it,
// on the calling thread, so the loading thread never holds up the main
// thread for a file read. Entries are owned jointly by the map and the
// handles, so a forced purge never frees a font that a handle still holds.
class FontManager {
public:
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // A handle on the shared font for the pair. A face beginning with "!" is
    // a font specification applied to "comic.ttf" from the system fonts
    // folder. isNew tells whether this call made the entry.
    FontRef GetSharedFont(const std::wstring& face, const std::wstring& variant, bool* isNew = nullptr);
    // Drops the fonts no handle holds, or every font when forced.
    void PurgeFonts(bool force = false);
    int GetFontCount();

    // "!RRRGGGBBB,B,S,PP": colour digits, bold and shadow digits (1 sets the
    // flag) and a two-digit point size; the characters between the groups
    // are not read. A shorter specification, or one with other characters
    // where digits belong, changes nothing and is logged.
    static bool ApplyFontSpec(QuillFont* font, const std::wstring& spec);

    // Builds the characters every TrueType font can show from the string
    // table's "IDS_STR_LIST". False when the table has none (the default set
    // stays) or when not all of its characters fitted.
    static bool SetCharacterSetFromStrings(const QuillProperties& strings);

private:
    using Key = std::pair<std::wstring, std::wstring>; // upper-cased face and variant

    std::map<Key, FontRef::Entry> m_fonts;
    KSysLock m_lock;
};

} // namespace Quill
