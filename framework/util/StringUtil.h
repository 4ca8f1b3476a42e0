#pragma once

#include <cstdarg>
#include <string>
#include <vector>

// String conversions, number parsing, formatting and XML entities used all
// over the framework and the game. Narrow text is UTF-8 (the system's code
// page here); wide text holds Unicode code points.
namespace Quill {

// A text that is not valid UTF-8 gives an empty string.
std::wstring NarrowToWide(const std::string& text);
std::wstring NarrowToWide(const char* text);
// A text holding a surrogate or a value beyond U+10FFFF gives an empty string.
std::string WideToNarrow(const std::wstring& text);
std::string WideToNarrow(const wchar_t* text);

// Strict number grammar: an optional leading "-", then decimal digits, or
// hexadecimal digits after an "x" standing second in the text ("0x1F",
// "-x1F"). Anything else sets the output to 0 and gives false. Overflow wraps.
bool StringToInt(const std::string& text, int* value);
bool StringToInt(const std::wstring& text, int* value);
// An optional leading "-", digits, an optional "." and fraction digits.
bool StringToDouble(const std::wstring& text, double* value);

// The lenient grammar of data-file numbers: leading white space, one sign,
// then the decimal digits up to the first other character. False without
// digits (value 0). A number beyond the 32-bit range is pinned to the limit
// on its side, and outOfRange, when given, tells so.
bool ReadLenientInt(const std::wstring& text, int* value, bool* outOfRange = nullptr);
// A wider result pinned to the 32-bit range; outOfRange as above.
int ClampToInt(long long value, bool* outOfRange = nullptr);

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);
std::wstring FormatWideString(const wchar_t* format, ...);
std::wstring FormatWideStringV(const wchar_t* format, va_list args);

std::wstring ToUpperCase(const std::wstring& text);
std::wstring ToLowerCase(const std::wstring& text);

// Entities: &lt; &amp; &gt; &quot; &apos; &nbsp; (a blank) and &cr; (a line
// feed). An unknown name between "&" and ";" leaves a lone "&".
std::wstring XMLDecodeString(const std::wstring& text);
// The reverse; every blank that follows a blank becomes &nbsp; so runs of
// blanks survive the reader's white-space collapsing.
std::wstring XMLEncodeString(const std::wstring& text);

// Appends the tokens of text to out: with an empty delimiter set the words
// between runs of white space, else the runs between delimiter characters.
void SplitString(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters = L"");

// Case-insensitive order of wide strings (the resource groups' map order).
struct StringLessNoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

} // namespace Quill
