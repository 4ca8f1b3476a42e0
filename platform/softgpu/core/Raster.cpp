#include "platform/softgpu/core/Raster.h"

#include "platform/softgpu/core/DrawWorkers.h"

#include "platform/softgpu/core/Sampling.h"
#include "platform/softgpu/core/WideRegisters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Loops compiled for AVX2 beside the baseline ones, chosen when the
// processor has it.
#define QUILL_AVX2 __attribute__((target("avx2")))
#define QUILL_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512dq")))
#endif

namespace plat::softgpu {

namespace {

constexpr int kSubBits = 8; // vertex positions snap to 1/256 pixel
constexpr double kSub = 1 << kSubBits;
constexpr int kChunk = 256; // pixels shaded per batch within a span
// Triangles reaching beyond this distance from the origin are cut down first,
// so that the fixed-point edge arithmetic cannot overflow.
constexpr double kGuardBand = 1 << 20;

int64_t floorDiv(int64_t a, int64_t b) { // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// std::llround inline: the set-up of every triangle and span rounds a
// handful of positions, and the library call costs more than the rest of
// that arithmetic. The fraction v - trunc(v) is exact; values out of range
// (and NaN) give the smallest integer, as the library does.
inline int64_t roundHalfAway(double v) {
    if (!(std::abs(v) < 0x1p63))
        return INT64_MIN;
    const int64_t whole = int64_t(v);
    const double fraction = v - double(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

bool passesDepth(Compare f, float z, float stored) {
    switch (f) {
    case Compare::Never:
        return false;
    case Compare::Less:
        return z < stored;
    case Compare::Equal:
        return z == stored;
    case Compare::LessEqual:
        return z <= stored;
    case Compare::Greater:
        return z > stored;
    case Compare::NotEqual:
        return z != stored;
    case Compare::GreaterEqual:
        return z >= stored;
    default:
        return true;
    }
}

bool is32Bit(Format f) {
    return f == Format::A8R8G8B8 || f == Format::X8R8G8B8;
}

// ---- blend stage: writes a run of source colours into a target row ----

// Ordinary alpha blending on both channel pairs at once; exact to the
// per-channel formula round((s * a + d * (255 - a)) / 255).
inline Argb blendSrcAlpha(Argb s, Argb d) {
    const uint32_t a = s >> 24, ia = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// A run of pixels written from a run of source colours of the same length.
struct RunRow {
    Argb* dst;
    const Argb* src;
    int n;
};

void blendSrcAlphaTail(Argb* dst, const Argb* src, int from, int n, uint32_t forceAlpha) {
    for (int i = from; i < n; ++i) {
        const Argb sp = src[i];
        const uint32_t a = sp >> 24;
        if (a == 255)
            dst[i] = sp | forceAlpha;
        else if (a != 0)
            dst[i] = blendSrcAlpha(sp, dst[i]) | forceAlpha;
    }
}

// Runs of ordinary alpha blending, skipping groups of pixels that are all
// transparent and copying groups that are all opaque. Several rows go
// through one call so that the vector constants are set up once.
#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at a time, on processors that have AVX2, with one
// multiplication per channel: with colours moved to signed bytes (c - 128),
// s * a + d * (255 - a) + 128 = (s - 128) * a + (d - 128) * (255 - a) + 32768,
// and the signed sum of the two products (-32640 to 32385) is what one
// multiply-add of unsigned and signed byte pairs gives in a 16-bit lane.
// Adding 32768 flips the lane's top bit; the result is the same value the
// formula above rounds.
QUILL_AVX2 void blendSrcAlphaRowsAvx2(const RunRow* rows, int count, uint32_t forceAlpha) {
    const WideRegistersDone done;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i force = _mm256_set1_epi32(int(forceAlpha));
    const __m256i toSigned = _mm256_set1_epi8(char(0x80));
    const __m256i topBit = _mm256_set1_epi16(short(0x8000));
    // Per pixel of an unpacked half, its (alpha, 255 - alpha) byte pair in
    // each of its four channels' lanes.
    const __m256i alphaPairs = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                                7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    for (int r = 0; r < count; ++r) {
        Argb* dst = rows[r].dst;
        const Argb* src = rows[r].src;
        const int n = rows[r].n;
        // A sprite's rows lie a whole target row apart, too far for the
        // processor to guess: the target row two ahead is asked for now.
        if (r + 2 < count)
            for (int k = 0; k < rows[r + 2].n; k += 16)
                _mm_prefetch(reinterpret_cast<const char*>(rows[r + 2].dst + k), _MM_HINT_T0);
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
            const __m256i alpha = _mm256_and_si256(s, alphaMask);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1)
                continue;
            __m256i* out = reinterpret_cast<__m256i*>(dst + i);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
                _mm256_storeu_si256(out, _mm256_or_si256(s, force));
                continue;
            }
            const __m256i d = _mm256_loadu_si256(out);
            const __m256i inverse = _mm256_xor_si256(s, ones);
            const __m256i factorsLo = _mm256_shuffle_epi8(_mm256_unpacklo_epi8(s, inverse), alphaPairs);
            const __m256i factorsHi = _mm256_shuffle_epi8(_mm256_unpackhi_epi8(s, inverse), alphaPairs);
            const __m256i ss = _mm256_xor_si256(s, toSigned), ds = _mm256_xor_si256(d, toSigned);
            __m256i lo = _mm256_xor_si256(_mm256_maddubs_epi16(factorsLo, _mm256_unpacklo_epi8(ss, ds)), topBit);
            __m256i hi = _mm256_xor_si256(_mm256_maddubs_epi16(factorsHi, _mm256_unpackhi_epi8(ss, ds)), topBit);
            lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
            hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
            _mm256_storeu_si256(out, _mm256_or_si256(_mm256_packus_epi16(lo, hi), force));
        }
        blendSrcAlphaTail(dst, src, i, n, forceAlpha);
    }
}

bool g_useAvx2 = __builtin_cpu_supports("avx2");
bool avx512Supported() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512dq");
}
bool g_useAvx512 = avx512Supported();
bool g_useAlphaCells = true;
bool g_usePolygonStream = true;
#endif

// The widest loop the processor has; without AVX2, four pixels at a time
// with SSE2, in 16-bit lanes (s * a + d * (255 - a) + 128 stays below 65536).
void blendSrcAlphaRows(const RunRow* rows, int count, uint32_t forceAlpha) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_useAvx2)
        return blendSrcAlphaRowsAvx2(rows, count, forceAlpha);
#endif
    for (int r = 0; r < count; ++r) {
        Argb* dst = rows[r].dst;
        const Argb* src = rows[r].src;
        const int n = rows[r].n;
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
        const __m128i force = _mm_set1_epi32(int(forceAlpha));
        const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i alpha = _mm_and_si128(s, alphaMask);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
                continue;
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
                _mm_storeu_si128(out, _mm_or_si128(s, force));
                continue;
            }
            const __m128i d = _mm_loadu_si128(out);
            auto half = [&](__m128i s16, __m128i d16) {
                const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)));
                x = _mm_add_epi16(x, c128);
                return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
            };
            const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(out, _mm_or_si128(_mm_packus_epi16(lo, hi), force));
        }
#endif
        blendSrcAlphaTail(dst, src, i, n, forceAlpha);
    }
}

// Added light (source weighted by its alpha plus the target), as particles
// and glows draw; exact to the generic formula, since (s * a + d * 255 + 127)
// / 255 is d + (s * a + 127) / 255 in whole numbers.
inline Argb blendAddSrcAlpha(Argb s, Argb d) {
    const uint32_t a = s >> 24;
    Argb out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min<uint32_t>(255, argbChannel(d, shift) + mulDiv255(argbChannel(s, shift) * a)) << shift;
    return out;
}

// A run of added light, eight pixels at a time with AVX2 and four with
// SSE2, in 16-bit lanes: s * a + 127 stays below 65536, and (x + 127) / 255
// is (v + 1 + (v >> 8)) >> 8 with v = x + 127 (with AVX2, the same as
// v * 0x8081 >> 23, exact for every v below 65536); the packing to bytes
// saturates at 255 as the formula does.
#if defined(__x86_64__) && defined(__GNUC__)
// round(x * y / 255) of 16-bit lanes holding bytes.
QUILL_AVX2 inline __m256i mulDiv255Avx2(__m256i x, __m256i y) {
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(short(0x8081))), 7);
}

// d + s * a / 255 of unpacked pixels, a being each pixel's own alpha lane.
QUILL_AVX2 inline __m256i addedAvx2(__m256i s16, __m256i d16) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    return _mm256_add_epi16(d16, mulDiv255Avx2(s16, a));
}

QUILL_AVX2 inline void addEightAvx2(Argb* dst, const Argb* src, __m256i force) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i* out = reinterpret_cast<__m256i*>(dst);
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i lo = addedAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = addedAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(out, _mm256_or_si256(_mm256_packus_epi16(lo, hi), force));
}

// The whole run: a last group of fewer than eight goes through a copy, as
// short spans (small sprites) are mostly such groups.
QUILL_AVX2 int blendAddSrcAlphaAvx2(Argb* dst, const Argb* src, int n, uint32_t forceAlpha) {
    const WideRegistersDone done;
    const __m256i force = _mm256_set1_epi32(int(forceAlpha));
    int i = 0;
    for (; i + 8 <= n; i += 8)
        addEightAvx2(dst + i, src + i, force);
    if (i < n) {
        alignas(32) Argb s[8] = {}, d[8] = {};
        const size_t bytes = size_t(n - i) * sizeof(Argb);
        std::memcpy(s, src + i, bytes);
        std::memcpy(d, dst + i, bytes);
        addEightAvx2(d, s, force);
        std::memcpy(dst + i, d, bytes);
        i = n;
    }
    return i;
}
#endif

void blendAddSrcAlphaRun(Argb* dst, const Argb* src, int n, uint32_t forceAlpha) {
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_useAvx2)
        i = blendAddSrcAlphaAvx2(dst, src, n, forceAlpha);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), force = _mm_set1_epi32(int(forceAlpha));
    const __m128i c127 = _mm_set1_epi16(127), c1 = _mm_set1_epi16(1);
    auto added = [&](__m128i s16, __m128i d16) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(s16, a), c127);
        return _mm_add_epi16(d16, _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, c1), _mm_srli_epi16(v, 8)), 8));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = added(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = added(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(out, _mm_or_si128(_mm_packus_epi16(lo, hi), force));
    }
#endif
    for (; i < n; ++i)
        dst[i] = (src[i] >> 24 ? blendAddSrcAlpha(src[i], dst[i]) : dst[i]) | forceAlpha;
}

enum class BlendKind { Copy, SrcAlpha, AddSrcAlpha, Generic };

BlendKind blendKind(const PixelPipeline& p) {
    if (!is32Bit(p.target->format))
        return BlendKind::Generic;
    if (!p.blend)
        return BlendKind::Copy;
    if (p.src == Blend::SrcAlpha && p.dst == Blend::InvSrcAlpha)
        return BlendKind::SrcAlpha;
    if (p.src == Blend::SrcAlpha && p.dst == Blend::One)
        return BlendKind::AddSrcAlpha;
    return BlendKind::Generic;
}

void writeRun(const PixelPipeline& p, BlendKind kind, Argb* dst, const Argb* src, int n, const uint8_t* mask) {
    const uint32_t forceAlpha = p.target->format == Format::X8R8G8B8 ? 0xFF000000u : 0;
    if (mask) {
        for (int i = 0; i < n; ++i)
            if (mask[i])
                dst[i] = blendPixel(p, src[i], dst[i]);
        return;
    }
    switch (kind) {
    case BlendKind::Copy:
        if (!forceAlpha) {
            std::memcpy(dst, src, size_t(n) * 4);
        } else {
            int i = 0;
#if defined(__SSE2__)
            const __m128i force = _mm_set1_epi32(int(forceAlpha));
            for (; i + 4 <= n; i += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), force));
#endif
            for (; i < n; ++i)
                dst[i] = src[i] | forceAlpha;
        }
        break;
    case BlendKind::SrcAlpha: {
        const RunRow row{dst, src, n};
        blendSrcAlphaRows(&row, 1, forceAlpha);
        break;
    }
    case BlendKind::AddSrcAlpha:
        blendAddSrcAlphaRun(dst, src, n, forceAlpha);
        break;
    case BlendKind::Generic:
        for (int i = 0; i < n; ++i)
            dst[i] = blendPixel(p, src[i], dst[i]);
        break;
    }
}

void writeConstant(const PixelPipeline& p, BlendKind kind, Argb* dst, Argb color, int n) {
    const uint32_t forceAlpha = p.target->format == Format::X8R8G8B8 ? 0xFF000000u : 0;
    if (kind == BlendKind::Copy) {
        std::fill(dst, dst + n, color | forceAlpha);
    } else if (kind == BlendKind::SrcAlpha) {
        const uint32_t a = color >> 24;
        if (a == 255)
            std::fill(dst, dst + n, color | forceAlpha);
        else if (a != 0)
            for (int i = 0; i < n; ++i)
                dst[i] = blendSrcAlpha(color, dst[i]) | forceAlpha;
    } else {
        for (int i = 0; i < n; ++i)
            dst[i] = blendPixel(p, color, dst[i]);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// modulateRun along a texture row, eight pixels at a time: the same
// rounded products, in 16-bit lanes. Returns how many it did.
QUILL_AVX2 int modulateRunAvx2(Argb* out, const Argb* texels, int n, Argb color) {
    const WideRegistersDone done;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(color)), zero);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i));
        const __m256i lo = mulDiv255Avx2(_mm256_unpacklo_epi8(t, zero), tint);
        const __m256i hi = mulDiv255Avx2(_mm256_unpackhi_epi8(t, zero), tint);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

// Per-channel product of a texel run and a constant colour; out may be
// the texels themselves.
void modulateRun(Argb* out, const Argb* texels, int step, int n, Argb color) {
    const uint32_t ca = color >> 24, cr = argbChannel(color, 16), cg = argbChannel(color, 8), cb = color & 255;
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (step == 1 && g_useAvx2)
        i = modulateRunAvx2(out, texels, n, color);
#endif
    for (; i < n; ++i) {
        const Argb t = texels[ptrdiff_t(i) * step];
        out[i] = mulDiv255((t >> 24) * ca) << 24 | mulDiv255(argbChannel(t, 16) * cr) << 16 | mulDiv255(argbChannel(t, 8) * cg) << 8 |
                 mulDiv255((t & 255) * cb);
    }
}

// ---- triangle setup ----

enum Attr { kR, kG, kB, kA, kU0, kV0, kU1, kV1, kZ, kW, kAttrCount };

struct Plane {
    double origin[kAttrCount];
    double dx[kAttrCount];
    double dy[kAttrCount];
    double x0 = 0, y0 = 0;
};

struct Edge {
    int64_t dx, dy, x0, y0, bias;
};

// floor((k - bias) / (|dy| * 256)) of an edge for consecutive rows, stepped
// with a quotient and a remainder instead of a division per row.
// Set by start(): left without initial values, as quads and triangles make
// several for every draw.
struct EdgeStepper {
    int64_t quotient, remainder, divisor, stepQuotient, stepRemainder;
    int sign;         // -1 bounds the span on the left, +1 on the right, 0 horizontal
    int64_t constant; // horizontal edges: k - bias, the same on every row

    void start(const Edge& e, int64_t firstRow) {
        const int64_t k = e.dx * ((firstRow << kSubBits) - e.y0) + e.dy * e.x0 - e.bias;
        const int64_t step = e.dx << kSubBits;
        if (e.dy == 0) {
            sign = 0;
            constant = k;
            stepQuotient = step;
            quotient = remainder = stepRemainder = 0;
            divisor = 1;
            return;
        }
        constant = 0;
        sign = e.dy < 0 ? -1 : 1;
        divisor = (e.dy < 0 ? -e.dy : e.dy) << kSubBits;
        quotient = floorDiv(k, divisor);
        remainder = k - quotient * divisor;
        stepQuotient = floorDiv(step, divisor);
        stepRemainder = step - stepQuotient * divisor;
    }
    void next() {
        if (sign == 0) {
            constant += stepQuotient;
            return;
        }
        // Without a branch: whether the remainder carries differs from
        // row to row with no pattern to guess.
        remainder += stepRemainder;
        const int64_t carry = remainder >= divisor;
        quotient += stepQuotient + carry;
        remainder -= divisor & -carry;
    }
};

// How a triangle's source colours are made, decided once per triangle.
enum class SourceKind { Generic, Constant, Texel, Affine };

