/*
 * Checks TGA decoding and encoding on files written byte by byte. tgaHeader fills the 18-byte
 * header and withBody appends what follows it, so each case shows its pixel bytes in stored order,
 * blue first. The tests cover the origin bits, the pixel depths, run-length packets, refused files
 * with their log lines, and the exact bytes the encoder writes.
 */
#include "engine/image/KImageHandlerTga.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// Fields not set here stay 0, among them the index of the first map entry and the picture origin.
// Multi-byte fields are stored low byte first.
Bytes tgaHeader(int type, int width, int height, int depth, int descriptor, int mapLength = 0, int mapBits = 0,
                int idLength = 0) {
    Bytes h(18, 0);
    h[0] = uint8_t(idLength);
    // The map flag follows from the length, so a header cannot claim a map of zero entries.
    h[1] = mapLength ? 1 : 0;
    h[2] = uint8_t(type);
    putLE16(h, 5, uint32_t(mapLength));
    h[7] = uint8_t(mapBits);
    putLE16(h, 12, uint32_t(width));
    putLE16(h, 14, uint32_t(height));
    h[16] = uint8_t(depth);
    h[17] = uint8_t(descriptor);
    return h;
}

// The header is taken by value, so the bytes are added to a copy and the caller's header stays as
// it was.
Bytes withBody(Bytes header, std::initializer_list<int> body) {
    append(header, body);
    return header;
}

TEST(KImageHandlerTga, PlacesRowsAndColumnsByTheDescriptor) {
    // Stored pixels (blue, green, red): (1,2,3) (4,5,6) / (7,8,9) (10,11,12).
    const std::initializer_list<int> body = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const uint32_t a = rgba(3, 2, 1), b = rgba(6, 5, 4), c = rgba(9, 8, 7), d = rgba(12, 11, 10);
    struct Case {
        int descriptor;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    // Bit 0x20 means the top row is stored first, and bit 0x10 that each row runs from right to
    // left. With 0x00 the first stored row, a b, therefore lands at the bottom; with 0x30 it is on
    // top but mirrored, as b a.
    for (Case k : {Case{0x00, c, d, a, b}, {0x20, a, b, c, d}, {0x10, d, c, b, a}, {0x30, b, a, d, c}}) {
        Decoded img;
        decode(img, K_IMAGE_TGA, withBody(tgaHeader(2, 2, 2, 24, k.descriptor), body));
        ASSERT_TRUE(img.ok) << k.descriptor;
        EXPECT_FALSE(img.image.hasAlpha());
        EXPECT_EQ(img.at(0, 0), k.topLeft) << k.descriptor;
        EXPECT_EQ(img.at(1, 0), k.topRight) << k.descriptor;
        EXPECT_EQ(img.at(0, 1), k.bottomLeft) << k.descriptor;
        EXPECT_EQ(img.at(1, 1), k.bottomRight) << k.descriptor;
    }
}

TEST(KImageHandlerTga, DecodesEachPixelDepth) {
    struct Case {
        const char* name;
        Bytes file;
        bool alpha;
        uint32_t pixel;
    };
    // Type 1 with three 24-bit map entries. The entry at index 1 holds 1, 2, 3, stored blue first,
    // so the pixel is rgba(3, 2, 1).
    Bytes mapped = tgaHeader(1, 1, 1, 8, 0, 3, 24);
    append(mapped, {0, 0, 0, 1, 2, 3, 0, 0, 0, 1}); // three entries, pixel index 1
    // 0x7FFF has 31 in each 5-bit channel, which gives 31 * 8 = 248, and 0x7C00 has red alone. In
    // the last case the two 9s are the identification field; if they were not skipped, they would
    // be read as blue and green.
    const Case cases[] = {
        {"16-bit white", withBody(tgaHeader(2, 1, 1, 16, 0), {0xFF, 0x7F}), false, rgba(248, 248, 248)},
        {"15-bit red", withBody(tgaHeader(2, 1, 1, 15, 0), {0x00, 0x7C}), false, rgba(248, 0, 0)},
        {"32-bit", withBody(tgaHeader(2, 1, 1, 32, 0), {10, 20, 30, 40}), true, rgba(30, 20, 10, 40)},
        {"colour mapped", mapped, false, rgba(3, 2, 1)},
        {"grey without a map", withBody(tgaHeader(3, 1, 1, 8, 0), {77}), false, rgba(77, 77, 77)},
        {"identification skipped", withBody(tgaHeader(2, 1, 1, 24, 0, 0, 0, 2), {9, 9, 1, 2, 3}), false, rgba(3, 2, 1)},
    };
    for (const Case& c : cases) {
        Decoded d;
        decode(d, K_IMAGE_TGA, c.file);
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.image.hasAlpha(), c.alpha) << c.name;
        EXPECT_EQ(d.at(0, 0), c.pixel) << c.name;
    }
}

