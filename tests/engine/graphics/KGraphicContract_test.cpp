// What every back end's picture does alike, shown on the Direct3D 9 one:
// load modes, colour key, bleeding of transparent pixels, blend tables and
// the render-target stack.
#include "engine/graphics/KGraphicBase.h"
#include "tests/engine/window/D3D9Fixture.h"

namespace {

using namespace d3d9test;

std::string encodePng(const std::vector<uint32_t>& argb, int w, int h, bool alpha) {
    KImage image;
    auto* pixels = new uint32_t[argb.size()];
    const std::vector<uint32_t> p = imagePixels(argb);
    std::copy(p.begin(), p.end(), pixels);
    image.setPixels(w, h, alpha, pixels);
    unsigned char* data = nullptr;
    long size = 0;
    EXPECT_TRUE(image.encodeImage(K_IMAGE_PNG, data, size));
    std::string out(reinterpret_cast<char*>(data), size_t(size));
    delete[] data;
    return out;
}

// The texels of a picture's first texture, as 0xAARRGGBB.
std::vector<uint32_t> texels(KGraphicD3D9& g, int w, int h) {
    std::vector<uint32_t> image(size_t(w) * h);
    EXPECT_TRUE(g.getPixels(image.data(), w, 0, g.getTexture(), 0, 0, w, h, 0));
    for (uint32_t& p : image)
        p = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | ((p >> 16) & 0xFFu);
    return image;
}

TEST(KGraphicBleeding, TransparentPixelsTakeTheFirstOpaqueNeighbourInOrder) {
    // 3 x 3, image layout; O = opaque, . = transparent. The centre has both
    // an upper and a lower opaque neighbour: the lower one wins.
    const uint32_t R = 0xFF0000FFu, G = 0xFF00FF00u, B = 0xFFFF0000u, T = 0x00FFFFFFu;
    struct Case {
        uint32_t in[9];
        uint32_t centre;
        const char* what;
    };
    const Case cases[] = {
        {{T, R, T, T, T, T, T, G, T}, 0x0000FF00u, "below beats above"},
        {{T, R, T, T, T, T, T, T, T}, 0x000000FFu, "above"},
        {{B, T, G, T, T, T, T, T, T}, 0x00FF0000u, "above-left beats above-right"},
        {{T, T, T, G, T, B, T, T, T}, 0x0000FF00u, "left beats right"},
        {{T, T, T, T, T, T, T, T, T}, 0x00FFFFFFu, "no neighbour: keeps its own"},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out(9);
        KGraphicBase::keyAndBleed(c.in, nullptr, 3, 3, false, 0, out.data());
        EXPECT_EQ(out[4], c.centre) << c.what;
        for (int i = 0; i < 9; ++i) {
            if (c.in[i] >> 24) {
                EXPECT_EQ(out[i], c.in[i]) << c.what << ": opaque pixels stay";
            }
        }
    }
}

TEST(KGraphicBleeding, ColourKeyAndMaskComeBeforeBleeding) {
    // The keyed pixel (pure magenta) becomes transparent, then bleeds from
    // its lower neighbour; the mask's green byte is the alpha.
    const uint32_t magenta = 0xFFFF00FFu, green = 0xFF00FF00u, red = 0xFF0000FFu;
    const uint32_t pixels[3] = {red, magenta, green}; // one column, top to bottom
    std::vector<uint32_t> out(3);
    KGraphicBase::keyAndBleed(pixels, nullptr, 1, 3, true, 0xFF00FF, out.data());
    EXPECT_EQ(out[1], 0x0000FF00u);
    const uint32_t mask[3] = {0xFF008000u, 0xFF00FF00u, 0xFF000000u}; // green 0x80, 0xFF, 0x00
    KGraphicBase::keyAndBleed(pixels, mask, 1, 3, false, 0, out.data());
    EXPECT_EQ(out[0], 0x800000FFu);
    EXPECT_EQ(out[1], 0xFFFF00FFu);
    EXPECT_EQ(out[2], 0x00FF00FFu) << "mask-transparent bottom pixel bleeds from above";
}

TEST(KGraphicTables, BlendFactorsWrapAndColourFollowTheTables) {
    KGraphicD3D9 g;
    const int expected[6][2] = {{4, 1}, {4, 5}, {1, 5}, {0, 5}, {4, 1}, {0, 9}};
    for (int mode = 0; mode < 6; ++mode) {
        g.setAlphaMode(mode);
        EXPECT_EQ(g.getSourceFactor(), expected[mode][0]) << mode;
        EXPECT_EQ(g.getDestFactor(), expected[mode][1]) << mode;
    }
    g.setAlphaMode(7); // unknown modes keep the factors
    EXPECT_EQ(g.getSourceFactor(), 0);
    EXPECT_EQ(g.getDestFactor(), 9);
    g.setBlendFactors(42, 42);
    EXPECT_EQ(g.getSourceFactor(), K_BLEND_SRC_ALPHA);
    EXPECT_EQ(g.getDestFactor(), K_BLEND_ONE);
    g.setTextureWrap(2);
    g.setTextureWrap(3);
    EXPECT_EQ(g.getWrapMode(), 2);
    g.setBlitColor(2, -1, 0.5f, 1);
    EXPECT_FLOAT_EQ(g.getBlitColor()[0], 1);
    EXPECT_FLOAT_EQ(g.getBlitColor()[1], 0);
    EXPECT_FLOAT_EQ(g.getBlitColor()[2], 0.5f);
    g.setColorKey(true, 0x1FF, 2, 3); // blue, green, red, each to 8 bits
    EXPECT_EQ(g.getColorKey(), 0xFF0203u);
    g.setColorKey(false, 1, 2, 3);
    EXPECT_EQ(g.getColorKey(), 0u);
}

TEST(KGraphicTables, RenderTargetStackKeepsFourAndDropsTheOldest) {
    int a, b, c, d, e;
    KRenderTargetStack<int> stack;
    for (int* p : {&a, &b, &c, &d, &e})
        stack.push(p);
    EXPECT_EQ(stack.depth(), 4);
    EXPECT_FALSE(stack.contains(&a));
    EXPECT_EQ(stack.current(), &e);
    EXPECT_EQ(stack.pop(), &d);
    EXPECT_EQ(stack.pop(), &c);
    EXPECT_EQ(stack.pop(), &b);
    EXPECT_EQ(stack.pop(), nullptr);
}

TEST_F(D3D9Test, LoadModesDecodeAndUploadSeparately) {
    ASSERT_NE(open(), nullptr);
    const std::string png = encodePng({0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu}, 2, 2, false);
    auto g = picture();
    // Mode 1: decoded only, no texture yet.
    ASSERT_TRUE(g->loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true, false, 1));
    EXPECT_EQ(g->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(g->getWidth(), 2);
    // Mode 2: the kept pixels go up, with no data needed.
    ASSERT_TRUE(g->loadPictureFromPtr("a.png", nullptr, 0, true, true, false, 2));
    ASSERT_NE(g->getTexture(), nullptr);
    // Alpha asked for, but the file has none and there is no key: opaque.
    EXPECT_EQ(g->getTextureFormat(), int(sg::Format::X8R8G8B8));
    EXPECT_EQ(texels(*g, 2, 2)[3], 0xFFAABBCCu);
    // A second mode 2 has nothing left to upload; other modes are refused.
    EXPECT_FALSE(g->loadPictureFromPtr("a.png", nullptr, 0, true, true, false, 2));
    EXPECT_FALSE(g->loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true, false, 3));
    // Broken bytes, an unknown extension and a missing file fail cleanly.
    EXPECT_FALSE(g->loadPictureFromPtr("a.png", "not a png", 9, true, true));
    EXPECT_FALSE(g->loadPictureFromPtr("a.xyz", png.data(), int(png.size()), true, true));
    EXPECT_FALSE(g->loadPicture("/nonexistent/picture.png", true, true));
    // With a colour key the picture keeps alpha.
    g->setColorKey(true, 0x33, 0x22, 0x11);
    ASSERT_TRUE(g->loadPictureFromPtr("a.png", png.data(), int(png.size()), true, true));
    EXPECT_EQ(g->getTextureFormat(), int(sg::Format::A8R8G8B8));
    const std::vector<uint32_t> t = texels(*g, 2, 2);
    EXPECT_EQ(t[0] >> 24, 0u) << "keyed";
    EXPECT_EQ(t[0] & 0xFFFFFF, 0x778899u) << "and coloured by its lower neighbour";
}

TEST_F(D3D9Test, MaskLoadsTakeAlphaFromTheMasksGreen) {
    ASSERT_NE(open(), nullptr);
    testsupport::TempFolder dir;
    testsupport::writeFile(dir.file("p.png"), encodePng({0xFFFF0000u, 0xFF0000FFu}, 2, 1, false));
    testsupport::writeFile(dir.file("m.png"), encodePng({0xFF00FF00u, 0xFF004000u}, 2, 1, false));
    auto g = picture();
    ASSERT_TRUE(g->loadPictureWithMask(dir.file("p.png").c_str(), dir.file("m.png").c_str(), true));
    EXPECT_EQ(g->getTextureFormat(), int(sg::Format::A8R8G8B8));
    const std::vector<uint32_t> t = texels(*g, 2, 1);
    EXPECT_EQ(t[0], 0xFFFF0000u);
    EXPECT_EQ(t[1], 0x400000FFu);
    // A missing mask fails and leaves nothing decoded.
    EXPECT_FALSE(g->loadPictureWithMask(dir.file("p.png").c_str(), dir.file("none.png").c_str(), true));
    EXPECT_FALSE(g->loadPictureFromPtr("p.png", nullptr, 0, true, true, false, 2));
}

} // namespace
