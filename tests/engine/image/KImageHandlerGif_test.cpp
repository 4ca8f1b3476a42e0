/*
 * Checks GIF decoding against files assembled by makeGif from GifFrame descriptions, with a few
 * streams altered or written byte by byte. The tests cover LZW data, canvas size, interlacing, the
 * choice of colour table and damaged input. Damage before the image data starts makes decoding
 * fail without pixels, whereas damage inside that data still succeeds and leaves the background
 * colour in the pixels not reached.
 */
#include "engine/image/KImageHandlerGif.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// Serves as both the file's global table and the expected pixels, so an index can be looked up
// here directly.
const std::vector<uint32_t> kTable = {rgba(255, 0, 0), rgba(0, 255, 0), rgba(0, 0, 255), rgba(9, 9, 9)};

uint32_t grey(int level) {
    return rgba(uint32_t(level), uint32_t(level), uint32_t(level));
}

TEST(KImageHandlerGif, DecodesCompressedRunsAndRepeats) {
    // Long repeats exercise table strings and the code-width growth.
    GifFrame frame;
    frame.width = 40;
    frame.height = 30;
    // Stretches of seven equal indices alternate with fourteen changing ones: i = 0 to 6 give 3,
    // then i = 7 gives 49 / 5 = 9, and 9 % 4 = 1.
    for (int i = 0; i < 40 * 30; ++i)
        frame.indices.push_back((i / 7) % 3 == 0 ? 3 : (i * i / 5) % 4);
    Decoded d;
    decode(d, K_IMAGE_GIF, makeGif(40, 30, kTable, 0, {frame}));
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.image.hasAlpha());
    ASSERT_EQ(d.image.getWidth(), 40);
    ASSERT_EQ(d.image.getHeight(), 30);
    for (int i = 0; i < 40 * 30; ++i)
        ASSERT_EQ(d.image.getPixels()[i], kTable[size_t(frame.indices[size_t(i)])]) << i;
}

TEST(KImageHandlerGif, GrowsTheCanvasToHoldAnImageBeyondTheScreen) {
    GifFrame frame;
    frame.left = 5;
    frame.top = 5;
    frame.width = 10;
    frame.height = 10;
    frame.indices.assign(100, 1);
    Decoded d;
    // The screen is 10 x 10 with background index 2, but the frame starts at 5,5 and is 10 wide
    // and high, so the canvas must reach 5 + 10 = 15 both ways. Pixels outside the frame take the
    // background colour.
    decode(d, K_IMAGE_GIF, makeGif(10, 10, kTable, 2, {frame}));
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.image.getWidth(), 15);
    ASSERT_EQ(d.image.getHeight(), 15);
    EXPECT_EQ(d.at(0, 0), kTable[2]);
    EXPECT_EQ(d.at(14, 4), kTable[2]);
    EXPECT_EQ(d.at(4, 14), kTable[2]);
    EXPECT_EQ(d.at(5, 5), kTable[1]);
    EXPECT_EQ(d.at(14, 14), kTable[1]);
}

TEST(KImageHandlerGif, PlacesInterlacedRowsInPassOrder) {
    GifFrame frame;
    frame.width = 1;
    frame.height = 8;
    frame.interlaced = true;
    frame.indices = {0, 10, 20, 30, 40, 50, 60, 70};
    Decoded d;
    // No colour table: indices read as grey levels.
    decode(d, K_IMAGE_GIF, makeGif(1, 8, {}, 0, {frame}));
    ASSERT_TRUE(d.ok);
    // Entry i is the picture row of the i-th stored row. The passes take row 0, then 4, then 2 and
    // 6, then the odd rows.
    const int rowOfStored[8] = {0, 4, 2, 6, 1, 3, 5, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.at(0, rowOfStored[i]), grey(i * 10)) << i;
}

