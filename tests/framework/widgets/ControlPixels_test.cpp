// The controls' looks on the software device: check box shapes, slider
// track and thumb, the hyperlink's underline, and the frames, bars and
// backgrounds of the edit widget, the list and the dialog.
#include "engine/graphics/KBatch.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "support/ScreenPixelFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/ControlTestSupport.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace d3d9test;
using namespace Quill;

namespace {

// No control under test draws in this colour, so finding it means the pixel was left alone.
constexpr uint32_t kControlBackground = 0x102030;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

// Puts controls on a 64 by 64 screen, draws a full frame on request and offers exact, counted and
// near comparisons of the result.
class ControlPixelsTest : public testsupport::ScreenPixelTest {
protected:
    ControlPixelsTest() : ScreenPixelTest(kControlBackground) {}
    void SetUp() override {
        ScreenPixelTest::SetUp();
        manager.SetScreenArea(Rect(0, 0, 64, 64), Rect(0, 0, 64, 64));
    }
    void TearDown() override {
        // As a member the font would otherwise live until the fixture's destructor, which runs
        // after the base class has torn down what its SetUp made.
        font.reset();
        ScreenPixelTest::TearDown();
    }

    // The fixture owns the font. The returned pointer holds until the next call, which replaces
    // the font, or until TearDown.
    QuillFont* arial() {
        font = std::make_unique<QuillFont>(GetWindowsFontsFolder() + L"arial.ttf");
        font->SetPointSize(12);
        return font.get();
    }
    std::vector<uint32_t> draw() {
        window->setWorldView(0, 0, 0, 1, true);
        // Tests change fields such as showCursor and isOver directly, so everything is marked
        // dirty to have the new state painted.
        manager.MarkAllDirty();
        manager.DrawScreen(screen.get());
        Graphics::EndRenderTarget();
        return capture();
    }
    // Counts exact matches inside r; its right and bottom edges are not included, so Rect(9, 9,
    // 18, 14) covers x 9 to 26 and y 9 to 22.
    int count(const std::vector<uint32_t>& p, uint32_t rgb, const Rect& r = Rect(0, 0, 64, 64)) {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += at(p, x, y) == rgb;
        return n;
    }
    // Compares blue, green and red separately and allows each a difference of one, for results
    // that went through blending.
    static bool near(uint32_t got, uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 1)
                return false;
        return true;
    }

    // The manager holds the host's address, so the host is declared first and destroyed after it.
    widgettest::FakeHost host;
    WidgetManager manager{&host};
    std::unique_ptr<QuillFont> font;
};

TEST_F(ControlPixelsTest, PlainCheckboxIsAWhiteFrameGreyInsideWithAYellowCrossWhenChecked) {
    Checkbox box(nullptr, nullptr, nullptr, 1, nullptr);
    box.Resize(8, 8, 20, 16);
    widgettest::Attached attached(manager, box);
    constexpr uint32_t kGrey = 0x505050, kYellow = 0xFFFF00;
    auto p = draw();
    EXPECT_EQ(at(p, 8, 8), kWhite);
    EXPECT_EQ(at(p, 27, 23), kWhite);
    EXPECT_EQ(at(p, 9, 9), kGrey);
    EXPECT_EQ(at(p, 28, 10), kControlBackground);
    EXPECT_EQ(count(p, kYellow), 0);
    // The box is 20 by 16 and its frame one pixel thick, which leaves 18 by 14 for the grey. The
    // exact count shows that no grey spills out and that the frame covers none of it.
    EXPECT_EQ(count(p, kGrey), 18 * 14);
    box.SetChecked(true, false);
    p = draw();
    EXPECT_EQ(at(p, 9, 9), kYellow);  // both diagonals start inside the frame
    EXPECT_EQ(at(p, 27, 9), kYellow); // the second starts on the frame's right edge
    // Which pixels a slanted line takes is up to the rasterizer, so the cross is checked by its
    // starting points and a lower bound.
    EXPECT_GT(count(p, kYellow, Rect(9, 9, 18, 14)), 25);
    EXPECT_EQ(count(p, kYellow, Rect(0, 0, 64, 8)), 0);
    EXPECT_EQ(at(p, 8, 8), kWhite);
}

TEST_F(ControlPixelsTest, CheckboxPicturesFollowTheState) {
    Checkbox box(solid(10, 10, kRed), solid(10, 10, kGreen), solid(10, 10, kBlue), 1, nullptr);
    box.Resize(20, 20, 10, 10);
    widgettest::Attached attached(manager, box);
    EXPECT_EQ(at(draw(), 25, 25), kRed);
    box.SetChecked(true, false);
    EXPECT_EQ(at(draw(), 25, 25), kGreen);
    // The third picture is used and lands at 20 - 12 = 8, covering 8 to 17 both ways. That
    // includes (10,10) and leaves the control's own place at (25,25) empty.
    box.SetOffsetDraw(true); // 12 up and left
    const auto p = draw();
    EXPECT_EQ(at(p, 10, 10), kBlue);
    EXPECT_EQ(at(p, 25, 25), kControlBackground);
}

