/*
 * Builds the numbered store keys in their different spellings and tells which integer keys have a
 * range; it keeps no state of its own.
 */
#include "game/shell/ProfileKeys.h"

#include "framework/util/StringUtil.h"

namespace GamePlay::ProfileKeys {

// For a key not in the list the result is false and both outputs stay as the caller left them.
bool IntegerRange(const std::wstring& key, int32_t* low, int32_t* high) {
    static const wchar_t* const kVolumes[] = {kMusicVolume,     kSoundVolume,          kLocalSoundVolume, kVoiceVolume,
                                              kPrevMusicVolume, kPrevLocalSoundVolume, kPrevVoiceVolume};
    for (const wchar_t* volume : kVolumes) {
        if (key == volume) {
            *low = kMinVolume;
            *high = kMaxVolume;
            return true;
        }
    }
    return false;
}

std::wstring NumberedKey(const std::wstring& prefix, int number) {
    return prefix + Quill::FormatWideString(L"%d", number);
}

// The width is a minimum: 7 gives "07", 100 gives "100".
std::wstring TwoDigitKey(const std::wstring& prefix, int number) {
    return prefix + Quill::FormatWideString(L"%0*d", 2, number);
}

std::wstring ZeroNumberKey(const std::wstring& key, int number) {
    return key + Quill::FormatWideString(L"_0%d", number);
}

// Level 12 ends in "_11"; level 0 ends in "_-1", since the sign counts towards the width.
std::wstring LevelKey(const std::wstring& key, int level) {
    // "Level" comes from a file and may be any integer: no overflow below 1.
    return key + Quill::FormatWideString(L"_%0*lld", 2, static_cast<long long>(level) - 1);
}

} // namespace GamePlay::ProfileKeys
