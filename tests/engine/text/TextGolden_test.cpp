// Text drawn on the software device and compared with small golden pictures
// in tests/golden. Until a renderer's batch exists, a small batch here draws
// each glyph quad the way the engine's batches do: a blended, textured quad
// whose corners sit half a pixel up and left, so texels meet pixels exactly.
//
// To remake the pictures after an intended change, run the tests with
// QUILL_UPDATE_GOLDEN=1 and look at the new files before committing them.
#include "engine/graphics/KBatch.h"
#include "TestPaths.h"
#include "engine/image/KImage.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "platform/softgpu/TestDevice.h"
#include "platform/system/Folders.h"
#include "support/ChildProcess.h"
#include "support/FakeGraphic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace softgpu_test;
using testsupport::FakeGraphic;

namespace {

// Engine pixels are alpha << 24 | blue << 16 | green << 8 | red.
Argb toArgb(uint32_t p) {
    // Swaps the red and blue bytes and leaves alpha and green in place, so 0x80112233 becomes
    // 0x80332211. The shifts bind tighter than the masks, which bind tighter than the ors.
    return (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
}
// The same swap again: it is its own inverse, so a pixel taken through both functions comes back
// unchanged.
uint32_t fromArgb(Argb p) {
    return (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
}

class DeviceBatch : public KBatch {
public:
    explicit DeviceBatch(TestDevice& device) : m_device(device) {}
    ~DeviceBatch() override {
        // Only the textures are touched. The map's keys may point to pictures that are already
        // gone, such as a page that lived on a test's stack, so they must not be followed here.
        for (auto& [graphic, texture] : m_textures)
            texture->release();
    }
    bool allocateBuffer(int) override { return true; }
    bool allocateVertexBuffer(int, int) override { return true; }
    void freeBuffer() override {}
    // The cast is unchecked. It holds because makeFake and the tests themselves hand out nothing
    // but FakeGraphic pictures.
    void beginBatch(KGraphic* graphic) override { m_picture = static_cast<FakeGraphic*>(graphic); }
    void endBatch() override { m_picture = nullptr; }
    void blitAlphaRectScaled(float x1, float y1, float x2, float y2, float dx, float dy, float zoom, float blend,
                             float cx, float cy) override {
        // A quad drawn outside beginBatch and endBatch has no picture to sample and is dropped.
        if (!m_picture)
            return;
        Texture9* texture = textureOf(m_picture);
        const float tw = float(m_picture->width), th = float(m_picture->height);
        const float w = x2 - x1, h = y2 - y1;
        const float px = dx + w / 2 + cx, py = dy + h / 2 + cy; // the zoom's fixed point
        // Each edge moves away from the fixed point by the zoom, then half a pixel back. With dx
        // 2, w 8, cx 0 and zoom 2, px is 6, so the edges 2 and 10 become -2.5 and 13.5.
        const float left = px + (dx - px) * zoom - 0.5f, right = px + (dx + w - px) * zoom - 0.5f;
        const float top = py + (dy - py) * zoom - 0.5f, bottom = py + (dy + h - py) * zoom - 0.5f;
        // White with only its alpha varying, rounded to the nearest step: a blend of 0.5 gives
        // 128. The blend has to stay within 0 to 1, since a larger value would not fit the top
        // byte.
        const uint32_t colour = uint32_t(blend * 255.0f + 0.5f) << 24 | 0xFFFFFF;
        // Corners run top left, top right, bottom left, bottom right, the order in which a strip
        // of two triangles fills the rectangle. Screen y grows downwards and is negated for the
        // device; texel positions are divided by the picture's size to give 0 to 1.
        const Vertex142 quad[4] = {{left, -top, 0, colour, x1 / tw, y1 / th},
                                   {right, -top, 0, colour, x2 / tw, y1 / th},
                                   {left, -bottom, 0, colour, x1 / tw, y2 / th},
                                   {right, -bottom, 0, colour, x2 / tw, y2 / th}};
        m_device.device->setTexture(0, texture);
        // This code must agree with the members of Vertex142, whose size is passed as the stride
        // below.
        m_device.device->setFVF(0x142);
        m_device.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex142));
    }
    void blitPerspectiveTriangleColored(float, float, float, float, float, float, float, float, float, float, float,
                                        float, float, float, float, float, float, float, float, float, float, float,
                                        float, float, float, float, float) override {}

private:
    // Makes a picture's texture at its first draw and reuses it until the batch is destroyed.
    // Pixels changed after that first draw are not picked up, and the picture's address is its
    // only identity.
    Texture9* textureOf(FakeGraphic* g) {
        auto it = m_textures.find(g);
        if (it != m_textures.end())
            return it->second;
        std::vector<Argb> pixels;
        for (uint32_t p : g->pixels)
            pixels.push_back(toArgb(p));
        return m_textures[g] = m_device.makeTexture(uint32_t(g->width), uint32_t(g->height), pixels);
    }

    TestDevice& m_device;
    FakeGraphic* m_picture = nullptr;
    std::map<FakeGraphic*, Texture9*> m_textures;
};

KGraphic* makeFake() {
    return new FakeGraphic();
}

std::string goldenPath(const std::string& name) {
    // The golden folder sits beside the fixtures folder: with fixtures at tests/fixtures, the name
    // "a" gives tests/golden/a.png.
    return (std::filesystem::path(QUILL_FIXTURES).parent_path() / "golden" / (name + ".png")).string();
}

// Compares the device's picture with the golden one, or writes it when asked.
void expectGolden(TestDevice& t, const std::string& name) {
    const std::vector<Argb> shot = t.readBack();
    const std::string path = goldenPath(name);
    // Only the variable's presence counts, so setting it to 0 also rewrites the picture. The
    // comparison below still runs afterwards, on the file just written.
    if (std::getenv("QUILL_UPDATE_GOLDEN")) {
        KImage picture;
        auto* pixels = new uint32_t[shot.size()];
        // Alpha is forced to opaque in the stored picture; the comparison ignores it as well.
        for (size_t i = 0; i < shot.size(); ++i)
            pixels[i] = fromArgb(shot[i]) | 0xFF000000u;
        picture.setPixels(int32_t(t.width), int32_t(t.height), false, pixels);
        unsigned char* data = nullptr;
        long size = 0;
        ASSERT_TRUE(picture.encodeImage(KImage::detectFormat(path.c_str()), data, size));
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testsupport::writeFile(path, std::string(reinterpret_cast<char*>(data), size_t(size)));
        delete[] data;
    }
    const std::string bytes = testsupport::readFile(path);
    // A failed ASSERT leaves this helper only, and the calling test carries on after it.
    ASSERT_FALSE(bytes.empty()) << "no golden picture " << path;
    KImage golden;
    ASSERT_TRUE(golden.decodeImage(KImage::detectFormat(path.c_str()),
                                   reinterpret_cast<const unsigned char*>(bytes.data()), long(bytes.size())));
    // The sizes must match before the loop below, which indexes the golden pixels by the shot's
    // length.
    ASSERT_EQ(golden.getWidth(), int32_t(t.width));
    ASSERT_EQ(golden.getHeight(), int32_t(t.height));
    int different = 0;
    // Counts differing pixels with no tolerance: one step in one colour channel is enough to fail.
    for (size_t i = 0; i < shot.size(); ++i)
        different += (fromArgb(shot[i]) & 0xFFFFFF) != (golden.getPixels()[i] & 0xFFFFFF);
    EXPECT_EQ(different, 0) << name;
}

class TextGoldenTest : public ::testing::Test {
protected:
    TextGoldenTest() : device(96, 32), batch(device) {}
    void SetUp() override {
        KText::resetDefaults();
        KTrueText::resetCharacterSet();
        KTrueText::setGraphicFactory(&makeFake);
        // The text code keeps this pointer outside the fixture, so TearDown has to clear it before
        // the batch is destroyed.
        KGlyphFace::setTextBatch(&batch);
        device.clear(0xFF203040u);
        device.setBlend(true);
        device.setSampling(Filter::Point, Address::Clamp);
    }
    void TearDown() override {
        KGlyphFace::setTextBatch(nullptr);
        KTrueText::setGraphicFactory(nullptr);
        KTrueText::resetCharacterSet();
        KText::resetDefaults();
    }
    // The order matters: the batch holds a reference to the device and releases its textures on
    // destruction, so it must be built after the device and destroyed before it.
    TestDevice device;
    DeviceBatch batch;
};

} // namespace

