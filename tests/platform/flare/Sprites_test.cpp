// The rasterised sprites: a solid shape, nothing at the corners (a
// quad's edges must never show), grey pixels, and names that round-trip.
#include "platform/flare/Sprites.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace FlareParticles;

namespace {

// Every sprite goes through the same checks, so a new enum value below the count is covered
// without touching this test.
TEST(Sprites, EverySpriteIsAGreyShapeWithClearCorners) {
    for (int i = 0; i < kSpriteCount; ++i) {
        const Sprite sprite = Sprite(i);
        SCOPED_TRACE(SpriteName(sprite));
        const int n = SpriteSize(sprite);
        const std::vector<uint32_t> pixels = RasteriseSprite(sprite);
        ASSERT_EQ(pixels.size(), size_t(n) * n);
        // The pixels are row by row with alpha in the top byte, so the shift leaves a value from 0
        // to 255.
        auto alpha = [&](int x, int y) { return pixels[size_t(y) * n + x] >> 24; };
        for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
            EXPECT_LE(alpha(x, y), 2u) << x << "," << y;
        for (int x = 0; x < n; ++x) {
            // Edges get a looser limit than corners, 40 against 2, since a round shape may come
            // near the middle of an edge.
            EXPECT_LE(alpha(x, 0), 40u) << "top edge " << x;
            EXPECT_LE(alpha(x, n - 1), 40u) << "bottom edge " << x;
        }
        uint32_t strongest = 0;
        for (uint32_t p : pixels)
            strongest = std::max(strongest, p >> 24);
        EXPECT_GE(strongest, 200u);
        for (uint32_t p : pixels) {
            ASSERT_EQ(p >> 16 & 0xFF, p & 0xFF);
            ASSERT_EQ(p >> 8 & 0xFF, p & 0xFF);
        }
        // Count is no real sprite, so a lookup that returns true without writing its result fails
        // the comparison below.
        Sprite back = Sprite::Count;
        EXPECT_TRUE(SpriteFromName(SpriteName(sprite), back));
        EXPECT_EQ(back, sprite);
    }
    Sprite unknown = Sprite::Dot;
    EXPECT_FALSE(SpriteFromName("blob", unknown));
}

} // namespace
