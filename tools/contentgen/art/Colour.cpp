/*
 * Blends colours channel by channel. The tone helpers all come down to mix(), which does not
 * clamp, so fractions outside 0..1 can leave the channel range.
 */
#include "art/Colour.h"

#include <algorithm>
#include <cmath>

namespace art {

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour withAlpha(Colour c, double alpha) {
    c.a = alpha;
    return c;
}

Colour lighter(Colour c, double amount) {
    // White takes the colour's own alpha, so the blend leaves opacity unchanged.
    return mix(c, {1, 1, 1, c.a}, amount);
}

Colour darker(Colour c, double amount) {
    return mix(c, {0, 0, 0, c.a}, amount);
}

Colour shadowTone(Colour base) {
    // Darken, then lean the hue toward a cool violet so shadows never look muddy.
    const Colour dark = darker(base, 0.25);
    return mix(dark, {0.36, 0.26, 0.52, base.a}, 0.15);
}

Colour highlightTone(Colour base) {
    return lighter(base, 0.30);
}

Colour saturate(Colour c, double factor) {
    const double grey = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    // Factors above 1 can overshoot, hence the clamp.
    auto channel = [&](double v) { return std::clamp(grey + (v - grey) * factor, 0.0, 1.0); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

} // namespace art
