// The drawing context on the software device: what its clip rules, line
// clipping, polygon fill, text and image placement put on exact pixels, and
// drawing into a render-target image and back to the screen.
#include "framework/graphics/Graphics.h"

#include "engine/graphics/KBatch.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "support/ScreenPixelFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace d3d9test;
using Quill::Color;
using Quill::Graphics;
using Quill::QuillImage;
using Quill::Rect;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Image pixels (alpha << 24 | blue << 16 | green << 8 | red) of opaque 0xRRGGBB colours.
std::vector<uint32_t> opaque(std::initializer_list<uint32_t> rgb) {
    std::vector<uint32_t> out;
    for (uint32_t c : rgb)
        out.push_back(0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    return out;
}

// Distinct colours for a small picture: texel (x, y) is 0x30 * (x + 1), 0x30 * (y + 1), 0x11.
uint32_t texel(int x, int y) {
    return uint32_t(0x30 * (x + 1)) << 16 | uint32_t(0x30 * (y + 1)) << 8 | 0x11;
}

class GraphicsPixelsTest : public testsupport::ScreenPixelTest {
protected:
    GraphicsPixelsTest() : ScreenPixelTest(0x000000) {}

    // A picture of w x h texels coloured by texel().
    QuillImage* picture(int w, int h) {
        std::vector<uint32_t> rgb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rgb.push_back(texel(x, y));
        std::vector<uint32_t> pixels;
        for (uint32_t c : rgb)
            pixels.push_back(opaque({c})[0]);
        auto image = std::make_unique<QuillImage>();
        image->SetBits(pixels.data(), w, h);
        images.push_back(std::move(image));
        return images.back().get();
    }
    std::vector<uint32_t> frame() {
        Graphics::EndRenderTarget();
        return capture();
    }
    // Lit pixels (not black) within the rectangle.
    int lit(const std::vector<uint32_t>& p, const Rect& r) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                n += at(p, x, y) != 0;
        return n;
    }
    std::unique_ptr<Quill::QuillFont> font() {
        auto f = std::make_unique<Quill::QuillFont>(Quill::GetWindowsFontsFolder() + L"arial.ttf");
        f->SetPointSize(12);
        return f;
    }
};

} // namespace

TEST_F(GraphicsPixelsTest, RectanglesAndLinesStayInsideTheClip) {
    Graphics& g = *screen;
    g.SetColor(Color(255, 0, 0));
    g.SetClipRect(10, 10, 20, 20);
    g.FillRect(0, 0, 64, 64);
    g.SetColor(Color(0, 255, 0));
    g.SetClipRect(0, 40, 64, 20);
    g.DrawLine(-10, 45, 100, 45); // cut at both sides
    g.DrawLine(5, 0, 5, 100);     // cut at the top and bottom
    g.SetColor(Color(0, 0, 255, 0));
    g.FillRect(0, 0, 64, 64); // alpha 0: nothing
    const auto p = frame();
    EXPECT_EQ(lit(p, Rect(10, 10, 20, 20)), 400);
    EXPECT_EQ(lit(p, Rect(0, 0, 64, 40)), 400);
    EXPECT_EQ(at(p, 0, 45), kGreen);
    EXPECT_EQ(at(p, 62, 45), kGreen);
    EXPECT_EQ(at(p, 63, 45), 0u); // the line was moved to the clip's last column, which a line leaves out
    EXPECT_EQ(at(p, 5, 40), kGreen);
    EXPECT_EQ(at(p, 5, 58), kGreen);
    EXPECT_EQ(at(p, 5, 39), 0u);
    EXPECT_EQ(at(p, 5, 60), 0u);
}

