#pragma once

#include "platform/softgpu/core/PixelFormat.h"

#include <cstdint>
#include <vector>

// The rasteriser core shared by the device faces: it knows nothing of device
// objects, only of colour and depth buffers, sampled textures and a pixel
// pipeline description. Rules: pixel centres sit on integer coordinates, a
// pixel belongs to a triangle when its centre is inside or on a top or left
// edge, texel centres sit at (i + 0.5) / size, so a quad shifted by half a
// pixel up and left copies texels onto pixels exactly.
namespace plat::softgpu {

enum class Blend : uint8_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
};
enum class Filter : uint8_t { None = 0, Point = 1, Linear = 2 };
enum class Address : uint8_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
enum class Compare : uint8_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StageOp : uint8_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7
};
enum class StageArg : uint8_t { Diffuse = 0, Current = 1, Texture = 2 };

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
};

// A render target's colours, already in the target format's precision.
struct ColorBuffer {
    Format format = Format::X8R8G8B8;
    int width = 0, height = 0;
    int pitch = 0; // in pixels
    Argb* pixels = nullptr;
};

struct DepthBuffer {
    int width = 0, height = 0;
    float* depth = nullptr;
};

constexpr int kMaxTextureLevels = 14;

struct TextureLevel {
    int width = 0, height = 0;
    const Argb* pixels = nullptr; // width x height, no gaps
};

// Which bilinear footprints of a texture's first level read any texel with
// alpha, with indices clamped into the level: cell (cx, cy) covers the
// texels at columns cx - 1, cx and rows cy - 1, cy, each clamped, so a
// position whose top-left texel is (x, y) reads cell (clamp(x, -1, w - 1) +
// 1, clamp(y, -1, h - 1) + 1), of w + 1 by h + 1. Added light drawn from a
// sprite skips the pixels whose cell is empty without reading their texels.
// Worked out on first use; the owner clears it whenever the texels change.
class AlphaCells {
public:
    // One byte a cell, row by row, non-zero where any texel has alpha;
    // followed by three spare bytes so that four can be read at any cell.
    const uint8_t* cells(const TextureLevel& level) const;
    // Where every texel of the level has one colour and only alpha differs
    // (glows, sparks): per cell as above, the alphas of its four texels in
    // one word (above left, above right, below left, below right, from the
    // low byte up), and that colour in color. Null for any other level, or
    // one too large to keep four bytes a cell for.
    const uint32_t* alphaQuads(const TextureLevel& level, Argb& color) const;
    void clear() {
        cells_.clear();
        quads_.clear();
        quadsKnown_ = false;
    }

private:
    mutable std::vector<uint8_t> cells_;
    mutable std::vector<uint32_t> quads_;
    mutable bool quadsKnown_ = false;
    mutable Argb quadColor_ = 0;
};

// The first level's rows cut into cells of kCellTexels texels (the last one
// of a row may be shorter), each marked by what alpha blending does with it:
// nothing when every texel is transparent, a plain copy when every texel is
// opaque. Large pictures are mostly such cells; their rows skip the one and
// copy the other without looking at each texel's alpha.
constexpr int kCellTexels = 32;
enum class AlphaCell : uint8_t { Mixed = 0, Clear = 1, Opaque = 2 };

inline int cellsPerRow(int width) {
    return (width + kCellTexels - 1) / kCellTexels;
}
// Marks the cells of a width x height level (cellsPerRow(width) per row).
void classifyCells(const Argb* pixels, int width, int height, AlphaCell* out);

struct TextureView {
    int levelCount = 0;
    TextureLevel levels[kMaxTextureLevels];
    // Every texel reads with alpha 255 (the format keeps none), so drawing
    // it with alpha blending or into an opaque target copies it as it is.
    bool opaque = false;
    // Null where the texels may change without the owner knowing (a
    // render target drawn into).
    const AlphaCells* alphaCells = nullptr;

    // The first level's cells, row after row; null when unknown (a render
    // target changes under the view with every draw into it).
    const AlphaCell* cells = nullptr;
};

struct SamplerSetup {
    Filter mag = Filter::Point, min = Filter::Point, mip = Filter::None;
    Address u = Address::Wrap, v = Address::Wrap;
};

struct StageSetup {
    StageOp colorOp = StageOp::Disable, alphaOp = StageOp::Disable;
    StageArg colorArg1 = StageArg::Texture, colorArg2 = StageArg::Current;
    StageArg alphaArg1 = StageArg::Texture, alphaArg2 = StageArg::Current;
    int texCoordIndex = 0;
    const TextureView* texture = nullptr; // null samples as opaque white
    SamplerSetup sampler;
};

constexpr int kStages = 2;

