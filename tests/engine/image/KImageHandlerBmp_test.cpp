/*
 * Checks BMP decoding and encoding on byte buffers, mostly built in memory. Tables of PixelCase go
 * through expectPixels, which turns a BmpSpec into a file, decodes it and compares flag, size and
 * pixels. The remaining tests patch header bytes by hand, compare a fixture with a PNG reference
 * read by libpng, match refused files to their log lines, and inspect the bytes of an encoded
 * file. Expected pixels are written with rgba() and top row first, while the BMP bytes hold blue
 * first and, unless the height is negative, the bottom row first.
 */
#include "engine/image/KImageHandlerBmp.h"

#include "ImageTestSupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// Stored table entry for an opaque colour.
uint32_t entry(int r, int g, int b) {
    // Blue takes the low byte and the top byte stays 0, so entry(10, 20, 30) is 0x000A141E.
    return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16);
}

// Indices 0 to 3 of the palette cases. The tests restate the same colours as c0 to c3 with rgba(),
// so a change here has to be repeated there.
const std::vector<uint32_t> kColours = {entry(10, 20, 30), entry(200, 100, 50), entry(1, 2, 3), entry(4, 5, 6)};

struct PixelCase {
    const char* name;
    // The initialisers below give width, height, bits per pixel, compression method, bit field
    // masks, colour table and raw pixel bytes, in that order.
    BmpSpec spec;
    bool alpha;
    std::vector<uint32_t> pixels; // top row first
};

// A failed ASSERT returns from this helper alone, so the caller's loop still runs its remaining
// cases. That is why the case name is added to each message.
void expectPixels(const PixelCase& c) {
    LogCapture log; // a stream cut short says so; the line stays out of other tests' logs
    Decoded d;
    decode(d, K_IMAGE_BMP, makeBmp(c.spec));
    ASSERT_TRUE(d.ok) << c.name;
    EXPECT_EQ(d.image.hasAlpha(), c.alpha) << c.name;
    ASSERT_EQ(d.image.getWidth(), c.spec.width) << c.name;
    // A negative height in the header changes the row order, not the size: -2 must give an image 2
    // rows high.
    ASSERT_EQ(d.image.getHeight(), std::abs(c.spec.height)) << c.name;
    // The loop is bounded by the expected list, so a case has to list width times height values: a
    // shorter list leaves pixels unchecked, a longer one reads past the image.
    for (size_t i = 0; i < c.pixels.size(); ++i)
        EXPECT_EQ(d.image.getPixels()[i], c.pixels[i]) << c.name << " pixel " << i;
}

TEST(KImageHandlerBmp, DecodesUncompressedDepthsBottomRowFirst) {
    const uint32_t c0 = rgba(10, 20, 30), c1 = rgba(200, 100, 50), c2 = rgba(1, 2, 3), c3 = rgba(4, 5, 6);
    // In the 1-bit case the first stored byte 01000000 gives indices 0, 1, 0 for the bottom row,
    // and 10100000 gives 1, 0, 1 for the top one; the 0xFF padding must not show up. The 5-5-5
    // bytes 0x00, 0x7C form 0x7C00, a red of 31 that is shifted to 31 * 8 = 248 and not stretched
    // to 255. Two 24-bit pixels take 6 bytes, padded to 8.
    const PixelCase cases[] = {
        // 3 pixels of 1 bit still take a 4-byte row.
        {"1-bit",
         {3, 2, 1, 0, {}, kColours, {0b01000000, 0xFF, 0xFF, 0xFF, 0b10100000, 0, 0, 0}},
         false,
         {c1, c0, c1, c0, c1, c0}},
        {"4-bit", {3, 1, 4, 0, {}, kColours, {0x32, 0x10, 0, 0}}, false, {c3, c2, c1}},
        {"8-bit", {2, 1, 8, 0, {}, kColours, {3, 1, 0, 0}}, false, {c3, c1}},
        {"16-bit 5-5-5", {1, 1, 16, 0, {}, {}, {0x00, 0x7C, 0, 0}}, false, {rgba(248, 0, 0)}},
        {"24-bit",
         {2, 2, 24, 0, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
         false,
         {rgba(9, 8, 7), rgba(12, 11, 10), rgba(3, 2, 1), rgba(6, 5, 4)}},
        {"32-bit", {1, 1, 32, 0, {}, {}, {1, 2, 3, 4}}, true, {rgba(3, 2, 1, 4)}},
        {"negative height", {1, -2, 24, 0, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}}, false, {rgba(3, 2, 1), rgba(6, 5, 4)}},
    };
    for (const auto& c : cases)
        expectPixels(c);
}