TEST_F(GraphicsPixelsTest, PolygonsFillPixelCentresInsideAndRespectTheClip) {
    Graphics& g = *screen;
    g.SetColor(Color(0, 0, 255));
    g.Translate(2, 2);
    const Quill::PolyPoint triangle[] = {{0, 0}, {16, 0}, {0, 16}};
    g.PolyFill(triangle, 3);
    g.Translate(-2, -2);
    g.SetClipRect(40, 40, 8, 8);
    const Quill::PolyPoint square[] = {{30, 30}, {60, 30}, {60, 60}, {30, 60}};
    g.PolyFill(square, 4);
    const auto p = frame();
    // Row y holds the pixels whose centre (x + 0.5) lies left of the edge at y + 0.5.
    for (int y = 0; y < 16; ++y) {
        const int last = 15 - y; // the edge crosses y + 0.5 at x = 15.5 - y
        EXPECT_EQ(at(p, 2, 2 + y), y < 16 ? kBlue : 0u) << y;
        if (last >= 0) {
            EXPECT_EQ(at(p, 2 + last, 2 + y), kBlue) << y;
        }
        EXPECT_EQ(at(p, 3 + last, 2 + y), 0u) << y;
    }
    EXPECT_EQ(lit(p, Rect(30, 30, 34, 34)), 8 * 7); // each span ends a column short at the clip's right edge
    EXPECT_EQ(at(p, 40, 40), kBlue);
    EXPECT_EQ(at(p, 46, 47), kBlue);
}

TEST_F(GraphicsPixelsTest, ASingleLineIsDrawnWholeWhenAnyOfItIsInsideTheClip) {
    auto f = font();
    Graphics& g = *screen;
    g.SetFont(f.get());
    g.SetClipRect(0, 0, 12, 64);
    g.DrawString(L"HHHH", 4, 2);         // starts inside the clip: drawn whole, also beyond it
    g.DrawString(L"HHHH", 20, 24);       // wholly right of the clip: not drawn
    g.DrawStringClipped(L"HHHH", 4, 44); // the boxed line is cut at the clip's right edge
    g.SetClipRect(0, 0, 0, 0);
    g.DrawStringClipped(L"HHHH", 40, 44); // an empty box draws nothing
    const auto p = frame();
    EXPECT_GT(lit(p, Rect(0, 0, 12, 22)), 0);
    EXPECT_GT(lit(p, Rect(12, 0, 52, 22)), 0);
    EXPECT_EQ(lit(p, Rect(0, 22, 64, 22)), 0);
    EXPECT_GT(lit(p, Rect(0, 44, 12, 20)), 0);
    EXPECT_EQ(lit(p, Rect(12, 44, 52, 20)), 0);
}

TEST_F(GraphicsPixelsTest, ColourCodesChangeLaterPrimitivesNotTheTextColour) {
    auto f = font();
    Graphics& g = *screen;
    g.SetFont(f.get());
    g.SetColor(Color(0, 0, 255));
    const int width = g.DrawColoredString(L"H^FF0000^H", 2, 2);
    EXPECT_EQ(width, 2 * f->StringWidth(L"H"));
    g.FillRect(40, 40, 4, 4);
    const auto p = frame();
    EXPECT_EQ(at(p, 41, 41), kRed);
    // Both letters are drawn in the font's white.
    int white = 0, other = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 2 + width + 2; ++x) {
            const uint32_t c = at(p, x, y);
            white += c == kWhite;
            other += c != 0 && (c >> 16 & 0xFF) != (c & 0xFF);
        }
    EXPECT_GT(white, 10);
    EXPECT_EQ(other, 0);
}

TEST_F(GraphicsPixelsTest, WordWrapHeightsMatchTheDrawnLines) {
    auto f = font();
    Graphics& g = *screen;
    g.SetFont(f.get());
    const int one = g.GetWordWrappedHeight(L"I", 60);
    const int two = g.GetWordWrappedHeight(L"I I", f->StringWidth(L"I") + 2);
    // Line spacing -1 puts the font's ascent between lines.
    EXPECT_EQ(g.GetWordWrappedHeight(L"I I", f->StringWidth(L"I") + 2, 0) + f->GetAscent(), two);
    const int drawnHeight = g.WriteWordWrapped(L"I I", 2, 0, f->StringWidth(L"I") + 2);
    EXPECT_EQ(drawnHeight, two);
    const auto p = frame();
    // The second line starts one line advance below the first.
    auto firstLitRow = [&](int from) {
        for (int y = from; y < 64; ++y)
            if (lit(p, Rect(0, y, 20, 1)))
                return y;
        return -1;
    };
    const int top1 = firstLitRow(0);
    int gap = top1;
    while (gap < 64 && lit(p, Rect(0, gap, 20, 1)))
        ++gap;
    const int top2 = firstLitRow(gap);
    ASSERT_GE(top1, 0);
    ASSERT_GT(top2, top1);
    EXPECT_EQ(top2 - top1, two - one);
}

