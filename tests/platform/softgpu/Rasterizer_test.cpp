#include "platform/softgpu/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#endif

using namespace softgpu_test;

namespace {

uint32_t ch(Argb c, int shift) {
    return (c >> shift) & 255;
}

std::vector<Argb> numberedTexels(uint32_t w, uint32_t h) {
    std::vector<Argb> t(w * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            t[y * w + x] = 0xFF000000u | (x * 13 + 7) << 16 | (y * 17 + 3) << 8 | ((x * 7 + y * 11) & 255);
    return t;
}

// The largest difference of any channel of any pixel of two pictures.
int largestDifference(const std::vector<Argb>& a, const std::vector<Argb>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int(ch(a[i], shift)) - int(ch(b[i], shift))));
    return worst;
}

// A turned quad drawn as one polygon on one plane reads the texture a small
// fraction of a texel from where its second triangle reads it: between
// texels of very different colours, a few levels apart.
constexpr int kPolygonLevels = 3;

// Whether the processor has the vector loops that draw a quad's rows in one
// pass.
bool rowsInOnePass() {
#if defined(__x86_64__) && defined(__GNUC__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Where a test draws when it asks for a target that keeps alpha: a render
// target texture put in the back buffer's place (nothing for the back
// buffer itself).
// The strip of a square sprite of the given size turned by angle degrees
// about (x, y), its texture laid on whole: corners 0-1 along its top, 0-2
// down its left, 3 opposite 0.
void turnedSprite(float size, float angle, float x, float y, uint32_t color, Vertex144 strip[4]) {
    const float rad = angle * 3.14159265f / 180.0f;
    const float ax = std::cos(rad) * size / 2, ay = std::sin(rad) * size / 2;
    auto corner = [&](float along, float across, float u, float v) {
        return Vertex144{x + along * ax - across * ay, y + along * ay + across * ax, 0, 1, color, u, v};
    };
    strip[0] = corner(-1, -1, 0, 0);
    strip[1] = corner(1, -1, 1, 0);
    strip[2] = corner(-1, 1, 0, 1);
    strip[3] = corner(1, 1, 1, 1);
}

struct DrawTarget {
    Texture9* canvas = nullptr;
    Surface9* surface = nullptr; // null: the back buffer
    DrawTarget(TestDevice& t, Format format, uint32_t w, uint32_t h) {
        if (format != Format::A8R8G8B8)
            return;
        EXPECT_EQ(t.device->createTexture(w, h, 1, usage::kRenderTarget, format, Pool::Default, &canvas), result::kOk);
        if (canvas && canvas->getSurfaceLevel(0, &surface) == result::kOk)
            t.device->setRenderTarget(0, surface);
    }
    ~DrawTarget() {
        if (surface)
            surface->release();
        if (canvas)
            canvas->release();
    }
};

// A second stage passing the colour on, which sends every pixel down the
// per-pixel path: what the fast paths must match.
void usePerPixelPath(TestDevice& t) {
    t.device->setTextureStageState(1, StageState::ColorOp, uint32_t(StageOp::SelectArg1));
    t.device->setTextureStageState(1, StageState::ColorArg1, uint32_t(StageArg::Current));
    t.device->setTextureStageState(1, StageState::AlphaOp, uint32_t(StageOp::SelectArg1));
    t.device->setTextureStageState(1, StageState::AlphaArg1, uint32_t(StageArg::Current));
}

} // namespace

TEST(SoftGpuRaster, SharedEdgesOfAFanAreDrawnExactlyOnce) {
    TestDevice t;
    t.clear(0);
    t.setBlend(true, Blend::One, Blend::One); // a twice-drawn pixel would show 0x80
    // Four triangles meeting at a pixel centre, their edges through pixel centres.
    const Argb c = 0x00000040;
    const Vertex144 fan[6] = {{16, 16, 0, 1, c, 0, 0}, {4, 4, 0, 1, c, 0, 0},  {28, 4, 0, 1, c, 0, 0},
                              {28, 28, 0, 1, c, 0, 0}, {4, 28, 0, 1, c, 0, 0}, {4, 4, 0, 1, c, 0, 0}};
    t.device->setFVF(0x144);
    t.device->drawPrimitiveUP(Primitive::TriangleFan, 4, fan, sizeof(Vertex144));
    const auto px = t.readBack();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Top and left edges are inside, right and bottom ones outside.
            const bool inside = x >= 4 && x < 28 && y >= 4 && y < 28;
            ASSERT_EQ(px[y * 32 + x] & 0xFFFFFF, inside ? 0x40u : 0u) << x << "," << y;
        }
}

TEST(SoftGpuRaster, EdgesCoverPixelCentresFromLeftInclusiveToRightExclusive) {
    struct Case {
        float from, to;
        int first, last; // covered pixel range, last exclusive
    };
    const Case cases[] = {{1.5f, 5.5f, 2, 6}, {2.0f, 5.0f, 2, 5},  {2.25f, 2.75f, 0, 0},
                          {2.5f, 3.5f, 3, 4}, {-0.5f, 1.5f, 0, 2}, {29.5f, 40.0f, 30, 32}};
    for (const Case& c : cases) {
        TestDevice t;
        t.clear(0);
        t.fill(c.from, c.from, c.to, c.to, 0xFFFFFFFFu);
        const auto px = t.readBack();
        for (int i = 0; i < 32; ++i) {
            const bool in = i >= c.first && i < c.last;
            EXPECT_EQ(px[i * 32 + i] == 0xFFFFFFFFu, in) << c.from << ".." << c.to << " pixel " << i;
        }
    }
}

TEST(SoftGpuRaster, HalfPixelShiftedBlitsCopyTexelsExactly) {
    struct Case {
        Filter filter;
        bool flipX;
        Argb color;
    };
    const Case cases[] = {{Filter::Point, false, 0xFFFFFFFFu},
                          {Filter::Linear, false, 0xFFFFFFFFu},
                          {Filter::Point, true, 0xFFFFFFFFu},
                          {Filter::Linear, true, 0xFFFFFFFFu},
                          {Filter::Point, false, 0x80FF4020u}};
    const auto tex = numberedTexels(16, 16);
    for (const Case& c : cases) {
        TestDevice t;
        t.clear(0xFF00FF00u);
        Texture9* texture = t.makeTexture(16, 16, tex);
        t.setSampling(c.filter, Address::Clamp);
        t.blit(texture, 2, 3, 10, 9, 5, 7, c.flipX, c.color);
        const auto px = t.readBack();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int i = x - 5, j = y - 7;
                Argb expected = 0xFF00FF00u;
                if (i >= 0 && i < 8 && j >= 0 && j < 6) {
                    const Argb texel = tex[(3 + j) * 16 + 2 + (c.flipX ? 7 - i : i)];
                    expected = 0xFF000000u;
                    for (int s = 0; s < 24; s += 8) // modulated by the vertex colour
                        expected |= ((ch(texel, s) * ch(c.color, s) + 127) / 255) << s;
                }
                ASSERT_EQ(px[y * 32 + x], expected)
                    << "filter " << int(c.filter) << " flip " << c.flipX << " at " << x << "," << y;
            }
        texture->release();
    }
}

TEST(SoftGpuRaster, LinearFilterAveragesNeighboursHalfwayBetweenTexels) {
    TestDevice t;
    t.clear(0);
    const auto tex = numberedTexels(8, 8);
    Texture9* texture = t.makeTexture(8, 8, tex);
    t.setSampling(Filter::Linear, Address::Clamp);
    t.blit(texture, 0, 0, 4, 1, 10.5f, 2); // half a texel right: every pixel between two texels
    const auto px = t.readBack();
    for (int i = 1; i < 4; ++i) { // pixel 11 + i - 1 sits between texels i - 1 and i
        const Argb a = tex[i - 1], b = tex[i];
        Argb expected = 0;
        for (int s = 0; s < 32; s += 8)
            expected |= ((ch(a, s) + ch(b, s) + 1) / 2) << s;
        EXPECT_EQ(px[2 * 32 + 10 + i], expected | 0xFF000000u) << i;
    }
    texture->release();
}

TEST(SoftGpuRaster, PointSamplingStretchesEachTexelOverWholePixels) {
    TestDevice t;
    t.clear(0);
    const auto tex = numberedTexels(4, 4);
    Texture9* texture = t.makeTexture(4, 4, tex);
    t.setSampling(Filter::Point, Address::Clamp);
    const Vertex144 quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                               {7.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                               {-0.5f, 7.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                               {7.5f, 7.5f, 0, 1, 0xFFFFFFFFu, 1, 1}};
    t.device->setTexture(0, texture);
    t.device->setFVF(0x144);
    t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex144));
    const auto px = t.readBack();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(px[y * 32 + x], tex[(y / 2) * 4 + x / 2]) << x << "," << y;
    texture->release();
}

TEST(SoftGpuRaster, AddressModesRepeatMirrorOrClampOutsideTheTexture) {
    struct Case {
        Address mode;
        int expected[12]; // texel column for pixels 0..11, texture coordinates -1..2
    };
    const Case cases[] = {
        {Address::Wrap, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
        {Address::Mirror, {3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0}},
        {Address::Clamp, {0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3}},
    };
    const auto tex = numberedTexels(4, 4);
    for (const Case& c : cases) {
        TestDevice t;
        t.clear(0);
        Texture9* texture = t.makeTexture(4, 4, tex);
        t.setSampling(Filter::Point, c.mode);
        const Vertex144 quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, -1, 0},
                                   {11.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 2, 0},
                                   {-0.5f, 0.5f, 0, 1, 0xFFFFFFFFu, -1, 0.25f},
                                   {11.5f, 0.5f, 0, 1, 0xFFFFFFFFu, 2, 0.25f}};
        t.device->setTexture(0, texture);
        t.device->setFVF(0x144);
        t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex144));
        const auto px = t.readBack();
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(px[x], tex[c.expected[x]]) << "mode " << int(c.mode) << " pixel " << x;
        texture->release();
    }
}

// The blender's rule, written out per factor: each channel is
// round((s * sf + d * df) / 255), saturated.
uint32_t referenceFactor(Blend f, Argb s, Argb d, int shift) {
    const uint32_t sa = s >> 24, da = d >> 24;
    switch (f) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 255;
    case Blend::SrcColor:
        return ch(s, shift);
    case Blend::InvSrcColor:
        return 255 - ch(s, shift);
    case Blend::SrcAlpha:
        return sa;
    case Blend::InvSrcAlpha:
        return 255 - sa;
    case Blend::DestAlpha:
        return da;
    case Blend::InvDestAlpha:
        return 255 - da;
    case Blend::DestColor:
        return ch(d, shift);
    case Blend::InvDestColor:
        return 255 - ch(d, shift);
    case Blend::SrcAlphaSat:
        return shift == 24 ? 255 : std::min(sa, 255 - da);
    }
    return 0;
}

