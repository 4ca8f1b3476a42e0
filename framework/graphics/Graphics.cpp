/*
 * Draws lines, rectangles and polygons into an image's render target or to the host's window. A
 * primitive first goes through PrimitiveGraphic, which turns away transparent colours and binds
 * the target and world matrix; its coordinates are then shifted by the translation, cut to the
 * clip rectangle and passed to the engine graphic. The bound render target is shared by all
 * Graphics objects, so a switch ends one target before the next begins. Clip rectangles are stored
 * with the translation already added and don't move when it changes later.
 */
#include "framework/graphics/Graphics.h"

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/QuillImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quill {

// Null while drawing goes to the screen. It is kept between calls so that consecutive primitives
// on one image need no rebinding.
QuillImage* Graphics::s_currentRenderTarget = nullptr;

namespace {

GraphicsHost* g_host = nullptr;
Graphics::BatchFactory g_batchFactory = nullptr;

// Without a host the logical screen counts as 800 by 600, so clip rectangles still have a size.
int ScreenWidth() {
    return g_host ? g_host->GetWidth() : 800;
}
int ScreenHeight() {
    return g_host ? g_host->GetHeight() : 600;
}
KWindow* Window() {
    return g_host ? g_host->GetWindow() : nullptr;
}

const KMatrix& Identity() {
    static const KMatrix identity = [] {
        KMatrix m;
        m.setIdentity();
        return m;
    }();
    return identity;
}

// Color doesn't limit its channels, so it is done here: 300 gives 1.0, -5 gives 0.0 and 51 gives
// 0.2.
float Clamp255(int channel) {
    return float(std::clamp(channel, 0, 255)) / 255.0f;
}

} // namespace

void ToEngineColour(const Color& c, float out[4]) {
    out[0] = Clamp255(c.red);
    out[1] = Clamp255(c.green);
    out[2] = Clamp255(c.blue);
    out[3] = Clamp255(c.alpha);
}

void Graphics::SetHost(GraphicsHost* host) {
    g_host = host;
}
GraphicsHost* Graphics::GetHost() {
    return g_host;
}
void Graphics::SetBatchFactory(BatchFactory factory) {
    g_batchFactory = factory;
}

// ---------------------------------------------------------------------------
// Construction

Graphics::Graphics(QuillImage* image) {
    // An image that has no graphic counts as no image: drawing then goes through an empty image
    // owned by this object.
    KGraphic* graphic = image ? image->GetGraphic() : nullptr;
    if (graphic) {
        destImage = targetImage = image;
        // A render target whose contents the device dropped is re-made
        // empty, so drawing into it works again.
        if (graphic->isRenderTargetLost()) {
            graphic->makeRenderTarget(image->GetWidth(), image->GetHeight(), true, false, false);
            graphic->clearRenderTarget();
        }
    } else {
        targetImage = new QuillImage();
        ownsTargetImage = true;
    }
    MakeBatch();
    // Also for an image: the clip starts as the logical screen until a
    // caller sets it.
    clipRect = Rect(0, 0, ScreenWidth(), ScreenHeight());
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {
    if (other.ownsTargetImage) {
        // The other's private image dies with it; this copy draws to the
        // screen through an empty image of its own.
        targetImage = new QuillImage();
        ownsTargetImage = true;
    }
    MakeBatch();
}

Graphics::~Graphics() {
    if (batch) {
        batch->freeBuffer();
        delete batch;
    }
    if (ownsTargetImage)
        delete targetImage;
}

void Graphics::MakeBatch() {
    batch = g_batchFactory ? g_batchFactory() : KMiscTools::createKBatch();
    if (batch && !batch->allocateVertexBuffer(kBatchVertices, KBatch::kScreenVertices))
        KMiscTools::log("Quill::Graphics::Graphics: WARNING : the batch has no vertex storage");
}

// ---------------------------------------------------------------------------
// Target binding

void Graphics::PrepareTarget() {
    if (destImage) {
        KGraphic* graphic = destImage->GetGraphic();
        if (destImage == s_currentRenderTarget) {
            if (graphic && graphic->isRenderTargetLost())
                graphic->beginRenderToTarget();
        } else {
            EndRenderTarget();
            s_currentRenderTarget = destImage;
            if (graphic)
                graphic->beginRenderToTarget();
        }
    } else {
        EndRenderTarget();
    }
    // Set again for each primitive, since the window has one world matrix and another Graphics may
    // have changed it.
    if (KWindow* window = Window())
        window->setWorldMatrix(transforms.empty() ? &Identity() : &transforms.back());
}

void Graphics::EndRenderTarget() {
    if (!s_currentRenderTarget)
        return;
    if (KGraphic* graphic = s_currentRenderTarget->GetGraphic())
        graphic->endRenderToTarget();
    s_currentRenderTarget = nullptr;
}

// ---------------------------------------------------------------------------
// States and transforms

void Graphics::PushState() {
    stateStack.push_back(*this);
}

void Graphics::PopState() {
    if (stateStack.empty())
        return;
    static_cast<GraphicsState&>(*this) = std::move(stateStack.back());
    stateStack.pop_back();
}

void Graphics::SetTransform(QuillEngineTransform& transform) {
    ClearTransforms();
    transforms.push_back(transform.GetMatrix());
}

void Graphics::PushTransform(QuillEngineTransform& transform) {
    const KMatrix& top = transforms.empty() ? Identity() : transforms.back();
    // The product needs a matrix of its own, because growing the vector may move the entry that
    // top refers to. The window gets the new matrix only at the next PrepareTarget, whereas
    // ClearTransforms resets it at once.
    KMatrix combined;
    transform.GetMatrix().multiply(combined, top);
    transforms.push_back(combined);
}

void Graphics::PopTransform() {
    if (!transforms.empty())
        transforms.pop_back();
}

void Graphics::ClearTransforms() {
    transforms.clear();
    if (KWindow* window = Window())
        window->setWorldMatrix(&Identity());
}

void Graphics::Translate(int x, int y) {
    Translate(float(x), float(y));
}

void Graphics::Translate(float x, float y) {
    transX += x;
    transY += y;
}

// ---------------------------------------------------------------------------
// Clipping

Rect Graphics::DestinationRect() {
    if (destImage) {
        if (KGraphic* graphic = destImage->GetGraphic())
            return Rect(0, 0, int(graphic->getWidth()), int(graphic->getHeight()));
    }
    return Rect(0, 0, ScreenWidth(), ScreenHeight());
}

void Graphics::ClearClipRect() {
    clipRect = DestinationRect();
}

void Graphics::SetClipRect(const Rect& r) {
    SetClipRect(r.x, r.y, r.width, r.height);
}

void Graphics::SetClipRect(int x, int y, int width, int height) {
    // Replaces the clip, where ClipRect can only narrow it. The translation is truncated towards
    // zero: 2.7 becomes 2 and -2.7 becomes -2. On a target 800 wide with a translation of 10, x
    // 780 and width 50 give x 790 and width 10.
    clipRect = DestinationRect().Intersection(Rect(x + int(transX), y + int(transY), width, height));
}

void Graphics::ClipRect(const Rect& r) {
    ClipRect(r.x, r.y, r.width, r.height);
}

void Graphics::ClipRect(int x, int y, int width, int height) {
    clipRect = clipRect.Intersection(Rect(x + int(transX), y + int(transY), width, height));
}

// ---------------------------------------------------------------------------
// Primitives

KGraphic* Graphics::PrimitiveGraphic() {
    if (!targetImage || color.alpha <= 0)
        return nullptr;
    PrepareTarget();
    return targetImage->GetGraphic();
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    if (!PrimitiveGraphic())
        return;
    DrawClippedLine(float(x1) + transX, float(y1) + transY, float(x2) + transX, float(y2) + transY);
}

// Expects translated coordinates. The ends are ordered by x for the left and right cuts, then by y
// for top and bottom, so they may reach the engine in the opposite order.
void Graphics::DrawClippedLine(float x1, float y1, float x2, float y2) {
    KGraphic* graphic = targetImage->GetGraphic();
    if (!graphic)
        return;
    const float left = float(clipRect.x), right = float(clipRect.x + clipRect.width);
    const float top = float(clipRect.y), bottom = float(clipRect.y + clipRect.height);

    // Moves (x1, y1) along the line to x = at (or with swapped axes, y).
    auto moveX = [](float& xa, float& ya, float xb, float yb, float at) {
        // The checks before each call put the two ends on different sides of the cut, so xb - xa
        // is not zero. Cutting (-10, 0) to (10, 20) at x = 0 moves the first end to (0, 10).
        ya += (at - xa) * (yb - ya) / (xb - xa);
        xa = at;
    };

    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 < left) {
        if (x2 < left)
            return;
        moveX(x1, y1, x2, y2, left);
    }
    if (x2 >= right) {
        if (x1 >= right)
            return;
        moveX(x2, y2, x1, y1, right - 1);
    }

    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 < top) {
        if (y2 < top)
            return;
        moveX(y1, x1, y2, x2, top);
    }
    if (y2 >= bottom) {
        // Rounded up because the cut goes to bottom - 1: with bottom at 600, a line starting at
        // 599.5 would have its lower end moved to 599, above its start.
        if (std::ceil(y1) >= bottom)
            return;
        moveX(y2, x2, y1, x1, bottom - 1);
    }

    float c[4];
    ToEngineColour(color, c);
    graphic->setTextureQuality(false);
    graphic->drawLine(x1, y1, x2, y2, c[0], c[1], c[2], c[3]);
}

