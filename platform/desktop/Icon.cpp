/*
 * Decodes the first image of an in-memory icon into packed pixels. The two little-endian readers
 * pick fields out of the raw bytes, and the decoder checks the directory, the bitmap header and
 * the room for pixel rows in that order, so each read stays within bounds already proven. Only
 * then does it fill the output, turning the bottom-up rows over.
 */
#include "platform/desktop/Icon.h"

namespace plat::desktop {
namespace {

uint32_t read16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t read32(const uint8_t* p) {
    return read16(p) | read16(p + 2) << 16;
}

constexpr int kMaxSide = 256;

} // namespace

bool decodeIcon(const uint8_t* data, size_t size, IconImage& out) {
    // Cleared before any check, so a refused icon leaves an empty image rather than an earlier
    // one.
    out = IconImage{};
    // Directory: reserved 0, type 1, count; then 16-byte entries.
    if (!data || size < 6 + 16 || read16(data) != 0 || read16(data + 2) != 1 || read16(data + 4) == 0)
        return false;
    const uint8_t* entry = data + 6;
    const uint32_t imageSize = read32(entry + 8);
    const uint32_t offset = read32(entry + 12);
    // Testing offset first keeps size - offset from wrapping. The 40-byte minimum covers the
    // header fields read below.
    if (offset > size || imageSize > size - offset || imageSize < 40)
        return false;
    const uint8_t* dib = data + offset;
    const uint32_t headerSize = read32(dib);
    const int32_t width = int32_t(read32(dib + 4));
    const int32_t doubledHeight = int32_t(read32(dib + 8));
    const uint32_t bits = read16(dib + 14);
    const uint32_t compression = read32(dib + 16);
    // The height counts the colour rows and the mask rows.
    const int32_t height = doubledHeight / 2;
    if (headerSize < 40 || headerSize > imageSize || width <= 0 || width > kMaxSide || height <= 0 ||
        height > kMaxSide || compression != 0 || (bits != 24 && bits != 32))
        return false;
    // Colour rows are padded to 4 bytes: 17 pixels of 24 bits take 51 bytes, stored as 52. Mask
    // rows hold one bit per pixel, padded likewise, so 33 pixels take 8 bytes.
    const size_t colourStride = (size_t(width) * bits / 8 + 3) & ~size_t(3);
    const size_t maskStride = (size_t(width + 31) / 32) * 4;
    const size_t colourBytes = colourStride * size_t(height);
    const bool hasMask = imageSize - headerSize >= colourBytes + maskStride * size_t(height);
    if (imageSize - headerSize < colourBytes || (bits == 24 && !hasMask))
        return false;
    const uint8_t* colour = dib + headerSize;
    const uint8_t* mask = colour + colourBytes;

    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        // Rows are stored bottom first.
        const uint8_t* row = colour + colourStride * size_t(height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * bits / 8;
            uint32_t alpha = bits == 32 ? p[3] : 255u;
            // The leftmost pixel is the top bit of its mask byte: x = 10 tests 0x20 in byte 1. A
            // set bit means transparent.
            if (bits == 24 && (mask[maskStride * size_t(height - 1 - y) + size_t(x / 8)] & (0x80 >> (x % 8))))
                alpha = 0;
            out.pixels[size_t(y) * size_t(width) + size_t(x)] =
                alpha << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    return true;
}

} // namespace plat::desktop
