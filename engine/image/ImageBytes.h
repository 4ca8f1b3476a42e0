#pragma once

#include <cstdint>

// What the image handlers share: the little-endian fields of the file
// formats, and the opaque pixel in the decoded layout (red in the low byte,
// alpha in the high one).
namespace kimage {

inline uint32_t readU32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int readU16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
inline uint32_t opaque(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | (b << 16) | (g << 8) | r;
}

} // namespace kimage
