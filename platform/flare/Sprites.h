#pragma once

// The particle shapes. The library draws its sprites itself instead of
// reading pictures: each is a white (or grey-shaded) shape with soft,
// anti-aliased edges that the particle's colour tints. Grey pixels read the
// same whichever byte order the device takes them in.

#include "platform/flare/EffectDesc.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace FlareParticles {

const char* SpriteName(Sprite sprite);
// False for an unknown name.
bool SpriteFromName(std::string_view name, Sprite& out);

// Side of the sprite's square texture in pixels.
int SpriteSize(Sprite sprite);

// The sprite's pixels, SpriteSize squared, top row first, 0xAARRGGBB with
// equal colour bytes and straight (not premultiplied) alpha.
std::vector<uint32_t> RasteriseSprite(Sprite sprite);

} // namespace FlareParticles
