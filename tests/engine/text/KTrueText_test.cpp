/*
 * Checks KTrueText, which renders the glyphs of a font file into page pictures and draws text from
 * them through the batch. The static character set decides which glyphs a font renders, so tests
 * that need other characters choose it before they give a font its size or measure with it. Fake
 * pictures from the graphic factory keep their pixels, which lets the helpers check the place and
 * the ink of a glyph. Factory, batch and set are static, so the fixture puts them back after each
 * test.
 */
#include "engine/text/KTrueText.h"

#include "engine/system/KMiscTools.h"
#include "platform/system/Folders.h"
#include "support/FakeGraphic.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using testsupport::FakeBatch;
using testsupport::FakeGraphic;

namespace {

std::string systemFont(const char* name) {
    return plat::fontsFolder() + "/" + name;
}

// Makes the pages FakeGraphic objects, which the helpers rely on when they cast back and read the
// pixels.
KGraphic* makeFake() {
    return new FakeGraphic();
}

class KTrueTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        KTrueText::resetCharacterSet();
        KTrueText::setGraphicFactory(&makeFake);
        KGlyphFace::setTextBatch(&batch);
        batch.calls.clear();
    }
    void TearDown() override {
        KGlyphFace::setTextBatch(nullptr);
        KTrueText::setGraphicFactory(nullptr);
        KTrueText::resetCharacterSet();
    }
    std::vector<std::string> quads() const {
        std::vector<std::string> out;
        for (const auto& c : batch.calls)
            if (c.rfind("quad", 0) == 0)
                out.push_back(c);
        return out;
    }
    // The source rectangle and destination of a recorded quad.
    static std::vector<double> numbers(const std::string& quad) {
        // Skips "quad " and gives the fields by index: 0 to 3 source rectangle, 4 and 5
        // destination, 6 zoom, 7 blend, 8 and 9 centre offsets.
        std::istringstream in(quad.substr(5));
        std::vector<double> v;
        double d;
        while (in >> d)
            v.push_back(d);
        return v;
    }
    // Returns null for a code without a glyph; callers that use the result directly count on the
    // code being in the set and fitting on a page.
    static const KTrueTextGlyph* glyphOf(const KTrueText& font, uint32_t code) {
        for (const auto& g : font.getGlyphs())
            if (uint32_t(g.code) == code)
                return &g;
        return nullptr;
    }

    FakeBatch batch;
};

// Every glyph lies inside its page picture, and the pages hold its pixels.
void expectGlyphsInsidePages(const KTrueText& font) {
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_GT(font.getPageCount(), 0);
    ASSERT_LE(font.getPageCount(), KTrueText::kMaxPages);
    for (const auto& g : font.getGlyphs()) {
        auto* page = dynamic_cast<FakeGraphic*>(font.getPage(g.page));
        ASSERT_NE(page, nullptr) << g.code;
        // A drawn quad ends at texRight + 1, so that extra column must still lie inside the
        // picture; the row below is held to the same rule.
        EXPECT_LE(g.texRight + 1, float(page->width)) << g.code;
        EXPECT_LE(g.texBottom + 1, float(page->height)) << g.code;
        EXPECT_GE(g.texLeft, 0);
        EXPECT_GE(g.texTop, 0);
    }
}

// Sum of the alpha inside a glyph's place in its page.
int inkOf(const KTrueText& font, const KTrueTextGlyph& g) {
    // The alpha is the top byte of each pixel and a row is page->width long. The cast is unchecked
    // here, so callers run expectGlyphsInsidePages first.
    auto* page = dynamic_cast<FakeGraphic*>(font.getPage(g.page));
    int ink = 0;
    for (int y = int(g.texTop); y < int(g.texBottom); ++y)
        for (int x = int(g.texLeft); x < int(g.texRight); ++x)
            ink += int(page->pixels[size_t(y) * size_t(page->width) + size_t(x)] >> 24);
    return ink;
}

} // namespace