TEST(SoftGpuRaster, EveryBlendFactorPairFollowsTheBlendEquation) {
    TestDevice t;
    Texture9* target = nullptr;
    ASSERT_EQ(t.device->createTexture(4, 4, 1, usage::kRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              result::kOk);
    Surface9* surface = nullptr;
    target->getSurfaceLevel(0, &surface);
    t.device->setRenderTarget(0, surface);
    const Argb src = 0x9C40C0E0u, dst = 0x6080A020u;
    for (int sf = 1; sf <= 11; ++sf)
        for (int df = 1; df <= 11; ++df) {
            t.clear(dst);
            t.setBlend(true, Blend(sf), Blend(df));
            t.fill(0, 0, 4, 4, src);
            const Argb got = t.readBack(surface)[5];
            Argb expected = 0;
            for (int s = 0; s < 32; s += 8) {
                const uint32_t sum = ch(src, s) * referenceFactor(Blend(sf), src, dst, s) +
                                     ch(dst, s) * referenceFactor(Blend(df), src, dst, s);
                expected |= std::min(255u, (sum + 127) / 255) << s;
            }
            ASSERT_EQ(got, expected) << "source factor " << sf << ", destination factor " << df;
        }
    surface->release();
    target->release();
}

TEST(SoftGpuRaster, TintedPicturesAreThePerChannelProductOfTexelAndTintOnEveryPixel) {
    // A picture drawn with a vertex colour, copied into a target that keeps
    // alpha: every channel of every pixel is round(texel * tint / 255),
    // rows read forwards and mirrored, of a length that is no multiple of
    // eight, with the widest vector loops and without them.
    constexpr uint32_t kW = 37, kH = 5;
    std::mt19937 rng(19);
    std::vector<Argb> texels(kW * kH);
    for (auto& p : texels)
        p = rng();
    texels[0] = 0xFFFFFFFFu;
    texels[1] = 0;
    for (Argb tint : {0x80FF4020u, 0xFFFFFF01u, 0x01FE80FFu})
        for (bool mirrored : {false, true})
            for (bool wide : {true, false}) {
                useWideVectors(wide);
                TestDevice t(48, 8);
                DrawTarget into(t, Format::A8R8G8B8, 48, 8);
                t.clear(0);
                Texture9* picture = t.makeTexture(kW, kH, texels);
                t.setSampling(Filter::Point, Address::Clamp);
                t.setBlend(false);
                t.device->setTexture(0, picture);
                t.device->setFVF(0x144);
                const float u0 = mirrored ? 1 : 0, u1 = mirrored ? 0 : 1;
                const Vertex144 strip[4] = {{2.5f, 1.5f, 0, 1, tint, u0, 0},
                                            {2.5f + kW, 1.5f, 0, 1, tint, u1, 0},
                                            {2.5f, 1.5f + kH, 0, 1, tint, u0, 1},
                                            {2.5f + kW, 1.5f + kH, 0, 1, tint, u1, 1}};
                t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex144));
                const auto px = t.readBack(into.surface);
                for (uint32_t y = 0; y < kH; ++y)
                    for (uint32_t x = 0; x < kW; ++x) {
                        const Argb s = texels[y * kW + (mirrored ? kW - 1 - x : x)];
                        Argb expected = 0;
                        for (int c = 0; c < 32; c += 8)
                            expected |= ((ch(s, c) * ch(tint, c) + 127) / 255) << c;
                        ASSERT_EQ(px[(y + 2) * 48 + x + 3], expected)
                            << x << "," << y << " tint " << std::hex << tint << (mirrored ? " mirrored" : "")
                            << (wide ? " wide" : " narrow");
                    }
                picture->release();
            }
    useWideVectors(true);
}

TEST(SoftGpuRaster, BlendedBlitsMatchTheBlendEquationOnEveryPixel) {
    // The sprite path of the game (point sampling, source alpha blending)
    // and the particles' added light; with the widest vector loops and
    // without them.
    for (Blend destination : {Blend::InvSrcAlpha, Blend::One})
        for (bool wide : {true, false}) {
            useWideVectors(wide);
            TestDevice t(64, 64);
            std::mt19937 rng(7);
            std::vector<Argb> back(64 * 64), sprite(32 * 32);
            for (auto& p : back)
                p = rng() | 0xFF000000u;
            for (auto& p : sprite)
                p = rng();
            for (int i = 0; i < 32; ++i) // fully transparent and fully opaque texels too
                sprite[i] = (i % 2) ? (sprite[i] | 0xFF000000u) : (sprite[i] & 0x00FFFFFFu);
            Texture9* background = t.makeTexture(64, 64, back);
            Texture9* texture = t.makeTexture(32, 32, sprite);
            t.setSampling(Filter::Point, Address::Clamp);
            t.blit(background, 0, 0, 64, 64, 0, 0);
            t.setBlend(true, Blend::SrcAlpha, destination);
            t.blit(texture, 0, 0, 32, 32, 20, 9);
            const auto px = t.readBack();
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const Argb s = sprite[y * 32 + x], d = back[(y + 9) * 64 + x + 20];
                    const uint32_t a = s >> 24, keep = destination == Blend::One ? 255 : 255 - a;
                    Argb expected = 0xFF000000u;
                    for (int c = 0; c < 24; c += 8)
                        expected |= std::min(255u, (ch(s, c) * a + ch(d, c) * keep + 127) / 255) << c;
                    ASSERT_EQ(px[(y + 9) * 64 + x + 20], expected)
                        << x << "," << y << (wide ? " wide" : " narrow") << " destination " << int(destination);
                }
            background->release();
            texture->release();
        }
    useWideVectors(true);
}

TEST(SoftGpuRaster, PointsAndLinesLandOnTheirPixelsWithoutTheLastOne) {
    TestDevice t;
    struct Case {
        Primitive type;
        std::vector<std::pair<float, float>> points; // target pixels
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {Primitive::PointList, {{5, 7}, {0, 0}, {31, 31}}, {{5, 7}, {0, 0}, {31, 31}}},
        {Primitive::LineList, {{0, 5}, {4, 5}}, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}},
        {Primitive::LineList, {{4, 5}, {0, 5}}, {{4, 5}, {3, 5}, {2, 5}, {1, 5}}},
        {Primitive::LineList, {{3, 2}, {3, 5}}, {{3, 2}, {3, 3}, {3, 4}}},
        {Primitive::LineList, {{0, 0}, {3, 3}}, {{0, 0}, {1, 1}, {2, 2}}},
        {Primitive::LineStrip, {{0, 0}, {2, 0}, {2, 2}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        t.clear(0);
        std::vector<Vertex142> v;
        for (auto [x, y] : c.points) // untextured primitives: no half-pixel shift
            v.push_back({x, -y, 0, 0xFFFF0000u, 0, 0});
        const uint32_t count = c.type == Primitive::PointList  ? uint32_t(v.size())
                               : c.type == Primitive::LineList ? uint32_t(v.size() / 2)
                                                               : uint32_t(v.size() - 1);
        t.device->setTexture(0, nullptr);
        t.device->setFVF(0x142);
        t.device->drawPrimitiveUP(c.type, count, v.data(), sizeof(Vertex142));
        const auto px = t.readBack();
        std::vector<std::pair<int, int>> lit;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (px[y * 32 + x] & 0xFFFFFF)
                    lit.emplace_back(x, y);
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end(),
                  [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(lit, expected) << "primitive " << int(c.type) << " from " << c.points[0].first << ","
                                 << c.points[0].second;
    }
}

TEST(SoftGpuRaster, SecondStageMultipliesAlphaByAMaskTexture) {
    TestDevice t(8, 8);
    t.clear(0xFF000000u);
    Texture9* picture = t.makeTexture(2, 2, std::vector<Argb>(4, 0xFFC08040u));
    Texture9* mask = t.makeTexture(2, 2, {0x00FFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu, 0x40FFFFFFu});
    t.setBlend(true);
    t.setSampling(Filter::Point, Address::Clamp, 0);
    t.setSampling(Filter::Point, Address::Clamp, 1);
    t.device->setTexture(0, picture);
    t.device->setTexture(1, mask);
    t.device->setTextureStageState(1, StageState::ColorOp, uint32_t(StageOp::SelectArg1));
    t.device->setTextureStageState(1, StageState::ColorArg1, uint32_t(StageArg::Current));
    t.device->setTextureStageState(1, StageState::AlphaOp, uint32_t(StageOp::Modulate));
    t.device->setTextureStageState(1, StageState::AlphaArg1, uint32_t(StageArg::Texture));
    t.device->setTextureStageState(1, StageState::AlphaArg2, uint32_t(StageArg::Current));
    const Vertex242 quad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0, 0, 0},
                               {1.5f, 0.5f, 0, 0xFFFFFFFFu, 1, 0, 1, 0},
                               {-0.5f, -1.5f, 0, 0xFFFFFFFFu, 0, 1, 0, 1},
                               {1.5f, -1.5f, 0, 0xFFFFFFFFu, 1, 1, 1, 1}};
    t.device->setFVF(0x242);
    t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex242));
    const auto px = t.readBack();
    const uint32_t alphas[4] = {0, 0x80, 0xFF, 0x40};
    for (int i = 0; i < 4; ++i) {
        const uint32_t a = alphas[i];
        const Argb expected =
            0xFF000000u | ((0xC0 * a + 127) / 255) << 16 | ((0x80 * a + 127) / 255) << 8 | ((0x40 * a + 127) / 255);
        EXPECT_EQ(px[(i / 2) * 8 + i % 2], expected) << i;
    }
    picture->release();
    mask->release();
}

TEST(SoftGpuRaster, MipmapLevelFollowsTheMinification) {
    TestDevice t;
    t.clear(0);
    Texture9* texture = nullptr;
    ASSERT_EQ(t.device->createTexture(8, 8, 0, 0, Format::A8R8G8B8, Pool::Managed, &texture), result::kOk);
    ASSERT_EQ(texture->getLevelCount(), 4u);
    const Argb levelColors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (uint32_t level = 0; level < 4; ++level) {
        LockedRect lr;
        SurfaceDesc d;
        texture->getLevelDesc(level, &d);
        texture->lockRect(level, &lr, nullptr, 0);
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x)
                encodePixel(d.format, levelColors[level], static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4);
        texture->unlockRect(level);
    }
    t.setSampling(Filter::Point, Address::Clamp);
    t.device->setSamplerState(0, SamplerState::MipFilter, uint32_t(Filter::Point));
    t.blit(texture, 0, 0, 8, 8, 0, 0); // one texel per pixel: the first level
    // The whole texture into 4 x 4 pixels: two texels per pixel, level 1.
    const Vertex144 quad[4] = {{9.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                               {13.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                               {9.5f, 3.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                               {13.5f, 3.5f, 0, 1, 0xFFFFFFFFu, 1, 1}};
    t.device->setFVF(0x144);
    t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex144));
    EXPECT_EQ(t.pixel(3, 3), levelColors[0]);
    EXPECT_EQ(t.pixel(11, 2), levelColors[1]);
    texture->release();
}

TEST(SoftGpuRaster, DepthTestKeepsTheNearerSurface) {
    resetAdapter();
    Runtime9* runtime = openRuntime();
    PresentParameters p = windowedParams(8, 8);
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = Format::D16;
    Device9* device = nullptr;
    ASSERT_EQ(
        runtime->createDevice(0, DeviceType::Hardware, nullptr, createflag::kSoftwareVertexProcessing, &p, &device),
        result::kOk);
    uint32_t zEnable = 0;
    device->getRenderState(RenderState::ZEnable, &zEnable);
    EXPECT_EQ(zEnable, 1u); // on by default when the device has a depth buffer
    device->setRenderState(RenderState::Lighting, 0);
    device->clear(0, nullptr, clearflag::kTarget | clearflag::kZBuffer, 0, 1.0f, 0);
    auto quad = [&](float z, Argb c) {
        const Vertex144 v[4] = {{-0.5f, -0.5f, z, 1, c, 0, 0},
                                {7.5f, -0.5f, z, 1, c, 0, 0},
                                {-0.5f, 7.5f, z, 1, c, 0, 0},
                                {7.5f, 7.5f, z, 1, c, 0, 0}};
        device->setFVF(0x144);
        device->drawPrimitiveUP(Primitive::TriangleStrip, 2, v, sizeof(Vertex144));
    };
    device->setRenderState(RenderState::CullMode, uint32_t(Cull::None));
    quad(0.25f, 0xFFFF0000u);
    quad(0.75f, 0xFF00FF00u); // behind: hidden
    device->present();
    EXPECT_EQ(memoryPresentTarget().pixel(3, 3), 0xFFFF0000u);
    device->release();
    runtime->release();
}

