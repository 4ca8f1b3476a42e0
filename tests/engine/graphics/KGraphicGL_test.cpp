/*
 * Draws with the OpenGL picture class in a 64 x 48 window and checks both what it reports (texture
 * size, target, format, filter) and the pixels it leaves. A typical test clears the window, makes
 * pictures through the fixture, draws, calls capture() and then reads single pixels with at();
 * later draws need another capture(). Source arrays are put in the fixture's arrays list so that
 * they stay alive while a picture may read them again. Tests about the choice of extensions close
 * the window, change the test controls and open a new one. The renderer's shared state, such as
 * the stack of render targets, is read through KGraphicGL::state().
 */
#include "tests/engine/window/GLFixture.h"

#include <cstdio>

namespace {

using namespace gltest;

// Red on the left half, blue on the right, opaque.
uint32_t halves(int x, int, int w) {
    // The unnamed parameter is the row, which has no influence. With w = 16, columns 0 to 7 are
    // red and 8 to 15 blue.
    return x < w / 2 ? pixel(255, 0, 0) : pixel(0, 0, 255);
}

struct SizeCase {
    const char* name;
    int width, height;
    bool rectangles; // the window offers rectangle textures
    bool mipMapping;
    int wrap;
    // The inputs end here; the texture sides and the target are the expected results.
    int textureWidth, textureHeight;
    GLenum target;
};

// Each side goes up to a power of two, 100 to 128 and 30 to 32. With rectangles hidden or
// mip-mapping on, the larger side serves for both. Wrap 1 changes only the target and leaves the
// texture at 128 x 32.
const SizeCase kSizes[] = {
    {"100x30 with rectangles", 100, 30, true, false, 0, 128, 32, GL_TEXTURE_RECTANGLE},
    {"100x30 without rectangles", 100, 30, false, false, 0, 128, 128, GL_TEXTURE_2D},
    {"10x10 has no 64-pixel minimum", 10, 10, true, false, 0, 16, 16, GL_TEXTURE_2D},
    {"mip-mapping forces a square", 100, 30, true, true, 0, 128, 128, GL_TEXTURE_2D},
    {"a repeating picture never gets a rectangle", 100, 30, true, false, 1, 128, 32, GL_TEXTURE_2D},
    {"1x1", 1, 1, true, false, 0, 1, 1, GL_TEXTURE_2D},
};

TEST_F(GLTest, TexturesAreSizedByTheWindowsRectangleSupport) {
    OPEN_GL_WINDOW();
    for (const SizeCase& c : kSizes) {
        window.reset();
        // Brings back the extensions that an earlier case has hidden. This and the hiding below
        // come before open(), so that the new window sees the right list.
        pgl::resetTestControls();
        if (!c.rectangles)
            pgl::testControls().hiddenExtensions = {"GL_NV_texture_rectangle", "GL_EXT_texture_rectangle"};
        ASSERT_NE(open(), nullptr) << c.name;
        arrays.emplace_back(size_t(c.width) * c.height, pixel(10, 20, 30));
        KGraphicGL* g = picture();
        // Mip-mapping and wrap have a part in choosing the texture's size and target, so they are
        // set before the upload.
        g->setMipMapping(c.mipMapping);
        g->setTextureWrap(c.wrap);
        ASSERT_TRUE(g->makePictureFromArray(arrays.back().data(), c.width, c.height, true, false)) << c.name;
        EXPECT_EQ(g->getTextureWidth(), float(c.textureWidth)) << c.name;
        EXPECT_EQ(g->getTextureHeight(), float(c.textureHeight)) << c.name;
        EXPECT_EQ(g->getTextureTarget(), c.target) << c.name;
        const bool rectangle = c.target == GL_TEXTURE_RECTANGLE;
        // OpenGL addresses rectangle textures in texels but 2D textures from 0 to 1. Column 64 of
        // a 128-wide texture is 64 in the first and 64 / 128 = 0.5 in the second, hence a scale of
        // 1 or of the texture's side.
        EXPECT_EQ(g->getTextureScaleX(), rectangle ? 1.0f : float(c.textureWidth)) << c.name;
        EXPECT_EQ(g->getTextureScaleY(), rectangle ? 1.0f : float(c.textureHeight)) << c.name;
        EXPECT_EQ(g->getInternalFormat(), GL_RGB8) << c.name;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    }
}

TEST_F(GLTest, RenderTargetsHaveAMinimumSideOf64) {
    OPEN_GL_WINDOW();
    KGraphicGL* target = picture();
    ASSERT_TRUE(target->makeRenderTarget(10, 10, true, true, false));
    // 10 would round up to 16, but a render target's side does not go below 64. The picture's own
    // width stays 10, so the two sizes must be kept apart.
    EXPECT_EQ(target->getTextureWidth(), 64.0f);
    EXPECT_EQ(target->getTextureHeight(), 64.0f);
    EXPECT_EQ(target->getWidth(), 10.0f);
    EXPECT_FALSE(target->isRenderTargetLost()) << "pixel buffers here are never lost";
    KGraphicGL* wide = picture();
    ASSERT_TRUE(wide->makeRenderTarget(200, 10, true, false, false));
    EXPECT_EQ(wide->getTextureWidth(), 256.0f);
    EXPECT_EQ(wide->getTextureHeight(), 64.0f);
    EXPECT_EQ(wide->getTextureTarget(), GLenum(GL_TEXTURE_RECTANGLE));
    wide->freePicture();
    target->freePicture();
    // The count covers both targets, so it reaches zero only when each has given up its pixel
    // buffer.
    EXPECT_EQ(pgl::livePbufferCount(), 0);
}

TEST_F(GLTest, BlitsPlaceThePictureWithYDownAndMirrorInPlace) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* g = pictureOf(16, 8, [](int x, int y) { return halves(x, y, 16); });
    g->blitRect(0, 0, 16, 8, 4, 2);
    g->blitRect(0, 0, 16, 8, 30, 20, true, false);
    // The three blits cover separate areas, (4, 2)-(20, 10), (30, 20)-(46, 28) and (4, 30)-(20,
    // 38), so one capture serves for all.
    g->blitRectF(0, 0, 16, 8, 4.0f, 30.0f, false, true);
    capture();
    // Unflipped: red left, blue right, at (4, 2)-(20, 10).
    EXPECT_EQ(at(7, 5), rgb(255, 0, 0));
    EXPECT_EQ(at(17, 5), rgb(0, 0, 255));
    EXPECT_EQ(at(2, 5), rgb(0, 0, 0));
    // Two rows below the first blit's bottom edge at 10, where nothing may be drawn.
    EXPECT_EQ(at(10, 12), rgb(0, 0, 0));
    // Mirrored in x: the same rectangle, colours exchanged.
    EXPECT_EQ(at(33, 24), rgb(0, 0, 255));
    EXPECT_EQ(at(43, 24), rgb(255, 0, 0));
    // Mirrored in y keeps left and right.
    EXPECT_EQ(at(7, 34), rgb(255, 0, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTest, BlendingTintingAndZoom) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* white = solid(8, 8, pixel(255, 255, 255, 128));
    white->blitAlphaRect(0, 0, 8, 8, 2, 2);
    KGraphicGL* tinted = solid(8, 8, pixel(255, 255, 255));
    tinted->setBlitColor(0, 1, 0, 1);
    tinted->blitAlphaRect(0, 0, 8, 8, 20, 2);
    // The blit colour stays with the picture, so without this the zoomed blit would come out green
    // too.
    tinted->setBlitColor(1, 1, 1, 1);
    // Zoom 2 about the centre: 8x8 at (40, 20) covers (36, 16)-(52, 32).
    tinted->blitAlphaRectFx(0, 0, 8, 8, 40, 20, 0, 2, 1);
    // Zero zoom and zero blend draw nothing.
    tinted->blitAlphaRectFx(0, 0, 8, 8, 2, 30, 0, 0, 1);
    tinted->blitAlphaRectFx(0, 0, 8, 8, 2, 30, 0, 1, 0);
    capture();
    const uint32_t half = at(5, 5);
    // White at alpha 128 over black gives about 128 in each channel, and the shift leaves red
    // alone: 0x808080 becomes 0x80. The tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(double(half >> 16), 128, 2);
    EXPECT_EQ(at(23, 5), rgb(0, 255, 0));
    // (37, 17) is inside the zoomed area but outside the unzoomed one, which starts at (40, 20).
    // (34, 24) below is two pixels left of the zoomed edge.
    EXPECT_EQ(at(37, 17), rgb(255, 255, 255));
    EXPECT_EQ(at(50, 30), rgb(255, 255, 255));
    EXPECT_EQ(at(34, 24), rgb(0, 0, 0));
    EXPECT_EQ(at(5, 34), rgb(0, 0, 0));
}

TEST_F(GLTest, RotationTurnsAboutThePictureCentre) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    // A 20x4 bar turned a quarter turn about its centre (30, 20) stands
    // upright: 4 wide, 20 high.
    KGraphicGL* bar = solid(20, 4, pixel(255, 255, 0));
    bar->blitRectFx(0, 0, 20, 4, 20, 18, 90, 1);
    capture();
    // The turned bar covers (28, 10)-(32, 30). These two points are above and below the unturned
    // bar, and (22, 20) is inside the unturned one, so a bar left lying flat fails all three.
    EXPECT_EQ(at(30, 12), rgb(255, 255, 0));
    EXPECT_EQ(at(30, 27), rgb(255, 255, 0));
    EXPECT_EQ(at(22, 20), rgb(0, 0, 0));
}

