/*
 * Writes bitmap font descriptions as XML files, loads them into fonts and checks what was kept:
 * metrics, page images, character records and the text face used for measuring. Page images come
 * from an image manager that all fonts share through a static pointer, so the fixture must set it
 * before a font loads and clear it afterwards. Reading goes from the root's attributes through the
 * planes to the character table, and a failure part way leaves the earlier values readable. A null
 * text face is how the tests recognise a failed load.
 */
#include "framework/graphics/QuillFont.h"

#include "engine/text/KTrueText.h"
#include "framework/graphics/ImageFixtures.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

using imagefixtures::TestImageManager;
using Quill::QuillFont;
using Quill::QuillImage;
using testsupport::TempFolder;

namespace {

// A description that exercises every attribute: a plane id out of range, a
// second plane for page 0, a character without a page and one on page 8.
// The reader takes a file as UTF-8 when it starts with the byte order mark.
const char* const kDescription = "\xEF\xBB\xBF"
                                 R"(<?xml version="1.0" encoding="utf-8"?>
<BitmapFont ascent="20" descent="5" kerning="1" size="14" style="Bold" name="Quill Sans" height="30">
  <ImagePlanes>
    <Plane id="0" path="page0.png"/>
    <Plane id="8" path="missing.png"/>
    <Plane id="0" path="page1.png"/>
    <Plane path="no-id.png"/>
    <Plane id="1" path="page1.png"/>
  </ImagePlanes>
  <FontTable>
    <Char code="A" sx1="1.5" sy1="2.2" sx2="10.1" sy2="20.0" advance="9.2"/>
    <Char code="B" graphic_id="8" sx1="11" sy1="0" sx2="19" sy2="9" advance="8" x_offset="-1.5" y_offset="2.5"/>
    <Char code="Ж" graphic_id="1" sx1="x" advance="7"/>
    <Char code="A" advance="40"/>
  </FontTable>
</BitmapFont>
)";

// Fonts are locals of the test bodies, so they are destroyed before TearDown runs and before the
// image manager goes.
class QuillFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests measure wide strings, so the engine's default encoding has to be wide before a
        // font is made. The setting is global, which is why TearDown resets it.
        KText::setDefaultEncoding(K_ENC_WIDE);
        QuillFont::SetImageManager(&images);
        // The two pages differ in size so that a page's width shows which file it came from.
        imagefixtures::writeSolid(folder.file("page0.png"), 32, 32);
        imagefixtures::writeSolid(folder.file("page1.png"), 16, 16);
    }
    void TearDown() override {
        // The static pointer must not outlive the fixture's manager, which is destroyed right
        // after this.
        QuillFont::SetImageManager(nullptr);
        KText::resetDefaults();
    }
    // Returns the wide path the font constructor takes. Writing under a name used before replaces
    // that file, as the metrics test does for each case.
    std::wstring write(const std::string& name, const std::string& text) {
        testsupport::writeFile(folder.file(name), text);
        return Quill::NarrowToWide(folder.file(name));
    }

    TempFolder folder;
    TestImageManager images;
};

} // namespace

TEST_F(QuillFontTest, ReadsADescriptionIntoMetricsPagesAndCharacterRecords) {
    QuillFont font(write("font.xml", kDescription));
    ASSERT_NE(dynamic_cast<KText*>(font.GetTextFace()), nullptr);
    // The font adds 2 to the ascent of 20 in the file. Leading is what remains of the height: 30 -
    // 22 - 5 = 3.
    EXPECT_EQ(font.GetAscent(), 22);
    EXPECT_EQ(font.GetDescent(), 5);
    EXPECT_EQ(font.GetLeading(), 3);
    EXPECT_EQ(font.GetHeight(), 30);
    EXPECT_EQ(font.GetKerning(), 1);
    EXPECT_EQ(font.GetPointSize(), 14);
    EXPECT_EQ(font.GetName(), L"Quill Sans");
    EXPECT_EQ(font.GetStyle(), L"Bold");

    // The first plane 0 keeps its page; id 8 is passed over.
    ASSERT_NE(font.GetPageImage(0), nullptr);
    // A width of 32 means page0.png; the second plane with id 0 would have brought the 16 of
    // page1.png.
    EXPECT_EQ(font.GetPageImage(0)->GetWidth(), 32);
    ASSERT_NE(font.GetPageImage(1), nullptr);
    EXPECT_EQ(font.GetPageImage(1)->GetWidth(), 16);

    struct Expected {
        int32_t code;
        int16_t x1, y1, x2, y2, advance;
        int32_t page, kerning, yOffset;
    };
    // The first corner is rounded down and the second up, so the box covers the whole glyph: 1.5
    // and 10.1 become 1 and 11. Advances and offsets go up too: 9.2 to 10, -1.5 to -1, 2.5 to 3.
    // Text that is no number reads as 0, and so does a missing page id. Page 8 stays in its record
    // although no such page was loaded, and the repeated "A" keeps a record of its own, in file
    // order.
    const Expected expected[] = {
        {'A', 1, 2, 11, 20, 10, 0, 0, 0},
        {'B', 11, 0, 19, 9, 8, 8, -1, 3},
        {0x416, 0, 0, 0, 0, 7, 1, 0, 0},
        {'A', 0, 0, 0, 0, 40, 0, 0, 0},
    };
    const auto& records = font.GetCharRecords();
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i) {
        const KTextCharEntry& r = records[i];
        const Expected& e = expected[i];
        EXPECT_EQ(r.code, e.code) << i;
        EXPECT_EQ(r.x1, e.x1) << i;
        EXPECT_EQ(r.y1, e.y1) << i;
        EXPECT_EQ(r.x2, e.x2) << i;
        EXPECT_EQ(r.y2, e.y2) << i;
        EXPECT_EQ(r.advance, e.advance) << i;
        EXPECT_EQ(r.height, 0) << i;
        EXPECT_EQ(r.page, e.page) << i;
        EXPECT_EQ(r.kerning, e.kerning) << i;
        EXPECT_EQ(r.yOffset, e.yOffset) << i;
    }
}

