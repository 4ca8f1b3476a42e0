#include "platform/flare/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace FlareParticles {

namespace {

// What a shape gives at a point: brightness and coverage, both 0..1.
struct Texel {
    float lum;
    float alpha;
};

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float sq(float v) {
    return v * v;
}
float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Distance from (px, py) to the segment (ax, ay)-(bx, by), and where along
// it the nearest point lies (0..1).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by, float* along = nullptr) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float h = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
    if (along)
        *along = h;
    return length(px - ax - dx * h, py - ay - dy * h);
}

// Light comes from the top left: 1 there, 0 at the bottom right.
float topLeftLight(float u, float v) {
    return clamp01(0.5f - 0.35f * (u + v));
}

// Shapes on the square -1..1 (y down). Each is sampled 4 x 4 times a pixel,
// so hard edges come out anti-aliased.

Texel dot(float u, float v) {
    const float r = length(u, v);
    return {1.0f, r < 1.0f ? sq(1.0f - r * r) : 0.0f};
}

// A hot core with a glow around it; stretched along its motion it becomes
// a streak.
Texel spark(float u, float v) {
    const float r = length(u, v);
    const float core = r < 0.22f ? 1.0f : 0.0f;
    const float glow = r < 1.0f ? 0.6f * sq(1.0f - r) : 0.0f;
    return {1.0f, std::max(core, glow)};
}

// Signed distance to a five-pointed star of outer radius r, points up
// (y up here), with rf the inner-to-outer ratio.
float starDistance(float x, float y, float r, float rf) {
    const float k1x = 0.809016994f, k1y = -0.587785252f;
    const float k2x = -k1x, k2y = k1y;
    x = std::fabs(x);
    float d = std::max(k1x * x + k1y * y, 0.0f);
    x -= 2 * d * k1x;
    y -= 2 * d * k1y;
    d = std::max(k2x * x + k2y * y, 0.0f);
    x -= 2 * d * k2x;
    y -= 2 * d * k2y;
    x = std::fabs(x);
    y -= r;
    const float bax = rf * -k1y, bay = rf * k1x - 1.0f;
    const float h = std::clamp((x * bax + y * bay) / (bax * bax + bay * bay), 0.0f, r);
    const float s = y * bax - x * bay;
    return length(x - bax * h, y - bay * h) * (s > 0 ? 1.0f : -1.0f);
}

// A chunky star with rounded points and a faint glow.
Texel star(float u, float v) {
    const float d = starDistance(u, -v + 0.06f, 0.74f, 0.5f) - 0.07f;
    const float r = length(u, v);
    const float glow = r < 1.0f ? 0.3f * sq(1.0f - r) : 0.0f;
    return {0.88f + 0.12f * topLeftLight(u, v), d < 0 ? 1.0f : glow};
}

// A four-pointed glint: long tapering arms, short diagonal ones, a bright core.
Texel twinkle(float u, float v) {
    auto arm = [](float along, float across, float reach) {
        const float t = std::fabs(along) / reach;
        if (t >= 1.0f)
            return 0.0f;
        const float width = 0.15f * (1.0f - t) + 0.03f;
        return (1.0f - t) * std::exp(-sq(across / width));
    };
    const float d1 = (u + v) * 0.7071f, d2 = (u - v) * 0.7071f;
    const float arms = std::max({arm(u, v, 1.0f), arm(v, u, 1.0f), 0.5f * arm(d1, d2, 0.5f), 0.5f * arm(d2, d1, 0.5f)});
    const float r = length(u, v);
    const float core = std::exp(-sq(r / 0.26f));
    return {1.0f, clamp01(std::max(arms * 1.3f, core))};
}

