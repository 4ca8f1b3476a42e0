/*
 * Converts texels between their stored layouts and 32-bit ARGB, and answers size, alpha and depth
 * questions about a format. decodePixel and encodePixel are a pair: a layout changed in one must
 * change in the other, and quantize runs both to find the colour that survives storage. Nothing
 * here keeps state. Formats that a switch does not name yield zero, or in encodePixel no write at
 * all.
 */
#include "platform/softgpu/core/PixelFormat.h"

#include <cstring>

namespace plat::softgpu {

namespace {

// Widens an n-bit channel to 8 bits by repeating its top bits, so that the
// largest stored value reads back as 255.
inline uint32_t expand5(uint32_t v) {
    return (v << 3) | (v >> 2);
}
// Six bits need only their top two repeated: 32 becomes 128 | 2 = 130.
inline uint32_t expand6(uint32_t v) {
    return (v << 2) | (v >> 4);
}
inline uint32_t expand4(uint32_t v) {
    return (v << 4) | v;
}

// Copied bytewise, because a texel pointer need not be aligned for a 16-bit load.
inline uint16_t read16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void write16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

} // namespace

int bytesPerPixel(Format format) {
    switch (format) {
    case Format::R8G8B8:
        return 3;
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::D32:
    case Format::D24S8:
    case Format::D24X8:
    case Format::D24X4S4:
        return 4;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::D16:
    case Format::D15S1:
        return 2;
    default:
        return 0;
    }
}

// Relies on the colour codes filling 20 to 26 without a gap; a colour format numbered elsewhere
// would be missed.
bool isColorFormat(Format format) {
    const int code = static_cast<int>(format);
    return code >= 20 && code <= 26;
}

bool isDepthFormat(Format format) {
    return depthBits(format) != 0;
}

bool formatHasAlpha(Format format) {
    return format == Format::A8R8G8B8 || format == Format::A1R5G5B5 || format == Format::A4R4G4B4;
}

int depthBits(Format format) {
    switch (format) {
    case Format::D16:
        return 16;
    case Format::D15S1:
        return 15;
    case Format::D24X8:
    case Format::D24S8:
    case Format::D24X4S4:
        return 24;
    case Format::D32:
        return 32;
    default:
        return 0;
    }
}

Argb decodePixel(Format format, const uint8_t* p) {
    switch (format) {
    case Format::A8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case Format::X8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v | 0xFF000000u;
    }
    case Format::R8G8B8:
        return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case Format::R5G6B5: {
        const uint32_t v = read16(p);
        return 0xFF000000u | expand5(v >> 11) << 16 | expand6((v >> 5) & 63) << 8 | expand5(v & 31);
    }
    case Format::X1R5G5B5:
    case Format::A1R5G5B5: {
        const uint32_t v = read16(p);
        // The single alpha bit widens to 0 or 255; for X1R5G5B5 its stored value is ignored.
        const uint32_t a = (format == Format::X1R5G5B5 || (v & 0x8000)) ? 0xFF000000u : 0;
        return a | expand5((v >> 10) & 31) << 16 | expand5((v >> 5) & 31) << 8 | expand5(v & 31);
    }
    case Format::A4R4G4B4: {
        const uint32_t v = read16(p);
        return expand4(v >> 12) << 24 | expand4((v >> 8) & 15) << 16 | expand4((v >> 4) & 15) << 8 | expand4(v & 15);
    }
    default:
        return 0;
    }
}

void encodePixel(Format format, Argb c, uint8_t* p) {
    const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        // The alpha byte is stored as given even for X8R8G8B8, since decodePixel overrides it.
        std::memcpy(p, &c, 4);
        break;
    case Format::R8G8B8:
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
        break;
    case Format::R5G6B5:
        write16(p, uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)));
        break;
    case Format::X1R5G5B5:
        write16(p, uint16_t(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)));
        break;
    case Format::A1R5G5B5:
        // Alpha keeps only its top bit: 128 and above store 1, 127 and below store 0.
        write16(p, uint16_t((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)));
        break;
    case Format::A4R4G4B4:
        write16(p, uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)));
        break;
    default:
        break;
    }
}

Argb quantize(Format format, Argb color) {
    if (format == Format::A8R8G8B8)
        return color;
    if (format == Format::X8R8G8B8 || format == Format::R8G8B8)
        return color | 0xFF000000u;
    // R5G6B5, for example, turns 0x80123456 into 0xFF103452. For a format neither function
    // handles, texel stays unwritten, but decodePixel returns 0 without reading it.
    uint8_t texel[4];
    encodePixel(format, color, texel);
    return decodePixel(format, texel);
}

} // namespace plat::softgpu
