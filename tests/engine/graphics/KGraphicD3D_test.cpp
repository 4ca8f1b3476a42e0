// The Direct3D 8 picture and batch against the Direct3D 9 ones: one table of
// draws run on both renderers must give the same pixels, plus what only the
// Direct3D 8 side does differently (targets bound with or without depth in
// one call, read-back through a rectangle copy).
#include "tests/engine/window/D3D8Fixture.h"

#include "engine/graphics/KBatch.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

using namespace d3d8test;

// What a draw case works with, made through the factories of whichever
// renderer is open.
struct Scene {
    // drawOn owns the pictures and batches for the length of one draw and the fixture owns the
    // window, so a case must not keep or delete any of these pointers.
    KWindow* window;
    KGraphic* picture; // 16 x 16, colours and alpha varying across it
    KGraphic* mask;    // 16 x 16, alpha ramp left to right
    KGraphic* target;  // an empty 32 x 32 render target
    KBatch* quads;     // kind 1, 10 quads
    KBatch* triangles; // kind 0, 30 vertices
};

// A plain function pointer, so a case's lambda can capture nothing: all it works with comes in
// through Scene.
struct DrawCase {
    const char* name;
    void (*draw)(const Scene&);
};

// Each case starts from a new window and new pictures, so a wrap, alpha mode or blit colour set in
// one does not reach the next. A case must change at least one pixel of the cleared window, or the
// test fails it.
const DrawCase kDrawCases[] = {
    {"plain blits, mirrored",
     [](const Scene& s) {
         s.picture->blitRect(0, 0, 16, 16, 5, 7);
         s.picture->blitRect(2, 3, 12, 11, 30, 2, true, true);
     }},
    {"alpha blits with blit colour",
     [](const Scene& s) {
         s.picture->setBlitColor(1, 0.5f, 0.25f, 0.75f);
         s.picture->blitAlphaRect(0, 0, 16, 16, 3, 40);
         s.picture->blitAlphaRectF(2, 2, 14, 12, 40.5f, 3.25f, true, false);
     }},
    {"rotated and zoomed",
     [](const Scene& s) {
         s.picture->blitRectFx(0, 0, 16, 16, 10, 10, 30, 1.5f);
         s.picture->blitAlphaRectFx(0, 0, 16, 16, 36, 30, -75, 0.8f, 0.6f, false, true, 2, -3);
     }},
    {"stretched, linear, mirrored wrap",
     [](const Scene& s) {
         s.picture->setTextureQuality(true);
         s.picture->setTextureWrap(2);
         // The source rectangle is twice the side of the 16 x 16 picture, so the coordinates run
         // past its edge and the wrap set above decides what shows there.
         s.picture->blitAlphaRectStretchFx(0, 0, 32, 32, 4, 4, 60, 44, 1, 10);
     }},
    {"repeating wrap, nearest",
     [](const Scene& s) {
         s.picture->setTextureWrap(1);
         s.picture->blitRect(0, 0, 40, 24, 2, 30);
     }},
    {"alpha modes",
     [](const Scene& s) {
         s.picture->setAlphaMode(0);
         s.picture->blitAlphaRect(0, 0, 16, 16, 8, 8);
         s.picture->setAlphaMode(5);
         // This blit overlaps the previous one in an 8 x 8 corner, so mode 5 is also blended over
         // pixels that mode 0 has written; the order of the two matters.
         s.picture->blitAlphaRect(0, 0, 16, 16, 16, 16);
         s.picture->setBlendFactors(K_BLEND_INV_DEST_COLOR, K_BLEND_ZERO);
         s.picture->blitAlphaRect(0, 0, 16, 16, 40, 40);
     }},
    {"untextured primitives",
     [](const Scene& s) {
         s.picture->drawRect(2, 2, 30, 20, 1, 0, 0, 0.5f);
         s.picture->drawQuad(40, 5, 60, 10, 55, 30, 35, 25, 0, 1, 0, 0.8f);
         s.picture->drawLine(0, 63, 63, 0, 1, 1, 0, 1);
         s.picture->plotPixel(50, 50, 0, 1, 1, 1);
     }},
    {"arbitrary quad",
     [](const Scene& s) { s.picture->blitArbitraryQuad(0, 0, 16, 0, 16, 16, 0, 16, 10, 5, 50, 12, 45, 55, 5, 40); }},
    {"masked",
     [](const Scene& s) {
         // The 16 x 16 source goes to the corners (20, 20)-(52, 36), so picture and mask are both
         // stretched to twice their width.
         s.picture->blitRectWithMask(0, 0, 16, 16, s.mask, 0, 0, 16, 16, 20, 20, 52, 36, true, false);
     }},
    {"batches",
     [](const Scene& s) {
         s.quads->beginBatch(s.picture);
         for (int i = 0; i < 14; ++i) // more than fit: the batch flushes on its own
             s.quads->blitAlphaRectScaled(0, 0, 8, 8, float(i * 4), float(i * 3), 1 + 0.1f * float(i), 0.9f, 0, 0);
         s.quads->endBatch();
         s.triangles->beginBatch(s.picture);
         s.triangles->blitPerspectiveTriangleColored(0, 0, 16, 0, 0, 16, 10, 30, 0, 1, 1, 0, 0, 60, 30, 0, 1, 0, 1, 0,
                                                     10, 62, 0, 1, 0, 0, 1);
         s.triangles->endBatch();
     }},
    {"render target drawn and blitted",
     [](const Scene& s) {
         s.target->beginRenderToTarget();
         s.picture->blitAlphaRectFx(0, 0, 16, 16, 8, 8, 45, 1.2f, 1);
         s.picture->drawRect(0, 0, 8, 8, 0, 0, 1, 1);
         s.target->endRenderToTarget();
         s.target->blitRect(0, 0, 32, 32, 20, 20);
     }},
    {"clip and world view",
     [](const Scene& s) {
         s.window->setClipRect(true, 8, 8, 40, 36);
         // Zoomed three times about its centre (28, 24), the picture would cover (4, 0)-(52, 48),
         // which overruns the clip rectangle on all four sides.
         s.picture->blitRectFx(0, 0, 16, 16, 20, 16, 0, 3);
         s.window->setClipRect(false, 0, 0, 0, 0);
         s.window->setWorldView(6, -4, 15, 1.25f, false);
         s.picture->blitAlphaRect(0, 0, 16, 16, 30, 30);
     }},
};

