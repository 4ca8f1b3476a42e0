/*
 * Checks how a batch gathers quads and triangles, when it draws them and where they land. A test
 * allocates the buffer, opens the batch with a picture, adds shapes and ends the batch, in that
 * order. The draw and pending-vertex counters show when a flush happens, and pixels captured from
 * the window show the geometry. One test sends the batch into a render target first and then blits
 * that target to the window.
 */
#include "tests/engine/window/GLFixture.h"

namespace {

using namespace gltest;

class GLBatchTest : public GLTest {
protected:
    // The static_cast is unchecked, so the factory must hand out a KBatchGL here. The unique_ptr
    // takes ownership of it.
    std::unique_ptr<KBatchGL> batch() {
        return std::unique_ptr<KBatchGL>(static_cast<KBatchGL*>(KMiscTools::createKBatch()));
    }
    // Three source points come first, then seven values for each corner: its position and its
    // colour.
    static void triangle(KBatchGL* b) {
        b->blitPerspectiveTriangleColored(0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1,
                                          1);
    }
};

TEST_F(GLBatchTest, CapacitiesCountFourVerticesPerQuadAndThreePerTriangle) {
    OPEN_GL_WINDOW();
    KGraphicGL* g = solid(8, 8, pixel(255, 255, 255));
    auto text = batch();
    ASSERT_TRUE(text->allocateBuffer(200));
    // The argument is not a quad count: 200 gives 1200 vertices, and at four per quad that is room
    // for 300 quads.
    EXPECT_EQ(text->getCapacity(), 1200);
    text->beginBatch(g);
    for (int i = 0; i < 300; ++i)
        text->blitAlphaRectScaled(0, 0, 1, 1, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(text->getDrawCount(), 0) << "300 quads fit";
    text->blitAlphaRectScaled(0, 0, 1, 1, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(text->getDrawCount(), 1) << "the 301st flushes first";
    EXPECT_EQ(text->getPendingQuadVertices(), 4);
    text->endBatch();

    auto shapes = batch();
    ASSERT_TRUE(shapes->allocateVertexBuffer(500, 0));
    shapes->beginBatch(g);
    // 166 triangles take 498 of the 500 vertices. The 167th would need 501, so the batch draws
    // what it holds before adding it.
    for (int i = 0; i < 166; ++i)
        triangle(shapes.get());
    EXPECT_EQ(shapes->getDrawCount(), 0);
    triangle(shapes.get());
    EXPECT_EQ(shapes->getDrawCount(), 1);
    // The other kind flushes what is pending.
    shapes->blitAlphaRectScaled(0, 0, 1, 1, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(shapes->getDrawCount(), 2);
    EXPECT_EQ(shapes->getPendingTriangleVertices(), 0);
    shapes->endBatch();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLBatchTest, TheBatchIgnoresWhatItCannotDraw) {
    OPEN_GL_WINDOW();
    auto b = batch();
    EXPECT_FALSE(b->allocateVertexBuffer(30, 3));
    ASSERT_TRUE(b->allocateVertexBuffer(30, 0));
    // Without a picture the batch stays closed, so the quad added next is dropped instead of
    // stored.
    b->beginBatch(nullptr);
    EXPECT_FALSE(b->isOpen());
    b->blitAlphaRectScaled(0, 0, 1, 1, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(b->getPendingQuadVertices(), 0);
    KGraphicGL* g = solid(4, 4, pixel(1, 1, 1));
    b->beginBatch(g);
    b->endBatch();
    EXPECT_EQ(b->getDrawCount(), 0) << "nothing pending draws nothing";
    // Too small for even one quad: nothing is added, nothing overflows.
    auto tiny = batch();
    ASSERT_TRUE(tiny->allocateVertexBuffer(2, 0));
    tiny->beginBatch(g);
    tiny->blitAlphaRectScaled(0, 0, 1, 1, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(tiny->getPendingQuadVertices(), 0);
    tiny->endBatch();
}

TEST_F(GLBatchTest, QuadsAndTrianglesLandWhereTheyWereAdded) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* g = solid(8, 8, pixel(255, 255, 255));
    g->setBlitColor(1, 0, 0, 1);
    auto b = batch();
    ASSERT_TRUE(b->allocateBuffer(10));
    b->beginBatch(g);
    // Zoom 1 covers exactly (destX, destY) to (destX + w, destY + h).
    b->blitAlphaRectScaled(0, 0, 8, 8, 4, 4, 1, 1, 0, 0);
    // Zoom works about the centre: 8 x 8 at (20, 4) is centred on (24, 8), and doubled it reaches
    // 8 pixels each way.
    b->blitAlphaRectScaled(0, 0, 8, 8, 20, 4, 2, 1, 0, 0); // (16, 0)-(32, 16)
    b->endBatch();
    auto t = batch();
    ASSERT_TRUE(t->allocateVertexBuffer(30, 0));
    g->setBlitColor(1, 1, 1, 1);
    t->beginBatch(g);
    // One triangle of a 20x20 square at (40, 20), coloured blue.
    t->blitPerspectiveTriangleColored(0, 0, 8, 0, 0, 8, 40, 20, 0, 1, 0, 0, 1, 60, 20, 0, 1, 0, 0, 1, 40, 40, 0, 1, 0,
                                      0, 1);
    t->endBatch();
    // A plain blit after a batch takes the client arrays back.
    KGraphicGL* green = solid(4, 4, pixel(0, 255, 0));
    green->blitRect(0, 0, 4, 4, 2, 40);
    capture();
    EXPECT_EQ(at(8, 8), rgb(255, 0, 0));
    EXPECT_EQ(at(2, 8), rgb(0, 0, 0));
    EXPECT_EQ(at(18, 2), rgb(255, 0, 0));
    EXPECT_EQ(at(30, 14), rgb(255, 0, 0));
    // The slanted edge runs along x + y = 80, so (44, 24) with 68 is inside and (56, 36) with 92
    // is outside.
    EXPECT_EQ(at(44, 24), rgb(0, 0, 255));
    EXPECT_EQ(at(56, 36), rgb(0, 0, 0)) << "the other half of the square";
    EXPECT_EQ(at(4, 42), rgb(0, 255, 0));
    EXPECT_EQ(KGraphicGL::state().ownerBatch, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLBatchTest, BatchesDrawIntoRenderTargetsTheRightWayUp) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* g = solid(8, 8, pixel(255, 255, 255));
    KGraphicGL* target = picture();
    ASSERT_TRUE(target->makeRenderTarget(32, 32, true, true, false));
    auto b = batch();
    ASSERT_TRUE(b->allocateBuffer(4));
    target->beginRenderToTarget();
    b->beginBatch(g);
    b->blitAlphaRectScaled(0, 0, 8, 8, 0, 0, 1, 1, 0, 0); // top-left corner
    // Ending the batch draws the pending quad, so this has to come before the target is closed.
    b->endBatch();
    target->endRenderToTarget();
    target->blitAlphaRect(0, 0, 32, 32, 10, 10);
    capture();
    // The target's top-left 8 x 8 lands on (10, 10)-(18, 18). Flipped within its 32 rows it would
    // start at row 34, and this pixel would be black.
    EXPECT_EQ(at(13, 13), rgb(255, 255, 255));
    EXPECT_EQ(at(13, 30), rgb(0, 0, 0));
    EXPECT_EQ(at(30, 13), rgb(0, 0, 0));
}

} // namespace