void Graphics::DrawRect(const Rect& r) {
    DrawRect(r.x, r.y, r.width, r.height);
}

// The far sides lie on x + width and y + height: with x 0 and width 10 the right side is on column
// 10, just past the columns 0 to 9 that a fill of that size spans.
void Graphics::DrawRect(int x, int y, int width, int height) {
    DrawLine(x, y, x + width, y);
    DrawLine(x + width, y, x + width, y + height);
    DrawLine(x + width, y + height, x, y + height);
    DrawLine(x, y + height, x, y);
}

void Graphics::FillRect(const Rect& r) {
    FillRect(r.x, r.y, r.width, r.height);
}

void Graphics::FillRect(int x, int y, int width, int height) {
    KGraphic* graphic = PrimitiveGraphic();
    if (!graphic)
        return;
    // Truncates the translation as the clip methods do, so a fill and a clip given the same
    // numbers line up; DrawLine keeps the fraction.
    const Rect r = Rect(x + int(transX), y + int(transY), width, height).Intersection(clipRect);
    if (r.width <= 0 || r.height <= 0)
        return;
    float c[4];
    ToEngineColour(color, c);
    graphic->drawRect(float(r.x), float(r.y), float(r.x + r.width), float(r.y + r.height), c[0], c[1], c[2], c[3]);
}

