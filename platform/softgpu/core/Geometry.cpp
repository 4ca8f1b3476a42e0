#include "platform/softgpu/core/Geometry.h"

#include "platform/softgpu/core/WideRegisters.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat::softgpu {

namespace {

// A vertex in clip space, before the divide by w.
struct ClipVertex {
    double x, y, z, w;
    double c[4]; // a, r, g, b
    double u[2], v[2];
};

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, double t) {
    ClipVertex o;
    o.x = a.x + (b.x - a.x) * t;
    o.y = a.y + (b.y - a.y) * t;
    o.z = a.z + (b.z - a.z) * t;
    o.w = a.w + (b.w - a.w) * t;
    for (int i = 0; i < 4; ++i)
        o.c[i] = a.c[i] + (b.c[i] - a.c[i]) * t;
    for (int i = 0; i < 2; ++i) {
        o.u[i] = a.u[i] + (b.u[i] - a.u[i]) * t;
        o.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
    }
    return o;
}

uint32_t toByte(double v) {
    return uint32_t(std::clamp(int(v + 0.5), 0, 255));
}

// A vertex inside every clip plane, projected: its colour is the one it was
// given, as the channels' doubles hold whole numbers (what toByte gives back).
inline ScreenVertex project(const ClipVertex& c, const Viewport& vp, Argb color) {
    ScreenVertex s;
    // Most transforms keep w at 1, and 1 / 1 is exactly 1.
    const double rhw = c.w == 1.0 ? 1.0 : 1.0 / c.w;
    s.x = float(vp.x + (1.0 + c.x * rhw) * vp.width * 0.5);
    s.y = float(vp.y + (1.0 - c.y * rhw) * vp.height * 0.5);
    s.z = float(vp.minZ + c.z * rhw * (vp.maxZ - vp.minZ));
    s.rhw = float(rhw);
    s.color = color;
    for (int i = 0; i < 2; ++i) {
        s.u[i] = float(c.u[i]);
        s.v[i] = float(c.v[i]);
    }
    return s;
}

ScreenVertex project(const ClipVertex& c, const Viewport& vp) {
    return project(c, vp, toByte(c.c[0]) << 24 | toByte(c.c[1]) << 16 | toByte(c.c[2]) << 8 | toByte(c.c[3]));
}

#if defined(__x86_64__) && defined(__GNUC__)
const bool g_vectorTransform = __builtin_cpu_supports("avx");
#endif

// Clip planes of the transformed vertices: near (z >= 0), far (z <= w) and
// w > 0; x and y are left to the rasteriser's viewport scissor.
constexpr int kClipPlanes = 3;
constexpr double kMinW = 1e-6;
double planeDistance(const ClipVertex& v, int plane) {
    return plane == 0 ? v.z : plane == 1 ? v.w - v.z : v.w - kMinW;
}

struct Assembler {
    const GeometryState& geo;
    const PixelPipeline& pipe;
    const uint8_t* data;
    const VertexLayout& layout;
    std::vector<ClipVertex>& clip;     // transformed vertices
    std::vector<ScreenVertex>& screen; // pretransformed vertices, or transformed ones projected
    // Transformed vertices inside every clip plane, already projected into
    // screen: triangles of those need no clipping.
    std::vector<uint8_t>& inside;

    Argb diffuseOf(const uint8_t* v) const {
        Argb color = 0xFFFFFFFFu;
        if (layout.diffuseOffset >= 0)
            std::memcpy(&color, v + layout.diffuseOffset, 4);
        return color;
    }

    Argb lit(Argb diffuse) const {
        if (!geo.lighting)
            return diffuse;
        // Without normals no light reaches a vertex: only the emissive and
        // the ambient terms are left. Alpha follows the diffuse source.
        const MaterialValues& m = geo.material;
        auto channel = [&](float emissive, float material, int shift) {
            return toByte((emissive + material * (argbChannel(geo.ambient, shift) / 255.0)) * 255.0);
        };
        const uint32_t alpha =
            (geo.colorVertex && layout.diffuseOffset >= 0) ? (diffuse >> 24) : toByte(m.diffuse.a * 255.0);
        return alpha << 24 | channel(m.emissive.r, m.ambient.r, 16) << 16 | channel(m.emissive.g, m.ambient.g, 8) << 8 |
               channel(m.emissive.b, m.ambient.b, 0);
    }

    void readTex(const uint8_t* v, float u[2], float w[2]) const {
        for (int i = 0; i < 2; ++i) {
            u[i] = w[i] = 0;
            if (i < layout.texCount) {
                std::memcpy(&u[i], v + layout.texOffset + i * 8, 4);
                std::memcpy(&w[i], v + layout.texOffset + i * 8 + 4, 4);
            }
        }
    }

