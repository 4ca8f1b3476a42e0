/*
 * Gathers textured triangles in a memory mirror and draws them from a dynamic vertex buffer used
 * as a ring, with one body serving both Direct3D versions. beginBatch opens a batch, the blit
 * methods write vertices after m_ringStart + m_pending, and endBatch copies that stretch to the
 * same place in the buffer, draws it and moves the ring on. When the ring is full, flush does both
 * in the middle of a batch. The window and device are shared by all batches of a version and must
 * be set before buffers can be created; the release and restore calls walk the list to carry
 * batches across a device loss.
 */
#include "engine/graphics/KBatchD3DShared.h"

#include "engine/graphics/KBatchD3D.h"
#include "engine/graphics/KBatchD3D9.h"
#include "engine/graphics/KGraphicD3D.h"

#include "engine/graphics/KGraphicD3D9.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowD3D.h"
#include "engine/window/KWindowD3D9.h"

#include <cmath>
#include <cstring>

namespace sg = plat::softgpu;

namespace {

// The current window and device of a Direct3D version's batches, and the
// identity world matrix they restore.
template <class Api> struct BatchModule {
    typename Api::Window* window = nullptr;
    typename Api::Device* device = nullptr;
    sg::Matrix identity;
};

// Each Api gets its own static module, so the two versions never share a window or device.
template <class Api> BatchModule<Api>& batchModule() {
    static BatchModule<Api> module;
    return module;
}

// stride() and vertexFormat() both choose by m_kind, so each format must keep describing the
// vertex struct paired with it.
constexpr uint32_t kFvfScreen = 0x144;
constexpr uint32_t kFvfWorld = 0x142;
const char* const kKindNames[3] = {"DYNTL", "DYNL", "STAT3D"};

// A picture that is not a KGraphicBase gets white, which leaves the multiplied vertex colours
// unchanged.
const float* blitColourOf(KGraphic* graphic) {
    static const float kWhite[4] = {1, 1, 1, 1};
    auto* base = dynamic_cast<KGraphicBase*>(graphic);
    return base ? base->getBlitColor() : kWhite;
}

} // namespace

template <class Api> KList<typename Api::Batch>& KBatchD3DT<Api>::list() {
    static KList<Batch> batches;
    return batches;
}

// Must run from the derived destructor: by the time the base destructor runs, the object is no
// longer a Batch and the cast would be invalid.
template <class Api> void KBatchD3DT<Api>::detach() {
    freeBuffer();
    list().unlink(static_cast<Batch*>(this));
}

template <class Api> int KBatchD3DT<Api>::stride() const {
    return m_kind == 0 ? int(sizeof(ScreenVertex)) : int(sizeof(WorldVertex));
}

template <class Api> uint32_t KBatchD3DT<Api>::vertexFormat() const {
    return m_kind == 0 ? kFvfScreen : kFvfWorld;
}

// A null window also clears the device; createVertexBuffer then fails and endBatch draws nothing.
template <class Api> void KBatchD3DT<Api>::initDeviceState(Window* window) {
    batchModule<Api>().window = window;
    batchModule<Api>().device = window ? window->getDevice() : nullptr;
    batchModule<Api>().identity = sg::Matrix{};
}

// Only the device buffer goes. Capacity, kind and mirrors stay, so restoreDeviceResources can
// create a buffer of the same size and format.
template <class Api> void KBatchD3DT<Api>::releaseDeviceResources() {
    list().forEach([](Batch* b) {
        b->m_lost = true;
        if (b->m_buffer) {
            if (b->m_locked)
                b->m_buffer->unlock();
            b->m_locked = false;
            b->m_buffer->release();
            b->m_buffer = nullptr;
        }
    });
}

template <class Api> void KBatchD3DT<Api>::restoreDeviceResources() {
    list().forEach([](Batch* b) { createVertexBuffer(b); });
}

// Puts every ring back at its start, so the next lock discards. Vertices still pending are
// dropped, because the next beginBatch zeroes their count.
template <class Api> void KBatchD3DT<Api>::resetRings() {
    list().forEach([](Batch* b) {
        b->m_ringStart = 0;
        b->m_open = false;
    });
}

template <class Api> bool KBatchD3DT<Api>::createVertexBuffer(Batch* batch) {
    // A batch with no capacity needs no buffer, which counts as success.
    if (!batch || batch->m_capacity == 0)
        return true;
    if (batch->m_buffer) {
        if (batch->m_locked)
            batch->m_buffer->unlock();
        batch->m_locked = false;
        batch->m_buffer->release();
        batch->m_buffer = nullptr;
    }
    if (!batchModule<Api>().device)
        return false;
    const sg::Result r = batchModule<Api>().device->createVertexBuffer(
        uint32_t(batch->m_capacity * batch->stride()), sg::usage::kDynamic | sg::usage::kWriteOnly,
        batch->vertexFormat(), sg::Pool::Default, &batch->m_buffer);
    // On failure the buffer stays null, so beginBatch refuses to open the batch until a later
    // creation succeeds.
    if (sg::failed(r)) {
        KMiscTools::log("%s: CreateVertexBuffer returned 0x%X for %d %s vertices, error", Api::kPrefix, r,
                        batch->m_capacity, kKindNames[batch->m_kind]);
        batch->m_buffer = nullptr;
        return false;
    }
    batch->m_lost = false;
    return true;
}