TEST_F(GraphicsPixelsTest, OddSizedImagesLandHalfAPixelLeftAndUp) {
    Graphics& g = *screen;
    g.DrawImage(picture(2, 2), 20, 10); // even: exactly at the point
    g.DrawImage(picture(3, 3), 10, 10); // odd: the corner at 9.5, so the first column is 9
    g.Translate(0.5f, 0.5f);
    g.DrawImageF(images[1].get(), 30.0f, 30.0f); // a half-pixel translation puts it back
    const auto p = frame();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(at(p, 20 + x, 10 + y), texel(x, y));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(at(p, 9 + x, 9 + y), texel(x, y)) << x << "," << y;
            EXPECT_EQ(at(p, 30 + x, 30 + y), texel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(at(p, 12, 10), 0u);
}

TEST_F(GraphicsPixelsTest, StretchMirrorRotationAndTransformsPlaceTexelsExactly) {
    Graphics& g = *screen;
    QuillImage* small = picture(2, 2);
    QuillImage* wide = picture(4, 2);
    g.DrawImage(small, 0, 0, 4, 4);                // each texel becomes 2 x 2 pixels
    g.DrawImageMirror(wide, 10, 0, true);          // flipped left to right in place
    g.DrawImageRotated(wide, 30, 10, 90.0f, 0, 0); // about its top-left corner, counter-clockwise
    Quill::Transform t;
    t.Scale(2, 2);
    g.DrawImageTransform(small, t, 50.0f, 50.0f); // centred on the point
    const auto p = frame();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(p, x, y), texel(x / 2, y / 2)) << x << "," << y;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(at(p, 10 + x, y), texel(3 - x, y)) << x << "," << y;
            // Texel (x, y) turns to the pixel left of the pivot's column + y, above row 10 - x.
            EXPECT_EQ(at(p, 30 + y, 9 - x), texel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(at(p, 29, 9), 0u);
    EXPECT_EQ(at(p, 30, 10), 0u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(p, 48 + x, 48 + y), texel(x / 2, y / 2)) << x << "," << y;
}

TEST_F(GraphicsPixelsTest, NinePatchBoxesAndTriangleLists) {
    Graphics& g = *screen;
    QuillImage* box = picture(3, 3);
    g.DrawImageBox(Rect(0, 0, 9, 6), box);
    const auto p = frame();
    EXPECT_EQ(at(p, 0, 0), texel(0, 0));
    EXPECT_EQ(at(p, 8, 0), texel(2, 0));
    EXPECT_EQ(at(p, 0, 5), texel(0, 2));
    EXPECT_EQ(at(p, 8, 5), texel(2, 2));
    for (int x = 1; x < 8; ++x)
        EXPECT_EQ(at(p, x, 0), texel(1, 0)) << x; // the top edge stretches
    for (int y = 1; y < 5; ++y)
        EXPECT_EQ(at(p, 4, y), texel(1, 1)) << y; // and so does the centre
    EXPECT_EQ(at(p, 9, 0), 0u);

    clearTo(0x000000);
    Quill::TexturedVertex tri[6];
    const float corners[6][2] = {{20, 20}, {40, 20}, {20, 40}, {50, 50}, {60, 50}, {50, 60}};
    for (int i = 0; i < 6; ++i) {
        tri[i].x = corners[i][0];
        tri[i].y = corners[i][1];
        tri[i].color = i < 3 ? 0xFFFFFFFFu : 0x00FFFFFFu; // the second triangle has no alpha
    }
    g.DrawTrianglesTex(box, tri, 2); // u, v 0: the first texel everywhere
    const auto q = frame();
    EXPECT_EQ(at(q, 21, 21), texel(0, 0));
    EXPECT_EQ(at(q, 38, 20), texel(0, 0));
    EXPECT_EQ(at(q, 38, 38), 0u);
    EXPECT_EQ(lit(q, Rect(48, 48, 16, 16)), 0);
}

// A panel keeps its corners' texels whatever its size, stretches its edges
// and middle between them without a gap, and narrows its corners to half a
// destination too small for two of them.
TEST_F(GraphicsPixelsTest, PanelsKeepTheirCornersAndStretchTheRestWithoutSeams) {
    Graphics& g = *screen;
    QuillImage* panel = picture(5, 5);
    g.DrawImagePanel(Rect(0, 0, 5, 5), Rect(10, 10, 17, 11), panel, 2);
    g.DrawImagePanel(Rect(0, 0, 5, 5), Rect(40, 10, 2, 2), panel, 2);
    const auto p = frame();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(at(p, 10 + x, 10 + y), texel(x, y)) << x << "," << y;
            EXPECT_EQ(at(p, 25 + x, 19 + y), texel(3 + x, 3 + y)) << x << "," << y;
        }
    // Between the corners the picture's middle column and row stretch: no
    // seam lets the black screen through.
    for (int x = 12; x < 25; ++x) {
        EXPECT_EQ(at(p, x, 10), texel(2, 0)) << x;
        EXPECT_EQ(at(p, x, 20), texel(2, 4)) << x;
        for (int y = 12; y < 19; ++y)
            EXPECT_EQ(at(p, x, y), texel(2, 2)) << x << "," << y;
    }
    for (int y = 12; y < 19; ++y)
        EXPECT_EQ(at(p, 10, y), texel(0, 2)) << y;
    EXPECT_EQ(at(p, 27, 10), 0u);
    EXPECT_EQ(at(p, 10, 21), 0u);
    // Two pixels square: one texel of each corner.
    EXPECT_EQ(at(p, 40, 10), texel(0, 0));
    EXPECT_EQ(at(p, 41, 11), texel(4, 4));
}