    void prepare(int count) {
        if (layout.pretransformed) {
            screen.resize(count);
            for (int i = 0; i < count; ++i) {
                const uint8_t* v = data + size_t(i) * layout.stride;
                ScreenVertex& s = screen[i];
                float pos[4];
                std::memcpy(pos, v, 16);
                s.x = pos[0];
                s.y = pos[1];
                s.z = pos[2];
                s.rhw = pos[3];
                s.color = lit(diffuseOf(v));
                readTex(v, s.u, s.v);
            }
            return;
        }
        const float* m = geo.transform.m;
        clip.resize(count);
        screen.resize(count);
        inside.resize(count);
        for (int i = 0; i < count; ++i) {
            const uint8_t* v = data + size_t(i) * layout.stride;
            float p[3];
            std::memcpy(p, v, 12);
            ClipVertex& c = clip[i];
            c.x = double(p[0]) * m[0] + double(p[1]) * m[4] + double(p[2]) * m[8] + m[12];
            c.y = double(p[0]) * m[1] + double(p[1]) * m[5] + double(p[2]) * m[9] + m[13];
            c.z = double(p[0]) * m[2] + double(p[1]) * m[6] + double(p[2]) * m[10] + m[14];
            c.w = double(p[0]) * m[3] + double(p[1]) * m[7] + double(p[2]) * m[11] + m[15];
            const Argb color = lit(diffuseOf(v));
            c.c[0] = color >> 24;
            c.c[1] = argbChannel(color, 16);
            c.c[2] = argbChannel(color, 8);
            c.c[3] = argbChannel(color, 0);
            float u[2], w[2];
            readTex(v, u, w);
            for (int k = 0; k < 2; ++k) {
                c.u[k] = u[k];
                c.v[k] = w[k];
            }
            // Worked out before it is stored: a store to the byte vector
            // could alias anything, and the compiler would reload it all.
            bool in = true;
            for (int plane = 0; plane < kClipPlanes; ++plane)
                in = in && planeDistance(c, plane) >= 0;
            inside[i] = in;
            if (in)
                screen[i] = project(c, geo.viewport, color);
        }
    }

    // The transformed vertex v as prepare() projects it, into out, when it
    // lies inside every clip plane; false when it does not.
    bool projectCorner(ClipVertex& c, const uint8_t* v, ScreenVertex& out) const {
        for (int plane = 0; plane < kClipPlanes; ++plane)
            if (!(planeDistance(c, plane) >= 0))
                return false;
        float u[2], w[2];
        readTex(v, u, w);
        for (int k = 0; k < 2; ++k) {
            c.u[k] = u[k];
            c.v[k] = w[k];
        }
        out = project(c, geo.viewport, lit(diffuseOf(v)));
        return true;
    }

    // The four corners of a strip of two triangles, transformed and
    // projected as prepare() does, when all of them lie inside every clip
    // plane: the common strip needs none of the scratch vectors.
    bool projectInside(ScreenVertex q[4]) const {
        const float* m = geo.transform.m;
#if defined(__x86_64__) && defined(__GNUC__)
        if (g_vectorTransform)
            return projectInsideAvx(q);
#endif
        for (int i = 0; i < 4; ++i) {
            const uint8_t* v = data + size_t(i) * layout.stride;
            float p[3];
            std::memcpy(p, v, 12);
            ClipVertex c;
            c.x = double(p[0]) * m[0] + double(p[1]) * m[4] + double(p[2]) * m[8] + m[12];
            c.y = double(p[0]) * m[1] + double(p[1]) * m[5] + double(p[2]) * m[9] + m[13];
            c.z = double(p[0]) * m[2] + double(p[1]) * m[6] + double(p[2]) * m[10] + m[14];
            c.w = double(p[0]) * m[3] + double(p[1]) * m[7] + double(p[2]) * m[11] + m[15];
            if (!projectCorner(c, v, q[i]))
                return false;
        }
        return true;
    }

#if defined(__x86_64__) && defined(__GNUC__)
    // projectInside with x, y, z and w of a vertex in one register: the
    // same products and sums in the same order, four at a time.
    __attribute__((target("avx"))) bool projectInsideAvx(ScreenVertex q[4]) const {
        const WideRegistersDone done;
        const float* m = geo.transform.m;
        const __m256d rows[4] = {_mm256_cvtps_pd(_mm_loadu_ps(m)), _mm256_cvtps_pd(_mm_loadu_ps(m + 4)),
                                 _mm256_cvtps_pd(_mm_loadu_ps(m + 8)), _mm256_cvtps_pd(_mm_loadu_ps(m + 12))};
        for (int i = 0; i < 4; ++i) {
            const uint8_t* v = data + size_t(i) * layout.stride;
            float p[3];
            std::memcpy(p, v, 12);
            __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(p[0]), rows[0]),
                                        _mm256_mul_pd(_mm256_set1_pd(p[1]), rows[1]));
            sum = _mm256_add_pd(_mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(p[2]), rows[2])), rows[3]);
            ClipVertex c;
            alignas(32) double xyzw[4];
            _mm256_store_pd(xyzw, sum);
            c.x = xyzw[0];
            c.y = xyzw[1];
            c.z = xyzw[2];
            c.w = xyzw[3];
            if (!projectCorner(c, v, q[i]))
                return false;
        }
        return true;
    }
