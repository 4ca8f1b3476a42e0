#include "engine/image/KImage.h"

#include "ImageTestSupport.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace imagetest;

namespace {

struct FormatCase {
    const char* name;
    int format;
};
const FormatCase kFormats[] = {
    {"data/images/tile.png", K_IMAGE_PNG},
    {"data/images/TILE.PNG", K_IMAGE_PNG},
    {"photo.jpg", K_IMAGE_JPG},
    {"photo.JPG", K_IMAGE_JPG},
    {"photo.jpeg", K_IMAGE_NONE},
    {"a.bmp", K_IMAGE_BMP},
    {"a.tga", K_IMAGE_TGA},
    {"a.gif", K_IMAGE_GIF},
    {"noextension", K_IMAGE_NONE},
    {"folder.png/picture", K_IMAGE_NONE},
    {"archive.png.txt", K_IMAGE_NONE},
    {"", K_IMAGE_NONE},
    {"trailing.", K_IMAGE_NONE},
    {"a.pngx", K_IMAGE_NONE},
};

TEST(KImageDetectFormat, ChoosesTheCodecByTheLastExtension) {
    for (const auto& c : kFormats)
        EXPECT_EQ(KImage::detectFormat(c.name), c.format) << c.name;
    EXPECT_EQ(KImage::detectFormat(nullptr), K_IMAGE_NONE);
    // Names are cut to 259 characters before the extension is looked at.
    const std::string longName = std::string(300, 'x') + ".png";
    EXPECT_EQ(KImage::detectFormat(longName.c_str()), K_IMAGE_NONE);
}

// Makes an image owning a copy of the given pixels.
void fill(KImage& image, int w, int h, const std::vector<uint32_t>& pixels, bool alpha = false) {
    auto* copy = new uint32_t[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), copy);
    image.setPixels(w, h, alpha, copy);
}

TEST(KImageResample, TwoByTwoToOneKeepsTheTopLeftPixel) {
    KImage image;
    fill(image, 2, 2, {rgba(200, 0, 0), rgba(0, 200, 0), rgba(0, 0, 200), rgba(100, 100, 100)}, true);
    image.resample(1, 1);
    ASSERT_EQ(image.getWidth(), 1);
    ASSERT_EQ(image.getHeight(), 1);
    EXPECT_EQ(image.getPixels()[0], rgba(200, 0, 0));
    EXPECT_TRUE(image.hasAlpha());
}

TEST(KImageResample, OneRowFallsBackForTheUpperSamples) {
    KImage image;
    fill(image, 4, 1, {rgba(0, 0, 0, 0), rgba(40, 80, 120, 200), rgba(80, 160, 240, 100), rgba(9, 9, 9)});
    image.resample(2, 1);
    ASSERT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getPixels()[0], rgba(0, 0, 0, 0));
    // Column 2 three times and column 1 once, each byte rounded down.
    EXPECT_EQ(image.getPixels()[1], rgba((3 * 80 + 40) / 4, (3 * 160 + 80) / 4, (3 * 240 + 120) / 4, (300 + 200) / 4));
}

TEST(KImageResample, UpscaleStaysInsideAndAveragesNeighbours) {
    KImage image;
    fill(image, 2, 1, {rgba(0, 0, 0), rgba(255, 255, 255)});
    image.resample(4, 2);
    ASSERT_EQ(image.getWidth(), 4);
    ASSERT_EQ(image.getHeight(), 2);
    // fx = 32768 + x * 32768; the upper row is outside, so those two samples
    // take the pixel under the output position: column 0, 0, 1, 1.
    const uint32_t* p = image.getPixels();
    EXPECT_EQ(p[0], rgba(0, 0, 0));
    EXPECT_EQ(p[1], rgba(63, 63, 63));
    EXPECT_EQ(p[2], rgba(191, 191, 191));
    EXPECT_EQ(p[3], rgba(255, 255, 255));
    EXPECT_EQ(p[4], p[0]);
}

TEST(KImageResample, LeavesThePixelsForEmptyOrSameSizes) {
    KImage image;
    fill(image, 2, 2, {1, 2, 3, 4});
    const uint32_t* before = image.getPixels();
    for (auto size : {std::pair{0, 1}, {1, 0}, {2, 2}, {-1, 3}}) {
        image.resample(size.first, size.second);
        EXPECT_EQ(image.getPixels(), before);
        EXPECT_EQ(image.getWidth(), 2);
    }
    KImage empty;
    empty.resample(4, 4);
    EXPECT_EQ(empty.getPixels(), nullptr);
    EXPECT_EQ(empty.getWidth(), 0);
}

