// The particle device over the engine: render states to blend modes, quads
// to tinted quad blits (recorded on a fake picture, then as pixels on the
// software device), buffer uploads and the cases that draw nothing.
#include "game/shell/CGraphics_Engine.h"

#include "support/FakeGraphic.h"
#include "support/ScreenPixelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace FlareParticles;
namespace fg = FlareParticles::FlareGraphics;

namespace {

// Writes quad q of the buffer: the rectangle (x1, y1)-(x2, y2) over the
// whole texture, in the library's corner order.
void putQuad(CVertexBuffer_Engine& buffer, int q, float x1, float y1, float x2, float y2, uint32_t colour) {
    // Each row is x, y, u, v, going round from the top left corner by way of the top right.
    // Texture coordinates run from 0 to 1 and do not depend on the picture's size.
    const float corners[4][4] = {{x1, y1, 0, 0}, {x2, y1, 1, 0}, {x2, y2, 1, 1}, {x1, y2, 0, 1}};
    for (int k = 0; k < 4; ++k) {
        // Four vertices make a quad, so corner 1 of quad 2 is vertex 9. Nothing checks the range
        // here: the buffer must have been made with at least (q + 1) * 4 vertices.
        uint8_t* v = buffer.Data() + (size_t(q) * 4 + size_t(k)) * fg::kVertexStride;
        std::memcpy(v, &corners[k][0], 4);
        std::memcpy(v + 4, &corners[k][1], 4);
        std::memcpy(v + fg::kVertexColourOffset, &colour, 4);
        std::memcpy(v + fg::kVertexUOffset, &corners[k][2], 4);
        std::memcpy(v + fg::kVertexVOffset, &corners[k][3], 4);
    }
}

TEST(CGraphicsEngine, RenderStateFourOneAddsAndAnythingElseBlends) {
    // The last row shows that a state other than 4 is not ignored: it moves the device off its
    // starting mode, and the picture ends up with alphaMode 1, just as for state 4 with a value
    // other than 1.
    const struct { int32_t state, value, mode; } kCases[] = {{4, 1, 4}, {4, 0, 1}, {4, 2, 1}, {3, 1, 1}};
    for (const auto& c : kCases) {
        // A device per row, because a render state stays set and would carry over into the next
        // case.
        CGraphics_Engine device(nullptr);
        EXPECT_EQ(device.GetBlendMode(), 0) << "the device starts adding";
        auto* fake = new testsupport::FakeGraphic;
        fake->width = fake->height = 8;
        CTexture_Engine texture(fake);
        CVertexBuffer_Engine buffer(4, fg::kVertexStride, 0);
        putQuad(buffer, 0, 0, 0, 4, 4, 0xFFFFFFFF);
        EXPECT_EQ(device.SetRenderState(c.state, c.value), 0);
        device.SetTexture(0, &texture);
        EXPECT_EQ(device.DrawParticles(&buffer, 0, 1, 0), 0);
        EXPECT_EQ(fake->alphaMode, c.mode) << c.state << "," << c.value;
    }
}

TEST(CGraphicsEngine, EachQuadIsOneTintedBlitFromTextureToScreenCorners) {
    CGraphics_Engine device(nullptr);
    auto* fake = new testsupport::FakeGraphic;
    fake->width = 8;
    fake->height = 4;
    CTexture_Engine texture(fake);
    CVertexBuffer_Engine buffer(4, fg::kVertexStride, 0);
    putQuad(buffer, 0, 10, 20, 30, 26, 0x80FF4000);
    // The second vertex's colour is never read.
    const uint32_t other = 0xFF00FF00;
    std::memcpy(buffer.Data() + fg::kVertexStride + fg::kVertexColourOffset, &other, 4);
    device.SetTexture(0, &texture);
    device.DrawParticles(&buffer, 0, 1, 0);
    ASSERT_EQ(fake->calls.size(), 2u);
    // The vertex colour is packed as alpha, red, green, blue: 0x80FF4000 is alpha 128, red 255,
    // green 64, blue 0. The picture receives red, green, blue, alpha as fractions of 255.
    EXPECT_NEAR(fake->colour[0], 1.0, 1e-6);
    EXPECT_NEAR(fake->colour[1], 64 / 255.0, 1e-6);
    EXPECT_NEAR(fake->colour[2], 0.0, 1e-6);
    EXPECT_NEAR(fake->colour[3], 128 / 255.0, 1e-6);
    // The first eight numbers are the texture corners scaled to the 8 x 4 picture, so u, v of 1, 1
    // becomes 8 4. The last eight are the screen corners in the same order, which pairs each
    // texture corner with its own screen corner.
    EXPECT_EQ(fake->calls[1], "blitArbitraryQuad 0 0 8 0 8 4 0 4 10 20 30 20 30 26 10 26");
}

TEST(CGraphicsEngine, UploadCopiesIntoTheWrappedBufferAndRefusesToOverrun) {
    CGraphics_Engine device(nullptr);
    fg::IVertexBuffer2* made = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer2(&made, 16, fg::kVertexStride, 7, 0), 0);
    // The caller owns what the device hands out. The wrapped pointer below is borrowed and must
    // not outlive this holder.
    std::unique_ptr<fg::IVertexBuffer2> buffer(made);
    auto* wrapped = static_cast<fg::CVertexBuffer2Adaptor*>(made)->GetWrapped();
    ASSERT_EQ(wrapped->GetSize(), size_t(16 * fg::kVertexStride));
    EXPECT_EQ(wrapped->GetUsage(), 7);
    uint8_t source[64];
    // Values start at 1, so no copied byte can be mistaken for the zeros of an untouched buffer.
    for (int i = 0; i < 64; ++i)
        source[i] = uint8_t(i + 1);
    EXPECT_EQ(buffer->Upload(source, 128, 64, 0), 0);
    const uint8_t* data = wrapped->Data();
    // The upload covers bytes 128 to 191. The neighbours at 127 and 192 must still be zero.
    EXPECT_EQ(data[127], 0);
    EXPECT_EQ(std::memcmp(data + 128, source, 64), 0);
    EXPECT_EQ(data[192], 0);
    // Starting 32 bytes before the end, 64 bytes would run 32 past it. The whole upload is
    // refused, not cut short, which is why the last byte is still 0 below.
    EXPECT_NE(buffer->Upload(source, int32_t(wrapped->GetSize()) - 32, 64, 0), 0);
    EXPECT_NE(buffer->Upload(source, -1, 8, 0), 0);
    EXPECT_EQ(data[wrapped->GetSize() - 1], 0);
}

