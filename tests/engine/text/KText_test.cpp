/*
 * Checks KText, a font whose glyphs come from a table of records and from page pictures, by
 * comparing the drawing calls that a fake batch records as text. The fixture sets the batch and
 * the defaults, gives the font its table and two pages, and lets each test draw or measure. The
 * default encoding also decides whether page, kerning and y offset of a record count, so tests
 * about these set K_ENC_8BIT first. Batch and defaults are static and outlive a test, which is why
 * both ends of the fixture reset them.
 */
#include "engine/text/KText.h"

#include "support/FakeGraphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::FakeBatch;
using testsupport::FakeGraphic;

namespace {

// A small font on two pages: one code outside the first block, a repeated
// code, kerning and a y offset on "B".
const KTextCharEntry kTable[] = {
    {'A', 0, 0, 7, 9, 8, 10, 0, 0, 0},       {'B', 8, 0, 15, 9, 9, 10, 1, -1, 2},  {' ', 16, 0, 19, 9, 4, 10, 0, 0, 0},
    {'-', 20, 0, 24, 9, 5, 10, 0, 3, 0},     {'4', 25, 0, 30, 9, 6, 10, 0, 0, 0},  {'2', 31, 0, 36, 9, 6, 10, 0, 0, 0},
    {0x3042, 40, 0, 51, 9, 12, 10, 0, 0, 0}, {'A', 60, 0, 61, 1, 99, 10, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

class KTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        KText::resetDefaults();
        KGlyphFace::setTextBatch(&batch);
        batch.calls.clear();
        font.setCharTable(kTable);
        font.setPageGraphic(&page0, 0);
        font.setPageGraphic(&page1, 1);
    }
    void TearDown() override {
        // The batch is a member of the fixture, so the static pointer must be dropped before that
        // member is destroyed.
        KGlyphFace::setTextBatch(nullptr);
        KText::resetDefaults();
    }
    std::vector<std::string> quads() const {
        std::vector<std::string> out;
        for (const auto& c : batch.calls)
            if (c.rfind("quad", 0) == 0)
                out.push_back(c);
        return out;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : batch.calls)
            n += c == call;
        return n;
    }

    FakeBatch batch;
    FakeGraphic page0, page1;
    KText font;
};

// Expected text of one quad: source rectangle, destination, zoom, blend and centre offsets, as the
// fake batch writes them. Right and bottom are one past the table's values, so 'A' with 7 and 9
// gives 8 and 10. With %g whole numbers print without a fraction.
std::string quad(double x1, double y1, double x2, double y2, double dx, double dy, double zoom = 1, double blend = 1,
                 double cx = 0, double cy = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "quad %g %g %g %g %g %g %g %g %g %g", x1, y1, x2, y2, dx, dy, zoom, blend, cx, cy);
    return buf;
}

} // namespace

TEST_F(KTextTest, LooksUpCodesAcrossBlocksAndTheFirstOfARepeatedCodeWins) {
    EXPECT_TRUE(font.hasChar('A'));
    EXPECT_TRUE(font.hasChar(0x3042));
    EXPECT_FALSE(font.hasChar('Z'));
    EXPECT_FALSE(font.hasChar(0x3042 + 1));
    EXPECT_FALSE(font.hasChar(0x10000 + 'A')); // same low bits, another block
    // The later record for 'A' has a width of 99, which must not show.
    EXPECT_EQ(font.getCharWidth('A', 0), 8);
    EXPECT_EQ(font.getCharWidth(0x3042, 1), 13);
    // A missing character adds no spacing either; for 0x3042 above, the spacing of 1 makes 12 into
    // 13.
    EXPECT_EQ(font.getCharWidth('Z', 1), 0);
    EXPECT_EQ(font.getCharWidth(0, 1), 0);
    EXPECT_EQ(font.getHeightPix(), 10);
}

TEST_F(KTextTest, ATableWithOnlyTheEndingRecordIsAnEmptyFont) {
    const KTextCharEntry empty[] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    font.setCharTable(empty);
    EXPECT_EQ(font.getHeightPix(), 0);
    EXPECT_EQ(font.getStringWidth("AB", 2, 1, 0), 0);
    font.drawStringFromLeft("AB", 0, 0, 0, 0);
    font.setCharTable(nullptr);
    EXPECT_EQ(font.getStringWidth("AB", 2, 1, 0), 0);
    font.drawNumericFromRight(42, 10, 0, 0);
    EXPECT_TRUE(quads().empty());
}