template <class Api> bool KBatchD3DT<Api>::allocateBuffer(int quads) {
    return allocateVertexBuffer(quads * 6, kTransformedVertices);
}

template <class Api> bool KBatchD3DT<Api>::allocateVertexBuffer(int vertices, int kind) {
    // Runs before the kind is checked, so a refused kind still costs the batch its earlier
    // storage.
    freeBuffer();
    if (kind != kScreenVertices && kind != kTransformedVertices)
        return false; // the 3D kind serves calls nothing makes
    if (vertices < 0)
        vertices = 0;
    if (kind == kScreenVertices)
        m_screenMirror.assign(size_t(vertices), ScreenVertex{});
    else
        m_worldMirror.assign(size_t(vertices), WorldVertex{});
    m_capacity = vertices;
    m_kind = kind;
    m_ringStart = m_pending = 0;
    m_open = false;
    // A batch without a buffer never opens and draws nothing; that is
    // logged by the creation, not reported here.
    createVertexBuffer(static_cast<Batch*>(this));
    return true;
}

template <class Api> void KBatchD3DT<Api>::freeBuffer() {
    if (m_buffer) {
        if (m_locked)
            m_buffer->unlock();
        m_locked = false;
        m_buffer->release();
        m_buffer = nullptr;
    }
    m_screenMirror = {};
    m_worldMirror = {};
    m_capacity = 0;
    m_open = false;
}

template <class Api> void KBatchD3DT<Api>::beginBatch(KGraphic* graphic) {
    if (!graphic || !m_buffer)
        return;
    // Opening a batch that is already open throws away its pending vertices; a call refused above
    // leaves it as it was.
    m_graphic = graphic;
    m_textureScaleX = graphic->getTextureWidth();
    m_textureScaleY = graphic->getTextureHeight();
    // The blit methods divide by these sizes, so zero or less becomes 1.
    if (m_textureScaleX <= 0)
        m_textureScaleX = 1;
    if (m_textureScaleY <= 0)
        m_textureScaleY = 1;
    m_pending = 0;
    m_open = true;
}

template <class Api> void KBatchD3DT<Api>::endBatch() {
    if (!m_open)
        return;
    // Closed before the checks below, so the batch ends closed even when nothing can be drawn.
    m_open = false;
    if (m_pending == 0 || !batchModule<Api>().device)
        return;
    KD3DModuleState<Api>& shared = Api::Graphic::state();
    typename Api::Device* device = batchModule<Api>().device;
    // The flag is shared with the pictures' drawing state; batch vertices expect the identity
    // world matrix, so a changed one is reset first.
    if (shared.worldChanged) {
        device->setTransform(sg::TransformKind::World, batchModule<Api>().identity);
        shared.worldChanged = false;
    }
    Api::Graphic::setBlendState(dynamic_cast<typename Api::Graphic*>(m_graphic), 0);
    if (!m_buffer || !batchModule<Api>().window || batchModule<Api>().window->isDeviceLost())
        return;
    void* data = nullptr;
    // At the ring's start the old contents may be discarded. Further on, no-overwrite promises
    // that vertices from earlier draws, which the device may still be reading, are left alone; the
    // copy below keeps that promise by writing only the pending stretch.
    const uint32_t flags = m_ringStart == 0 ? sg::lockflag::kDiscard : sg::lockflag::kNoOverwrite;
    if (sg::failed(m_buffer->lock(0, 0, &data, flags)))
        return;
    m_locked = true;
    const size_t offset = size_t(m_ringStart) * size_t(stride());
    const size_t bytes = size_t(m_pending) * size_t(stride());
    const void* source = m_kind == 0 ? static_cast<const void*>(m_screenMirror.data() + m_ringStart)
                                     : static_cast<const void*>(m_worldMirror.data() + m_ringStart);
    std::memcpy(static_cast<uint8_t*>(data) + offset, source, bytes);
    m_buffer->unlock();
    m_locked = false;
    if (!batchModule<Api>().window->isDeviceLost()) {
        Api::setVertexFormat(device, vertexFormat());
        Api::setStream(device, m_buffer, uint32_t(stride()));
        device->drawPrimitive(sg::Primitive::TriangleList, uint32_t(m_ringStart), uint32_t(m_pending / 3));
    }
    // The ring advances even if the draw was skipped. With capacity 12, a batch of 6 from 0 moves
    // it to 6, and another 6 wraps it to 0.
    m_ringStart = (m_ringStart + m_pending) % m_capacity;
    m_pending = 0;
}

// Draws what is pending and reopens with the same picture. The batch stays closed if its buffer is
// gone, so callers must test m_open again.
template <class Api> void KBatchD3DT<Api>::flush() {
    KGraphic* graphic = m_graphic;
    endBatch();
    m_ringStart = 0; // the next lock discards
    beginBatch(graphic);
}

