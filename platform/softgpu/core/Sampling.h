#pragma once

#include "platform/softgpu/core/Raster.h"

#include <cmath>
#include <cstddef>

// Texture sampling and the texture-stage colour combiner, per pixel. The
// rasteriser's fast spans bypass these for the common blits; everything else
// goes through them.
namespace plat::softgpu {

// Texel position in 1/256 texel steps, as the sampler snaps coordinates:
// halves round away from zero. The half takes the position's sign without a
// branch, which lets the rows of a blit be worked out back to back.
inline int64_t snapTexel(double texels) {
    const double scaled = texels * 256.0;
    return static_cast<int64_t>(scaled + std::copysign(0.5, scaled));
}

int addressTexel(Address mode, int64_t i, int size); // -1 for border

inline Argb texelAt(const TextureLevel& level, const SamplerSetup& s, int64_t x, int64_t y) {
    if (x >= 0 && x < level.width && y >= 0 && y < level.height)
        return level.pixels[size_t(y) * level.width + size_t(x)];
    const int ix = addressTexel(s.u, x, level.width);
    const int iy = addressTexel(s.v, y, level.height);
    if (ix < 0 || iy < 0)
        return 0; // border colour: transparent black
    return level.pixels[size_t(iy) * level.width + ix];
}

// Weights in 1/256 steps; exact for weights 0 and 256.
inline Argb bilinear(Argb c00, Argb c10, Argb c01, Argb c11, uint32_t fx, uint32_t fy) {
    Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t top = ((c00 >> shift) & 255) * (256 - fx) + ((c10 >> shift) & 255) * fx;
        const uint32_t bottom = ((c01 >> shift) & 255) * (256 - fx) + ((c11 >> shift) & 255) * fx;
        out |= ((top * (256 - fy) + bottom * fy + 32768) >> 16) << shift;
    }
    return out;
}

// Samples a level at a texel position given in 1/256 texel steps.
inline Argb sampleSnapped(const TextureLevel& level, const SamplerSetup& s, Filter filter, int64_t sx, int64_t sy) {
    if (filter != Filter::Linear)
        return texelAt(level, s, sx >> 8, sy >> 8);
    sx -= 128; // the four texels around the position, whose centres sit at + 0.5
    sy -= 128;
    const int64_t x0 = sx >> 8, y0 = sy >> 8;
    const uint32_t fx = uint32_t(sx & 255), fy = uint32_t(sy & 255);
    if (fx == 0 && fy == 0)
        return texelAt(level, s, x0, y0);
    return bilinear(texelAt(level, s, x0, y0), texelAt(level, s, x0 + 1, y0), texelAt(level, s, x0, y0 + 1),
                    texelAt(level, s, x0 + 1, y0 + 1), fx, fy);
}
Argb sampleTexture(const TextureView& texture, const SamplerSetup& sampler, float u, float v, float lod);

struct StageInputs {
    Argb diffuse;
    float u[2], v[2];
    float lod[kStages];
};
// Runs the enabled stages; a missing texture samples as opaque white.
Argb combineStages(const PixelPipeline& pipe, const StageInputs& in);

// Blends one pixel with the pipeline's factors and stores it in the target's
// precision.
Argb blendPixel(const PixelPipeline& pipe, Argb src, Argb dst);

} // namespace plat::softgpu