#endif

    bool culled(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const {
        if (geo.cull == Cull::None)
            return false;
        const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        // Positive area runs clockwise on the screen (y grows downwards).
        return geo.cull == Cull::Clockwise ? area > 0 : area < 0;
    }

    void triangle(int i0, int i1, int i2) {
        if (layout.pretransformed) {
            if (!culled(screen[i0], screen[i1], screen[i2]))
                drawTriangle(pipe, screen[i0], screen[i1], screen[i2]);
            return;
        }
        if (inside[i0] && inside[i1] && inside[i2]) {
            if (!culled(screen[i0], screen[i1], screen[i2]))
                drawTriangle(pipe, screen[i0], screen[i1], screen[i2]);
            return;
        }
        ClipVertex poly[9] = {clip[i0], clip[i1], clip[i2]};
        int count = 3;
        for (int plane = 0; plane < kClipPlanes && count > 0; ++plane) {
            ClipVertex out[9];
            int n = 0;
            for (int i = 0; i < count; ++i) {
                const ClipVertex& a = poly[i];
                const ClipVertex& b = poly[(i + 1) % count];
                const double da = planeDistance(a, plane), db = planeDistance(b, plane);
                if (da >= 0)
                    out[n++] = a;
                if ((da >= 0) != (db >= 0) && n < 9)
                    out[n++] = lerp(a, b, da / (da - db));
            }
            count = n;
            std::copy(out, out + n, poly);
        }
        if (count < 3)
            return;
        ScreenVertex s[9];
        for (int i = 0; i < count; ++i)
            s[i] = project(poly[i], geo.viewport);
        if (culled(s[0], s[1], s[2]))
            return;
        for (int i = 1; i + 1 < count; ++i)
            drawTriangle(pipe, s[0], s[i], s[i + 1]);
    }

    ScreenVertex screenOf(int i) const {
        return layout.pretransformed || inside[i] ? screen[i] : project(clip[i], geo.viewport);
    }

    bool inFront(int i) const {
        return layout.pretransformed || (clip[i].w > 0 && clip[i].z >= 0 && clip[i].z <= clip[i].w);
    }

    // The corners of a two-triangle strip, when all of them lie in front.
    bool stripCorners(ScreenVertex q[4]) const {
        for (int i = 0; i < 4; ++i) {
            if (!inFront(i))
                return false;
            q[i] = screenOf(i);
        }
        return true;
    }

    // A strip that lands as an axis-aligned rectangle: the shape of nearly
    // every picture draw.
    bool rectangle(const ScreenVertex q[4]) {
        if (culled(q[0], q[1], q[2]))
            return true;
        return drawRectangle(pipe, q);
    }

    // Any other strip with neither triangle culled: a particle or a turned
    // picture, drawn a row at a time. Only corners inside every clip plane,
    // which its triangles would draw unclipped.
    bool quad(const ScreenVertex q[4]) {
        for (int i = 0; i < 4; ++i)
            if (!layout.pretransformed && !inside[i])
                return false;
        return insideQuad(q);
    }
    bool insideQuad(const ScreenVertex q[4]) {
        if (culled(q[0], q[1], q[2]) || culled(q[2], q[1], q[3]))
            return false;
        drawQuad(pipe, q);
        return true;
    }

    // Two triangles of a list, (0, 1, 2) and (1, 3, 2) of a quad, as one
    // rectangle: how vertex batches lay out their glyphs and pictures.
    bool listRectangle(int first) {
        auto same = [&](int i, int j) {
            return std::memcmp(data + size_t(i) * layout.stride, data + size_t(j) * layout.stride,
                               size_t(layout.stride)) == 0;
        };
        if (!same(first + 3, first + 1) || !same(first + 5, first + 2))
            return false;
        const int corners[4] = {first, first + 1, first + 2, first + 4};
        ScreenVertex q[4];
        for (int i = 0; i < 4; ++i) {
            if (!inFront(corners[i]))
                return false;
            q[i] = screenOf(corners[i]);
        }
        const bool firstCulled = culled(q[0], q[1], q[2]);
        if (firstCulled != culled(q[1], q[3], q[2]))
            return false;
        return firstCulled || drawRectangle(pipe, q);
    }

    void line(int a, int b) {
        if (inFront(a) && inFront(b))
            drawLine(pipe, screenOf(a), screenOf(b));
    }
};

