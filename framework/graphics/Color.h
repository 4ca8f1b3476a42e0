#pragma once

#include <cstdint>

namespace Quill {

// A colour of four integer channels, each meant to lie in 0..255 (alpha 255
// is opaque). Nothing is clamped. Packed form: 0xAARRGGBB.
class Color {
public:
    int red = 0, green = 0, blue = 0, alpha = 255;

    static const Color Black;
    static const Color White;

    Color() = default;
    Color(int r, int g, int b) : red(r), green(g), blue(b) {}
    Color(int r, int g, int b, int a) : red(r), green(g), blue(b), alpha(a) {}
    // A zero alpha byte reads as opaque, so 0xRRGGBB values work unchanged.
    explicit Color(uint32_t packed);
    // The colour bytes of packed with the alpha given apart (not masked).
    Color(uint32_t packed, int a);

    // The colour part of another colour, made opaque.
    static Color Opaque(const Color& other) { return Color(other.red, other.green, other.blue); }

    int GetRed() const { return red; }
    int GetGreen() const { return green; }
    int GetBlue() const { return blue; }
    int GetAlpha() const { return alpha; }

    // Channels are combined by OR without masking: values outside 0..255
    // spill into the neighbouring byte.
    int ToInt() const;

    bool operator==(const Color& other) const = default;
};

} // namespace Quill