struct Triangle {
    const PixelPipeline* pipe;
    Plane plane;
    bool perspective = false;
    float lod[kStages] = {0, 0};
    SourceKind source = SourceKind::Generic;
    BlendKind blend = BlendKind::Generic;
    bool useDepth = false;
    Argb flatColor = 0;
    // Texel spans: one texel per pixel along x (dir = +1 or -1), rows fixed.
    // Affine spans: any step through the first level, without perspective.
    const TextureLevel* level = nullptr;
    Filter filter = Filter::Point;
    bool linear = false;
    int dirX = 1;
    double dsdx = 0, dtdx = 0; // texels per pixel step along x
    int64_t dfs = 0, dft = 0;  // the same in 32.32 fixed point, as affine spans step
    // Affine spans sampled bilinearly eight pixels at a time; the masks
    // wrap texel indices round power-of-two sizes (-1: no wrapping).
    bool wideLinear = false;
    int32_t wrapU = -1, wrapV = -1;
    // Texels read straight from an opaque texture land unchanged: alpha
    // blending with alpha 255 and forcing an opaque target's alpha both
    // leave them as they are.
    bool copyTexels = false;
    const AlphaCell* cells = nullptr; // the first level's, when known
    // Where the first level has one colour and the sampler clamps (as the
    // wide loop addresses every index without wrapping): the alphas of its
    // cells (AlphaCells::alphaQuads), and that colour tinted.
    const uint32_t* alphaQuads = nullptr;
    Argb quadColor = 0;
};

void fillAttributes(const ScreenVertex& v, bool perspective, double out[kAttrCount]) {
    const double w = perspective ? v.rhw : 1.0;
    out[kR] = argbChannel(v.color, 16) * w;
    out[kG] = argbChannel(v.color, 8) * w;
    out[kB] = argbChannel(v.color, 0) * w;
    out[kA] = argbChannel(v.color, 24) * w;
    out[kU0] = v.u[0] * w;
    out[kV0] = v.v[0] * w;
    out[kU1] = v.u[1] * w;
    out[kV1] = v.v[1] * w;
    out[kZ] = v.z;
    out[kW] = v.rhw;
}

constexpr double kFixedOne = 4294967296.0; // 2^32: affine spans step texel positions in 32.32

// Whether affine spans of the triangle can take the eight-pixel bilinear
// loop, and how it addresses texels: clamping and power-of-two wrapping are
// done on every index; other modes only while a span stays inside.
void chooseWideLinear(Triangle& t, const StageSetup& stage) {
    t.wideLinear = false;
#if defined(__x86_64__) && defined(__GNUC__)
    const SamplerSetup& sampler = stage.sampler;
    const int w = t.level->width, h = t.level->height;
    if (!g_useAvx2 || t.filter != Filter::Linear || w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 30))
        return;
    auto wrapMask = [](Address mode, int size) {
        return mode == Address::Wrap && (size & (size - 1)) == 0 ? size - 1 : -1;
    };
    t.wrapU = wrapMask(sampler.u, w);
    t.wrapV = wrapMask(sampler.v, h);
    t.wideLinear = true;
    const AlphaCells* alphaCells = stage.texture->alphaCells;
    if (g_useAlphaCells && alphaCells && t.wrapU < 0 && t.wrapV < 0) {
        Argb color = 0;
        t.alphaQuads = alphaCells->alphaQuads(*t.level, color);
        // Tinted as modulateRun tints each channel.
        for (int shift = 0; shift < 24; shift += 8)
            t.quadColor |= mulDiv255(argbChannel(color, shift) * argbChannel(t.flatColor, shift)) << shift;
    }
#else
    (void)stage;
#endif
}

bool standardStages(const PixelPipeline& p) {
    const StageSetup& s0 = p.stages[0];
    if (p.stages[1].colorOp != StageOp::Disable)
        return false;
    if (s0.colorOp == StageOp::Disable)
        return true; // diffuse only
    auto texMod = [](StageOp op, StageArg a1, StageArg a2) {
        const bool diffuseArg1 = a1 == StageArg::Current || a1 == StageArg::Diffuse;
        const bool diffuseArg2 = a2 == StageArg::Current || a2 == StageArg::Diffuse;
        return op == StageOp::Modulate &&
               ((a1 == StageArg::Texture && diffuseArg2) || (a2 == StageArg::Texture && diffuseArg1));
    };
    return texMod(s0.colorOp, s0.colorArg1, s0.colorArg2) && texMod(s0.alphaOp, s0.alphaArg1, s0.alphaArg2);
}

// Texture lookups per pixel step, in texels of the first level.
void texelGradients(const Triangle& t, int stage, double& dsdx, double& dtdx, double& dsdy, double& dtdy) {
    const StageSetup& st = t.pipe->stages[stage];
    const TextureLevel& l0 = st.texture->levels[0];
    const int set = std::clamp(st.texCoordIndex, 0, 1);
    const int u = set ? kU1 : kU0, v = set ? kV1 : kV0;
    double scale = 1.0;
    if (t.perspective) { // gradients at the centroid: good enough to pick a level
        scale = 1.0 / std::max(1e-12, std::abs(t.plane.origin[kW]));
    }
    dsdx = t.plane.dx[u] * l0.width * scale;
    dtdx = t.plane.dx[v] * l0.height * scale;
    dsdy = t.plane.dy[u] * l0.width * scale;
    dtdy = t.plane.dy[v] * l0.height * scale;
}

void chooseSource(Triangle& t, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const PixelPipeline& p = *t.pipe;
    double dsdx = 0, dtdx = 0, dsdy = 0, dtdy = 0; // the first stage's, kept for its spans
    for (int i = kStages - 1; i >= 0; --i) {
        if (p.stages[i].colorOp == StageOp::Disable || !p.stages[i].texture || p.stages[i].texture->levelCount == 0)
            continue;
        texelGradients(t, i, dsdx, dtdx, dsdy, dtdy);
        // Level of detail from the squared footprint: log2(rho) = log2(rho^2) / 2.
        const double rho2 = std::max(dsdx * dsdx + dtdx * dtdx, dsdy * dsdy + dtdy * dtdy);
        // Without mipmaps only the sign of the level counts (magnification
        // or minification filter): the logarithm is left out.
        const bool levels = p.stages[i].sampler.mip != Filter::None && p.stages[i].texture->levelCount > 1;
        if (std::abs(rho2 - 1.0) < 1e-6 || !(rho2 > 0))
            t.lod[i] = 0; // one texel per pixel: magnification filter, first level
        else if (!levels)
            t.lod[i] = rho2 > 1 ? 1.0f : -1.0f;
        else
            t.lod[i] = float(0.5 * std::log2(rho2));
    }
    t.useDepth = p.depth && p.depth->depth && p.depthTest;
    t.blend = t.useDepth ? BlendKind::Generic : blendKind(p);
    if (!standardStages(p) || a.color != b.color || a.color != c.color || t.useDepth)
        return;
    t.flatColor = a.color;
    const StageSetup& s0 = p.stages[0];
    if (s0.colorOp == StageOp::Disable || !s0.texture || s0.texture->levelCount == 0) {
        t.source = SourceKind::Constant;
        return;
    }
    const bool firstLevel = t.lod[0] <= 0 || s0.sampler.mip == Filter::None || s0.texture->levelCount == 1;
    if (t.perspective || s0.texCoordIndex != 0 || !firstLevel)
        return;
    t.level = &s0.texture->levels[0];
    t.cells = s0.texture->cells;
    t.filter = t.lod[0] <= 0 ? s0.sampler.mag : s0.sampler.min;
    t.dsdx = dsdx;
    t.dtdx = dtdx;
    t.dfs = roundHalfAway(dsdx * kFixedOne);
    t.dft = roundHalfAway(dtdx * kFixedOne);
    t.source = SourceKind::Affine;
    chooseWideLinear(t, s0);
    constexpr double eps = 1e-6;
    if (std::abs(std::abs(dsdx) - 1) > eps || std::abs(dtdx) > eps || std::abs(dsdy) > eps ||
        std::abs(std::abs(dtdy) - 1) > eps)
        return;
    t.source = SourceKind::Texel;
    t.linear = t.filter == Filter::Linear;
    t.dirX = dsdx > 0 ? 1 : -1;
    t.copyTexels = s0.texture->opaque && (t.blend == BlendKind::Copy || t.blend == BlendKind::SrcAlpha);
}

// An attribute along the column x, before the row's share is added; split
// out so that a rectangle's rows add only their own share.
double columnBase(const Plane& pl, int attr, double x) {
    return pl.origin[attr] + pl.dx[attr] * (x - pl.x0);
}

double attributeAt(const Plane& pl, int attr, double x, double y) {
    return columnBase(pl, attr, x) + pl.dy[attr] * (y - pl.y0);
}

// Per-pixel path: interpolates, shades and depth-tests each pixel.
void genericSpan(const Triangle& t, int x, int y, int n) {
    const PixelPipeline& p = *t.pipe;
    const Plane& pl = t.plane;
    double attr[kAttrCount];
    for (int i = 0; i < kAttrCount; ++i)
        attr[i] = attributeAt(pl, i, x, y);
    Argb* row = p.target->pixels + size_t(y) * p.target->pitch + x;
    float* depthRow = t.useDepth ? p.depth->depth + size_t(y) * p.depth->width + x : nullptr;
    Argb src[kChunk];
    uint8_t mask[kChunk];
    for (int done = 0; done < n;) {
        const int count = std::min(kChunk, n - done);
        for (int i = 0; i < count; ++i) {
            const double w = t.perspective ? 1.0 / attr[kW] : 1.0;
            StageInputs in;
            auto channel = [&](int a) { return uint32_t(std::clamp(int(attr[a] * w + 0.5), 0, 255)); };
            in.diffuse = channel(kA) << 24 | channel(kR) << 16 | channel(kG) << 8 | channel(kB);
            in.u[0] = float(attr[kU0] * w);
            in.v[0] = float(attr[kV0] * w);
            in.u[1] = float(attr[kU1] * w);
            in.v[1] = float(attr[kV1] * w);
            in.lod[0] = t.lod[0];
            in.lod[1] = t.lod[1];
            mask[i] = 1;
            if (depthRow) {
                const float z = float(attr[kZ]);
                float& stored = depthRow[done + i];
                mask[i] = passesDepth(p.depthFunc, z, stored);
                if (mask[i] && p.depthWrite)
                    stored = z;
            }
            src[i] = mask[i] ? combineStages(p, in) : 0;
            for (int a = 0; a < kAttrCount; ++a)
                attr[a] += pl.dx[a];
        }
        writeRun(p, t.blend, row + done, src, count, depthRow ? mask : nullptr);
        done += count;
    }
}

// Each thread counts what it draws.
thread_local RasterStats g_stats;

void affineSpan(const Triangle& t, int x, int y, int n);

// The texel a run starts on along one axis, from the texture position of
// its first pixel in texels. Filtered runs must sit on texel centres.
bool texelIndex(const Triangle& t, double position, int64_t& index) {
    if (!t.linear) {
        index = snapTexel(position) >> 8;
        return true;
    }
    const int64_t snapped = snapTexel(position - 0.5);
    index = snapped >> 8;
    return (snapped & 255) == 0;
}

// Whether a run of n texels from column tx lies within the level.
bool columnsInside(const Triangle& t, int64_t tx, int n) {
    const int64_t last = tx + int64_t(t.dirX) * (n - 1);
    return std::min(tx, last) >= 0 && std::max(tx, last) < t.level->width;
}

// Where a run of one texel per pixel starts in the first level, from its
// first pixel's texture position in texels. False where the run would leave
// the texture or, filtered, does not sit on texel centres: the sampling path
// draws those.
bool texelRunStart(const Triangle& t, double s, double tt, int n, int64_t& tx, int64_t& ty) {
    return texelIndex(t, s, tx) && texelIndex(t, tt, ty) && ty >= 0 && ty < t.level->height && columnsInside(t, tx, n);
}

// Writes a run of texels read one per pixel from the texture row.
void writeTexelRun(const Triangle& t, Argb* row, const Argb* texels, int n) {
    const PixelPipeline& p = *t.pipe;
    if (t.flatColor == 0xFFFFFFFFu && t.dirX == 1) {
        if (t.copyTexels)
            return void(std::memcpy(row, texels, size_t(n) * 4));
        return writeRun(p, t.blend, row, texels, n, nullptr);
    }
    Argb src[kChunk];
    for (int done = 0; done < n;) {
        const int count = std::min(kChunk, n - done);
        const Argb* from = texels + ptrdiff_t(done) * t.dirX;
        if (t.flatColor == 0xFFFFFFFFu) {
            for (int i = 0; i < count; ++i)
                src[i] = from[-i];
        } else {
            modulateRun(src, from, t.dirX, count, t.flatColor);
        }
        writeRun(p, t.blend, row + done, src, count, nullptr);
        done += count;
    }
}

// One texel per pixel: walks the texture row directly, falling back to the
// per-pixel path where the run leaves the texture or is not texel-aligned.
void texelSpan(const Triangle& t, int x, int y, int n) {
    int64_t tx, ty;
    if (!texelRunStart(t, attributeAt(t.plane, kU0, x, y) * t.level->width,
                       attributeAt(t.plane, kV0, x, y) * t.level->height, n, tx, ty))
        return affineSpan(t, x, y, n);
    writeTexelRun(t, t.pipe->target->pixels + size_t(y) * t.pipe->target->pitch + x,
                  t.level->pixels + size_t(ty) * t.level->width + tx, n);
}

// snapTexel((base + step * (y - origin)) * scale - shift) for the rows y =
// first .. first + count - 1: the arithmetic texelSpan does for each row,
// four rows at a time where the processor has AVX2 (positions beyond 32-bit
// texel steps come out far outside any texture, as they do one by one).
void snapRowsScalar(int first, int count, double base, double step, double origin, double scale, double shift,
                    int64_t* out) {
    for (int i = 0; i < count; ++i)
        out[i] = snapTexel((base + step * (first + i - origin)) * scale - shift);
}

#if defined(__x86_64__) && defined(__GNUC__)
QUILL_AVX2 void snapRowsAvx2(int first, int count, double base, double step, double origin, double scale, double shift,
                             int64_t* out) {
    const WideRegistersDone done;
    const __m256d b = _mm256_set1_pd(base), st = _mm256_set1_pd(step), o = _mm256_set1_pd(origin);
    const __m256d sc = _mm256_set1_pd(scale), sh = _mm256_set1_pd(shift), steps = _mm256_set1_pd(256.0);
    const __m256d half = _mm256_set1_pd(0.5), sign = _mm256_set1_pd(-0.0);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d y = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(first + i), _mm_setr_epi32(0, 1, 2, 3)));
        const __m256d position =
            _mm256_sub_pd(_mm256_mul_pd(_mm256_add_pd(b, _mm256_mul_pd(st, _mm256_sub_pd(y, o))), sc), sh);
        const __m256d scaled = _mm256_mul_pd(position, steps);
        const __m256d rounded = _mm256_add_pd(scaled, _mm256_or_pd(_mm256_and_pd(scaled, sign), half));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(rounded)));
    }
    snapRowsScalar(first + i, count - i, base, step, origin, scale, shift, out + i);
}
#endif

void snapRows(int first, int count, double base, double step, double origin, double scale, double shift, int64_t* out) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (g_useAvx2)
        return snapRowsAvx2(first, count, base, step, origin, scale, shift, out);
#endif
    snapRowsScalar(first, count, base, step, origin, scale, shift, out);
}

// The rows of a rectangle drawn one texel per pixel, as texelSpan draws
// each, with the column's share of the texture position worked out once.
// Rows read straight from the texture are gathered and written a batch at a
// time.
class RowBatch {
public:
    RowBatch(const Triangle& t, uint32_t forceAlpha) : t_(t), forceAlpha_(forceAlpha) {}
    ~RowBatch() { flush(); }

    // A row of n texels from column tx of texel row ty, for pixels from dst.
    void add(Argb* dst, const Argb* texels, int64_t tx, int64_t ty, int n) {
        if (t_.copyTexels) {
            std::memcpy(dst, texels, size_t(n) * 4);
            return;
        }
        // Short rows (most sprites) gain less from the blocks than walking
        // them costs.
        if (!t_.cells || n < kWalkedRow)
            return queue(dst, texels, n);
        // Alpha blending leaves the target alone under transparent texels
        // and puts opaque ones down unchanged (their alpha is already the
        // one an opaque target forces): only mixed cells are blended.
        const AlphaCell* cells = t_.cells + size_t(ty) * size_t(cellsPerRow(t_.level->width));
        int64_t from = tx;
        const int64_t end = tx + n;
        while (from < end) {
            const AlphaCell kind = cells[from / kCellTexels];
            int64_t to = std::min(end, (from / kCellTexels + 1) * kCellTexels);
            while (to < end && cells[to / kCellTexels] == kind)
                to = std::min(end, to + kCellTexels);
            const ptrdiff_t at = ptrdiff_t(from - tx);
            const int count = int(to - from);
            if (kind == AlphaCell::Opaque)
                std::memcpy(dst + at, texels + at, size_t(count) * 4);
            else if (kind == AlphaCell::Mixed)
                queue(dst + at, texels + at, count);
            from = to;
        }
    }
    void flush() {
        if (count_ > 0)
            blendSrcAlphaRows(rows_, count_, forceAlpha_);
        count_ = 0;
    }

private:
    void queue(Argb* dst, const Argb* texels, int n) {
        if (count_ == kRows)
            flush();
        rows_[count_++] = RunRow{dst, texels, n};
    }
    static constexpr int kRows = 128;
    static constexpr int kWalkedRow = 4 * kCellTexels;
    const Triangle& t_;
    uint32_t forceAlpha_;
    RunRow rows_[kRows];
    int count_ = 0;
};