TEST(SoftGpuRaster, LightingWithoutNormalsLeavesAmbientTimesMaterial) {
    TestDevice t(4, 4);
    t.clear(0);
    t.device->setRenderState(RenderState::Lighting, 1);
    t.device->setRenderState(RenderState::Ambient, 0xFF808080u);
    Material m;
    m.ambient = {1.0f, 0.5f, 0.0f, 1.0f};
    t.device->setMaterial(m);
    const Vertex142 tri[3] = {
        {-10, 10, 0, 0x80FFFFFFu, 0, 0}, {30, 10, 0, 0x80FFFFFFu, 0, 0}, {-10, -30, 0, 0x80FFFFFFu, 0, 0}};
    t.device->setFVF(0x142);
    t.device->drawPrimitiveUP(Primitive::TriangleList, 1, tri, sizeof(Vertex142));
    EXPECT_EQ(t.pixel(0, 0), 0xFF804000u);
}

TEST(SoftGpuRaster, CullModesDropTrianglesByScreenWinding) {
    struct Case {
        Cull cull;
        bool clockwiseDrawn, counterClockwiseDrawn;
    };
    const Case cases[] = {
        {Cull::None, true, true}, {Cull::Clockwise, false, true}, {Cull::CounterClockwise, true, false}};
    for (const Case& c : cases) {
        TestDevice t(8, 8);
        t.device->setRenderState(RenderState::CullMode, uint32_t(c.cull));
        t.clear(0);
        const Vertex144 clockwise[3] = {{0, 0, 0, 1, ~0u, 0, 0}, {8, 0, 0, 1, ~0u, 0, 0}, {0, 8, 0, 1, ~0u, 0, 0}};
        t.device->setFVF(0x144);
        t.device->drawPrimitiveUP(Primitive::TriangleList, 1, clockwise, sizeof(Vertex144));
        EXPECT_EQ(t.pixel(1, 1) == 0xFFFFFFFFu, c.clockwiseDrawn) << int(c.cull);
        t.clear(0);
        const Vertex144 counter[3] = {{0, 0, 0, 1, ~0u, 0, 0}, {0, 8, 0, 1, ~0u, 0, 0}, {8, 0, 0, 1, ~0u, 0, 0}};
        t.device->drawPrimitiveUP(Primitive::TriangleList, 1, counter, sizeof(Vertex144));
        EXPECT_EQ(t.pixel(1, 1) == 0xFFFFFFFFu, c.counterClockwiseDrawn) << int(c.cull);
    }
}

TEST(SoftGpuRaster, StripsOfTwoTrianglesDrawWhatTheirTrianglesDraw) {
    // A strip of two triangles is transformed and projected on its own way
    // when its corners lie inside every clip plane; drawn with normal
    // blending it must land exactly as the same two triangles of a list,
    // whatever the transform, lighting, perspective or clipping.
    struct Case {
        const char* what;
        float angle, scale, dx, dy;
        bool lighting = false;
        float perspective = 0; // w grows by this much per unit of z
        float nearZ = 0;       // z of corner 3
    };
    const Case cases[] = {
        {"turned", 30, 1, 0, 0},
        {"turned, scaled and moved", -71, 1.7f, 3.25f, -2.5f},
        {"axis-aligned", 0, 1, 0.5f, 0.5f},
        {"lit", 12, 1, 0, 0, true},
        {"in perspective", 25, 1, 0, 0, false, 0.5f, 0.6f},
        {"one corner before the near plane", 25, 1, 0, 0, false, 0, -0.4f},
    };
    std::vector<Argb> texels(8 * 8);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0x80000000u | (i * 37) << 8 | i * 5;
    for (const Case& c : cases) {
        std::vector<Argb> results[2];
        for (int asList = 0; asList < 2; ++asList) {
            TestDevice t(24, 24);
            t.clear(0xFF304050u);
            Texture9* texture = t.makeTexture(8, 8, texels);
            t.setSampling(Filter::Linear, Address::Clamp);
            t.setBlend(true);
            t.device->setTexture(0, texture);
            if (c.lighting) {
                t.device->setRenderState(RenderState::Lighting, 1);
                t.device->setRenderState(RenderState::Ambient, 0xFF8040C0u);
                Material m;
                m.ambient = {0.9f, 0.6f, 0.3f, 1.0f};
                m.diffuse = {1, 1, 1, 0.7f};
                t.device->setMaterial(m);
            }
            Matrix world;
            const float rad = c.angle * 3.14159265f / 180.0f;
            world.m[0] = std::cos(rad) * c.scale;
            world.m[1] = std::sin(rad) * c.scale;
            world.m[4] = -std::sin(rad) * c.scale;
            world.m[5] = std::cos(rad) * c.scale;
            world.m[11] = c.perspective;
            world.m[12] = 12 + c.dx;
            world.m[13] = -12 + c.dy;
            t.device->setTransform(TransformKind::World, world);
            const Vertex142 strip[4] = {{-7, 6, 0.2f, 0xC0FFE0A0u, 0, 0},
                                        {8, 6, 0.3f, 0xC0FFE0A0u, 1, 0},
                                        {-7, -5, 0.4f, 0xC0FFE0A0u, 0, 1},
                                        {8, -5, c.nearZ, 0xC0FFE0A0u, 1, 1}};
            const Vertex142 list[6] = {strip[0], strip[1], strip[2], strip[2], strip[1], strip[3]};
            t.device->setFVF(0x142);
            if (asList)
                t.device->drawPrimitiveUP(Primitive::TriangleList, 2, list, sizeof(Vertex142));
            else
                t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex142));
            results[asList] = t.readBack();
            texture->release();
        }
        EXPECT_EQ(results[0], results[1]) << c.what;
        EXPECT_NE(results[0], std::vector<Argb>(results[0].size(), 0xFF304050u)) << c.what << ": nothing drawn";
    }
}

TEST(SoftGpuRaster, FastSpansDrawWhatThePerPixelPathDraws) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // A pass-through second stage sends the same draw down the per-pixel
    // path; the specialised spans must not change a single pixel.
    struct Case {
        float angle, scale, shiftX;
        Filter filter;
        Address address;
        Argb color;
        bool blend;
        Blend dst = Blend::InvSrcAlpha;
        uint32_t size = 16;
    };
    // Magnified, minified, tinted, added light, and texel reads that wrap
    // round power-of-two and other sizes or leave the texture.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, Filter::Point, Address::Clamp, 0xFFFFFFFFu, false},
        {0.0f, 1.0f, 0.0f, Filter::Linear, Address::Clamp, 0xC0FF8040u, true},
        {0.0f, 1.0f, 0.25f, Filter::Linear, Address::Clamp, 0xFFFFFFFFu, true},
        {0.0f, 1.7f, 0.0f, Filter::Point, Address::Wrap, 0xFFFFFFFFu, true},
        {30.0f, 1.0f, 0.0f, Filter::Linear, Address::Mirror, 0xFFFFFFFFu, true},
        {-75.0f, 0.6f, 0.4f, Filter::Linear, Address::Clamp, 0x80FFFFFFu, true},
        {0.0f, 0.6f, 0.3f, Filter::Linear, Address::Wrap, 0x80FFD34Au, true, Blend::One},
        {45.0f, 0.75f, 0.1f, Filter::Linear, Address::Wrap, 0xFFFFFFFFu, true, Blend::One, 12},
        {20.0f, 1.3f, 0.2f, Filter::Linear, Address::Clamp, 0x40FFFFFFu, true, Blend::One},
        {-50.0f, 0.5f, 0.0f, Filter::Linear, Address::Mirror, 0xC080FF80u, true, Blend::One, 12},
        {10.0f, 2.0f, 0.3f, Filter::Linear, Address::Wrap, 0xFFFFFFFFu, false},
        {80.0f, 0.4f, 0.45f, Filter::Linear, Address::Clamp, 0xFFFFFFFFu, true, Blend::One, 32},
        // Turned at the nearest texel: inside the texture, and reading
        // past its edges.
        {33.0f, 2.6f, 0.2f, Filter::Point, Address::Clamp, 0xFFFFFFFFu, true, Blend::InvSrcAlpha, 24},
        {-62.0f, 0.7f, 0.35f, Filter::Point, Address::Clamp, 0xC0FF8040u, true, Blend::InvSrcAlpha, 40},
        {15.0f, 1.9f, 0.0f, Filter::Point, Address::Clamp, 0xFFFFFFFFu, false, Blend::InvSrcAlpha, 20},
        {105.0f, 1.2f, 0.1f, Filter::Point, Address::Mirror, 0x80FFFFFFu, true, Blend::One, 16},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        std::vector<Argb> texels(c.size * c.size);
        for (auto& p : texels)
            p = rng();
        std::vector<Argb> results[2];
        RasterStats spans[2];
        for (int pass = 0; pass < 2; ++pass) {
            rasterStats() = RasterStats{};
            TestDevice t(48, 48);
            t.clear(0xFF204060u);
            Texture9* texture = t.makeTexture(c.size, c.size, texels);
            t.setSampling(c.filter, c.address);
            t.setBlend(c.blend, Blend::SrcAlpha, c.dst);
            if (pass == 1)
                usePerPixelPath(t);
            const float rad = c.angle * 3.14159265f / 180.0f, cs = std::cos(rad) * c.scale,
                        sn = std::sin(rad) * c.scale;
            auto corner = [&](float x, float y, float u, float v) {
                const float half = float(c.size) / 2; // about the picture's centre, placed at (24, 24)
                const float cx = x - half, cy = y - half;
                return Vertex144{
                    24 + c.shiftX + cx * cs - cy * sn - 0.5f, 24 + cx * sn + cy * cs - 0.5f, 0, 1, c.color, u, v};
            };
            const float lo = c.address == Address::Clamp ? 0.0f : -0.5f, hi = 1.0f - lo;
            const float n = float(c.size);
            const Vertex144 quad[4] = {corner(0, 0, lo, lo), corner(n, 0, hi, lo), corner(0, n, lo, hi),
                                       corner(n, n, hi, hi)};
            t.device->setTexture(0, texture);
            t.device->setFVF(0x144);
            t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex144));
            spans[pass] = rasterStats();
            results[pass] = t.readBack();
            texture->release();
        }
        const int worst = largestDifference(results[0], results[1]);
        EXPECT_LE(worst, spans[0].quadPolygons ? kPolygonLevels : 0)
            << "angle " << c.angle << " scale " << c.scale << " size " << c.size;
        EXPECT_EQ(spans[0].genericSpans, 0u) << "angle " << c.angle << " scale " << c.scale;
        EXPECT_GT(spans[0].texelSpans + spans[0].affineSpans, 0u);
        EXPECT_EQ(spans[1].texelSpans + spans[1].affineSpans, 0u);
    }
}

