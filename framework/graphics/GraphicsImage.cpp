// Image drawing of the drawing context. Every operation ends in one of two
// engine paths: a source rectangle mapped through a 3 x 3 matrix onto a
// quadrilateral, or textured triangles collected in the context's batch.
// Neither applies the clip rectangle.

#include "framework/graphics/Graphics.h"

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "framework/graphics/QuillImage.h"

#include <algorithm>

namespace Quill {

namespace {

// Only the sizes are compared. Callers use the answer to leave out a scale of 1, so where the
// rectangles lie does not matter.
bool SameSize(const Rect& a, const Rect& b) {
    return a.width == b.width && a.height == b.height;
}
// Zero and negative sizes both count as no area. The scaling code relies on this before it divides
// by a source's width and height.
bool HasArea(const Rect& r) {
    return r.width > 0 && r.height > 0;
}

// The channels are fractions for the engine, while alpha stays 0 to 255 because it is only ever
// compared with zero.
struct VertexColour {
    float r, g, b;
    int alpha;
};

// Splits 0xAARRGGBB: 0x80FF0000 gives r = 1, g = 0, b = 0 and alpha 128. The value is unsigned, so
// the top byte shifts down without a sign.
VertexColour ReadColour(uint32_t packed) {
    return {float((packed >> 16) & 255) / 255.0f, float((packed >> 8) & 255) / 255.0f, float(packed & 255) / 255.0f,
            int(packed >> 24)};
}

} // namespace

// Reads the image's size straight away, so callers must have ruled out null first.
Rect Graphics::WholeImage(QuillImage* image) {
    return Rect(0, 0, image->GetWidth(), image->GetHeight());
}

// The settings live on the image's graphic, not in the context, so every draw sets all three
// again; otherwise a draw would inherit what the last one left there. With colorizing off the blit
// colour is opaque white and the context colour has no effect on the image.
void Graphics::ApplyImageState(QuillImage* image, KGraphic* graphic) {
    float c[4] = {1, 1, 1, 1};
    if (colorizeImages)
        ToEngineColour(color, c);
    graphic->setBlitColor(c[0], c[1], c[2], c[3]);
    graphic->setAlphaMode(drawMode == 1 ? 0 : 1);
    // Either side can turn smoothing off: the context must want it and the image must not forbid
    // it.
    graphic->setTextureQuality(smoothing && !image->GetNoSmoothing());
}

// ---------------------------------------------------------------------------
// The matrix path

void Graphics::DrawImageMatrix(QuillImage* image, const Matrix3& matrix, const Rect& src, const Rect& dest, float x,
                               float y) {
    (void)dest; // callers put the destination's size into the matrix and its place into x and y
    if (!image)
        return;
    KGraphic* graphic = image->GetGraphic();
    if (!graphic)
        return;
    // The destination and world matrix have to be bound before the blit below, since other
    // contexts may have bound theirs in between.
    PrepareTarget();
    Rect s = src;
    // Without a wrap mode the texture does not repeat, so the source stops
    // at the image's edge.
    if (image->GetWrapMode() == 0) {
        // With a 64 pixel wide image, a source at x = 48 and 32 wide is cut to 16. One starting at
        // x = 70 comes out as -6, which the area test below rejects.
        s.width = std::min(s.width, image->GetWidth() - s.x);
        s.height = std::min(s.height, image->GetHeight() - s.y);
    }
    x += transX;
    y += transY;
    // Tested after the trimming, because a source that had area when passed in may have none left
    // inside the image.
    if (!HasArea(s))
        return;
    ApplyImageState(image, graphic);

    // The quad is built around the origin, so the matrix scales, flips and turns the source about
    // its own centre. That is why callers that place by the top-left corner add a translation of
    // half the drawn size to the matrix.
    const float hw = float(s.width) * 0.5f, hh = float(s.height) * 0.5f;
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    float d[4][2];
    for (int i = 0; i < 4; ++i) {
        float out[3];
        // The third component is 1 so that the translation held in the matrix takes effect.
        matrix.MultiplyVector(corners[i][0], corners[i][1], 1, out);
        // The position and the context's translation are added after the matrix, so a scale or
        // rotation never moves the place where the image is put.
        d[i][0] = out[0] + x;
        d[i][1] = out[1] + y;
    }
    const float sx1 = float(s.x), sy1 = float(s.y), sx2 = float(s.x + s.width), sy2 = float(s.y + s.height);
    // Source and destination corners both run top-left, top-right, bottom-right, bottom-left. The
    // two orders must stay in step or the picture comes out twisted.
    graphic->blitArbitraryQuad(sx1, sy1, sx2, sy1, sx2, sy2, sx1, sy2, d[0][0], d[0][1], d[1][0], d[1][1], d[2][0],
                               d[2][1], d[3][0], d[3][1]);
}

void Graphics::DrawImageMatrix(QuillImage* image, const Matrix3& matrix, const Rect& src, float x, float y) {
    DrawImageMatrix(image, matrix, src, Rect(int(x), int(y), src.width, src.height), x, y);
}

void Graphics::DrawImageMatrix(QuillImage* image, const Matrix3& matrix, float x, float y) {
    if (!image)
        return;
    DrawImageMatrix(image, matrix, WholeImage(image), Rect(int(x), int(y), image->GetWidth(), image->GetHeight()), x,
                    y);
}

// ---------------------------------------------------------------------------
// Whole images, stretched and placed

void Graphics::DrawImage(QuillImage* image, int x, int y, int width, int height) {
    if (!image)
        return;
    DrawImage(image, Rect(x, y, width, height), WholeImage(image));
}

void Graphics::DrawImage(QuillImage* image, const Rect& dest, const Rect& src) {
    if (!image)
        return;
    PrepareTarget();
    DrawImageScaled(image, dest, src);
}

// The source centre lands on the destination centre truncated to whole
// pixels, so an odd destination width puts the image half a pixel left.
void Graphics::DrawImageScaled(QuillImage* image, const Rect& dest, const Rect& src) {
    // A source without area has no scale to the destination.
    if (!image || !HasArea(src))
        return;
    Transform t;
    // The scale goes in before the translation, so the offset is in destination pixels and is not
    // stretched itself.
    if (!SameSize(dest, src))
        t.Scale(float(dest.width) / float(src.width), float(dest.height) / float(src.height));
    // For a source 32 wide and a destination 101 wide the scale is 3.15625 and the offset 50, so
    // the image spans -0.5 to 100.5 from dest.x.
    t.Translate(float(dest.width / 2), float(dest.height / 2));
    DrawImageMatrix(image, t.GetMatrix(), src, dest, float(dest.x), float(dest.y));
}

void Graphics::DrawImage(QuillImage* image, int x, int y, const Rect& src) {
    DrawImageF(image, float(x), float(y), src);
}

void Graphics::DrawImage(QuillImage* image, int x, int y) {
    DrawImageF(image, float(x), float(y));
}

// At its own size with the top-left at (x, y); an odd width (or height)
// lands half a pixel further left (or up).
void Graphics::DrawImageF(QuillImage* image, float x, float y, const Rect& src) {
    if (!image)
        return;
    Transform t;
    // The integer division is what causes the half pixel: a source 33 wide moves by 16 but reaches
    // 16.5 to each side, so it starts at x - 0.5.
    t.Translate(float(src.width / 2), float(src.height / 2));
    DrawImageMatrix(image, t.GetMatrix(), src, x, y);
}

void Graphics::DrawImageF(QuillImage* image, float x, float y) {
    if (!image)
        return;
    DrawImageF(image, x, y, WholeImage(image));
}

// ---------------------------------------------------------------------------
// Cels and animation frames

void Graphics::DrawImageCel(QuillImage* image, int x, int y, int cel) {
    if (!image)
        return;
    const int frames = image->GetNumFrames();
    // An image with a single frame is treated as a grid whose cels are numbered along each row:
    // with 4 columns, cel 6 is column 2, row 1. The column count is checked first because it is
    // the divisor.
    if (frames == 1) {
        const int columns = image->GetCols();
        if (columns <= 0)
            return;
        DrawImageCel(image, x, y, cel % columns, cel / columns);
    } else if (frames > 0) {
        // With several frames the number wraps round, so cel 7 of 5 frames shows frame 2. A count
        // of zero or less draws nothing and never reaches the remainder.
        DrawImage(image, x, y, image->GetCelRect(cel % frames));
    }
}

void Graphics::DrawImageCel(QuillImage* image, const Rect& dest, int column, int row) {
    if (!image)
        return;
    DrawImage(image, dest, image->GetCelRect(column, row));
}

void Graphics::DrawImageCel(QuillImage* image, int x, int y, int column, int row) {
    if (!image)
        return;
    DrawImageF(image, float(x), float(y), image->GetCelRect(column, row));
}

void Graphics::DrawImageAnim(QuillImage* image, int x, int y, int time) {
    if (!image)
        return;
    // The image alone chooses the cel for the given time; the context keeps no animation state.
    DrawImageF(image, float(x), float(y), image->GetAnimCelRect(time));
}

// ---------------------------------------------------------------------------
// Mirrored, rotated, transformed

void Graphics::DrawImageMirror(QuillImage* image, const Rect& dest, const Rect& src, bool mirror) {
    if (!image)
        return;
    if (!mirror) {
        DrawImage(image, dest, src);
        return;
    }
    if (!HasArea(src))
        return;
    Transform t;
    // A negative horizontal scale flips the source about its centre, because the matrix path
    // centres it on the origin. The flipped image therefore covers the same pixels as the
    // unflipped one and needs the same translation.
    t.Scale(-1, 1);
    if (!SameSize(dest, src))
        t.Scale(float(dest.width) / float(src.width), float(dest.height) / float(src.height));
    t.Translate(float(dest.width / 2), float(dest.height / 2));
    DrawImageMatrix(image, t.GetMatrix(), src, dest, float(dest.x), float(dest.y));
}

void Graphics::DrawImageMirror(QuillImage* image, int x, int y, const Rect& src, bool mirror) {
    if (!image)
        return;
    DrawImageMirror(image, Rect(x, y, image->GetWidth(), image->GetHeight()), src, mirror);
}

void Graphics::DrawImageMirror(QuillImage* image, int x, int y, bool mirror) {
    if (!image)
        return;
    DrawImageMirror(image, Rect(x, y, image->GetWidth(), image->GetHeight()), WholeImage(image), mirror);
}

void Graphics::DrawImageRotated(QuillImage* image, int x, int y, float degrees, int centreX, int centreY,
                                const Rect* src) {
    DrawImageRotatedF(image, float(x), float(y), degrees, float(centreX), float(centreY), src);
}

void Graphics::DrawImageRotated(QuillImage* image, int x, int y, float degrees, const Rect* src) {
    DrawImageRotatedF(image, float(x), float(y), degrees, src);
}

void Graphics::DrawImageRotatedF(QuillImage* image, float x, float y, float degrees, const Rect* src) {
    if (!image)
        return;
    const Rect s = src ? *src : WholeImage(image);
    // The default pivot is the exact centre, including the half pixel of an odd size, unlike the
    // truncated halves used for placing.
    DrawImageRotatedF(image, x, y, degrees, float(s.width) * 0.5f, float(s.height) * 0.5f, src);
}

// The unrotated source lies where DrawImageF would put it at (x, y); it
// turns about the point (centreX, centreY) from that source's top-left.
void Graphics::DrawImageRotatedF(QuillImage* image, float x, float y, float degrees, float centreX, float centreY,
                                 const Rect* src) {
    if (!image)
        return;
    const Rect s = src ? *src : WholeImage(image);
    const float hw = float(s.width) * 0.5f, hh = float(s.height) * 0.5f;
    Transform t;
    // Brings the pivot to the origin so that the rotation turns about it. With a 32 x 32 source
    // and pivot (0, 0) this shifts by (16, 16), which puts the top-left corner on the origin.
    t.Translate(hw - centreX, hh - centreY);
    t.RotateDeg(degrees);
    // Undoes the first shift and adds the truncated half size used for placing. In the same
    // example it is -16 + 16 = 0, so the top-left corner stays at (x, y) at any angle.
    t.Translate(centreX - hw + float(s.width / 2), centreY - hh + float(s.height / 2));
    DrawImageMatrix(image, t.GetMatrix(), s, x, y);
}

void Graphics::DrawImageTransform(QuillImage* image, Transform& transform, const Rect& src, float x, float y) {
    if (!image)
        return;
    // No half size is added here, so with an identity matrix the source's centre, not its top-left
    // corner, lands on (x, y).
    DrawImageMatrix(image, transform.GetMatrix(), src, x, y);
}

void Graphics::DrawImageTransform(QuillImage* image, Transform& transform, float x, float y) {
    if (!image)
        return;
    DrawImageMatrix(image, transform.GetMatrix(), WholeImage(image), x, y);
}

// ---------------------------------------------------------------------------
// Nine-patch boxes and textured triangles

void Graphics::DrawImageBox(const Rect& src, const Rect& dest, QuillImage* image) {
    // Cuts the source into equal thirds: a 30 x 30 source has 10 x 10 corners, which are drawn at
    // that size whatever the destination.
    DrawImageBox(src, dest, image, float(src.width) / 3.0f, float(src.height) / 3.0f);
}

// The corners keep their size (a x b) on the screen, narrowed to half the
// destination where it is smaller than two of them.
void Graphics::DrawImagePanel(const Rect& src, const Rect& dest, QuillImage* image, int corner) {
    // With a corner of 12, a source 20 wide and a destination 16 wide this is min(12, 10, 8) = 8.
    // The limits keep the left and right corners from overlapping, and a negative destination
    // width counts as 0.
    const float a = float(std::min({corner, src.width / 2, std::max(dest.width, 0) / 2}));
    const float b = float(std::min({corner, src.height / 2, std::max(dest.height, 0) / 2}));
    DrawImageBox(src, dest, image, a, b);
}

// Four cut lines each way give the nine parts. The corner size a x b applies to source and
// destination alike, so corners keep their scale while the parts between them stretch.
void Graphics::DrawImageBox(const Rect& src, const Rect& dest, QuillImage* image, float a, float b) {
    // The image's size is a divisor for the texture positions below, so it must be positive.
    if (!image || !HasArea(src) || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return;
    PrepareTarget();
    // For a destination at x = 100, 80 wide, with a = 10, the cuts are 100, 110, 170 and 180.
    const float dx[4] = {float(dest.x), float(dest.x) + a, float(dest.x + dest.width) - a, float(dest.x + dest.width)};
    const float dy[4] = {float(dest.y), float(dest.y) + b, float(dest.y + dest.height) - b,
                         float(dest.y + dest.height)};
    const float iw = float(image->GetWidth()), ih = float(image->GetHeight());
    // The same cuts as fractions of the whole image, not of the source: in an image 64 wide, a
    // source 30 wide at x = 0 with a = 10 gives 0, 0.15625, 0.3125 and 0.46875.
    const float u[4] = {float(src.x) / iw, (float(src.x) + a) / iw, (float(src.x + src.width) - a) / iw,
                        float(src.x + src.width) / iw};
    const float v[4] = {float(src.y) / ih, (float(src.y) + b) / ih, (float(src.y + src.height) - b) / ih,
                        float(src.y + src.height) / ih};

    auto corner = [&](int col, int row) {
        TexturedVertex t;
        // The translation is added here because DrawTrianglesTex takes vertex positions as they
        // are.
        t.x = dx[col] + transX;
        t.y = dy[row] + transY;
        t.u = u[col];
        t.v = v[row];
        // Opaque white leaves the tint to the blit colour, and its alpha keeps the triangles from
        // being left out as invisible.
        t.color = 0xFFFFFFFFu;
        return t;
    };
    TexturedVertex triangles[9 * 2 * 3];
    TexturedVertex* out = triangles;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const TexturedVertex tl = corner(col, row), tr = corner(col + 1, row);
            const TexturedVertex br = corner(col + 1, row + 1), bl = corner(col, row + 1);
            // Both triangles of a part share the diagonal from top-left to bottom-right, so they
            // meet without a gap.
            for (const TexturedVertex& vertex : {tl, tr, br, tl, br, bl})
                *out++ = vertex;
        }
    }
    DrawTrianglesTex(image, triangles, 18);
}