void texelRectangle(const Triangle& t, int x, int top, int bottom, int n) {
    constexpr int kBatchRows = 64;
    const Plane& pl = t.plane;
    const ColorBuffer& target = *t.pipe->target;
    const bool batched = t.flatColor == 0xFFFFFFFFu && t.dirX == 1 && (t.copyTexels || t.blend == BlendKind::SrcAlpha);
    RowBatch batch(t, target.format == Format::X8R8G8B8 ? 0xFF000000u : 0);
    const double s0 = columnBase(pl, kU0, x), t0 = columnBase(pl, kV0, x);
    // A rectangle whose texture position does not move along x from row to
    // row (the usual sprite) starts every row on one texel column, and only
    // the texel row is worked out per row.
    const bool sameColumn = pl.dy[kU0] == 0;
    int64_t columnTx = 0;
    const bool columnOk = sameColumn && texelIndex(t, s0 * t.level->width, columnTx) && columnsInside(t, columnTx, n);
    int64_t snapped[kBatchRows];
    for (int first = top; first < bottom; first += kBatchRows) {
        const int rows = std::min(kBatchRows, bottom - first);
        if (columnOk)
            snapRows(first, rows, t0, pl.dy[kV0], pl.y0, t.level->height, t.linear ? 0.5 : 0.0, snapped);
        for (int i = 0; i < rows; ++i) {
            const int y = first + i;
            ++g_stats.texelSpans;
            int64_t tx = columnTx, ty = 0;
            bool inside;
            if (sameColumn) {
                inside = columnOk && (!t.linear || (snapped[i] & 255) == 0);
                ty = inside ? snapped[i] >> 8 : 0;
                inside = inside && ty >= 0 && ty < t.level->height;
            } else {
                inside = texelRunStart(t, (s0 + pl.dy[kU0] * (y - pl.y0)) * t.level->width,
                                       (t0 + pl.dy[kV0] * (y - pl.y0)) * t.level->height, n, tx, ty);
            }
            if (!inside) {
                affineSpan(t, x, y, n);
                continue;
            }
            Argb* row = target.pixels + size_t(y) * target.pitch + x;
            const Argb* texels = t.level->pixels + size_t(ty) * t.level->width + tx;
            if (batched)
                batch.add(row, texels, tx, ty, n);
            else
                writeTexelRun(t, row, texels, n);
        }
        batch.flush();
    }
}

constexpr int64_t kHalfStep = int64_t(1) << 23; // rounds 32.32 to 1/256 texel, as the sampler snaps

// Whether a span of n pixels starting at (fs, ft) may take the eight-pixel
// loop: its positions fit the loop's 32-bit lanes, and the texels it reads
// need no addressing beyond what the loop does (clamping, power-of-two
// wrapping) or lie inside the level.
bool wideLinearFits(const Triangle& t, const SamplerSetup& sampler, double reach, int64_t fs, int64_t ft, int n) {
    if (reach >= (1 << 22))
        return false;
    auto axisFits = [n](Address mode, int32_t wrap, int64_t first, int64_t step, int size) {
        if (mode == Address::Clamp || wrap >= 0)
            return true;
        // The texel pairs of the first and the last pixel bound the rest.
        const int64_t from = (((first + kHalfStep) >> 24) - 128) >> 8;
        const int64_t to = (((first + step * (n - 1) + kHalfStep) >> 24) - 128) >> 8;
        return std::min(from, to) >= 0 && std::max(from, to) + 1 < size;
    };
    return axisFits(sampler.u, t.wrapU, fs, t.dfs, t.level->width) &&
           axisFits(sampler.v, t.wrapV, ft, t.dft, t.level->height);
}

#if defined(__x86_64__) && defined(__GNUC__)
// sampleSnapped's bilinear filter and modulateRun's tint, eight pixels at a
// time, with the same whole-number arithmetic:
// - positions step in 64-bit lanes, and their 1/256 texel parts (bits 24 to
//   55) land in 32-bit lanes, where they fit by wideLinearFits;
// - each texel index is wrapped or clamped into the level (for lanes past
//   the span's end too, so that every read stays inside the level);
// - across a row, c00 * (256 - fx) + c10 * fx = c00 * 256 + (c10 - c00) * fx
//   lies in 0..65280, so 16-bit lanes that wrap round give it exactly;
// - down a column, with both rows offset by -32768 to fit signed lanes, one
//   multiply-add gives top * (256 - fy) + bottom * fy - 32768 * 256;
// - (x + 127) / 255 is (v + 1 + (v >> 8)) >> 8 with v = x + 127, in 16 bits.
// Lane i of two registers of four: first + i * step, from 32-bit products
// of the step's halves, plus the half step that rounds to 1/256 texel.
QUILL_AVX2 inline void laneStartsAvx2(int64_t first, int64_t step, __m256i& low, __m256i& high) {
    const __m256i lanes = _mm256_setr_epi64x(0, 1, 2, 3), steps = _mm256_set1_epi64x(step);
    const __m256i lo = _mm256_mul_epu32(lanes, steps);
    const __m256i hi = _mm256_slli_epi64(_mm256_mul_epu32(lanes, _mm256_srli_epi64(steps, 32)), 32);
    low = _mm256_add_epi64(_mm256_set1_epi64x(first + kHalfStep), _mm256_add_epi64(lo, hi));
    high = _mm256_add_epi64(low, _mm256_set1_epi64x(step * 4));
}

// Bits 24 to 55 of eight 64-bit lanes (the 1/256 texel position), in order,
// less the half texel that puts texel centres on whole numbers.
QUILL_AVX2 inline __m256i snappedAvx2(__m256i low, __m256i high) {
    const __m256 packed = _mm256_shuffle_ps(_mm256_castsi256_ps(_mm256_srli_epi64(low, 24)),
                                            _mm256_castsi256_ps(_mm256_srli_epi64(high, 24)), 0x88);
    return _mm256_sub_epi32(_mm256_permute4x64_epi64(_mm256_castps_si256(packed), 0xD8), _mm256_set1_epi32(128));
}

QUILL_AVX2 inline __m256i addressAvx2(__m256i index, __m256i wrap, __m256i last) {
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_and_si256(index, wrap), _mm256_setzero_si256()), last);
}

// a * (256 - f) + b * f of 16-bit lanes as a * 256 + (b - a) * f.
QUILL_AVX2 inline __m256i acrossAvx2(__m256i a, __m256i b, __m256i f) {
    return _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), f));
}

// (top * (256 - fy) + bottom * fy + 32768) >> 16 for the first and the second
// pixel of each half, packed back to 16-bit lanes.
QUILL_AVX2 inline __m256i downAvx2(__m256i top, __m256i bottom, __m256i firstWeights, __m256i secondWeights) {
    const __m256i bias = _mm256_set1_epi16(short(0x8000));
    const __m256i rounding = _mm256_set1_epi32(32768 * 256 + 32768);
    top = _mm256_xor_si256(top, bias);
    bottom = _mm256_xor_si256(bottom, bias);
    const __m256i first = _mm256_madd_epi16(_mm256_unpacklo_epi16(top, bottom), firstWeights);
    const __m256i second = _mm256_madd_epi16(_mm256_unpackhi_epi16(top, bottom), secondWeights);
    return _mm256_packs_epi32(_mm256_srli_epi32(_mm256_add_epi32(first, rounding), 16),
                              _mm256_srli_epi32(_mm256_add_epi32(second, rounding), 16));
}

// What the eight-pixel bilinear loop keeps for a whole span: the level's
// texels, how indices are addressed into it and the tint.
struct LinearLanes {
    const int* texels;
    __m256i lastU, lastV, wrapU, wrapV, width, tint;
    bool tinted;
    // Clamped across (as every index is without wrapping), a pixel's two
    // texels across are read together from column clamp(x0, 0, width - 2).
    bool pairs;
    __m256i lastPair;
    // Which pixels read any texel with alpha, when the texture keeps its
    // cells and every index is clamped.
    const uint8_t* cells = nullptr;
    __m256i cellRow, cellLastU, cellLastV;
    // With the cells, where the texture has one colour: the alphas of each
    // cell's four texels, and that colour tinted (alpha zero).
    const uint32_t* alphaQuads = nullptr;
    __m256i quadColor;
};

QUILL_AVX2 inline LinearLanes linearLanesAvx2(const Triangle& t) {
    const TextureLevel& level = *t.level;
    LinearLanes l;
    l.texels = reinterpret_cast<const int*>(level.pixels);
    l.lastU = _mm256_set1_epi32(level.width - 1);
    l.lastV = _mm256_set1_epi32(level.height - 1);
    l.wrapU = _mm256_set1_epi32(t.wrapU);
    l.wrapV = _mm256_set1_epi32(t.wrapV);
    l.width = _mm256_set1_epi32(level.width);
    l.tinted = t.flatColor != 0xFFFFFFFFu;
    l.pairs = t.wrapU < 0 && level.width >= 2;
    l.lastPair = _mm256_set1_epi32(level.width - 2);
    l.tint = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(t.flatColor)), _mm256_setzero_si256());
    l.alphaQuads = t.alphaQuads;
    l.quadColor = _mm256_set1_epi32(int(t.quadColor));
    l.cellRow = _mm256_set1_epi32(level.width + 1);
    l.cellLastU = _mm256_set1_epi32(level.width - 1);
    l.cellLastV = _mm256_set1_epi32(level.height - 1);
    return l;
}

// The cells (AlphaCells) of eight texel positions sx, sy, in 1/256 texel
// steps less the half texel, as snappedAvx2 gives them.
QUILL_AVX2 inline __m256i cellIndexAvx2(const LinearLanes& l, __m256i sx, __m256i sy) {
    const __m256i minusOne = _mm256_set1_epi32(-1), one = _mm256_set1_epi32(1);
    const __m256i column = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(sx, 8), minusOne), l.cellLastU);
    const __m256i row = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(sy, 8), minusOne), l.cellLastV);
    return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_add_epi32(row, one), l.cellRow), _mm256_add_epi32(column, one));
}

// Eight pixels of a texture of one colour, from the alphas of their cells
// and their filter weights (fx | fy << 16), tinted. Filtering a colour
// channel that is the same in all four texels gives it back unchanged
// (filterFourAvx2's sums are exact), so only alpha is filtered, with
// filterFourAvx2's arithmetic in 32-bit lanes: across, a00 * (256 - fx) +
// a10 * fx in one multiply-add of 16-bit pairs; down, top * 256 + (bottom -
// top) * fy + 32768, shifted by 16. The colour was tinted once.
QUILL_AVX2 inline __m256i alphaPixelsAvx2(const LinearLanes& l, __m256i alphas, __m256i weights) {
    // The upper and the lower texel pair of each word as two 16-bit lanes.
    const __m256i upperPair = _mm256_setr_epi8(0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1, 0, -1, 1, -1,
                                               4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1);
    const __m256i lowerPair = _mm256_setr_epi8(2, -1, 3, -1, 6, -1, 7, -1, 10, -1, 11, -1, 14, -1, 15, -1, 2, -1, 3,
                                               -1, 6, -1, 7, -1, 10, -1, 11, -1, 14, -1, 15, -1);
    const __m256i fx = _mm256_and_si256(weights, _mm256_set1_epi32(255)), fy = _mm256_srli_epi32(weights, 16);
    const __m256i across = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), fx), _mm256_slli_epi32(fx, 16));
    const __m256i top = _mm256_madd_epi16(_mm256_shuffle_epi8(alphas, upperPair), across);
    const __m256i bottom = _mm256_madd_epi16(_mm256_shuffle_epi8(alphas, lowerPair), across);
    __m256i alpha = _mm256_add_epi32(_mm256_slli_epi32(top, 8), _mm256_mullo_epi32(_mm256_sub_epi32(bottom, top), fy));
    alpha = _mm256_srli_epi32(_mm256_add_epi32(alpha, _mm256_set1_epi32(32768)), 16);
    if (l.tinted) // the upper 16-bit halves are 0 and stay 0
        alpha = mulDiv255Avx2(alpha, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(l.tint, 0xFF), 0xFF));
    return _mm256_or_si256(_mm256_slli_epi32(alpha, 24), l.quadColor);
}

// The filter weights of eight texel positions, fx | fy << 16.
QUILL_AVX2 inline __m256i filterWeightsAvx2(__m256i sx, __m256i sy) {
    const __m256i byteMask = _mm256_set1_epi32(255);
    return _mm256_or_si256(_mm256_and_si256(sx, byteMask), _mm256_slli_epi32(_mm256_and_si256(sy, byteMask), 16));
}

// The four texels around each of eight texel positions sx, sy (in 1/256
// texel steps, less the half texel, as snappedAvx2 gives them): above left,
// above right, below left, below right.
struct FourTexels {
    __m256i c00, c10, c01, c11;
};

// The texels at index and index + 1 of eight pixels, as left and right:
// the first of the pair for both where rightIsFirst, the second for both
// where leftIsSecond. Pixels 0, 1, 4, 5 in one read and 2, 3, 6, 7 in the
// other put the texels back in pixel order with one shuffle each. The
// pairs are read one by one, which costs less than gathering them on
// processors whose gathers are slow, and no more on the others.
QUILL_AVX2 inline int64_t texelPair(const int* texels, int index) {
    int64_t pair;
    std::memcpy(&pair, texels + index, 8);
    return pair;
}

QUILL_AVX2 inline void texelPairsAvx2(const int* texels, __m256i index, __m256i leftIsSecond, __m256i rightIsFirst,
                                      __m256i& left, __m256i& right) {
    alignas(32) int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    const __m256 a = _mm256_castsi256_ps(_mm256_setr_epi64x(texelPair(texels, at[0]), texelPair(texels, at[1]),
                                                            texelPair(texels, at[4]), texelPair(texels, at[5])));
    const __m256 b = _mm256_castsi256_ps(_mm256_setr_epi64x(texelPair(texels, at[2]), texelPair(texels, at[3]),
                                                            texelPair(texels, at[6]), texelPair(texels, at[7])));
    const __m256i firsts = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88));
    const __m256i seconds = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD));
    left = _mm256_blendv_epi8(firsts, seconds, leftIsSecond);
    right = _mm256_blendv_epi8(seconds, firsts, rightIsFirst);
}

QUILL_AVX2 inline FourTexels gatherFourAvx2(const LinearLanes& l, __m256i sx, __m256i sy) {
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i x0 = _mm256_srai_epi32(sx, 8), y0 = _mm256_srai_epi32(sy, 8);
    const __m256i upper = _mm256_mullo_epi32(addressAvx2(y0, l.wrapV, l.lastV), l.width);
    const __m256i lower = _mm256_mullo_epi32(addressAvx2(_mm256_add_epi32(y0, one), l.wrapV, l.lastV), l.width);
    if (l.pairs) {
        // Half as many reads, of texel pairs. Before the first column both
        // texels are the pair's first; past the last, both its second.
        const __m256i pair = _mm256_min_epi32(_mm256_max_epi32(x0, _mm256_setzero_si256()), l.lastPair);
        const __m256i leftIsSecond = _mm256_cmpgt_epi32(x0, pair), rightIsFirst = _mm256_cmpgt_epi32(pair, x0);
        FourTexels c;
        texelPairsAvx2(l.texels, _mm256_add_epi32(upper, pair), leftIsSecond, rightIsFirst, c.c00, c.c10);
        texelPairsAvx2(l.texels, _mm256_add_epi32(lower, pair), leftIsSecond, rightIsFirst, c.c01, c.c11);
        return c;
    }
    const __m256i left = addressAvx2(x0, l.wrapU, l.lastU);
    const __m256i right = addressAvx2(_mm256_add_epi32(x0, one), l.wrapU, l.lastU);
    return {_mm256_i32gather_epi32(l.texels, _mm256_add_epi32(upper, left), 4),
            _mm256_i32gather_epi32(l.texels, _mm256_add_epi32(upper, right), 4),
            _mm256_i32gather_epi32(l.texels, _mm256_add_epi32(lower, left), 4),
            _mm256_i32gather_epi32(l.texels, _mm256_add_epi32(lower, right), 4)};
}

