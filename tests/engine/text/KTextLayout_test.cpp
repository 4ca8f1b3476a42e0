/*
 * Checks the line breaking, alignment and position queries of KTextFace::layoutText against a font
 * with fixed widths. The layout measures through the virtual functions of FakeFace and hands it
 * finished lines, which the face records for the tests to compare. The mode argument chooses the
 * work: 0 measures the height, 1 draws, and the named modes measure the widest line, draw clipped,
 * or answer a KTextLayoutQuery that carries both question and answer. Texts are char32_t, passed
 * as encoding 5, so character indices equal array positions.
 */
#include "engine/text/KTextFace.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A font whose letters are 10 pixels wide and spaces 5, with overrides, that
// records what the layout asks it to draw.
class FakeFace : public KTextFace {
public:
    // One line as it was handed over. The extra space width is copied at that moment, since the
    // layout sets it back to 0 before it returns.
    struct Drawn {
        std::u32string text;
        int x, y;
        float spaceExtra;
    };
    std::vector<Drawn> drawn;
    std::map<uint32_t, float> widths;
    float spaceExtra = 0;

    float width(uint32_t c) const {
        auto it = widths.find(c);
        return it != widths.end() ? it->second : (c == ' ' ? 5.0f : 10.0f);
    }
    // Relies on a zero-ended char32_t text; the encoding arguments of the overrides are ignored,
    // so callers must lay out with encoding 5.
    static std::u32string toString(const void* text) { return reinterpret_cast<const char32_t*>(text); }

    float getCharWidth(uint32_t c, float spacing) override { return c ? width(c) + spacing : 0; }
    float getCharKerning(uint32_t) override { return 0; }
    float getStringWidth(const void* text, float spacing, float scale, int) override {
        float w = 0;
        for (char32_t c : toString(text))
            w += getCharWidth(c, spacing);
        return w * scale;
    }
    void setSpaceExtraWidth(float w) override { spaceExtra = w; }
    void drawStringFromLeft(const void* text, int x, int y, float, int) override {
        drawn.push_back({toString(text), x, y, spaceExtra});
    }
    // Keeps the offsets and drops the box, so the recorded x and y are positions inside the box.
    void drawStringClipped(const void* text, int, int, int, int, int xOffset, int yOffset, float, int, KTextCursorCallback,
                           void*, int) override {
        drawn.push_back({toString(text), xOffset, yOffset, spaceExtra});
    }
    bool getCharPositionF(const void* text, float x, float, float xOffset, float spacing, int index, float& left,
                          float& right, int) override {
        const std::u32string t = toString(text);
        float pen = x + xOffset;
        // Runs one step past the text, so an index equal to the length finds the end, as wide as a
        // space: in "cd" index 2 spans 20 to 25.
        for (int i = 0; i <= int(t.size()); ++i) {
            const float w = i < int(t.size()) ? getCharWidth(t[size_t(i)], spacing) : width(' ');
            if (i == index) {
                left = pen;
                right = pen + w;
                return true;
            }
            pen += w;
        }
        return false;
    }
    int getCharIndexAtF(const void* text, float x, float, float xOffset, float spacing, float askedX, bool clamp,
                        int) override {
        const std::u32string t = toString(text);
        float pen = x + xOffset;
        for (int i = 0; i < int(t.size()); ++i) {
            const float w = getCharWidth(t[size_t(i)], spacing);
            // Each character owns its left edge but not its right one, so x = 10 in "cd" belongs
            // to 'd' and no point matches two characters.
            if (pen <= askedX && askedX < pen + w)
                return i;
            pen += w;
        }
        return clamp ? int(t.size()) : -1;
    }

    // The rest of the interface is not used by the layout.
    int getDefaultEncoding() override { return 5; }
    int getHeightPix() override { return 20; }
    float getNCharWidth(const void*, int, float, float) override { return 0; }
    void setColor(float, float, float, float) override {}
    void setBlitColor(float, float, float, float) override {}
    void setBlend(float) override {}
    void setAlphaMode(int) override {}
    void drawNumericFromLeft(long, int, int, float) override {}
    void drawNumericFromRight(long, int, int, float) override {}
    void drawStringFromRight(const void*, int, int, float) override {}
    void drawNumericCentered(long, int, int, int, float) override {}
    void drawStringCentered(const void*, int, int, int, float) override {}
    bool getCharPosition(const void*, int, int, int, float, int, int&, int&, int) override { return false; }
    int getCharIndexAt(const void*, int, int, int, float, int, bool, int) override { return -1; }
    void drawNumericFromLeftF(long, float, float, float, float) override {}
    void drawStringFromLeftF(const void*, float, float, float, float, int) override {}
    void drawNumericFromRightF(long, float, float, float) override {}
    void drawStringFromRightF(const void*, float, float, float) override {}
    void drawNumericCenteredF(long, float, float, float, float) override {}
    void drawStringCenteredF(const void*, float, float, float, float) override {}
    void drawStringClippedF(const void*, float, float, float, float, float, float, float, int, KTextCursorCallback,
                            void*, int) override {}
    bool hasChar(uint32_t) override { return true; }
    float getLineSpacing() override { return 0; }
    void setLineSpacing(float) override {}
    void drawMultiline(const void*, int, int, int, int, float, float) override {}
    int getMultilineWidth(const void*, int, int, int, int, float, float) override { return 0; }
    int getMultilineHeight(const void*, int, int, int, int, float, float) override { return 0; }
    void drawMultilineClipped(const void*, int, int, int, int, int, int, int, float, int, KTextCursorCallback, void*,
                              float) override {}
    bool getMultilineCharPosition(const void*, int, int, int, int, int, int, int, float, int, int&, int&, int&, int&,
                                  float) override {
        return false;
    }
    int getMultilineCharIndexAt(const void*, int, int, int, int, int, int, int, float, int, int, float) override {
        return -1;
    }
};