void Graphics::DrawImageBox(const Rect& dest, QuillImage* image) {
    if (!image)
        return;
    DrawImageBox(WholeImage(image), dest, image);
}

// Positions are used as given, so callers include the context's translation themselves. Texture
// fractions become image pixels (u = 0.5 is 32 in an image 64 wide), and the constant 0 and 1
// after each position keep the mapping free of perspective.
void Graphics::DrawTriangleTex(QuillImage* image, const TexturedVertex& v1, const TexturedVertex& v2,
                               const TexturedVertex& v3) {
    if (!image)
        return;
    KGraphic* graphic = image->GetGraphic();
    if (!graphic || !batch)
        return;
    PrepareTarget();
    // The blit colour, blend and quality are set on the graphic before the batch is opened on it.
    ApplyImageState(image, graphic);
    const float w = float(image->GetWidth()), h = float(image->GetHeight());
    const VertexColour c1 = ReadColour(v1.color), c2 = ReadColour(v2.color), c3 = ReadColour(v3.color);
    batch->beginBatch(graphic);
    batch->blitPerspectiveTriangleColored(v1.u * w, v1.v * h, v2.u * w, v2.v * h, v3.u * w, v3.v * h, v1.x, v1.y, 0, 1,
                                          c1.r, c1.g, c1.b, v2.x, v2.y, 0, 1, c2.r, c2.g, c2.b, v3.x, v3.y, 0, 1, c3.r,
                                          c3.g, c3.b);
    batch->endBatch();
}