// In a packet's first byte the high bit marks a run and the low seven bits hold the count less
// one: 0x81 repeats one pixel twice, 0x00 is followed by one raw pixel and 0x02 by three.
TEST(KImageHandlerTga, DecodesRunLengthPacketsRowByRow) {
    // 3 x 2, top row first: a run of 2 then a raw pixel; then 3 raw pixels.
    const Bytes file =
        withBody(tgaHeader(10, 3, 2, 24, 0x20), {0x81, 1, 1, 1, 0x00, 2, 2, 2, 0x02, 3, 3, 3, 4, 4, 4, 5, 5, 5});
    Decoded d;
    decode(d, K_IMAGE_TGA, file);
    ASSERT_TRUE(d.ok);
    const uint32_t want[6] = {rgba(1, 1, 1), rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3), rgba(4, 4, 4), rgba(5, 5, 5)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.image.getPixels()[i], want[i]) << i;
}

TEST(KImageHandlerTga, RejectsBrokenFilesWithALogLine) {
    Bytes bigMap = tgaHeader(1, 1, 1, 8, 0, 300, 24);
    // Room for 300 entries of 3 bytes and one pixel, so that the refusal comes from the map length
    // and not from a short file.
    bigMap.resize(bigMap.size() + 300 * 3 + 1, 0);
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // In a row of 4, two raw pixels are followed by 0x82, a run of 3 that would end at column 5.
    // It is refused and not clipped, and the message gives column and row as 2,0. In "packet
    // missing" the first row is complete and the data ends before the second. The width 0xFFFF
    // counts as negative because the field is read as a signed 16-bit number.
    const Case cases[] = {
        {"header", Bytes(17, 0), "TGA: file is too short"},
        {"identification", tgaHeader(2, 1, 1, 24, 0, 0, 0, 5), "TGA: file is too short"},
        {"map entry size", withBody(tgaHeader(1, 1, 1, 8, 0, 1, 16), {0, 0, 0}),
         "TGA: unsupported color map entry size of 16 bits"},
        {"map of 300 entries", bigMap, "TGA: unsupported color map length of 300 entries"},
        {"map past the end", withBody(tgaHeader(1, 1, 1, 8, 0, 2, 24), {1, 2, 3}), "TGA: file is too short"},
        {"pixel depth", withBody(tgaHeader(2, 1, 1, 12, 0), {0, 0}), "TGA: unsupported pixel depth of 12"},
        {"raw pixels missing", withBody(tgaHeader(2, 2, 2, 24, 0), {1, 2, 3}), "TGA: file is too short"},
        {"run past the row", withBody(tgaHeader(10, 4, 1, 24, 0), {0x01, 1, 1, 1, 2, 2, 2, 0x82, 3, 3, 3}),
         "TGA: decompressing past the end of the current scanline at 2,0; length was 3"},
        {"run data missing", withBody(tgaHeader(10, 2, 1, 24, 0), {0x81, 1}),
         "TGA: end of file met while decompressing"},
        {"packet missing", withBody(tgaHeader(10, 2, 2, 24, 0), {0x81, 1, 1, 1}),
         "TGA: end of file met while decompressing"},
        {"negative width", withBody(tgaHeader(2, 0xFFFF, 1, 24, 0), {1, 2, 3}), "TGA: unsupported picture size"},
        {"zero height", tgaHeader(2, 1, 0, 24, 0), "TGA: unsupported picture size"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Decoded d;
        decode(d, K_IMAGE_TGA, c.file);
        EXPECT_FALSE(d.ok) << c.name;
        // The message has to match as well, since a case refused for another reason would
        // otherwise pass.
        EXPECT_TRUE(log.contains(c.message)) << c.name << "\n" << log.text();
        EXPECT_EQ(d.image.getPixels(), nullptr) << c.name;
    }
}

TEST(KImageHandlerTga, EncodesBottomRowFirstWithAnUncompressedHeader) {
    KImage image;
    image.setPixels(2, 1, false, new uint32_t[2]{rgba(1, 2, 3), rgba(4, 5, 6)});
    unsigned char* data = nullptr;
    long size = 0;
    ASSERT_TRUE(image.encodeImage(K_IMAGE_TGA, data, size));
    // Copied and released at once, since the comparison below needs just the bytes.
    const Bytes file(data, data + size);
    delete[] data;
    // Comparing whole files also fixes the length: 18 header bytes and 2 * 3 pixel bytes, with no
    // row padding and nothing after the pixels.
    Bytes want = tgaHeader(2, 2, 1, 24, 0);
    append(want, {3, 2, 1, 6, 5, 4});
    EXPECT_EQ(file, want);
}

} // namespace