void Graphics::ClearRect(const Rect& r) {
    ClearRect(r.x, r.y, r.width, r.height);
}

void Graphics::ClearRect(int x, int y, int width, int height) {
    const Color saved = color;
    // Opaque, since PrimitiveGraphic refuses an alpha of 0: clearing paints black and doesn't make
    // the area transparent.
    color = Color(0, 0, 0, 255);
    FillRect(x, y, width, height);
    color = saved;
}

// A scan-line fill: pixel rows whose centres lie inside the polygon, and in
// each row the pixels whose centres lie between a pair of crossing edges.
void Graphics::PolyFill(const PolyPoint* points, int count) {
    if (!points || count < 1)
        return;
    KGraphic* graphic = PrimitiveGraphic();
    if (!graphic)
        return;

    // An edge that crosses the current row's centre line: x is where it crosses, dx how far that
    // point moves per row.
    struct Edge {
        int index; // the edge from vertex index to index + 1
        float x, dx;
    };
    const size_t n = static_cast<size_t>(count);
    std::vector<float> px(n), py(n);
    for (int i = 0; i < count; ++i) {
        px[size_t(i)] = float(points[i].x) + transX;
        py[size_t(i)] = float(points[i].y) + transY;
    }
    std::vector<int> order(n);
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return py[size_t(a)] < py[size_t(b)]; });

    // A row counts when its centre, y + 0.5, lies within the polygon's height: vertices from y
    // 10.2 to 13.4 give rows 10 to 12.
    const int firstRow = std::max(clipRect.y, int(std::ceil(py[size_t(order.front())] - 0.5f)));
    const int lastRow = std::min(clipRect.y + clipRect.height - 1, int(std::floor(py[size_t(order.back())] - 0.5f)));
    const int clipRight = clipRect.x + clipRect.width - 1;

    std::vector<Edge> active;
    // Spans already include the translation, which is why they are drawn with DrawClippedLine;
    // DrawLine would add it a second time.
    polySpans.clear();
    size_t next = 0;
    auto removeEdge = [&](int index) {
        active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge& e) { return e.index == index; }),
                     active.end());
    };
    auto addEdge = [&](int index, float row) {
        const int j = (index + 1) % count;
        const bool down = py[size_t(index)] < py[size_t(j)];
        const float ux = down ? px[size_t(index)] : px[size_t(j)], uy = down ? py[size_t(index)] : py[size_t(j)];
        const float lx = down ? px[size_t(j)] : px[size_t(index)], ly = down ? py[size_t(j)] : py[size_t(index)];
        // Measured from the upper end, whichever way the edge runs. Only edges with one end at or
        // above the row centre and the other below it get here, so ly - uy is not zero and
        // horizontal edges stay out. From (0, 0) to (10, 5) dx is 2, and x on row 0 is 1.
        const float dx = (lx - ux) / (ly - uy);
        active.push_back({index, dx * (row + 0.5f - uy) + ux, dx});
    };

    for (int y = firstRow; y <= lastRow; ++y) {
        const float centre = float(y) + 0.5f;
        for (; next < order.size() && py[size_t(order[next])] <= centre; ++next) {
            const int i = order[next];
            const int prev = (i + count - 1) % count, after = (i + 1) % count;
            // The edge to the previous vertex is that vertex's edge.
            for (const auto& [edge, other] : {std::pair{prev, prev}, std::pair{i, after}}) {
                // If the other end was passed by an earlier row centre, the edge is finished; if
                // it is still below, the edge starts here. An end between those two centres needs
                // neither, as the edge was not added. When the clip cuts off the upper rows, the
                // removal may find nothing to remove.
                if (py[size_t(other)] <= centre - 1.0f)
                    removeEdge(edge);
                else if (py[size_t(other)] > centre)
                    addEdge(edge, float(y));
            }
        }
        // Edges can cross between rows, so they are sorted anew on each one. Pairing the crossings
        // from left to right gives an even-odd fill: an area covered twice stays empty.
        std::sort(active.begin(), active.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
        for (size_t k = 0; k + 1 < active.size(); k += 2) {
            // Crossings at 2.3 and 6.8 give pixels 2 to 6, whose centres 2.5 to 6.5 lie between
            // them. Both ends are inclusive, hence the + 1 in the length.
            const int xl = std::max(clipRect.x, int(std::ceil(active[k].x - 0.5f)));
            const int xr = std::min(clipRight, int(std::floor(active[k + 1].x - 0.5f)));
            if (xr >= xl && polySpans.size() < size_t(kMaxPolySpans))
                polySpans.push_back({xl, y, xr - xl + 1});
        }
        for (Edge& e : active)
            e.x += e.dx;
    }

    float c[4];
    ToEngineColour(colorizeImages ? color : Color::White, c);
    graphic->setBlitColor(c[0], c[1], c[2], c[3]);
    graphic->setAlphaMode(drawMode == 1 ? 0 : 1);
    graphic->setTextureQuality(smoothing);
    // Span ends are exclusive: a line covers its first pixel, not its last.
    for (const PolySpan& s : polySpans)
        DrawClippedLine(float(s.x), float(s.y), float(s.x + s.length), float(s.y));
}

} // namespace Quill