TEST(KImageHandlerBmp, DecodesTheListedBitFieldMasks) {
    // Method 3 reads channels through the three masks. 0xFFFF as 5-6-5 gives 31 * 8 = 248 for red
    // and blue and 63 * 4 = 252 for green. With red in the top byte, the bytes 99, 1, 2, 3 give
    // blue 1, green 2, red 3, and the unmasked 99 is dropped. With red at 0xFF0000 the unmasked
    // top byte is read as alpha instead.
    const PixelCase cases[] = {
        {"5-6-5", {1, 1, 16, 3, {0xF800, 0x7E0, 0x1F}, {}, {0xFF, 0xFF, 0, 0}}, false, {rgba(248, 252, 248)}},
        {"5-5-5", {1, 1, 16, 3, {0x7C00, 0x3E0, 0x1F}, {}, {0x1F, 0x00, 0, 0}}, false, {rgba(0, 0, 248)}},
        {"32 red high", {1, 1, 32, 3, {0xFF000000, 0xFF0000, 0xFF00}, {}, {99, 1, 2, 3}}, false, {rgba(3, 2, 1)}},
        {"32 with alpha", {1, 1, 32, 3, {0xFF0000, 0xFF00, 0xFF}, {}, {1, 2, 3, 4}}, true, {rgba(3, 2, 1, 4)}},
    };
    for (const auto& c : cases)
        expectPixels(c);
}

TEST(KImageHandlerBmp, DecodesRunLengthStreams) {
    const uint32_t c1 = rgba(200, 100, 50), c2 = rgba(1, 2, 3), c3 = rgba(4, 5, 6);
    // Untouched pixels: the first stored entry read as a pixel value.
    const uint32_t fill = kColours[0];
    // In these streams a count and a value make a run, while a leading 0 introduces a command: 0
    // ends the line, 1 ends the picture, 2 moves by the next two bytes, and 3 or more starts a
    // literal run. A run of 9 in a picture of 2 pixels fills both and the rest is dropped, even
    // without an end mark. RLE4 runs alternate two nibbles, so 3, 0x12 writes 1, 2, 1 and leaves
    // the fourth pixel untouched.
    const PixelCase cases[] = {
        {"RLE8 end of line only", {2, 2, 8, 1, {}, kColours, {0, 0, 0, 0, 0, 1}}, false, {fill, fill, fill, fill}},
        // A run of 5 in rows of 3 ends at the edge; the end of line starts the
        // next stored row (the top one) at its left.
        {"RLE8 run across the edge",
         {3, 2, 8, 1, {}, kColours, {5, 1, 0, 0, 1, 2, 0, 1}},
         false,
         {c2, fill, fill, c1, c1, c1}},
        // Literal run of 3 (padded to 4 bytes), end of line, a move of 2, one pixel.
        {"RLE8 literal and delta",
         {3, 2, 8, 1, {}, kColours, {0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1}},
         false,
         {fill, fill, c2, c1, c2, c3}},
        {"RLE8 beyond the last row", {2, 1, 8, 1, {}, kColours, {9, 3}}, false, {c3, c3}},
        {"RLE4 run and literal", {4, 1, 4, 2, {}, kColours, {3, 0x12, 0, 1}}, false, {c1, c2, c1, fill}},
        {"RLE4 literal", {4, 1, 4, 2, {}, kColours, {0, 3, 0x32, 0x10, 0, 1}}, false, {c3, c2, c1, fill}},
    };
    for (const auto& c : cases)
        expectPixels(c);
}

// An 8-bit run-length file as a common outside encoder writes it: an odd
// width (173), each row filled to 176 pixels before its end of line, gradients,
// a rectangle and a diagonal line. The expected pixels are that encoder's own
// decoding, saved as PNG and read here with libpng.
TEST(KImageHandlerBmp, DecodesAnOutsideEncodersRunLengthFileAsItsDecoderDoes) {
    const std::string folder = std::string(QUILL_FIXTURES) + "/image/";
    std::ifstream in(folder + "rle8_173x97.bmp", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives no bytes, which the next assertion catches.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    Decoded d;
    decode(d, K_IMAGE_BMP, file);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.image.getWidth(), 173);
    ASSERT_EQ(d.image.getHeight(), 97);

    png_image expected{};
    // libpng's simplified reader needs a zeroed structure with the version set before the begin
    // call. The format is chosen between begin and finish, so that finish writes 4 bytes per
    // pixel, matching the uint32_t buffer.
    expected.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&expected, (folder + "rle8_173x97.png").c_str()));
    expected.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> reference(size_t(expected.width) * expected.height);
    ASSERT_TRUE(png_image_finish_read(&expected, nullptr, reference.data(), 0, nullptr));
    // The loop below indexes the reference with a fixed width of 173, so the size has to be
    // settled first.
    ASSERT_EQ(expected.width, 173u);
    ASSERT_EQ(expected.height, 97u);
    // Every mismatch raises the count, because the increment is part of the condition, but just
    // the first five are printed.
    size_t wrong = 0;
    for (int y = 0; y < 97; ++y)
        for (int x = 0; x < 173; ++x)
            if (d.at(x, y) != reference[size_t(y) * 173 + x] && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << d.at(x, y) << " instead of "
                              << reference[size_t(y) * 173 + x];
    EXPECT_EQ(wrong, 0u);
}

