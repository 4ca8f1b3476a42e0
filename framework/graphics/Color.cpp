#include "framework/graphics/Color.h"

namespace Quill {

const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);

Color::Color(uint32_t packed)
    : red(int(packed >> 16 & 255)), green(int(packed >> 8 & 255)), blue(int(packed & 255)), alpha(int(packed >> 24)) {
    if (alpha == 0)
        alpha = 255;
}

Color::Color(uint32_t packed, int a)
    : red(int(packed >> 16 & 255)), green(int(packed >> 8 & 255)), blue(int(packed & 255)), alpha(a) {}

int Color::ToInt() const {
    // Unsigned so the spill of an out-of-range channel is plain bit arithmetic.
    uint32_t v = uint32_t(alpha);
    v = v << 8 | uint32_t(red);
    v = v << 8 | uint32_t(green);
    v = v << 8 | uint32_t(blue);
    return static_cast<int>(v);
}

} // namespace Quill