// A soft cloud of overlapping blobs, lighter at the top left.
Texel puff(float u, float v) {
    static const float kBlobs[][3] = {
        {-0.36f, 0.16f, 0.44f}, {0.32f, 0.2f, 0.46f},   {0.0f, -0.22f, 0.5f},
        {0.04f, 0.32f, 0.44f},  {-0.12f, -0.02f, 0.5f},
    };
    float clear = 1.0f;
    for (const auto& b : kBlobs)
        clear *= 1.0f - clamp01(1.0f - sq(length(u - b[0], v - b[1]) / b[2]));
    const float density = 1.0f - clear;
    const float a = clamp01(density / 0.7f);
    return {0.9f + 0.1f * topLeftLight(u, v), a * a * (3 - 2 * a) * 0.92f};
}

// A paper chip: a rounded rectangle with a light top edge.
Texel confetti(float u, float v) {
    const float bx = 0.86f, by = 0.52f, radius = 0.16f;
    const float qx = std::fabs(u) - (bx - radius), qy = std::fabs(v) - (by - radius);
    const float d = length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    return {0.78f + 0.22f * clamp01(0.6f - v), d < 0 ? 1.0f : 0.0f};
}

// A drop: a round belly tapering to a point at the top, with a highlight.
Texel droplet(float u, float v) {
    const float cx = 0.0f, cy = 0.26f, radius = 0.56f, tipY = -0.86f;
    const bool inCircle = length(u - cx, v - cy) < radius;
    // The cone between the tip and the belly's tangent points.
    const float axis = cy - tipY;
    const float half = std::asin(radius / axis);
    const float py = v - tipY;
    const bool inCone = py > 0 && py < axis && std::fabs(std::atan2(u, py)) < half;
    if (!inCircle && !inCone)
        return {0, 0};
    const bool shine = sq((u + 0.2f) / 0.13f) + sq((v - 0.14f) / 0.22f) < 1.0f;
    const float rim = clamp01((length(u - cx, v - cy) - (radius - 0.14f)) / 0.14f);
    return {shine ? 1.0f : 0.82f - 0.2f * rim * (inCircle ? 1.0f : 0.0f), 1.0f};
}

// A thin clear ring with a faint inside and a shine at the top left.
Texel bubble(float u, float v) {
    const float r = length(u, v);
    if (sq((u + 0.32f) / 0.16f) + sq((v + 0.32f) / 0.12f) < 1.0f)
        return {1.0f, 1.0f};
    if (std::fabs(r - 0.8f) < 0.09f)
        return {0.95f, 0.95f};
    return {1.0f, r < 0.8f ? 0.14f + 0.1f * r : 0.0f};
}

// A six-armed frost crystal with a pair of side branches on each arm.
Texel flake(float u, float v) {
    float d = 10.0f;
    for (int k = 0; k < 6; ++k) {
        const float a = float(k) * std::numbers::pi_v<float> / 3.0f;
        const float ex = std::cos(a), ey = std::sin(a);
        d = std::min(d, segmentDistance(u, v, 0, 0, 0.86f * ex, 0.86f * ey) - 0.08f);
        const float mx = 0.48f * ex, my = 0.48f * ey;
        for (float side : {-1.0f, 1.0f}) {
            const float b = a + side * 0.8f;
            d = std::min(d, segmentDistance(u, v, mx, my, mx + 0.3f * std::cos(b), my + 0.3f * std::sin(b)) - 0.06f);
        }
    }
    const float r = length(u, v);
    const float glow = r < 1.0f ? 0.22f * sq(1.0f - r) : 0.0f;
    return {1.0f, d < 0 ? 1.0f : glow};
}

// A wisp of steam: a wavy upright stroke, thick in the middle and thin at
// both ends, as steam is drawn over a hot dish.
Texel curl(float u, float v) {
    constexpr int kSteps = 32;
    float best = 10.0f;
    float px = 0, py = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const float s = float(i) / kSteps;
        const float y = 0.86f - 1.72f * s;
        const float x = 0.26f * std::sin(s * 2.2f * std::numbers::pi_v<float>);
        if (i > 0) {
            float along = 0;
            const float dist = segmentDistance(u, v, px, py, x, y, &along);
            const float sMid = (float(i - 1) + along) / kSteps;
            const float width = 0.025f + 0.11f * std::sin(std::numbers::pi_v<float> * sMid);
            best = std::min(best, dist - width);
        }
        px = x;
        py = y;
    }
    return {1.0f, best < 0 ? 1.0f : clamp01(1.0f - best / 0.08f) * 0.35f};
}

