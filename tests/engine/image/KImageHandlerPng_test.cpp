/*
 * Checks PNG decoding and encoding. Ordinary files come from makePng, while chunk, deflateData and
 * makeCgbi assemble files with a "CgBI" marker that swap the colour order and premultiply by
 * alpha. Decoding is expected to give 8-bit RGBA pixels, with the alpha flag telling whether the
 * file carried transparency. Unlike a shortened JPEG, a shortened PNG is refused as a whole and
 * leaves no pixels.
 */
#include "engine/image/KImageHandlerPng.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

TEST(KImageHandlerPng, DecodesEveryColourTypeToEightBitRgba) {
    // Palette with a transparency chunk: alpha from the chunk.
    PngSpec palette;
    palette.width = 2;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    // One alpha value for two colours: index 0 becomes transparent, and index 1, beyond the chunk,
    // gets 255.
    palette.paletteAlpha = {0};
    palette.rows = {{0, 1}};
    // 1-bit grey: packed pixels become black and white.
    PngSpec grey1;
    grey1.width = 3;
    grey1.bitDepth = 1;
    grey1.colorType = PNG_COLOR_TYPE_GRAY;
    // The top three bits 1, 0, 1 are the pixels and expand to 255, 0, 255; the other five bits are
    // padding.
    grey1.rows = {{0b10100000}};
    // Grey with a colour key.
    PngSpec greyKey;
    greyKey.width = 2;
    greyKey.colorType = PNG_COLOR_TYPE_GRAY;
    greyKey.greyKey = true;
    // Sample 7 matches the key and gets alpha 0, its neighbour 8 gets 255. Both keep their grey
    // value.
    greyKey.greyKeyValue = 7;
    greyKey.rows = {{7, 8}};
    // 16 bits per channel: the high byte of each sample is kept.
    PngSpec deep;
    deep.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    deep.bitDepth = 16;
    // Samples are stored high byte first, so 0x1234 becomes 0x12 and 0x5678 becomes 0x56.
    deep.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}};

    struct Case {
        const char* name;
        PngSpec spec;
        bool alpha;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {"palette+tRNS", palette, true, {rgba(10, 20, 30, 0), rgba(40, 50, 60, 255)}},
        {"grey 1-bit", grey1, false, {rgba(255, 255, 255), rgba(0, 0, 0), rgba(255, 255, 255)}},
        {"grey key", greyKey, true, {rgba(7, 7, 7, 0), rgba(8, 8, 8, 255)}},
        {"RGBA 16-bit", deep, true, {rgba(0x12, 0x56, 0x9A, 0xDE)}},
    };
    for (const Case& c : cases) {
        Decoded d;
        decode(d, K_IMAGE_PNG, makePng(c.spec));
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.image.hasAlpha(), c.alpha) << c.name;
        // These pictures are one row high, so the number of expected pixels is also the width.
        ASSERT_EQ(d.image.getWidth(), int(c.pixels.size())) << c.name;
        for (size_t x = 0; x < c.pixels.size(); ++x)
            EXPECT_EQ(d.at(int(x), 0), c.pixels[x]) << c.name << " x=" << x;
    }
}

TEST(KImageHandlerPng, DecodesInterlacedRowsInPlace) {
    PngSpec spec;
    spec.width = 9;
    spec.height = 9;
    spec.interlaced = true;
    // Red follows the column and green the row, so a pixel put in the wrong place by an interlace
    // pass shows which one it was. The largest value, 8 * 20 = 160, fits a byte.
    for (int y = 0; y < 9; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < 9; ++x)
            row.insert(row.end(), {png_byte(x * 20), png_byte(y * 20), png_byte(x + y)});
        spec.rows.push_back(row);
    }
    Decoded d;
    decode(d, K_IMAGE_PNG, makePng(spec));
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.image.hasAlpha());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(d.at(x, y), rgba(x * 20, y * 20, x + y)) << x << "," << y;
}

TEST(KImageHandlerPng, RefusesGreyWithAlphaAndCutOffStreams) {
    PngSpec greyAlpha;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {{1, 2}};
    {
        LogCapture log;
        Decoded d;
        decode(d, K_IMAGE_PNG, makePng(greyAlpha));
        EXPECT_FALSE(d.ok);
        EXPECT_TRUE(log.contains("PNG: unsupported number of channels (2)"));
        EXPECT_EQ(d.image.getPixels(), nullptr);
    }
    PngSpec big;
    big.width = 64;
    big.height = 64;
    for (int y = 0; y < 64; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < 64 * 3; ++x)
            row.push_back(png_byte((x * 7 + y * 13) ^ (x * y)));
        big.rows.push_back(row);
    }
    const Bytes whole = makePng(big);
    // Half the file ends inside the image data. Dropping 13 bytes removes the 12-byte end chunk
    // and one byte of the chunk before it, so losing just the tail is a failure too. 20 bytes end
    // inside the header chunk, and 0 is an empty input.
    for (size_t keep : {whole.size() / 2, whole.size() - 13, size_t(20), size_t(0)}) {
        LogCapture log;
        Decoded d;
        decode(d, K_IMAGE_PNG, Bytes(whole.begin(), whole.begin() + long(keep)));
        EXPECT_FALSE(d.ok) << keep;
        EXPECT_TRUE(log.contains("PNG: library error")) << keep;
        EXPECT_EQ(d.image.getPixels(), nullptr);
    }
}