TEST_F(GLTest, UntexturedPrimitivesAndFillRectWithZeroAlphaDrawNothing) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* g = picture();
    g->drawRect(0, 0, 32, 24, 1, 0, 0, 0);
    // Static, so it needs no picture; it covers the same area as the drawRect above, and one black
    // pixel there clears both.
    KGraphicGL::fillRect(0, 0, 32, 24, 0, 1, 0, 0);
    g->drawQuad(40, 4, 60, 4, 60, 20, 40, 20, 0, 0, 1, 1);
    KGraphicGL::fillRect(2, 30, 20, 44, 1, 1, 1, 1);
    capture();
    EXPECT_EQ(at(10, 10), rgb(0, 0, 0));
    EXPECT_EQ(at(50, 12), rgb(0, 0, 255));
    EXPECT_EQ(at(10, 37), rgb(255, 255, 255));
}

TEST_F(GLTest, AnUnchangedSizeUpdatesTheTextureInPlace) {
    OPEN_GL_WINDOW();
    arrays.emplace_back(16 * 16, pixel(255, 0, 0));
    std::vector<uint32_t>& pixels = arrays.back();
    KGraphicGL* g = picture();
    ASSERT_TRUE(g->makePictureFromArray(pixels.data(), 16, 16, true, false));
    const GLint name = g->getTextureName();
    // The array is changed in place and the update takes no argument: the picture reads again the
    // array it was made from, which therefore has to be still alive.
    std::fill(pixels.begin(), pixels.end(), pixel(0, 255, 0));
    g->updatePictureFromArray();
    EXPECT_EQ(g->getTextureName(), name);
    // A full upload of the same size also keeps the texture name, so the texture is refilled and
    // not made anew.
    ASSERT_TRUE(g->makePictureFromArray(pixels.data(), 16, 16, true, false));
    EXPECT_EQ(g->getTextureName(), name);
    clearTo(rgb(0, 0, 0));
    g->blitRect(0, 0, 16, 16, 0, 0);
    capture();
    EXPECT_EQ(at(8, 8), rgb(0, 255, 0));
    // A new size makes a new texture.
    arrays.emplace_back(32 * 8, pixel(0, 0, 255));
    ASSERT_TRUE(g->makePictureFromArray(arrays.back().data(), 32, 8, true, true));
    // The last argument is now true, which asks for alpha, so the new texture has an alpha
    // channel.
    EXPECT_EQ(g->getInternalFormat(), GL_RGBA8);
    EXPECT_EQ(g->getTextureCount(), 1);
}

