/*
 * Declares a picture and a batch that need no renderer and expose their state as public fields for
 * tests to read. Calls reach a test in one of three ways: as a line in calls, as a changed field,
 * or not at all where the override is empty. Loading goes through the private helpers, which
 * decode, record and set the flags. Queries answer from width and height, so they follow the last
 * load, array or render target.
 */
#pragma once

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"

#include <string>
#include <vector>

namespace testsupport {

// A picture without a renderer, for tests of the layers above the engine:
// it decodes pictures with KImage (so sizes and pixels are real), keeps the
// pixels it is given and records every drawing call as one line of text,
// for example "blitAlphaRect 0 0 16 16 10 20".
class FakeGraphic : public KGraphic {
public:
    // Grows until the test clears it; freeing the picture does not empty it.
    std::vector<std::string> calls;
    // Holds width * height values with alpha in the top byte after a masked load. Blits and lines
    // do not alter it.
    std::vector<uint32_t> pixels;
    // Both are 0 before the first picture and after freePicture.
    int width = 0, height = 0;
    bool uploaded = false;  // holds a picture as a texture
    bool decoded = false;   // decoded by load mode 1, waiting for mode 2
    // Stays -1 until a load gets as far as finishLoad; a failed decode also sets it.
    int lastLoadMode = -1;
    bool linear = false;
    int alphaMode = 1;
    int wrap = 0;
    // Red, green, blue and alpha from the last setBlitColor, opaque white at the start.
    float colour[4] = {1, 1, 1, 1};
    // Every FakeGraphic made since the last clear, in order (not owned).
    static std::vector<FakeGraphic*>& made();
    // Turns this picture's entry in made() to null, so the list holds no dangling pointer.
    ~FakeGraphic() override;
    FakeGraphic();

    // These three settings are accepted and dropped; a test cannot see that they were made.
    void setColorKey(bool, int, int, int) override {}
    void setPreferOneBitAlpha(bool) override {}
    void setMipMapping(bool) override {}
    // In the loads, only the mode changes the outcome. The colour, alpha and split flags and the
    // pieces are neither used nor recorded.
    bool loadPicture(const char* path, bool trueColour, bool alpha, bool split, int mode,
                     const KGraphicPiece* pieces) override;
    bool loadPictureFromPtr(const char* name, const void* data, int size, bool trueColour, bool alpha, bool split,
                            int mode, const KGraphicPiece* pieces) override;
    bool loadPictureWithMask(const char* path, const char* maskPath, bool trueColour, bool split, int mode,
                             const KGraphicPiece* pieces) override;
    bool loadPictureWithMaskFromPtr(const char* name, const void* data, int size, const char* maskName,
                                    const void* maskData, int maskSize, bool trueColour, bool split, int mode,
                                    const KGraphicPiece* pieces) override;
    bool makePictureFromArray(const uint32_t* pixels, int width, int height, bool trueColour, bool alpha, bool split,
                              const KGraphicPiece* pieces) override;
    // Does nothing, so pixels keeps the copy made by makePictureFromArray even if the source array
    // has changed since.
    void updatePictureFromArray() override {}
    void freePicture() override;
    bool makeRenderTarget(int w, int h, bool, bool, bool) override;
    // The target calls are recorded without checking that begin and end are paired, and clearing
    // leaves pixels as it was.
    void clearRenderTarget() override { record("clearRenderTarget"); }
    void beginRenderToTarget() override { record("beginRenderToTarget"); }
    void endRenderToTarget() override { record("endRenderToTarget"); }
    // With no device behind it, a target is never reported lost, so code that rebuilds lost
    // targets is not triggered by this class.
    bool isRenderTargetLost() override { return false; }
    // Reports failure at once, without calling the callback.
    bool grabBackBuffer(KGraphicGrabCallback, bool, const KGraphicPiece*) override { return false; }
    float getWidth() override { return float(width); }
    float getHeight() override { return float(height); }
    // The texture is exactly as large as the picture, with no rounding up: 100 by 60 stays 100 by
    // 60.
    float getTextureWidth() override { return float(width); }
    float getTextureHeight() override { return float(height); }
    // Quality, alpha mode and wrap are stored in fields but add no line to calls, so tests check
    // the field.
    void setTextureQuality(bool l) override { linear = l; }
    void setAlphaMode(int mode) override { alphaMode = mode; }
    void setBlendFactors(int, int) override {}
    void setTextureWrap(int mode) override { wrap = mode; }
    void setBlitColor(float r, float g, float b, float a) override;
    void plotPixel(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r, float g,
                  float b, float a) override;
    void blitRect(float x1, float y1, float x2, float y2, short dx, short dy, bool fx, bool fy) override;
    void blitRectFx(float x1, float y1, float x2, float y2, short dx, short dy, float angle, float zoom, bool fx,
                    bool fy, float cx, float cy) override;
    void blitAlphaRect(float x1, float y1, float x2, float y2, short dx, short dy, bool fx, bool fy) override;
    void blitAlphaRectFx(float x1, float y1, float x2, float y2, short dx, short dy, float angle, float zoom,
                         float blend, bool fx, bool fy, float cx, float cy) override;
    void blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                           float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                           float dy4) override;
    void blitAlphaRectStretchFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                                float blend, float angle, bool fx, bool fy, float cx, float cy) override;
    void blitRectF(float x1, float y1, float x2, float y2, float dx, float dy, bool fx, bool fy) override;
    void blitRectFxF(float x1, float y1, float x2, float y2, float dx, float dy, float angle, float zoom, bool fx,
                     bool fy, float cx, float cy) override;
    void blitAlphaRectF(float x1, float y1, float x2, float y2, float dx, float dy, bool fx, bool fy) override;
    void blitAlphaRectFxF(float x1, float y1, float x2, float y2, float dx, float dy, float angle, float zoom,
                          float blend, bool fx, bool fy, float cx, float cy) override;
    void blitRectWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic* mask, float mx1, float my1, float mx2,
                          float my2, float dx1, float dy1, float dx2, float dy2, bool fx, bool fy) override;
    // Writes no file and reports failure.
    bool savePicture(const char*, int) override { return false; }
    // The size of one pixel in texture units: a width of 256 gives 0.00390625. Without a picture
    // the result is 0, which avoids a division by zero.
    float getTextureScaleX() override { return width ? 1.0f / float(width) : 0; }
    float getTextureScaleY() override { return height ? 1.0f / float(height) : 0; }
    // Pictures always count as unsplit, and the split drawing calls below neither draw nor record.
    bool isSplit() override { return false; }
    void blitRectFxSplitInt(float, float, float, float, short, short, float, float, bool, bool, float,
                            float) override {}
    void blitAlphaRectFxSplitInt(float, float, float, float, short, short, float, float, float, bool, bool, float,
                                 float) override {}
    void blitRectFxSplit(float, float, float, float, float, float, float, float, bool, bool, float, float) override {}
    void blitAlphaRectFxSplit(float, float, float, float, float, float, float, float, float, bool, bool, float,
                              float) override {}