// A hand-made stream with the "CgBI" marker: raw deflate image data, pixels
// stored blue, green, red (and alpha) with colour premultiplied.
Bytes chunk(const char* type, const Bytes& body) {
    Bytes out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(body.size() >> shift));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    // The checksum covers type and body but not the length, hence the 4 bytes skipped at the
    // front.
    const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + 4, uInt(out.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(crc >> shift));
    return out;
}

// A negative windowBits makes zlib write raw deflate data without its header and checksum; 15
// gives an ordinary zlib stream.
Bytes deflateData(const Bytes& raw, int windowBits) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // A single deflate call with Z_FINISH needs room for the whole result. The inputs here are a
    // few bytes long, and 64 spare bytes cover the overhead.
    Bytes out(raw.size() + 64);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = uInt(raw.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Builds a 1 x 1 picture of 8 bits per channel with the marker placed ahead of the header chunk.
// The scanline bytes must begin with the row's filter type, which is 0 in these tests.
Bytes makeCgbi(int colorType, const Bytes& scanlines, int markerLength, int windowBits, int idatParts = 1) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto add = [&](const Bytes& c) { out.insert(out.end(), c.begin(), c.end()); };
    add(chunk("CgBI", Bytes(size_t(markerLength), 0x20)));
    Bytes ihdr = {0, 0, 0, 1, 0, 0, 0, 1, 8, uint8_t(colorType), 0, 0, 0};
    add(chunk("IHDR", ihdr));
    const Bytes data = deflateData(scanlines, windowBits);
    // Rounded up so that no byte is left over: 13 bytes in 3 parts would be split 5, 5 and 3. The
    // cuts fall anywhere in the stream, so the decoder has to carry its state from one part to the
    // next.
    const size_t part = (data.size() + size_t(idatParts) - 1) / size_t(idatParts);
    for (size_t at = 0; at < data.size(); at += part)
        add(chunk("IDAT", Bytes(data.begin() + long(at), data.begin() + long(std::min(data.size(), at + part)))));
    add(chunk("IEND", {}));
    return out;
}

TEST(KImageHandlerPng, DecodesTheSwappedPremultipliedVariant) {
    struct Case {
        const char* name;
        Bytes file;
        bool alpha;
        uint32_t pixel;
    };
    // After the filter byte come blue 0x40, green 0x20, red 0x10 and alpha 0x80. Undoing the
    // premultiplication gives red 16 * 255 / 128 = 31, or 0x1F, with the fraction cut off; green
    // becomes 63 and blue 127. With alpha 0 there is nothing to divide by, so the colours are just
    // reordered, as they are for RGB.
    const Case cases[] = {
        {"RGBA", makeCgbi(6, {0, 0x40, 0x20, 0x10, 0x80}, 4, -15), true, rgba(0x1F, 0x3F, 0x7F, 0x80)},
        {"RGBA in three parts", makeCgbi(6, {0, 0x40, 0x20, 0x10, 0x80}, 4, -15, 3), true,
         rgba(0x1F, 0x3F, 0x7F, 0x80)},
        {"zero alpha kept as stored", makeCgbi(6, {0, 0x40, 0x20, 0x10, 0}, 4, -15), true, rgba(0x10, 0x20, 0x40, 0)},
        {"RGB", makeCgbi(2, {0, 1, 2, 3}, 4, -15), false, rgba(3, 2, 1)},
    };
    for (const Case& c : cases) {
        Decoded d;
        decode(d, K_IMAGE_PNG, c.file);
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.image.hasAlpha(), c.alpha) << c.name;
        EXPECT_EQ(d.at(0, 0), c.pixel) << c.name;
    }
}

// A marker that is not 4 bytes long costs a warning but does not switch the decoder over, so 1, 2,
// 3 stay red, green and blue. With the right length the same scanline reads as rgba(3, 2, 1).
TEST(KImageHandlerPng, IgnoresAMarkerOfTheWrongLength) {
    LogCapture log;
    Decoded d;
    // An ordinary zlib stream in ordinary order behind a 3-byte marker.
    decode(d, K_IMAGE_PNG, makeCgbi(2, {0, 1, 2, 3}, 3, 15));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.at(0, 0), rgba(1, 2, 3));
    EXPECT_TRUE(log.contains("PNG: library warning: Incorrect CgBI chunk length"));
}

TEST(KImageHandlerPng, EncodesRgbOrRgbaByTheAlphaFlag) {
    for (bool alpha : {false, true}) {
        KImage image;
        auto* pixels = new uint32_t[6];
        // Alpha runs from 100 to 105 in both rounds, so with the flag off the encoder must go by
        // the flag and not by the pixel values.
        for (int i = 0; i < 6; ++i)
            pixels[i] = rgba(i * 40, 255 - i * 40, i, 100 + i);
        image.setPixels(3, 2, alpha, pixels);
        unsigned char* data = nullptr;
        long size = 0;
        ASSERT_TRUE(image.encodeImage(K_IMAGE_PNG, data, size));
        // Colour type sits in the header chunk after width, height and depth.
        ASSERT_GT(size, 26);
        // Offset 25 follows 8 signature bytes, 8 of chunk length and type, 4 each of width and
        // height, and 1 of depth.
        EXPECT_EQ(data[25], alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(data[24], 8);
        delete[] data;
    }
}

} // namespace