TEST(KImageCodecs, UnknownFormatsAndEmptyImagesFail) {
    const Bytes bytes = {'B', 'M', 0, 0};
    KImage image;
    EXPECT_FALSE(image.decodeImage(K_IMAGE_NONE, bytes.data(), long(bytes.size())));
    EXPECT_FALSE(image.decodeImage(5, bytes.data(), long(bytes.size())));
    unsigned char* out = nullptr;
    long size = 0;
    EXPECT_FALSE(image.encodeImage(7, out, size));
    LogCapture log;
    EXPECT_FALSE(image.encodeImage(K_IMAGE_PNG, out, size));
    EXPECT_TRUE(log.contains("no pixels to encode"));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(image.decodeImage(K_IMAGE_PNG, nullptr, 0));
}

TEST(KImageCodecs, RoundTripsThroughTheLosslessEncoders) {
    const std::vector<uint32_t> pixels = {rgba(255, 0, 0, 10),  rgba(0, 255, 0, 20),    rgba(0, 0, 255, 30),
                                          rgba(10, 20, 30, 40), rgba(250, 128, 7, 255), rgba(0, 0, 0, 0)};
    struct Case {
        int format;
        bool alpha;
    };
    for (Case c : {Case{K_IMAGE_PNG, true},
                   {K_IMAGE_PNG, false},
                   {K_IMAGE_TGA, true},
                   {K_IMAGE_TGA, false},
                   {K_IMAGE_BMP, true},
                   {K_IMAGE_BMP, false}}) {
        KImage source;
        fill(source, 3, 2, pixels, c.alpha);
        unsigned char* data = nullptr;
        long size = 0;
        ASSERT_TRUE(source.encodeImage(c.format, data, size)) << c.format;
        KImage copy;
        const bool ok = copy.decodeImage(c.format, data, size);
        delete[] data;
        ASSERT_TRUE(ok) << c.format;
        ASSERT_EQ(copy.getWidth(), 3);
        ASSERT_EQ(copy.getHeight(), 2);
        EXPECT_EQ(copy.hasAlpha(), c.alpha) << c.format;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t want = c.alpha ? pixels[i] : (pixels[i] | 0xFF000000u);
            EXPECT_EQ(copy.getPixels()[i], want) << c.format << " pixel " << i;
        }
    }
}

TEST(KImageCodecs, GifCannotBeEncoded) {
    KImage source;
    fill(source, 1, 1, {rgba(1, 2, 3)});
    LogCapture log;
    unsigned char* data = nullptr;
    long size = 0;
    EXPECT_FALSE(source.encodeImage(K_IMAGE_GIF, data, size));
    EXPECT_TRUE(log.contains("GIF: encoding isn't supported"));
}

TEST(KImageCodecs, AFailedDecodeLeavesTheImageAsItWas) {
    KImage image;
    fill(image, 1, 1, {rgba(1, 2, 3)});
    const uint32_t* before = image.getPixels();
    const Bytes broken = {'B', 'M', 1, 2, 3};
    EXPECT_FALSE(image.decodeImage(K_IMAGE_BMP, broken.data(), long(broken.size())));
    EXPECT_EQ(image.getPixels(), before);
    EXPECT_EQ(image.getWidth(), 1);

    // A good decode replaces the old pixels (the leak check sees the old array go).
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(image.decodeImage(K_IMAGE_TGA, tga.data(), long(tga.size())));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getPixels()[1], rgba(6, 5, 4));
    image.freePixels();
    EXPECT_EQ(image.getPixels(), nullptr);
}

