#pragma once

#include <cstdint>

// Pixel formats of the software device and the conversions between their
// stored layout and the 32-bit colour the rasteriser works in. The codes are
// the ones the engine logs and passes around, so both device faces share them.
namespace plat::softgpu {

enum class Format : int32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
};

// The rasteriser's colour: alpha << 24 | red << 16 | green << 8 | blue.
using Argb = uint32_t;

// One 8-bit channel of a colour: shift 24 for alpha, 16 red, 8 green, 0 blue.
inline uint32_t argbChannel(Argb c, int shift) {
    return (c >> shift) & 255;
}

int bytesPerPixel(Format format);
bool isColorFormat(Format format);
bool isDepthFormat(Format format);
bool formatHasAlpha(Format format);
// Depth bits of a depth format (0 for colour formats).
int depthBits(Format format);

// Reads one stored texel as a colour; formats without alpha read as opaque.
Argb decodePixel(Format format, const uint8_t* texel);
// Stores a colour in the format's layout (channels truncated to their bits).
void encodePixel(Format format, Argb color, uint8_t* texel);
// The colour a render target of this format keeps after storing and reading
// back: 16-bit targets lose their low bits, formats without alpha read opaque.
Argb quantize(Format format, Argb color);

} // namespace plat::softgpu
