/*
 * Intersects rectangles axis by axis, from the later start to the earlier end: x 0 width 10 and x
 * 6 width 8 give x 6, width 4.
 */
#include "framework/graphics/Rect.h"

#include <algorithm>

namespace Quill {

Rect Rect::Intersection(const Rect& other) const {
    const int left = std::max(x, other.x);
    const int w = std::min(x + width, other.x + other.width) - left;
    if (w < 0)
        return Rect();
    const int top = std::max(y, other.y);
    const int h = std::min(y + height, other.y + other.height) - top;
    if (h < 0)
        return Rect();
    return Rect(left, top, w, h);
}

} // namespace Quill