private:
    // Without values the line is the bare name, as in "freePicture".
    void record(const std::string& name, std::initializer_list<double> values = {});
    bool decodeInto(const char* name, const void* data, int size, std::vector<uint32_t>& out, int& w, int& h);
    // Returns ok unchanged, so a load can end with its result directly.
    bool finishLoad(bool ok, int mode);
};

// A batch without a renderer that records what it is asked to draw.
class FakeBatch : public KBatch {
public:
    // Separate from the calls of any FakeGraphic, so the order between batch and picture calls
    // cannot be read from the two lists.
    std::vector<std::string> calls;
    // True between beginBatch and endBatch; drawing calls are recorded only then.
    bool open = false;
    // Counted in vertices, not quads: allocateBuffer(10) sets it to 60.
    int capacity = 0;
    // The picture passed to the last beginBatch, not owned. It remains set after endBatch, so a
    // test can still compare it.
    KGraphic* picture = nullptr;

    bool allocateBuffer(int quads) override;
    bool allocateVertexBuffer(int vertices, int kind) override;
    // Resets the capacity without adding a line to calls.
    void freeBuffer() override { capacity = 0; }
    void beginBatch(KGraphic* graphic) override;
    void endBatch() override;
    void blitAlphaRectScaled(float x1, float y1, float x2, float y2, float destX, float destY, float zoom, float blend,
                             float centreX, float centreY) override;
    void blitPerspectiveTriangleColored(float tx1, float ty1, float tx2, float ty2, float tx3, float ty3, float x1,
                                        float y1, float z1, float w1, float r1, float g1, float b1, float x2, float y2,
                                        float z2, float w2, float r2, float g2, float b2, float x3, float y3, float z3,
                                        float w3, float r3, float g3, float b3) override;
};

} // namespace testsupport