TEST(KImageCodecs, DecodesOnSeveralThreadsAtOnce) {
    // Pictures are decoded on the loading thread while the main thread
    // decodes too: codecs must share nothing between calls.
    GifFrame frame;
    frame.width = 30;
    frame.height = 30;
    frame.interlaced = true;
    for (int i = 0; i < 900; ++i)
        frame.indices.push_back((i * 7 / 13) % 200);
    std::vector<uint32_t> table;
    for (uint32_t i = 0; i < 256; ++i)
        table.push_back(i * 0x010307u);
    PngSpec png;
    png.width = 30;
    png.height = 30;
    png.interlaced = true;
    for (int y = 0; y < 30; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < 90; ++x)
            row.push_back(png_byte(x * y + y));
        png.rows.push_back(row);
    }
    const Bytes files[2] = {makeGif(30, 30, table, 0, {frame}), makePng(png)};
    const int formats[2] = {K_IMAGE_GIF, K_IMAGE_PNG};
    std::vector<uint32_t> reference[2];
    for (int f = 0; f < 2; ++f) {
        Decoded d;
        decode(d, formats[f], files[f]);
        ASSERT_TRUE(d.ok);
        reference[f].assign(d.image.getPixels(), d.image.getPixels() + 900);
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round) {
                const int f = (t + round) % 2;
                Decoded d;
                decode(d, formats[f], files[f]);
                if (!d.ok || !std::equal(reference[f].begin(), reference[f].end(), d.image.getPixels()))
                    ++mismatches;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace

TEST(KImageCodecs, EncodeToFileWritesTheFileOrReportsWhyNot) {
    testsupport::TempFolder dir;
    KImage image;
    image.setPixels(2, 2, true, new uint32_t[4]{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu});
    ASSERT_TRUE(image.encodeToFile(dir.file("out.png").c_str(), K_IMAGE_PNG, "Test", "save"));
    const std::string bytes = testsupport::readFile(dir.file("out.png"));
    KImage back;
    ASSERT_TRUE(
        back.decodeImage(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(bytes.data()), long(bytes.size())));
    EXPECT_EQ(back.getPixels()[3], 0x80FFFFFFu);
    EXPECT_FALSE(image.encodeToFile(dir.file("missing/out.png").c_str(), K_IMAGE_PNG, "Test", "save"));
    EXPECT_FALSE(image.encodeToFile(dir.file("out.gif").c_str(), K_IMAGE_GIF, "Test", "save")); // no GIF encoder
}

namespace {

// Headers of each format announcing width x height; nothing after them is
// needed, since the size is refused before any pixel is read.
Bytes announcing(int format, uint32_t width, uint32_t height) {
    Bytes b;
    switch (format) {
    case K_IMAGE_BMP:
        b.assign(54, 0);
        b[0] = 'B', b[1] = 'M';
        putLE32(b, 10, 54);
        putLE32(b, 14, 40);
        putLE32(b, 18, width);
        putLE32(b, 22, height);
        putLE16(b, 26, 1);
        putLE16(b, 28, 24);
        break;
    case K_IMAGE_TGA:
        b.assign(18, 0);
        b[2] = 2;
        putLE16(b, 12, width);
        putLE16(b, 14, height);
        b[16] = 24;
        break;
    case K_IMAGE_GIF: {
        GifFrame frame;
        frame.indices = {0};
        b = makeGif(int(width), int(height), {rgba(0, 0, 0), rgba(255, 255, 255)}, 0, {frame});
        break;
    }
    case K_IMAGE_PNG: { // the header chunk of a 1 x 1 picture, its checksum made anew
        PngSpec spec;
        spec.rows = {{0, 0, 0}};
        b = makePng(spec);
        const auto be32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
        };
        be32(16, width);
        be32(20, height);
        be32(29, uint32_t(crc32(0, b.data() + 12, 17)));
        break;
    }
    case K_IMAGE_JPG: { // the frame header of a 1 x 1 picture
        b = makeJpeg(1, 1, 1, {128});
        for (size_t i = 2; i + 8 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                b[i + 5] = uint8_t(height >> 8), b[i + 6] = uint8_t(height);
                b[i + 7] = uint8_t(width >> 8), b[i + 8] = uint8_t(width);
                break;
            }
        break;
    }
    default:
        break;
    }
    return b;
}

} // namespace

TEST(KImageCodecs, EveryDecoderRefusesPicturesBeyondTheSizeLimitBeforeMakingThem) {
    EXPECT_TRUE(KImage::checkDecodeSize("Test", 8192, 8192));
    EXPECT_TRUE(KImage::checkDecodeSize("Test", 65536, 1024)); // the same count in another shape
    EXPECT_FALSE(KImage::checkDecodeSize("Test", 8193, 8192));
    EXPECT_FALSE(KImage::checkDecodeSize("Test", 0, 8));
    EXPECT_FALSE(KImage::checkDecodeSize("Test", 8, -1));

    const struct {
        int format;
        const char* codec;
    } codecs[] = {
        {K_IMAGE_BMP, "BMP"}, {K_IMAGE_TGA, "TGA"}, {K_IMAGE_GIF, "GIF"}, {K_IMAGE_PNG, "PNG"}, {K_IMAGE_JPG, "Jpeg"}};
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.codec);
        LogCapture log;
        Decoded small, large;
        decode(small, c.format, announcing(c.format, 1, 1));
        EXPECT_FALSE(log.contains(std::string(c.codec) + ": unsupported")) << "the 1 x 1 header is sound";
        decode(large, c.format, announcing(c.format, 8193, 8192));
        EXPECT_FALSE(large.ok);
        EXPECT_EQ(large.image.getPixels(), nullptr);
        EXPECT_TRUE(log.contains(std::string(c.codec) + ": unsupported picture size 8193x8192")) << log.text();
    }
}