TEST_F(KTextTest, WidthsApplyKerningPageSpacingAndYOffsetOnlyWithTheExtendedTable) {
    // Plain table: page, kerning and y offset ignored.
    EXPECT_EQ(font.getStringWidth("AB", 0, 1, 0), 17);
    font.drawStringFromLeft("AB", 0, 0, 0, 0);
    EXPECT_EQ(quads(), (std::vector<std::string>{quad(0, 0, 8, 10, 0, 0), quad(8, 0, 16, 10, 8, 0)}));

    KText::setDefaultEncoding(K_ENC_8BIT);
    batch.calls.clear();
    EXPECT_EQ(font.getStringWidth("AB", 0, 1, 0), 16);  // kerning -1 before "B"
    EXPECT_EQ(font.getStringWidth("BA", 0, 1, 0), 17);  // never before the first character
    // Spacing goes after both characters and the scale covers the sum: (8 + 1 - 1 + 9 + 1) * 2 =
    // 36.
    EXPECT_EQ(font.getStringWidth("AB", 1, 2, -1), 36); // spacing and scale
    EXPECT_EQ(font.getCharWidth('B', 0), 8);            // its own kerning
    EXPECT_EQ(font.getCharKerning('B'), -1);
    EXPECT_EQ(font.getNCharWidth("ABAB", 2, 0, 1), 16);
    font.setPageSpacing(1, 2.5f);
    font.setPageSpacing(8, 100); // ignored
    // The 2.5 of page 1 is added to the advance of "B" alone: 16 + 2.5.
    EXPECT_EQ(font.getStringWidth("AB", 0, 1, 0), 18.5f);
    font.drawStringFromLeft("AB", 0, 0, 0, 0);
    // "B" starts at 8 - 1 = 7, lowered by its y offset of 2. The page spacing follows the glyph,
    // so it does not move it.
    EXPECT_EQ(quads(), (std::vector<std::string>{quad(0, 0, 8, 10, 0, 0), quad(8, 0, 16, 10, 7, 2)}));
}

TEST_F(KTextTest, SpaceExtraWidthMovesTheDrawnPenButNotTheMeasuredWidth) {
    const float before = font.getStringWidth("A A", 0, 1, 0);
    font.setSpaceExtraWidth(3);
    EXPECT_EQ(font.getStringWidth("A A", 0, 1, 0), before);
    font.drawStringFromLeft("A A", 10, 5, 0, 0);
    const auto q = quads();
    ASSERT_EQ(q.size(), 3u);
    // The pen passes "A" (8), the space (4) and the extra 3. The space itself is a quad too, so
    // the second "A" is the third entry.
    EXPECT_EQ(q[2], quad(0, 0, 8, 10, 10 + 8 + 4 + 3, 5));
}

TEST_F(KTextTest, SwitchesTheBatchOnlyWhenThePageChanges) {
    KText::setDefaultEncoding(K_ENC_8BIT);
    font.drawStringFromLeft("AA BB A", 0, 0, 0, 0);
    // Pages: A A ' ' (0), B B (1), ' ' A (0).
    EXPECT_EQ(count("beginBatch"), 3);
    EXPECT_EQ(count("endBatch"), 3);
    EXPECT_EQ(quads().size(), 7u);
    EXPECT_EQ(batch.calls.back(), "endBatch");
}

TEST_F(KTextTest, DrawsNumbersAsEightBitText) {
    KText::setDefaultEncoding(K_ENC_WIDE); // numbers ignore the default encoding
    font.drawNumericFromLeft(-42, 0, 0, 0);
    // The pen moves by 5 for the dash and 6 for the first digit: 0, 5, 11. The dash has a kerning
    // of 3, which does not count on a first character.
    EXPECT_EQ(quads(), (std::vector<std::string>{quad(20, 0, 25, 10, 0, 0), quad(25, 0, 31, 10, 5, 0),
                                                 quad(31, 0, 37, 10, 11, 0)}));
    batch.calls.clear();
    // The widest 64-bit values fit the number buffer.
    font.drawNumericFromLeft(-9223372036854775807L - 1, 0, 0, 0);
    // "-9223372036854775808": the font has "-", "2" three times and "4".
    EXPECT_EQ(quads().size(), 5u);
}

