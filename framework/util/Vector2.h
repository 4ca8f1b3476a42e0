#pragma once

#include <cmath>

namespace Quill {

struct Vector2 {
    float x = 0, y = 0;

    Vector2() = default;
    Vector2(float xIn, float yIn) : x(xIn), y(yIn) {}

    // The unit vector of the same direction; the zero vector stays zero.
    Vector2 Normalize() const {
        const float length = std::sqrt(x * x + y * y);
        return length == 0 ? *this : Vector2(x / length, y / length);
    }
};

} // namespace Quill
