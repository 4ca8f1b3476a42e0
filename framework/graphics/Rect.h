#pragma once

namespace Quill {

// Covers the columns x .. x + width - 1 and the rows y .. y + height - 1; a
// width or height of 0 or less is empty.
class Rect {
public:
    int x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(int xIn, int yIn, int w, int h) : x(xIn), y(yIn), width(w), height(h) {}

    // The common part; all zero when the two do not meet. Rectangles that
    // only touch give a zero-width (or zero-height) strip at the shared edge.
    Rect Intersection(const Rect& other) const;

    bool operator==(const Rect& other) const = default;
};

} // namespace Quill