// The factors keep each channel within its byte: x * 17 reaches 255 and the others stay at 240 or
// below. Pixel (1, 2) has alpha 17 ^ 18 = 3, red 16, green 32 and blue 24, that is 0x03102018.
std::vector<uint32_t> pictureArgb() {
    std::vector<uint32_t> p;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            p.push_back(((x * 17) ^ (y * 9)) << 24 | (x * 16) << 16 | (y * 16) << 8 | ((x + y) * 8));
    return p;
}
// White throughout, with the same alpha in every row: 15 in column 0, rising by 16 to 255 in
// column 15.
std::vector<uint32_t> maskArgb() {
    std::vector<uint32_t> p;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            p.push_back((x * 16 + 15) << 24 | 0xFFFFFFu);
    return p;
}

class KGraphicD3DTest : public D3D8Test {
protected:
    // Opens the renderer, runs the draw and returns the game picture.
    template <class Window> std::vector<uint32_t> drawOn(Window* w, const DrawCase& c) {
        // A fatal googletest assertion needs a void function, so this one only records the failure
        // and returns an empty picture; the caller's size check then stops the test.
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        // Declared before the pictures made from them, so that the arrays are destroyed after
        // those pictures.
        const std::vector<uint32_t> picturePixels = imagePixels(pictureArgb());
        const std::vector<uint32_t> maskPixels = imagePixels(maskArgb());
        std::unique_ptr<KGraphic> picture(KMiscTools::createKGraphic()), mask(KMiscTools::createKGraphic()),
            target(KMiscTools::createKGraphic());
        std::unique_ptr<KBatch> quads(KMiscTools::createKBatch()), triangles(KMiscTools::createKBatch());
        EXPECT_TRUE(picture->makePictureFromArray(picturePixels.data(), 16, 16, true, true));
        EXPECT_TRUE(mask->makePictureFromArray(maskPixels.data(), 16, 16, true, true));
        EXPECT_TRUE(target->makeRenderTarget(32, 32, true, false, false));
        target->clearRenderTarget();
        quads->allocateBuffer(10);
        triangles->allocateVertexBuffer(30, KBatch::kScreenVertices);
        // These fractions of 255 round to 0x20, 0x40 and 0x60, the background value 0x204060 that
        // the comparison looks for; change both together.
        w->setClearColor(0.125f, 0.25f, 0.375f, 1);
        w->setWorldView(0, 0, 0, 1, true);
        c.draw(Scene{w, picture.get(), mask.get(), target.get(), quads.get(), triangles.get()});
        return captureOf(w);
    }
};

