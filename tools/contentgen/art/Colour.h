#pragma once

#include <cstdint>

namespace art {

// A colour with channels 0..1, not premultiplied.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB.
constexpr Colour hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Colour mix(Colour a, Colour b, double t);
Colour withAlpha(Colour c, double alpha);
// Towards white or black by the fraction.
Colour lighter(Colour c, double amount);
Colour darker(Colour c, double amount);
// The one shadow tone of a base: about 25% darker, shifted toward violet.
Colour shadowTone(Colour base);
// The one highlight of a base: about 30% lighter.
Colour highlightTone(Colour base);
// Keeps the lightness and scales the saturation (backgrounds use 0.7).
Colour saturate(Colour c, double factor);

// The palette every picture draws from. Shadows and highlights are derived
// with shadowTone() and highlightTone(), never picked by hand.
namespace palette {
constexpr Colour outline = hex(0x3b2a20);
constexpr Colour woodWarm = hex(0xb5713d);
constexpr Colour woodDark = hex(0x8a5530);
constexpr Colour wallCream = hex(0xf3e3c3);
constexpr Colour wallMint = hex(0xbfe3c8);
constexpr Colour wallPeach = hex(0xf6c6a0);
constexpr Colour sky = hex(0xa9d8f0);
constexpr Colour bun = hex(0xe7a94f);
constexpr Colour patty = hex(0x7a4125);
constexpr Colour lettuce = hex(0x77c043);
constexpr Colour tomato = hex(0xe4483b);
constexpr Colour cheese = hex(0xf7c948);
// Red onion: a violet skin round pale rings.
constexpr Colour onion = hex(0x9c4f9a);
constexpr Colour onionFlesh = hex(0xf4e4f1);
constexpr Colour icePink = hex(0xf9c5d5);
constexpr Colour iceVanilla = hex(0xfff1b8);
constexpr Colour iceBlue = hex(0xc8e6ff);
constexpr Colour juice = hex(0xff9b3d);
constexpr Colour tea = hex(0xc48a4a);
constexpr Colour metal = hex(0xaeb6bf);
constexpr Colour metalShine = hex(0xe8edf1);
constexpr Colour enamel = hex(0xe25b45);
constexpr Colour gold = hex(0xf4b63a);
constexpr Colour silver = hex(0xc9d1d9);
constexpr Colour panel = hex(0x5a3b27);
constexpr Colour paper = hex(0xf7e6c4);
constexpr Colour moodGood = hex(0x5cc15c);
constexpr Colour moodMiddle = hex(0xf2c230);
constexpr Colour moodBad = hex(0xe0523f);
constexpr Colour white = hex(0xffffff);
constexpr Colour skin = hex(0xf5c9a4);
constexpr Colour skinTan = hex(0xd9a273);
constexpr Colour skinDeep = hex(0x9c6a45);
constexpr Colour hairTavi = hex(0xe0652b);
constexpr Colour apronGreen = hex(0x5fae4e);
constexpr Colour shirtCream = hex(0xf6ecd6);
constexpr Colour uniformBlue = hex(0x4f86c6);
constexpr Colour uniformViolet = hex(0x9a6cc4);
constexpr Colour uniformYellow = hex(0xf2cf4a);
} // namespace palette

} // namespace art
