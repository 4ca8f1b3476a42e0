#pragma once

#include <theora/codec.h>

#include <cstdint>
#include <string>

namespace testsupport {

struct YCbCr {
    uint8_t y, cb, cr;
};

// Frame k of a test movie is one solid colour from this list (repeating).
extern const YCbCr kMovieColours[4];

// The pixel value the player makes of a colour, in the test's own
// arithmetic (double precision), for comparison with a tolerance.
uint32_t expectedMoviePixel(const YCbCr& c);

// True when every channel of the two pixels differs by at most tolerance.
bool pixelsNear(uint32_t a, uint32_t b, int tolerance);

// An Ogg Theora movie of solid-colour frames, encoded with libtheora.
std::string encodeTestMovie(int width, int height, th_pixel_fmt format, int frames, int fpsNum = 25, int fpsDen = 1);

} // namespace testsupport