// The eight pixels filtered from their texels and tinted.
QUILL_AVX2 inline __m256i filterFourAvx2(const LinearLanes& l, __m256i sx, __m256i sy, const FourTexels& c) {
    const __m256i byteMask = _mm256_set1_epi32(255), zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(256);
    // Unpacked to 16-bit lanes, pixels 0, 1 (and 4, 5) sit in the low
    // halves, 2, 3 (6, 7) in the high: each pixel's weights are spread
    // over its four channel lanes to match.
    const __m256i fx = _mm256_and_si256(sx, byteMask), fy = _mm256_and_si256(sy, byteMask);
    const __m256i fxPair = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    const __m256i fxLow = _mm256_unpacklo_epi32(fxPair, fxPair), fxHigh = _mm256_unpackhi_epi32(fxPair, fxPair);
    const __m256i fyPair = _mm256_or_si256(_mm256_sub_epi32(full, fy), _mm256_slli_epi32(fy, 16));
    __m256i lowHalf =
        downAvx2(acrossAvx2(_mm256_unpacklo_epi8(c.c00, zero), _mm256_unpacklo_epi8(c.c10, zero), fxLow),
                 acrossAvx2(_mm256_unpacklo_epi8(c.c01, zero), _mm256_unpacklo_epi8(c.c11, zero), fxLow),
                 _mm256_shuffle_epi32(fyPair, 0x00), _mm256_shuffle_epi32(fyPair, 0x55));
    __m256i highHalf =
        downAvx2(acrossAvx2(_mm256_unpackhi_epi8(c.c00, zero), _mm256_unpackhi_epi8(c.c10, zero), fxHigh),
                 acrossAvx2(_mm256_unpackhi_epi8(c.c01, zero), _mm256_unpackhi_epi8(c.c11, zero), fxHigh),
                 _mm256_shuffle_epi32(fyPair, 0xAA), _mm256_shuffle_epi32(fyPair, 0xFF));
    if (l.tinted) {
        lowHalf = mulDiv255Avx2(lowHalf, l.tint);
        highHalf = mulDiv255Avx2(highHalf, l.tint);
    }
    return _mm256_packus_epi16(lowHalf, highHalf);
}

// The texture positions of eight pixels of an affine span, in 32.32
// texels plus the half step, in two registers of four along each axis.
struct SpanLanes {
    __m256i s0, s1, t0, t1, sStep, tStep;
    QUILL_AVX2 SpanLanes(const Triangle& t, int64_t fs, int64_t ft)
        : sStep(_mm256_set1_epi64x(t.dfs * 8)), tStep(_mm256_set1_epi64x(t.dft * 8)) {
        laneStartsAvx2(fs, t.dfs, s0, s1);
        laneStartsAvx2(ft, t.dft, t0, t1);
    }
    // On to the next eight pixels.
    QUILL_AVX2 void next() {
        s0 = _mm256_add_epi64(s0, sStep);
        s1 = _mm256_add_epi64(s1, sStep);
        t0 = _mm256_add_epi64(t0, tStep);
        t1 = _mm256_add_epi64(t1, tStep);
    }
};

// Stores eight pixels, or the first `left` of them when fewer are left.
QUILL_AVX2 inline void storeEightAvx2(Argb* out, __m256i pixels, int left) {
    if (left >= 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
        return;
    }
    alignas(32) Argb rest[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(rest), pixels);
    std::memcpy(out, rest, size_t(left) * 4);
}

QUILL_AVX2 void sampleLinearAvx2(const Triangle& t, int64_t fs, int64_t ft, int n, Argb* out) {
    const WideRegistersDone done;
    const LinearLanes lanes = linearLanesAvx2(t);
    SpanLanes at(t, fs, ft);
    if (lanes.alphaQuads) {
        ++g_stats.alphaSpans;
        const int* quads = reinterpret_cast<const int*>(lanes.alphaQuads);
        for (int i = 0; i < n; i += 8, at.next()) {
            const __m256i sx = snappedAvx2(at.s0, at.s1), sy = snappedAvx2(at.t0, at.t1);
            const __m256i alphas = _mm256_i32gather_epi32(quads, cellIndexAvx2(lanes, sx, sy), 4);
            storeEightAvx2(out + i, alphaPixelsAvx2(lanes, alphas, filterWeightsAvx2(sx, sy)), n - i);
        }
        return;
    }
    for (int i = 0; i < n; i += 8, at.next()) {
        const __m256i sx = snappedAvx2(at.s0, at.s1), sy = snappedAvx2(at.t0, at.t1);
        storeEightAvx2(out + i, filterFourAvx2(lanes, sx, sy, gatherFourAvx2(lanes, sx, sy)), n - i);
    }
}

// The whole texels of eight 64-bit lanes of 32.32 positions (bits 32 to
// 63, as 32-bit lanes), in order.
QUILL_AVX2 inline __m256i wholeTexelsAvx2(__m256i low, __m256i high) {
    const __m256 packed = _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), 0xDD);
    return _mm256_permute4x64_epi64(_mm256_castps_si256(packed), 0xD8);
}

// sampleSnapped at the nearest texel for n pixels of an affine span whose
// texels all lie inside the level (nearestInside), eight at a time: the
// texel of each is read straight from its row and column. Lanes past the
// span's end are clamped into the level, so every read stays inside it.
QUILL_AVX2 void sampleNearestAvx2(const Triangle& t, int64_t fs, int64_t ft, int n, Argb* out) {
    const WideRegistersDone done;
    const int* texels = reinterpret_cast<const int*>(t.level->pixels);
    const __m256i zero = _mm256_setzero_si256(), width = _mm256_set1_epi32(t.level->width);
    const __m256i lastColumn = _mm256_set1_epi32(t.level->width - 1), lastRow = _mm256_set1_epi32(t.level->height - 1);
    SpanLanes at(t, fs, ft);
    for (int i = 0; i < n; i += 8, at.next()) {
        const __m256i column = _mm256_min_epi32(_mm256_max_epi32(wholeTexelsAvx2(at.s0, at.s1), zero), lastColumn);
        const __m256i row = _mm256_min_epi32(_mm256_max_epi32(wholeTexelsAvx2(at.t0, at.t1), zero), lastRow);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(row, width), column);
        storeEightAvx2(out + i, _mm256_i32gather_epi32(texels, index, 4), n - i);
    }
}
#endif

// Whether an affine span of n pixels from (fs, ft) samples the nearest
// texel inside the first level at every pixel, where the eight-pixel
// nearest loop may draw it: its positions step evenly, so those of the
// first and the last pixel bound the rest.
bool nearestInside(const Triangle& t, int64_t fs, int64_t ft, int n) {
#if defined(__x86_64__) && defined(__GNUC__)
    const int w = t.level->width, h = t.level->height;
    if (!g_useAvx2 || t.filter == Filter::Linear || int64_t(w) * h > (int64_t(1) << 30))
        return false;
    const int64_t s0 = (fs + kHalfStep) >> 32, s1 = (fs + t.dfs * (n - 1) + kHalfStep) >> 32;
    const int64_t r0 = (ft + kHalfStep) >> 32, r1 = (ft + t.dft * (n - 1) + kHalfStep) >> 32;
    return std::min(s0, s1) >= 0 && std::max(s0, s1) < w && std::min(r0, r1) >= 0 && std::max(r0, r1) < h;
#else
    (void)t, (void)fs, (void)ft, (void)n;
    return false;
#endif
}

// Where an affine span of n pixels from (x, y) starts, in 32.32 texel
// positions, and which loop draws it: the generic one for positions beyond
// the fixed-point range, the eight-pixel one when it fits.
enum class AffineLoop { Generic, Narrow, Wide };

// The texture position of the pixel (x, y) in texels, and the same in 32.32.
inline void texelPosition(const Triangle& t, int x, int y, double& s, double& tt) {
    s = attributeAt(t.plane, kU0, x, y) * t.level->width;
    tt = attributeAt(t.plane, kV0, x, y) * t.level->height;
}

AffineLoop affineStart(const Triangle& t, int x, int y, int n, int64_t& fs, int64_t& ft) {
    double s, tt;
    texelPosition(t, x, y, s, tt);
    const double sEnd = s + t.dsdx * n, tEnd = tt + t.dtdx * n;
    constexpr double kRange = 1 << 28;
    const double reach = std::max({std::abs(s), std::abs(tt), std::abs(sEnd), std::abs(tEnd)});
    if (reach > kRange)
        return AffineLoop::Generic;
    fs = roundHalfAway(s * kFixedOne);
    ft = roundHalfAway(tt * kFixedOne);
    const bool wide = t.wideLinear && wideLinearFits(t, t.pipe->stages[0].sampler, reach, fs, ft, n);
    return wide ? AffineLoop::Wide : AffineLoop::Narrow;
}

// Flat colour, no perspective, any scale or rotation: steps the texel
// position in 32.32 fixed point and samples the first level.
void affineSpan(const Triangle& t, int x, int y, int n) {
    int64_t fs = 0, ft = 0;
    const AffineLoop loop = affineStart(t, x, y, n, fs, ft);
    if (loop == AffineLoop::Generic)
        return genericSpan(t, x, y, n);
    const int64_t dfs = t.dfs, dft = t.dft;
    const PixelPipeline& p = *t.pipe;
    const SamplerSetup& sampler = p.stages[0].sampler;
    // A turned picture sampled at the nearest texel mostly stays inside
    // its texture.
    const bool nearest = loop == AffineLoop::Narrow && nearestInside(t, fs, ft, n);
    Argb* row = p.target->pixels + size_t(y) * p.target->pitch + x;
    Argb src[kChunk];
    for (int done = 0; done < n;) {
        const int count = std::min(kChunk, n - done);
#if defined(__x86_64__) && defined(__GNUC__)
        if (loop == AffineLoop::Wide) {
            sampleLinearAvx2(t, fs, ft, count, src);
            fs += dfs * count;
            ft += dft * count;
        } else
#endif
        {
#if defined(__x86_64__) && defined(__GNUC__)
            if (nearest) {
                sampleNearestAvx2(t, fs, ft, count, src);
                fs += dfs * count;
                ft += dft * count;
            } else
#endif
                for (int i = 0; i < count; ++i, fs += dfs, ft += dft)
                    src[i] = sampleSnapped(*t.level, sampler, t.filter, (fs + kHalfStep) >> 24, (ft + kHalfStep) >> 24);
            if (t.flatColor != 0xFFFFFFFFu)
                modulateRun(src, src, 1, count, t.flatColor);
        }
        writeRun(p, t.blend, row + done, src, count, nullptr);
        done += count;
    }
}

// A row of a scaled picture sampled at the nearest texel, as affineSpan
// samples it, when the row reads one texture row and stays inside the
// level. Texels of wholly transparent blocks are not read: blending by
// source alpha, or adding light weighted by it, leaves the target as it is
// under them whatever their colour. False, with nothing drawn, for rows this
// does not cover.
bool nearestRow(const Triangle& t, int x, int y, int n) {
    int64_t fs = 0, ft = 0;
    if (affineStart(t, x, y, n, fs, ft) != AffineLoop::Narrow)
        return false;
    const int w = t.level->width, h = t.level->height;
    const int64_t ty = (ft + kHalfStep) >> 32;
    const int64_t from = (fs + kHalfStep) >> 32, to = (fs + t.dfs * (n - 1) + kHalfStep) >> 32;
    if (ty < 0 || ty >= h || std::min(from, to) < 0 || std::max(from, to) >= w)
        return false;
    ++g_stats.affineSpans;
    const Argb* texels = t.level->pixels + size_t(ty) * size_t(w);
    const AlphaCell* cells = t.cells + size_t(ty) * size_t(cellsPerRow(w));
    const PixelPipeline& p = *t.pipe;
    Argb* row = p.target->pixels + size_t(y) * p.target->pitch + x;
    Argb src[kChunk];
    for (int done = 0; done < n;) {
        const int count = std::min(kChunk, n - done);
        for (int i = 0; i < count; ++i, fs += t.dfs) {
            const int64_t column = (fs + kHalfStep) >> 32;
            src[i] = cells[column / kCellTexels] == AlphaCell::Clear ? 0 : texels[column];
        }
        if (t.flatColor != 0xFFFFFFFFu)
            modulateRun(src, src, 1, count, t.flatColor);
        writeRun(p, t.blend, row + done, src, count, nullptr);
        done += count;
    }
    return true;
}

void span(const Triangle& t, int x, int y, int n) {
    switch (t.source) {
    case SourceKind::Constant:
        ++g_stats.constantSpans;
        return writeConstant(*t.pipe, t.blend, t.pipe->target->pixels + size_t(y) * t.pipe->target->pitch + x,
                             t.flatColor, n);
    case SourceKind::Texel:
        ++g_stats.texelSpans;
        return texelSpan(t, x, y, n);
    case SourceKind::Affine:
        ++g_stats.affineSpans;
        return affineSpan(t, x, y, n);
    default:
        ++g_stats.genericSpans;
        return genericSpan(t, x, y, n);
    }
}

bool usable(const PixelPipeline& p) {
    return p.target && p.target->pixels && p.scissor.left < p.scissor.right && p.scissor.top < p.scissor.bottom;
}

PixelRect clipped(const PixelPipeline& p) {
    PixelRect r = p.scissor;
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, p.target->width);
    r.bottom = std::min(r.bottom, p.target->height);
    return r;
}

// Shades a single pixel (points and lines) with explicit attributes.
void shadeOne(const PixelPipeline& p, int x, int y, const double attr[kAttrCount]) {
    const PixelRect r = clipped(p);
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return;
    if (p.depth && p.depth->depth && p.depthTest) {
        float& stored = p.depth->depth[size_t(y) * p.depth->width + x];
        if (!passesDepth(p.depthFunc, float(attr[kZ]), stored))
            return;
        if (p.depthWrite)
            stored = float(attr[kZ]);
    }
    StageInputs in;
    auto channel = [&](int a) { return uint32_t(std::clamp(int(attr[a] + 0.5), 0, 255)); };
    in.diffuse = channel(kA) << 24 | channel(kR) << 16 | channel(kG) << 8 | channel(kB);
    in.u[0] = float(attr[kU0]);
    in.v[0] = float(attr[kV0]);
    in.u[1] = float(attr[kU1]);
    in.v[1] = float(attr[kV1]);
    in.lod[0] = in.lod[1] = 0;
    Argb& dst = p.target->pixels[size_t(y) * p.target->pitch + x];
    dst = blendPixel(p, combineStages(p, in), dst);
}

bool outsideGuardBand(const ScreenVertex& v) {
    return !(std::abs(v.x) < kGuardBand && std::abs(v.y) < kGuardBand);
}

// A point on the edge a-b, interpolated linearly in screen space: attributes
// through their products with rhw, as the rasteriser sees them.
ScreenVertex screenLerp(const ScreenVertex& a, const ScreenVertex& b, double t) {
    ScreenVertex o;
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    o.x = float(mix(a.x, b.x));
    o.y = float(mix(a.y, b.y));
    o.z = float(mix(a.z, b.z));
    const double rhw = mix(a.rhw, b.rhw);
    o.rhw = float(rhw);
    const double wa = rhw != 0 ? a.rhw / rhw : 1.0, wb = rhw != 0 ? b.rhw / rhw : 1.0;
    auto attr = [&](double x, double y) { return x * wa * (1 - t) + y * wb * t; };
    o.color = 0;
    for (int shift = 0; shift < 32; shift += 8)
        o.color |= uint32_t(std::clamp(int(attr(argbChannel(a.color, shift), argbChannel(b.color, shift)) + 0.5), 0, 255)) << shift;
    for (int i = 0; i < 2; ++i) {
        o.u[i] = float(attr(a.u[i], b.u[i]));
        o.v[i] = float(attr(a.v[i], b.v[i]));
    }
    return o;
}

// Cuts a triangle reaching far outside the target down to a polygon inside
// the guard band, so that the fixed-point edge arithmetic cannot overflow.
void drawClippedToGuardBand(const PixelPipeline& pipe, const ScreenVertex& a, const ScreenVertex& b,
                            const ScreenVertex& c) {
    constexpr double kLimit = kGuardBand / 2;
    ScreenVertex poly[9] = {a, b, c};
    int count = 3;
    for (int plane = 0; plane < 4 && count > 0; ++plane) {
        auto distance = [plane](const ScreenVertex& v) {
            switch (plane) {
            case 0:
                return kLimit + v.x;
            case 1:
                return kLimit - v.x;
            case 2:
                return kLimit + v.y;
            default:
                return kLimit - v.y;
            }
        };
        ScreenVertex out[9];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const ScreenVertex& p = poly[i];
            const ScreenVertex& q = poly[(i + 1) % count];
            const double dp = distance(p), dq = distance(q);
            if (dp >= 0)
                out[n++] = p;
            if ((dp >= 0) != (dq >= 0) && n < 9)
                out[n++] = screenLerp(p, q, dp / (dp - dq));
        }
        count = n;
        std::copy(out, out + n, poly);
    }
    for (int i = 1; i + 1 < count; ++i)
        drawTriangle(pipe, poly[0], poly[i], poly[i + 1]);
}

