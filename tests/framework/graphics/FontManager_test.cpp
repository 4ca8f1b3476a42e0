/*
 * Checks how FontManager shares fonts and how those fonts relate to their text faces.
 * GetSharedFont looks a font up by path and variant and returns a counted FontRef, and PurgeFonts
 * drops the entries that no handle holds. A path that begins with "!" is read as a colour, style
 * and size specification instead of a file name. Tests that expect real widths need arial.ttf in
 * the fonts folder, while others use missing paths on purpose, since those still yield a font.
 */
#include "framework/graphics/FontManager.h"

#include "engine/text/KTrueText.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using Quill::FontManager;
using Quill::FontRef;
using Quill::QuillFont;

namespace {

std::wstring arial() {
    return Quill::GetWindowsFontsFolder() + L"arial.ttf";
}

class FontManagerTest : public ::testing::Test {
protected:
    // The character set is static state of KTrueText, shared by all tests in the process.
    // Resetting it on both sides keeps the set built by the string list test from changing what
    // other tests see.
    void SetUp() override { KTrueText::resetCharacterSet(); }
    void TearDown() override { KTrueText::resetCharacterSet(); }
    FontManager fonts;
};

} // namespace

TEST_F(FontManagerTest, SharesOneFontPerFaceAndVariantAndPurgesItWhenUnheld) {
    bool isNew = false;
    FontRef a = fonts.GetSharedFont(arial(), L"", &isNew);
    EXPECT_TRUE(isNew);
    FontRef b = fonts.GetSharedFont(arial(), L"", &isNew);
    EXPECT_FALSE(isNew);
    ASSERT_NE(a.Get(), nullptr);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a.GetEntry()->GetRefCount(), 2);
    EXPECT_GT(a->StringWidth(L"Hello"), 0);

    FontRef other = fonts.GetSharedFont(arial(), L"big");
    EXPECT_NE(other.Get(), a.Get());

    // Both entries are held here, one by a and b and the other by the variant "big", so this purge
    // must drop nothing.
    fonts.PurgeFonts();
    EXPECT_EQ(fonts.GetFontCount(), 2);
    a.Reset();
    b.Reset();
    // The first font becomes free only once both of its handles are reset; the entry held by other
    // stays, which leaves a count of 1.
    fonts.PurgeFonts();
    EXPECT_EQ(fonts.GetFontCount(), 1);
    fonts.GetSharedFont(arial(), L"", &isNew);
    EXPECT_TRUE(isNew); // loaded again after the purge
}

// Both path and variant are compared without regard to case, but the font keeps the path as the
// first request spelled it.
TEST_F(FontManagerTest, RequestsDifferingInCaseShareTheFirstRequestsPath) {
    const std::wstring first = Quill::GetWindowsFontsFolder() + L"Arial.TTF";
    FontRef a = fonts.GetSharedFont(first, L"Title");
    FontRef b = fonts.GetSharedFont(Quill::GetWindowsFontsFolder() + L"ARIAL.ttf", L"TITLE");
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->GetPath(), first);
    EXPECT_NE(a->GetTextFace(), nullptr);
}

TEST_F(FontManagerTest, AForcedPurgeLeavesHeldFontsAliveUntilTheirHandlesGo) {
    FontRef held = fonts.GetSharedFont(arial(), L"");
    // Forcing empties the manager's list at once, yet the font object itself lives on for as long
    // as held refers to it.
    fonts.PurgeFonts(true);
    EXPECT_EQ(fonts.GetFontCount(), 0);
    EXPECT_GT(held->StringWidth(L"still here"), 0);
}

TEST_F(FontManagerTest, ReadsTheColourSizeAndFlagSpecification) {
    // After the "!" come three digits each for red, green and blue, then a bold digit, a shadow
    // digit and two size digits, with one character between the groups. That character may be
    // anything: "123045067x1x1x09" reads as 123, 45, 67, bold, shadow, size 9. A specification
    // that is refused leaves white, plain, 12 point text.
    struct Case {
        const wchar_t* spec;
        bool applied;
        int red, green, blue;
        bool bold, shadow;
        int size;
    };
    const Case cases[] = {
        {L"!000000255,0,1,12", true, 0, 0, 255, false, true, 12},
        {L"!255255000,1,0,14", true, 255, 255, 0, true, false, 14},
        {L"!123045067x1x1x09", true, 123, 45, 67, true, true, 9},
        {L"!255255000,1,0,1", false, 255, 255, 255, false, false, 12},  // too short
        {L"!", false, 255, 255, 255, false, false, 12},                 // too short
        {L"!25525500a,1,0,14", false, 255, 255, 255, false, false, 12}, // not a digit
    };
    for (const Case& c : cases) {
        FontRef font = fonts.GetSharedFont(c.spec, L"");
        ASSERT_NE(font.Get(), nullptr) << Quill::WideToNarrow(c.spec);
        // Specifications name no file, so even a refused one opens comic.ttf.
        EXPECT_EQ(font->GetPath(), Quill::GetWindowsFontsFolder() + L"comic.ttf");
        EXPECT_EQ(font->GetColor().red, c.red) << Quill::WideToNarrow(c.spec);
        EXPECT_EQ(font->GetColor().green, c.green) << Quill::WideToNarrow(c.spec);
        EXPECT_EQ(font->GetColor().blue, c.blue) << Quill::WideToNarrow(c.spec);
        EXPECT_EQ(font->IsBold(), c.bold) << Quill::WideToNarrow(c.spec);
        EXPECT_EQ(font->HasShadow(), c.shadow) << Quill::WideToNarrow(c.spec);
        EXPECT_EQ(font->GetPointSize(), c.size) << Quill::WideToNarrow(c.spec);
        auto* face = dynamic_cast<KTrueText*>(font->GetTextFace());
        ASSERT_NE(face, nullptr);
        if (c.applied) {
            // Points become pixels at 4/3: 12 points give 16, and 14 give 18.67, rounded to 19.
            EXPECT_EQ(face->getEmPixels(), std::lround(c.size * 4.0 / 3)) << Quill::WideToNarrow(c.spec);
        }
    }
}