// Texel-exact sprites are written a batch of rows at a time, straight from
// opaque textures where nothing can change them; rows that wrap round the
// texture go the sampling way. None of it may change a pixel either.
TEST(SoftGpuRaster, BatchedSpriteRowsDrawWhatThePerPixelPathDraws) {
    std::mt19937 rng(11);
    std::vector<Argb> texels(16 * 16);
    for (auto& p : texels)
        p = rng();
    for (int i = 0; i < 16; ++i) // whole rows of transparent and of opaque texels too
        texels[i] &= 0x00FFFFFFu, texels[16 + i] |= 0xFF000000u;
    for (Format texture : {Format::A8R8G8B8, Format::X8R8G8B8})
        for (Format target : {Format::X8R8G8B8, Format::A8R8G8B8})
            for (bool blend : {false, true})
                for (float top : {0.0f, -0.25f}) { // a quarter of the rows wraps round
                    useWideVectors(texture == Format::A8R8G8B8);
                    std::vector<Argb> results[2];
                    for (int pass = 0; pass < 2; ++pass) {
                        TestDevice t(48, 48);
                        DrawTarget into(t, target, 48, 48);
                        t.clear(0x80204060u);
                        Texture9* picture = t.makeTexture(16, 16, texels, texture);
                        t.setSampling(Filter::Point, Address::Wrap);
                        t.setBlend(blend);
                        if (pass == 1)
                            usePerPixelPath(t);
                        const Vertex144 quad[4] = {{9.5f, 5.5f, 0, 1, ~0u, 0, top},
                                                   {25.5f, 5.5f, 0, 1, ~0u, 1, top},
                                                   {9.5f, 21.5f, 0, 1, ~0u, 0, top + 1},
                                                   {25.5f, 21.5f, 0, 1, ~0u, 1, top + 1}};
                        t.device->setTexture(0, picture);
                        t.device->setFVF(0x144);
                        t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex144));
                        results[pass] = t.readBack(into.surface);
                        picture->release();
                    }
                    EXPECT_EQ(results[0], results[1]) << "texture " << int(texture) << " target " << int(target)
                                                      << " blend " << blend << " top " << top;
                }
    useWideVectors(true);
}

// A picture whose rows are runs of transparent, opaque and mixed texels of
// many lengths, so that runs start and end inside and on the edges of the
// blocks the device keeps of each row; a lone texel of alpha 1 or 254
// spoils a block.
std::vector<Argb> patchyTexels(uint32_t w, uint32_t h, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Argb> t(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
        uint32_t kind = rng() % 3;
        for (uint32_t x = 0, left = 0; x < w; ++x, --left) {
            if (left == 0) {
                kind = rng() % 3;
                left = 1 + rng() % 70;
            }
            const Argb colour = rng() & 0x00FFFFFFu;
            t[size_t(y) * w + x] = kind == 0 ? colour : kind == 1 ? colour | 0xFF000000u : Argb(rng());
        }
    }
    for (uint32_t x = 32; x < 64; ++x) // a transparent block but for one faint texel
        t[1 * w + x] = x == 40 ? 0x01FFFFFFu : 0x00FFFFFFu;
    for (uint32_t x = 64; x < 96; ++x) // an opaque block but for one texel
        t[2 * w + x] = x == 70 ? 0xFE000000u : 0xFF000000u;
    return t;
}

TEST(SoftGpuRaster, PicturesBlendedThroughTheirTransparentAndOpaqueBlocksDrawWhatThePerPixelPathDraws) {
    // Each picture drawn whole, cut on the left (a run starting inside a
    // block), cut on the right, pushed partly off the target, into opaque
    // and alpha-keeping targets, then again after an upload that changed
    // its texels.
    struct Blit {
        float x1, x2, dx, dy;
    };
    const Blit blits[] = {{0, 300, 3, 2}, {5, 300, 0, 0}, {31, 297, 10, 4}, {33, 250, -20, 1}, {0, 300, 40, 7}};
    constexpr uint32_t kW = 300, kH = 12;
    for (Format target : {Format::X8R8G8B8, Format::A8R8G8B8})
        for (const Blit& b : blits)
            for (bool wide : {true, false}) {
                useWideVectors(wide);
                std::vector<Argb> results[2][2];
                for (int pass = 0; pass < 2; ++pass) {
                    TestDevice t(320, 24);
                    DrawTarget into(t, target, 320, 24);
                    t.clear(0x80306090u);
                    t.setSampling(Filter::Point, Address::Clamp);
                    t.setBlend(true);
                    if (pass == 1)
                        usePerPixelPath(t);
                    Texture9* picture = t.makeTexture(kW, kH, patchyTexels(kW, kH, 5));
                    t.blit(picture, b.x1, 0, b.x2, kH, b.dx, b.dy);
                    results[0][pass] = t.readBack(into.surface);
                    // New texels: what was transparent or opaque is so no longer.
                    const std::vector<Argb> next = patchyTexels(kW, kH, 6);
                    LockedRect lr;
                    ASSERT_EQ(picture->lockRect(0, &lr, nullptr, 0), result::kOk);
                    for (uint32_t y = 0; y < kH; ++y)
                        std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &next[y * kW], kW * 4);
                    picture->unlockRect(0);
                    t.blit(picture, b.x1, 0, b.x2, kH, b.dx, b.dy + 12);
                    results[1][pass] = t.readBack(into.surface);
                    picture->release();
                }
                for (int upload = 0; upload < 2; ++upload)
                    EXPECT_EQ(results[upload][0], results[upload][1])
                        << "target " << int(target) << " from " << b.x1 << " to " << b.x2 << " at " << b.dx
                        << " wide " << wide << " upload " << upload;
            }
    useWideVectors(true);
}

TEST(SoftGpuRaster, ScaledPicturesSampledAtTheNearestTexelDrawWhatThePerPixelPathDraws) {
    // Pictures drawn larger, smaller and mirrored, blended or added as
    // light, plain or tinted; the last ones read past the picture's edge
    // and wrap round.
    struct Stretch {
        float x1, x2, u1, u2, v1, v2;
        Argb color;
    };
    const Stretch stretches[] = {{2.3f, 117.6f, 0, 1, 0, 1, ~0u},     {10, 80, 0.05f, 0.95f, 0, 1, 0xC0FFFFFFu},
                                 {100, 7.5f, 0, 1, 0.1f, 0.9f, ~0u},  {0, 110, 0.2f, 0.6f, 0, 1, 0xFF80C0FFu},
                                 {5, 115, -0.3f, 0.8f, 0, 1, ~0u},    {5, 115, 0, 1, -0.5f, 1.2f, ~0u}};
    constexpr uint32_t kW = 100, kH = 12;
    const std::vector<Argb> texels = patchyTexels(kW, kH, 7);
    for (const Stretch& c : stretches)
        for (Blend dst : {Blend::InvSrcAlpha, Blend::One}) {
            std::vector<Argb> results[2];
            for (int pass = 0; pass < 2; ++pass) {
                TestDevice t(120, 40);
                t.clear(0xFF306090u);
                t.setSampling(Filter::Point, Address::Wrap);
                t.setBlend(true, Blend::SrcAlpha, dst);
                if (pass == 1)
                    usePerPixelPath(t);
                Texture9* picture = t.makeTexture(kW, kH, texels);
                const Vertex144 quad[4] = {{c.x1, 3.5f, 0, 1, c.color, c.u1, c.v1},
                                           {c.x2, 3.5f, 0, 1, c.color, c.u2, c.v1},
                                           {c.x1, 35.25f, 0, 1, c.color, c.u1, c.v2},
                                           {c.x2, 35.25f, 0, 1, c.color, c.u2, c.v2}};
                t.device->setTexture(0, picture);
                t.device->setFVF(0x144);
                t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex144));
                results[pass] = t.readBack();
                picture->release();
            }
            EXPECT_EQ(results[0], results[1]) << "from " << c.x1 << " to " << c.x2 << " u " << c.u1 << "-" << c.u2
                                              << " v " << c.v1 << "-" << c.v2 << " adding " << (dst == Blend::One);
        }
}

TEST(SoftGpuRaster, APictureDrawnIntoIsBlendedWithWhatItHoldsNow) {
    // A render target used as a picture: its texels change with each draw
    // into it, not through uploads.
    TestDevice t(64, 16);
    Texture9* canvas = nullptr;
    ASSERT_EQ(t.device->createTexture(64, 8, 1, usage::kRenderTarget, Format::A8R8G8B8, Pool::Default, &canvas),
              result::kOk);
    Surface9* surface = nullptr, *back = nullptr;
    canvas->getSurfaceLevel(0, &surface);
    t.device->getRenderTarget(0, &back);
    t.device->setRenderTarget(0, surface);
    t.clear(0x00000000u); // wholly transparent
    t.device->setRenderTarget(0, back);
    t.clear(0xFF102030u);
    t.setSampling(Filter::Point, Address::Clamp);
    t.setBlend(true);
    t.blit(canvas, 0, 0, 64, 8, 0, 0);
    EXPECT_EQ(t.pixel(10, 4), 0xFF102030u);
    t.device->setRenderTarget(0, surface);
    t.clear(0xFFC08040u); // now wholly opaque
    t.device->setRenderTarget(0, back);
    t.blit(canvas, 0, 0, 64, 8, 0, 8);
    EXPECT_EQ(t.pixel(10, 12), 0xFFC08040u);
    EXPECT_EQ(t.pixel(10, 4), 0xFF102030u);
    surface->release();
    back->release();
    canvas->release();
}

TEST(SoftGpuRaster, PrimitivesReachingFarOutsideTheTargetStillDraw) {
    TestDevice t(16, 16);
    t.clear(0);
    const Argb red = 0xFFFF0000u;
    const Vertex144 huge[3] = {
        {-3e7f, -3e7f, 0, 1, red, 0, 0}, {3e7f, -3e7f, 0, 1, red, 0, 0}, {-3e7f, 9e7f, 0, 1, red, 0, 0}};
    t.device->setFVF(0x144);
    t.device->drawPrimitiveUP(Primitive::TriangleList, 1, huge, sizeof(Vertex144));
    const auto px = t.readBack();
    EXPECT_EQ(std::count(px.begin(), px.end(), red), 16 * 16);

    t.clear(0);
    const Vertex144 line[2] = {{-1e9f, 5, 0, 1, red, 0, 0}, {1e9f, 5, 0, 1, red, 0, 0}};
    t.device->drawPrimitiveUP(Primitive::LineList, 1, line, sizeof(Vertex144));
    const auto row = t.readBack();
    EXPECT_EQ(std::count(row.begin() + 5 * 16, row.begin() + 6 * 16, red), 16);
    EXPECT_EQ(std::count(row.begin(), row.end(), red), 16);
}