TEST_F(ControlPixelsTest, SliderStretchesTheTrackAndPlacesTheThumbByValue) {
    // The track is 10 pixels wide and gets stretched to the slider's 40; the thumb keeps its 8 by
    // 8.
    Slider slider(solid(10, 4, kRed), solid(8, 8, kBlue), 1, nullptr);
    slider.Resize(4, 20, 40, 20);
    // The thumb can travel 40 - 8 = 32 pixels, so its left edge is 4 + 0.5 * 32 = 20. Both parts
    // are centred in height: the track at 20 + (20 - 4) / 2 = 28, the thumb at 20 + (20 - 8) / 2 =
    // 26.
    slider.SetValue(0.5);
    widgettest::Attached attached(manager, slider);
    auto p = draw();
    // Track rows 28 .. 31 across the width; thumb at x 20 .. 27, y 26 .. 33.
    EXPECT_EQ(at(p, 5, 28), kRed);
    EXPECT_EQ(at(p, 42, 31), kRed);
    EXPECT_EQ(at(p, 5, 27), kControlBackground);
    EXPECT_EQ(at(p, 5, 32), kControlBackground);
    EXPECT_EQ(at(p, 20, 26), kBlue);
    EXPECT_EQ(at(p, 27, 33), kBlue);
    EXPECT_EQ(at(p, 19, 29), kRed);
    EXPECT_EQ(at(p, 28, 29), kRed);
    // All 8 * 8 pixels of the thumb are visible, so it is drawn after the track it crosses.
    EXPECT_EQ(count(p, kBlue), 64);
    // The largest value puts the thumb at 4 + 32 = 36, and its last column, 43, is also the
    // slider's last.
    slider.SetValue(1);
    p = draw();
    EXPECT_EQ(at(p, 36, 26), kBlue);
    EXPECT_EQ(at(p, 43, 33), kBlue);
    EXPECT_EQ(at(p, 35, 26), kControlBackground);
}

TEST_F(ControlPixelsTest, HyperlinkUnderlinesDirectlyBelowTheAscentInTheStateColour) {
    // A TrueType face with a bitmap font's ascent, so the underline has a
    // line to sit under.
    class AscentFont : public QuillFont {
    public:
        AscentFont() : QuillFont(GetWindowsFontsFolder() + L"arial.ttf") { SetPointSize(12); }
        int GetAscent() const override { return 10; }
    };
    AscentFont ascentFont;
    HyperlinkWidget link(1, nullptr);
    link.SetFont(&ascentFont);
    link.label = L"Hi";
    link.color = Color(255, 0, 0);
    link.overColor = Color(0, 0, 255);
    link.Resize(0, 0, 64, 40);
    widgettest::Attached attached(manager, link);
    const int w = ascentFont.StringWidth(link.label), a = ascentFont.GetAscent();
    // The label is centred in the 64 by 40 control. With an ascent of 10, y0 is 20 - 5 = 15 and
    // the underline starts in row 25.
    const int x0 = (64 - w) / 2, y0 = 20 - a / 2;
    auto p = draw();
    EXPECT_EQ(count(p, kRed, Rect(x0, y0 + a, w, 1)), w);
    EXPECT_EQ(count(p, kRed), w); // one row only
    EXPECT_EQ(at(p, x0 - 1, y0 + a), kControlBackground);
    EXPECT_GT(count(p, kWhite, Rect(0, 0, 64, y0 + a)), 5); // the label, in the font's colour
    link.isOver = true;
    // A second row is added below the first, so the same label width must now appear twice, in the
    // over colour only.
    link.underlineSize = 2;
    p = draw();
    EXPECT_EQ(count(p, kRed), 0);
    EXPECT_EQ(count(p, kBlue, Rect(x0, y0 + a, w, 2)), 2 * w);
    link.isOver = false;
}