TEST_F(GLTest, AWrapSetAfterUploadTurnsARectangleIntoARepeatingTexture) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* g = pictureOf(16, 8, [](int x, int y) { return halves(x, y, 16); });
    ASSERT_EQ(g->getTextureTarget(), GLenum(GL_TEXTURE_RECTANGLE));
    // Rectangle textures cannot repeat in OpenGL. The call only marks the wrap as dirty; the next
    // blit turns the texture into a 2D one and clears the mark, which is why the target is checked
    // after the blit.
    g->setTextureWrap(1);
    EXPECT_TRUE(g->isWrapDirty());
    // Two repeats across 32 pixels: red, blue, red, blue in 8-pixel bands.
    g->blitRectF(0, 0, 32, 8, 0, 0);
    EXPECT_EQ(g->getTextureTarget(), GLenum(GL_TEXTURE_2D));
    EXPECT_FALSE(g->isWrapDirty());
    capture();
    EXPECT_EQ(at(4, 4), rgb(255, 0, 0));
    EXPECT_EQ(at(12, 4), rgb(0, 0, 255));
    EXPECT_EQ(at(20, 4), rgb(255, 0, 0));
    EXPECT_EQ(at(28, 4), rgb(0, 0, 255));
    // An unknown wrap keeps the wrap but asks for it to be sent again.
    g->setTextureWrap(3);
    EXPECT_EQ(g->wrapValue(), GL_REPEAT);
    EXPECT_TRUE(g->isWrapDirty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTest, TheFilterFollowsQualityAndMipMapping) {
    OPEN_GL_WINDOW();
    KGraphicGL* g = solid(8, 8, pixel(1, 2, 3));
    // The filter is worked out from the two switches as soon as either changes, without a draw.
    // Quality picks linear over nearest within a level, and mip-mapping adds the choice of level.
    EXPECT_EQ(g->filterValue(), GL_NEAREST);
    g->setTextureQuality(true);
    EXPECT_EQ(g->filterValue(), GL_LINEAR);
    EXPECT_TRUE(g->isFilterDirty());
    g->setMipMapping(true);
    EXPECT_EQ(g->filterValue(), GL_LINEAR_MIPMAP_LINEAR);
    g->setTextureQuality(false);
    EXPECT_EQ(g->filterValue(), GL_LINEAR_MIPMAP_NEAREST);
    g->setMipMapping(false);
    EXPECT_EQ(g->filterValue(), GL_NEAREST);
}