TEST_F(QuillFontTest, MetricsBeyondThe32BitRangeArePinnedWithALogLine) {
    // Each step is limited on its own. In the first row the descent is cut to 2147483647, the
    // ascent becomes -2147483646, and the leading 0 + 2147483646 - 2147483647 = -1 then fits. In
    // the third the leading itself overflows and is pinned. The last row shows lenient number
    // reading: a leading space, a plus sign and trailing letters are accepted without a warning.
    const struct {
        const char* attributes;
        int ascent, descent, height, leading;
        bool logged;
    } cases[] = {
        {R"(ascent="-2147483648" descent="2147483648")", -2147483646, 2147483647, 0, -1, true},
        {R"(ascent="2147483647" descent="-5" height="10")", 2147483647, -5, 10, -2147483632, true},
        {R"(ascent="0" descent="-2147483648" height="2147483647")", 2, -2147483648, 2147483647, 2147483647, true},
        {R"(ascent=" +20x" descent="5" height="30")", 22, 5, 30, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // A capture for each case, so a warning from an earlier row cannot satisfy a later one.
        imagetest::LogCapture log;
        // With no characters this font fails to load, but its metrics were read first and can
        // still be checked.
        QuillFont font(write("metrics.xml", std::string("<BitmapFont ") + c.attributes + "/>"));
        EXPECT_EQ(font.GetAscent(), c.ascent);
        EXPECT_EQ(font.GetDescent(), c.descent);
        EXPECT_EQ(font.GetHeight(), c.height);
        EXPECT_EQ(font.GetLeading(), c.leading);
        EXPECT_EQ(log.contains("Quill::QuillFont::ParseXMLFile : WARNING : "), c.logged);
    }
}

TEST_F(QuillFontTest, MeasuresThroughTheBoundBitmapFace) {
    QuillFont font(write("font.XML", kDescription)); // the extension test ignores case
    ASSERT_NE(font.PrepareText(), nullptr);
    EXPECT_TRUE(font.GetTextFace()->hasChar('A'));
    // Each glyph advances by its record plus the font's kerning of 1; the
    // first "A" record wins over the second.
    EXPECT_EQ(font.StringWidth(L"AA"), 22);
    EXPECT_EQ(font.CharWidth(L'A'), 10); // the record's advance
    EXPECT_EQ(font.CharWidth(L'Q'), 0);  // not in the font: the engine's width
    font.SetKerning(3);
    // The new kerning applies to text already measured once: 2 * (10 + 3) = 26.
    EXPECT_EQ(font.StringWidth(L"AA"), 26);
    // The font's single kerning value answers for the pair; the -1 in the record of "B" does not
    // enter.
    EXPECT_EQ(font.GetKerning(L'A', L'B'), 3);
    font.SetPointSize(40); // a bitmap font keeps its size
    EXPECT_EQ(font.GetPointSize(), 14);
}

TEST_F(QuillFontTest, FailsOnMissingFilesAndPagesKeepingWhatWasRead) {
    QuillFont missing(Quill::NarrowToWide(folder.file("nothing.xml")));
    EXPECT_EQ(missing.GetTextFace(), nullptr);
    // Without a face the widths are -1, which keeps a failed font apart from the 0 of a character
    // the font lacks.
    EXPECT_EQ(missing.StringWidth(L"A"), -1);
    EXPECT_EQ(missing.CharWidth(L'A'), -1);

    // Id 2 is a usable page, so its missing picture fails the load, whereas the missing picture of
    // id 8 in the full description is passed over.
    const std::string noPage = R"(<BitmapFont height="12"><ImagePlanes><Plane id="2" path="gone.png"/>
        </ImagePlanes><FontTable><Char code="A" advance="5"/></FontTable></BitmapFont>)";
    QuillFont font(write("nopage.xml", noPage));
    EXPECT_EQ(font.GetTextFace(), nullptr);
    EXPECT_EQ(font.GetHeight(), 12);
    EXPECT_TRUE(font.GetCharRecords().empty()); // the table comes after the failing page

    // A page path that climbs out of the data folder is refused like a
    // missing page.
    const std::string escape = R"(<BitmapFont><ImagePlanes><Plane id="0" path="../../../../etc/x.png"/>
        </ImagePlanes></BitmapFont>)";
    // Load is called on a font that has already failed once, and it reports the new failure
    // through its return value.
    EXPECT_FALSE(font.Load(write("escape.xml", escape)));
}