TEST_F(KGraphicD3DTest, TheSameDrawsGiveTheSamePixelsOnBothRenderers) {
    for (const DrawCase& c : kDrawCases) {
        // googletest has already called SetUp before the body and calls TearDown again after it,
        // so both have to bear repeated calls.
        SetUp();
        const std::vector<uint32_t> nine = drawOn(open(64, 64), c);
        // The factories follow the open renderer, so the first window has to go before the second
        // is opened.
        window.reset();
        const std::vector<uint32_t> eight = drawOn(open8(64, 64), c);
        // Fatal, because the loop below indexes both pictures by the size of the first.
        ASSERT_EQ(nine.size(), 64u * 64u) << c.name;
        ASSERT_EQ(eight.size(), nine.size()) << c.name;
        int drawn = 0, differing = 0, first = -1;
        for (size_t i = 0; i < nine.size(); ++i) {
            // Counts pixels that left the background, with the top byte masked off. Without this
            // count, two blank pictures would agree and the case would prove nothing.
            drawn += (nine[i] & 0xFFFFFF) != 0x204060u;
            // The counter is raised only when the pixels differ, so first keeps the index of the
            // first difference: index 130 is reported as (2, 2).
            if (nine[i] != eight[i] && differing++ == 0)
                first = int(i);
        }
        EXPECT_GT(drawn, 0) << c.name << ": the case draws nothing";
        EXPECT_EQ(differing, 0) << c.name << ": first at (" << first % 64 << ", " << first / 64 << ")";
        TearDown();
    }
}

TEST_F(KGraphicD3DTest, ATargetWithoutDepthIsDrawnWithoutItAndTheWindowsDepthComesBack) {
    ASSERT_NE(open8(32, 32, true, true), nullptr);
    sg::Device8* device = window8->getDevice();
    sg::Surface8* windowDepth = nullptr;
    // A successful get adds a reference, so each one in this test is paired with a release.
    ASSERT_EQ(device->getDepthStencilSurface(&windowDepth), sg::result::kOk);
    auto target = picture8();
    ASSERT_TRUE(target->makeRenderTarget(16, 16, true, false, false));
    sg::Surface8* bound = nullptr;
    target->beginRenderToTarget();
    // Not found means that no depth surface is bound at all, so there is nothing to release here.
    EXPECT_EQ(device->getDepthStencilSurface(&bound), sg::result::kNotFound);
    target->endRenderToTarget();
    ASSERT_EQ(device->getDepthStencilSurface(&bound), sg::result::kOk);
    EXPECT_EQ(bound, windowDepth);
    bound->release();

    // A target with its own depth buffer binds that one instead.
    auto deep = picture8();
    ASSERT_TRUE(deep->makeRenderTarget(16, 16, true, false, true));
    deep->beginRenderToTarget();
    ASSERT_EQ(device->getDepthStencilSurface(&bound), sg::result::kOk);
    EXPECT_NE(bound, windowDepth);
    bound->release();
    deep->endRenderToTarget();
    // Held until now so that the window's surface stays alive while its address is compared with
    // the others.
    windowDepth->release();
}

TEST_F(KGraphicD3DTest, SavingARenderTargetReadsTheSamePixelsAsDirect3D9) {
    testsupport::TempFolder folder;
    const std::vector<uint32_t> picturePixels = imagePixels(pictureArgb());
    std::string saved[2];
    int i = 0;
    for (bool eight : {false, true}) {
        if (eight)
            ASSERT_NE(open8(32, 32), nullptr);
        else
            ASSERT_NE(open(32, 32), nullptr);
        std::unique_ptr<KGraphic> picture(KMiscTools::createKGraphic()), target(KMiscTools::createKGraphic());
        ASSERT_TRUE(picture->makePictureFromArray(picturePixels.data(), 16, 16, true, true));
        // Neither square nor a power of two, so swapped sides or a rounded-up size on one renderer
        // would change the saved file.
        ASSERT_TRUE(target->makeRenderTarget(24, 20, true, false, false));
        target->beginRenderToTarget();
        picture->blitAlphaRectFx(0, 0, 16, 16, 4, 2, 20, 1.1f, 1);
        target->endRenderToTarget();
        const std::string path = folder.file(eight ? "eight.png" : "nine.png");
        ASSERT_TRUE(target->savePicture(path.c_str(), 3));
        saved[i++] = testsupport::readFile(path);
        // The pictures are let go by hand because they would otherwise live to the end of the loop
        // body, past the windows closed below.
        picture.reset();
        target.reset();
        window.reset();
        window8.reset();
    }
    // Two empty files would also compare equal, so one of them is checked first.
    EXPECT_FALSE(saved[0].empty());
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_FALSE(log->contains("D3D8: CopyRects returned"));
}

} // namespace
