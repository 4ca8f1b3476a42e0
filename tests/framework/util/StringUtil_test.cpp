/*
 * Pins the text helpers: number parsing, formatting, UTF-8 conversion, case, XML entities and
 * splitting. The number parsers come in two kinds: the strict ones refuse a text with a stray
 * character in it, while the lenient one reads the leading digits and ignores the rest. Most tests
 * walk a table of inputs and print the input as the label of a failure.
 */
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Quill;

namespace {

struct IntCase {
    const char* text;
    bool ok;
    int value;
};

// An x is accepted only as the second character, which lets "-x1F" through as -31 and refuses
// "-0x1F". Values wrap modulo 2^32: 4294967297 is 2^32 + 1 and gives 1. A sign or prefix without
// digits, "-" or "0x", succeeds with 0.
const IntCase kIntCases[] = {
    {"42", true, 42},
    {"-7", true, -7},
    {"0x1F", true, 31},
    {"0X1f", true, 31},
    {"-x1F", true, -31}, // the x stands second in the text
    {"-0x1F", false, 0},
    {"x1F", false, 0},
    {"1x5", false, 0},
    {"0xx1", false, 0},
    {"+5", false, 0},
    {"1e3", false, 0},
    {"12ab", false, 0},
    {" 1", false, 0},
    {"1 2", false, 0},
    {"", false, 0},
    {"-", true, 0},
    {"0x", true, 0},
    {"0x-1", false, 0},
    {"2147483647", true, INT_MAX},
    {"2147483648", true, INT_MIN}, // overflow wraps
    {"4294967297", true, 1},
    {"0xFFFFFFFF", true, -1},
    {"0x100000000", true, 0},
};

TEST(StringToInt, ParsesTheStrictGrammarNarrowAndWide) {
    for (const auto& c : kIntCases) {
        // The preset -1 shows that a refused text still writes 0 to the output.
        int v = -1;
        EXPECT_EQ(StringToInt(std::string(c.text), &v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        int w = -1;
        EXPECT_EQ(StringToInt(NarrowToWide(c.text), &w), c.ok) << c.text;
        EXPECT_EQ(w, c.value) << c.text;
    }
}

struct DoubleCase {
    const wchar_t* text;
    bool ok;
    double value;
};

TEST(StringToDouble, ParsesTheStrictGrammar) {
    // Digits may be absent on either side of the point, but an exponent, a plus sign or a decimal
    // comma is refused, and a refusal writes 0.
    const DoubleCase cases[] = {
        {L"3.25", true, 3.25}, {L"-0.5", true, -0.5}, {L".5", true, 0.5},  {L"7.", true, 7.0}, {L"12", true, 12.0},
        {L"-", true, 0.0},     {L"", false, 0},       {L"1e3", false, 0},  {L"+1", false, 0},  {L"1,5", false, 0},
        {L" 1.5", false, 0},   {L"1.5.2", false, 0},  {L"1.-5", false, 0}, {L"abc", false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(StringToDouble(c.text, &v), c.ok) << WideToNarrow(c.text);
        EXPECT_DOUBLE_EQ(v, c.value) << WideToNarrow(c.text);
    }
}

TEST(ReadLenientInt, ReadsLeadingDigitsAndPinsWhatDoesNotFit) {
    // Unlike StringToInt, which wraps, 2147483648 is held at 2147483647 and raises the flag, while
    // the return value still says that digits were found.
    const struct {
        const wchar_t* text;
        bool digits;
        int value;
        bool outOfRange;
    } cases[] = {
        {L"42", true, 42, false},
        {L"  -7px", true, -7, false},
        {L"+90abc", true, 90, false},
        {L"2147483647", true, 2147483647, false},
        {L"2147483648", true, 2147483647, true},
        {L"-2147483649", true, -2147483647 - 1, true},
        {L"99999999999999999999999", true, 2147483647, true},
        {L"-99999999999999999999999", true, -2147483647 - 1, true},
        {L"", false, 0, false},
        {L"x1", false, 0, false},
        {L"-", false, 0, false},
    };
    for (const auto& c : cases) {
        int value = -1;
        // Starts as the opposite of the expected flag, so a call that does not write it fails.
        bool outOfRange = !c.outOfRange;
        EXPECT_EQ(Quill::ReadLenientInt(c.text, &value, &outOfRange), c.digits) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
    }
    EXPECT_EQ(Quill::ClampToInt(-3), -3);
    EXPECT_EQ(Quill::ClampToInt(1LL << 40), 2147483647);
}

TEST(FormatString, GrowsPastItsFirstBuffer) {
    // Around the first buffer (160) and its doublings.
    for (size_t n : {0u, 1u, 159u, 160u, 161u, 319u, 320u, 321u, 500u, 5000u, 70000u}) {
        // With 159 characters and the terminator the text just fills 160; the "<7:" and ">" below
        // add four more, so the same n crosses the limit there.
        const std::string body(n, 'q');
        EXPECT_EQ(FormatString("%s", body.c_str()), body) << n;
        EXPECT_EQ(FormatString("<%d:%s>", 7, body.c_str()), "<7:" + body + ">") << n;
        const std::wstring wide(n, L'\u00e9');
        EXPECT_EQ(FormatWideString(L"%ls", wide.c_str()), wide) << n;
        EXPECT_EQ(FormatWideString(L"%d%ls", -3, wide.c_str()), L"-3" + wide) << n;
    }
}

TEST(NarrowWide, ConvertUtf8AndRejectWhatCannotBeConverted) {
    const std::wstring text = L"Caf\u00e9 \u20ac \U0001F600";
    EXPECT_EQ(WideToNarrow(text), "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(NarrowToWide(WideToNarrow(text)), text);
    const std::string longText(20000, 'z'); // past any fixed buffer
    EXPECT_EQ(WideToNarrow(NarrowToWide(longText)), longText);
    // One bad sequence empties the whole result: "a\xC3" gives "" and not "a". The last entry
    // encodes 0x110000, one past the highest code point.
    for (const char* bad : {"\xFF", "a\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_EQ(NarrowToWide(bad), L"") << bad;
    EXPECT_EQ(WideToNarrow(std::wstring(1, wchar_t(0xD800))), "");
    EXPECT_EQ(WideToNarrow(std::wstring(1, wchar_t(0x110000))), "");
}

TEST(CaseConversion, UpperLowerAndCaseInsensitiveOrder) {
    EXPECT_EQ(ToUpperCase(L"yes On 1"), L"YES ON 1");
    EXPECT_EQ(ToLowerCase(L"XmL"), L"xml");
    StringLessNoCase less;
    // Plain order would put "BETA" first, as 'B' is 66 and 'a' is 97.
    EXPECT_TRUE(less(L"alpha", L"BETA"));
    EXPECT_FALSE(less(L"Beta", L"alpha"));
    // Neither comes before the other, so a map ordered by this would hold them as one key.
    EXPECT_FALSE(less(L"GUI", L"gui"));
    EXPECT_FALSE(less(L"gui", L"GUI"));
}

struct EntityCase {
    const wchar_t* plain;
    const wchar_t* encoded;
};

TEST(XMLEntities, EncodeAndDecodeTheFixedSet) {
    // The first space of a run stays and each later one becomes &nbsp;, so three spaces give one
    // space and two entities.
    const EntityCase cases[] = {
        {L"a<b>c", L"a&lt;b&gt;c"},
        {L"\"q\" & 'a'", L"&quot;q&quot; &amp; &apos;a&apos;"},
        {L"line\nnext", L"line&cr;next"},
        {L"  \n", L" &nbsp;&cr;"},
        {L"a   b", L"a &nbsp;&nbsp;b"},
        {L"plain", L"plain"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XMLEncodeString(c.plain), c.encoded) << WideToNarrow(c.plain);
        EXPECT_EQ(XMLDecodeString(c.encoded), c.plain) << WideToNarrow(c.encoded);
    }
}

TEST(XMLEntities, DecodeKeepsOrDropsWhatIsNotAnEntity) {
    // Here plain holds the input and encoded the expected decoded text. In "a & b; c" the name is
    // " b", which is unknown, so it is dropped with its ";" and the "&" stays.
    const EntityCase cases[] = {
        {L"a&b", L"a&b"},        // no ";" after the "&"
        {L"&bogus;x", L"&x"},    // unknown names leave a lone "&"
        {L"&LT;", L"&"},         // names are case-sensitive
        {L"a & b; c", L"a & c"}, // the name runs to the next ";"
        {L"&amp;lt;", L"&lt;"},  // decoded once
        {L"&nbsp;&cr;", L" \n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XMLDecodeString(c.plain), c.encoded) << WideToNarrow(c.plain);
}

TEST(SplitString, SplitsOnWhiteSpaceOrOnDelimiters) {
    struct Case {
        const wchar_t* text;
        const wchar_t* delimiters;
        std::vector<std::wstring> tokens;
    } cases[] = {
        {L"  one \t two\n ", L"", {L"one", L"two"}},
        {L",a,,b,", L",", {L"a", L"b"}},
        {L"a;b,c", L";,", {L"a", L"b", L"c"}},
        {L"a b", L",", {L"a b"}},
        {L"", L"", {}},
        {L",,,", L",", {}},
    };
    for (const auto& c : cases) {
        // The entry already present shows that tokens are appended and the vector is not cleared
        // first.
        std::vector<std::wstring> out{L"kept"};
        SplitString(c.text, out, c.delimiters);
        std::vector<std::wstring> expected{L"kept"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(out, expected) << WideToNarrow(c.text);
    }
}

} // namespace