TEST_F(KTextTest, RightAlignedTextEndsTheLastAdvanceExactlyAtX) {
    font.drawStringFromRight("AA", 100, 0, 0);
    // Drawing runs from the last character to the first, subtracting each advance from x: 100 - 8
    // = 92, then 84. The first recorded quad is the last letter.
    EXPECT_EQ(quads(), (std::vector<std::string>{quad(0, 0, 8, 10, 92, 0), quad(0, 0, 8, 10, 84, 0)}));
    batch.calls.clear();
    font.drawNumericFromRight(42, 100, 0, 1);
    // Spacing counts after the last digit as well: 100 - 6 - 1 = 93, then 93 - 6 - 1 = 86.
    EXPECT_EQ(quads(), (std::vector<std::string>{quad(31, 0, 37, 10, 93, 0), quad(25, 0, 31, 10, 86, 0)}));
}

TEST_F(KTextTest, CentresOnTheIntegerAndFloatGrids) {
    font.drawStringCentered("AA", 0, 21, 0, 0); // width 16: (21 - 16) / 2 = 2
    EXPECT_EQ(quads().front(), quad(0, 0, 8, 10, 2, 0));
    batch.calls.clear();
    font.drawStringCenteredF("AA", 0, 21, 0, 0);
    // The float form keeps the half pixel and passes minus half the glyph size, -4 and -5 for 8 by
    // 10, as centre offsets.
    EXPECT_EQ(quads().front(), quad(0, 0, 8, 10, 2.5, 0, 1, 1, -4, -5));
    batch.calls.clear();
    font.drawNumericCentered(42, 0, 20, 3, 0); // width 12
    EXPECT_EQ(quads().front(), quad(25, 0, 31, 10, 4, 3));
}

TEST_F(KTextTest, IntegerDrawsRoundThePenHalfUpAndScaledDrawsGrowFromTheTopLeft) {
    font.drawStringFromLeft("AA", 0, 0, 0.5f, 0);
    EXPECT_EQ(quads()[1], quad(0, 0, 8, 10, 9, 0)); // 8.5 rounds up
    batch.calls.clear();
    font.setBlend(0.5f);
    // The second pen is 1.25 + 8 * 2 = 17.25. The source rectangle stays the same and the zoom of
    // 2 does the enlarging, with centre offsets taken from the unscaled glyph.
    font.drawStringFromLeftF("AA", 1.25f, 2, 0, 2, 0);
    EXPECT_EQ(quads(), (std::vector<std::string>{quad(0, 0, 8, 10, 1.25, 2, 2, 0.5, -4, -5),
                                                 quad(0, 0, 8, 10, 17.25, 2, 2, 0.5, -4, -5)}));
}

namespace {
struct CallbackLog {
    std::vector<std::string> events;
    FakeBatch* batch = nullptr;
};
// Adds " open!" when called inside an open batch. The expected strings lack it, so the comparisons
// also prove that the batch is closed around each phase.
void logCursor(KTextFace*, void* user, int phase, float l, float t, float r, float b) {
    auto* log = static_cast<CallbackLog*>(user);
    char buf[96];
    std::snprintf(buf, sizeof buf, "phase %d %g %g %g %g%s", phase, l, t, r, b, log->batch->open ? " open!" : "");
    log->events.push_back(buf);
}
} // namespace

TEST_F(KTextTest, ClippedDrawingCutsGlyphsToTheBoxAndCallsTheCursorPhases) {
    CallbackLog log;
    log.batch = &batch;
    // Box (4, 2)-(20, 8); the text starts at x 0, so "A" loses 4 columns on
    // the left and "A" at 8 loses its right part past 20; rows are cut to 6.
    font.drawStringClipped("AAA", 4, 2, 20, 8, -4, -2, 0, 1, logCursor, &log, 0);
    EXPECT_EQ(quads(),
              (std::vector<std::string>{quad(4, 2, 8, 8, 4, 2), quad(0, 2, 8, 8, 8, 2), quad(0, 2, 4, 8, 16, 2)}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"phase 0 8 2 16 8", "phase 1 8 2 16 8", "phase 2 8 2 16 8"}));

    // The glyph at x 24 reaches the right limit 20 and ends the drawing, so
    // the cursor on it is never met.
    batch.calls.clear();
    log.events.clear();
    font.drawStringClipped("AAAA", 0, 0, 20, 50, 0, 0, 0, 3, logCursor, &log, 0);
    EXPECT_EQ(quads().size(), 3u);
    EXPECT_TRUE(log.events.empty());
    // The limits are the larger corners: a box given backwards is empty.
    batch.calls.clear();
    font.drawStringClipped("AAAA", 0, 0, -5, -5, 0, 0, 0, -1, nullptr, nullptr, 0);
    EXPECT_TRUE(quads().empty());
}

