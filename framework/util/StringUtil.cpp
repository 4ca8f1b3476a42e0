/*
 * Converts text between UTF-8 and wide strings, reads and formats numbers, maps case, translates
 * XML entities and splits text into tokens. The narrow and wide forms of the strict integer reader
 * share parseInt, and those of the formatters share formatGrowing, so a change to either template
 * reaches both. The UTF-8 helpers report failure by their result, and the public conversions turn
 * that into an empty string. Two integer grammars stand side by side: the strict one refuses a
 * text with a stray character, the lenient one reads the leading number and pins it to the int
 * range.
 */
#include "framework/util/StringUtil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace Quill {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool decodeUtf8(const std::string& text, std::wstring& out) {
    // A text never has more code points than bytes, so this room is enough. On failure the part
    // decoded so far stays in out; the caller has to clear it.
    out.clear();
    out.reserve(text.size());
    const auto* b = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const uint32_t lead = b[i];
        if (lead < 0x80) {
            out.push_back(wchar_t(lead));
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow and holds the top bits of the code point;
        // minimum is the smallest value that needs this length. For E2 82 AC, extra is 2 and cp
        // goes from 2 to 0x82 to 0x20AC.
        int extra;
        uint32_t cp, minimum;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // Checked before the loop below so that a sequence cut off by the end of the text is
        // refused instead of read past it: with n = 2, a three-byte lead at 0 gives 0 + 2 >= 2.
        if (i + size_t(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uint32_t c = b[i + size_t(k)];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (c & 0x3F);
        }
        // C0 80 has the right bit pattern but yields 0, below the two-byte minimum 0x80. Refusing
        // it leaves each code point just one accepted spelling.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(wchar_t(cp));
        i += size_t(extra) + 1;
    }
    return true;
}