TEST(SoftGpuRaster, AxisAlignedStripsDrawWhatTheirTwoTrianglesDraw) {
    // Strips and lists of two triangles that form a rectangle are drawn as
    // one; the same triangles listed in another order take the triangle
    // path. Fractional corners, flips, filters.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-4.0f, 36.0f);
    std::vector<Argb> texels(8 * 8);
    for (auto& p : texels)
        p = rng();
    for (int round = 0; round < 40; ++round) {
        const float x1 = coord(rng), x2 = coord(rng), y1 = coord(rng), y2 = coord(rng);
        const Filter filter = round % 2 ? Filter::Linear : Filter::Point;
        const Argb color = round % 3 ? 0xFFFFFFFFu : 0xA0C08040u;
        const Vertex144 q[4] = {{x1, y1, 0, 1, color, 0, 0},
                                {x2, y1, 0, 1, color, 1, 0},
                                {x1, y2, 0, 1, color, 0, 1},
                                {x2, y2, 0, 1, color, 1, 1}};
        // The list's second triangle starts elsewhere, so it is not taken for a rectangle.
        const Vertex144 list[6] = {q[0], q[1], q[2], q[3], q[2], q[1]};
        const Vertex144 batch[6] = {q[0], q[1], q[2], q[1], q[3], q[2]}; // a rectangle again
        std::vector<Argb> results[3];
        for (int pass = 0; pass < 3; ++pass) {
            TestDevice t(32, 32);
            t.clear(0xFF306090u);
            Texture9* texture = t.makeTexture(8, 8, texels);
            t.setSampling(filter, Address::Wrap);
            t.setBlend(true);
            t.device->setTexture(0, texture);
            t.device->setFVF(0x144);
            if (pass == 0)
                t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex144));
            else
                t.device->drawPrimitiveUP(Primitive::TriangleList, 2, pass == 1 ? list : batch, sizeof(Vertex144));
            results[pass] = t.readBack();
            texture->release();
        }
        ASSERT_EQ(results[0], results[1]) << x1 << "," << y1 << " - " << x2 << "," << y2;
        ASSERT_EQ(results[2], results[1]) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST(SoftGpuRaster, TurnedQuadsDrawWhatTheirTwoTrianglesDraw) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // A strip of two triangles is drawn a row at a time; the same two
    // triangles listed apart are drawn one after the other. Particles are
    // the common case: small turned sprites, mostly transparent, tinted,
    // added to the target or blended over it, anywhere on the target.
    struct Case {
        float size, angle, x, y;
        Blend dst;
        Address address;
        uint32_t texture;
        Argb color;
        bool onePass;     // whether the rows must be drawn in one pass
        float skew = 0;   // corner 3 moved out along x: the triangles map the texture differently
        uint32_t target = 48;
    };
    const Case cases[] = {
        {12, 30, 20.3f, 17.7f, Blend::One, Address::Clamp, 32, 0xC0FFD34Au, true},
        {12, 30, 20.3f, 17.7f, Blend::One, Address::Clamp, 32, 0xC0FFD34Au, true, 5.5f},
        {30, -8, 22.1f, 21.6f, Blend::One, Address::Clamp, 32, 0xFFFFFFFFu, true, -9.25f},
        {8, 45, 9.5f, 9.5f, Blend::One, Address::Clamp, 32, 0xFFFFFFFFu, true},
        {16, -62, 31.1f, 25.9f, Blend::One, Address::Clamp, 32, 0x80FFF2B0u, true},
        {3, 17, 40.6f, 8.2f, Blend::One, Address::Clamp, 32, 0xFF40FF40u, true},       // a few pixels
        {40, 81, 24.0f, 24.0f, Blend::One, Address::Clamp, 32, 0x60FFFFFFu, true},     // rows past eight pixels
        {14, 10, 1.2f, 30.4f, Blend::One, Address::Clamp, 32, 0xFFFFFFFFu, true},      // off the left edge
        {14, 70, 46.7f, 2.1f, Blend::One, Address::Clamp, 32, 0xFFFFFFFFu, true},      // off the right and the top
        {20, 5, 25.0f, 47.5f, Blend::One, Address::Clamp, 32, 0xFFFFFFFFu, true},      // off the bottom
        {12, 30, 20.3f, 17.7f, Blend::One, Address::Wrap, 32, 0xC0FFD34Au, true},      // power-of-two wrapping
        {12, 33, 20.3f, 17.7f, Blend::One, Address::Wrap, 12, 0xFFFFFFFFu, true},      // other wrapping
        {12, 30, 20.3f, 17.7f, Blend::One, Address::Mirror, 16, 0xFFFFFFFFu, true},    // mirroring
        {12, 30, 20.3f, 17.7f, Blend::InvSrcAlpha, Address::Clamp, 32, 0xC0FFD34Au, false},
        {24, -20, 22.6f, 23.3f, Blend::InvSrcAlpha, Address::Clamp, 32, 0xFFFFFFFFu, false},
        // rows longer than one pass takes, drawn span by span
        {300, 8, 150.4f, 149.8f, Blend::One, Address::Clamp, 32, 0x80FFFFFFu, true, 0, 320},
    };
    std::mt19937 rng(30);
    for (const Case& c : cases) {
        // A star of opaque texels on a field that is mostly transparent.
        std::vector<Argb> texels(c.texture * c.texture);
        for (uint32_t y = 0; y < c.texture; ++y)
            for (uint32_t x = 0; x < c.texture; ++x) {
                const bool arm = x == c.texture / 2 || y == c.texture / 2 || x == y;
                texels[y * c.texture + x] = rng() & (arm ? 0xFFFFFFFFu : rng() % 4 ? 0x00FFFFFFu : 0x1FFFFFFFu);
            }
        Vertex144 strip[4];
        turnedSprite(c.size, c.angle, c.x, c.y, c.color, strip);
        strip[3].x += c.skew;
        const Vertex144 list[6] = {strip[0], strip[1], strip[2], strip[2], strip[1], strip[3]};
        std::vector<Argb> results[2];
        uint64_t quadRows = 0, polygons = 0;
        for (int pass = 0; pass < 2; ++pass) {
            TestDevice t(c.target, c.target);
            t.clear(0xFF204060u);
            t.fill(10, 10, 30, 30, 0xFFE0F0FFu); // bright enough to show channels saturating
            Texture9* texture = t.makeTexture(c.texture, c.texture, texels);
            t.setSampling(Filter::Linear, c.address);
            t.setBlend(true, Blend::SrcAlpha, c.dst);
            t.device->setTexture(0, texture);
            t.device->setFVF(0x144);
            rasterStats() = RasterStats{};
            if (pass == 0)
                t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex144));
            else
                t.device->drawPrimitiveUP(Primitive::TriangleList, 2, list, sizeof(Vertex144));
            if (pass == 0) {
                quadRows = rasterStats().quadRows;
                polygons = rasterStats().quadPolygons;
            }
            results[pass] = t.readBack();
            texture->release();
        }
        // Affine quads adding light are drawn as one polygon; the others,
        // whose triangles lay the texture on differently or that blend
        // otherwise, a row of both triangles at a time.
        const bool polygon = c.onePass && c.skew == 0 && c.dst == Blend::One && c.target <= 256 &&
                             (c.address == Address::Clamp || c.texture == 32) && rowsInOnePass();
        EXPECT_EQ(polygons, polygon ? 1u : 0u) << "size " << c.size << " angle " << c.angle;
        const int worst = largestDifference(results[0], results[1]);
        EXPECT_LE(worst, polygon ? kPolygonLevels : 0)
            << "size " << c.size << " angle " << c.angle << " at " << c.x << "," << c.y;
        if (c.onePass && rowsInOnePass())
            EXPECT_GT(quadRows, 0u) << "size " << c.size << " angle " << c.angle;
        else
            EXPECT_EQ(quadRows, 0u);
    }
}

namespace {

// Draws light added from a linearly filtered, clamped texture into a target
// of the given size cleared to the background, and reads the target back.
template <class Draw>
std::vector<Argb> drawAdded(uint32_t size, Argb background, uint32_t textureSize, const std::vector<Argb>& texels,
                            Draw draw) {
    TestDevice t(size, size);
    t.clear(background);
    Texture9* texture = t.makeTexture(textureSize, textureSize, texels);
    t.setSampling(Filter::Linear, Address::Clamp);
    t.setBlend(true, Blend::SrcAlpha, Blend::One);
    t.device->setTexture(0, texture);
    t.device->setFVF(0x144);
    draw(*t.device);
    std::vector<Argb> pixels = t.readBack();
    texture->release();
    return pixels;
}

} // namespace

TEST(SoftGpuRaster, TurnedQuadsAddedAsOnePolygonKeepTheirTrianglesPixelsAndTexturePositions) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // Drawn as one polygon on one plane, a turned quad covers the pixels its
    // two triangles cover; its texture positions may differ from the second
    // triangle's only by what snapping the corners moves. The texture's red
    // and green step by 8 a texel along u and v, so the filtered colour
    // tells the texture position to an eighth of a texel; blue marks every
    // pixel drawn.
    struct Case {
        float size, angle, x, y;
        Argb color;
        uint32_t target = 48;
    };
    const Case cases[] = {
        {12, 30, 20.3f, 17.7f, 0xFFFFFFFFu},
        {8, 45, 9.5f, 9.5f, 0xFFFFFFFFu},
        {16, -62, 31.1f, 25.9f, 0xFFFFFFFFu},
        {3, 17, 40.6f, 8.2f, 0xFFFFFFFFu},  // a few pixels
        {5, 89.9f, 20.01f, 20.99f, 0xFFFFFFFFu},
        {40, 81, 24.0f, 24.0f, 0xFFFFFFFFu}, // rows past eight pixels, texels magnified
        {64, 12, 24.4f, 23.8f, 0xFFFFFFFFu},
        {14, 10, 1.2f, 30.4f, 0xFFFFFFFFu},  // off the left edge
        {14, 70, 46.7f, 2.1f, 0xFFFFFFFFu},  // off the right and the top
        {20, 5, 25.0f, 47.5f, 0xFFFFFFFFu},  // off the bottom
        {11, 137, 17.37f, 29.61f, 0xFFFFFFFFu},
        {13, 200, 30.5f, 30.5f, 0xFFFFFFFFu},
        {240, 3, 125.2f, 126.9f, 0xFFFFFFFFu, 256}, // rows as long as one pass takes
    };
    std::vector<Argb> texels(32 * 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            texels[y * 32 + x] = 0xFF0000FFu | (x * 8) << 16 | (y * 8) << 8;
    for (const Case& c : cases) {
        Vertex144 strip[4];
        turnedSprite(c.size, c.angle, c.x, c.y, c.color, strip);
        const Vertex144 list[6] = {strip[0], strip[1], strip[2], strip[2], strip[1], strip[3]};
        uint64_t polygons = 0;
        const auto one = drawAdded(c.target, 0xFF000000u, 32, texels, [&](Device9& d) {
            rasterStats() = RasterStats{};
            d.drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex144));
            polygons = rasterStats().quadPolygons;
        });
        const auto two = drawAdded(c.target, 0xFF000000u, 32, texels, [&](Device9& d) {
            d.drawPrimitiveUP(Primitive::TriangleList, 2, list, sizeof(Vertex144));
        });
        EXPECT_EQ(polygons, rowsInOnePass() ? 1u : 0u) << "size " << c.size << " angle " << c.angle;
        int drawn = 0, worst = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            ASSERT_EQ(ch(one[i], 0), ch(two[i], 0)) << "size " << c.size << " angle " << c.angle << " pixel " << i;
            drawn += ch(one[i], 0) != 0;
            for (int shift : {8, 16})
                worst = std::max(worst, std::abs(int(ch(one[i], shift)) - int(ch(two[i], shift))));
        }
        EXPECT_GT(drawn, 0);
        EXPECT_LE(worst, 1) << "size " << c.size << " angle " << c.angle; // within an eighth of a texel
    }
}