TEST_F(FontManagerTest, TrueTypeMetricsComeFromTheFace) {
    FontRef font = fonts.GetSharedFont(arial(), L"");
    font->SetPointSize(12);
    EXPECT_EQ(font->GetPointSize(), 12);
    auto* face = dynamic_cast<KTrueText*>(font->GetTextFace());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getEmPixels(), 16);
    EXPECT_EQ(font->GetHeight(), face->getHeightPix());
    EXPECT_EQ(font->GetLineSpacing(), face->getHeightPix());
    face->setLineSpacing(3.7f);
    // The fraction is dropped, not rounded, so 3.7 gives 3.
    EXPECT_EQ(font->GetLineSpacingOffset(), 3);
    // Fractional face widths are rounded up to whole pixels.
    EXPECT_EQ(font->CharWidth(L'W'), int(std::ceil(face->getCharWidth('W', 0))));
    EXPECT_EQ(font->StringWidth(L"WW"), 2 * font->CharWidth(L'W'));
    EXPECT_TRUE(font->GetName().empty());
    EXPECT_FALSE(font->LoadPair(L"a", L"b"));

    // A copy reopens the file at the engine's default size and is black.
    std::unique_ptr<QuillFont> copy(font->Duplicate());
    // Duplicate returns a raw pointer that the caller must own, hence the unique_ptr; the copy has
    // a face of its own.
    EXPECT_NE(copy->GetTextFace(), font->GetTextFace());
    EXPECT_EQ(dynamic_cast<KTrueText*>(copy->GetTextFace())->getEmPixels(), 0); // not sized until first use
    EXPECT_EQ(copy->GetColor().red, 0);
    EXPECT_EQ(copy->GetPointSize(), 12);
}

TEST_F(FontManagerTest, AFontFileThatCannotBeReadStillGivesAFont) {
    FontRef font = fonts.GetSharedFont(L"/nonexistent/font.ttf", L"");
    ASSERT_NE(font.Get(), nullptr);
    EXPECT_EQ(font->StringWidth(L"abc"), 0); // an empty face measures nothing
    EXPECT_EQ(font->GetHeight(), 0);
}

TEST_F(FontManagerTest, TheTrueTypeSetComesFromTheStringList) {
    Quill::QuillProperties strings;
    // Without an IDS_STR_LIST string there is nothing to build a set from, and the call reports
    // that.
    EXPECT_FALSE(FontManager::SetCharacterSetFromStrings(strings));
    strings.SetString(L"IDS_STR_LIST", L"Grüße aus Quillmarsh — «Привет»");
    EXPECT_TRUE(FontManager::SetCharacterSetFromStrings(strings));
    const auto set = KTrueText::getCharacterSet();
    EXPECT_NE(std::find(set.begin(), set.end(), uint32_t(L'ü')), set.end());
    EXPECT_NE(std::find(set.begin(), set.end(), uint32_t(L'П')), set.end());
    EXPECT_EQ(KTrueText(nullptr).getDefaultEncoding(), K_ENC_WIDE);
}

TEST_F(FontManagerTest, ThreadsRequestingAndPurgingAtOnceShareOneFontPerKey) {
    FontRef shared = fonts.GetSharedFont(L"/missing/shared.ttf", L"");
    std::vector<std::thread> threads;
    // One slot per thread is made up front, so the threads write to separate elements and the
    // vector never grows under them.
    std::vector<QuillFont*> seen(8, nullptr);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                FontRef f = fonts.GetSharedFont(t % 2 ? L"/missing/a.ttf" : L"/missing/b.ttf", L"");
                // Other threads may hold or be asking for the same font at this moment, so this
                // purge runs against live requests.
                fonts.PurgeFonts();
            }
            // Held from the start, so never purged: every thread sees it.
            seen[size_t(t)] = fonts.GetSharedFont(L"/missing/shared.ttf", L"").Get();
        });
    for (auto& th : threads)
        th.join();
    for (QuillFont* f : seen)
        EXPECT_EQ(f, shared.Get());
    // After the joins no handle to a.ttf or b.ttf is left, so only the entry held by shared
    // survives.
    fonts.PurgeFonts();
    EXPECT_EQ(fonts.GetFontCount(), 1);
}
