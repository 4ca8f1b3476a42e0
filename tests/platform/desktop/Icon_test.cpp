/*
 * Checks the icon decoder on files built byte by byte in memory, so that every expected pixel can
 * be traced to the bytes that made it. makeIcon writes the headers through put16 and put32, lowest
 * byte first, then the colour rows and the mask. One test decodes both depths; the other damages a
 * good file and expects a refusal.
 */
#include "platform/desktop/Icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A one-image icon file of 2 x 2 pixels: bottom row blue then green, top row
// red then white; a 24-bit image masks its top-right pixel.
std::vector<uint8_t> makeIcon(int bits) {
    std::vector<uint8_t> pixels;
    const uint8_t bgra[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {255, 255, 255, 0}};
    // Each row is padded to a multiple of four bytes: at 24 bits two pixels take 6 bytes and get 2
    // more, at 32 bits they take 8 and get none.
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 2; ++x)
            pixels.insert(pixels.end(), bgra[row * 2 + x], bgra[row * 2 + x] + bits / 8);
        while (pixels.size() % 4)
            pixels.push_back(0);
    }
    const uint8_t maskRows[8] = {0, 0, 0, 0, 0x40, 0, 0, 0}; // bottom row clear, top row's second pixel set
    pixels.insert(pixels.end(), maskRows, maskRows + 8);

    std::vector<uint8_t> file;
    put16(file, 0);
    put16(file, 1);
    put16(file, 1);
    file.insert(file.end(), {2, 2, 0, 0});
    put16(file, 1);
    put16(file, uint32_t(bits));
    put32(file, uint32_t(40 + pixels.size()));
    // The bitmap starts at byte 22, after 6 bytes of file header and 16 of directory entry.
    put32(file, 22);
    put32(file, 40);
    put32(file, 2);
    put32(file, 4); // colour rows and mask rows
    put16(file, 1);
    put16(file, uint32_t(bits));
    for (int i = 0; i < 6; ++i)
        put32(file, 0);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

TEST(WindowIcon, DecodesTheFirstBitmapTopRowFirst) {
    plat::desktop::IconImage icon;
    auto file = makeIcon(32);
    ASSERT_TRUE(plat::desktop::decodeIcon(file.data(), file.size(), icon));
    ASSERT_EQ(icon.width, 2);
    ASSERT_EQ(icon.height, 2);
    EXPECT_EQ(icon.pixels[0], 0xFF0000FFu); // red: the top row is stored last
    EXPECT_EQ(icon.pixels[1], 0x00FFFFFFu); // white, transparent by its alpha
    EXPECT_EQ(icon.pixels[2], 0xFFFF0000u); // blue
    EXPECT_EQ(icon.pixels[3], 0x8000FF00u);

    file = makeIcon(24);
    ASSERT_TRUE(plat::desktop::decodeIcon(file.data(), file.size(), icon));
    EXPECT_EQ(icon.pixels[0] >> 24, 255u);
    EXPECT_EQ(icon.pixels[1] >> 24, 0u); // masked
    EXPECT_EQ(icon.pixels[3] >> 24, 255u);
}

TEST(WindowIcon, RefusesShortOrUnknownFiles) {
    plat::desktop::IconImage icon;
    const auto good = makeIcon(32);
    // The good file has 22 + 40 + 16 + 8 = 86 bytes, so the last cut loses one byte of the mask.
    for (size_t cut : {size_t(0), size_t(5), size_t(30), good.size() - 1}) {
        std::vector<uint8_t> shorter(good.begin(), good.begin() + long(cut));
        EXPECT_FALSE(plat::desktop::decodeIcon(shorter.data(), shorter.size(), icon)) << cut;
    }
    auto eightBit = makeIcon(32);
    // The bit count lies 14 bytes into the bitmap header, after three 32-bit fields and one 16-bit
    // field.
    eightBit[22 + 14] = 8;
    EXPECT_FALSE(plat::desktop::decodeIcon(eightBit.data(), eightBit.size(), icon));
    auto pngInside = makeIcon(32);
    pngInside[22] = 0x89;
    EXPECT_FALSE(plat::desktop::decodeIcon(pngInside.data(), pngInside.size(), icon));
}

} // namespace
