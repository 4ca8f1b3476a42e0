// A movie image drawn by a widget on the software device: the frame the
// player shows lands where the widget draws it.
#include "engine/window/D3D9Fixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillMovie.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetTestSupport.h"
#include "support/MovieFixture.h"

#include <gtest/gtest.h>

using namespace d3d9test;
using namespace Quill;

namespace {

// Written as 0xRRGGBB. Pixels just outside the widget must still hold this colour after the draw.
constexpr uint32_t kMovieBackground = 0x102030;

// Draws its movie at its top-left corner.
class MovieWidget : public Widget {
public:
    // Keeps a plain pointer without owning it, so the movie has to outlive the widget.
    explicit MovieWidget(QuillMovie* movie) : m_movie(movie) {}
    void Draw(Graphics* g) override { g->DrawImage(m_movie, 0, 0); }

private:
    QuillMovie* m_movie;
};

// The fixture is itself the graphics host, handing out the test window and its 64x64 size.
class MoviePixelsTest : public D3D9Test, public GraphicsHost {
protected:
    void SetUp() override {
        D3D9Test::SetUp();
        ASSERT_NE(open(64, 64), nullptr);
        // The host is set before the Graphics object is made, and TearDown goes the other way
        // round: drawing context, host, then device.
        Graphics::SetHost(this);
        screen = std::make_unique<Graphics>();
        manager.SetScreenArea(Rect(0, 0, 64, 64), Rect(0, 0, 64, 64));
    }
    void TearDown() override {
        screen.reset();
        Graphics::SetHost(nullptr);
        D3D9Test::TearDown();
    }
    int GetWidth() override { return 64; }
    int GetHeight() override { return 64; }
    KWindow* GetWindow() override { return window.get(); }

    widgettest::FakeHost host;
    WidgetManager manager{&host};
    std::unique_ptr<Graphics> screen;
    testsupport::TempFolder dir;
};

// 0xRRGGBB of an image pixel (alpha << 24 | blue << 16 | green << 8 | red).
uint32_t rgbOf(uint32_t pixel) { return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF); }

} // namespace

TEST_F(MoviePixelsTest, TheShownFrameIsDrawnWhereTheWidgetDrawsIt) {
    const std::string path = dir.file("intro.ogv");
    testsupport::writeFile(path, testsupport::encodeTestMovie(16, 16, TH_PF_420, 2));
    QuillMovie movie;
    ASSERT_TRUE(movie.OpenFile(path, true));
    // Stops at the first frame, hence the comparison with colour 0 below. The limit turns a movie
    // that never yields a picture into a failed assertion rather than a hang.
    for (int i = 0; i < 1000 && !movie.GetGraphic(); ++i)
        movie.Update();
    ASSERT_NE(movie.GetGraphic(), nullptr);

    MovieWidget widget(&movie);
    widget.Resize(20, 24, 16, 16);
    manager.AddWidget(&widget);
    clearTo(kMovieBackground);
    manager.MarkAllDirty();
    manager.DrawScreen(screen.get());
    const auto pixels = capture();

    // The expected pixel has red in its low byte, while the capture is compared as 0xRRGGBB, so it
    // is reordered first. Theora is lossy, which is why the checks allow a difference of 4.
    const uint32_t frame = rgbOf(testsupport::expectedMoviePixel(testsupport::kMovieColours[0]));
    EXPECT_TRUE(testsupport::pixelsNear(at(pixels, 28, 32), frame, 4)) << std::hex << at(pixels, 28, 32);
    EXPECT_TRUE(testsupport::pixelsNear(at(pixels, 20, 24), frame, 4));
    // The widget covers x 20 to 35 and y 24 to 39, so this is its last pixel; x = 19 and x = 36
    // lie just outside.
    EXPECT_TRUE(testsupport::pixelsNear(at(pixels, 35, 39), frame, 4));
    EXPECT_EQ(at(pixels, 19, 24), kMovieBackground);
    EXPECT_EQ(at(pixels, 36, 39), kMovieBackground);
    manager.RemoveWidget(&widget);
}