TEST_F(KTextTest, ACursorAfterTheLastCharacterIsShownOnTheEndingSpace) {
    CallbackLog log;
    log.batch = &batch;
    font.drawStringClipped("AA", 0, 0, 100, 50, 0, 0, 0, 2, logCursor, &log, 0);
    EXPECT_EQ(quads().size(), 2u); // the ending space is not drawn
    // Two advances of 8 put the cursor at 16, and the space's advance of 4 ends it at 20.
    EXPECT_EQ(log.events, (std::vector<std::string>{"phase 0 16 0 20 10", "phase 1 16 0 20 10", "phase 2 16 0 20 10"}));
    // No cursor met: no call at all.
    log.events.clear();
    font.drawStringClipped("AA", 0, 0, 100, 50, 0, 0, 0, 7, logCursor, &log, 0);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(KTextTest, FindsCharacterPositionsAndIndices) {
    int l = -1, r = -1;
    EXPECT_TRUE(font.getCharPosition("AB", 10, 0, 2, 0, 1, l, r, 0));
    EXPECT_EQ(l, 20);
    EXPECT_EQ(r, 29);
    EXPECT_TRUE(font.getCharPosition("AB", 10, 0, 2, 0, 2, l, r, 0)); // the length: the space's advance
    EXPECT_EQ(l, 29);
    EXPECT_EQ(r, 33);
    EXPECT_FALSE(font.getCharPosition("AB", 10, 0, 2, 0, 3, l, r, 0));
    // On failure both edges fall back to the x passed in, without the offset of 2.
    EXPECT_EQ(l, 10);
    EXPECT_EQ(r, 10);

    struct Case {
        int askedX;
        bool clamp;
        int index;
    };
    // The text starts at 10, so "A" covers 10 to 17, "B" 18 to 26 and the ending space 27 to 30.
    // Outside that range clamp picks the nearer end, and without it the answer is -1.
    const Case cases[] = {{5, true, 0},    {5, false, -1}, {10, false, 0}, {17, false, 0},
                          {18, false, 1},  {26, false, 1}, {27, false, 2}, {30, false, 2},
                          {31, false, -1}, {31, true, 2},  {500, true, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(font.getCharIndexAt("AB", 10, 0, 0, 0, c.askedX, c.clamp, 0), c.index) << c.askedX << " " << c.clamp;
    EXPECT_EQ(font.getCharIndexAtF("AB", 10, 0, 0, 0, 17.5f, false, 0), 0);
}

TEST_F(KTextTest, MultilineOperationsUseTheSharedLayoutWithTheFontHeight) {
    font.setLineSpacing(2);
    // "AA AA" in a box 20 wide: two lines of height 10 with 2 between.
    EXPECT_EQ(font.getMultilineHeight("AA AA", 0, 20, 100, 0, 0, -1), 22);
    EXPECT_EQ(font.getMultilineWidth("AA AA", 0, 20, 100, 0, 0, -1), 16);
    font.drawMultiline("AA AA", 0, 20, 100, 0, 0, -1);
    const auto q = quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[2], quad(0, 0, 8, 10, 0, 112));
    int l, t, r, b;
    EXPECT_TRUE(font.getMultilineCharPosition("AA AA", 0, 100, 20, 200, 0, 0, 0, 0, 4, l, t, r, b, -1));
    EXPECT_EQ(l, 8);
    // Measured from the box top: the 100 passed in is not part of it.
    EXPECT_EQ(t, 12);
    EXPECT_EQ(font.getMultilineCharIndexAt("AA AA", 0, 100, 20, 200, 0, 0, 0, 0, 9, 13, -1), 4);
}

TEST_F(KTextTest, ColourAndAlphaModeReachEveryPage) {
    font.setColor(0.5f, 0.25f, 1, 0.75f);
    font.setAlphaMode(3);
    for (FakeGraphic* g : {&page0, &page1}) {
        EXPECT_EQ(g->colour[0], 0.5f);
        EXPECT_EQ(g->colour[3], 0.75f);
        EXPECT_EQ(g->alphaMode, 3);
    }
    // A page added after the calls still gets both values, so the font must remember them.
    FakeGraphic later;
    font.setPageGraphic(&later, 2);
    font.setPageGraphic(&later, 9); // ignored
    EXPECT_EQ(later.colour[1], 0.25f);
    EXPECT_EQ(later.alphaMode, 3);
}