TEST_F(KTrueTextTest, ASizeOf12IsASixteenPixelEmAt96Dpi) {
    KTrueText font(systemFont("arial.ttf").c_str());
    ASSERT_TRUE(font.isOpen());
    struct Case {
        int size, em;
    };
    // A size is in points: 12 * 96 / 72 = 16, 24 gives 32 and 9 gives 12. Size 0 would give no em,
    // so 1 is the least.
    for (const Case& c : {Case{12, 16}, Case{24, 32}, Case{9, 12}, Case{0, 1}}) {
        font.setHeightPix(c.size);
        EXPECT_EQ(font.getEmPixels(), c.em) << c.size;
    }
    font.setHeightPix(12);
    EXPECT_GE(font.getHeightPix(), 16);
    EXPECT_LE(font.getHeightPix(), 22);
    EXPECT_EQ(font.getCharKerning('A'), 0);
}

TEST_F(KTrueTextTest, AFontMadeBeforeAnySetRendersTheDefaultCharacters) {
    KTrueText font(systemFont("arial.ttf").c_str());
    const auto set = KTrueText::getCharacterSet();
    // Codes 32 to 255 are 224 characters, and U+FFFD makes 225.
    ASSERT_EQ(set.size(), 225u);
    EXPECT_EQ(set.front(), 32u);
    EXPECT_EQ(set[223], 255u);
    EXPECT_EQ(set.back(), 0xFFFDu);
    EXPECT_EQ(font.getDefaultEncoding(), K_ENC_8BIT);
    EXPECT_GT(font.getStringWidth("Hello", 0, 1, -1), 0); // builds the pages at the default size
    EXPECT_EQ(font.getEmPixels(), 16);
    EXPECT_EQ(font.getGlyphs().size(), 225u);
    expectGlyphsInsidePages(font);
    EXPECT_GT(inkOf(font, *glyphOf(font, 0xE9)), 0); // "é" was rendered
    EXPECT_EQ(inkOf(font, *glyphOf(font, ' ')), 0);
}

TEST_F(KTrueTextTest, TheSetAddsTheTextsCharactersUpTo2048) {
    const wchar_t* russian = L"Привет, мир";
    const void* texts[] = {russian};
    EXPECT_TRUE(KTrueText::setCharacterSet(1, texts, K_ENC_WIDE));
    auto set = KTrueText::getCharacterSet();
    // A base of 97 replaces the 225 defaults once a set is given; comma and space are already in
    // it.
    EXPECT_EQ(set.size(), 97u + 7u); // "Привет, мир" has seven distinct letters
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_EQ(set.back(), 0xFFFDu);

    // 3000 distinct ideographs, a byte order mark and controls: the set
    // fills up to 2048 and reports the rest left out.
    std::wstring many = L"\uFEFF\t";
    for (wchar_t c = 0x4E00; c < 0x4E00 + 3000; ++c)
        many += c;
    texts[0] = many.c_str();
    EXPECT_FALSE(KTrueText::setCharacterSet(1, texts, K_ENC_WIDE));
    set = KTrueText::getCharacterSet();
    EXPECT_EQ(set.size(), 2048u);
    EXPECT_EQ(std::count(set.begin(), set.end(), 0xFEFFu), 0);
    EXPECT_EQ(std::count(set.begin(), set.end(), uint32_t('\t')), 0);
    // The 97 base characters leave 1951 places, so the ideographs 0x4E00 to 0x4E00 + 1950 fit and
    // U+FFFD keeps the last place, index 2047.
    EXPECT_EQ(set[2046], 0x4E00u + 1950); // the last ideograph that fitted, before U+FFFD

    // Sets are never merged: a new call starts again.
    texts[0] = L"abc";
    EXPECT_TRUE(KTrueText::setCharacterSet(1, texts, K_ENC_WIDE));
    EXPECT_EQ(KTrueText::getCharacterSet().size(), 97u);
}

