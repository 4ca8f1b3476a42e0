// Pixel-exact checks of the Direct3D 9 picture on the software device: the
// blits with the half-pixel rule, blending, texture formats and sizes, mips,
// render targets with their loss and flush, and the device-lost waits.
#include "tests/engine/window/D3D9Fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace d3d9test;

// A 4 x 4 picture whose every pixel differs: 0xFF000000 | x << 20 | y << 12 | 0x55.
std::vector<uint32_t> gridArgb() {
    // Both coordinates are raised by one before packing, so texel (0, 0) is 0xFF101055 and texel
    // (3, 2) is 0xFF403055. Red tells the column and green the row, which makes a shifted or
    // mirrored copy show up as a wrong value.
    std::vector<uint32_t> p;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.push_back(0xFF000000u | uint32_t(x + 1) << 20 | uint32_t(y + 1) << 12 | 0x55u);
    return p;
}
// The colour of a gridArgb() texel without its alpha byte, as captured pixels are compared. The
// packing here must stay the same as in gridArgb().
uint32_t gridAt(int x, int y) {
    return uint32_t(x + 1) << 20 | uint32_t(y + 1) << 12 | 0x55u;
}

// Gives each test an open device and a black window, so a captured 0 means that nothing visible
// was drawn there.
class KGraphicD3D9Test : public D3D9Test {
protected:
    void SetUp() override {
        D3D9Test::SetUp();
        // The clear below needs the device, so a failed open stops here. GoogleTest then skips the
        // test body as well.
        ASSERT_NE(open(), nullptr);
        clearTo(0x000000);
    }
    std::unique_ptr<KGraphicD3D9> grid() {
        auto g = picture();
        pixels = imagePixels(gridArgb());
        // An EXPECT is used because GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(g->makePictureFromArray(pixels.data(), 4, 4, true, true));
        return g;
    }
    // Source texels in image layout, kept in the fixture so that they outlive grid(). Another call
    // to grid() replaces them.
    std::vector<uint32_t> pixels;
};

TEST_F(KGraphicD3D9Test, PlainBlitsCopyTexelsOntoPixelsExactly) {
    auto g = grid();
    // The second source corner is exclusive: (1, 1)-(3, 3) is 2 x 2 texels, which land on (5,
    // 3)-(7, 5).
    g->blitRect(1, 1, 3, 3, 5, 3);                   // a sub-rectangle
    g->blitRect(0, 0, 4, 4, 10, 10, true, false);    // mirrored left to right
    g->blitRectFx(0, 0, 4, 4, 20, 20, 0, 1);         // angle 0, zoom 1: the plain blit
    g->blitRectFx(0, 0, 4, 4, 26, 20, 0, 0);         // zoom 0 draws nothing
    g->blitAlphaRectFx(0, 0, 4, 4, 26, 26, 0, 1, 0); // blend 0 draws nothing
    // Four source points are followed by four destination points in the same order. Both outlines
    // are 4 x 4, so this has to come out as a plain copy.
    g->blitArbitraryQuad(0, 0, 4, 0, 4, 4, 0, 4, 20, 26, 24, 26, 24, 30, 20, 30);
    const std::vector<uint32_t> p = capture();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(at(p, 5 + x, 3 + y), gridAt(1 + x, 1 + y)) << x << "," << y;
    // These three pixels touch the left, right and bottom edges of the 2 x 2 copy. A blit that is
    // off by a pixel, or that smears over its edge, would colour one of them.
    EXPECT_EQ(at(p, 4, 3), 0u);
    EXPECT_EQ(at(p, 7, 3), 0u);
    EXPECT_EQ(at(p, 5, 5), 0u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(at(p, 10 + x, 10 + y), gridAt(3 - x, y));
            EXPECT_EQ(at(p, 20 + x, 20 + y), gridAt(x, y));
            EXPECT_EQ(at(p, 26 + x, 20 + y), 0u);
            EXPECT_EQ(at(p, 26 + x, 26 + y), 0u);
            EXPECT_EQ(at(p, 20 + x, 26 + y), gridAt(x, y)) << "arbitrary quad";
        }
}

