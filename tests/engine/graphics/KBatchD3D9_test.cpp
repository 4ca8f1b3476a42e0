// The Direct3D 9 vertex batch: its ring of vertices, the flushes at the
// edges of the buffer, the pixels its quads and triangles cover, and its
// buffer surviving a device reset.
#include "engine/graphics/KBatchD3D9.h"
#include "tests/engine/window/D3D9Fixture.h"

namespace {

using namespace d3d9test;

// Runs the batch against a test device and observes it from outside: draw calls from the device's
// statistics, discard and no-overwrite locks from its vertex buffer, and pixels from a capture.
// Each test starts with an open window cleared to black, a 2 x 2 white picture and a batch without
// a buffer, so it must allocate one before beginBatch. White makes a drawn pixel show the blit
// colour itself. TearDown releases the batch and the picture before the base fixture is taken
// down.
class KBatchD3D9Test : public D3D9Test {
protected:
    void SetUp() override {
        D3D9Test::SetUp();
        ASSERT_NE(open(), nullptr);
        clearTo(0x000000);
        texture = picture();
        const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        ASSERT_TRUE(texture->makePictureFromArray(white, 2, 2, true, true));
        batch.reset(static_cast<KBatchD3D9*>(KMiscTools::createKBatch()));
    }
    void TearDown() override {
        batch.reset();
        texture.reset();
        D3D9Test::TearDown();
    }
    uint32_t draws() { return window->getDevice()->stats().drawCalls; }
    sg::LockCounts locks() { return batch->getVertexBuffer()->lockCounts(); }
    void triangle() {
        batch->blitPerspectiveTriangleColored(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1,
                                              1, 1);
    }