// Code using the wide registers must leave their upper halves unused
// when it returns to code that does not: otherwise every later instruction
// of the older encoding waits on them, which on some processors costs a
// hundred cycles a call and made a frame of particles a fifth slower. The
// processor reports those halves as in use through XGETBV 1.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("xsave"))) bool upperHalvesInUse() {
    return (_xgetbv(1) >> 2) & 1;
}

bool canTellUpperHalves() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __builtin_cpu_supports("avx2") && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & 4);
}

TEST(SoftGpuRaster, AddedSpritesLeaveTheWideRegistersUpperHalvesUnused) {
    if (!canTellUpperHalves())
        GTEST_SKIP() << "the processor cannot say whether the upper halves are in use";
    const DrawWorkersInUse atOnce(0);
    // One colour, a star of alpha on a transparent field: the particles' path.
    std::vector<Argb> texels(32 * 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            texels[y * 32 + x] = (x == 16 || y == 16 || x == y ? 0xFF000000u : 0) | 0xFFD34Au;
    TestDevice t(64, 64);
    t.clear(0xFF000000u);
    Texture9* texture = t.makeTexture(32, 32, texels);
    t.setSampling(Filter::Linear, Address::Clamp);
    t.setBlend(true, Blend::SrcAlpha, Blend::One);
    t.device->setTexture(0, texture);
    t.device->setFVF(0x144);
    rasterStats() = RasterStats{};
    ASSERT_FALSE(upperHalvesInUse()) << "before drawing";
    for (int i = 0; i < 40; ++i) {
        Vertex144 strip[4];
        turnedSprite(8.0f + float(i % 9), float(i * 37), 8.0f + float(i % 7) * 7.3f, 6.0f + float(i % 5) * 11.1f,
                     0xC0FFFFFFu, strip);
        t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex144));
        ASSERT_FALSE(upperHalvesInUse()) << "sprite " << i;
    }
    EXPECT_GT(rasterStats().quadPolygons, 0u);
    const auto pixels = t.readBack();
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](Argb p) { return (p & 0xFFFFFFu) != 0; }));
    texture->release();
}
#endif

TEST(SoftGpuRaster, QuadsOfAFlatMeshDrawnAsPolygonsMeetWithoutGapsOrOverlaps) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // A jittered grid of convex quads sharing their edges, the texture laid
    // on the whole mesh by one plane: every quad is drawn as one polygon.
    // Each draw adds 1 to blue, so a pixel drawn twice shows 2 and a seam
    // shows 0 where the mesh's triangles drawn one by one show 1. Some
    // corners sit exactly on pixel centres, on edges between them, or on
    // the same row or column as their neighbours.
    constexpr int kCells = 6, kSize = 64;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-2.0f, 2.0f);
    float px[kCells + 1][kCells + 1], py[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            px[j][i] = 3 + i * 9.5f + (i % 3 == 1 ? std::round(jitter(rng)) : jitter(rng));
            py[j][i] = 2 + j * 10.0f + (j % 2 ? jitter(rng) : 0.5f * std::round(2 * jitter(rng)));
        }
    const Argb c = 0xFFFFFFFFu;
    auto vertex = [&](int i, int j) {
        return Vertex144{px[j][i], py[j][i], 0, 1, c, px[j][i] / kSize, py[j][i] / kSize};
    };
    std::vector<Argb> texels(8 * 8, 0xFF000001u);
    uint64_t polygons = 0;
    const auto one = drawAdded(kSize, 0xFF000000u, 8, texels, [&](Device9& d) {
        rasterStats() = RasterStats{};
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const Vertex144 q[4] = {vertex(i, j), vertex(i + 1, j), vertex(i, j + 1), vertex(i + 1, j + 1)};
                d.drawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex144));
            }
        polygons = rasterStats().quadPolygons;
    });
    const auto two = drawAdded(kSize, 0xFF000000u, 8, texels, [&](Device9& d) {
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const Vertex144 q[6] = {vertex(i, j),     vertex(i + 1, j),     vertex(i, j + 1),
                                        vertex(i, j + 1), vertex(i + 1, j),     vertex(i + 1, j + 1)};
                d.drawPrimitiveUP(Primitive::TriangleList, 2, q, sizeof(Vertex144));
            }
    });
    EXPECT_EQ(polygons, rowsInOnePass() ? uint64_t(kCells * kCells) : 0u);
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Argb a = one[y * kSize + x], b = two[y * kSize + x];
            ASSERT_EQ(ch(b, 0), ch(a, 0)) << x << "," << y;
            ASSERT_LE(ch(a, 0), 1u) << x << "," << y;
            covered += ch(a, 0);
        }
    EXPECT_GT(covered, 50 * 50);
}

TEST(SoftGpuRaster, PolygonOutlinesWithStraightOrOutlyingEdgesKeepTheirTrianglesPixels) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // Parallelograms drawn as one polygon cover what their two triangles
    // cover, on the outlines whose row limits are easy to get wrong: edges
    // along a row or a column of pixel centres, corners on centres, slivers
    // whose rows are a pixel wide or empty, and quads lying wholly off one
    // side of the target, whose rows all come out empty. Blue marks every
    // pixel drawn.
    struct Case {
        const char* what;
        float x, y, ax, ay, bx, by; // corner 0, then the sides to corners 1 and 2
    };
    const Case cases[] = {
        {"top and bottom along centre rows", 5.5f, 4, 12, 0, 6, 14},
        {"top and bottom between rows", 20.3f, 7.5f, 9.25f, 0, -5.5f, 17},
        {"sides along centre columns", 4, 6.5f, 10, 5, 0, 12},
        {"corners on centres", 10, 3, 9, 4, -4, 9},
        {"sliver", 3.2f, 20.6f, 38, 3, 0.7f, 1.4f},
        {"steep sliver", 30.4f, 2.3f, 1.1f, 40, 1.6f, 0.3f},
        {"cut by the left and the top", -3.7f, -2.2f, 14, 5, -5, 13},
        {"cut by the right and the bottom", 40.2f, 38.9f, 12, 3, -2, 11},
        {"wholly left", -30.3f, 10.2f, 12, 3, -3, 12},
        {"wholly right", 52.5f, 10.2f, 12, -3, 3, 12},
        {"wholly above", 10.7f, -25.1f, 12, 3, -3, 12},
        {"wholly below", 10.7f, 50.1f, 12, 3, -3, 12},
    };
    std::vector<Argb> texels(32 * 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x)
            texels[y * 32 + x] = 0xFF0000FFu | (x * 8) << 16 | (y * 8) << 8;
    for (const Case& c : cases) {
        const Argb white = 0xFFFFFFFFu;
        const Vertex144 strip[4] = {{c.x, c.y, 0, 1, white, 0, 0},
                                    {c.x + c.ax, c.y + c.ay, 0, 1, white, 1, 0},
                                    {c.x + c.bx, c.y + c.by, 0, 1, white, 0, 1},
                                    {c.x + c.ax + c.bx, c.y + c.ay + c.by, 0, 1, white, 1, 1}};
        const Vertex144 list[6] = {strip[0], strip[1], strip[2], strip[2], strip[1], strip[3]};
        uint64_t polygons = 0;
        const auto one = drawAdded(48, 0xFF000000u, 32, texels, [&](Device9& d) {
            rasterStats() = RasterStats{};
            d.drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex144));
            polygons = rasterStats().quadPolygons;
        });
        const auto two = drawAdded(48, 0xFF000000u, 32, texels, [&](Device9& d) {
            d.drawPrimitiveUP(Primitive::TriangleList, 2, list, sizeof(Vertex144));
        });
        EXPECT_EQ(polygons, rowsInOnePass() ? 1u : 0u) << c.what;
        int drawn = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            ASSERT_EQ(ch(one[i], 0), ch(two[i], 0)) << c.what << ": pixel " << i % 48 << "," << i / 48;
            drawn += ch(one[i], 0) != 0;
        }
        EXPECT_EQ(drawn > 0, std::string(c.what).rfind("wholly", 0) != 0) << c.what;
    }
}

TEST(SoftGpuRaster, QuadsWhoseTrianglesOverlapDrawBothInTurn) {
    // Corners 0 and 3 on the same side of the shared edge: the triangles
    // overlap, and added light must be added twice where they do. A dart
    // (one corner pushed in) does not overlap but is no convex quad.
    const Argb c = 0x80402010u;
    const Vertex144 shapes[][4] = {
        {{4, 4, 0, 1, c, 0, 0}, {28, 6, 0, 1, c, 1, 0}, {6, 28, 0, 1, c, 0, 1}, {10, 12, 0, 1, c, 1, 1}},
        {{4, 4, 0, 1, c, 0, 0}, {28, 6, 0, 1, c, 1, 0}, {6, 28, 0, 1, c, 0, 1}, {13, 13, 0, 1, c, 1, 1}},
        {{2, 2, 0, 1, c, 0, 0}, {12, 14, 0, 1, c, 1, 0}, {2, 28, 0, 1, c, 0, 1}, {30, 30, 0, 1, c, 1, 1}},
    };
    std::vector<Argb> texels(8 * 8, 0xFFFFFFFFu);
    for (const auto& q : shapes) {
        const Vertex144 list[6] = {q[0], q[1], q[2], q[2], q[1], q[3]};
        const auto strip = drawAdded(32, 0xFF000000u, 8, texels, [&](Device9& d) {
            d.drawPrimitiveUP(Primitive::TriangleStrip, 2, q, sizeof(Vertex144));
        });
        const auto triangles = drawAdded(32, 0xFF000000u, 8, texels, [&](Device9& d) {
            d.drawPrimitiveUP(Primitive::TriangleList, 2, list, sizeof(Vertex144));
        });
        EXPECT_EQ(strip, triangles) << "corner 3 at " << q[3].x << "," << q[3].y;
    }
}

TEST(SoftGpuRaster, OverlappingParticlesDrawWhatTheirTrianglesDraw) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // Many small added sprites over one another, as an effect draws them:
    // each strip drawn a row at a time must leave what its two triangles,
    // drawn one after the other, leave, in the same order.
    std::mt19937 rng(2000);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Argb> texels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) { // a bright core and two thin arms on a transparent field
            const float dx = (x - 15.5f) / 16, dy = (y - 15.5f) / 16;
            const float core = std::max(0.0f, 1 - 3 * std::sqrt(dx * dx + dy * dy));
            const float arms = std::abs(dx) < 0.08f || std::abs(dy) < 0.08f ? 1 - std::max(std::abs(dx), std::abs(dy)) : 0;
            texels[y * 32 + x] = uint32_t(255 * std::max(core, arms)) << 24 | 0xFFF0C0u;
        }
    std::vector<Vertex144> strips, lists;
    for (int i = 0; i < 300; ++i) {
        const float size = 4 + 20 * unit(rng), angle = 6.2832f * unit(rng);
        const float cx = -8 + 80 * unit(rng), cy = -8 + 80 * unit(rng);
        const Argb color = uint32_t(255 * unit(rng)) << 24 | (rng() & 0xFFFFFFu);
        const float ax = std::cos(angle) * size / 2, ay = std::sin(angle) * size / 2;
        auto corner = [&](float along, float across, float u, float v) {
            return Vertex144{cx + along * ax - across * ay, cy + along * ay + across * ax, 0, 1, color, u, v};
        };
        const Vertex144 q[4] = {corner(-1, -1, 0, 0), corner(1, -1, 1, 0), corner(-1, 1, 0, 1), corner(1, 1, 1, 1)};
        strips.insert(strips.end(), q, q + 4);
        lists.insert(lists.end(), {q[0], q[1], q[2], q[2], q[1], q[3]});
    }
    std::vector<Argb> results[2];
    results[0] = drawAdded(64, 0xFF102030u, 32, texels, [&](Device9& d) {
        rasterStats() = RasterStats{};
        for (size_t i = 0; i < strips.size() / 4; ++i)
            d.drawPrimitiveUP(Primitive::TriangleStrip, 2, &strips[4 * i], sizeof(Vertex144));
    });
    const uint64_t quadRows = rasterStats().quadRows, polygons = rasterStats().quadPolygons;
    results[1] = drawAdded(64, 0xFF102030u, 32, texels, [&](Device9& d) {
        for (size_t i = 0; i < lists.size() / 6; ++i)
            d.drawPrimitiveUP(Primitive::TriangleList, 2, &lists[6 * i], sizeof(Vertex144));
    });
    int lit = 0;
    for (size_t i = 0; i < results[0].size(); ++i)
        lit += results[1][i] != 0xFF102030u;
    // Drawn as polygons, each sprite may add a level more or less here and
    // there; a pixel missed or drawn twice would differ by far more.
    const int worst = largestDifference(results[0], results[1]);
    EXPECT_LE(worst, polygons ? kPolygonLevels : 0);
    EXPECT_EQ(polygons > 0, rowsInOnePass());
    EXPECT_GT(lit, 64 * 64 / 2); // the sprites cover most of the target
    EXPECT_EQ(quadRows > 0, rowsInOnePass());
}