// Vertex alphas only decide whether a triangle is drawn: a triangle whose
// three alphas are all zero is left out.
void Graphics::DrawTrianglesTex(QuillImage* image, const TexturedVertex* triangles, int count) {
    if (!image || !triangles || count <= 0)
        return;
    KGraphic* graphic = image->GetGraphic();
    if (!graphic || !batch)
        return;
    PrepareTarget();
    ApplyImageState(image, graphic);
    const float w = float(image->GetWidth()), h = float(image->GetHeight());
    batch->beginBatch(graphic);
    for (int i = 0; i < count; ++i) {
        const TexturedVertex& a = triangles[3 * i];
        const TexturedVertex& b = triangles[3 * i + 1];
        const TexturedVertex& c = triangles[3 * i + 2];
        const VertexColour ca = ReadColour(a.color), cb = ReadColour(b.color), cc = ReadColour(c.color);
        if (ca.alpha == 0 && cb.alpha == 0 && cc.alpha == 0)
            continue;
        // A split graphic bypasses the batch. The triangle goes out as a quad whose last corner
        // repeats the third, and vertex colours are not passed along, so only the blit colour
        // tints it.
        if (graphic->isSplit()) {
            graphic->blitArbitraryQuad(a.u * w, a.v * h, b.u * w, b.v * h, c.u * w, c.v * h, c.u * w, c.v * h, a.x, a.y,
                                       b.x, b.y, c.x, c.y, c.x, c.y);
            continue;
        }
        batch->blitPerspectiveTriangleColored(a.u * w, a.v * h, b.u * w, b.v * h, c.u * w, c.v * h, a.x, a.y, 0, 1,
                                              ca.r, ca.g, ca.b, b.x, b.y, 0, 1, cb.r, cb.g, cb.b, c.x, c.y, 0, 1, cc.r,
                                              cc.g, cc.b);
    }
    // Reached even when every triangle was left out, so each beginBatch has its endBatch.
    batch->endBatch();
}

} // namespace Quill