// The corners of a strip's quad, left as they are until each is written
// whole: the defaults of four vertices, set for every sprite drawn, cost
// more than the rest of its quad's set-up here.
struct StripCorners {
    union {
        ScreenVertex at[4];
    };
    StripCorners() {}
};

} // namespace

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    return r;
}

bool decodeVertexFormat(uint32_t format, VertexLayout& layout) {
    layout = VertexLayout{};
    layout.format = format;
    const uint32_t position = format & 0x00E;
    int offset = 0;
    if (position == fvf::kXyz) {
        offset = 12;
    } else if (position == fvf::kXyzRhw) {
        offset = 16;
        layout.pretransformed = true;
    } else {
        return false;
    }
    if (format & fvf::kNormal)
        offset += 12;
    if (format & fvf::kDiffuse) {
        layout.diffuseOffset = offset;
        offset += 4;
    }
    if (format & fvf::kSpecular)
        offset += 4;
    layout.texCount = int((format >> fvf::kTexCountShift) & 15);
    if (layout.texCount > 8 || (format >> 16) != 0) // only two-float texture coordinates
        return false;
    layout.texOffset = offset;
    offset += layout.texCount * 8;
    layout.stride = offset;
    return true;
}

int vertexCount(Primitive type, int n) {
    if (n <= 0)
        return 0;
    switch (type) {
    case Primitive::PointList:
        return n;
    case Primitive::LineList:
        return n * 2;
    case Primitive::LineStrip:
        return n + 1;
    case Primitive::TriangleList:
        return n * 3;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan:
        return n + 2;
    }
    return 0;
}

void drawPrimitives(const GeometryState& geometry, const PixelPipeline& pipe, Primitive type, const uint8_t* vertices,
                    const VertexLayout& layout, int primitiveCount) {
    const int count = vertexCount(type, primitiveCount);
    if (count == 0)
        return;
    // Scratch kept between draws: most draws are a handful of vertices, and
    // drawing happens on one thread.
    thread_local std::vector<ClipVertex> clip;
    thread_local std::vector<ScreenVertex> screen;
    thread_local std::vector<uint8_t> inside;
    Assembler as{geometry, pipe, vertices, layout, clip, screen, inside};
    if (type == Primitive::TriangleStrip && primitiveCount == 2 && !layout.pretransformed) {
        StripCorners corners;
        ScreenVertex* q = corners.at;
        if (as.projectInside(q) && (as.rectangle(q) || as.insideQuad(q)))
            return;
    }
    as.prepare(count);
    if (type == Primitive::TriangleStrip && primitiveCount == 2) {
        StripCorners corners;
        ScreenVertex* q = corners.at;
        if (as.stripCorners(q) && (as.rectangle(q) || as.quad(q)))
            return;
    }
    for (int p = 0; p < primitiveCount; ++p) {
        switch (type) {
        case Primitive::PointList:
            if (as.inFront(p))
                drawPoint(pipe, as.screenOf(p));
            break;
        case Primitive::LineList:
            as.line(2 * p, 2 * p + 1);
            break;
        case Primitive::LineStrip:
            as.line(p, p + 1);
            break;
        case Primitive::TriangleList:
            if (p + 1 < primitiveCount && as.listRectangle(3 * p)) {
                ++p;
                break;
            }
            as.triangle(3 * p, 3 * p + 1, 3 * p + 2);
            break;
        case Primitive::TriangleStrip:
            // Every other triangle of a strip is turned back to keep the winding.
            if (p % 2 == 0)
                as.triangle(p, p + 1, p + 2);
            else
                as.triangle(p + 1, p, p + 2);
            break;
        case Primitive::TriangleFan:
            as.triangle(0, p + 1, p + 2);
            break;
        }
    }
}

} // namespace plat::softgpu