template <class Api>
void KBatchD3DT<Api>::blitAlphaRectScaled(float x1, float y1, float x2, float y2, float destX, float destY, float zoom,
                                          float blend, float centreX, float centreY) {
    if (!m_open || blend <= 0 || zoom <= 0)
        return;
    // With capacity 12, ring start 6 and 6 pending, another quad would need 18, so the pending 6
    // are drawn and the quad goes in at 0. A capacity below 6 can never hold one.
    if (m_capacity < m_ringStart + m_pending + 6) {
        flush();
        if (!m_open || m_capacity < 6)
            return;
    }
    destX -= 0.5f; // texel centres onto pixel centres
    destY -= 0.5f;
    const float w = x2 - x1, h = y2 - y1;
    const float cx = w / 2 + centreX, cy = h / 2 + centreY;
    // Zooming keeps the point (cx, cy) fixed. With w 100, no centre offset, destX 10 after the
    // half-pixel shift and zoom 2, cx is 50, left is -40 and right is 160: the middle stays at 60.
    const float left = destX + cx * (1 - zoom), right = left + zoom * w;
    const float top = destY + cy * (1 - zoom), bottom = top + zoom * h;
    const float* c = blitColourOf(m_graphic);
    const uint32_t colour = d3dColour(c[0], c[1], c[2], blend * c[3]);
    const float u1 = x1 / m_textureScaleX, u2 = x2 / m_textureScaleX;
    const float v1 = y1 / m_textureScaleY, v2 = y2 / m_textureScaleY;
    // Triangles (top-left, top-right, bottom-left) and (top-right,
    // bottom-right, bottom-left).
    const float corners[6][4] = {{left, top, u1, v1},  {right, top, u2, v1},    {left, bottom, u1, v2},
                                 {right, top, u2, v1}, {right, bottom, u2, v2}, {left, bottom, u1, v2}};
    const int at = m_ringStart + m_pending;
    if (m_kind == 0) {
        const KD3DModuleState<Api>& s = Api::Graphic::state();
        for (int i = 0; i < 6; ++i) {
            float x = corners[i][0], y = corners[i][1];
            // Screen vertices bypass the transforms, so the aspect scale and offset are applied by
            // hand, after the half-pixel shift.
            if (s.aspectCorrection) {
                x = s.scale * x + s.offsetX;
                y = s.scale * y + s.offsetY;
            }
            m_screenMirror[size_t(at + i)] = ScreenVertex{x, y, 0, 1, colour, corners[i][2], corners[i][3]};
        }
    } else {
        // World vertices go through the matrices instead, with y negated.
        for (int i = 0; i < 6; ++i)
            m_worldMirror[size_t(at + i)] =
                WorldVertex{corners[i][0], -corners[i][1], 0, colour, corners[i][2], corners[i][3]};
    }
    m_pending += 6;
}

template <class Api>
void KBatchD3DT<Api>::blitPerspectiveTriangleColored(float texX1, float texY1, float texX2, float texY2, float texX3,
                                                     float texY3, float x1, float y1, float z1, float w1, float r1,
                                                     float g1, float b1, float x2, float y2, float z2, float w2,
                                                     float r2, float g2, float b2, float x3, float y3, float z3,
                                                     float w3, float r3, float g3, float b3) {
    // Only screen vertices have a field for the reciprocal w, so a batch of the other kind ignores
    // the call.
    if (!m_open || m_kind != kScreenVertices)
        return;
    if (m_capacity < m_ringStart + m_pending + 3) {
        flush();
        if (!m_open || m_capacity < 3)
            return;
    }
    const float* c = blitColourOf(m_graphic);
    const KD3DModuleState<Api>& s = Api::Graphic::state();
    const float in[3][8] = {{texX1, texY1, x1, y1, z1, w1, 0, 0},
                            {texX2, texY2, x2, y2, z2, w2, 0, 0},
                            {texX3, texY3, x3, y3, z3, w3, 0, 0}};
    const float colours[3][3] = {{r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}};
    const int at = m_ringStart + m_pending;
    for (int i = 0; i < 3; ++i) {
        float x = in[i][2] - 0.5f, y = in[i][3] - 0.5f;
        if (s.aspectCorrection) {
            x = s.scale * x + s.offsetX;
            y = s.scale * y + s.offsetY;
        }
        const float w = in[i][5];
        // The reciprocal is made positive and a zero w gives 1: w of -4 gives 0.25.
        const float rhw = w != 0 ? std::fabs(1.0f / w) : 1.0f;
        // The vertex colour is tinted by the picture's blit colour, while alpha comes from the
        // blit colour alone.
        const uint32_t colour = d3dColour(c[0] * colours[i][0], c[1] * colours[i][1], c[2] * colours[i][2], c[3]);
        m_screenMirror[size_t(at + i)] =
            ScreenVertex{x, y, in[i][4], rhw, colour, in[i][0] / m_textureScaleX, in[i][1] / m_textureScaleY};
    }
    m_pending += 3;
}

// The template bodies live in this source file, so each Api needs an explicit instantiation here
// or its users will not link.
template class KBatchD3DT<KD3D9Api>;
template class KBatchD3DT<KD3D8Api>;