TEST(KImageHandlerBmp, ReadsTheCoreHeader) {
    // 14 bytes of file header plus the 12-byte core header, whose width and height are 16-bit
    // fields at offsets 18 and 20.
    Bytes file(26, 0);
    file[0] = 'B';
    file[1] = 'M';
    putLE32(file, 14, 12);
    putLE16(file, 18, 2);
    putLE16(file, 20, 1);
    putLE16(file, 24, 8);
    append(file, {30, 20, 10, 50, 100, 200}); // two 3-byte entries
    // The pixel offset is taken after the table is appended and before the pixels are: 26 + 6 =
    // 32. Moving this line would point the decoder at the wrong bytes.
    putLE32(file, 10, uint32_t(file.size()));
    append(file, {1, 0, 0, 0});
    Decoded d;
    decode(d, K_IMAGE_BMP, file);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.at(0, 0), rgba(200, 100, 50));
    EXPECT_EQ(d.at(1, 0), rgba(10, 20, 30));
}

TEST(KImageHandlerBmp, RejectsWhatItCannotDecode) {
    struct Case {
        const char* name;
        Bytes file;
        const char* message; // null: no line
    };
    Bytes smallHeader = makeBmp({});
    // Offset 14 holds the size of the header that follows the file header. A size of 20 is turned
    // down without a log line, like a wrong signature.
    putLE32(smallHeader, 14, 20);
    Bytes cutHeader = makeBmp({});
    // 40 bytes keep the signature and the header size but end inside the 54 bytes of headers, so
    // this one is reported as too short.
    cutHeader.resize(40);
    // Each file breaks one thing. For example, 4 x 4 pixels of 24 bits need 4 * 12 = 48 bytes and
    // get 40. The huge picture is run-length coded, so its short data does not by itself rule out
    // the size.
    const Case cases[] = {
        {"empty", {}, nullptr},
        {"no signature", {'M', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, nullptr},
        {"header size 20", smallHeader, nullptr},
        {"header cut", cutHeader, "BMP: file is too short"},
        {"compression 4", makeBmp({1, 1, 24, 4, {}, {}, {0, 0, 0, 0}}), "BMP: unsupported compression method 4"},
        {"RLE8 of 24 bits", makeBmp({1, 1, 24, 1, {}, {}, {0, 1}}), "BMP: unsupported bit depth of 24 for RLE8 method"},
        {"RLE4 of 8 bits", makeBmp({1, 1, 8, 2, {}, {}, {0, 1}}), "BMP: unsupported bit depth of 8 for RLE4 method"},
        {"2 bits", makeBmp({1, 1, 2, 0, {}, {}, {0, 0, 0, 0}}),
         "BMP: unsupported bit depth of 2 for uncompressed data"},
        {"bit fields of 24", makeBmp({1, 1, 24, 3, {0, 0, 0}, {}, {0, 0, 0, 0}}),
         "BMP: unsupported bit depth of 24 for bitfields method"},
        {"other masks", makeBmp({1, 1, 16, 3, {0xF00, 0xF0, 0xF}, {}, {0, 0, 0, 0}}),
         "BMP: unsupported bit field masks 0xF00, 0xF0, 0xF"},
        {"pixels missing", makeBmp({4, 4, 24, 0, {}, {}, Bytes(40, 0)}), "BMP: file is too short"},
        {"zero width", makeBmp({0, 4, 24, 0, {}, {}, {}}), "BMP: unsupported picture size 0x4"},
        {"huge", makeBmp({100000, 100000, 8, 1, {}, kColours, {0, 1}}), "BMP: unsupported picture size"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Decoded d;
        decode(d, K_IMAGE_BMP, c.file);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_EQ(d.image.getPixels(), nullptr) << c.name;
        if (c.message)
            EXPECT_TRUE(log.contains(c.message)) << c.name << "\n" << log.text();
        else
            EXPECT_EQ(log.text().find("BMP"), std::string::npos) << c.name;
    }
}

TEST(KImageHandlerBmp, EncodesAPaddedFileOf58BytesForOnePixel) {
    KImage image;
    // One pixel is 3 bytes and its row is padded to 4, so the file is 14 + 40 + 4 = 58 bytes.
    image.setPixels(1, 1, false, new uint32_t[1]{rgba(1, 2, 3)});
    unsigned char* data = nullptr;
    long size = 0;
    ASSERT_TRUE(image.encodeImage(K_IMAGE_BMP, data, size));
    // The encoder's buffer is released by the caller with delete[]. Copying and freeing it here
    // comes before the next ASSERT, which would leave the test early on failure.
    const Bytes file(data, data + size);
    delete[] data;
    ASSERT_EQ(file.size(), 58u);
    EXPECT_EQ(file[2], 58);
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[14], 40);
    EXPECT_EQ(file[26], 1);
    EXPECT_EQ(file[28], 24);
    // The horizontal resolution needs both low bytes: 19 + 11 * 256 = 2835.
    EXPECT_EQ(file[38] | (file[39] << 8), 2835);
    EXPECT_EQ(Bytes(file.begin() + 54, file.end()), (Bytes{3, 2, 1, 0}));
}

} // namespace