TEST_F(GraphicsPixelsTest, DrawingIntoARenderTargetImageAndBackToTheScreen) {
    auto target = std::make_unique<QuillImage>();
    target->SetSize(8, 8);
    ASSERT_TRUE(target->GetGraphic()->makeRenderTarget(8, 8, true, true, false));
    Graphics into(target.get());
    into.ClearClipRect();
    EXPECT_EQ(into.clipRect, Rect(0, 0, 8, 8));
    into.SetColor(Color(0, 255, 0));
    into.FillRect(0, 0, 8, 8);
    into.DrawImage(picture(2, 2), 3, 3);
    EXPECT_EQ(Graphics::GetCurrentRenderTarget(), target.get());
    screen->SetColor(Color(255, 0, 0));
    screen->FillRect(0, 0, 2, 2); // ends the image's target first
    EXPECT_EQ(Graphics::GetCurrentRenderTarget(), nullptr);
    screen->DrawImage(target.get(), 20, 20);
    const auto p = frame();
    EXPECT_EQ(at(p, 0, 0), kRed);
    EXPECT_EQ(at(p, 20, 20), kGreen);
    EXPECT_EQ(at(p, 27, 27), kGreen);
    EXPECT_EQ(at(p, 23, 23), texel(0, 0));
    EXPECT_EQ(at(p, 24, 24), texel(1, 1));
    EXPECT_EQ(at(p, 28, 20), 0u);
    EXPECT_EQ(lit(p, Rect(2, 2, 18, 18)), 0); // nothing drawn into the image reached the screen directly
}

TEST_F(GraphicsPixelsTest, TransformsReachTheWindowAndClearingThemRestoresTheIdentity) {
    Graphics& g = *screen;
    Quill::QuillEngineTransform t;
    t.Translate(10, 5);
    g.SetTransform(t);
    g.SetColor(Color(255, 0, 0));
    g.FillRect(20, 20, 4, 4);
    g.PushState();
    g.ClearTransforms();
    g.SetColor(Color(0, 255, 0));
    g.FillRect(40, 40, 2, 2);
    g.PopState(); // the transform comes back with the state
    g.SetColor(Color(0, 0, 255));
    g.FillRect(40, 50, 2, 2);
    const auto p = frame();
    // The engine form of a translation negates x, and the window's world
    // has y pointing up: (10, 5) moves drawing by (-10, -5).
    EXPECT_EQ(lit(p, Rect(10, 15, 4, 4)), 16);
    EXPECT_EQ(at(p, 10, 15), kRed);
    EXPECT_EQ(at(p, 20, 20), 0u);
    EXPECT_EQ(at(p, 40, 40), kGreen);
    EXPECT_EQ(at(p, 30, 45), kBlue);
    EXPECT_EQ(lit(p, Rect(0, 0, 64, 64)), 16 + 4 + 4);
}