// Random bytes or a description without characters would leave every text
// blank without a word; such a font fails to load like a missing one.
TEST_F(QuillFontTest, ADescriptionWithoutGlyphsFailsToLoad) {
    // One file that is no XML, one without a character table and one whose table is empty; all
    // three must end in the same log line.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random.xml", "\x8f\x12q\xe3 7<\x01\xfe z"},
        {"metrics.xml", R"(<BitmapFont height="12" ascent="9"/>)"},
        {"empty_table.xml", R"(<BitmapFont height="12"><FontTable></FontTable></BitmapFont>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        imagetest::LogCapture log;
        QuillFont font(write(c.name, c.bytes));
        EXPECT_EQ(font.GetTextFace(), nullptr);
        EXPECT_TRUE(log.contains("Quill::QuillFont::ParseXMLFile :XML Font Loading Error:No glyphs in "));
    }
}

TEST_F(QuillFontTest, WithoutAnImageManagerPlanesAreSkipped) {
    // Undoes what SetUp installed, before the font is made, because planes are loaded while the
    // description is read.
    QuillFont::SetImageManager(nullptr);
    QuillFont font(write("font.xml", kDescription));
    ASSERT_NE(font.GetTextFace(), nullptr);
    EXPECT_EQ(font.GetPageImage(0), nullptr);
    // Character records do not depend on pages: all four are kept, and the face is still made.
    EXPECT_EQ(font.GetCharRecords().size(), 4u);
}

TEST_F(QuillFontTest, ABrokenDescriptionKeepsWhatWasReadBeforeTheError) {
    // The first character is complete before the markup breaks, and one glyph is enough for the
    // font to count as loaded.
    QuillFont font(write("broken.xml", R"(<BitmapFont height="9"><FontTable><Char code="A" advance="5"/><Char <<<)"));
    EXPECT_NE(font.GetTextFace(), nullptr);
    EXPECT_EQ(font.GetHeight(), 9);
    EXPECT_EQ(font.GetCharRecords().size(), 1u);
}

TEST_F(QuillFontTest, CopiesShareBitmapPagesAndAreBlack) {
    QuillFont font(write("font.xml", kDescription));
    // Set before copying, to show that a style changed after loading is carried over too.
    font.SetBold(true);
    QuillImage* page = font.GetPageImage(0);
    // The caller owns the copy. It gets the same page image, not a second load of the file.
    std::unique_ptr<QuillFont> copy(font.Duplicate());
    EXPECT_EQ(copy->GetPageImage(0), page);
    EXPECT_EQ(copy->GetCharRecords().size(), font.GetCharRecords().size());
    EXPECT_EQ(copy->GetColor().red, 0);
    EXPECT_EQ(copy->GetColor().alpha, 255);
    // Still 22, so the 2 added to the ascent on reading is not added again by copying.
    EXPECT_EQ(copy->GetAscent(), 22);
    EXPECT_TRUE(copy->IsBold());
    EXPECT_EQ(copy->StringWidth(L"AA"), 22);
    font.Load(Quill::NarrowToWide(folder.file("nothing.xml"))); // the source lets its pages go
    // The copy has its own hold on the page, so it keeps the image after the source's failed
    // reload has released it.
    EXPECT_EQ(copy->GetPageImage(0), page);
}