    std::unique_ptr<KGraphicD3D9> texture;
    std::unique_ptr<KBatchD3D9> batch;
};

// A quad takes six vertices, so room for 200 glyphs is 1200 vertices and the 200th fills the
// buffer exactly without a draw. The 201st finds no room: the 1200 are drawn, the ring wraps, and
// its own six vertices stay pending until endBatch.
TEST_F(KBatchD3D9Test, TheGlyphPastTheBufferFlushesTheFirstTwoHundred) {
    ASSERT_TRUE(batch->allocateBuffer(200));
    EXPECT_EQ(batch->getCapacity(), 1200);
    const uint32_t before = draws();
    batch->beginBatch(texture.get());
    for (int i = 0; i < 200; ++i)
        batch->blitAlphaRectScaled(0, 0, 1, 1, float(i % 30), 0, 1, 1, 0, 0);
    EXPECT_EQ(draws(), before);
    EXPECT_EQ(batch->getPendingCount(), 1200);
    batch->blitAlphaRectScaled(0, 0, 1, 1, 0, 5, 1, 1, 0, 0); // the 201st
    EXPECT_EQ(draws(), before + 1);
    EXPECT_EQ(batch->getPendingCount(), 6);
    batch->endBatch();
    EXPECT_EQ(draws(), before + 2);
    EXPECT_EQ(locks().discard, 2u) << "the first draw and the one after the wrap";
    EXPECT_EQ(locks().noOverwrite, 0u);
}

// Follows the ring through 500 vertices at three per triangle. The first batch ends at 300,
// leaving 200, which holds 66 triangles (198 vertices) with 2 vertices over, too few for another.
TEST_F(KBatchD3D9Test, TrianglesFillTheRingFromWhereTheLastDrawEnded) {
    ASSERT_TRUE(batch->allocateVertexBuffer(500, KBatch::kScreenVertices));
    batch->beginBatch(texture.get());
    for (int i = 0; i < 100; ++i)
        triangle();
    batch->endBatch();
    EXPECT_EQ(batch->getRingStart(), 300);
    EXPECT_EQ(locks().discard, 1u);

    const uint32_t before = draws();
    batch->beginBatch(texture.get());
    for (int i = 0; i < 66; ++i) // room for exactly 66 more
        triangle();
    EXPECT_EQ(draws(), before);
    triangle(); // the 67th flushes and starts the ring over
    EXPECT_EQ(draws(), before + 1);
    EXPECT_EQ(batch->getRingStart(), 0);
    batch->endBatch();
    // The 198 vertices went in behind the first 300 without overwriting them. The 67th triangle,
    // drawn by endBatch from the start of the ring, needed the second discard and leaves the ring
    // at 3.
    EXPECT_EQ(locks().noOverwrite, 1u);
    EXPECT_EQ(locks().discard, 2u);
    EXPECT_EQ(batch->getRingStart(), 3);

    // Nothing pending draws nothing; the next frame starts with a discard.
    batch->beginBatch(texture.get());
    batch->endBatch();
    EXPECT_EQ(draws(), before + 2);
    // The ring stood at 3 after the last draw, so a start of 0 here comes from the flip.
    window->flipBackBuffer(false);
    EXPECT_EQ(batch->getRingStart(), 0);
}

// Probes the pixels just inside and just outside each shape. Right and bottom edges are exclusive:
// the quad from 4 to 6 fills columns 4 and 5 but not 6.
TEST_F(KBatchD3D9Test, QuadsAndTrianglesCoverTheirPixels) {
    ASSERT_TRUE(batch->allocateVertexBuffer(60, KBatch::kScreenVertices));
    texture->setBlitColor(1, 0, 0, 1);
    batch->beginBatch(texture.get());
    batch->blitAlphaRectScaled(0, 0, 2, 2, 4, 4, 1, 1, 0, 0);   // covers (4, 4)-(6, 6)
    batch->blitAlphaRectScaled(0, 0, 2, 2, 10, 10, 2, 1, 0, 0); // zoomed about its centre: (9, 9)-(13, 13)
    batch->blitAlphaRectScaled(0, 0, 2, 2, 20, 20, 1, 0, 0, 0); // blend 0: nothing
    // A triangle with a colour per vertex (all white here) tinted red.
    batch->blitPerspectiveTriangleColored(0, 0, 2, 0, 0, 2, 20, 4, 0, 1, 1, 1, 1, 28, 4, 0, 1, 1, 1, 1, 20, 12, 0, 1, 1,
                                          1, 1);
    batch->endBatch();
    const std::vector<uint32_t> p = capture();
    EXPECT_EQ(at(p, 3, 4), 0u);
    EXPECT_EQ(at(p, 4, 4), 0xFF0000u);
    EXPECT_EQ(at(p, 5, 5), 0xFF0000u);
    EXPECT_EQ(at(p, 6, 5), 0u);
    EXPECT_EQ(at(p, 8, 9), 0u);
    EXPECT_EQ(at(p, 9, 9), 0xFF0000u);
    EXPECT_EQ(at(p, 12, 12), 0xFF0000u);
    EXPECT_EQ(at(p, 13, 12), 0u);
    EXPECT_EQ(at(p, 20, 20), 0u);
    EXPECT_EQ(at(p, 20, 4), 0xFF0000u);
    // The triangle's slanted edge runs from (28, 4) to (20, 12), along x + y = 32. Pixel (25, 5)
    // sums to 30 and is inside, while (27, 10) sums to 37 and is outside.
    EXPECT_EQ(at(p, 25, 5), 0xFF0000u);
    EXPECT_EQ(at(p, 27, 10), 0u);
}

// allocateBuffer makes a batch of world vertices, unlike the screen vertices asked for in the
// tests above. The quad at (7, 3) still lands on the same pixels, 7 to 8 across and 3 to 4 down,
// in white because no blit colour was set.
TEST_F(KBatchD3D9Test, WorldBatchesTakeQuadsOnlyAndDrawThroughTheView) {
    ASSERT_TRUE(batch->allocateBuffer(4));
    batch->beginBatch(texture.get());
    triangle(); // ignored in a batch of 2D world vertices
    EXPECT_EQ(batch->getPendingCount(), 0);
    batch->blitAlphaRectScaled(0, 0, 2, 2, 7, 3, 1, 1, 0, 0);
    batch->endBatch();
    const std::vector<uint32_t> p = capture();
    EXPECT_EQ(at(p, 7, 3), 0xFFFFFFu);
    EXPECT_EQ(at(p, 8, 4), 0xFFFFFFu);
    EXPECT_EQ(at(p, 9, 4), 0u);
    // Closed batches, null pictures and unknown kinds take nothing.
    batch->blitAlphaRectScaled(0, 0, 2, 2, 7, 3, 1, 1, 0, 0);
    EXPECT_EQ(batch->getPendingCount(), 0);
    batch->beginBatch(nullptr);
    EXPECT_FALSE(batch->isOpen());
    EXPECT_FALSE(batch->allocateVertexBuffer(10, 7));
}

// The buffer is allocated once, before the loss, so the draw at the end proves that the batch
// restored it without being asked. The first flip meets a device that cannot be reset yet; the
// second comes after the reset is allowed.
TEST_F(KBatchD3D9Test, ABatchDrawsAgainAfterADeviceReset) {
    ASSERT_TRUE(batch->allocateBuffer(4));
    sg::adapter().loseDevice();
    window->flipBackBuffer(false);
    sg::adapter().allowReset();
    window->flipBackBuffer(false); // resets: buffers released and made again
    ASSERT_NE(batch->getVertexBuffer(), nullptr);
    clearTo(0x000000);
    batch->beginBatch(texture.get());
    batch->blitAlphaRectScaled(0, 0, 2, 2, 1, 1, 1, 1, 0, 0);
    batch->endBatch();
    EXPECT_EQ(at(capture(), 1, 1), 0xFFFFFFu);
}

TEST_F(KBatchD3D9Test, AFailedBufferIsLoggedAndTheBatchStaysClosed) {
    // Set after SetUp has made the device and the picture, so the limit strikes the vertex buffer
    // alone.
    sg::adapter().config.videoMemoryLimit = 1; // no room for any buffer
    // True is returned although no buffer could be made, so callers learn of the failure from
    // isOpen after beginBatch. An unknown vertex kind, by contrast, returns false.
    EXPECT_TRUE(batch->allocateVertexBuffer(500, KBatch::kScreenVertices));
    EXPECT_TRUE(log->contains("D3D9: CreateVertexBuffer returned 0x8876017C for 500 DYNTL vertices, error"));
    batch->beginBatch(texture.get());
    EXPECT_FALSE(batch->isOpen());
}

} // namespace