// Attribute planes through three snapped vertices, and the way the
// triangle's source colours will be made. With firstTextureOnly, only the
// first texture set's planes are worked out and the others left at zero:
// all that a triangle without perspective, depth or shading across it
// reads when it takes affine spans.
void setupPlanes(Triangle& t, const PixelPipeline& pipe, const ScreenVertex* const v[3], const int64_t x[3],
                 const int64_t y[3], bool firstTextureOnly = false) {
    t.pipe = &pipe;
    t.perspective = !(v[0]->rhw == v[1]->rhw && v[0]->rhw == v[2]->rhw);
    double at[3][kAttrCount];
    for (int i = 0; i < 3; ++i) {
        if (firstTextureOnly) {
            at[i][kU0] = v[i]->u[0] * (t.perspective ? v[i]->rhw : 1.0);
            at[i][kV0] = v[i]->v[0] * (t.perspective ? v[i]->rhw : 1.0);
        } else {
            fillAttributes(*v[i], t.perspective, at[i]);
        }
    }
    const double px[3] = {x[0] / kSub, x[1] / kSub, x[2] / kSub};
    const double py[3] = {y[0] / kSub, y[1] / kSub, y[2] / kSub};
    const double d1x = px[1] - px[0], d1y = py[1] - py[0], d2x = px[2] - px[0], d2y = py[2] - py[0];
    const double det = d1x * d2y - d2x * d1y;
    t.plane.x0 = px[0];
    t.plane.y0 = py[0];
    for (int k = 0; k < kAttrCount; ++k) {
        if (firstTextureOnly && k != kU0 && k != kV0) {
            t.plane.origin[k] = t.plane.dx[k] = t.plane.dy[k] = 0;
            continue;
        }
        const double da1 = at[1][k] - at[0][k], da2 = at[2][k] - at[0][k];
        t.plane.origin[k] = at[0][k];
        t.plane.dx[k] = (da1 * d2y - da2 * d1y) / det;
        t.plane.dy[k] = (da2 * d1x - da1 * d2x) / det;
    }
    chooseSource(t, *v[0], *v[1], *v[2]);
}

// The pixels of the current row inside every edge's half-plane, within
// xLow .. xHigh, and the edges moved on to the next row. Empty when
// left > right.
void rowWithin(EdgeStepper* edges, int count, int64_t xLow, int64_t xHigh, int64_t& left, int64_t& right) {
    left = xLow;
    right = xHigh;
    for (int i = 0; i < count; ++i) {
        EdgeStepper& e = edges[i];
        if (e.sign < 0)
            left = std::max(left, -e.quotient);
        else if (e.sign > 0)
            right = std::min(right, e.quotient);
        else if (e.constant < 0)
            right = left - 1;
        e.next();
    }
}

// The edge from (x0, y0) to (x1, y1) of a shape wound so that its edge
// functions are positive inside, owning its pixel centres when it is a top
// or a left edge.
Edge edgeBetween(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    Edge e;
    e.dx = x1 - x0;
    e.dy = y1 - y0;
    e.x0 = x0;
    e.y0 = y0;
    const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
    e.bias = topLeft ? 0 : 1;
    return e;
}

// A triangle set up for drawing: its source colours, its edges stepped
// down the rows and the part of the target it may cover.
struct TriangleWalk {
    Triangle t;
    EdgeStepper steppers[3];
    int yBegin = 0, yEnd = -1;
    int64_t xLow = 0, xHigh = -1;

    // The pixels covered on the next row, from yBegin on; the edges move on
    // to the row after. Empty when left > right.
    void nextSpan(int64_t& left, int64_t& right) { rowWithin(steppers, 3, xLow, xHigh, left, right); }

    void drawRows() {
        for (int row = yBegin; row <= yEnd; ++row) {
            int64_t left, right;
            nextSpan(left, right);
            if (left <= right)
                span(t, int(left), row, int(right - left + 1));
        }
    }
};

// Snaps a triangle lying within the guard band and sets it up for drawing.
// Returns its winding on the screen: 1 or -1, or 0 when it has no area and
// draws nothing.
int prepareTriangle(const PixelPipeline& pipe, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                    TriangleWalk& walk) {
    auto snap = [](float v) { return roundHalfAway(double(v) * kSub); };
    const ScreenVertex* v[3] = {&a, &b, &c};
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = snap(v[i]->x);
        y[i] = snap(v[i]->y);
    }
    const int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0)
        return 0;
    if (area < 0) { // make the edge functions positive inside
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    Edge edges[3];
    for (int i = 0; i < 3; ++i)
        edges[i] = edgeBetween(x[i], y[i], x[(i + 1) % 3], y[(i + 1) % 3]);

    setupPlanes(walk.t, pipe, v, x, y);

    const PixelRect clip = clipped(pipe);
    const int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    walk.yBegin = int(std::max<int64_t>(clip.top, ceilDiv(minY, 1 << kSubBits)));
    walk.yEnd = int(std::min<int64_t>(clip.bottom - 1, floorDiv(maxY, 1 << kSubBits)));
    walk.xLow = std::max<int64_t>(clip.left, ceilDiv(minX, 1 << kSubBits));
    walk.xHigh = std::min<int64_t>(clip.right - 1, floorDiv(maxX, 1 << kSubBits));
    // Edge function at pixel centre (X, row): E = k - dy * 256 * X with
    // k = dx * (row * 256 - y0) + dy * x0; a pixel is inside where every
    // E >= bias, which bounds X on one side per edge.
    for (int i = 0; i < 3; ++i)
        walk.steppers[i].start(edges[i], walk.yBegin);
    return area > 0 ? 1 : -1;
}

// Whether two triangles of one quad add filtered light that addedRowsAvx2
// can draw in one pass: affine spans of the same texture, sampler and tint,
// added to a 32-bit target, with the eight-pixel loop.
bool addedInOnePass(const Triangle& a, const Triangle& b) {
#if defined(__x86_64__) && defined(__GNUC__)
    auto fits = [](const Triangle& t) {
        return t.source == SourceKind::Affine && t.wideLinear && t.blend == BlendKind::AddSrcAlpha;
    };
    return g_useAvx2 && fits(a) && fits(b) && a.level == b.level && a.flatColor == b.flatColor &&
           a.wrapU == b.wrapU && a.wrapV == b.wrapV;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

constexpr int kAddedRow = kChunk; // the longest row drawn in one pass

// A row of a quad to be drawn in one pass: pixels begin .. end - 1, those
// before split from the left triangle's span starting at (fs, ft), the rest
// from the right one's starting at (rs, rt).
struct AddedRow {
    const Triangle* left;
    const Triangle* right;
    Argb* dst;    // the pixel at begin
    int n, split; // from begin
    int begin, row;
    bool started; // whether the starts are known, or left to startsAvx2
    int64_t starts[4]; // fs, ft, rs, rt
};

#if defined(__x86_64__) && defined(__GNUC__)
// What the rows of one triangle share when their positions are worked
// out: each lane's share of the steps along x (with the half step that
// rounds to 1/256 texel), and the planes of both axes side by side.
struct TriangleLanes {
    const Triangle* t = nullptr;
    __m256i sLanes[2], tLanes[2], sStep, tStep; // lanes 0-3 and 4-7; eight steps
    __m128d origin, dx, dy, x0, y0, size; // (u, v) pairs
};

QUILL_AVX2 inline void triangleLanesAvx2(const Triangle& t, TriangleLanes& out) {
    out.t = &t;
    laneStartsAvx2(0, t.dfs, out.sLanes[0], out.sLanes[1]);
    laneStartsAvx2(0, t.dft, out.tLanes[0], out.tLanes[1]);
    out.sStep = _mm256_set1_epi64x(t.dfs * 8);
    out.tStep = _mm256_set1_epi64x(t.dft * 8);
    const Plane& p = t.plane;
    out.origin = _mm_setr_pd(p.origin[kU0], p.origin[kV0]);
    out.dx = _mm_setr_pd(p.dx[kU0], p.dx[kV0]);
    out.dy = _mm_setr_pd(p.dy[kU0], p.dy[kV0]);
    out.x0 = _mm_set1_pd(p.x0);
    out.y0 = _mm_set1_pd(p.y0);
    out.size = _mm_setr_pd(t.level->width, t.level->height);
}

// The texel positions snappedAvx2 gives for pixels from, from + 1, ... of a
// span starting there at (fs, ft), written eight at a time up to to (and
// past it, to the end of the last eight).
QUILL_AVX2 inline void positionsAvx2(const TriangleLanes& l, int64_t fs, int64_t ft, int from, int to, int32_t* sx,
                                     int32_t* sy) {
    const __m256i fsLanes = _mm256_set1_epi64x(fs), ftLanes = _mm256_set1_epi64x(ft);
    __m256i s0 = _mm256_add_epi64(fsLanes, l.sLanes[0]), s1 = _mm256_add_epi64(fsLanes, l.sLanes[1]);
    __m256i t0 = _mm256_add_epi64(ftLanes, l.tLanes[0]), t1 = _mm256_add_epi64(ftLanes, l.tLanes[1]);
    for (int i = from; i < to; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sx + i), snappedAvx2(s0, s1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sy + i), snappedAvx2(t0, t1));
        s0 = _mm256_add_epi64(s0, l.sStep);
        s1 = _mm256_add_epi64(s1, l.sStep);
        t0 = _mm256_add_epi64(t0, l.tStep);
        t1 = _mm256_add_epi64(t1, l.tStep);
    }
}

// roundHalfAway of four values below 2^50 in size: the fraction past the
// whole number is exact, and a whole number below 2^51 added to 1.5 * 2^52
// lands in the low bits.
QUILL_AVX2 inline __m256i roundHalfAwayAvx2(__m256d v) {
    const __m256d whole = _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256d fraction = _mm256_sub_pd(v, whole), one = _mm256_set1_pd(1.0);
    const __m256d up = _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(0.5), _CMP_GE_OQ), one);
    const __m256d down = _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one);
    const __m256d rounded = _mm256_sub_pd(_mm256_add_pd(whole, up), down);
    const __m256d magic = _mm256_set1_pd(0x1.8p52);
    return _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(rounded, magic)), _mm256_castpd_si256(magic));
}

// The 32.32 starts of a row's two parts as affineStart works them out, both
// axes of both parts at once: the same double operations in the same
// order, and roundHalfAway, for positions below 2^50 (quadRowsFit).
QUILL_AVX2 inline void startsAvx2(AddedRow& row, const TriangleLanes& a, const TriangleLanes& b) {
    const double left = row.begin, right = row.begin + row.split;
    const __m256d x = _mm256_setr_pd(left, left, right, right), y = _mm256_set1_pd(row.row);
    const __m256d x0 = _mm256_set_m128d(b.x0, a.x0), y0 = _mm256_set_m128d(b.y0, a.y0);
    const __m256d origin = _mm256_set_m128d(b.origin, a.origin);
    const __m256d dx = _mm256_set_m128d(b.dx, a.dx), dy = _mm256_set_m128d(b.dy, a.dy);
    const __m256d size = _mm256_set_m128d(b.size, a.size);
    __m256d v = _mm256_add_pd(origin, _mm256_mul_pd(dx, _mm256_sub_pd(x, x0)));
    v = _mm256_add_pd(v, _mm256_mul_pd(dy, _mm256_sub_pd(y, y0)));
    v = _mm256_mul_pd(_mm256_mul_pd(v, size), _mm256_set1_pd(kFixedOne));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row.starts), roundHalfAwayAvx2(v));
}

// For each set of eight lanes (a bit each), the lanes that are set, in
// order, first: what moves them to the front of a register.
struct CompactTable {
    alignas(32) int32_t lanes[256][8];
    constexpr CompactTable() : lanes() {
        for (int mask = 0; mask < 256; ++mask) {
            int n = 0;
            for (int lane = 0; lane < 8; ++lane)
                if (mask >> lane & 1)
                    lanes[mask][n++] = lane;
        }
    }
};
constexpr CompactTable kCompact;

// The pixels of a quad's rows, one after another whatever row they lie on,
// and those of them that read any texel that is not transparent, with their
// four texels: what lets the filtering run on full sets of eight pixels
// that add something. Particles are mostly transparent texels.
constexpr int kStream = 1024; // pixels, at least kAddedRow
struct PixelStream {
    alignas(64) int32_t sx[kStream + 16], sy[kStream + 16], pixel[kStream + 16];
    int count = 0;
};
struct TexelQueue {
    alignas(32) int32_t c00[kStream + 8], c10[kStream + 8], c01[kStream + 8], c11[kStream + 8];
    alignas(32) int32_t weights[kStream + 8], pixel[kStream + 8]; // fx | fy << 16
    int count = 0;
};

// Writes pixels first .. first + n - 1 of a span of one plane to the stream
// from its position at, their texture positions starting at (fs, ft):
// whole groups of eight, the lanes past the span's end left for whatever
// follows to write over.
QUILL_AVX2 inline void streamSpanAvx2(const TriangleLanes& l, int64_t fs, int64_t ft, int32_t first, int n,
                                      PixelStream& stream, int at) {
    const __m256i fsLanes = _mm256_set1_epi64x(fs), ftLanes = _mm256_set1_epi64x(ft);
    __m256i s0 = _mm256_add_epi64(fsLanes, l.sLanes[0]), s1 = _mm256_add_epi64(fsLanes, l.sLanes[1]);
    __m256i t0 = _mm256_add_epi64(ftLanes, l.tLanes[0]), t1 = _mm256_add_epi64(ftLanes, l.tLanes[1]);
    __m256i pixel = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i eight = _mm256_set1_epi32(8);
    for (int i = 0; i < n; i += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(stream.sx + at + i), snappedAvx2(s0, s1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(stream.sy + at + i), snappedAvx2(t0, t1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(stream.pixel + at + i), pixel);
        s0 = _mm256_add_epi64(s0, l.sStep);
        s1 = _mm256_add_epi64(s1, l.sStep);
        t0 = _mm256_add_epi64(t0, l.tStep);
        t1 = _mm256_add_epi64(t1, l.tStep);
        pixel = _mm256_add_epi32(pixel, eight);
    }
}

// Appends a row to the stream: its positions (both parts) and the index of
// each pixel in the target. Sprites' rows are short and many, so a row of
// one part, the common one, makes all three in one loop.
QUILL_AVX2 inline void appendRowAvx2(AddedRow& row, const TriangleLanes& left, const TriangleLanes& right,
                                     const ColorBuffer& target, PixelStream& stream) {
    if (!row.started)
        startsAvx2(row, left, right);
    const int at = stream.count, n = row.n, split = row.split;
    const int64_t* starts = row.starts;
    const int32_t first = int32_t(row.dst - target.pixels);
    if (split < n) {
        const int whole = (n + 7) & ~7;
        positionsAvx2(left, starts[0], starts[1], at, at + split, stream.sx, stream.sy);
        positionsAvx2(right, starts[2], starts[3], at + split, at + whole, stream.sx, stream.sy);
        __m256i pixel = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        for (int i = 0; i < whole; i += 8, pixel = _mm256_add_epi32(pixel, _mm256_set1_epi32(8)))
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(stream.pixel + at + i), pixel);
    } else {
        streamSpanAvx2(left, starts[0], starts[1], first, n, stream, at);
    }
    // The target row is read only once the whole batch is queued: asked
    // for now, it is on hand by then.
    _mm_prefetch(reinterpret_cast<const char*>(row.dst), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(row.dst + n - 1), _MM_HINT_T0);
    stream.count += n;
}

QUILL_AVX2 inline void compactAvx2(int32_t* to, __m256i v, __m256i order) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permutevar8x32_epi32(v, order));
}

QUILL_AVX2 inline __m256i loadAvx2(const int32_t* from) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(from));
}

// Gathers the texels of every pixel of the stream and queues the pixels
// that read any texel with alpha: the others add nothing.
QUILL_AVX2 inline void queueTexelsAvx2(const LinearLanes& lanes, PixelStream& stream, TexelQueue& queue) {
    const __m256i zero = _mm256_setzero_si256(), alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), byteMask = _mm256_set1_epi32(255);
    const int n = stream.count;
    for (int32_t* array : {stream.sx, stream.sy, stream.pixel}) // the lanes past the last pixel
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(array + n), zero);
    int queued = 0;
    for (int i = 0; i < n; i += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stream.sx + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stream.sy + i));
        const FourTexels c = gatherFourAvx2(lanes, x, y);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(c.c00, c.c10), _mm256_or_si256(c.c01, c.c11));
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(any, alphaMask), zero);
        const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), laneIndex);
        const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(clear, inside)));
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompact.lanes[mask]));
        compactAvx2(queue.c00 + queued, c.c00, order);
        compactAvx2(queue.c10 + queued, c.c10, order);
        compactAvx2(queue.c01 + queued, c.c01, order);
        compactAvx2(queue.c11 + queued, c.c11, order);
        compactAvx2(queue.weights + queued,
                    _mm256_or_si256(_mm256_and_si256(x, byteMask), _mm256_slli_epi32(_mm256_and_si256(y, byteMask), 16)),
                    order);
        compactAvx2(queue.pixel + queued, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stream.pixel + i)), order);
        queued += __builtin_popcount(unsigned(mask));
    }
    for (int32_t* array : {queue.c00, queue.c10, queue.c01, queue.c11, queue.weights, queue.pixel})
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(array + queued), zero);
    queue.count = queued;
    stream.count = 0;
}

