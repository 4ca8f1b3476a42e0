#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::desktop {

// A decoded window icon: width x height pixels alpha << 24 | blue << 16 |
// green << 8 | red, top row first.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Decodes the first image of an icon file held in memory. Bitmap images of
// 24 or 32 bits per pixel are understood (24-bit ones take their
// transparency from the mask that follows them); anything else, or a file
// that is short or inconsistent, gives false.
bool decodeIcon(const uint8_t* data, size_t size, IconImage& out);

} // namespace plat::desktop
