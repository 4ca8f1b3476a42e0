// Buttons and the screen draw on the software device: what each look puts
// on exact pixels, and overlays landing above later siblings.
#include "engine/graphics/KBatch.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "support/ScreenPixelFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace d3d9test;
using namespace Quill;

namespace {

// None of the looks under test uses this colour, so a probe that reads it proves that nothing was
// drawn on that pixel.
constexpr uint32_t kButtonBackground = 0x102030;

// Adds a 64 by 64 widget manager to the base fixture's screen, so widget coordinates in these
// tests are screen pixels.
class ButtonPixelsTest : public testsupport::ScreenPixelTest {
protected:
    ButtonPixelsTest() : ScreenPixelTest(kButtonBackground) {}
    void SetUp() override {
        ScreenPixelTest::SetUp();
        manager.SetScreenArea(Rect(0, 0, 64, 64), Rect(0, 0, 64, 64));
    }

    // A fresh frame: the back buffer cleared to the background first.
    std::vector<uint32_t> draw() {
        window->setWorldView(0, 0, 0, 1, true);
        // The tests write fields such as isDown directly, and a plain assignment marks nothing
        // dirty. Marking everything here makes each frame show the current state.
        manager.MarkAllDirty();
        manager.DrawScreen(screen.get());
        // The render target is ended before capture() reads the pixels back.
        Graphics::EndRenderTarget();
        return capture();
    }
    // Each channel within one step of the expected colour.
    static bool near(uint32_t got, uint32_t want) {
        // The shifts pick blue, green and red out of 0xRRGGBB; a top byte is ignored. The casts to
        // int let the difference go below zero: 0x7F against 0x80 gives -1 and passes, 0x7E gives
        // -2 and fails.
        for (int shift : {0, 8, 16})
            if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 1)
                return false;
        return true;
    }

    // Declared before the manager, which is given its address: members are built in this order and
    // destroyed in reverse, so the host outlives the manager.
    widgettest::FakeHost host;
    WidgetManager manager{&host};
};

TEST_F(ButtonPixelsTest, FramedLookRaisedAndSunk) {
    ButtonWidget button(1, nullptr);
    button.Resize(8, 8, 20, 12);
    widgettest::Attached attached1(manager, button);
    struct Probe {
        int x, y;
        uint32_t raised, sunk;
    };
    // The button covers x 8 to 27 and y 8 to 19, so (27,19) is its last pixel and x 28 the first
    // column outside it.
    const Probe probes[] = {
        {8, 8, 0xFFFFFF, 0x000000},   // top-left corner: light, then dark
        {27, 19, 0x000000, 0xFFFFFF}, // bottom-right corner: dark, then light
        {26, 18, 0x848484, 0xD4D4D4}, // inner shadow only when raised
        {9, 9, 0xD4D4D4, 0x848484},   // inner shadow top-left only when sunk
        {15, 12, 0xD4D4D4, 0xD4D4D4}, // the face
        {28, 12, kButtonBackground, kButtonBackground},
    };
    auto p = draw();
    for (const Probe& pr : probes)
        EXPECT_EQ(at(p, pr.x, pr.y), pr.raised) << pr.x << "," << pr.y;
    // Both flags are needed for the sunk look; a button held down with the mouse away from it
    // keeps the raised one.
    button.isDown = button.isOver = true;
    p = draw();
    for (const Probe& pr : probes)
        EXPECT_EQ(at(p, pr.x, pr.y), pr.sunk) << pr.x << "," << pr.y;
}

TEST_F(ButtonPixelsTest, ImageLookShowsEachStatePictureAndTheFadingOverPicture) {
    ButtonWidget button(1, nullptr);
    button.Resize(8, 8, 20, 12);
    // Every picture has the button's size and a single colour, so one probe in the middle, at 8 +
    // 20 / 2 = 18 and 8 + 12 / 2 = 14, tells which was drawn.
    button.buttonImage = solid(20, 12, 0xFF0000);
    button.overImage = solid(20, 12, 0x0000FF);
    button.downImage = solid(20, 12, 0xFFFF00);
    button.disabledImage = solid(20, 12, 0x00FF00);
    widgettest::Attached attached2(manager, button);
    struct Case {
        const char* name;
        bool over, down, disabled;
        double overAlpha;
        uint32_t centre;
    };
    // For the half faded case, blue at alpha 127 over red leaves 255 - 127 = 128 (0x80) of red and
    // adds 127 (0x7F) of blue.
    const Case cases[] = {
        {"normal", false, false, false, 0, 0xFF0000},
        {"over", true, false, false, 0, 0x0000FF},
        {"pressed", true, true, false, 0, 0xFFFF00},
        {"half faded", false, false, false, 0.5, 0x80007F}, // over at alpha 127 on the normal picture
        {"disabled", false, false, true, 0, 0x00FF00},
    };
    // The cases share one button, so each round sets all four state fields; one left out would
    // carry over from the case before.
    for (const Case& c : cases) {
        button.isOver = c.over;
        button.isDown = c.down;
        button.disabled = c.disabled;
        button.overAlpha = c.overAlpha;
        const auto p = draw();
        // Blending may round a channel either way, hence near() here, while the untouched
        // background must match exactly.
        EXPECT_TRUE(near(at(p, 18, 14), c.centre)) << c.name << std::hex << " " << at(p, 18, 14);
        EXPECT_EQ(at(p, 28, 14), kButtonBackground) << c.name;
    }
}