// A sprite drawn from a filtered texture with the texture's alpha cells in
// use or not, over a 48 x 48 target holding a bright square: the pixels,
// and the counts of the draw.
struct CellsDraw {
    std::vector<Argb> pixels;
    RasterStats stats;
};
CellsDraw drawWithCells(bool cells, const Vertex144 strip[4], uint32_t w, uint32_t h, const std::vector<Argb>& texels,
                        Address address, Blend dst, Format format = Format::X8R8G8B8) {
    TestDevice t(48, 48);
    DrawTarget target(t, format, 48, 48);
    t.clear(0x80204060u);
    t.fill(10, 10, 30, 30, 0xFFE0F0FFu); // bright enough to show channels saturating
    Texture9* texture = t.makeTexture(w, h, texels);
    t.setSampling(Filter::Linear, address);
    t.setBlend(true, Blend::SrcAlpha, dst);
    t.device->setTexture(0, texture);
    t.device->setFVF(0x144);
    useAlphaCells(cells);
    rasterStats() = RasterStats{};
    t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex144));
    CellsDraw out{t.readBack(target.surface), rasterStats()};
    useAlphaCells(true);
    texture->release();
    return out;
}

TEST(SoftGpuRaster, AddedSpritesSkippingTransparentCellsDrawTheSamePixels) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // Light added from a sprite skips the pixels whose four texels are all
    // transparent by reading the texture's alpha cells; drawn without them,
    // every pixel's texels are read instead. The pixels must not differ in
    // any way: sprites of any size and angle, at sub-pixel positions, cut by
    // the target's edges, whose texture has alpha in its first and last
    // rows and columns (the cells clamped past the edges), of odd sizes.
    struct Case {
        float size, angle, x, y;
        uint32_t w, h;
        Address address = Address::Clamp;
        Blend dst = Blend::One;
        float skew = 0; // corner 3 moved out: drawn as two triangles, a row of both at a time
    };
    const Case cases[] = {
        {12, 30, 20.3f, 17.7f, 32, 32},
        {8, 45, 9.5f, 9.5f, 32, 32},
        {16, -62, 31.1f, 25.9f, 24, 10},
        {3, 17, 40.6f, 8.2f, 32, 32},
        {40, 81, 24.0f, 24.0f, 5, 7},   // texels magnified, rows past eight pixels
        {70, 12, 24.4f, 23.8f, 32, 32}, // past every edge
        {14, 10, 1.2f, 30.4f, 3, 33},
        {14, 70, 46.7f, 2.1f, 32, 32},
        {13, 200, 30.5f, 30.5f, 32, 32},
        {20, 5, 25.0f, 47.5f, 32, 32},
        {12, 30, 20.3f, 17.7f, 32, 32, Address::Clamp, Blend::One, 5.5f},
        {30, -8, 22.1f, 21.6f, 16, 16, Address::Mirror},
        {12, 30, 20.3f, 17.7f, 32, 32, Address::Wrap}, // wrapping and mirroring read no cells
        {24, -20, 22.6f, 23.3f, 32, 32, Address::Clamp, Blend::InvSrcAlpha},
    };
    std::mt19937 rng(31);
    for (const Case& c : cases) {
        std::vector<Argb> texels(c.w * c.h);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x) {
                const bool lit = x == c.w / 2 || y == c.h / 2 || x == y || rng() % 23 == 0;
                texels[y * c.w + x] = lit ? rng() | 0x01000000u : rng() & 0x00FFFFFFu;
            }
        Vertex144 strip[4];
        turnedSprite(c.size, c.angle, c.x, c.y, 0xD0FFE080u, strip);
        strip[3].x += c.skew;
        const CellsDraw without = drawWithCells(false, strip, c.w, c.h, texels, c.address, c.dst);
        const CellsDraw with = drawWithCells(true, strip, c.w, c.h, texels, c.address, c.dst);
        const bool cells = rowsInOnePass() && c.dst == Blend::One && c.address == Address::Clamp;
        EXPECT_EQ(without.stats.cellSifts, 0u);
        EXPECT_EQ(with.stats.cellSifts > 0, cells) << "size " << c.size << " angle " << c.angle;
        EXPECT_EQ(with.pixels, without.pixels) << "size " << c.size << " angle " << c.angle << " at " << c.x << "," << c.y;
    }
}

TEST(SoftGpuRaster, SpritesOfOneColourFilteredInAlphaAloneDrawTheSamePixels) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // A filtered sprite whose texels share one colour (a glow, a puff: only
    // alpha differs) has only its alpha filtered, from the four alphas its
    // cell keeps; read through every texel instead (without the cells),
    // the pixels must not differ in any channel: light added or alpha
    // blended, any tint or none, targets with and without alpha, alpha in
    // the texture's edge rows and columns (clamped past them), sprites
    // magnified and minified, turned or upright, cut by the target's edges,
    // and drawn as two triangles. A texture with one texel of another
    // colour, or too large for the alphas to be kept, is filtered in full.
    struct Case {
        float size, angle, x, y;
        uint32_t w, h;
        Argb color, tint;
        bool alphaTarget = false;
        float skew = 0; // corner 3 moved out: not one polygon
        bool oneColour = true;
        Blend dst = Blend::One;
    };
    const Case cases[] = {
        {12, 30, 20.3f, 17.7f, 32, 32, 0xFFFFFF, 0xD0FFE080u},
        {12, 30, 20.3f, 17.7f, 32, 32, 0xFFFFFF, 0xFFFFFFFFu},
        {9, 71, 30.6f, 12.2f, 32, 32, 0x40A0F0, 0x7F3366CCu, true},
        {40, 81, 24.0f, 24.0f, 5, 7, 0xFFFFFF, 0xFFFFD34Au}, // magnified, rows past eight pixels
        {70, 12, 24.4f, 23.8f, 32, 32, 0x102030, 0xC0FFFFFFu, true}, // past every edge
        {3, 17, 40.6f, 8.2f, 64, 64, 0xFFFFFF, 0x20FFF2B0u},
        {14, 200, 1.2f, 46.4f, 33, 3, 0x000000, 0xFFFFFFFFu},
        {20, -40, 25.0f, 25.5f, 16, 16, 0xFFFFFF, 0xD0FFE080u, false, 5.5f},
        {12, 30, 20.3f, 17.7f, 32, 32, 0xFFFFFF, 0xD0FFE080u, false, 0, false},
        {30, 25, 24.0f, 24.0f, 300, 8, 0xFFFFFF, 0xD0FFE080u}, // too large for the alphas
        {12, 30, 20.3f, 17.7f, 32, 32, 0xFFFFFF, 0xD0FFE080u, false, 0, true, Blend::InvSrcAlpha},
        {26, 0, 23.6f, 21.2f, 64, 64, 0x80FF40, 0xFFFFFFFFu, true, 0, true, Blend::InvSrcAlpha}, // upright, scaled
        {40, 81, 24.0f, 24.0f, 5, 7, 0xFFFFFF, 0x90FFD34Au, false, 0, true, Blend::InvSrcAlpha},
        {70, -12, 24.4f, 23.8f, 32, 32, 0x102030, 0xC0FFFFFFu, true, 0, true, Blend::InvSrcAlpha},
        {14, 45, 20.3f, 17.7f, 32, 32, 0xFFFFFF, 0xD0FFE080u, false, 0, false, Blend::InvSrcAlpha},
    };
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        std::vector<Argb> texels(c.w * c.h);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x) {
                const bool edge = x == 0 || y == 0 || x + 1 == c.w || y + 1 == c.h;
                const uint32_t alpha = edge || x == y ? 1 + rng() % 255 : rng() % 3 == 0 ? 0 : rng() % 2 ? 255 : rng() % 256;
                texels[y * c.w + x] = alpha << 24 | c.color;
            }
        if (!c.oneColour)
            texels[(c.h / 2) * c.w + c.w / 3] ^= 0x00010000u;
        Vertex144 strip[4];
        turnedSprite(c.size, c.angle, c.x, c.y, c.tint, strip);
        strip[3].x += c.skew;
        const Format format = c.alphaTarget ? Format::A8R8G8B8 : Format::X8R8G8B8;
        const CellsDraw without = drawWithCells(false, strip, c.w, c.h, texels, Address::Clamp, c.dst, format);
        const CellsDraw with = drawWithCells(true, strip, c.w, c.h, texels, Address::Clamp, c.dst, format);
        auto alphaAlone = [&](const CellsDraw& d) {
            return c.dst == Blend::One ? d.stats.alphaSifts : d.stats.alphaSpans;
        };
        EXPECT_EQ(alphaAlone(without), 0u);
        EXPECT_EQ(alphaAlone(with) > 0, rowsInOnePass() && c.oneColour && c.w <= 256)
            << "size " << c.size << " angle " << c.angle;
        EXPECT_EQ(with.pixels, without.pixels) << "size " << c.size << " angle " << c.angle << " at " << c.x << "," << c.y;
    }
}