TEST_F(KGraphicD3D9Test, StretchAndZoomRepeatTexelsWithPointSampling) {
    auto g = grid();
    // The pair 8, 8 is the far destination corner and not a size, so the copy covers 4 x 4 pixels
    // from (4, 4).
    g->blitAlphaRectStretchFx(0, 0, 2, 2, 4, 4, 8, 8, 1, 0); // 2 x 2 texels onto 4 x 4 pixels
    // The 2 x 2 source at (20, 20) has its centre at (21, 21). Doubled about that point it covers
    // (19, 19)-(23, 23), hence the 19 in the check below.
    g->blitRectFxF(0, 0, 2, 2, 20, 20, 0, 2);                // zoom 2 about the centre
    const std::vector<uint32_t> p = capture();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Halving the pixel offset gives the texel: offsets 0 and 1 show texel 0, offsets 2
            // and 3 show texel 1. Filtering between texels would give mixed colours instead.
            EXPECT_EQ(at(p, 4 + x, 4 + y), gridAt(x / 2, y / 2)) << x << "," << y;
            EXPECT_EQ(at(p, 19 + x, 19 + y), gridAt(x / 2, y / 2)) << x << "," << y;
        }
}

TEST_F(KGraphicD3D9Test, BlitColourAndEachAlphaModeBlendAsTheTableSays) {
    // Source (a 128, r 200, g 100, b 50) over the background (64, 128, 160).
    const uint32_t source[1] = {imagePixels({0x80C86432u})[0]};
    auto g = picture();
    ASSERT_TRUE(g->makePictureFromArray(source, 1, 1, true, true));
    // Turns a blend factor code into its multiplier for one channel, with source alpha, source and
    // background from 0 to 1. Codes that are not listed count as zero.
    auto factor = [](int code, double sa, double s, double d) {
        switch (code) {
        case 0:
            return 0.0;
        case 1:
            return 1.0;
        case 4:
            return sa;
        case 5:
            return 1 - sa;
        case 9:
            return s;
        default:
            return d * 0;
        }
    };
    const double src[3] = {200, 100, 50}, dst[3] = {64, 128, 160}, sa = 128 / 255.0;
    for (int mode = 0; mode <= 5; ++mode) {
        // Blending reads what is already there, so the background has to be restored before each
        // mode.
        clearTo(0x4080A0);
        g->setAlphaMode(mode);
        g->blitAlphaRect(0, 0, 1, 1, 3, 3);
        const uint32_t got = at(capture(), 3, 3);
        for (int c = 0; c < 3; ++c) {
            const double s = src[c] / 255, d = dst[c] / 255;
            // Red is a good example: source 200 with alpha 128/255 gives about 100.4. Mode 0 adds
            // the full background 64 and gives 164.4, mode 1 adds only 31.9 of it and gives 132.3,
            // and mode 5 multiplies the two colours and gives 50.2.
            const double want = std::min(
                255.0, 255 * (s * factor(g->getSourceFactor(), sa, s, d) + d * factor(g->getDestFactor(), sa, s, d)));
            // Channel 0 is red in bits 16 to 23, then green and blue follow 8 bits lower each
            // time, in step with src and dst.
            const int channel = int((got >> (16 - 8 * c)) & 255);
            EXPECT_NEAR(channel, want, 1.01) << "mode " << mode << " channel " << c;
        }
    }
    // The blit colour tints the texels and scales their alpha.
    clearTo(0x000000);
    // The loop leaves mode 5 set, so the mode has to be chosen again before the tint is checked.
    g->setAlphaMode(1);
    const uint32_t white[1] = {0xFFFFFFFFu};
    ASSERT_TRUE(g->makePictureFromArray(white, 1, 1, true, true));
    g->setBlitColor(1, 0.5f, 0, 0.5f);
    g->blitAlphaRect(0, 0, 1, 1, 2, 2);
    g->blitRect(0, 0, 1, 1, 4, 4); // unblended: colour only
    const std::vector<uint32_t> p = capture();
    // White tinted by (1, 0.5, 0) at alpha 0.5 over black gives red 255 * 0.5, about 128, and
    // green 255 * 0.5 * 0.5, about 64. The unblended blit ignores the alpha and keeps the full
    // tint, 0xFF7F00.
    EXPECT_NEAR(int(at(p, 2, 2) >> 16), 128, 1);
    EXPECT_NEAR(int((at(p, 2, 2) >> 8) & 255), 64, 1);
    EXPECT_EQ(at(p, 4, 4), 0xFF7F00u);
}