// A beam along x, brightest in the middle, fading to both ends.
Texel ray(float u, float v) {
    const float fade = std::pow(clamp01(1.0f - std::fabs(u)), 1.3f);
    const float beam = std::exp(-sq(v / 0.16f)) * 0.7f + std::exp(-sq(v / 0.05f));
    return {1.0f, clamp01(fade * beam)};
}

// A soft glowing circle, for flashes and shock rings.
Texel ring(float u, float v) {
    const float r = length(u, v);
    return {1.0f, clamp01(std::exp(-sq((r - 0.78f) / 0.07f)) + 0.15f * std::exp(-sq((r - 0.76f) / 0.12f)))};
}

// A cut gem: a diamond with four facets lit from the top left.
Texel crystal(float u, float v) {
    const float inside = std::fabs(u) / 0.56f + std::fabs(v) / 0.9f;
    if (inside < 1.0f)
        return {u < 0 ? (v < 0 ? 1.0f : 0.84f) : (v < 0 ? 0.8f : 0.62f), 1.0f};
    const float r = length(u, v);
    return {1.0f, r < 1.0f ? 0.25f * sq(1.0f - r) : 0.0f};
}

struct SpriteInfo {
    const char* name;
    int size;
    Texel (*shape)(float, float);
};

const SpriteInfo kSprites[kSpriteCount] = {
    {"dot", 32, dot},         {"spark", 32, spark},       {"star", 32, star},       {"twinkle", 32, twinkle},
    {"puff", 64, puff},       {"confetti", 32, confetti}, {"droplet", 32, droplet}, {"bubble", 32, bubble},
    {"flake", 32, flake},     {"curl", 64, curl},         {"ray", 64, ray},         {"ring", 64, ring},
    {"crystal", 32, crystal},
};

} // namespace

const char* SpriteName(Sprite sprite) {
    return int(sprite) < kSpriteCount ? kSprites[int(sprite)].name : "";
}

bool SpriteFromName(std::string_view name, Sprite& out) {
    for (int i = 0; i < kSpriteCount; ++i)
        if (name == kSprites[i].name) {
            out = Sprite(i);
            return true;
        }
    return false;
}

int SpriteSize(Sprite sprite) {
    return int(sprite) < kSpriteCount ? kSprites[int(sprite)].size : 0;
}

std::vector<uint32_t> RasteriseSprite(Sprite sprite) {
    if (int(sprite) >= kSpriteCount)
        return {};
    const SpriteInfo& info = kSprites[int(sprite)];
    const int n = info.size;
    constexpr int kSub = 4;
    std::vector<uint32_t> pixels(size_t(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float alpha = 0, light = 0;
            for (int sj = 0; sj < kSub; ++sj)
                for (int si = 0; si < kSub; ++si) {
                    const float u = (float(i) + (float(si) + 0.5f) / kSub) / float(n) * 2.0f - 1.0f;
                    const float v = (float(j) + (float(sj) + 0.5f) / kSub) / float(n) * 2.0f - 1.0f;
                    const Texel t = info.shape(u, v);
                    alpha += t.alpha;
                    light += t.lum * t.alpha;
                }
            const float a = alpha / (kSub * kSub);
            const float lum = alpha > 0 ? light / alpha : 1.0f;
            const uint32_t a8 = uint32_t(std::lround(clamp01(a) * 255.0f));
            const uint32_t l8 = uint32_t(std::lround(clamp01(lum) * 255.0f));
            pixels[size_t(j) * n + i] = a8 << 24 | l8 << 16 | l8 << 8 | l8;
        }
    return pixels;
}

} // namespace FlareParticles