TEST(CGraphicsEngine, RefusesWhatItCannotMake) {
    CGraphics_Engine device(nullptr);
    // The device's address serves only as a non-null starting value and is never used as an
    // object. It lets the test see that the failed call sets the pointer to null.
    fg::IDeviceObject* index = reinterpret_cast<fg::IDeviceObject*>(&device);
    EXPECT_EQ(device.CreateIndexBuffer(&index, 4, 0, 0), -1);
    EXPECT_EQ(index, nullptr);
    EXPECT_EQ(device.CreateVertexBuffer(nullptr, 4, 28, 0, 0), -1);
    EXPECT_EQ(device.CreateVertexBuffer2(nullptr, 4, 28, 0, 0), -1);
    EXPECT_EQ(device.CreateBitmap(nullptr, nullptr, 1, 1, 0), -1);
    fg::ITexture* texture = nullptr;
    EXPECT_EQ(device.CreateTexture(nullptr, nullptr, 0), -1);
    EXPECT_EQ(device.CreateTexture(&texture, nullptr, 0), -1);
    EXPECT_EQ(texture, nullptr);
    fg::IVertexBuffer* buffer = nullptr;
    EXPECT_EQ(device.CreateVertexBuffer(&buffer, -1, 28, 0, 0), -1);
    EXPECT_EQ(buffer, nullptr);
}

// On the software device: exact pixels of what the quads draw.
class CGraphicsEnginePixels : public testsupport::ScreenPixelTest {
protected:
    explicit CGraphicsEnginePixels(uint32_t background = 0x000000) : ScreenPixelTest(background) {}

    void SetUp() override {
        ScreenPixelTest::SetUp();
        fg::CBitmap* bitmap = nullptr;
        ASSERT_EQ(device.CreateBitmap(&bitmap, white, 4, 4, 0), 0);
        // Held at once, so that a failing ASSERT further down, which returns from SetUp, does not
        // leak the bitmap.
        bitmapHeld.reset(bitmap);
        fg::ITexture* made = nullptr;
        ASSERT_EQ(device.CreateTexture(&made, bitmap, 0), 0);
        ASSERT_NE(made, nullptr);
        texture.reset(made);
        device.SetTexture(0, made);
    }
    void TearDown() override {
        // The texture has to go before the base class tears down its screen. Left to the member's
        // destructor, it would be released only afterwards.
        texture.reset();
        ScreenPixelTest::TearDown();
    }
    // Ends the render target before reading the pixels back, so all drawing for a picture must
    // come before this call. A test that takes several pictures calls clearTo ahead of each one.
    std::vector<uint32_t> frame() {
        Quill::Graphics::EndRenderTarget();
        return capture();
    }

