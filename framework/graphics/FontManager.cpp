/*
 * Looks fonts up by upper-cased face and variant, making an empty entry on a miss and loading the
 * font into it once the map lock is released. The call that inserts an entry also does the
 * loading; other callers get a handle on the same entry straight away. Purging walks the same map
 * under the same lock and goes by the handle counts. A face that starts with "!" is read by fixed
 * character places into colour, flags and size.
 */
#include "framework/graphics/FontManager.h"

#include "engine/system/KMiscTools.h"
#include "engine/text/KTrueText.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/PathUtil.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtil.h"

#include <cwctype>

namespace Quill {

namespace {

// The mark, nine colour digits, two flags, a two-digit size and three separators: 1 + 9 + 2 + 2 +
// 3 = 17. Longer text is accepted and its tail ignored.
constexpr size_t kSpecLength = 17;
// Places of a "!" font name that hold digits.
constexpr size_t kDigitPlaces[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15, 16};

} // namespace

FontManager::FontManager() = default;

FontManager::~FontManager() {
    PurgeFonts(true);
}

FontRef FontManager::GetSharedFont(const std::wstring& face, const std::wstring& variant, bool* isNew) {
    const Key key(ToUpperCase(face), ToUpperCase(variant));
    FontRef handle;
    bool created = false;
    {
        ScopedLock lock(m_lock);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            it = m_fonts.emplace(key, std::make_shared<SharedItem<QuillFont>>()).first;
            created = true;
        }
        // Taken before the lock goes, so a purge on another thread can't find the new entry
        // without a holder and erase it.
        handle = FontRef(it->second);
    }
    if (isNew)
        *isNew = created;
    if (!created)
        return handle;

    // Loaded outside the lock, on the calling thread.
    QuillFont* font = nullptr;
    if (!face.empty() && face[0] == L'!') {
        font = new QuillFont(GetWindowsFontsFolder() + L"comic.ttf");
        ApplyFontSpec(font, face);
    } else {
        font = new QuillFont(face);
    }
    handle.GetEntry()->SetItem(font);
    return handle;
}

void FontManager::PurgeFonts(bool force) {
    ScopedLock lock(m_lock);
    for (auto it = m_fonts.begin(); it != m_fonts.end();) {
        if (force || it->second->GetRefCount() == 0)
            it = m_fonts.erase(it);
        else
            ++it;
    }
}

int FontManager::GetFontCount() {
    ScopedLock lock(m_lock);
    return int(m_fonts.size());
}

bool FontManager::ApplyFontSpec(QuillFont* font, const std::wstring& spec) {
    if (!font)
        return false;
    if (spec.size() < kSpecLength) {
        KMiscTools::log("Quill::FontManager::ApplyFontSpec : WARNING : font specification too short: %s",
                        WideToNarrow(spec).c_str());
        return false;
    }
    // All places are checked before the first setter runs; a failure midway would otherwise leave
    // the font half changed.
    for (size_t place : kDigitPlaces)
        if (!std::iswdigit(spec[place])) {
            KMiscTools::log("Quill::FontManager::ApplyFontSpec : WARNING : not a digit at place %zu of %s", place,
                            WideToNarrow(spec).c_str());
            return false;
        }
    auto digit = [&](size_t place) { return int(spec[place] - L'0'); };
    auto number = [&](size_t first, size_t count) {
        int value = 0;
        for (size_t i = 0; i < count; ++i)
            value = value * 10 + digit(first + i);
        return value;
    };
    // "!255128000,1,0,24" gives colour (255, 128, 0), bold on, shadow off and size 24.
    font->SetColor(Color(number(1, 3), number(4, 3), number(7, 3), 255));
    if (digit(11) == 1)
        font->SetBold(true);
    if (digit(13) == 1)
        font->SetShadow(true);
    const int size = number(15, 2);
    font->StorePointSize(size);
    font->SetPointSize(size);
    return true;
}

bool FontManager::SetCharacterSetFromStrings(const QuillProperties& strings) {
    if (!strings.HasString(L"IDS_STR_LIST"))
        return false;
    const std::wstring text = strings.GetString(L"IDS_STR_LIST", L"");
    // The array holds only a pointer into text, so text has to live until the call returns.
    const void* texts[] = {text.c_str()};
    return KTrueText::setCharacterSet(1, texts, K_ENC_WIDE);
}

} // namespace Quill