constexpr float kLineHeight = 20;

// Clears the record first, so one font can serve many calls. The box starts at 0, 0 and is 1000
// high, leaving the width as the limit that matters.
std::vector<std::u32string> drawLines(FakeFace& font, const std::u32string& text, float width, int style = 0) {
    font.drawn.clear();
    KTextFace::layoutText(&font, 5, text.c_str(), 0, 0, width, 1000, style, 0, 0, 0, kLineHeight, 0, 1, nullptr);
    std::vector<std::u32string> lines;
    for (const auto& d : font.drawn)
        lines.push_back(d.text);
    return lines;
}

// Mode 0 returns the y below the last line, not a height, hence the subtraction. Starting at 100
// rather than 0 shows that the start is carried through.
float measureHeight(FakeFace& font, const std::u32string& text, float width, float lineSpacing) {
    return KTextFace::layoutText(&font, 5, text.c_str(), 0, 100, width, 1000, 0, 0, 0, 0, kLineHeight, lineSpacing,
                                 0, nullptr) -
           100;
}

using Lines = std::vector<std::u32string>;

} // namespace

TEST(KTextLayout, WrapsAtSpacesAndNeverSplitsAWord) {
    FakeFace font;
    // With letters at 10 and spaces at 5, "a b" is 25 wide: it fits in 30 but breaks in 15. In the
    // ideograph case two characters take 20 of 25 and the third would reach 30.
    const struct {
        std::u32string text;
        float width;
        Lines lines;
    } cases[] = {
        {U"a b", 30, {U"a b"}},
        {U"a b", 15, {U"a", U"b"}},
        {U"abcdefghij", 50, {U"abcdefghij"}},             // overflows, unbroken
        {U"abcdefghij kl", 50, {U"abcdefghij", U"kl"}},   // the long word keeps its own line
        {U"a\tb", 100, {U"ab"}},                          // a tab is dropped, never a break
        {U"a\n\nb", 100, {U"a", U"", U"b"}},
        {U"a   b", 12, {U"a", U"b"}},                     // spaces at the break vanish
        {U"\u4e2d\u6587\u5b57", 25, {U"\u4e2d\u6587", U"\u5b57"}}, // wide scripts break anywhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawLines(font, c.text, c.width), c.lines) << c.width;
}

TEST(KTextLayout, BreakAnywhereAlwaysMovesOnEvenWhenOneCharacterOverflows) {
    FakeFace font;
    // The box is narrower than one character. Each line must still take one, or the layout would
    // stay at the same index without end.
    EXPECT_EQ(drawLines(font, U"abc", 5, K_STYLE_JUSTIFIED_ANYWHERE), (Lines{U"a", U"b", U"c"}));
    EXPECT_EQ(drawLines(font, U"abc", 5, K_STYLE_JUSTIFIED_ANYWHERE_KEEPSPACES), (Lines{U"a", U"b", U"c"}));
    EXPECT_EQ(drawLines(font, U"abcd", 25, K_STYLE_JUSTIFIED_ANYWHERE), (Lines{U"ab", U"cd"}));
}

TEST(KTextLayout, AlignmentRoundsHalfUp) {
    FakeFace font;
    // At 10.4 wide the exact positions are 100 - 10.4 = 89.6 on the right and 44.8 in the centre;
    // cutting off the fraction would give 89 and 44.
    font.widths['W'] = 10.4f;
    const struct {
        int style;
        int x;
    } cases[] = {{K_STYLE_LEFT, 0}, {K_STYLE_RIGHT, 90}, {K_STYLE_CENTER, 45}};
    for (const auto& c : cases) {
        drawLines(font, U"W", 100, c.style);
        ASSERT_EQ(font.drawn.size(), 1u);
        EXPECT_EQ(font.drawn[0].x, c.x) << c.style;
    }
}

TEST(KTextLayout, JustifiedLinesSpreadTheSlackOverTheirSpacesButNotTheLastLine) {
    FakeFace font;
    // "a b c d" is 55 wide in a box of 85: 30 pixels over three spaces.
    drawLines(font, U"a b c d eeeeeeeeee\nx y", 85, K_STYLE_JUSTIFIED);
    ASSERT_EQ(font.drawn.size(), 3u);
    EXPECT_EQ(font.drawn[0].text, U"a b c d");
    // The layout passes the share of each space through setSpaceExtraWidth before it draws the
    // line.
    EXPECT_FLOAT_EQ(font.drawn[0].spaceExtra, 10);
    EXPECT_FLOAT_EQ(font.drawn[1].spaceExtra, 0); // last line of its paragraph
    EXPECT_FLOAT_EQ(font.drawn[2].spaceExtra, 0);
    // This value lives in the font, so one left behind would stretch later, unrelated text.
    EXPECT_FLOAT_EQ(font.spaceExtra, 0); // reset at the end of the call
}

TEST(KTextLayout, HeightCountsLinesWithoutSpacingAfterTheLast) {
    FakeFace font;
    EXPECT_FLOAT_EQ(measureHeight(font, U"one", 100, 4), kLineHeight);
    // Three lines of 20 and the two gaps of 4 between them give 68; the blank line counts in full.
    EXPECT_FLOAT_EQ(measureHeight(font, U"a\n\nb", 100, 4), 3 * kLineHeight + 2 * 4);
    EXPECT_FLOAT_EQ(measureHeight(font, U"", 100, 4), kLineHeight); // an empty text still takes a line
}

TEST(KTextLayout, WidestLineInMeasureWidthMode) {
    FakeFace font;
    // The return value is a width in this mode: the lines measure 20, 40 and 30.
    const float w = KTextFace::layoutText(&font, 5, U"ab\nabcd\nabc", 0, 0, 100, 100, 0, 0, 0, 0, kLineHeight, 0,
                                          K_LAYOUT_MEASURE_WIDTH, nullptr);
    EXPECT_FLOAT_EQ(w, 40);
}

TEST(KTextLayout, FindsCharacterPositionsAndCharactersAtPositions) {
    FakeFace font;
    const char32_t* text = U"ab\ncd";
    KTextLayoutQuery q;
    // Indices run over the whole text and the line break takes one: a 0, b 1, break 2, c 3, d 4.
    q.charIndex = 4; // 'd'
    KTextFace::layoutText(&font, 5, text, 0, 0, 100, 100, 0, 0, 0, 0, kLineHeight, 2, K_LAYOUT_CHAR_POSITION, &q);
    ASSERT_TRUE(q.found);
    EXPECT_FLOAT_EQ(q.left, 10);
    EXPECT_FLOAT_EQ(q.right, 20);
    EXPECT_FLOAT_EQ(q.top, kLineHeight + 2);

    // A fresh query, because found and the positions still hold the last answer.
    q = KTextLayoutQuery();
    q.charIndex = 5; // after the last character: found on the last line
    KTextFace::layoutText(&font, 5, text, 0, 0, 100, 100, 0, 0, 0, 0, kLineHeight, 2, K_LAYOUT_CHAR_POSITION, &q);
    EXPECT_TRUE(q.found);
    EXPECT_FLOAT_EQ(q.left, 20);

    q = KTextLayoutQuery();
    q.askedX = 15;
    // The second line covers y 22 to 42, and x 15 lies in its second character: 1 there plus the
    // line's start at 3 gives 4.
    q.askedY = 25;
    const float r =
        KTextFace::layoutText(&font, 5, text, 0, 0, 100, 100, 0, 0, 0, 0, kLineHeight, 2, K_LAYOUT_CHAR_AT, &q);
    EXPECT_TRUE(q.found);
    EXPECT_EQ(q.charIndex, 4);
    EXPECT_FLOAT_EQ(r, 0);
}

TEST(KTextLayout, ClippedDrawSkipsLinesOutsideTheBox) {
    FakeFace font;
    KTextLayoutQuery q;
    // The line "c" spans 40 to 60 and crosses the box bottom at 45. The layout still passes it on,
    // since lines are dropped whole and the cutting of glyphs is left to drawStringClipped.
    KTextFace::layoutText(&font, 5, U"a\nb\nc\nd", 0, 0, 100, 45, 0, 0, 0, 0, kLineHeight, 0, K_LAYOUT_DRAW_CLIPPED,
                          &q);
    ASSERT_EQ(font.drawn.size(), 3u); // tops 0, 20 and 40 start inside; 60 does not
    EXPECT_EQ(font.drawn[2].text, U"c");
    EXPECT_EQ(font.drawn[2].y, 40);
}
