/*
 * Turns texture coordinates and a diffuse colour into pixel values in software. sampleTexture
 * picks mip levels from the level of detail and reads them through the snapped sampler, which
 * falls back on addressTexel for positions outside a level. combineStages runs such samples
 * through the texture stages, and blendPixel mixes a source colour with the target's pixel.
 * Colours stay packed throughout, so each step keeps its channels within 0 to 255 before ORing
 * them together.
 */
#include "platform/softgpu/core/Sampling.h"

#include <algorithm>
#include <cmath>

namespace plat::softgpu {

namespace {

Argb sampleLevel(const TextureLevel& level, const SamplerSetup& s, Filter filter, float u, float v) {
    // The products are taken in double so that float rounding cannot push a position into the
    // neighbouring 1/256 step.
    return sampleSnapped(level, s, filter, snapTexel(double(u) * level.width), snapTexel(double(v) * level.height));
}

Argb lerpColor(Argb a, Argb b, float t) {
    Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float v = float(argbChannel(a, shift)) + (float(argbChannel(b, shift)) - float(argbChannel(a, shift))) * t;
        out |= uint32_t(std::clamp(int(v + 0.5f), 0, 255)) << shift;
    }
    return out;
}

uint32_t applyOp(StageOp op, uint32_t x, uint32_t y) {
    switch (op) {
    case StageOp::SelectArg1:
        return x;
    case StageOp::SelectArg2:
        return y;
    case StageOp::Modulate:
        return mulDiv255(x * y);
    case StageOp::Modulate2x:
        // Doubling before the division keeps low bits that rounding would drop first: 200 and 100
        // give 40000 / 255, about 157.
        return std::min<uint32_t>(255, mulDiv255(x * y * 2));
    case StageOp::Modulate4x:
        return std::min<uint32_t>(255, mulDiv255(x * y * 4));
    case StageOp::Add:
        return std::min<uint32_t>(255, x + y);
    default:
        return x;
    }
}

Argb argument(StageArg arg, Argb diffuse, Argb current, Argb texture) {
    switch (arg) {
    case StageArg::Diffuse:
        return diffuse;
    case StageArg::Texture:
        return texture;
    default:
        return current;
    }
}

uint32_t factor(Blend f, Argb src, Argb dst, int shift) {
    const uint32_t sa = src >> 24, da = dst >> 24;
    switch (f) {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 255;
    case Blend::SrcColor:
        return argbChannel(src, shift);
    case Blend::InvSrcColor:
        return 255 - argbChannel(src, shift);
    case Blend::SrcAlpha:
        return sa;
    case Blend::InvSrcAlpha:
        return 255 - sa;
    case Blend::DestAlpha:
        return da;
    case Blend::InvDestAlpha:
        return 255 - da;
    case Blend::DestColor:
        return argbChannel(dst, shift);
    case Blend::InvDestColor:
        return 255 - argbChannel(dst, shift);
    case Blend::SrcAlphaSat:
        return shift == 24 ? 255 : std::min(sa, 255 - da);
    }
    return 0;
}

} // namespace

int addressTexel(Address mode, int64_t i, int size) {
    if (i >= 0 && i < size)
        return int(i);
    switch (mode) {
    case Address::Wrap: {
        // The remainder takes the sign of i, so with size 4 texel -1 leaves -1 and is moved up to
        // 3.
        const int64_t m = i % size;
        return int(m < 0 ? m + size : m);
    }
    case Address::Mirror: {
        // The pattern repeats every two sizes: with size 4, texel 5 reads 8 - 1 - 5 = 2, and texel
        // -1 becomes 7, which reads 0.
        int64_t m = i % (2 * int64_t(size));
        if (m < 0)
            m += 2 * int64_t(size);
        return int(m < size ? m : 2 * int64_t(size) - 1 - m);
    }
    case Address::MirrorOnce: {
        const int64_t m = i < 0 ? -i - 1 : i;
        return int(std::min<int64_t>(m, size - 1));
    }
    case Address::Border:
        return -1;
    default:
        return int(std::clamp<int64_t>(i, 0, size - 1));
    }
}

Argb sampleTexture(const TextureView& t, const SamplerSetup& s, float u, float v, float lod) {
    if (t.levelCount <= 0)
        return 0xFFFFFFFFu;
    // A positive lod still uses the min filter here, even though only level 0 is read.
    if (lod <= 0.0f || t.levelCount == 1 || s.mip == Filter::None)
        return sampleLevel(t.levels[0], s, lod <= 0.0f ? s.mag : s.min, u, v);
    const float top = float(t.levelCount - 1);
    if (s.mip == Filter::Point) {
        const int level = int(std::min(top, std::floor(lod + 0.5f)));
        return sampleLevel(t.levels[level], s, s.min, u, v);
    }
    // With three levels, lod 1.25 mixes levels 1 and 2 by 0.25; lod 5 is held to 2, where both
    // levels are the same and the weight is 0.
    const float clamped = std::min(top, lod);
    const int lower = int(clamped);
    const int upper = std::min(lower + 1, t.levelCount - 1);
    const Argb a = sampleLevel(t.levels[lower], s, s.min, u, v);
    const Argb b = sampleLevel(t.levels[upper], s, s.min, u, v);
    return lerpColor(a, b, clamped - float(lower));
}

Argb combineStages(const PixelPipeline& pipe, const StageInputs& in) {
    // Current arguments in the first stage read the diffuse colour, which is also the result when
    // that stage is disabled.
    Argb current = in.diffuse;
    for (int i = 0; i < kStages; ++i) {
        const StageSetup& st = pipe.stages[i];
        if (st.colorOp == StageOp::Disable)
            break;
        const int set = std::clamp(st.texCoordIndex, 0, 1);
        const Argb tex =
            st.texture ? sampleTexture(*st.texture, st.sampler, in.u[set], in.v[set], in.lod[i]) : 0xFFFFFFFFu;
        const Argb c1 = argument(st.colorArg1, in.diffuse, current, tex);
        const Argb c2 = argument(st.colorArg2, in.diffuse, current, tex);
        Argb out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= applyOp(st.colorOp, argbChannel(c1, shift), argbChannel(c2, shift)) << shift;
        // With the alpha operation disabled, the previous alpha passes through while the colour
        // still changes.
        uint32_t alpha = current >> 24;
        if (st.alphaOp != StageOp::Disable) {
            const Argb a1 = argument(st.alphaArg1, in.diffuse, current, tex);
            const Argb a2 = argument(st.alphaArg2, in.diffuse, current, tex);
            alpha = applyOp(st.alphaOp, a1 >> 24, a2 >> 24);
        }
        current = out | alpha << 24;
    }
    return current;
}

Argb blendPixel(const PixelPipeline& pipe, Argb src, Argb dst) {
    if (!pipe.blend)
        return quantize(pipe.target->format, src);
    Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Both products are summed before the one division: source 200 and target 100 with
        // SrcAlpha and InvSrcAlpha at alpha 128 give 25600 + 12700 = 38300, which comes to 150.
        const uint32_t sum =
            argbChannel(src, shift) * factor(pipe.src, src, dst, shift) + argbChannel(dst, shift) * factor(pipe.dst, src, dst, shift);
        out |= std::min<uint32_t>(255, mulDiv255(sum)) << shift;
    }
    return quantize(pipe.target->format, out);
}

} // namespace plat::softgpu
