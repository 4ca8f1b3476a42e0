/*
 * Checks pixel formats by encoding one colour into each, comparing the raw bytes and decoding them
 * again, then spot-checks the size, depth and alpha queries.
 */
#include "platform/softgpu/core/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace plat::softgpu;

TEST(SoftGpuPixelFormat, StoredLayoutsAndTheirReadBack) {
    struct Case {
        Format format;
        uint32_t stored; // 0x80123456 as the format stores it
        Argb readBack;   // and as it reads back
    };
    // In R5G6B5, channels 0x12, 0x34 and 0x56 become 2, 13 and 10, packed as 0x11AA; the 10 reads
    // back as 0x52.
    const Case cases[] = {
        {Format::A8R8G8B8, 0x80123456u, 0x80123456u}, {Format::X8R8G8B8, 0x80123456u, 0xFF123456u},
        {Format::R8G8B8, 0x123456u, 0xFF123456u},     {Format::R5G6B5, 0x11AAu, 0xFF103452u},
        {Format::X1R5G5B5, 0x88CAu, 0xFF103152u},     {Format::A1R5G5B5, 0x88CAu, 0xFF103152u},
        {Format::A4R4G4B4, 0x8135u, 0x88113355u},
    };
    for (const Case& c : cases) {
        uint8_t bytes[4] = {};
        encodePixel(c.format, 0x80123456u, bytes);
        uint32_t stored = 0;
        // Bytes beyond the pixel's size stay zero; comparing as an integer assumes a little-endian
        // host.
        std::memcpy(&stored, bytes, size_t(bytesPerPixel(c.format)));
        EXPECT_EQ(stored, c.stored) << int(c.format);
        EXPECT_EQ(decodePixel(c.format, bytes), c.readBack) << int(c.format);
        // Quantizing must equal an encode followed by a decode.
        EXPECT_EQ(quantize(c.format, 0x80123456u), c.readBack) << int(c.format);
    }
    uint8_t bytes[2];
    encodePixel(Format::A1R5G5B5, 0x7FFFFFFFu, bytes); // alpha below one half: transparent
    // Alpha 0x7F clears the bit that 0x80 set above, but white survives.
    EXPECT_EQ(decodePixel(Format::A1R5G5B5, bytes), 0x00FFFFFFu);
}

TEST(SoftGpuPixelFormat, FormatProperties) {
    EXPECT_EQ(bytesPerPixel(Format::R8G8B8), 3);
    EXPECT_EQ(bytesPerPixel(Format::D16), 2);
    // Stencil bits are not counted.
    EXPECT_EQ(depthBits(Format::D15S1), 15);
    EXPECT_EQ(depthBits(Format::D24X4S4), 24);
    EXPECT_TRUE(isDepthFormat(Format::D32));
    EXPECT_FALSE(isColorFormat(Format::D32));
    EXPECT_TRUE(formatHasAlpha(Format::A4R4G4B4));
    EXPECT_FALSE(formatHasAlpha(Format::X1R5G5B5));
}