struct PixelPipeline {
    const ColorBuffer* target = nullptr;
    const DepthBuffer* depth = nullptr;
    PixelRect scissor; // the viewport, within the target
    bool blend = false;
    Blend src = Blend::One, dst = Blend::Zero;
    bool depthTest = false, depthWrite = false;
    Compare depthFunc = Compare::LessEqual;
    StageSetup stages[kStages];
    // Quads adding light from textures that change only through an upload
    // may be drawn after the call returns, by the draw workers: the owner
    // calls finishQueuedDrawing() before anything else reads or writes the
    // target, or changes or frees the textures drawn.
    bool deferAddedLight = false;
    // A number the owner changes whenever anything above or what target
    // and depth point at changes, and never gives two pipelines: queued
    // quads share one copy of it. Owners that let quads be drawn later
    // set it; 0 otherwise.
    uint64_t version = 0;
};

// A vertex after transformation: screen position, depth, reciprocal w and
// its attributes.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    Argb color = 0xFFFFFFFFu;
    float u[2] = {0, 0}, v[2] = {0, 0};
};

// later: the owner waits for the draw workers before it reads the target,
// as it does for sprites adding light.
void clearColor(const ColorBuffer& target, const PixelRect& rect, Argb color, bool later = false);
void clearDepth(const DepthBuffer& depth, const PixelRect& rect, float value);

void drawTriangle(const PixelPipeline& pipe, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
// The quad of a two-triangle strip, its triangles (0, 1, 2) and (2, 1, 3):
// the pixels drawTriangle gives them, in one pass per row where it can. A
// convex quad adding filtered light with its texture laid on by one plane
// is drawn as one polygon on the plane of corners 0, 1, 2: the same pixels
// under the same fill rule, its texture positions a small fraction of a
// texel from the second triangle's.
void drawQuad(const PixelPipeline& pipe, const ScreenVertex corners[4]);
// The quad of a two-triangle strip (corners 0-1 along x, 0-2 along y, 3
// opposite) as one rectangle, when it is axis-aligned with attributes on one
// plane: the same pixels as its two triangles, in half the spans. False when
// the quad is not such a rectangle, with nothing drawn.
bool drawRectangle(const PixelPipeline& pipe, const ScreenVertex corners[4]);
// A one-pixel line, last pixel excluded, so that strips do not draw shared
// ends twice.
void drawLine(const PixelPipeline& pipe, const ScreenVertex& a, const ScreenVertex& b);
// A one-pixel point covering the pixel whose centre lies within half a pixel.
void drawPoint(const PixelPipeline& pipe, const ScreenVertex& a);

// Waits until the draw workers have done everything queued for them (the
// clears and sprites drawn later). Every other drawing call here waits
// first by itself.
void finishQueuedDrawing();
// Ends a frame at its present, once it is drawn: its time decides whether
// the next one is drawn on the draw workers or by the drawing thread alone,
// when the workers are those the processors allow.
void frameDrawn();
// Copies height rows of width pixels once everything queued before has
// been drawn, and returns when they are copied: on the draw workers, each
// its own rows, when they are awake to do it at once.
void copyPicture(Argb* to, int toPitch, const Argb* from, int fromPitch, int width, int height);
// How many draw workers to use from the next queued piece of work on: 0
// does all at once, a negative count as many as the processors allow, used
// for the frames they draw quicker than the drawing thread alone
// (frameDrawn). Tests compare the pixels both ways.
void useDrawWorkers(int count);

// Spans drawn by each inner loop since the last reset, so that tests can see
// the common draws take the specialised loops. Each thread counts what it
// draws: draw workers (useDrawWorkers) count apart.
struct RasterStats {
    uint64_t constantSpans = 0, texelSpans = 0, affineSpans = 0, genericSpans = 0;
    uint64_t quadRows = 0;     // rows of both triangles of a quad drawn in one pass
    uint64_t quadPolygons = 0; // quads drawn as one polygon on one plane
    uint64_t cellSifts = 0;    // batches of such rows sifted through their texture's alpha cells
    uint64_t alphaSifts = 0;   // of those, batches whose texture has one colour, filtered in alpha alone
    uint64_t alphaSpans = 0;   // filtered spans of a texture of one colour, filtered in alpha alone
    uint64_t wideSifts = 0;    // of the alpha sifts, those sifted and added sixteen pixels at a time
};
RasterStats& rasterStats();

// The widest vector loops are used when the processor has them; tests turn
// them off to check the narrower ones give the same pixels.
void useWideVectors(bool on);
// Light added from a texture of one colour is sifted and filtered sixteen
// pixels at a time where the processor has AVX-512; tests turn that off to
// check the eight-pixel loops give the same pixels.
void useWidestVectors(bool on);
// Added light reads a texture's alpha cells, where it keeps them, to skip
// the pixels that read only transparent texels; tests turn that off to
// check the pixels stay the same.
void useAlphaCells(bool on);
// Polygons adding light write their rows straight to the pixel stream
// rather than handing each row over; tests turn that off to check the
// pixels stay the same.
void usePolygonStream(bool on);

// round(value / 255) for the products the blender forms.
inline uint32_t mulDiv255(uint32_t product) {
    return (product + 127) / 255;
}

} // namespace plat::softgpu