TEST_F(ControlPixelsTest, EditWidgetShowsBackgroundOutlineAndCursorBar) {
    EditWidget edit(1, nullptr);
    edit.SetFont(arial());
    // The outline lies within these bounds: the last column is 2 + 60 - 1 = 61 and the last row 2
    // + 20 - 1 = 21.
    edit.Resize(2, 2, 60, 20);
    widgettest::Attached attached(manager, edit);
    manager.SetFocus(&edit);
    auto p = draw();
    EXPECT_EQ(at(p, 2, 2), kBlack);   // outline
    EXPECT_EQ(at(p, 61, 10), kBlack); // outline, right
    EXPECT_EQ(at(p, 30, 21), kBlack); // outline, bottom
    EXPECT_EQ(at(p, 30, 10), kWhite); // background
    EXPECT_EQ(at(p, 6, 10), kBlack);  // the 2-pixel cursor at x 4 .. 5 inside
    EXPECT_EQ(at(p, 7, 10), kBlack);
    EXPECT_EQ(at(p, 8, 10), kWhite);
    EXPECT_EQ(at(p, 1, 10), kControlBackground);
    // Only the cursor goes away. The same pixel turning white proves that the black seen there
    // before was the bar.
    edit.showCursor = false;
    p = draw();
    EXPECT_EQ(at(p, 6, 10), kWhite);
    // A selection is a black bar with the selected text drawn over it.
    edit.SetText(L"mm", true);
    p = draw();
    const int textWidth = font->StringWidth(L"mm");
    // Row 4 lies near the top of the bar, above the low letters "mm", so the probes meet the bar
    // and not the text. It starts at x 6, where the cursor stood, and is as wide as the text.
    EXPECT_EQ(at(p, 6, 4), kBlack);
    EXPECT_EQ(at(p, 6 + textWidth - 1, 4), kBlack);
    EXPECT_EQ(at(p, 6 + textWidth + 1, 4), kWhite);
}

TEST_F(ControlPixelsTest, ListPaintsTheSelectedRowInsideTheBorder) {
    controltest::FixedFont rowFont; // no face: only the shapes show
    ListWidget list(1, &rowFont, nullptr);
    list.itemHeight = 10;
    list.Resize(0, 0, 64, 64);
    // Colour 1 is the list's outline; red sets it apart from the white background and the navy
    // row.
    list.SetColor(1, Color(255, 0, 0));
    for (const wchar_t* line : {L"a", L"b", L"c"})
        list.AddLine(line, false);
    // The index starts at 0, so this selects "b". Rows are 10 high and the first begins at y 4,
    // which puts this one at 14 to 23.
    list.SetSelect(1);
    widgettest::Attached attached(manager, list);
    const auto p = draw();
    constexpr uint32_t kNavy = 0x000080;
    // 62 is the width of 64 less one outline column on each side, so the bar must not paint over
    // the border.
    EXPECT_EQ(count(p, kNavy), 62 * 10); // rows 14 .. 23 between the outline's columns
    EXPECT_EQ(at(p, 30, 13), kWhite);
    EXPECT_EQ(at(p, 30, 14), kNavy);
    EXPECT_EQ(at(p, 30, 23), kNavy);
    EXPECT_EQ(at(p, 30, 24), kWhite);
    EXPECT_EQ(at(p, 0, 0), kRed);
    EXPECT_EQ(at(p, 63, 30), kRed); // the outline spans width - 1 plus its own pixel
}

TEST_F(ControlPixelsTest, DialogPlainFrameHasAnOutlineAFillAndAHalfShadow) {
    controltest::FixedFont textFont;
    // With no image given, the dialog draws its plain frame. The probes find it inset from the 64
    // by 64 bounds, with the outline at 12 and 51.
    Dialog dialog(nullptr, nullptr, 1, false, L"", L"", L"", 0);
    dialog.SetHeaderFont(&textFont);
    dialog.SetLinesFont(&textFont);
    dialog.Resize(0, 0, 64, 64);
    widgettest::Attached attached(manager, dialog);
    auto p = draw();
    constexpr uint32_t kFill = 0x505050;
    EXPECT_EQ(at(p, 12, 12), kWhite);
    EXPECT_EQ(at(p, 51, 30), kWhite);
    EXPECT_EQ(at(p, 30, 51), kWhite);
    EXPECT_EQ(at(p, 30, 30), kFill);
    EXPECT_EQ(at(p, 5, 5), kControlBackground);
    // Half black halves each background channel: 0x10, 0x20 and 0x30 become 0x08, 0x10 and 0x18.
    // The shadow shows to the right of and below the frame but starts lower than its top, so
    // (58,20) is still plain background.
    EXPECT_TRUE(near(at(p, 58, 30), 0x081018)) << std::hex << at(p, 58, 30); // half black
    EXPECT_TRUE(near(at(p, 30, 58), 0x081018)) << std::hex << at(p, 30, 58);
    EXPECT_EQ(at(p, 58, 20), kControlBackground);

    // An image frame stretched over the dialog instead.
    dialog.componentImage = solid(4, 4, kGreen);
    p = draw();
    EXPECT_EQ(count(p, kGreen), 64 * 64);
}

} // namespace