TEST_F(KTrueTextTest, BuildsPagesFromBothFreeFontsAtSeveralSizes) {
    // A wide set: Latin, Greek, Cyrillic, symbols and ideographs that the
    // fonts lack (those show the .notdef glyph).
    std::wstring all;
    for (wchar_t c = 0xA0; c < 0x250; ++c)
        all += c;
    for (wchar_t c = 0x370; c < 0x530; ++c)
        all += c;
    for (wchar_t c = 0x2190; c < 0x2300; ++c)
        all += c;
    for (wchar_t c = 0x4E00; c < 0x4E40; ++c)
        all += c;
    const void* texts[] = {all.c_str()};
    // The ranges hold 1312 characters, which together with the base stay under 2048, so none is
    // left out.
    KTrueText::setCharacterSet(1, texts, K_ENC_WIDE);
    for (const char* name : {"arial.ttf", "verdana.ttf"}) {
        for (int size : {6, 12, 19, 30, 48}) {
            KTrueText font(systemFont(name).c_str());
            ASSERT_TRUE(font.isOpen()) << name;
            font.setHeightPix(size);
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            expectGlyphsInsidePages(font);
            EXPECT_GT(inkOf(font, *glyphOf(font, 0x416)), 0); // "Ж"
            // Pages of small fonts stay small.
            if (font.getHeightPix() < 20) {
                EXPECT_LE(dynamic_cast<FakeGraphic*>(font.getPage(0))->width, 256);
            }
        }
    }
}

TEST_F(KTrueTextTest, PagesHoldGlyphsLargerThanAPageRow) {
    // At this size single glyphs are nearly as wide and tall as a page, so
    // rows and pages end after one or two glyphs.
    KTrueText font(systemFont("verdana.ttf").c_str());
    font.setHeightPix(250);
    expectGlyphsInsidePages(font);
    // A size of 250 is an em of about 333 pixels, so the 225 default characters use up the page
    // limit.
    EXPECT_EQ(font.getPageCount(), KTrueText::kMaxPages);
}

namespace {
struct LogFile {
    // The process id keeps runs side by side from sharing a file.
    std::string path =
        (std::filesystem::temp_directory_path() / ("quill_truetext_log_" + std::to_string(getpid()) + ".txt")).string();
    LogFile() {
        KMiscTools::openLogFile(path.c_str(), "truetext", "test");
        KMiscTools::log("%s", kMark);
    }
    ~LogFile() { std::filesystem::remove(path); }
    // What was logged since the capture began (the log also replays lines
    // written before it was opened).
    std::string text() const {
        // Reads the file while the log is still open, so it counts on each logged line reaching
        // the file at once. Searching for the last mark skips the replayed lines.
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        const std::string all = s.str();
        const size_t mark = all.rfind(kMark);
        return mark == std::string::npos ? all : all.substr(mark);
    }
    static constexpr const char* kMark = "-- truetext capture --";
};
} // namespace

TEST_F(KTrueTextTest, GlyphsBeyondEightPagesAreLeftOutWithOneWarning) {
    std::wstring all;
    // 1900 characters and the base stay below 2048, so what is lost is lost to the page limit and
    // not to the set.
    for (wchar_t c = 0x100; c < 0x100 + 1900; ++c)
        all += c;
    const void* texts[] = {all.c_str()};
    KTrueText::setCharacterSet(1, texts, K_ENC_WIDE);
    // Must come before the pages are built, because the warning is logged then.
    LogFile log;
    KTrueText font(systemFont("verdana.ttf").c_str());
    font.setHeightPix(60);
    EXPECT_EQ(font.getPageCount(), 8);
    expectGlyphsInsidePages(font);
    EXPECT_LT(font.getGlyphs().size(), KTrueText::getCharacterSet().size());
    const std::string text = log.text();
    const std::string warning = "maximum graphics per font reached, some characters will be missing, WARNING.";
    ASSERT_NE(text.find(warning), std::string::npos);
    EXPECT_EQ(text.find(warning), text.rfind(warning));
    // A character that did not fit draws as the fallback glyph: here the
    // first one, since U+FFFD itself came too late in the set to fit.
    font.drawStringFromLeft(L"\u07FF", 0, 0, 0, K_ENC_WIDE);
    ASSERT_EQ(quads().size(), 1u);
}