// Adds eight filtered source pixels to the target pixels at index, of
// which the first n are real. The pixels are read one by one: the target
// lies in a few rows the queue has just asked for, and single reads
// cost less than a gather. Only real pixels are read: the rest of the
// target may belong to another draw worker. Always inlined: as a call, it
// makes its caller keep every register it holds in memory across it.
QUILL_AVX2 __attribute__((always_inline)) inline void addToTargetAvx2(int* pixels, __m256i s, const int32_t* index, int n, __m256i force) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i d;
    if (n >= 8) {
        d = _mm256_setr_epi32(pixels[index[0]], pixels[index[1]], pixels[index[2]], pixels[index[3]],
                              pixels[index[4]], pixels[index[5]], pixels[index[6]], pixels[index[7]]);
    } else {
        alignas(32) int32_t in[8] = {};
        for (int k = 0; k < n; ++k)
            in[k] = pixels[index[k]];
        d = _mm256_load_si256(reinterpret_cast<const __m256i*>(in));
    }
    const __m256i lo = addedAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = addedAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    alignas(32) int32_t out[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(_mm256_packus_epi16(lo, hi), force));
    if (n >= 8) { // all but the last group: no test per pixel
        for (int k = 0; k < 8; ++k)
            pixels[index[k]] = out[k];
        return;
    }
    for (int k = 0; k < n; ++k)
        pixels[index[k]] = out[k];
}

// Adds a queue's source pixels, made eight at a time by sourceAt(i) for
// queued pixels i .. i + 7, to the target pixels the queue names, and
// empties the queue. Groups that add nothing are left alone.
template <typename Queue, typename Source>
QUILL_AVX2 inline void addEachEightAvx2(Queue& queue, const ColorBuffer& target, uint32_t forceAlpha,
                                        Source sourceAt) {
    const __m256i force = _mm256_set1_epi32(int(forceAlpha));
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    int* pixels = reinterpret_cast<int*>(target.pixels);
    for (int i = 0; i < queue.count; i += 8) {
        const __m256i s = sourceAt(i);
        if (!_mm256_testz_si256(s, alphaMask))
            addToTargetAvx2(pixels, s, queue.pixel + i, queue.count - i, force);
    }
    queue.count = 0;
}

// Filters the queued pixels eight at a time and adds them to the target.
QUILL_AVX2 inline void addQueuedAvx2(const LinearLanes& lanes, TexelQueue& queue, const ColorBuffer& target,
                                     uint32_t forceAlpha) {
    addEachEightAvx2(queue, target, forceAlpha, [&](int i) QUILL_AVX2 {
        const FourTexels c{loadAvx2(queue.c00 + i), loadAvx2(queue.c10 + i), loadAvx2(queue.c01 + i),
                           loadAvx2(queue.c11 + i)};
        const __m256i weights = loadAvx2(queue.weights + i);
        return filterFourAvx2(lanes, weights, _mm256_srli_epi32(weights, 16), c);
    });
}

// The pixels of a texture of one colour that read any texel with alpha:
// the alphas of their four texels (AlphaCells::alphaQuads), their filter
// weights (fx | fy << 16) and their place in the target.
struct AlphaQueue {
    alignas(64) int32_t alphas[kStream + 16], weights[kStream + 16], pixel[kStream + 16];
    int count = 0;
};

// The first pass with the texture's alpha cells: one read a pixel tells
// whether any of its four texels has alpha, and only those that have are
// queued. Where the texture keeps alpha quads (Alphas), that read gives
// their alphas too, and they are queued with the filter weights: nothing
// else is read again. Otherwise their positions are queued (in a second
// stream) and their texels read once, when they are filtered and added.
template <bool Alphas, typename Queue>
QUILL_AVX2 inline void queueByCellsAvx2(const LinearLanes& lanes, PixelStream& stream, Queue& queue) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), byteMask = _mm256_set1_epi32(255);
    const int* cells = Alphas ? reinterpret_cast<const int*>(lanes.alphaQuads) : reinterpret_cast<const int*>(lanes.cells);
    int32_t* first;
    int32_t* second;
    if constexpr (Alphas) {
        first = queue.alphas;
        second = queue.weights;
    } else {
        first = queue.sx;
        second = queue.sy;
    }
    const int n = stream.count;
    for (int32_t* array : {stream.sx, stream.sy, stream.pixel})
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(array + n), zero);
    int queued = 0;
    for (int i = 0; i < n; i += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stream.sx + i));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stream.sy + i));
        const __m256i index = cellIndexAvx2(lanes, x, y);
        const __m256i found = Alphas ? _mm256_i32gather_epi32(cells, index, 4)
                                     : _mm256_and_si256(_mm256_i32gather_epi32(cells, index, 1), byteMask);
        const __m256i clear = _mm256_cmpeq_epi32(found, zero);
        const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), laneIndex);
        // Without a branch: whether a group adds anything follows no
        // pattern, and an empty group moves nothing on.
        const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(clear, inside)));
        const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kCompact.lanes[mask]));
        if (Alphas) {
            compactAvx2(first + queued, found, order);
            compactAvx2(second + queued, filterWeightsAvx2(x, y), order);
        } else {
            compactAvx2(first + queued, x, order);
            compactAvx2(second + queued, y, order);
        }
        compactAvx2(queue.pixel + queued, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(stream.pixel + i)), order);
        queued += __builtin_popcount(unsigned(mask));
    }
    for (int32_t* array : {first, second, queue.pixel})
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(array + queued), zero);
    queue.count = queued;
    stream.count = 0;
}

// Filters the pixels queueByCellsAvx2 queued, eight at a time, and adds
// them to the target.
QUILL_AVX2 inline void addPositionsAvx2(const LinearLanes& lanes, PixelStream& queue, const ColorBuffer& target,
                                        uint32_t forceAlpha) {
    addEachEightAvx2(queue, target, forceAlpha, [&](int i) QUILL_AVX2 {
        const __m256i x = loadAvx2(queue.sx + i), y = loadAvx2(queue.sy + i);
        return filterFourAvx2(lanes, x, y, gatherFourAvx2(lanes, x, y));
    });
}

// Filters the pixels queued from a texture of one colour, eight at a time,
// and adds them to the target.
QUILL_AVX2 inline void addAlphaQuadsAvx2(const LinearLanes& lanes, AlphaQueue& queue, const ColorBuffer& target,
                                         uint32_t forceAlpha) {
    addEachEightAvx2(queue, target, forceAlpha, [&](int i) QUILL_AVX2 {
        return alphaPixelsAvx2(lanes, loadAvx2(queue.alphas + i), loadAvx2(queue.weights + i));
    });
}

// The compiler's own AVX-512 headers fill the unused half of a widened
// register from a variable they leave unset on purpose, which its
// uninitialised-variable warnings take for a fault when they inline here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// queueByCellsAvx2 for a texture of one colour, sixteen pixels at a time
// where the processor has AVX-512: the same queue, in the same order, with
// the lanes past its end cleared for a whole sixteen.
QUILL_AVX512 void queueAlphasAvx512(const LinearLanes& lanes, PixelStream& stream, AlphaQueue& queue) {
    const __m512i zero = _mm512_setzero_si512(), minusOne = _mm512_set1_epi32(-1), one = _mm512_set1_epi32(1);
    const __m512i byteMask = _mm512_set1_epi32(255);
    const __m512i lastU = _mm512_broadcast_i32x8(lanes.cellLastU), lastV = _mm512_broadcast_i32x8(lanes.cellLastV);
    const __m512i cellRow = _mm512_broadcast_i32x8(lanes.cellRow);
    const int* cells = reinterpret_cast<const int*>(lanes.alphaQuads);
    const int n = stream.count;
    for (int32_t* array : {stream.sx, stream.sy, stream.pixel})
        _mm512_storeu_si512(array + n, zero);
    int queued = 0;
    for (int i = 0; i < n; i += 16) {
        const __m512i x = _mm512_load_si512(stream.sx + i), y = _mm512_load_si512(stream.sy + i);
        const __m512i column = _mm512_min_epi32(_mm512_max_epi32(_mm512_srai_epi32(x, 8), minusOne), lastU);
        const __m512i row = _mm512_min_epi32(_mm512_max_epi32(_mm512_srai_epi32(y, 8), minusOne), lastV);
        const __m512i index =
            _mm512_add_epi32(_mm512_mullo_epi32(_mm512_add_epi32(row, one), cellRow), _mm512_add_epi32(column, one));
        const __m512i found = _mm512_i32gather_epi32(index, cells, 4);
        const int left = n - i;
        const __mmask16 inside = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        const __mmask16 mask = _mm512_mask_test_epi32_mask(inside, found, found);
        const __m512i weights =
            _mm512_or_si512(_mm512_and_si512(x, byteMask), _mm512_slli_epi32(_mm512_and_si512(y, byteMask), 16));
        _mm512_storeu_si512(queue.alphas + queued, _mm512_maskz_compress_epi32(mask, found));
        _mm512_storeu_si512(queue.weights + queued, _mm512_maskz_compress_epi32(mask, weights));
        _mm512_storeu_si512(queue.pixel + queued,
                            _mm512_maskz_compress_epi32(mask, _mm512_load_si512(stream.pixel + i)));
        queued += __builtin_popcount(unsigned(mask));
    }
    for (int32_t* array : {queue.alphas, queue.weights, queue.pixel})
        _mm512_storeu_si512(array + queued, zero);
    queue.count = queued;
    stream.count = 0;
}

// round(x * y / 255) of 16-bit lanes holding bytes, as mulDiv255Avx2.
QUILL_AVX512 inline __m512i mulDiv255Avx512(__m512i x, __m512i y) {
    const __m512i v = _mm512_add_epi16(_mm512_mullo_epi16(x, y), _mm512_set1_epi16(127));
    return _mm512_srli_epi16(_mm512_mulhi_epu16(v, _mm512_set1_epi16(short(0x8081))), 7);
}

// addAlphaQuadsAvx2 with the alphas of sixteen queued pixels filtered and
// tinted at a time (alphaPixelsAvx2's arithmetic); each eight of them are
// then added, or left alone, as there.
QUILL_AVX512 void addAlphaQuadsAvx512(const LinearLanes& lanes, AlphaQueue& queue, const ColorBuffer& target,
                                      uint32_t forceAlpha) {
    const __m512i byteMask = _mm512_set1_epi32(255), full = _mm512_set1_epi32(256);
    const __m512i rounding = _mm512_set1_epi32(32768);
    const __m512i upperPair =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1));
    const __m512i lowerPair =
        _mm512_broadcast_i32x4(_mm_setr_epi8(2, -1, 3, -1, 6, -1, 7, -1, 10, -1, 11, -1, 14, -1, 15, -1));
    const __m512i tintAlpha =
        _mm512_broadcast_i32x8(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes.tint, 0xFF), 0xFF));
    const __m512i color = _mm512_broadcast_i32x8(lanes.quadColor);
    const __m256i force = _mm256_set1_epi32(int(forceAlpha)), alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    int* pixels = reinterpret_cast<int*>(target.pixels);
    const int count = queue.count;
    for (int i = 0; i < count; i += 16) {
        const __m512i alphas = _mm512_load_si512(queue.alphas + i), weights = _mm512_load_si512(queue.weights + i);
        const __m512i fx = _mm512_and_si512(weights, byteMask), fy = _mm512_srli_epi32(weights, 16);
        const __m512i across = _mm512_or_si512(_mm512_sub_epi32(full, fx), _mm512_slli_epi32(fx, 16));
        const __m512i top = _mm512_madd_epi16(_mm512_shuffle_epi8(alphas, upperPair), across);
        const __m512i bottom = _mm512_madd_epi16(_mm512_shuffle_epi8(alphas, lowerPair), across);
        __m512i alpha =
            _mm512_add_epi32(_mm512_slli_epi32(top, 8), _mm512_mullo_epi32(_mm512_sub_epi32(bottom, top), fy));
        alpha = _mm512_srli_epi32(_mm512_add_epi32(alpha, rounding), 16);
        if (lanes.tinted) // the upper 16-bit halves are 0 and stay 0
            alpha = mulDiv255Avx512(alpha, tintAlpha);
        const __m512i source = _mm512_or_si512(_mm512_slli_epi32(alpha, 24), color);
        const __m256i first = _mm512_castsi512_si256(source);
        if (!_mm256_testz_si256(first, alphaMask))
            addToTargetAvx2(pixels, first, queue.pixel + i, count - i, force);
        if (i + 8 >= count)
            break;
        const __m256i second = _mm512_extracti64x4_epi64(source, 1);
        if (!_mm256_testz_si256(second, alphaMask))
            addToTargetAvx2(pixels, second, queue.pixel + i + 8, count - i - 8, force);
    }
    queue.count = 0;
}
#pragma GCC diagnostic pop

// The pixels of rows sharing a texture and a tint on their way to the
// target: the stream they are written to, and what sifts it and adds it.
// With the texture's cells, the sift queues positions and the texels are
// read once, for the pixels that add something; without, every pixel's
// texels are read to find those, and queued.
struct AddedStream {
    LinearLanes lanes;
    const ColorBuffer& target;
    const uint32_t forceAlpha;
    PixelStream stream;
    PixelStream positions;
    AlphaQueue alphas;
    TexelQueue texels;

    QUILL_AVX2 AddedStream(const Triangle& t, const ColorBuffer& target, uint32_t forceAlpha)
        : lanes(linearLanesAvx2(t)), target(target), forceAlpha(forceAlpha) {
        const AlphaCells* alphaCells = t.pipe->stages[0].texture->alphaCells;
        if (g_useAlphaCells && alphaCells && t.wrapU < 0 && t.wrapV < 0)
            lanes.cells = alphaCells->cells(*t.level);
        g_stats.cellSifts += lanes.cells != nullptr;
        // The triangle found the alpha quads under the same conditions.
        g_stats.alphaSifts += lanes.cells && lanes.alphaQuads;
    }

    // Sifts and adds the stream's pixels, leaving it empty.
    QUILL_AVX2 void draw() {
        if (lanes.cells && lanes.alphaQuads && g_useAvx512) {
            ++g_stats.wideSifts;
            queueAlphasAvx512(lanes, stream, alphas);
            addAlphaQuadsAvx512(lanes, alphas, target, forceAlpha);
        } else if (lanes.cells && lanes.alphaQuads) {
            queueByCellsAvx2<true>(lanes, stream, alphas);
            addAlphaQuadsAvx2(lanes, alphas, target, forceAlpha);
        } else if (lanes.cells) {
            queueByCellsAvx2<false>(lanes, stream, positions);
            addPositionsAvx2(lanes, positions, target, forceAlpha);
        } else {
            queueTexelsAvx2(lanes, stream, texels);
            addQueuedAvx2(lanes, texels, target, forceAlpha);
        }
    }
};

// Rows of a quad, each sampled at its parts' positions and added to the
// target: what affineSpan and the added-light writer do for each part,
// with the pixels that read only transparent texels left out. The rows
// share their texture and tint.
QUILL_AVX2 void addedRowsAvx2(AddedRow* rows, int count, const ColorBuffer& target, uint32_t forceAlpha) {
    const WideRegistersDone done;
    AddedStream out(*rows[0].left, target, forceAlpha);
    // A quad's rows come from its two triangles.
    TriangleLanes triangles[2];
    auto lanesOf = [&](const Triangle* t) -> const TriangleLanes& {
        TriangleLanes& slot = triangles[triangles[0].t && triangles[0].t != t ? 1 : 0];
        if (slot.t != t)
            triangleLanesAvx2(*t, slot);
        return slot;
    };
    // Most rows share their triangles with the row before.
    const Triangle* lastLeft = nullptr;
    const Triangle* lastRight = nullptr;
    const TriangleLanes* left = nullptr;
    const TriangleLanes* right = nullptr;
    for (int r = 0; r < count; ++r) {
        AddedRow& row = rows[r];
        if (out.stream.count + row.n > kStream)
            out.draw();
        if (row.left != lastLeft || row.right != lastRight) {
            lastLeft = row.left;
            lastRight = row.right;
            left = &lanesOf(lastLeft);
            right = &lanesOf(lastRight);
        }
        appendRowAvx2(row, *left, *right, target, out.stream);
    }
    out.draw();
}
#endif