namespace {

// Small sound pictures of every format, made by hand or by the outside
// libraries, for the cut-off test below.
Bytes CutTestPng() {
    PngSpec spec;
    spec.width = 8;
    spec.height = 8;
    for (int y = 0; y < 8; ++y) {
        spec.rows.emplace_back();
        for (int x = 0; x < 24; ++x)
            spec.rows.back().push_back(png_byte(x * 11 + y * 37));
    }
    return makePng(spec);
}

Bytes CutTestJpeg() {
    std::vector<unsigned char> samples;
    for (int i = 0; i < 16 * 16 * 3; ++i)
        samples.push_back(uint8_t(i * 7));
    return makeJpeg(16, 16, 3, samples, 90);
}

Bytes CutTestGif() {
    GifFrame frame;
    frame.width = 8;
    frame.height = 8;
    for (int i = 0; i < 64; ++i)
        frame.indices.push_back((i * 3 + i / 8) % 4);
    return makeGif(8, 8, {rgba(0, 0, 0), rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255)}, 0, {frame});
}

// A 4 x 4 TGA of 24 bits, raw (type 2) or one run-length packet a row (10).
Bytes CutTestTga(bool runLength) {
    Bytes file(18, 0);
    file[2] = runLength ? 10 : 2;
    putLE16(file, 12, 4);
    putLE16(file, 14, 4);
    file[16] = 24;
    for (int y = 0; y < 4; ++y) {
        if (runLength)
            append(file, {0x83, 10 * y, 20, 30});
        else
            for (int x = 0; x < 4; ++x)
                append(file, {x, y, 40});
    }
    return file;
}

// A 4 x 2 BMP: 24 bits (rows of 12 bytes, no padding) or run-length 8 bits
// (a literal run and an end of line, then a run and the end of the bitmap).
Bytes CutTestBmp(bool runLength) {
    if (runLength)
        return makeBmp({4, 2, 8, 1, {}, {0x1E140A, 0x3C3228, 0x5A5046, 0x030201}, {0, 4, 1, 2, 3, 0, 0, 0, 4, 2, 0, 1}});
    Bytes pixels;
    for (int i = 0; i < 24; ++i)
        pixels.push_back(static_cast<unsigned char>(i * 10));
    return makeBmp({4, 2, 24, 0, {}, {}, pixels});
}

size_t CutTestLines(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

// A picture cut short says so in the log, once, whatever its format and
// wherever the cut falls: a picture that still decodes with its missing
// part blank as well as one that cannot be decoded. (A run-length BMP cut
// short decoded without a word.) Cuts keep the signature by which the
// decoder knows its format; the last `spare` bytes, after the last pixel,
// may go without a word.
TEST(KImageCodecs, APictureCutShortIsLoggedOnce) {
    const struct {
        const char* name;
        int format;
        Bytes file;
        size_t signature, spare;
    } pictures[] = {
        {"PNG", K_IMAGE_PNG, CutTestPng(), 1, 0},          {"JPEG", K_IMAGE_JPG, CutTestJpeg(), 1, 0},
        {"GIF", K_IMAGE_GIF, CutTestGif(), 3, 3}, // the end code, the last block's end and the trailer
        {"raw TGA", K_IMAGE_TGA, CutTestTga(false), 1, 0}, {"run-length TGA", K_IMAGE_TGA, CutTestTga(true), 1, 0},
        {"BMP", K_IMAGE_BMP, CutTestBmp(false), 2, 0},     {"run-length BMP", K_IMAGE_BMP, CutTestBmp(true), 2, 0},
    };
    testing::internal::CaptureStderr(); // the JPEG library's own warnings
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        ASSERT_GT(picture.file.size(), picture.signature + picture.spare);
        LogCapture log;
        size_t before = CutTestLines(log.text());
        Decoded whole;
        decode(whole, picture.format, picture.file);
        ASSERT_TRUE(whole.ok);
        EXPECT_EQ(CutTestLines(log.text()), before) << "the whole picture is not logged\n" << log.text();
        for (size_t length = picture.signature; length < picture.file.size(); ++length) {
            // A copy of its own, so that a read past the cut is caught.
            Decoded cut;
            decode(cut, picture.format, Bytes(picture.file.begin(), picture.file.begin() + long(length)));
            const std::string text = log.text();
            const size_t lines = CutTestLines(text) - before;
            before += lines;
            if (length < picture.file.size() - picture.spare)
                EXPECT_EQ(lines, 1u) << "cut to " << length << " of " << picture.file.size() << " bytes\n"
                                     << text.substr(text.size() - std::min<size_t>(text.size(), 400));
            else
                EXPECT_LE(lines, 1u) << "cut to " << length << " of " << picture.file.size() << " bytes";
        }
    }
    testing::internal::GetCapturedStderr();
}