TEST_F(KTrueTextTest, CharactersOutsideTheSetDrawAsTheReplacementGlyphAndTheByteOrderMarkAsNothing) {
    KTrueText font(systemFont("arial.ttf").c_str());
    font.setHeightPix(12);
    // True although the set lacks this character, because the replacement glyph stands in for it.
    EXPECT_TRUE(font.hasChar(0x3042));
    EXPECT_FALSE(font.hasChar(0xFEFF));
    font.drawStringFromLeft(L"\u3042\uFEFF\uFFFD", 0, 0, 0, K_ENC_WIDE);
    const auto q = quads();
    ASSERT_EQ(q.size(), 2u);
    const auto a = numbers(q[0]), b = numbers(q[1]);
    // Equal source rectangles mean that both characters were drawn from the same glyph.
    EXPECT_EQ(std::vector<double>(a.begin(), a.begin() + 4), std::vector<double>(b.begin(), b.begin() + 4));
    const KTrueTextGlyph* fallback = glyphOf(font, 0xFFFD);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(a[0], fallback->texLeft);
    EXPECT_EQ(a[2], fallback->texRight + 1);
    EXPECT_EQ(font.getCharWidth(0x3042, 0), fallback->advance);
}

TEST_F(KTrueTextTest, ScaledTextSpacesGlyphsFurtherWithoutEnlargingThem) {
    KTrueText font(systemFont("arial.ttf").c_str());
    font.setHeightPix(12);
    const KTrueTextGlyph* h = glyphOf(font, 'H');
    font.drawStringFromLeftF("HH", 10, 20, 0, 2, -1);
    const auto q = quads();
    ASSERT_EQ(q.size(), 2u);
    const auto first = numbers(q[0]), second = numbers(q[1]);
    EXPECT_EQ(first[4], 10 + h->left);
    EXPECT_EQ(first[5], 20 + h->top);
    // The scale of 2 stretches the advance while the zoom stays 1, so the gaps grow and the
    // letters do not; the glyph's own left and top offsets are not scaled either.
    EXPECT_EQ(second[4] - first[4], 2 * h->advance);
    EXPECT_EQ(first[6], 1); // zoom
    EXPECT_EQ(first[8], 0); // no centre offsets
    EXPECT_EQ(first[9], 0);
    // Spacing is added before scaling, for both letters.
    EXPECT_EQ(font.getStringWidth("HH", 1, 2, -1), 2 * (2 * (h->advance + 1)));
}

TEST_F(KTrueTextTest, AFileThatCannotBeOpenedGivesAnEmptyFont) {
    const std::string junk = (std::filesystem::temp_directory_path() / "quill_not_a_font.ttf").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // font opens it.
    std::ofstream(junk) << "this is not a font";
    for (const std::string& path : {std::string("/nonexistent/font.ttf"), junk}) {
        KTrueText font(path.c_str());
        EXPECT_FALSE(font.isOpen());
        font.setHeightPix(12);
        EXPECT_EQ(font.getHeightPix(), 0);
        EXPECT_EQ(font.getStringWidth("abc", 0, 1, -1), 0);
        EXPECT_FALSE(font.hasChar('a'));
        font.drawStringFromLeft("abc", 0, 0, 0, -1);
        // With a line height of 0 the layout must still come to an end.
        font.drawMultiline("abc def", 0, 100, 0, 0, 0, -1);
    }
    std::filesystem::remove(junk);
    EXPECT_TRUE(quads().empty());
}