// Whether every span of a quad's triangles takes the eight-pixel loop, as
// affineStart would find row by row: the texture positions of pixels inside
// stay within those of the corners, and a span's end lies a pixel further;
// with plenty of room to spare below the loop's range and addressing that
// keeps every read inside, there is nothing left to check per row. Below
// 2^18 texels, startsAvx2's whole numbers also stay below 2^50.
bool quadRowsFit(const Triangle& a, const Triangle& b, const ScreenVertex q[4]) {
    const SamplerSetup& sampler = a.pipe->stages[0].sampler;
    auto addressed = [](Address mode, int32_t wrap) { return mode == Address::Clamp || wrap >= 0; };
    if (!addressed(sampler.u, a.wrapU) || !addressed(sampler.v, a.wrapV))
        return false;
    double reach = 0;
    for (int i = 0; i < 4; ++i)
        reach = std::max({reach, std::abs(double(q[i].u[0]) * a.level->width),
                          std::abs(double(q[i].v[0]) * a.level->height)});
    reach += std::max({std::abs(a.dsdx), std::abs(a.dtdx), std::abs(b.dsdx), std::abs(b.dtdx)}) + 1;
    return reach < (1 << 18);
}

// Whether an attribute at the fourth corner of a strip's quad is where the
// plane through the other three puts it on a parallelogram (a1 + a2 - a0).
bool onPlane(float a0, float a1, float a2, float a3) {
    const double expected = double(a1) + a2 - a0;
    return std::abs(a3 - expected) <= 1e-6 * std::max(1.0, std::abs(expected));
}

// The rows of a quad gathered for addedRowsAvx2, a batch at a time.
class AddedRows {
public:
    AddedRows(const ColorBuffer& target, bool fits)
        : target_(target), fits_(fits), forceAlpha_(target.format == Format::X8R8G8B8 ? 0xFF000000u : 0) {}
    ~AddedRows() { flush(); }

    // The pixels begin .. end - 1 of a row: those before split from the span
    // of triangle l, the rest from that of r. Unless every row is known to
    // fit, parts whose positions leave the eight-pixel loop's range are
    // drawn span by span, as are rows too long for one pass.
    void add(const Triangle& l, const Triangle& r, int row, int begin, int split, int end) {
        AddedRow& job = rows_[count_];
        bool wide = end - begin <= kAddedRow;
        job.started = !fits_;
        int64_t* at = job.starts;
        if (!fits_) {
            wide = wide && affineStart(l, begin, row, split - begin, at[0], at[1]) == AffineLoop::Wide;
            wide = wide && (split == end || affineStart(r, split, row, end - split, at[2], at[3]) == AffineLoop::Wide);
        }
        if (!wide) {
            span(l, begin, row, split - begin);
            if (split < end)
                span(r, split, row, end - split);
            return;
        }
        queue(l, r, row, begin, split, end);
    }

    // The pixels begin .. end - 1 of a row of one plane, its texture
    // position at begin being (fs, ft) in 32.32 texels: the caller has made
    // sure the row fits the eight-pixel loop.
    void addStarted(const Triangle& t, int row, int begin, int end, int64_t fs, int64_t ft) {
        AddedRow& job = rows_[count_];
        job.started = true;
        job.starts[0] = fs;
        job.starts[1] = ft;
        queue(t, t, row, begin, end, end);
    }

    void flush() {
#if defined(__x86_64__) && defined(__GNUC__)
        if (count_ > 0)
            addedRowsAvx2(rows_, count_, target_, forceAlpha_);
#endif
        count_ = 0;
    }

private:
    void queue(const Triangle& l, const Triangle& r, int row, int begin, int split, int end) {
        AddedRow& job = rows_[count_];
        g_stats.affineSpans += split < end ? 2 : 1;
        ++g_stats.quadRows;
        job.left = &l;
        job.right = &r;
        job.dst = target_.pixels + size_t(row) * target_.pitch + begin;
        job.begin = begin;
        job.row = row;
        job.n = end - begin;
        job.split = split - begin;
        if (++count_ == kBatch)
            flush();
    }

    static constexpr int kBatch = 32;
    const ColorBuffer& target_;
    const bool fits_;
    const uint32_t forceAlpha_;
    AddedRow rows_[kBatch];
    int count_ = 0;
};

// The pixels of rows yBegin .. yEnd (at most kAddedRow of them) inside a
// quad, corners x, y in order round it (clockwise on the screen when
// clockwise is set), within xLow .. xHigh: what rowWithin gives with the
// four edges, left > right where a row is empty. Four rows at a time, each
// sloped edge's limit floor(k / divisor) in doubles: every value is a whole
// number below 2^47, so k, its steps and the products with the divisor are
// exact. The quotient through the reciprocal is off by less than
// 1 / divisor, so its floor is right unless k / divisor is whole, where it
// may come out one low; comparing (q + 1) * divisor with k settles that.
struct EdgeLanes {
    __m256d k, step, divisor, reciprocal;
};

// The edge's limit on four rows, and the edge moved on to the next four.
QUILL_AVX2 inline __m256d edgeLimitAvx2(EdgeLanes& l) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d q = _mm256_round_pd(_mm256_mul_pd(l.k, l.reciprocal), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m256d low = _mm256_cmp_pd(_mm256_mul_pd(_mm256_add_pd(q, one), l.divisor), l.k, _CMP_LE_OQ);
    l.k = _mm256_add_pd(l.k, l.step);
    return _mm256_add_pd(q, _mm256_and_pd(one, low));
}

QUILL_AVX2 void polygonRowsAvx2(const int64_t x[4], const int64_t y[4], bool clockwise, int yBegin, int yEnd,
                                int64_t xLow, int64_t xHigh, int32_t* lefts, int32_t* rights) {
    const WideRegistersDone done;
    // Edges bounding rows on the left and on the right (one of each at
    // least, as the quad is strictly convex); horizontal ones apart.
    EdgeLanes leftEdges[4], rightEdges[4], flat[2];
    int leftCount = 0, rightCount = 0, flatCount = 0;
    const __m256d rowIndex = _mm256_setr_pd(0, 1, 2, 3);
    for (int i = 0; i < 4; ++i) {
        const int a = clockwise ? i : 3 - i, b = clockwise ? (i + 1) % 4 : (6 - i) % 4;
        const Edge e = edgeBetween(x[a], y[a], x[b], y[b]);
        const int64_t k = e.dx * ((int64_t(yBegin) << kSubBits) - e.y0) + e.dy * e.x0 - e.bias;
        const double step = double(e.dx << kSubBits);
        EdgeLanes& l = e.dy == 0 ? flat[flatCount++ & 1] : e.dy < 0 ? leftEdges[leftCount++] : rightEdges[rightCount++];
        l.step = _mm256_set1_pd(step * 4);
        l.k = _mm256_add_pd(_mm256_set1_pd(double(k)), _mm256_mul_pd(rowIndex, _mm256_set1_pd(step)));
        if (e.dy != 0) {
            const double divisor = double((e.dy < 0 ? -e.dy : e.dy) << kSubBits);
            l.divisor = _mm256_set1_pd(divisor);
            l.reciprocal = _mm256_set1_pd(1.0 / divisor);
        }
    }
    const __m256d zero = _mm256_setzero_pd();
    const __m256d low = _mm256_set1_pd(double(xLow)), high = _mm256_set1_pd(double(xHigh));
    const __m256d none = _mm256_set1_pd(double(xLow - 1));
    const __m256d leftMost = _mm256_set1_pd(double(std::max(xLow, xHigh + 1)));
    const __m256d rightLeast = _mm256_set1_pd(double(std::min(xLow - 1, xHigh)));
    const int count = yEnd - yBegin + 1;
    for (int r = 0; r < count; r += 4) {
        __m256d left = low, right = high;
        for (int i = 0; i < leftCount; ++i)
            left = _mm256_max_pd(left, _mm256_sub_pd(zero, edgeLimitAvx2(leftEdges[i])));
        for (int i = 0; i < rightCount; ++i)
            right = _mm256_min_pd(right, edgeLimitAvx2(rightEdges[i]));
        // A horizontal edge empties the rows outside it.
        for (int i = 0; i < flatCount; ++i) {
            right = _mm256_blendv_pd(right, none, _mm256_cmp_pd(flat[i].k, zero, _CMP_LT_OQ));
            flat[i].k = _mm256_add_pd(flat[i].k, flat[i].step);
        }
        // Kept to 32 bits: left up to max(xLow, xHigh + 1), right down to
        // min(xLow - 1, xHigh), which leaves empty rows empty.
        left = _mm256_min_pd(left, leftMost);
        right = _mm256_max_pd(right, rightLeast);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lefts + r), _mm256_cvtpd_epi32(left));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rights + r), _mm256_cvtpd_epi32(right));
    }
}

// The rows of a polygon adding light (row yBegin + i covering lefts[i] ..
// rights[i], its texture position at xLow being (rowS, rowT) on the first
// row and stepping by (stepS, stepT) a row), drawn as addedRowsAvx2 draws
// them: each row's positions and pixel indices go straight to the stream,
// without handing the row over first, and the stream is sifted and added
// as there.
QUILL_AVX2 void addedPolygonRowsAvx2(const Triangle& t, const int32_t* lefts, const int32_t* rights, int yBegin,
                                     int yEnd, int64_t xLow, int64_t rowS, int64_t rowT, int64_t stepS,
                                     int64_t stepT, const ColorBuffer& target) {
    const WideRegistersDone done;
    AddedStream out(t, target, target.format == Format::X8R8G8B8 ? 0xFF000000u : 0);
    TriangleLanes steps;
    triangleLanesAvx2(t, steps);
    const int rows = yEnd - yBegin + 1;
    const Argb* pixelRow = target.pixels + size_t(yBegin) * target.pitch;
    int count = 0; // kept apart from the stream's: its stores might be taken to change it
    for (int r = 0; r < rows; ++r, rowS += stepS, rowT += stepT, pixelRow += target.pitch) {
        const int left = lefts[r], n = rights[r] - left + 1;
        if (n <= 0)
            continue;
        if (count + n > kStream) {
            out.stream.count = count;
            out.draw();
            count = 0;
        }
        const Argb* first = pixelRow + left;
        _mm_prefetch(reinterpret_cast<const char*>(first), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(first + n - 1), _MM_HINT_T0);
        streamSpanAvx2(steps, rowS + (left - xLow) * t.dfs, rowT + (left - xLow) * t.dft,
                       int32_t(first - target.pixels), n, out.stream, count);
        count += n;
    }
    g_stats.quadRows += rows;
    g_stats.affineSpans += rows;
    out.stream.count = count;
    out.draw();
}

// The positions of four corners within the guard band snapped to 1/256
// pixel as roundHalfAway snaps them, four at a time along each axis.
QUILL_AVX2 void snapCornersAvx2(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                const ScreenVertex& d, int64_t x[4], int64_t y[4]) {
    const WideRegistersDone done;
    const __m256d scale = _mm256_set1_pd(kSub);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(x),
                        roundHalfAwayAvx2(_mm256_mul_pd(_mm256_setr_pd(a.x, b.x, c.x, d.x), scale)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(y),
                        roundHalfAwayAvx2(_mm256_mul_pd(_mm256_setr_pd(a.y, b.y, c.y, d.y), scale)));
}

// A convex quad of a strip whose texture is laid on it by one plane (as on
// a turned sprite, or any part of a flat mesh), adding filtered
// light as addedInOnePass asks: drawn as one polygon, its pixels those whose
// centres lie inside its four edges or on a top or left one, each row one
// span of the plane through corners 0, 1 and 2, its start stepped from the
// first row's in 32.32 texels. Snapping the corners to 1/256 pixel can take
// corner 3 slightly off that plane, so texture positions may differ by a
// small fraction of a texel from what the triangle (2, 1, 3) would give.
// Only rows firstRow .. lastRow of it are drawn; every limit and texture
// position is worked out from the whole polygon, so its rows come out the
// same in whatever pieces they are drawn. False, with nothing drawn, for
// any other quad.
bool drawAddedPolygon(const PixelPipeline& pipe, const ScreenVertex q[4], int firstRow, int lastRow) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (!g_useAvx2)
        return false;
    for (int i = 1; i < 4; ++i)
        if (q[i].rhw != q[0].rhw || q[i].color != q[0].color)
            return false;
    // Corners in order round the quad.
    int64_t x[4], y[4];
    snapCornersAvx2(q[0], q[1], q[3], q[2], x, y);
    // Strictly convex: every corner turns the same way.
    int turns = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4, k = (i + 2) % 4;
        const int64_t cross = (x[j] - x[i]) * (y[k] - y[j]) - (y[j] - y[i]) * (x[k] - x[j]);
        turns += (cross > 0) - (cross < 0);
    }
    if (turns != 4 && turns != -4)
        return false;
    constexpr int64_t one = 1 << kSubBits;
    const int64_t minX = std::min({x[0], x[1], x[2], x[3]}), maxX = std::max({x[0], x[1], x[2], x[3]});
    const int64_t minY = std::min({y[0], y[1], y[2], y[3]}), maxY = std::max({y[0], y[1], y[2], y[3]});
    if (maxX - minX >= (kAddedRow - 1) * one || maxY - minY >= (kAddedRow - 1) * one)
        return false;
    Triangle t;
    const ScreenVertex* planeCorners[3] = {&q[0], &q[1], &q[2]};
    const int64_t px[3] = {x[0], x[1], x[3]}, py[3] = {y[0], y[1], y[3]};
    // One colour and no perspective (checked above): the polygon reads the
    // first texture set's planes only.
    setupPlanes(t, pipe, planeCorners, px, py, true);
    if (!addedInOnePass(t, t) || !quadRowsFit(t, t, q))
        return false;
    const Plane& pl = t.plane;
    // Corner 3 must lie on that plane, but for what snapping the four
    // corners to 1/256 pixel can move it (a turned sprite's corners form a
    // parallelogram only before they are snapped).
    const double x3 = x[2] / kSub, y3 = y[2] / kSub;
    for (int attr : {kU0, kV0}) {
        const double off = std::abs(attributeAt(pl, attr, x3, y3) - (attr == kU0 ? q[3].u[0] : q[3].v[0]));
        if (!(off <= (std::abs(pl.dx[attr]) + std::abs(pl.dy[attr])) * 4 / kSub + 1e-6))
            return false;
    }
    const PixelRect clip = clipped(pipe);
    const int yBegin = int(std::max<int64_t>(clip.top, ceilDiv(minY, one)));
    const int yEnd = int(std::min<int64_t>(clip.bottom - 1, floorDiv(maxY, one)));
    const int64_t xLow = std::max<int64_t>(clip.left, ceilDiv(minX, one));
    const int64_t xHigh = std::min<int64_t>(clip.right - 1, floorDiv(maxX, one));
    // Texture positions in 32.32 texels, from the first row's position at
    // xLow; within a box of kAddedRow pixels they stay far from overflowing.
    const double width = t.level->width, height = t.level->height;
    const double sy = pl.dy[kU0] * width, ty = pl.dy[kV0] * height;
    if (!(std::abs(sy) < (1 << 18) && std::abs(ty) < (1 << 18)))
        return false;
    int64_t rowS = roundHalfAway(attributeAt(pl, kU0, double(xLow), yBegin) * width * kFixedOne);
    int64_t rowT = roundHalfAway(attributeAt(pl, kV0, double(xLow), yBegin) * height * kFixedOne);
    const int64_t stepS = roundHalfAway(sy * kFixedOne), stepT = roundHalfAway(ty * kFixedOne);
    ++g_stats.quadPolygons;
    const int first = std::max(yBegin, firstRow), last = std::min(yEnd, lastRow);
    if (last < first || xHigh < xLow)
        return true; // outside the target, or the rows asked for
    rowS += (first - yBegin) * stepS;
    rowT += (first - yBegin) * stepT;
    // Room for whole groups of four rows.
    int32_t lefts[kAddedRow + 3], rights[kAddedRow + 3];
    polygonRowsAvx2(x, y, turns > 0, first, last, xLow, xHigh, lefts, rights);
    if (g_usePolygonStream) {
        addedPolygonRowsAvx2(t, lefts, rights, first, last, xLow, rowS, rowT, stepS, stepT, *pipe.target);
        return true;
    }
    AddedRows rows(*pipe.target, true);
    for (int row = first; row <= last; ++row, rowS += stepS, rowT += stepT) {
        const int64_t left = lefts[row - first], right = rights[row - first];
        if (left <= right)
            rows.addStarted(t, row, int(left), int(right) + 1, rowS + (left - xLow) * t.dfs,
                            rowT + (left - xLow) * t.dft);
    }
    return true;
#else
    (void)pipe;
    (void)q;
    (void)firstRow;
    (void)lastRow;
    return false;