bool encodeUtf8(const std::wstring& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (const wchar_t w : text) {
        const auto c = static_cast<uint32_t>(w);
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | c >> 6));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // The decoder refuses surrogates too, so whatever is encoded here can be read back.
            if (c >= 0xD800 && c <= 0xDFFF)
                return false;
            out.push_back(char(0xE0 | c >> 12));
            out.push_back(char(0x80 | (c >> 6 & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c <= 0x10FFFF) {
            out.push_back(char(0xF0 | c >> 18));
            out.push_back(char(0x80 | (c >> 12 & 0x3F)));
            out.push_back(char(0x80 | (c >> 6 & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            return false;
        }
    }
    return true;
}

// Walks the text once, switching from decimal to hexadecimal when it meets the "x". The output is
// set to 0 first and written again only at the end, so a failure halfway leaves 0 and not a
// partial number.
template <typename Char> bool parseInt(const Char* t, size_t n, int* value) {
    *value = 0;
    if (n == 0)
        return false;
    size_t i = 0;
    const bool negative = t[0] == Char('-');
    if (negative)
        i = 1;
    // Unsigned arithmetic: an overflowing number wraps instead of being undefined.
    uint32_t v = 0;
    uint32_t radix = 10;
    for (; i < n; ++i) {
        const auto c = static_cast<uint32_t>(t[i]);
        // 16 stands for "not a digit": it fails the digit < radix test in both radices. Letters a
        // to f keep it while the radix is 10, so "1F" without a prefix is refused.
        uint32_t digit = 16;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < radix) {
            v = v * radix + digit;
        } else if ((c == 'x' || c == 'X') && i == 1 && v == 0 && radix == 10) {
            // Only reached with the "x" second in the text and nothing but "0" or "-" before it.
            // "-x1F" gives -31, while "1x2" fails because v is already 1, and "-0x1F" because the
            // "x" stands third.
            radix = 16;
        } else {
            return false;
        }
    }
    // Negating as unsigned also covers the lowest int: "-2147483648" leaves v at 2147483648, whose
    // negation is the same bit pattern and converts to INT_MIN.
    if (negative)
        v = 0u - v;
    *value = static_cast<int>(v);
    return true;
}

// Renders into a stack buffer and falls back to the heap only for long texts. The caller's args
// are never consumed, since every attempt works on a copy, and the caller still ends them itself.
template <typename Char>
std::basic_string<Char> formatGrowing(const Char* format, va_list args,
                                      int (*print)(Char*, size_t, const Char*, va_list)) {
    // Most texts fit the first buffer; longer ones retry with doubled room.
    constexpr size_t kFirst = 160, kLimit = 1000000;
    Char first[kFirst + 1];
    va_list copy;
    // A print call uses up its argument list, so each retry needs a fresh copy.
    va_copy(copy, args);
    int n = print(first, kFirst, format, copy);
    va_end(copy);
    if (n >= 0 && size_t(n) < kFirst)
        return std::basic_string<Char>(first, size_t(n));
    size_t capacity = kFirst;
    std::unique_ptr<Char[]> heap;
    // A wide print that runs out of room reports a negative count and not the needed length, so
    // the buffer can only be doubled until the text fits. Capacities run 320, 640 and so on; the
    // last one tried is 1310720, the first at or above the limit.
    do {
        capacity *= 2;
        heap.reset(new Char[capacity + 1]);
        va_copy(copy, args);
        n = print(heap.get(), capacity, format, copy);
        va_end(copy);
    } while ((n < 0 || size_t(n) >= capacity) && capacity < kLimit);
    if (n < 0) // the format itself could not be rendered
        return {};
    // A narrow text too long even for the last buffer reports its full length, so the length is
    // cut to what was really written, one less than the capacity for the terminator.
    return std::basic_string<Char>(heap.get(), std::min(size_t(n), capacity - 1));
}

int printNarrow(char* buffer, size_t size, const char* format, va_list args) {
    return std::vsnprintf(buffer, size, format, args);
}

int printWide(wchar_t* buffer, size_t size, const wchar_t* format, va_list args) {
    return std::vswprintf(buffer, size, format, args);
}

bool isBlank(wchar_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

} // namespace

// Clears the valid beginning that the decoder may have left, so callers get the whole text or
// nothing.
std::wstring NarrowToWide(const std::string& text) {
    std::wstring out;
    if (!decodeUtf8(text, out))
        out.clear();
    return out;
}

std::wstring NarrowToWide(const char* text) {
    return NarrowToWide(std::string(text ? text : ""));
}

std::string WideToNarrow(const std::wstring& text) {
    std::string out;
    if (!encodeUtf8(text, out))
        out.clear();
    return out;
}

std::string WideToNarrow(const wchar_t* text) {
    return WideToNarrow(std::wstring(text ? text : L""));
}

bool StringToInt(const std::string& text, int* value) {
    return parseInt(text.data(), text.size(), value);
}

bool StringToInt(const std::wstring& text, int* value) {
    return parseInt(text.data(), text.size(), value);
}

// Sums the digits by hand, so the C locale's decimal sign plays no part. "-12.5" reads 12, adds 5
// * 0.1 and negates to -12.5; an exponent or a second "." is refused with the output left at 0.
bool StringToDouble(const std::wstring& text, double* value) {
    *value = 0;
    if (text.empty())
        return false;
    size_t i = 0;
    const bool negative = text[0] == L'-';
    if (negative)
        i = 1;
    double v = 0;
    for (; i < text.size() && text[i] != L'.'; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        v = v * 10 + (text[i] - L'0');
    }
    double scale = 0.1;
    // The first step skips the "." itself. Without one, i already equals the size and moves past
    // it, so the loop does not run.
    for (++i; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        v += (text[i] - L'0') * scale;
        scale /= 10;
    }
    *value = negative ? -v : v;
    return true;
}

int ClampToInt(long long value, bool* outOfRange) {
    const bool over = value > INT_MAX || value < INT_MIN;
    if (outOfRange)
        *outOfRange = over;
    return over ? (value < 0 ? INT_MIN : INT_MAX) : int(value);
}

bool ReadLenientInt(const std::wstring& text, int* value, bool* outOfRange) {
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // wcstoll sets errno only on failure, so an older ERANGE would otherwise be taken for an
    // overflow of this number.
    errno = 0;
    const long long wide = std::wcstoll(start, &end, 10);
    // Beyond even 64 bits the reading itself has pinned the value.
    const bool overflowed = errno == ERANGE;
    *value = ClampToInt(wide, outOfRange);
    if (outOfRange)
        *outOfRange = *outOfRange || overflowed;
    // With no digits wcstoll leaves end at the start, which tells "abc" from a real "0"; "12abc"
    // is accepted as 12.
    return end != start;
}

std::string FormatStringV(const char* format, va_list args) {
    return formatGrowing(format, args, printNarrow);
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatStringV(format, args);
    va_end(args);
    return s;
}

std::wstring FormatWideStringV(const wchar_t* format, va_list args) {
    return formatGrowing(format, args, printWide);
}

std::wstring FormatWideString(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring s = FormatWideStringV(format, args);
    va_end(args);
    return s;
}

// Maps one character to one character by the current C locale, so the length never changes.
std::wstring ToUpperCase(const std::wstring& text) {
    std::wstring out(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

std::wstring ToLowerCase(const std::wstring& text) {
    std::wstring out(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

std::wstring XMLDecodeString(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    // Once no ";" follows, every later "&" stays as it is: the search is not
    // repeated for each of them.
    bool semicolonAhead = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out.push_back(text[i]);
            continue;
        }
        const size_t end = semicolonAhead ? text.find(L';', i + 1) : std::wstring::npos;
        if (end == std::wstring::npos) {
            semicolonAhead = false;
            out.push_back(L'&');
            continue;
        }
        // The view points into text and copies nothing. An unknown name is dropped together with
        // its ";": "&foo;x" becomes "&x".
        const std::wstring_view name(text.data() + i + 1, end - i - 1);
        if (name == L"lt")
            out.push_back(L'<');
        else if (name == L"amp")
            out.push_back(L'&');
        else if (name == L"gt")
            out.push_back(L'>');
        else if (name == L"quot")
            out.push_back(L'"');
        else if (name == L"apos")
            out.push_back(L'\'');
        else if (name == L"nbsp")
            out.push_back(L' ');
        else if (name == L"cr")
            out.push_back(L'\n');
        else
            out.push_back(L'&');
        // Going on after the ";" means that a decoded character is never read again: "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = end;
    }
    return out;
}

std::wstring XMLEncodeString(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 4);
    wchar_t previous = 0;
    for (const wchar_t c : text) {
        switch (c) {
        case L'\n':
            out += L"&cr;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        case L'&':
            out += L"&amp;";
            break;
        case L'\'':
            out += L"&apos;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L' ':
            // previous holds the source character, not what was written, so three blanks give one
            // plain blank and then two "&nbsp;".
            out += previous == L' ' ? L"&nbsp;" : L" ";
            break;
        default:
            out.push_back(c);
        }
        previous = c;
    }
    return out;
}

// Neighbouring delimiters count as one and those at either end yield nothing: ",a,,b," split at
// "," adds just "a" and "b". Tokens already in out are kept.
void SplitString(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters) {
    auto isDelimiter = [&](wchar_t c) {
        return delimiters.empty() ? isBlank(c) : delimiters.find(c) != std::wstring::npos;
    };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !isDelimiter(text[i]))
            ++i;
        // After trailing delimiters the token would be empty, so nothing is added.
        if (i > start)
            out.emplace_back(text, start, i - start);
    }
}

// Names that differ only in case compare as equal, so a map ordered by this treats them as one
// key.
bool StringLessNoCase::operator()(const std::wstring& a, const std::wstring& b) const {
    return wcscasecmp(a.c_str(), b.c_str()) < 0;
}

} // namespace Quill
