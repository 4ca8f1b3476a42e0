#pragma once

#include "platform/softgpu/core/Raster.h"

// Texture sampling and the texture-stage colour combiner, per pixel. The
// rasteriser's fast spans bypass these for the common blits; everything else
// goes through them.
namespace plat::softgpu {

// Texel position in 1/256 texel steps, as the sampler snaps coordinates.
inline int64_t snapTexel(double texels) {
    const double scaled = texels * 256.0;
    return static_cast<int64_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
}

int addressTexel(Address mode, int64_t i, int size); // -1 for border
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
