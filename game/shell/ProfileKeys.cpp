#include "game/shell/ProfileKeys.h"

#include "framework/util/StringUtil.h"

namespace GamePlay::ProfileKeys {

std::wstring NumberedKey(const std::wstring& prefix, int number) {
    return prefix + Quill::FormatWideString(L"%d", number);
}

std::wstring TwoDigitKey(const std::wstring& prefix, int number) {
    return prefix + Quill::FormatWideString(L"%0*d", 2, number);
}

std::wstring ZeroNumberKey(const std::wstring& key, int number) {
    return key + Quill::FormatWideString(L"_0%d", number);
}

std::wstring LevelKey(const std::wstring& key, int level) {
    // "Level" comes from a file and may be any integer: no overflow below 1.
    return key + Quill::FormatWideString(L"_%0*lld", 2, static_cast<long long>(level) - 1);
}

} // namespace GamePlay::ProfileKeys