TEST_F(TextGoldenTest, TrueTypeLinesFromBothFreeFonts) {
    KTrueText sans((plat::fontsFolder() + "/arial.ttf").c_str());
    sans.setHeightPix(12);
    sans.drawStringFromLeft("Quill 42", 2, 0, 0, -1);
    sans.drawStringFromLeft(L"\u3042", 76, 0, 0, K_ENC_WIDE); // outside the set: the U+FFFD glyph
    KTrueText dejavu((plat::fontsFolder() + "/verdana.ttf").c_str());
    dejavu.setHeightPix(8);
    // The bytes are single-byte accented letters. Each hex escape ends by itself, because neither
    // "t" nor "!" is a hex digit.
    dejavu.drawStringFromRight("g\xe9t\xe9!", 94, 18, 1);
    expectGolden(device, "text_truetype");
}

TEST_F(TextGoldenTest, BitmapTextWithKerningOffsetsAndClipping) {
    // A page of two glyphs: a 2 x 8 bar and a 6 x 8 ring, half transparent
    // inside.
    FakeGraphic page;
    std::vector<uint32_t> pixels(16 * 8, 0);
    for (int y = 0; y < 8; ++y) {
        pixels[size_t(y) * 16 + 0] = pixels[size_t(y) * 16 + 1] = 0xFFFFFFFFu;
        for (int x = 4; x < 10; ++x) {
            const bool edge = y == 0 || y == 7 || x == 4 || x == 9;
            // These are engine pixels with red lowest: the edge 0xFF40C0FF is red 255, green 192,
            // blue 64, and reaches the device as 0xFFFFC040.
            pixels[size_t(y) * 16 + size_t(x)] = edge ? 0xFF40C0FFu : 0x80FFFFFFu;
        }
    }
    page.makePictureFromArray(pixels.data(), 16, 8, true, true, false, nullptr);
    // The corners include their last texel: "I" spans columns 0 to 1 and "O" columns 4 to 9, both
    // over rows 0 to 7. The space points at one transparent texel, and the table is passed without
    // a length, so the zero row marks its end.
    const KTextCharEntry table[] = {{'I', 0, 0, 1, 7, 3, 8, 0, 0, 0},
                                    {'O', 4, 0, 9, 7, 7, 8, 0, -2, 2},
                                    {' ', 12, 0, 12, 0, 3, 8, 0, 0, 0},
                                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    KText::setDefaultEncoding(K_ENC_8BIT);
    KText font;
    font.setCharTable(table);
    font.setPageGraphic(&page, 0);
    font.drawStringFromLeft("IOI OI", 2, 2, 0, -1);
    font.drawNumericFromRight(-1, 90, 2, 0); // no "-" or "1": nothing
    font.drawStringFromLeftF("OI", 60, 2, 0, 2, -1);
    font.drawStringClipped("IOIOIO", 10, 20, 30, 26, -3, -2, 1, -1, nullptr, nullptr, -1);
    expectGolden(device, "text_bitmap");
}