TEST_F(GLTest, MipMappedPicturesDrawTheirSmallLevels) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* g = picture();
    // Set before the upload so that the smaller levels are made with it.
    g->setMipMapping(true);
    g->setTextureQuality(true);
    arrays.emplace_back(32 * 32, pixel(0, 255, 0));
    ASSERT_TRUE(g->makePictureFromArray(arrays.back().data(), 32, 32, true, false));
    // Shrunk to a quarter, the picture samples a smaller level: still green.
    g->blitRectFx(0, 0, 32, 32, 10, 10, 0, 0.25f);
    capture();
    // The centre of the shrunk picture, which covers only (22, 22)-(30, 30). Had the smaller
    // levels not been filled, OpenGL would treat the texture as incomplete and this pixel would
    // not be the picture's green.
    EXPECT_EQ(at(26, 26), rgb(0, 255, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTest, NestedRenderTargetsReturnToTheOuterTargetThenTheWindow) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* outer = picture();
    KGraphicGL* inner = picture();
    ASSERT_TRUE(outer->makeRenderTarget(32, 32, true, true, false));
    ASSERT_TRUE(inner->makeRenderTarget(16, 16, true, true, false));
    // A reference, so the checks below see the state as it changes.
    KGLModuleState& s = KGraphicGL::state();

    outer->beginRenderToTarget();
    // The window uses its height of 48 to turn y over; inside a target the value is 0, so rows are
    // stored in picture order.
    EXPECT_EQ(s.flipHeight, 0.0f);
    EXPECT_TRUE(window->isRenderingToTarget());
    // The drawing goes to whichever target is current and not to the picture it is called on, so a
    // fresh picture without a texture will do.
    picture()->drawRect(0, 0, 32, 16, 1, 0, 0, 1); // top half red

    inner->beginRenderToTarget();
    EXPECT_EQ(s.targets.current(), inner);
    picture()->drawRect(0, 0, 16, 16, 0, 1, 0, 1);
    // Ended before the blit below, since inner is then used as a source and the drawing has to
    // land in outer.
    inner->endRenderToTarget();
    EXPECT_EQ(s.targets.current(), outer) << "the outer target is active again";
    inner->blitAlphaRect(0, 0, 16, 16, 16, 16); // bottom-right quarter green
    outer->endRenderToTarget();

    EXPECT_EQ(s.targets.current(), nullptr);
    EXPECT_FALSE(window->isRenderingToTarget());
    EXPECT_EQ(s.flipHeight, 48.0f);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "no sub-area without a correction";
    outer->blitAlphaRect(0, 0, 32, 32, 0, 0);
    capture();
    EXPECT_EQ(at(8, 4), rgb(255, 0, 0)) << "target rows keep picture order";
    EXPECT_EQ(at(24, 24), rgb(0, 255, 0));
    // Nothing was drawn in this quarter of outer, so the alpha blit lets the window's black
    // through. (40, 10) below lies beyond the 32-pixel target and would show drawing that had
    // leaked into the window.
    EXPECT_EQ(at(4, 24), rgb(0, 0, 0)) << "a new target starts transparent";
    EXPECT_EQ(at(40, 10), rgb(0, 0, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTest, ATargetLeftOpenIsClosedAfterTheSwap) {
    OPEN_GL_WINDOW();
    KGraphicGL* target = picture();
    ASSERT_TRUE(target->makeRenderTarget(64, 64, true, true, false));
    target->beginRenderToTarget();
    // The swap itself ends the open target and logs that once, so the error does not carry over
    // into the next frame.
    window->flipBackBuffer(false);
    EXPECT_EQ(log->count("OpenGL: missing endRenderToTarget"), 1u);
    EXPECT_EQ(KGraphicGL::state().targets.current(), nullptr);
    // The next frame goes to the window.
    clearTo(rgb(0, 0, 255));
    capture();
    EXPECT_EQ(at(32, 24), rgb(0, 0, 255));
}

TEST_F(GLTest, TheMaskedBlitTakesItsAlphaFromTheMask) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    KGraphicGL* red = solid(16, 16, pixel(255, 0, 0));
    // The mask is black in both halves and differs only in alpha, so a red result also shows that
    // the mask's colour is not mixed in.
    KGraphicGL* mask = pictureOf(16, 16, [](int x, int) { return x < 8 ? pixel(0, 0, 0, 255) : pixel(0, 0, 0, 0); });
    red->blitRectWithMask(0, 0, 16, 16, mask, 0, 0, 16, 16, 10, 10, 26, 26);
    capture();
    // x = 13 falls on mask column 3, which is opaque, and x = 22 on column 12, which is
    // transparent.
    EXPECT_EQ(at(13, 18), rgb(255, 0, 0));
    EXPECT_EQ(at(22, 18), rgb(0, 0, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The next plain blit is unaffected by the second unit.
    red->blitRect(0, 0, 16, 16, 40, 10);
    capture();
    // Picture column 12, where the mask was transparent: a second texture unit left on would spoil
    // this pixel.
    EXPECT_EQ(at(52, 18), rgb(255, 0, 0));
}

TEST_F(GLTest, TheMaskedBlitDrawsNothingWithoutMultitexturing) {
    OPEN_GL_WINDOW();
    window.reset();
    pgl::testControls().hiddenExtensions = {"GL_ARB_multitexture"};
    ASSERT_NE(open(), nullptr);
    clearTo(rgb(0, 0, 0));
    KGraphicGL* red = solid(16, 16, pixel(255, 0, 0));
    KGraphicGL* mask = solid(16, 16, pixel(0, 0, 0, 255));
    // A copy, not a reference, so that it still holds the old binding after the call.
    const KGLModuleState before = KGraphicGL::state();
    red->blitRectWithMask(0, 0, 16, 16, mask, 0, 0, 16, 16, 10, 10, 26, 26);
    EXPECT_EQ(KGraphicGL::state().boundTexture, before.boundTexture);
    capture();
    // Without the extension the blit is dropped altogether; red here would mean that it was drawn
    // unmasked.
    EXPECT_EQ(at(18, 18), rgb(0, 0, 0));
}

TEST_F(GLTest, PicturesReadBackThroughSaveAndGrab) {
    OPEN_GL_WINDOW();
    KGraphicGL* g = pictureOf(10, 6, [](int x, int y) { return halves(x, y, 10); });
    const std::string path = log->folder() + "/picture.png";
    ASSERT_TRUE(g->savePicture(path.c_str(), 3));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> bytes(1 << 16);
    const long size = long(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    KImage decoded;
    ASSERT_TRUE(decoded.decodeImage(3, bytes.data(), size));
    ASSERT_EQ(decoded.getWidth(), 10);
    ASSERT_EQ(decoded.getHeight(), 6);
    // Pixels are stored row by row, so this is row 2, column 1, in the red half; the next is row
    // 3, column 8, in the blue one.
    EXPECT_EQ(decoded.getPixels()[2 * 10 + 1], pixel(255, 0, 0));
    EXPECT_EQ(decoded.getPixels()[3 * 10 + 8], pixel(0, 0, 255));

    clearTo(rgb(0, 128, 0));
    KGraphicGL* grabbed = picture();
    ASSERT_TRUE(grabbed->grabBackBuffer(nullptr));
    EXPECT_EQ(grabbed->getWidth(), 64.0f);
    EXPECT_EQ(grabbed->getHeight(), 48.0f);
    // The window is blackened after the grab, so the green read below can only come from the
    // grabbed picture.
    clearTo(rgb(0, 0, 0));
    grabbed->blitRect(0, 0, 64, 48, 0, 0);
    capture();
    EXPECT_EQ(at(32, 24), rgb(0, 128, 0));
}

TEST_F(GLTest, LoadedPicturesKeepAlphaOnlyWhenTheyHaveIt) {
    OPEN_GL_WINDOW();
    // An opaque picture asked for with alpha gets an opaque format.
    KImage source;
    source.setPixels(4, 4, false, new uint32_t[16]);
    std::fill(source.getPixels(), source.getPixels() + 16, pixel(9, 9, 9));
    unsigned char* png = nullptr;
    long size = 0;
    ASSERT_TRUE(source.encodeImage(3, png, size));
    KGraphicGL* g = picture();
    ASSERT_TRUE(g->loadPictureFromPtr("opaque.png", png, int(size), true, true));
    EXPECT_EQ(g->getInternalFormat(), GL_RGB8);
    // The last argument splits the load in two: 1 only decodes, and 2 makes the texture from what
    // was decoded, which is why the second call needs no data. They must come in this order.
    ASSERT_TRUE(g->loadPictureFromPtr("opaque.png", png, int(size), false, true, false, 1));
    EXPECT_EQ(g->getTextureName(), -1) << "a decode-only load frees the old texture";
    ASSERT_TRUE(g->loadPictureFromPtr("opaque.png", nullptr, 0, false, true, false, 2));
    EXPECT_EQ(g->getInternalFormat(), GL_RGB);
    // encodeImage allocated the buffer and leaves it to the caller to free.
    delete[] png;
    EXPECT_FALSE(g->loadPictureFromPtr("broken.png", "nope", 4, true, true));
    // A failed load does not fall back to the earlier texture: the picture is left without one.
    EXPECT_EQ(g->getTextureName(), -1);
}

TEST_F(GLTest, DestroyingTheWindowFreesEveryPicture) {
    OPEN_GL_WINDOW();
    KGraphicGL* g = solid(4, 4, pixel(1, 1, 1));
    KGraphicGL* target = picture();
    ASSERT_TRUE(target->makeRenderTarget(64, 64, true, true, false));
    window.reset();
    // The picture objects outlive the window; only their textures and pixel buffers are gone, and
    // -1 stands for no texture.
    EXPECT_EQ(g->getTextureName(), -1);
    EXPECT_FALSE(target->hasPbuffer());
    EXPECT_EQ(pgl::livePbufferCount(), 0);
    EXPECT_EQ(pgl::currentContext(), nullptr);
}

} // namespace
