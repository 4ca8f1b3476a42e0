/*
 * Checks JPEG decoding and encoding with pictures compressed in memory by makeJpeg. Because the
 * format is lossy, colours are compared through expectNear, except where two decodings of the same
 * data are set side by side. Error cases look at the log and capture stderr, where the JPEG
 * library prints its own messages.
 */
#include "engine/image/KImageHandlerJpg.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace imagetest;

namespace {

// Compares byte by byte, alpha included, since a small error in a high channel would be a huge
// difference between whole values.
void expectNear(uint32_t got, uint32_t want, int tolerance, const char* what) {
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((got >> shift) & 255), int((want >> shift) & 255), tolerance) << what << " byte " << shift / 8;
}

TEST(KImageHandlerJpg, DecodesGreyAndColourToOpaquePixels) {
    std::vector<unsigned char> colour;
    for (int i = 0; i < 16 * 16; ++i)
        colour.insert(colour.end(), {200, 100, 50});
    // A ramp from 0 at the left to 15 * 16 = 240 at the right, the same in each of the 8 rows.
    std::vector<unsigned char> grey;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            grey.push_back(uint8_t(x * 16));

    Decoded c;
    decode(c, K_IMAGE_JPG, makeJpeg(16, 16, 3, colour));
    ASSERT_TRUE(c.ok);
    EXPECT_FALSE(c.image.hasAlpha());
    ASSERT_EQ(c.image.getWidth(), 16);
    ASSERT_EQ(c.image.getHeight(), 16);
    expectNear(c.at(0, 0), rgba(200, 100, 50), 3, "colour");
    expectNear(c.at(15, 15), rgba(200, 100, 50), 3, "colour");

    Decoded g;
    decode(g, K_IMAGE_JPG, makeJpeg(16, 8, 1, grey));
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(g.image.getWidth(), 16);
    ASSERT_EQ(g.image.getHeight(), 8);
    for (int x = 0; x < 16; x += 5)
        expectNear(g.at(x, 3), rgba(x * 16, x * 16, x * 16), 4, "grey");
}

TEST(KImageHandlerJpg, RefusesFourComponents) {
    LogCapture log;
    Decoded d;
    // 8 * 8 * 4 samples, four for each pixel; the refusal must name the component count and leave
    // no pixels.
    decode(d, K_IMAGE_JPG, makeJpeg(8, 8, 4, std::vector<unsigned char>(8 * 8 * 4, 90)));
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(log.contains("Jpeg: unsupported number of color components (4)"));
    EXPECT_EQ(d.image.getPixels(), nullptr);
}

TEST(KImageHandlerJpg, ACutOffFileEndsAtAnEndMarkerWithoutTouchingTheInput) {
    std::vector<unsigned char> samples;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            samples.insert(samples.end(), {uint8_t(x * 4), uint8_t(y * 4), uint8_t((x * y) & 255)});
    // The intact file is decoded first, as the reference for the rows that survive the cut.
    const Bytes whole = makeJpeg(64, 64, 3, samples, 90);
    Decoded full;
    decode(full, K_IMAGE_JPG, whole);
    ASSERT_TRUE(full.ok);

    const Bytes cut(whole.begin(), whole.begin() + long(whole.size() * 2 / 3));
    // A second copy of the input, compared after decoding: the decoder may not write an end marker
    // into the caller's buffer.
    const Bytes before = cut;
    // Only one stderr capture can be open at a time, so each must be collected before the next
    // starts.
    testing::internal::CaptureStderr();
    Decoded d;
    decode(d, K_IMAGE_JPG, cut);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(d.ok);
    // This message shows that the decoder really ran out of input, so the cut fell where data was
    // still needed.
    EXPECT_NE(errors.find("jmem_src: fill_input_buffer: should not be called."), std::string::npos);
    EXPECT_EQ(cut, before);
    ASSERT_EQ(d.image.getWidth(), 64);
    ASSERT_EQ(d.image.getHeight(), 64);
    // The rows that were in the data match the whole file's.
    for (int x = 0; x < 64; x += 9)
        EXPECT_EQ(d.at(x, 2), full.at(x, 2)) << x;

    // Decoding the same buffer again gives the same picture.
    Decoded again;
    testing::internal::CaptureStderr();
    decode(again, K_IMAGE_JPG, cut);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.at(5, 5), d.at(5, 5));
}

TEST(KImageHandlerJpg, RejectsDataThatIsNoJpeg) {
    // These range from no bytes at all, through a lone start marker, to 300 bytes of 0xFF. Each
    // has to end in a logged library error rather than a picture.
    const Bytes cases[] = {{}, {0xFF}, {0xFF, 0xD8}, {'G', 'I', 'F', '8', '9', 'a'}, Bytes(300, 0xFF)};
    for (const Bytes& bytes : cases) {
        LogCapture log;
        testing::internal::CaptureStderr();
        Decoded d;
        decode(d, K_IMAGE_JPG, bytes);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(d.ok) << bytes.size();
        EXPECT_TRUE(log.contains("Jpeg: library error")) << bytes.size();
        EXPECT_EQ(d.image.getPixels(), nullptr);
    }
}

TEST(KImageHandlerJpg, EncodesAColourPictureThatDecodesBack) {
    KImage image;
    auto* pixels = new uint32_t[32 * 16];
    // Red is 30 in the left 16 columns and 220 in the right 16. The checks below use columns 3 and
    // 28, away from the edge where compression blurs the halves.
    for (int i = 0; i < 32 * 16; ++i)
        pixels[i] = rgba(i % 32 < 16 ? 30 : 220, 120, 60, 7);
    image.setPixels(32, 16, true, pixels);
    unsigned char* data = nullptr;
    long size = 0;
    ASSERT_TRUE(image.encodeImage(K_IMAGE_JPG, data, size));
    // Guards the reads at size - 2 and size - 1. The file must open with the marker FF D8 and
    // close with FF D9.
    ASSERT_GT(size, 4);
    EXPECT_EQ(data[0], 0xFF);
    EXPECT_EQ(data[1], 0xD8);
    EXPECT_EQ(data[size - 2], 0xFF);
    EXPECT_EQ(data[size - 1], 0xD9);
    KImage copy;
    const bool ok = copy.decodeImage(K_IMAGE_JPG, data, size);
    // Freed before the assertion so that a failure does not leak it. The pixels of the copy are
    // read afterwards, so they may not depend on this buffer.
    delete[] data;
    ASSERT_TRUE(ok);
    // Alpha is not stored: the copy is opaque.
    expectNear(copy.getPixels()[2 * 32 + 3], rgba(30, 120, 60), 6, "left half");
    expectNear(copy.getPixels()[9 * 32 + 28], rgba(220, 120, 60), 6, "right half");
}

} // namespace