TEST(SoftGpuRaster, AddedPolygonsStreamingTheirRowsDrawTheSamePixels) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // A polygon adding light writes its rows' pixels straight to the pixel
    // stream; handed over row by row instead, they must come out the same,
    // to the pixel: sprites from below a pixel to past eighty, at any angle
    // and sub-pixel position, cut by the target's edges and the viewport, on
    // targets with and without alpha, with and without the texture's cells,
    // with clamped and wrapped addressing; and corners on pixel centres,
    // where only the top and left edges own the centres they pass through.
    struct Sprite {
        Vertex144 q[4];
        Address address;
        bool cells, alphaTarget, viewport;
    };
    const Argb tint = 0xD0FFE080u;
    auto exact = [&](float x0, float y0, float x1, float y1, float x2, float y2) {
        // Corners 0, 1, 2 as given, 3 opposite 0.
        return Sprite{{{x0, y0, 0, 1, tint, 0, 0}, {x1, y1, 0, 1, tint, 1, 0}, {x2, y2, 0, 1, tint, 0, 1},
                       {x1 + x2 - x0, y1 + y2 - y0, 0, 1, tint, 1, 1}},
                      Address::Clamp, true, false, false};
    };
    std::vector<Sprite> sprites = {
        exact(20, 12, 28, 20, 12, 20),     // a diamond, every corner on a pixel centre
        exact(12, 20, 20, 12, 20, 28),     // the same wound the other way
        exact(10, 10, 20, 10, 14, 18),     // level top and bottom edges through pixel centres
        exact(10, 10, 18, 14, 10, 20),     // upright left and right edges through pixel centres
        exact(30.5f, 5, 33.5f, 8, 27.5f, 8), // corners between pixels
        exact(0, 40, 9, 38, 2, 49),        // cut by the left and bottom edges
        exact(47, 0, 52, 3, 44, 6),        // cut by the right and top edges
        exact(20, 20, 20.75f, 20.25f, 19.75f, 20.75f), // smaller than a pixel
    };
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 240; ++i) {
        // Mostly sprite sizes, some larger, whose rows fill more than one stream.
        const float size = i % 6 == 0 ? 1 + 80 * unit(rng) : 1 + 20 * unit(rng);
        const float angle = i % 9 == 0 ? 90.0f * float(rng() % 4) : 360 * unit(rng);
        const float cx = -8 + 64 * unit(rng), cy = -8 + 64 * unit(rng);
        const float ax = std::cos(angle * 3.14159265f / 180) * size / 2, ay = std::sin(angle * 3.14159265f / 180) * size / 2;
        auto corner = [&](float along, float across, float u, float v) {
            return Vertex144{cx + along * ax - across * ay, cy + along * ay + across * ax, 0, 1, tint, u, v};
        };
        sprites.push_back(Sprite{{corner(-1, -1, 0, 0), corner(1, -1, 1, 0), corner(-1, 1, 0, 1), corner(1, 1, 1, 1)},
                                 i % 5 == 4 ? Address::Wrap : Address::Clamp, i % 7 != 3, i % 4 == 1, i % 3 == 2});
    }
    // Alpha in the first and last rows and columns, and scattered inside.
    std::vector<Argb> texels(32 * 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            const bool lit = x == 0 || y == 0 || x == 31 || y == 31 || x == y || rng() % 9 == 0;
            texels[y * 32 + x] = lit ? rng() | 0x01000000u : rng() & 0x00FFFFFFu;
        }
    uint64_t polygons = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        std::vector<Argb> results[2];
        for (int streamed = 0; streamed < 2; ++streamed) {
            TestDevice t(48, 48);
            DrawTarget target(t, s.alphaTarget ? Format::A8R8G8B8 : Format::X8R8G8B8, 48, 48);
            t.clear(0x80204060u);
            t.fill(10, 10, 30, 30, 0xFFE0F0FFu); // bright enough to show channels saturating
            if (s.viewport)
                t.device->setViewport(Viewport{7, 5, 30, 33, 0, 1});
            Texture9* texture = t.makeTexture(32, 32, texels);
            t.setSampling(Filter::Linear, s.address);
            t.setBlend(true, Blend::SrcAlpha, Blend::One);
            t.device->setTexture(0, texture);
            t.device->setFVF(0x144);
            useAlphaCells(s.cells);
            usePolygonStream(streamed == 1);
            rasterStats() = RasterStats{};
            t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, s.q, sizeof(Vertex144));
            polygons += streamed * rasterStats().quadPolygons;
            results[streamed] = t.readBack(target.surface);
            texture->release();
        }
        useAlphaCells(true);
        usePolygonStream(true);
        ASSERT_EQ(results[1], results[0]) << "sprite " << i << " corner 0 at " << s.q[0].x << "," << s.q[0].y
                                          << ", corner 3 at " << s.q[3].x << "," << s.q[3].y;
    }
    if (rowsInOnePass()) {
        EXPECT_GT(polygons, sprites.size() * 3 / 4); // most of them drawn as polygons
    }
}

TEST(SoftGpuRaster, SpritesOfOneColourAddedSixteenPixelsAtATimeDrawTheSamePixels) {
    const DrawWorkersInUse atOnce(0); // the counts are the drawing thread's
    // Light added from a texture of one colour is sifted and filtered sixteen
    // pixels at a time where the processor has the registers for it; eight
    // at a time instead, every pixel of a frame of particles must come out
    // the same: sprites of particle sizes and a few past a whole stream,
    // overlapping and saturating, at any angle, cut by the target's edges,
    // tints from faint to full, on targets with and without alpha.
    struct Case {
        bool alphaTarget;
        Argb color;      // of every texel
        uint32_t tintRgb;
        int sprites;
        float largest;   // sprite sizes up to this
    };
    const Case cases[] = {
        {false, 0xFFFFFF, 0xFFD34A, 300, 16},
        {true, 0xFFFFFF, 0xFFF2B0, 300, 16},
        {false, 0x40A0F0, 0xFFFFFF, 120, 60},
        {true, 0x102030, 0x3366CC, 60, 90},
    };
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A glint: alpha rising towards the middle and along the two axes, none
    // in the corners.
    std::vector<Argb> texels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = std::abs(2 * x - 31), dy = std::abs(2 * y - 31);
            const int reach = std::max(0, 255 - 8 * std::min(dx, dy) - 3 * std::max(dx, dy));
            texels[y * 32 + x] = uint32_t(dx + dy < 24 ? 265 - 5 * (dx + dy) : reach) << 24;
        }
    const bool sixteen = rowsInOnePass() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    for (const Case& c : cases) {
        std::vector<Argb> coloured(texels);
        for (Argb& t : coloured)
            t |= c.color;
        std::vector<std::array<Vertex144, 4>> strips(size_t(c.sprites));
        for (auto& strip : strips) {
            const uint32_t tint = uint32_t(rng() % 3 == 0 ? 255 : 1 + rng() % 255) << 24 | c.tintRgb;
            turnedSprite(2 + (c.largest - 2) * unit(rng), 360 * unit(rng), -10 + 68 * unit(rng), -10 + 68 * unit(rng),
                         tint, strip.data());
        }
        std::vector<Argb> results[2];
        RasterStats stats[2];
        for (int wide = 0; wide < 2; ++wide) {
            TestDevice t(48, 48);
            DrawTarget target(t, c.alphaTarget ? Format::A8R8G8B8 : Format::X8R8G8B8, 48, 48);
            t.clear(0x80204060u);
            t.fill(10, 10, 30, 30, 0xFFE0F0FFu); // bright enough to show channels saturating
            Texture9* texture = t.makeTexture(32, 32, coloured);
            t.setSampling(Filter::Linear, Address::Clamp);
            t.setBlend(true, Blend::SrcAlpha, Blend::One);
            t.device->setTexture(0, texture);
            t.device->setFVF(0x144);
            useWidestVectors(wide == 1);
            rasterStats() = RasterStats{};
            for (const auto& strip : strips)
                t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip.data(), sizeof(Vertex144));
            stats[wide] = rasterStats();
            results[wide] = t.readBack(target.surface);
            texture->release();
        }
        useWidestVectors(true);
        EXPECT_EQ(stats[0].wideSifts, 0u);
        EXPECT_EQ(stats[1].wideSifts > 0, sixteen);
        EXPECT_EQ(stats[1].alphaSifts > 0, rowsInOnePass());
        EXPECT_EQ(results[1], results[0]) << "case of " << c.sprites << " sprites up to " << c.largest;
    }
}

TEST(SoftGpuRaster, AddedSpritesFollowTheirTextureWhenItIsUploadedAgainOrDrawnInto) {
    // Which texels hold alpha, and whether they all have one colour, is
    // worked out once per texture: it must be worked out again once the
    // texture is uploaded anew, and a render target drawn into must be read
    // as it is now. Each draw must match the same sprite drawn from a fresh
    // texture holding what is there now.
    constexpr uint32_t kTexture = 16;
    auto half = [](bool right, bool twoColours = false) {
        std::vector<Argb> texels(kTexture * kTexture, 0x00FFFFFFu);
        for (uint32_t y = 0; y < kTexture; ++y)
            for (uint32_t x = right ? kTexture / 2 : 0; x < (right ? kTexture : kTexture / 2); ++x)
                texels[y * kTexture + x] = 0xFFFFFFFFu;
        if (twoColours)
            texels[5 * kTexture + 11] = 0xFF0000FFu;
        return texels;
    };
    const Vertex144 strip[4] = {{8.3f, 4.1f, 0, 1, 0xFF80C0FFu, 0, 0},
                                {28.2f, 9.7f, 0, 1, 0xFF80C0FFu, 1, 0},
                                {2.7f, 24.0f, 0, 1, 0xFF80C0FFu, 0, 1},
                                {22.6f, 29.6f, 0, 1, 0xFF80C0FFu, 1, 1}};
    auto drawFrom = [&](TestDevice& t, Texture9* texture) {
        t.clear(0xFF000000u);
        t.setSampling(Filter::Linear, Address::Clamp);
        t.setBlend(true, Blend::SrcAlpha, Blend::One);
        t.device->setTexture(0, texture);
        t.device->setFVF(0x144);
        t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, strip, sizeof(Vertex144));
        t.device->setTexture(0, nullptr);
        return t.readBack();
    };
    auto fresh = [&](bool right, bool twoColours = false) {
        TestDevice t(32, 32);
        Texture9* texture = t.makeTexture(kTexture, kTexture, half(right, twoColours));
        auto pixels = drawFrom(t, texture);
        texture->release();
        return pixels;
    };
    const auto left = fresh(false), right = fresh(true), rightTwoColours = fresh(true, true);
    ASSERT_NE(left, right);
    ASSERT_NE(right, rightTwoColours);

    for (bool twoColours : {false, true}) { // uploaded again, the second time with a texel of another colour
        TestDevice t(32, 32);
        Texture9* texture = t.makeTexture(kTexture, kTexture, half(false));
        EXPECT_EQ(drawFrom(t, texture), left);
        LockedRect lr;
        ASSERT_EQ(texture->lockRect(0, &lr, nullptr, 0), result::kOk);
        const auto texels = half(true, twoColours);
        for (uint32_t y = 0; y < kTexture; ++y)
            std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &texels[y * kTexture], kTexture * 4);
        texture->unlockRect(0);
        EXPECT_EQ(drawFrom(t, texture), twoColours ? rightTwoColours : right);
        texture->release();
    }
    {   // a render target drawn into
        TestDevice t(32, 32);
        Texture9* target = nullptr;
        ASSERT_EQ(t.device->createTexture(kTexture, kTexture, 1, usage::kRenderTarget, Format::A8R8G8B8, Pool::Default,
                                          &target),
                  result::kOk);
        Surface9* backBuffer = nullptr;
        Surface9* level = nullptr;
        t.device->getRenderTarget(0, &backBuffer);
        target->getSurfaceLevel(0, &level);
        auto paint = [&](bool right) {
            t.device->setRenderTarget(0, level);
            t.clear(0x00FFFFFFu);
            t.setBlend(false);
            const float from = right ? kTexture / 2.0f : 0;
            t.fill(from - 0.5f, -0.5f, from + kTexture / 2.0f - 0.5f, kTexture - 0.5f, 0xFFFFFFFFu);
            t.device->setRenderTarget(0, backBuffer);
        };
        paint(false);
        EXPECT_EQ(drawFrom(t, target), left);
        paint(true);
        EXPECT_EQ(drawFrom(t, target), right);
        level->release();
        backBuffer->release();
        target->release();
    }
}