    uint32_t white[16] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                          0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    CGraphics_Engine device{nullptr};
    std::unique_ptr<fg::CBitmap> bitmapHeld;
    std::unique_ptr<fg::ITexture> texture;
    // Room for exactly six quads, numbered 0 to 5; the range test below relies on that limit.
    CVertexBuffer_Engine buffer{6 * 4, fg::kVertexStride, 0};
};

TEST_F(CGraphicsEnginePixels, HalfRedAddedToBlackIsRed128) {
    putQuad(buffer, 0, 8, 8, 24, 24, 0x80FF0000);
    device.SetRenderState(4, 1);
    device.DrawParticles(&buffer, 0, 1, 0);
    const auto p = frame();
    // Adding gives 0 + 255 x 128 / 255 = 128, which is 0x80. The second pixel lies right of the
    // quad's edge at 24 and keeps the background.
    EXPECT_EQ(at(p, 16, 16), 0x800000u);
    EXPECT_EQ(at(p, 30, 16), 0x000000u);
}

TEST_F(CGraphicsEnginePixels, NothingDrawsWithoutATexture) {
    putQuad(buffer, 0, 8, 8, 24, 24, 0xFFFFFFFF);
    device.SetRenderState(4, 1);
    // Takes away the texture bound in SetUp. Drawing without one still returns 0, so only the
    // pixels tell that nothing was drawn.
    device.SetTexture(0, nullptr);
    EXPECT_EQ(device.DrawParticles(&buffer, 0, 1, 0), 0);
    EXPECT_EQ(at(frame(), 16, 16), 0x000000u);
}

TEST_F(CGraphicsEnginePixels, DrawsCountQuadsFromFirstAndOnlyThoseInTheBuffer) {
    // From 2, three quads are 2, 3 and 4, hence bits 2 to 4. From 4, a count of 100 is cut to
    // quads 4 and 5. A first quad of 6 is already past the end, and a negative first draws nothing
    // at all, not even quad 0, which the range -1 to 0 would include.
    const struct {
        int32_t first, count;
        unsigned lit; // bit q: quad q drawn
    } kCases[] = {{2, 3, 0b011100}, {4, 100, 0b110000}, {6, 1, 0}, {-1, 2, 0}, {0, 0, 0}};
    // Quads are 8 wide and start 10 apart, so they never touch, and the pixel sampled at q * 10 +
    // 4 belongs to quad q alone.
    for (int q = 0; q < 6; ++q)
        putQuad(buffer, q, float(q * 10), 0, float(q * 10 + 8), 8, 0xFFFFFFFF);
    device.SetRenderState(4, 1);
    for (const auto& c : kCases) {
        clearTo(0x000000);
        EXPECT_EQ(device.DrawParticles(&buffer, c.first, c.count, 0), 0);
        const auto p = frame();
        for (int q = 0; q < 6; ++q)
            EXPECT_EQ(at(p, q * 10 + 4, 4), (c.lit >> q & 1) ? 0xFFFFFFu : 0u)
                << "first " << c.first << " count " << c.count << " quad " << q;
    }
}

class CGraphicsEngineOnGrey : public CGraphicsEnginePixels {
protected:
    // TEST_F builds its fixture without arguments, so another background colour needs a class of
    // its own.
    CGraphicsEngineOnGrey() : CGraphicsEnginePixels(0x808080) {}
};

TEST_F(CGraphicsEngineOnGrey, NormalBlendMixesByAlpha) {
    putQuad(buffer, 0, 8, 8, 24, 24, 0x80FF0000);
    // Adding would leave green and blue at the background's 128; blending brings them down to 64,
    // so the one pixel tells the two modes apart.
    device.SetRenderState(4, 0);
    device.DrawParticles(&buffer, 0, 1, 0);
    // Red (255 x 128 + 128 x 127) / 255 = 191.75, green and blue
    // 128 x 127 / 255 = 63.75, each rounded.
    EXPECT_EQ(at(frame(), 16, 16), 0xC04040u);
}

} // namespace