TEST_F(ButtonPixelsTest, DialogButtonPressedShiftsTheWholeImageByOnePixel) {
    DialogButton button(solid(20, 12, 0x00FF00), 1, nullptr);
    button.Resize(8, 8, 20, 12);
    widgettest::Attached attached3(manager, button);
    auto p = draw();
    EXPECT_EQ(at(p, 8, 8), 0x00FF00u);
    EXPECT_EQ(at(p, 28, 20), kButtonBackground);
    button.isDown = button.isOver = true;
    p = draw();
    // The pressed image covers x 9 to 28 and y 9 to 20. It uncovers the button's own corner and
    // paints (28,20), one pixel outside the button's rectangle, so drawing is not cut off at the
    // widget's bounds.
    EXPECT_EQ(at(p, 8, 8), kButtonBackground);
    EXPECT_EQ(at(p, 9, 9), 0x00FF00u);
    EXPECT_EQ(at(p, 28, 20), 0x00FF00u);
}

TEST_F(ButtonPixelsTest, LabelTakesOnlyItsOpacityFromTheColourOfTheState) {
    // Declared before the button, which keeps a plain pointer to it, so the font is destroyed
    // last.
    auto font = std::make_unique<QuillFont>(GetWindowsFontsFolder() + L"arial.ttf");
    font->SetPointSize(12);
    ButtonWidget button(1, nullptr);
    button.Resize(8, 8, 40, 30);
    button.SetFont(font.get());
    button.label = L"H";
    // The raised frame has white edges of its own, which would be counted as label pixels.
    button.frameNoDraw = true;
    button.SetColor(0, Color(0, 0, 0, 255)); // opaque: the font's white shows
    button.SetColor(1, Color(0, 0, 0, 0));   // transparent while over
    widgettest::Attached attached4(manager, button);
    // Counts pure white only. A glyph pixel blended with the background is missed, so the visible
    // label is checked against a lower bound and not an exact number.
    auto countWhite = [&](const std::vector<uint32_t>& p) {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                n += at(p, x, y) == 0xFFFFFF;
        return n;
    };
    EXPECT_GT(countWhite(draw()), 10);
    button.isOver = true;
    EXPECT_EQ(countWhite(draw()), 0);
}

// Fills its rectangle in one colour, and defers an overlay that fills its
// top-left quarter in another.
class Filler : public Widget {
public:
    Color fill, overlay;
    bool wantsOverlay = false;
    // Coordinates are the widget's own: 0,0 is its top-left corner wherever it stands on the
    // screen.
    void Draw(Graphics* g) override {
        g->SetColor(fill);
        g->FillRect(0, 0, width, height);
        if (wantsOverlay)
            DeferOverlay(0);
    }
    // Reached through the DeferOverlay call in Draw, after the siblings have painted.
    void DrawOverlay(Graphics* g) override {
        g->SetColor(overlay);
        g->FillRect(0, 0, width / 2, height / 2);
    }
};

TEST_F(ButtonPixelsTest, OverlaysLandAboveLaterSiblings) {
    Filler below, above;
    below.Resize(4, 4, 20, 20);
    below.fill = Color(255, 0, 0);
    below.overlay = Color(0, 0, 255);
    below.wantsOverlay = true;
    above.Resize(8, 8, 30, 30);
    above.fill = Color(0, 255, 0);
    // The order of attaching is the drawing order, so the green widget paints after the red one.
    // The overlay covers 4 to 13 both ways and the green widget starts at 8, which makes 8 to 13
    // the contested square: (10,10) would be green if the overlay were drawn together with its
    // owner.
    widgettest::Attached attached5(manager, below);
    widgettest::Attached attached6(manager, above);
    const auto p = draw();
    EXPECT_EQ(at(p, 5, 5), 0x0000FFu);   // the overlay
    EXPECT_EQ(at(p, 10, 10), 0x0000FFu); // the overlay, above the later sibling
    EXPECT_EQ(at(p, 20, 20), 0x00FF00u); // the later sibling
    EXPECT_EQ(at(p, 5, 20), 0xFF0000u);  // the first widget
}

} // namespace
