/*
 * Turns the particle library's device calls into quad blits of engine pictures. The library
 * creates textures and vertex buffers here, sets a blend mode and a current texture, and then asks
 * for quads, which DrawParticles reads from system memory and hands to the texture's picture.
 * Blend mode and texture persist between calls, so both must be set before the draw they are meant
 * for. A draw that has nothing usable to work with still returns 0, and callers of the Create
 * methods must check the out pointer as well as the result.
 */
#include "game/shell/CGraphics_Engine.h"

#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace FlareParticles {

namespace {

// Copies the bytes because a vertex field in a byte array need not be aligned for a float, and
// reading it through a float pointer would break the aliasing rules.
float readFloat(const uint8_t* at) {
    float v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

} // namespace

CGraphics_Engine::CGraphics_Engine(KWindow* window) : m_window(window) {}

int32_t CGraphics_Engine::NoOp0(int32_t, int32_t) {
    return 0;
}
int32_t CGraphics_Engine::NoOp7(int32_t) {
    return 0;
}
int32_t CGraphics_Engine::NoOp11() {
    return 0;
}

int32_t CGraphics_Engine::SetRenderState(int32_t state, int32_t value) {
    // Each call decides the mode afresh, so a call for any other state puts normal blending back.
    m_blendMode = state == FlareGraphics::kRenderStateBlend && value == 1 ? kBlendAdd : kBlendNormal;
    return 0;
}

int32_t CGraphics_Engine::CreateVertexBuffer(FlareGraphics::IVertexBuffer** out, int32_t count, int32_t stride,
                                             int32_t usage, int32_t) {
    if (!out)
        return -1;
    *out = nullptr;
    // Must come before the sizes are cast to size_t, where a negative one would turn into a huge
    // allocation.
    if (count <= 0 || stride <= 0)
        return -1;
    try {
        *out = new CVertexBuffer_Engine(count, stride, usage);
    } catch (const std::bad_alloc&) {
        // Reported by the null buffer, as the library expects.
    }
    return 0;
}

int32_t CGraphics_Engine::CreateVertexBuffer2(FlareGraphics::IVertexBuffer2** out, int32_t count, int32_t stride,
                                              int32_t usage, int32_t flags) {
    if (!out)
        return -1;
    *out = nullptr;
    FlareGraphics::IVertexBuffer* inner = nullptr;
    const int32_t result = CreateVertexBuffer(&inner, count, stride, usage, flags);
    // A result of 0 with a null inner buffer means memory ran out; it is passed on in the same
    // form, with the out pointer null.
    if (result != 0 || !inner)
        return result;
    *out = new (std::nothrow) FlareGraphics::CVertexBuffer2Adaptor(static_cast<CVertexBuffer_Engine*>(inner));
    // The adaptor would have owned the inner buffer; without one it has to be freed here.
    if (!*out)
        delete inner;
    return 0;
}

// Index buffers are not offered: quads are drawn straight from their vertices.
int32_t CGraphics_Engine::CreateIndexBuffer(FlareGraphics::IDeviceObject** out, int32_t, int32_t, int32_t) {
    if (out)
        *out = nullptr;
    return -1;
}

int32_t CGraphics_Engine::CreateTexture(FlareGraphics::ITexture** out, FlareGraphics::CBitmap* bitmap, int32_t) {
    if (!out)
        return -1;
    *out = nullptr;
    if (!bitmap || !bitmap->pixels || bitmap->width <= 0 || bitmap->height <= 0)
        return -1;
    KGraphic* picture = KMiscTools::createKGraphic();
    if (!picture)
        return -1;
    // Sprites are drawn at many sizes: filtered, they stay smooth.
    picture->setTextureQuality(true);
    // The picture belongs to this method until a texture has taken it, so both failure paths from
    // here on delete it.
    if (!picture->makePictureFromArray(bitmap->pixels, bitmap->width, bitmap->height, true, true, 0, nullptr)) {
        delete picture;
        return -1;
    }
    *out = new (std::nothrow) CTexture_Engine(picture);
    if (!*out)
        delete picture;
    return 0;
}

// Takes size and pixels unchecked; CreateTexture does the checking when the bitmap is used.
int32_t CGraphics_Engine::CreateBitmap(FlareGraphics::CBitmap** out, uint32_t* pixels, int32_t width, int32_t height,
                                       int32_t format) {
    if (!out)
        return -1;
    *out = new (std::nothrow) FlareGraphics::CBitmap(pixels, width, height, format);
    return 0;
}

int32_t CGraphics_Engine::SetTexture(int32_t, FlareGraphics::ITexture* texture) {
    // Only this device's own textures can be drawn; anything else draws nothing.
    m_texture = dynamic_cast<CTexture_Engine*>(texture);
    return 0;
}

int32_t CGraphics_Engine::DrawParticles(FlareGraphics::IVertexBuffer* buffer, int32_t first, int32_t count, int32_t) {
    // The cast also yields null for a null buffer, which is how DrawVertexBuffer passes on one it
    // cannot unwrap.
    auto* vertices = dynamic_cast<CVertexBuffer_Engine*>(buffer);
    if (!m_texture || !vertices || !m_texture->GetPicture())
        return 0;
    // Only whole quads inside the buffer are drawn, and only from vertices
    // wide enough to hold every field read.
    const int32_t stride = vertices->GetStride();
    if (stride < FlareGraphics::kVertexStride || first < 0 || count <= 0)
        return 0;
    const size_t quadBytes = size_t(stride) * 4;
    // first and count are in quads of four vertices. A buffer of 10 vertices holds 2 whole quads,
    // so first 1 with count 5 draws one quad, and the last two vertices are ignored.
    const size_t quads = vertices->GetSize() / quadBytes;
    if (size_t(first) >= quads)
        return 0;
    const size_t drawn = std::min(size_t(count), quads - size_t(first));

    KGraphic* g = m_texture->GetPicture();
    const float w = g->getWidth(), h = g->getHeight();
    g->setAlphaMode(m_blendMode);
    const uint8_t* p = vertices->Data() + size_t(first) * quadBytes;
    for (size_t q = 0; q < drawn; ++q, p += quadBytes) {
        uint32_t c;
        // The first vertex's colour tints the whole quad. Alpha is in the top byte, then red,
        // green and blue: 0x80FF0000 gives red 1.0, green and blue 0, and alpha 128/255, about
        // 0.5.
        std::memcpy(&c, p + FlareGraphics::kVertexColourOffset, sizeof c);
        g->setBlitColor(float(c >> 16 & 0xFF) / 255.0f, float(c >> 8 & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
                        float(c >> 24) / 255.0f);
        // Entries 0 to 7 are the corners' places in the picture, 8 to 15 their places on the
        // target. Texture coordinates are scaled to pixels: U 0.5 on a picture 64 wide becomes 32.
        float corner[16];
        for (int k = 0; k < 4; ++k) {
            const uint8_t* v = p + size_t(k) * size_t(stride);
            corner[2 * k] = readFloat(v + FlareGraphics::kVertexUOffset) * w;
            corner[2 * k + 1] = readFloat(v + FlareGraphics::kVertexVOffset) * h;
            corner[8 + 2 * k] = readFloat(v);
            corner[8 + 2 * k + 1] = readFloat(v + 4);
        }
        g->blitArbitraryQuad(corner[0], corner[1], corner[2], corner[3], corner[4], corner[5], corner[6], corner[7],
                             corner[8], corner[9], corner[10], corner[11], corner[12], corner[13], corner[14],
                             corner[15]);
    }
    return 0;
}

int32_t CGraphics_Engine::DrawVertexBuffer(FlareGraphics::IVertexBuffer2* buffer, int32_t first, int32_t count,
                                           int32_t flags) {
    auto* adaptor = dynamic_cast<FlareGraphics::CVertexBuffer2Adaptor*>(buffer);
    return DrawParticles(adaptor ? adaptor->GetWrapped() : nullptr, first, count, flags);
}

// The device holds only a bare pointer to its current texture, so after deleting that one, call
// SetTexture again before drawing.
CTexture_Engine::~CTexture_Engine() {
    delete m_picture;
}

// Both factors are widened before multiplying: 70000 x 40000 would already overflow a 32-bit int.
CVertexBuffer_Engine::CVertexBuffer_Engine(int32_t count, int32_t stride, int32_t usage)
    : m_data(size_t(count) * size_t(stride)), m_usage(usage), m_stride(stride) {}

namespace FlareGraphics {

// Pointers obtained from GetWrapped end with the adaptor.
CVertexBuffer2Adaptor::~CVertexBuffer2Adaptor() {
    delete m_wrapped;
}

int32_t CVertexBuffer2Adaptor::Upload(const void* source, int32_t byteOffset, int32_t byteCount, int32_t) {
    if (!m_wrapped)
        return -1;
    if (const int32_t locked = m_wrapped->Lock(); locked != 0)
        return locked;
    // The sign tests come first, so the casts cannot wrap. In a 100-byte buffer, offset 60 takes
    // 40 bytes but not 41.
    const bool inside =
        source && byteOffset >= 0 && byteCount >= 0 && size_t(byteOffset) + size_t(byteCount) <= m_wrapped->GetSize();
    if (inside && byteCount > 0)
        std::memcpy(m_wrapped->Data() + byteOffset, source, size_t(byteCount));
    // Runs for a refused copy too, so that each successful Lock is paired with an Unlock.
    const int32_t unlocked = m_wrapped->Unlock();
    return inside ? unlocked : -1;
}

} // namespace FlareGraphics

} // namespace FlareParticles