TEST(KImageHandlerGif, TakesTheFirstImageAfterExtensionsOpaque) {
    GifFrame first;
    first.width = 2;
    first.indices = {0, 3};
    // The frame's own table must win over the global one: index 3 is rgba(4, 4, 4) here and
    // rgba(9, 9, 9) in kTable.
    first.localTable = {rgba(1, 1, 1), rgba(2, 2, 2), rgba(3, 3, 3), rgba(4, 4, 4)};
    GifFrame second;
    second.width = 2;
    second.indices = {1, 1};
    // A graphic control block naming index 0 transparent, then a comment.
    Bytes extensions = {0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x21, 0xFE, 3, 'h', 'i', '!', 0};
    Decoded d;
    decode(d, K_IMAGE_GIF, makeGif(2, 1, kTable, 0, {first, second}, extensions));
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.image.hasAlpha());
    EXPECT_EQ(d.at(0, 0), rgba(1, 1, 1));
    EXPECT_EQ(d.at(1, 0), rgba(4, 4, 4));
}

TEST(KImageHandlerGif, KeepsWhatWasDecodedBeforeABadCode) {
    Bytes file = makeGif(3, 1, kTable, 3, {});
    // The end byte 0x3B is taken off so that a hand-written image can follow, and is added back
    // after the image data.
    file.pop_back(); // trailer
    append(file, {0x2C, 0, 0, 0, 0, 3, 0, 1, 0, 0, 2});
    // Codes of 3 bits: clear (4), 1, then 7 while the next free code is 6.
    const uint32_t codes = 4 | (1 << 3) | (7 << 6);
    append(file, {2, int(codes & 255), int(codes >> 8), 0, 0x3B});
    file.resize(file.size() + 16, 0); // room the table check asks for
    LogCapture log;
    Decoded d;
    decode(d, K_IMAGE_GIF, file);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(log.contains("GIF: invalid LZW code"));
    EXPECT_EQ(d.at(0, 0), kTable[1]);
    EXPECT_EQ(d.at(1, 0), kTable[3]);
    EXPECT_EQ(d.at(2, 0), kTable[3]);
}

TEST(KImageHandlerGif, RejectsFilesWithoutAnImage) {
    GifFrame frame;
    frame.indices = {0};
    const Bytes good = makeGif(1, 1, kTable, 0, {frame});
    Bytes noImage = makeGif(1, 1, kTable, 0, {});
    Bytes unknownBlock = makeGif(1, 1, kTable, 0, {}, {0x99});
    Bytes shortTable = good;
    // Header and screen descriptor take 13 bytes and the four table entries 12, so 20 bytes end
    // inside the table.
    shortTable.resize(20);
    // The comment block announces 5 bytes but holds one, and removing the trailer lets the file
    // end there.
    Bytes openExtension = makeGif(1, 1, {}, 0, {}, {0x21, 0xFE, 5, 'a'});
    openExtension.pop_back();
    // 12 bytes are one short of the fixed header, and 30 bytes end inside the image descriptor
    // that starts at 25.
    const Bytes cases[] = {{},
                           Bytes(good.begin(), good.begin() + 12),
                           {'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                           noImage,
                           unknownBlock,
                           shortTable,
                           openExtension,
                           Bytes(good.begin(), good.begin() + 30)};
    for (const Bytes& bytes : cases) {
        Decoded d;
        decode(d, K_IMAGE_GIF, bytes);
        EXPECT_FALSE(d.ok) << bytes.size();
        EXPECT_EQ(d.image.getPixels(), nullptr);
    }
}

TEST(KImageHandlerGif, ImageDataCutShortLeavesTheBackground) {
    GifFrame frame;
    frame.width = 20;
    frame.height = 20;
    for (int i = 0; i < 400; ++i)
        frame.indices.push_back(i % 4);
    Bytes file = makeGif(20, 20, kTable, 3, {frame});
    file.resize(file.size() - 20);
    Decoded d;
    decode(d, K_IMAGE_GIF, file);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.at(1, 0), kTable[1]);
    // Pixel 18,19 is number 398, whose own index would be 398 % 4 = 2. Seeing entry 3 therefore
    // proves it is background; the last pixel, 399, could not tell the two apart.
    EXPECT_EQ(d.at(18, 19), kTable[3]);
}

} // namespace