#endif
}

// Rows firstRow .. lastRow of a strip's quad, as drawQuad draws it: the
// polygon limits its own rows; the triangles, whose rows are each worked
// out from the triangle alone, are cut to them by the scissor.
void drawQuadRows(const PixelPipeline& whole, const ScreenVertex q[4], int firstRow, int lastRow) {
    if (drawAddedPolygon(whole, q, firstRow, lastRow))
        return;
    PixelPipeline pipe = whole;
    pipe.scissor.top = std::max(pipe.scissor.top, firstRow);
    pipe.scissor.bottom = std::min(pipe.scissor.bottom, lastRow == INT_MAX ? INT_MAX : lastRow + 1);
    TriangleWalk first, second;
    const int firstWinding = prepareTriangle(pipe, q[0], q[1], q[2], first);
    const int secondWinding = prepareTriangle(pipe, q[2], q[1], q[3], second);
    // The triangles share the edge 1-2. Wound the same way round, they lie on
    // either side of it and no pixel belongs to both: each row is at most
    // two spans of different triangles, drawn in one pass when they meet.
    if (firstWinding == 0 || secondWinding == 0 || firstWinding != secondWinding || !addedInOnePass(first.t, second.t)) {
        if (firstWinding != 0)
            first.drawRows();
        if (secondWinding != 0)
            second.drawRows();
        return;
    }
    AddedRows rows(*pipe.target, quadRowsFit(first.t, second.t, q));
    const int top = std::min(first.yBegin, second.yBegin), bottom = std::max(first.yEnd, second.yEnd);
    for (int row = top; row <= bottom; ++row) {
        int64_t l1 = 0, r1 = -1, l2 = 0, r2 = -1;
        if (row >= first.yBegin && row <= first.yEnd)
            first.nextSpan(l1, r1);
        if (row >= second.yBegin && row <= second.yEnd)
            second.nextSpan(l2, r2);
        const bool has1 = l1 <= r1, has2 = l2 <= r2;
        if (has1 && has2 && (r1 + 1 == l2 || r2 + 1 == l1)) {
            const bool firstLeft = r1 + 1 == l2;
            const TriangleWalk& left = firstLeft ? first : second;
            const TriangleWalk& right = firstLeft ? second : first;
            rows.add(left.t, right.t, row, int(firstLeft ? l1 : l2), int(firstLeft ? l2 : l1),
                     int(firstLeft ? r2 : r1) + 1);
            continue;
        }
        if (has1)
            rows.add(first.t, first.t, row, int(l1), int(r1) + 1, int(r1) + 1);
        if (has2)
            rows.add(second.t, second.t, row, int(l2), int(r2) + 1, int(r2) + 1);
    }
}

// Hands a quad to the draw workers where its pipeline lets it be drawn
// later: added light from textures that change only through an upload,
// without depth. Whether queued.
bool queueQuad(const PixelPipeline& pipe, const ScreenVertex q[4]) {
    if (!pipe.deferAddedLight || pipe.version == 0 || blendKind(pipe) != BlendKind::AddSrcAlpha ||
        (pipe.depth && (pipe.depthTest || pipe.depthWrite)))
        return false;
    for (const StageSetup& stage : pipe.stages)
        if (stage.texture && !stage.texture->alphaCells)
            return false;
    RowWork* work = queueSlot();
    if (!work)
        return false;
    // Rows whose centres may lie inside: a row or so more does no harm.
    const float top = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
    const float bottom = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    const PixelRect clip = clipped(pipe);
    const int yBegin = std::max(clip.top, int(std::floor(top)));
    const int yEnd = std::min(clip.bottom - 1, int(std::ceil(bottom)));
    if (yEnd < yBegin)
        return true; // no row inside
    // Worked out here once, as the workers read them at the same time.
    const StageSetup& s0 = pipe.stages[0];
    if (s0.texture && s0.texture->levelCount > 0) {
        s0.texture->alphaCells->cells(s0.texture->levels[0]);
        Argb color;
        s0.texture->alphaCells->alphaQuads(s0.texture->levels[0], color);
    }
    work->rows = [](const RowWork& w, int first, int last) {
        drawQuadRows(w.quad.pipeline->pipe, w.quad.corners, first, last);
    };
    work->yBegin = yBegin;
    work->yEnd = yEnd;
    work->quad.pipeline = queuedPipeline(pipe);
    std::copy(q, q + 4, work->quad.corners);
    queueRowWork();
    return true;
}

} // namespace

const uint8_t* AlphaCells::cells(const TextureLevel& level) const {
    const int w = level.width, h = level.height;
    if (!cells_.empty())
        return cells_.data();
    if (w <= 0 || h <= 0 || !level.pixels)
        return nullptr;
    const int row = w + 1;
    cells_.assign(size_t(row) * (h + 1) + 3, 0);
    // Each texel with alpha marks the four cells whose footprints hold it
    // (the cells past the edges hold the first or last texels alone).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (level.pixels[size_t(y) * w + x] >> 24)
                for (int cy = y; cy <= y + 1; ++cy)
                    for (int cx = x; cx <= x + 1; ++cx)
                        cells_[size_t(cy) * row + cx] = 1;
    return cells_.data();
}

const uint32_t* AlphaCells::alphaQuads(const TextureLevel& level, Argb& color) const {
    // Past this size a picture is hardly a sprite, and the words would take
    // more memory than they save time.
    constexpr int kLargest = 256;
    const int w = level.width, h = level.height;
    auto oneColour = [&] {
        if (w <= 0 || h <= 0 || w > kLargest || h > kLargest || !level.pixels)
            return false;
        const Argb first = level.pixels[0] & 0x00FFFFFFu;
        for (size_t i = 0; i < size_t(w) * h; ++i)
            if ((level.pixels[i] & 0x00FFFFFFu) != first)
                return false;
        return true;
    };
    if (!quadsKnown_) {
        quadsKnown_ = true;
        quads_.clear();
        if (!oneColour())
            return nullptr;
        quadColor_ = level.pixels[0] & 0x00FFFFFFu;
        const int row = w + 1;
        quads_.resize(size_t(row) * (h + 1));
        auto alpha = [&](int x, int y) {
            return level.pixels[size_t(std::clamp(y, 0, h - 1)) * w + size_t(std::clamp(x, 0, w - 1))] >> 24;
        };
        for (int cy = 0; cy <= h; ++cy)
            for (int cx = 0; cx <= w; ++cx)
                quads_[size_t(cy) * row + cx] = alpha(cx - 1, cy - 1) | alpha(cx, cy - 1) << 8 |
                                                alpha(cx - 1, cy) << 16 | alpha(cx, cy) << 24;
    }
    color = quadColor_;
    return quads_.empty() ? nullptr : quads_.data();
}

RasterStats& rasterStats() {
    return g_stats;
}

void useWideVectors(bool on) {
    finishQueuedDrawing(); // queued work reads the switch
#if defined(__x86_64__) && defined(__GNUC__)
    g_useAvx2 = on && __builtin_cpu_supports("avx2");
#else
    (void)on;
#endif
}

void useWidestVectors(bool on) {
    finishQueuedDrawing(); // queued work reads the switch
#if defined(__x86_64__) && defined(__GNUC__)
    g_useAvx512 = on && avx512Supported();
#else
    (void)on;
#endif
}

void useAlphaCells(bool on) {
    finishQueuedDrawing(); // queued work reads the switch
#if defined(__x86_64__) && defined(__GNUC__)
    g_useAlphaCells = on;
#else
    (void)on;
#endif
}

void usePolygonStream(bool on) {
    finishQueuedDrawing(); // queued work reads the switch
#if defined(__x86_64__) && defined(__GNUC__)
    g_usePolygonStream = on;
#else
    (void)on;
#endif
}

void classifyCells(const Argb* pixels, int width, int height, AlphaCell* out) {
    for (int y = 0; y < height; ++y) {
        const Argb* row = pixels + size_t(y) * size_t(width);
        for (int from = 0; from < width; from += kCellTexels) {
            uint32_t all = 0xFFFFFFFFu, any = 0;
            for (int x = from; x < std::min(width, from + kCellTexels); ++x) {
                all &= row[x];
                any |= row[x];
            }
            *out++ = all >> 24 == 255 ? AlphaCell::Opaque : any >> 24 == 0 ? AlphaCell::Clear : AlphaCell::Mixed;
        }
    }
}

namespace {
void fillRows(const ColorFill& fill, int first, int last) {
    const ColorBuffer& target = fill.target;
    for (int y = first; y <= last; ++y)
        std::fill(target.pixels + size_t(y) * target.pitch + fill.left,
                  target.pixels + size_t(y) * target.pitch + fill.right, fill.value);
}
} // namespace

void clearColor(const ColorBuffer& target, const PixelRect& rect, Argb color, bool later) {
    const int left = std::max(rect.left, 0), right = std::min(rect.right, target.width);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, target.height);
    if (left >= right || top >= bottom)
        return;
    const ColorFill fill{target, left, right, quantize(target.format, color)};
    if (RowWork* work = later ? queueSlot() : nullptr) {
        work->rows = [](const RowWork& w, int first, int last) { fillRows(w.fill, first, last); };
        work->yBegin = top;
        work->yEnd = bottom - 1;
        work->fill = fill;
        return queueRowWork();
    }
    finishQueuedDrawing();
    fillRows(fill, top, bottom - 1);
}

namespace {
void copyPictureRows(const RowCopy& copy, int first, int last) {
    for (int y = first; y <= last; ++y)
        std::memcpy(copy.to + size_t(y) * copy.toPitch, copy.from + size_t(y) * copy.fromPitch,
                    size_t(copy.width) * sizeof(Argb));
}
} // namespace

void copyPicture(Argb* to, int toPitch, const Argb* from, int fromPitch, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    const RowCopy copy{to, from, toPitch, fromPitch, width};
    // Each worker copies the rows it drew, from its own cache.
    if (RowWork* work = queueSlot()) {
        work->rows = [](const RowWork& w, int first, int last) { copyPictureRows(w.copy, first, last); };
        work->yBegin = 0;
        work->yEnd = height - 1;
        work->copy = copy;
        queueRowWork();
        return finishQueuedDrawing();
    }
    copyPictureRows(copy, 0, height - 1);
}

void clearDepth(const DepthBuffer& depth, const PixelRect& rect, float value) {
    finishQueuedDrawing();
    const int left = std::max(rect.left, 0), right = std::min(rect.right, depth.width);
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, depth.height); ++y)
        if (left < right)
            std::fill(depth.depth + size_t(y) * depth.width + left, depth.depth + size_t(y) * depth.width + right,
                      value);
}

void drawTriangle(const PixelPipeline& pipe, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    if (!usable(pipe))
        return;
    finishQueuedDrawing();
    if (outsideGuardBand(a) || outsideGuardBand(b) || outsideGuardBand(c)) {
        if (std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y))
            drawClippedToGuardBand(pipe, a, b, c);
        return;
    }
    TriangleWalk walk;
    if (prepareTriangle(pipe, a, b, c, walk) != 0)
        walk.drawRows();
}

void drawQuad(const PixelPipeline& pipe, const ScreenVertex q[4]) {
    if (!usable(pipe))
        return;
    for (int i = 0; i < 4; ++i)
        if (outsideGuardBand(q[i]))
            return drawTriangle(pipe, q[0], q[1], q[2]), drawTriangle(pipe, q[2], q[1], q[3]);
    if (queueQuad(pipe, q))
        return;
    finishQueuedDrawing();
    drawQuadRows(pipe, q, INT_MIN, INT_MAX);
}

bool drawRectangle(const PixelPipeline& pipe, const ScreenVertex q[4]) {
    if (!(q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x))
        return false;
    for (int i = 0; i < 4; ++i)
        if (outsideGuardBand(q[i]) || q[i].rhw != q[0].rhw || q[i].color != q[0].color)
            return false;
    // The fourth corner must lie on the plane of the other three, or the
    // two triangles would interpolate differently.
    if (!onPlane(q[0].z, q[1].z, q[2].z, q[3].z))
        return false;
    for (int set = 0; set < 2; ++set)
        if (!onPlane(q[0].u[set], q[1].u[set], q[2].u[set], q[3].u[set]) ||
            !onPlane(q[0].v[set], q[1].v[set], q[2].v[set], q[3].v[set]))
            return false;
    if (!usable(pipe))
        return true;
    finishQueuedDrawing();
    auto snap = [](float v) { return roundHalfAway(double(v) * kSub); };
    const ScreenVertex* v[3] = {&q[0], &q[1], &q[2]};
    const int64_t x[3] = {snap(q[0].x), snap(q[1].x), snap(q[2].x)};
    const int64_t y[3] = {snap(q[0].y), snap(q[1].y), snap(q[2].y)};
    if (x[0] == x[1] || y[0] == y[2])
        return true; // no area
    Triangle t;
    setupPlanes(t, pipe, v, x, y);
    // The two triangles share a diagonal; under the top-left rule together
    // they cover exactly the centres with left <= x < right, top <= y < bottom.
    constexpr int64_t one = 1 << kSubBits;
    const PixelRect clip = clipped(pipe);
    const int64_t first = std::max<int64_t>(clip.left, ceilDiv(std::min(x[0], x[1]), one));
    const int64_t last = std::min<int64_t>(clip.right, ceilDiv(std::max(x[0], x[1]), one));
    const int64_t top = std::max<int64_t>(clip.top, ceilDiv(std::min(y[0], y[2]), one));
    const int64_t bottom = std::min<int64_t>(clip.bottom, ceilDiv(std::max(y[0], y[2]), one));
    if (first >= last || top >= bottom)
        return true;
    if (t.source == SourceKind::Texel) {
        texelRectangle(t, int(first), int(top), int(bottom), int(last - first));
        return true;
    }
    // A scaled picture that is not turned reads one texture row per row.
    const bool nearest = t.source == SourceKind::Affine && t.filter != Filter::Linear && t.dft == 0 && t.cells &&
                         (t.blend == BlendKind::SrcAlpha || t.blend == BlendKind::AddSrcAlpha);
    for (int64_t row = top; row < bottom; ++row)
        if (!nearest || !nearestRow(t, int(first), int(row), int(last - first)))
            span(t, int(first), int(row), int(last - first));
    return true;
}

// Pixel coordinate of a screen position far outside any target, kept in int.
int pixelIndex(double v) {
    return int(std::clamp(v, -1e9, 1e9));
}

void drawLine(const PixelPipeline& pipe, const ScreenVertex& a, const ScreenVertex& b) {
    if (!usable(pipe) || !std::isfinite(a.x + a.y + b.x + b.y))
        return;
    finishQueuedDrawing();
    double aa[kAttrCount], bb[kAttrCount];
    fillAttributes(a, false, aa);
    fillAttributes(b, false, bb);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const double from = xMajor ? a.x : a.y, to = xMajor ? b.x : b.y, delta = xMajor ? dx : dy;
    if (delta == 0)
        return;
    // Pixel centres c with from - 0.5 <= c < from + 0.5 start the line; the
    // one holding the far end is left out.
    int64_t first = int64_t(std::clamp(std::ceil(from - 0.5), -1e15, 1e15));
    int64_t last = int64_t(std::clamp(std::ceil(to - 0.5), -1e15, 1e15));
    const int step = delta > 0 ? 1 : -1;
    // Only the pixel centres within the target along the major axis.
    const PixelRect clip = clipped(pipe);
    const int64_t low = xMajor ? clip.left : clip.top, high = xMajor ? clip.right - 1 : clip.bottom - 1;
    if (step > 0) {
        first = std::max(first, low);
        last = std::min(last, high + 1);
        if (first >= last)
            return;
    } else {
        first = std::min(first, high);
        last = std::max(last, low - 1);
        if (first <= last)
            return;
    }
    double attr[kAttrCount];
    for (int64_t c = first; c != last; c += step) {
        const double t = std::clamp((double(c) - from) / delta, 0.0, 1.0);
        for (int k = 0; k < kAttrCount; ++k)
            attr[k] = aa[k] + (bb[k] - aa[k]) * t;
        const double minor = xMajor ? a.y + dy * ((double(c) - a.x) / dx) : a.x + dx * ((double(c) - a.y) / dy);
        const int m = pixelIndex(std::ceil(minor - 0.5));
        if (xMajor)
            shadeOne(pipe, int(c), m, attr);
        else
            shadeOne(pipe, m, int(c), attr);
    }
}

void drawPoint(const PixelPipeline& pipe, const ScreenVertex& a) {
    if (!usable(pipe) || !std::isfinite(a.x + a.y))
        return;
    finishQueuedDrawing();
    double attr[kAttrCount];
    fillAttributes(a, false, attr);
    shadeOne(pipe, pixelIndex(std::ceil(double(a.x) - 0.5)), pixelIndex(std::ceil(double(a.y) - 0.5)), attr);
}

} // namespace plat::softgpu