TEST_F(KGraphicD3D9Test, UntexturedPrimitivesSitOnTheirCoordinatesWithoutTheShift) {
    auto g = picture();
    // Direct3D 9 has its pixel centres on whole coordinates, and its fill rule takes in centres on
    // the left and top edges but not on the right and bottom ones. So (2, 2)-(5, 4) fills columns
    // 2 to 4 and rows 2 to 3 with no half-pixel shift.
    g->drawRect(2, 2, 5, 4, 1, 0, 0, 1);
    g->plotPixel(7, 7, 0, 1, 0, 1);
    g->drawLine(1, 10, 6, 10, 0, 0, 1, 1);
    g->drawQuad(20, 20, 24, 20, 24, 24, 20, 24, 1, 1, 1, 1);
    const std::vector<uint32_t> p = capture();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(at(p, x, y), (x >= 2 && x < 5 && y >= 2 && y < 4) ? 0xFF0000u : 0u) << x << "," << y;
    EXPECT_EQ(at(p, 7, 7), 0x00FF00u);
    EXPECT_EQ(at(p, 6, 7), 0u);
    EXPECT_EQ(at(p, 1, 10), 0x0000FFu);
    EXPECT_EQ(at(p, 5, 10), 0x0000FFu);
    EXPECT_EQ(at(p, 6, 10), 0u) << "the last pixel of a line is left out";
    EXPECT_EQ(at(p, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(at(p, 23, 23), 0xFFFFFFu);
    EXPECT_EQ(at(p, 24, 24), 0u);
}

TEST_F(KGraphicD3D9Test, MaskedBlitTakesTheMasksAlpha) {
    auto g = grid();
    // Both mask texels are white and differ only in alpha, so a missing second pixel can only come
    // from the mask's alpha.
    const uint32_t maskPixels[2] = {0xFFFFFFFFu, 0x00FFFFFFu}; // opaque, transparent
    auto mask = picture();
    ASSERT_TRUE(mask->makePictureFromArray(maskPixels, 2, 1, true, true));
    g->blitRectWithMask(0, 0, 2, 1, mask.get(), 0, 0, 2, 1, 8, 8, 10, 9);
    g->blitRectWithMask(0, 0, 2, 1, nullptr, 0, 0, 2, 1, 8, 12, 10, 13); // no mask: nothing
    const std::vector<uint32_t> p = capture();
    EXPECT_EQ(at(p, 8, 8), gridAt(0, 0));
    EXPECT_EQ(at(p, 9, 8), 0u);
    EXPECT_EQ(at(p, 8, 12), 0u);
}

TEST_F(KGraphicD3D9Test, SixteenBitFormatsKeepTheTopBits) {
    struct Case {
        bool trueColour, alpha, oneBit;
        sg::Format format;
        // Formats with fewer bits read back with their low bits zero. Green 0x86 keeps six bits as
        // 0x84 in 5-6-5 and five bits as 0x80 in 1-5-5-5, while blue 0x44 becomes 0x40 in both.
        uint32_t texel; // read back as 0xAARRGGBB
    };
    // Source pixel 0x9CFF8644 (a 0x9C, r 0xFF, g 0x86, b 0x44).
    const Case cases[] = {
        {false, false, false, sg::Format::R5G6B5, 0xFFF88440},
        {false, true, true, sg::Format::A1R5G5B5, 0xFFF88040}, // alpha readback is opaque for 5-5-5
        {true, false, false, sg::Format::X8R8G8B8, 0xFFFF8644},
        {true, true, false, sg::Format::A8R8G8B8, 0x9CFF8644},
    };
    const uint32_t source[1] = {imagePixels({0x9CFF8644u})[0]};
    for (const Case& c : cases) {
        auto g = picture();
        // This has to be set before the picture is made, because the texture format is chosen
        // then. Without it, a 16-bit picture with alpha gets A4R4G4B4, as the check after the loop
        // shows.
        g->setPreferOneBitAlpha(c.oneBit);
        ASSERT_TRUE(g->makePictureFromArray(source, 1, 1, c.trueColour, c.alpha));
        EXPECT_EQ(g->getTextureFormat(), int(c.format));
        uint32_t image = 0;
        ASSERT_TRUE(g->getPixels(&image, 1, 0, g->getTexture(), 0, 0, 1, 1, 0));
        // getPixels delivers red in the low byte, so red and blue are swapped before comparing
        // with the 0xAARRGGBB value in the table.
        EXPECT_EQ((image & 0xFF00FF00u) | (image & 0xFF) << 16 | ((image >> 16) & 0xFF), c.texel) << int(c.format);
    }
    // 4-bit alpha cannot be read back: the saved picture is all zeros.
    auto g = picture();
    ASSERT_TRUE(g->makePictureFromArray(source, 1, 1, false, true));
    EXPECT_EQ(g->getTextureFormat(), int(sg::Format::A4R4G4B4));
    testsupport::TempFolder dir;
    // Saving still succeeds when the texels cannot be read. The log line is what tells of the
    // failure, and the file holds zeros.
    ASSERT_TRUE(g->savePicture(dir.file("a.png").c_str(), K_IMAGE_PNG));
    EXPECT_TRUE(log->contains("D3D9: unsupported texture format 0x1A in getPixels, ERROR"));
    const std::string png = testsupport::readFile(dir.file("a.png"));
    KImage back;
    ASSERT_TRUE(back.decodeImage(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(png.data()), long(png.size())));
    EXPECT_EQ(back.getPixels()[0], 0u);
}

TEST_F(KGraphicD3D9Test, TextureSizesFollowTheDevice) {
    struct Case {
        int w, h;
        bool renderTarget, squareOnly, mips;
        int tw, th;
    };
    // Each side grows to a power of two, so 300 x 200 becomes 512 x 256. A square-only device or
    // mipmaps raise both sides to the larger one, 512 x 512. A 10 x 10 picture gets 16 x 16, but a
    // render target of that size gets 64 x 64.
    const Case cases[] = {
        {300, 200, false, false, false, 512, 256}, {300, 200, false, true, false, 512, 512},
        {300, 200, false, false, true, 512, 512},  {10, 10, false, false, false, 16, 16},
        {300, 200, true, false, false, 512, 256},  {300, 200, true, true, false, 512, 512},
        {10, 10, true, false, false, 64, 64},
    };
    // One buffer serves all the pictures here: it fits the largest, 300 x 200, and the 10 x 10
    // case needs just its first 100 texels.
    std::vector<uint32_t> source(300 * 200, 0xFF808080u);
    for (const Case& c : cases) {
        // The capabilities must be in place before the device opens, so the device from the
        // previous round is closed first. The base SetUp is called by name because this fixture's
        // own SetUp would open the device at once.
        TearDown();
        D3D9Test::SetUp();
        sg::adapter().config.caps.textureCaps = c.squareOnly ? sg::caps::kTextureSquareOnly : 0;
        ASSERT_NE(open(), nullptr);
        auto g = picture();
        g->setMipMapping(c.mips);
        if (c.renderTarget)
            ASSERT_TRUE(g->makeRenderTarget(c.w, c.h, true, false, false));
        else
            ASSERT_TRUE(g->makePictureFromArray(source.data(), c.w, c.h, true, false));
        EXPECT_EQ(g->getTextureWidth(), c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(g->getTextureHeight(), c.th) << c.w << "x" << c.h;
        // The reported width stays that of the picture, however large the texture behind it is.
        EXPECT_EQ(g->getWidth(), c.w);
    }
}

TEST_F(KGraphicD3D9Test, MipLevelsHalveThePicture) {
    std::vector<uint32_t> source(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            source[size_t(y) * 256 + x] = ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u; // a fine checkerboard
    auto g = picture();
    g->setMipMapping(true);
    ASSERT_TRUE(g->makePictureFromArray(source.data(), 256, 256, true, false));
    // The three levels are 256, 128 and 64 texels wide.
    ASSERT_EQ(g->getTexture()->getLevelCount(), 3u);
    for (uint32_t level = 1; level < 3; ++level) {
        sg::SurfaceDesc d;
        g->getTexture()->getLevelDesc(level, &d);
        EXPECT_EQ(d.width, 256u >> level);
        sg::LockedRect lr;
        ASSERT_EQ(g->getTexture()->lockRect(level, &lr, nullptr, sg::lockflag::kReadOnly), sg::result::kOk);
        uint32_t texel;
        // Rows are pitch bytes apart, which need not equal the width times four, so pitch + 4 is
        // the second texel of the second row. Each 2 x 2 block of the checkerboard holds two black
        // and two white texels, so level 1 is an even grey near 127, and averaging that again
        // leaves level 2 the same.
        std::memcpy(&texel, static_cast<uint8_t*>(lr.bits) + lr.pitch + 4, 4); // texel (1, 1), off the edge
        g->getTexture()->unlockRect(level);
        EXPECT_NEAR(int(texel & 255), 127, 1) << "the 2 x 2 average of black and white";
    }
    // The same size again keeps its texture.
    sg::Texture9* before = g->getTexture();
    ASSERT_TRUE(g->makePictureFromArray(source.data(), 256, 256, true, false));
    EXPECT_EQ(g->getTexture(), before);
}

TEST_F(KGraphicD3D9Test, NestedRenderTargetsResumeTheOuterOneWithItsContent) {
    auto outer = picture();
    auto inner = picture();
    ASSERT_TRUE(outer->makeRenderTarget(8, 8, true, false, false));
    ASSERT_TRUE(inner->makeRenderTarget(8, 8, true, false, false));
    EXPECT_EQ(outer->getTextureWidth(), 64);
    auto g = picture();
    // Targets nest like a stack: drawing goes to the one begun last, and ending it makes the one
    // below current again.
    outer->beginRenderToTarget();
    g->drawRect(0, 0, 4, 8, 1, 0, 0, 1);
    inner->beginRenderToTarget();
    EXPECT_EQ(KGraphicD3D9::state().targets.depth(), 2);
    g->drawRect(0, 0, 8, 8, 0, 0, 1, 1);
    inner->endRenderToTarget();
    EXPECT_EQ(KGraphicD3D9::state().targets.current(), outer.get());
    // This lands in the outer target although nothing began it again. It fills the right half, so
    // the red left half shows whether the earlier content survived the switch.
    g->drawRect(4, 0, 8, 8, 0, 1, 0, 1);
    outer->endRenderToTarget();
    EXPECT_EQ(KGraphicD3D9::state().targets.depth(), 0);
    // Both targets are closed by now, so these blits go to the window, where the capture can see
    // them.
    outer->blitRect(0, 0, 8, 8, 10, 10);
    inner->blitRect(0, 0, 8, 8, 20, 10);
    const std::vector<uint32_t> p = capture();
    EXPECT_EQ(at(p, 10, 10), 0xFF0000u) << "kept across the inner target";
    EXPECT_EQ(at(p, 17, 17), 0x00FF00u);
    EXPECT_EQ(at(p, 20, 10), 0x0000FFu);
    // A frame that ends with a target open closes it and says so.
    outer->beginRenderToTarget();
    // The outer target is still open here. The flip has to close it and empty the stack, or later
    // drawing would keep going into the picture.
    window->flipBackBuffer(false);
    EXPECT_EQ(log->count("D3D9: missing endRenderToTarget"), 1u);
    EXPECT_EQ(KGraphicD3D9::state().targets.depth(), 0);
}

TEST_F(KGraphicD3D9Test, OutOfVideoMemoryFlushesFilePicturesAndReloadsThem) {
    testsupport::TempFolder dir;
    KImage image;
    // In image layout red is the low byte, so 0xFF0000FF is opaque red and shows up as 0xFF0000 in
    // the capture.
    image.setPixels(2, 2, false, new uint32_t[4]{0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu});
    unsigned char* data = nullptr;
    long size = 0;
    ASSERT_TRUE(image.encodeImage(K_IMAGE_PNG, data, size));
    testsupport::writeFile(dir.file("red.png"), std::string(reinterpret_cast<char*>(data), size_t(size)));
    delete[] data;
    auto first = picture(), second = picture(), fromMemory = grid();
    ASSERT_TRUE(first->loadPicture(dir.file("red.png").c_str(), true, false));
    ASSERT_TRUE(second->loadPicture(dir.file("red.png").c_str(), true, false));
    // With two failures both file pictures have to give up their textures before the target fits,
    // which is the count of 2 in the log. The logged size is 64x64 because the 32 x 32 target is
    // enlarged.
    sg::adapter().faults.failRenderTargets = 2; // the first try and the retry after one flush
    auto target = picture();
    ASSERT_TRUE(target->makeRenderTarget(32, 32, true, false, false));
    EXPECT_TRUE(log->contains("D3D9: out of VRAM for render target, size 64x64, pixel format 22, flushing"));
    EXPECT_TRUE(log->contains("D3D9: render target created after flushing 2 textures"));
    EXPECT_NE(first->getTexture(), nullptr) << "reloaded from its file";
    EXPECT_NE(second->getTexture(), nullptr);
    EXPECT_NE(fromMemory->getTexture(), nullptr) << "a picture from memory is never freed behind its owner";
    // A texture that exists could still be empty, so the reloaded picture is drawn to prove that
    // its pixels are back.
    first->blitRect(0, 0, 2, 2, 0, 0);
    EXPECT_EQ(at(capture(), 1, 1), 0xFF0000u);

    // Ten failures outlast the pictures that can be flushed, so creation has to give up and report
    // the error instead of trying on.
    sg::adapter().faults.failRenderTargets = 10;
    auto another = picture();
    EXPECT_FALSE(another->makeRenderTarget(32, 32, true, false, false));
    EXPECT_TRUE(log->contains("D3D9: CreateSurface (render target) returned 0x8876017C after flushing managed "
                              "textures, size 64x64, pixel format 22, ERROR"));
}

TEST_F(KGraphicD3D9Test, UploadsWaitForALostDeviceButNotForever) {
    auto g = picture();
    sg::adapter().loseDevice();
    sg::adapter().allowReset(); // the display is back; the wait's flip resets
    ASSERT_TRUE(g->makePictureFromArray(imagePixels(gridArgb()).data(), 4, 4, true, false));
    EXPECT_EQ(log->count("D3D9: device lost, waiting for reset"), 1u);
    EXPECT_TRUE(log->contains("D3D9: device lost, resetting"));

    // No allowReset() follows this time, so the device stays lost. The blit notices it first and
    // flags the window, and the upload then waits its 300 frames and returns false.
    sg::adapter().loseDevice(); // and never given back
    g->blitRect(0, 0, 4, 4, 0, 0);
    EXPECT_TRUE(window->isDeviceLost()) << "a draw on a lost device flags it";
    EXPECT_FALSE(g->makePictureFromArray(imagePixels(gridArgb()).data(), 4, 4, true, false));
    EXPECT_TRUE(log->contains("D3D9: device still lost after 300 frames, giving up, ERROR"));
}

TEST_F(KGraphicD3D9Test, GrabbedBackBufferBlitsBackTheSame) {
    auto g = grid();
    g->blitRect(0, 0, 4, 4, 0, 0);
    auto grab = picture();
    // The grab has to come before the clear, so that the pixels blitted back can only come from
    // the grabbed copy. Its width of 32 is the whole window's.
    ASSERT_TRUE(grab->grabBackBuffer(nullptr));
    EXPECT_EQ(grab->getWidth(), 32);
    clearTo(0x000000);
    grab->blitRect(0, 0, 4, 4, 6, 6);
    EXPECT_EQ(at(capture(), 9, 9), gridAt(3, 3));
}

} // namespace

namespace {

// A picture's wholly opaque bottom rows, as the texels it uploads give them
// (keyed and masked pixels count as transparent), and no such rows for what
// holds no known picture.
TEST_F(KGraphicD3D9Test, APictureKnowsTheOpaqueRowsAtItsBottom) {
    constexpr uint32_t kOpaque = 0xFF3366CCu, kHalf = 0x803366CCu, kKey = 0xFF102030u;
    struct Case {
        const char* what;
        std::vector<uint32_t> argb; // 3 x 4, top row first
        bool keyed;                 // kKey's colour keyed out
        // The first row from which all rows down to the bottom are opaque. 0 means the whole
        // picture, and 4, the height, means that not even the last row is.
        int expected;
    };
    // Builds a picture three texels wide with one colour per row, the first value being the top
    // row.
    auto rows = [](std::initializer_list<uint32_t> r) {
        std::vector<uint32_t> p;
        for (uint32_t v : r)
            p.insert(p.end(), 3, v);
        return p;
    };
    std::vector<uint32_t> oneTexel = rows({kOpaque, kOpaque, kOpaque, kOpaque});
    // Index 10 is row 3, column 1, since 10 = 3 * 3 + 1. It spoils the last row, so no band is
    // left and the answer is 4.
    oneTexel[10] = kHalf; // a single translucent texel in the last row
    std::vector<uint32_t> keyedTexel = rows({kOpaque, kOpaque, kOpaque, kOpaque});
    // Index 7 is row 2, column 1. Once keyed out it breaks row 2 and leaves row 3 alone as the
    // band. Without the key the same texel is opaque and the answer is 0.
    keyedTexel[7] = kKey;
    const Case cases[] = {
        {"every texel opaque", rows({kOpaque, kOpaque, kOpaque, kOpaque}), false, 0},
        {"an opaque bottom band", rows({0, kHalf, kOpaque, kOpaque}), false, 2},
        {"an opaque row above a translucent one", rows({kOpaque, kOpaque, kHalf, kOpaque}), false, 3},
        {"one translucent texel in the last row", oneTexel, false, 4},
        {"a keyed texel in the third row", keyedTexel, true, 3},
        {"the same texel not keyed", keyedTexel, false, 0},
    };
    for (const Case& c : cases) {
        auto g = picture();
        EXPECT_EQ(g->opaqueRowsFrom(), -1) << c.what << ": no picture yet";
        // The key's parts go in as blue, green, red, so these match kKey's 0x102030. It is set
        // before the picture is made so that the keying is already in the texels that are counted.
        g->setColorKey(c.keyed, 0x30, 0x20, 0x10);
        pixels = imagePixels(c.argb);
        ASSERT_TRUE(g->makePictureFromArray(pixels.data(), 3, 4, true, true)) << c.what;
        EXPECT_EQ(g->opaqueRowsFrom(), c.expected) << c.what;
        g->freePicture();
        EXPECT_EQ(g->opaqueRowsFrom(), -1) << c.what << ": freed";
    }
    // Texels of a render target change with every draw into it.
    auto target = grid();
    EXPECT_EQ(target->opaqueRowsFrom(), 0);
    // The same picture had a known answer of 0 a moment ago, so turning it into a target has to
    // drop that result and not just leave it unset.
    ASSERT_TRUE(target->makeRenderTarget(8, 8, true, false, false));
    EXPECT_EQ(target->opaqueRowsFrom(), -1);
}

} // namespace
