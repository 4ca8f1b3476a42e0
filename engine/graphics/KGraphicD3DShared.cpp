/*
 * Implements the picture for both Direct3D back ends as one template, with the differences between
 * the device interfaces left to Api. Pixels pass from uploadPixels through sizeTexture,
 * chooseFormat and createTexture to preparePixels, which keys, bleeds and converts them into the
 * locked texture. A blit asks drawGuard first, then sets the device state, then hands vertices to
 * the device. All pictures of one Api share state(), which mirrors what the device was last told,
 * so a device call that bypasses the mirror has to be undone or followed by resetCache. Render
 * targets sit on a stack there and are rebuilt after a device reset.
 */
#include "engine/graphics/KGraphicD3DShared.h"

#include "engine/graphics/KGraphicD3D.h"
#include "engine/graphics/KGraphicD3D9.h"

#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowD3D.h"
#include "engine/window/KWindowD3D9.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace sg = plat::softgpu;

namespace {

// How many frames an upload waits for a lost device before it gives up.
constexpr int kMaxLostWaits = 300;

// Vertex format code passed with every Vertex array, the untextured primitives included; those
// simply leave their texture coordinates at 0.
constexpr uint32_t kFvfTextured = 0x142;
// Goes with MaskVertex, which carries a second pair of texture coordinates. Code and struct have
// to change together, because the device reads the raw array by this code.
constexpr uint32_t kFvfTwoTextures = 0x242;

// Depth formats in order of preference for a render target's depth buffer: createRenderTarget
// takes the first one the device accepts.
const sg::Format kDepthCandidates[] = {sg::Format::D16, sg::Format::D15S1, sg::Format::D24X8,
                                       sg::Format::D32, sg::Format::D24S8, sg::Format::D24X4S4};

// Vertex of blitRectWithMask: u0, v0 address the picture on stage 0 and u1, v1 the mask on stage
// 1. The member order is the memory layout the device reads, with sizeof as the stride.
struct MaskVertex {
    float x, y, z;
    uint32_t color;
    float u0, v0, u1, v1;
};

// Image pixel (A B G R from the top byte) to the texel of a format.
void storeTexel(sg::Format format, uint32_t p, uint8_t* out) {
    // Worked example for p = 0xFF0080FF, that is a 255, b 0, g 128, r 255: A8R8G8B8 gives
    // 0xFFFF8000, R5G6B5 gives 0xFC00, A1R5G5B5 gives 0xFE00 and A4R4G4B4 gives 0xFF80.
    const uint32_t r = p & 255, g = (p >> 8) & 255, b = (p >> 16) & 255, a = p >> 24;
    uint16_t v16 = 0;
    switch (format) {
    case sg::Format::A8R8G8B8:
    case sg::Format::X8R8G8B8: {
        const uint32_t v = a << 24 | r << 16 | g << 8 | b;
        // Copied bytewise because out need not be aligned for a wider type.
        std::memcpy(out, &v, 4);
        return;
    }
    case sg::Format::R8G8B8:
        out[0] = uint8_t(b);
        out[1] = uint8_t(g);
        out[2] = uint8_t(r);
        return;
    case sg::Format::R5G6B5:
        v16 = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        break;
    case sg::Format::X1R5G5B5:
    case sg::Format::A1R5G5B5:
        // The single alpha bit is the top bit of a: 128 and above become opaque, 127 and below
        // transparent.
        v16 = uint16_t((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        break;
    case sg::Format::A4R4G4B4:
        v16 = uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
        break;
    // An unlisted format writes nothing; preparePixels turns such formats away before it gets
    // here.
    default:
        return;
    }
    std::memcpy(out, &v16, 2);
}

// Texel of a format to an image pixel; false for formats it cannot read.
bool loadTexel(sg::Format format, const uint8_t* in, uint32_t& out) {
    uint32_t r, g, b, a = 255;
    switch (format) {
    case sg::Format::A8R8G8B8:
    case sg::Format::X8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, in, 4);
        r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
        if (format == sg::Format::A8R8G8B8)
            a = v >> 24;
        break;
    }
    case sg::Format::R8G8B8:
        b = in[0], g = in[1], r = in[2];
        break;
    case sg::Format::R5G6B5: {
        uint16_t v;
        std::memcpy(&v, in, 2);
        // The channel bits go back to the top of the byte and the low bits stay 0, so a full 31
        // reads as 248 and a full 63 as 252, not 255.
        r = (v >> 11) << 3, g = ((v >> 5) & 63) << 2, b = (v & 31) << 3;
        break;
    }
    case sg::Format::X1R5G5B5:
    case sg::Format::A1R5G5B5: {
        uint16_t v;
        std::memcpy(&v, in, 2);
        r = ((v >> 10) & 31) << 3, g = ((v >> 5) & 31) << 3, b = (v & 31) << 3;
        break;
    }
    // The false return makes getPixels log the format and stop.
    default:
        return false;
    }
    out = a << 24 | b << 16 | g << 8 | r;
    return true;
}

// Decides in preparePixels between keyAndBleed and keyOnly: bleeding colour into transparent
// pixels matters only where the texel still carries alpha.
bool formatKeepsAlpha(sg::Format f) {
    return f == sg::Format::A8R8G8B8 || f == sg::Format::A1R5G5B5 || f == sg::Format::A4R4G4B4;
}

} // namespace

// A function-local static gives each Api its own list, built at the first call, so a picture
// constructed during static initialisation already finds it.
template <class Api> KList<typename Api::Graphic>& KGraphicD3DT<Api>::list() {
    static KList<Graphic> pictures;
    return pictures;
}

// One shared record per Api: the device, the window, the target stack and the cached device
// settings. Built on first use like list().
template <class Api> KD3DModuleState<Api>& KGraphicD3DT<Api>::state() {
    static KD3DModuleState<Api> shared;
    return shared;
}

// -1 marks a slot without a texture; it equals no real format code, and releaseTexture puts it
// back.
template <class Api> KGraphicD3DT<Api>::KGraphicD3DT() {
    std::fill(std::begin(m_textureFormats), std::end(m_textureFormats), -1);
}

// Called by the destructors of the concrete classes rather than by a base destructor, because
// self() has to refer to a complete Graphic while the list and the stack are searched for it.
template <class Api> void KGraphicD3DT<Api>::detach() {
    // A target deleted while drawn into must not stay on the stack.
    if (state().targets.contains(self()))
        state().targets.clear();
    // Free before unlinking: releaseTexture also takes this picture's texture out of the shared
    // cache, so no later draw takes it for still bound.
    freePicture();
    list().unlink(self());
}

// Translates a KBlendFactor code by table position, for instance 5 to InvSrcAlpha. A code outside
// 0 to 10 counts as SrcAlpha, whether it was meant for the source or the destination.
template <class Api> int KGraphicD3DT<Api>::blendCode(int factor) {
    static const sg::Blend kCodes[11] = {
        sg::Blend::Zero,        sg::Blend::One,         sg::Blend::DestColor,   sg::Blend::InvDestColor,
        sg::Blend::SrcAlpha,    sg::Blend::InvSrcAlpha, sg::Blend::DestAlpha,   sg::Blend::InvDestAlpha,
        sg::Blend::SrcAlphaSat, sg::Blend::SrcColor,    sg::Blend::InvSrcColor,
    };
    return int(kCodes[(factor >= 0 && factor <= 10) ? factor : K_BLEND_SRC_ALPHA]);
}

// ---------------------------------------------------------------------------
// Device layer

template <class Api> void KGraphicD3DT<Api>::resetCache() {
    // Brings mirror and device to the same known point. Filter, factors and address mode become
    // -1, which matches no real code, so the next setter is sure to call the device. Texture,
    // blending and world matrix are instead set on the device below to the values recorded here.
    state().boundTexture = nullptr;
    // Size 1 rather than 0, as the draw methods divide by it.
    state().boundWidth = state().boundHeight = 1;
    state().filter = state().sourceBlend = state().destBlend = state().addressMode = -1;
    state().blending = 0;
    state().worldChanged = false;
    if (Device* d = state().device) {
        d->setTexture(0, nullptr);
        d->setRenderState(sg::RenderState::AlphaBlendEnable, 0);
        d->setTransform(sg::TransformKind::World, sg::Matrix{});
    }
}

// Adopts a window and its device, or drops both when window is null. It starts from an empty
// target stack and a fresh cache, since nothing recorded for an earlier device holds for this one.
template <class Api> void KGraphicD3DT<Api>::initDeviceState(Window* window) {
    state().window = window;
    state().device = window ? window->getDevice() : nullptr;
    state().targets.clear();
    resetCache();
    // These surfaces were obtained with a reference each, so the old ones are given back before
    // new ones are fetched.
    if (state().backBuffer)
        state().backBuffer->release();
    if (state().depthSurface)
        state().depthSurface->release();
    state().backBuffer = state().depthSurface = nullptr;
    if (!state().device)
        return;
    // Kept so that endRenderToTarget can bind the back buffer again after drawing into a picture.
    sg::Result r = Api::getBackBuffer(state().device, &state().backBuffer);
    if (sg::failed(r))
        KMiscTools::log("%s: GetBackBuffer returned 0x%X, ERROR", Api::kPrefix, r);
    if (window->hasDepthBuffer()) {
        r = state().device->getDepthStencilSurface(&state().depthSurface);
        if (sg::failed(r))
            KMiscTools::log("%s: GetStencilDepthBuffer returned 0x%X, ERROR", Api::kPrefix, r);
    }
    // The window's picture placement, copied here; beginRenderToTarget overrides the four values
    // and endRenderToTarget reads them from the window again.
    state().aspectCorrection = window->isCorrectionActive();
    state().scale = window->getScale();
    state().offsetX = float(window->getOffsetX());
    state().offsetY = float(window->getOffsetY());
}

// With all false this prepares a device reset: render targets live in the default pool, which has
// to be empty before a reset, while managed textures survive it. With all true the device itself
// is going, so every listed picture gives up its textures.
template <class Api> void KGraphicD3DT<Api>::releaseDeviceResources(bool all) {
    if (state().backBuffer)
        state().backBuffer->release();
    if (state().depthSurface)
        state().depthSurface->release();
    state().backBuffer = state().depthSurface = nullptr;
    state().targets.clear();
    // freePicture keeps sizes, flags, paths and pixel copies, so the pictures can be rebuilt by
    // restorePicture later.
    list().forEach([all](Graphic* p) {
        if (all || p->m_isRenderTarget)
            p->freePicture();
    });
    // Cleared last, because releaseTexture above still uses the device to unbind a texture.
    if (all) {
        state().window = nullptr;
        state().device = nullptr;
        state().boundTexture = nullptr;
    }
}

// Counterpart of releaseDeviceResources(false) once the device works again. The targets get new
// storage but not their old contents; m_lost stays set so that the owner learns it must draw them
// again.
template <class Api> void KGraphicD3DT<Api>::restoreRenderTargets() {
    list().forEach([](Graphic* p) {
        if (p->m_isRenderTarget)
            p->restorePicture();
    });
}

// Closes targets that were begun but not ended in this frame, innermost first. Ending one begins
// the one below it again, so each round leaves the stack one shorter until the back buffer is
// bound.
template <class Api> void KGraphicD3DT<Api>::endFrame() {
    while (Graphic* target = state().targets.current()) {
        KMiscTools::log("%s: missing endRenderToTarget", Api::kPrefix);
        target->endRenderToTarget();
    }
    state().targets.clear();
    resetCache();
}

template <class Api> bool KGraphicD3DT<Api>::drawGuard() {
    Window* w = state().window;
    Device* d = state().device;
    if (!w || !d || w->isClipEmpty())
        return false;
    // A loss the window already knows of spares the device query; a newly found one is recorded in
    // the window, so later draws and waitForDevice see it too.
    if (w->isDeviceLost() || sg::failed(d->testCooperativeLevel())) {
        w->setDeviceLost(true);
        return false;
    }
    return true;
}

// Binds to stage 0 and skips the device call when the texture is already there. The size is
// recorded even then, because the draw methods divide texel positions by it.
template <class Api> void KGraphicD3DT<Api>::bindTexture(Texture* texture, float width, float height) {
    if (state().boundTexture != texture) {
        state().device->setTexture(0, texture);
        state().boundTexture = texture;
    }
    // Without a texture the size is 1, so those divisions never meet a zero.
    state().boundWidth = texture ? width : 1;
    state().boundHeight = texture ? height : 1;
}

// The cached value is an int, 0 or 1, and matches the device after resetCache, so an unchanged
// setting costs no device call.
template <class Api> void KGraphicD3DT<Api>::setBlending(bool on) {
    if (state().blending != int(on)) {
        state().device->setRenderState(sg::RenderState::AlphaBlendEnable, on ? 1 : 0);
        state().blending = int(on);
    }
}

// Takes device codes, not KBlendFactor codes: picture factors have to go through blendCode first.
// Each factor is compared separately, so changing one sends one call.
template <class Api> void setFactors(KD3DModuleState<Api>& s, int source, int dest) {
    if (s.sourceBlend != source) {
        s.device->setRenderState(sg::RenderState::SrcBlend, uint32_t(source));
        s.sourceBlend = source;
    }
    if (s.destBlend != dest) {
        s.device->setRenderState(sg::RenderState::DestBlend, uint32_t(dest));
        s.destBlend = dest;
    }
}

// Undoes an earlier setWorld. The plain blits call it before drawing; without it they would
// inherit the rotation and zoom of the last fx blit.
template <class Api> void KGraphicD3DT<Api>::setIdentityWorld() {
    if (state().worldChanged) {
        state().device->setTransform(sg::TransformKind::World, sg::Matrix{});
        state().worldChanged = false;
    }
}

// Copies the matrix element block as it is, so KMatrix and sg::Matrix have to agree in element
// type, count and order. The flag tells setIdentityWorld that there is something to undo.
template <class Api> void KGraphicD3DT<Api>::setWorld(const KMatrix& world) {
    sg::Matrix m;
    std::memcpy(m.m, world.m, sizeof m.m);
    state().device->setTransform(sg::TransformKind::World, m);
    state().worldChanged = true;
}

// State for points, lines and filled shapes drawn through a picture: no texture, but the picture's
// own blend factors, so setBlendFactors affects them as well.
template <class Api> void KGraphicD3DT<Api>::setUntexturedState(Graphic* picture) {
    bindTexture(nullptr, 1, 1);
    setBlending(true);
    setFactors(state(), blendCode(picture->m_sourceFactor), blendCode(picture->m_destFactor));
}

// For the opaque blits. The blend factors stay as they are, as the device does not use them while
// blending is off.
template <class Api> void KGraphicD3DT<Api>::setCopyState(Graphic* picture, int slot) {
    setSamplingState(picture, slot);
    setBlending(false);
}

// Binds the slot's texture and sets the picture's filter and address mode on stage 0, each sent
// only when it differs from the cached one.
template <class Api> void KGraphicD3DT<Api>::setSamplingState(Graphic* picture, int slot) {
    bindTexture(picture->m_textures[slot], picture->m_textureWidths[slot], picture->m_textureHeights[slot]);
    Device* d = state().device;
    const int filter = picture->m_linear ? int(sg::Filter::Linear) : int(sg::Filter::Point);
    if (state().filter != filter) {
        Api::setFilter(d, 0, uint32_t(filter), true);
        state().filter = filter;
    }
    // Indexed by m_wrap without a check, so m_wrap has to stay within 0 to 2.
    static const sg::Address kAddress[3] = {sg::Address::Clamp, sg::Address::Wrap, sg::Address::Mirror};
    const int address = int(kAddress[picture->m_wrap]);
    if (state().addressMode != address) {
        Api::setAddress(d, 0, uint32_t(address));
        state().addressMode = address;
    }
}

// Checks picture and device itself, so it does nothing rather than fail when called without a
// drawGuard before it.
template <class Api> void KGraphicD3DT<Api>::setBlendState(Graphic* picture, int slot) {
    if (!picture || !state().device)
        return;
    // Straight to blending on: a blit after a blit leaves the device as it is.
    setSamplingState(picture, slot);
    setBlending(true);
    setFactors(state(), blendCode(picture->m_sourceFactor), blendCode(picture->m_destFactor));
}

// Uses no picture at all, hence the fixed source-alpha blending instead of a picture's factors. An
// alpha of 0 or less would leave no mark and returns at once.
template <class Api>
void KGraphicD3DT<Api>::fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                                 float alpha) {
    if (alpha <= 0 || !drawGuard())
        return;
    bindTexture(nullptr, 1, 1);
    setBlending(true);
    setFactors(state(), int(sg::Blend::SrcAlpha), int(sg::Blend::InvSrcAlpha));
    setIdentityWorld();
    const uint32_t c = d3dColour(red, green, blue, alpha);
    // Screen y grows downwards and world y upwards, so y is negated. The corners go top left, top
    // right, bottom left, bottom right, which a strip turns into two triangles.
    const Vertex v[4] = {{x1, -y1, 0, c, 0, 0}, {x2, -y1, 0, c, 0, 0}, {x1, -y2, 0, c, 0, 0}, {x2, -y2, 0, c, 0, 0}};
    Api::setVertexFormat(state().device, kFvfTextured);
    state().device->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(Vertex));
}

// ---------------------------------------------------------------------------
// Textures

template <class Api>
void KGraphicD3DT<Api>::sizeTexture(int width, int height, int& textureWidth, int& textureHeight) const {
    // Without a window the square size is used, as the cautious answer. A 300 x 100 picture gets a
    // 512 x 128 texture where non-square ones are allowed and no mip maps are wanted, otherwise
    // 512 x 512.
    const bool nonSquare = state().window && state().window->supportsNonSquareTextures();
    if (nonSquare && !m_mipMapping) {
        textureWidth = nextPowerOfTwo(width);
        textureHeight = nextPowerOfTwo(height);
    } else {
        textureWidth = textureHeight = nextPowerOfTwo(std::max(width, height));
    }
}

// Picks the texel format from m_trueColour, m_alpha and m_preferOneBitAlpha, which therefore have
// to be set before createTexture runs. Better formats are tested against the window; the last
// resorts, A4R4G4B4 with alpha and X1R5G5B5 without, are returned untested, and a device that
// refuses them makes createTexture fail.
template <class Api> sg::Format KGraphicD3DT<Api>::chooseFormat(bool renderTarget) const {
    Window* w = state().window;
    // Rendering into a format and sampling from it are separate abilities, so each use asks its
    // own question. Without a window nothing counts as usable.
    auto usable = [&](sg::Format f) { return w && (renderTarget ? w->canRenderTarget(f) : w->canTexture(f)); };
    auto sixteenWithAlpha = [&] {
        return m_preferOneBitAlpha && usable(sg::Format::A1R5G5B5) ? sg::Format::A1R5G5B5 : sg::Format::A4R4G4B4;
    };
    if (!m_trueColour)
        return m_alpha ? sixteenWithAlpha() : usable(sg::Format::R5G6B5) ? sg::Format::R5G6B5 : sg::Format::X1R5G5B5;
    if (m_alpha)
        return usable(sg::Format::A8R8G8B8) ? sg::Format::A8R8G8B8 : sixteenWithAlpha();
    // Opaque true colour tries the three-byte format first, then four bytes, then sixteen bits.
    for (sg::Format f : {sg::Format::R8G8B8, sg::Format::X8R8G8B8, sg::Format::R5G6B5})
        if (usable(f))
            return f;
    return sg::Format::X1R5G5B5;
}

// Empties one slot and resets its format and size, so a later createTexture cannot mistake it for
// reusable. An empty slot is left alone.
template <class Api> void KGraphicD3DT<Api>::releaseTexture(int index) {
    Texture*& t = m_textures[index];
    if (!t)
        return;
    // The cache must not keep a texture that is gone: a new one could be
    // made at the same address and look already bound.
    if (state().boundTexture == t) {
        if (state().device)
            state().device->setTexture(0, nullptr);
        state().boundTexture = nullptr;
    }
    t->release();
    t = nullptr;
    m_textureFormats[index] = -1;
    m_textureWidths[index] = m_textureHeights[index] = 0;
}

// Render targets have to be in the default pool and are lost on a device reset. Ordinary textures
// go to the managed pool, where the runtime keeps a copy and brings them back, which is why a
// reset frees only the targets.
template <class Api>
sg::Result KGraphicD3DT<Api>::tryCreate(int width, int height, bool renderTarget, int levels, sg::Format format,
                                        Texture** texture) {
    return state().device->createTexture(uint32_t(width), uint32_t(height), uint32_t(levels),
                                         renderTarget ? sg::usage::kRenderTarget : 0, format,
                                         renderTarget ? sg::Pool::Default : sg::Pool::Managed, texture);
}

// Makes room for a render target by freeing other pictures one at a time and trying again after
// each. The loop ends at the first success, at an error other than lack of memory, or at the end
// of the list.
template <class Api>
sg::Result KGraphicD3DT<Api>::flushForRenderTarget(int width, int height, sg::Format format, Texture** texture) {
    KMiscTools::log("%s: out of VRAM for render target, size %dx%d, pixel format %d, flushing", Api::kPrefix, width,
                    height, int(format));
    std::vector<Graphic*> freed;
    sg::Result r = sg::result::kOutOfVideoMemory;
    for (Graphic* p = list().head; p && r == sg::result::kOutOfVideoMemory; p = p->m_next) {
        // Spares the picture being built, other render targets, whose contents could not be
        // brought back, and pictures without a file to reload from.
        if (p == this || p->m_isRenderTarget || p->m_path.empty())
            continue;
        p->freePicture();
        // Remembered whether or not the retry works, because these pictures have to be restored in
        // both cases.
        freed.push_back(p);
        r = tryCreate(width, height, true, 1, format, texture);
    }
    // The freed pictures come back from their files.
    for (Graphic* p : freed)
        p->restorePicture();
    if (sg::failed(r))
        KMiscTools::log("%s: CreateSurface (render target) returned 0x%X after flushing managed textures, size "
                        "%dx%d, pixel format %d, ERROR",
                        Api::kPrefix, r, width, height, int(format));
    else
        KMiscTools::log("%s: render target created after flushing %d texture%s", Api::kPrefix, int(freed.size()),
                        freed.size() > 1 ? "s" : "");
    return r;
}

// Fills one slot with a texture, or keeps the one there if format, size and level count all match.
// On failure the slot is left empty.
template <class Api>
bool KGraphicD3DT<Api>::createTexture(int index, int width, int height, bool renderTarget, int levels) {
    if (!state().device)
        return false;
    const sg::Format format = chooseFormat(renderTarget);
    Texture* existing = m_textures[index];
    // Render targets are never reused: they are made anew each time.
    if (!renderTarget && existing && m_textureFormats[index] == int(format) && m_textureWidths[index] == float(width) &&
        m_textureHeights[index] == float(height) && existing->getLevelCount() == uint32_t(levels))
        return true;
    // The old texture goes before the new one is requested, so both need not fit into memory
    // together.
    releaseTexture(index);
    Texture* texture = nullptr;
    sg::Result r = tryCreate(width, height, renderTarget, levels, format, &texture);
    // Only lack of video memory is worth a flush; other errors are logged and end in false.
    if (renderTarget && r == sg::result::kOutOfVideoMemory)
        r = flushForRenderTarget(width, height, format, &texture);
    else if (renderTarget && sg::failed(r))
        KMiscTools::log("%s: CreateSurface returned 0x%08X for a render target, size %dx%d, pixel format %d, ERROR",
                        Api::kPrefix, r, width, height, int(format));
    if (sg::failed(r) || !texture)
        return false;
    // The texture is usually larger than the picture, so the part outside it is cleared to 0 here.
    // A render target is instead cleared by its first beginRenderToTarget.
    if (!renderTarget) {
        sg::LockedRect lr;
        if (!sg::failed(texture->lockRect(0, &lr, nullptr, sg::lockflag::kDiscard))) {
            // The pitch may exceed the width in bytes, so the size is counted in pitches.
            std::memset(lr.bits, 0, size_t(lr.pitch) * size_t(height));
            texture->unlockRect(0);
        }
    }
    // Recorded only after success, so format and size in the slot describe a texture that exists.
    m_textures[index] = texture;
    m_textureFormats[index] = int(format);
    m_textureWidths[index] = float(width);
    m_textureHeights[index] = float(height);
    return true;
}

// Fills one mip level: the pixels are keyed, and bled where alpha is kept, then converted to the
// texel format of the level. It reports failure only in the log, and the level then keeps what it
// held.
template <class Api>
void KGraphicD3DT<Api>::preparePixels(const uint32_t* pixels, const uint32_t* mask, int width, int height,
                                      Texture* texture, int level) {
    const char* op = mask ? "preparePixelsWithMask" : "preparePixels";
    sg::SurfaceDesc desc;
    sg::Result r = texture->getLevelDesc(uint32_t(level), &desc);
    if (sg::failed(r)) {
        KMiscTools::log("%s: GetLevelDesc returned 0x%X for %s, ERROR", Api::kPrefix, r, op);
        return;
    }
    const sg::Format f = desc.format;
    const bool known = f == sg::Format::A8R8G8B8 || f == sg::Format::X8R8G8B8 || f == sg::Format::R8G8B8 ||
                       f == sg::Format::R5G6B5 || f == sg::Format::X1R5G5B5 || f == sg::Format::A1R5G5B5 ||
                       f == sg::Format::A4R4G4B4;
    // Checked before the lock, so an unsuitable format leaves the texture untouched. R5G6B5 has no
    // alpha bits for a mask to go into.
    if (!known || (mask && f == sg::Format::R5G6B5)) {
        KMiscTools::log("%s: unsupported texture format %d for %s, ERROR", Api::kPrefix, int(f), op);
        return;
    }
    sg::LockedRect lr;
    r = texture->lockRect(uint32_t(level), &lr, nullptr, sg::lockflag::kDiscard);
    if (sg::failed(r)) {
        KMiscTools::log("%s: LockRect returned 0x%X for %s, ERROR", Api::kPrefix, r, op);
        return;
    }
    // Limits the conversion to the level's real size, so a picture larger than the level is cut
    // off instead of written past the end.
    const int rows = std::min(height, int(desc.height));
    const int cols = std::min(width, int(desc.width));
    // A four-byte texture level of the picture's own size is prepared where
    // it lies and its red and blue swapped there: a picture passes through
    // one buffer fewer on its way to the device.
    const bool fourBytes = f == sg::Format::A8R8G8B8 || f == sg::Format::X8R8G8B8;
    // All conditions matter: the preparation writes width x height pixels with no gap between
    // rows, so a wider pitch or a smaller level would put them in the wrong place or beyond the
    // memory.
    const bool inPlace = fourBytes && rows == height && cols == width && lr.pitch == width * 4;
    std::unique_ptr<uint32_t[]> scratch;
    uint32_t* prepared = static_cast<uint32_t*>(lr.bits);
    if (!inPlace) {
        // Sized for the whole picture, not for the clipped rows and cols, because the preparation
        // fills all of it.
        scratch.reset(new uint32_t[size_t(width) * size_t(height)]);
        prepared = scratch.get();
    }
    if (mask || formatKeepsAlpha(f))
        keyAndBleed(pixels, mask, width, height, m_colorKeyEnabled, m_colorKey, prepared);
    else
        keyOnly(pixels, width, height, m_colorKeyEnabled, m_colorKey, prepared);
    // Alpha as the pixels give it: a format that drops alpha reads every
    // texel opaque, so this may only under-count the opaque rows.
    if (level == 0 && rows == height && cols == width)
        m_opaqueRowsFrom = firstOfOpaqueRows(prepared, width, height);
    const int bpp = sg::bytesPerPixel(f);
    // Rows step by the pitch in the texture but by the picture's width in the prepared pixels. In
    // place the two are equal, and in and out are the same address.
    for (int y = 0; y < rows; ++y) {
        uint8_t* out = static_cast<uint8_t*>(lr.bits) + size_t(y) * size_t(lr.pitch);
        const uint32_t* in = prepared + size_t(y) * size_t(width);
        if (fourBytes) {
            // Swap red and blue four bytes at a time: the common case.
            auto* o32 = reinterpret_cast<uint32_t*>(out);
            for (int x = 0; x < cols; ++x) {
                // Read whole before the write, which is what lets in and out be the same memory.
                // Alpha and green stay put: 0xFF0080FF becomes 0xFFFF8000.
                const uint32_t p = in[x];
                o32[x] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | ((p >> 16) & 0xFFu);
            }
            continue;
        }
        for (int x = 0; x < cols; ++x)
            storeTexel(f, in[x], out + size_t(x) * bpp);
    }
    texture->unlockRect(uint32_t(level));
}

// Turns pixels into the texture of slot 0, with mip levels if asked for. The alpha, colour depth
// and mip map flags have to be set beforehand, as size and format follow from them.
template <class Api>
bool KGraphicD3DT<Api>::uploadPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height) {
    if (!state().device || !pixels || width <= 0 || height <= 0)
        return false;
    if (m_surface)
        freePicture();     // a former render target becomes an ordinary picture
    m_opaqueRowsFrom = -1; // until the new texels are in
    // A picture made here lies entirely in slot 0, so textures left in the other slots are
    // released.
    for (int i = 1; i < kMaxTextures; ++i)
        releaseTexture(i);
    int tw = 0, th = 0;
    sizeTexture(width, height, tw, th);
    int levels = 1;
    // Adds a level per halving until the longer side is 64: a 512 texture gets four levels, 512,
    // 256, 128 and 64, and one of 64 or less gets just the base level.
    if (m_mipMapping)
        for (int side = std::max(tw, th); side > 64; side /= 2)
            ++levels;
    if (!createTexture(0, tw, th, false, levels)) {
        m_textureCount = 0;
        return false;
    }
    m_textureCount = 1;
    // A mask only counts on a picture with alpha.
    const uint32_t* useMask = m_alpha ? mask : nullptr;
    preparePixels(pixels, useMask, width, height, m_textures[0], 0);
    if (levels > 1) {
        // Working copies, since resample changes its image in place while the caller's pixels are
        // const and may be needed again.
        KImage level, levelMask;
        const size_t n = size_t(width) * size_t(height);
        level.setPixels(width, height, true, new uint32_t[n]);
        std::memcpy(level.getPixels(), pixels, n * 4);
        if (useMask) {
            levelMask.setPixels(width, height, true, new uint32_t[n]);
            std::memcpy(levelMask.getPixels(), useMask, n * 4);
        }
        int w = width, h = height;
        for (int l = 1; l < levels; ++l) {
            // Picture and texture halve together, so the picture keeps nearly the same share of
            // each level and the same texture coordinates fit. A 300 x 100 picture in a 512
            // texture goes to 150 x 50, 75 x 25 and 37 x 12. The lower bound of 1 keeps thin
            // pictures from vanishing.
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            level.resample(w, h);
            if (useMask)
                levelMask.resample(w, h);
            preparePixels(level.getPixels(), useMask ? levelMask.getPixels() : nullptr, w, h, m_textures[0], l);
        }
    }
    return true;
}

// Keeps flipping the window until the device answers again, so that an upload is not attempted on
// a lost device. False means it stayed lost or the window went away meanwhile.
template <class Api> bool KGraphicD3DT<Api>::waitForDevice() {
    Window* w = state().window;
    if (!w || !state().device)
        return true; // nothing to wait for; the upload itself fails without a device
    for (int waits = 0; w->isDeviceLost() || sg::failed(state().device->testCooperativeLevel()); ++waits) {
        // Tested before the flip: after 300 flips without success the next failed check gives up,
        // so a device that never returns cannot hang the program.
        if (waits == kMaxLostWaits) {
            KMiscTools::log("%s: device still lost after %d frames, giving up, ERROR", Api::kPrefix, kMaxLostWaits);
            return false;
        }
        KMiscTools::log("%s: device lost, waiting for reset", Api::kPrefix);
        w->flipBackBuffer(true);
        // The flip can bring about a reset or the end of the window, so the shared state is
        // checked before w is used again.
        if (state().window != w || !state().device)
            return false;
    }
    return true;
}

// Gives up textures, surfaces and decoded pixels but keeps size, flags, path and pixel copy, which
// restorePicture needs. Calling it twice is harmless, as each member is emptied once released.
template <class Api> void KGraphicD3DT<Api>::freePicture() {
    if (m_surface) {
        if (m_depthSurface)
            m_depthSurface->release();
        m_depthSurface = nullptr;
        // Marks the loss only when there really was a surface, so freeing an ordinary picture does
        // not look like a lost target.
        m_lost = true;
        m_surface->release();
        m_surface = nullptr;
    }
    for (int i = 0; i < kMaxTextures; ++i)
        releaseTexture(i);
    m_textureCount = m_pieceCount = 0;
    m_opaqueRowsFrom = -1;
    m_picture.freePixels();
    m_mask.freePixels();
}

// ---------------------------------------------------------------------------
// Render targets

template <class Api>
bool KGraphicD3DT<Api>::createRenderTarget(int width, int height, bool trueColour, bool alpha, bool depth) {
    // Both callers free the picture first; the surfaces stored below would otherwise overwrite
    // references still held.
    Window* w = state().window;
    if (!w || !state().device || width <= 0 || height <= 0)
        return false;
    // Set before createTexture, since chooseFormat reads them, and kept so that restorePicture can
    // ask for the same target again.
    m_trueColour = trueColour;
    m_alpha = alpha;
    m_wantsDepth = depth;
    int tw, th;
    // Sides are at least 64 and powers of two: a 100 x 30 target gets a 128 x 64 texture, or 128 x
    // 128 on a device that wants squares. m_width and m_height keep the requested size.
    if (w->supportsNonSquareTextures()) {
        tw = nextPowerOfTwo(std::max(width, 64));
        th = nextPowerOfTwo(std::max(height, 64));
    } else {
        tw = th = nextPowerOfTwo(std::max({width, height, 64}));
    }
    if (!createTexture(0, tw, th, true, 1))
        return false;
    m_textureCount = 1;
    // The surface is a reference of its own beside the texture's, which is why freePicture
    // releases both.
    const bool haveSurface = !sg::failed(m_textures[0]->getSurfaceLevel(0, &m_surface));
    // Direct3D 9 counts a target without its surface as made; Direct3D 8
    // gives up before making any depth buffer.
    if (!haveSurface && Api::kVersion == 8) {
        m_surface = nullptr;
        freePicture();
        return false;
    }
    if (haveSurface && depth && w->hasDepthBuffer()) {
        sg::Result r = sg::result::kFail;
        // The depth buffer is made as large as the texture, not the picture, because it is bound
        // together with the texture's surface.
        for (sg::Format f : kDepthCandidates) {
            r = Api::createDepthSurface(state().device, uint32_t(tw), uint32_t(th), f, &m_depthSurface);
            if (!sg::failed(r))
                break;
        }
        if (sg::failed(r)) {
            KMiscTools::log("%s: CreateDepthStencilSurface returned 0x%X while creating render target depth buffer, "
                            "ERROR",
                            Api::kPrefix, r);
            // A target that was asked for depth is not kept without it: texture and surface go as
            // well.
            freePicture();
            return false;
        }
    }
    m_pieceCount = 0;
    m_isRenderTarget = true;
    // New video memory holds arbitrary contents, so the first beginRenderToTarget clears it.
    m_clearPending = true;
    m_width = float(width);
    m_height = float(height);
    return true;
}

// Public way to a target: waits for the device, drops what the picture held before, then creates.
// restorePicture calls createRenderTarget directly and leaves m_lost as it is.
template <class Api>
bool KGraphicD3DT<Api>::makeRenderTarget(int width, int height, bool trueColour, bool alpha, bool depth) {
    if (!waitForDevice())
        return false;
    freePicture();
    forgetRestoreSources();
    const bool ok = createRenderTarget(width, height, trueColour, alpha, depth);
    // A target made anew is not lost: its owner draws it next. (Left set,
    // the owner would see "lost" again and re-create it every frame.)
    m_lost = false;
    return ok;
}

// Answers true once per loss, since asking resets the flag. A caller that gets true has to redraw
// the target then, as the next call says false.
template <class Api> bool KGraphicD3DT<Api>::isRenderTargetLost() {
    if (!m_isRenderTarget)
        return false;
    const bool lost = m_lost;
    m_lost = false;
    return lost;
}

// Redirects drawing into this picture until endRenderToTarget. Calls may be nested; the picture
// goes on the stack so that the outer target can be resumed.
template <class Api> void KGraphicD3DT<Api>::beginRenderToTarget() {
    Window* w = state().window;
    if (!m_isRenderTarget || !m_surface || !w || !state().device)
        return;
    state().targets.push(self());
    // The target is switched between scenes: the open scene is ended before the binding and a new
    // one begun after it.
    w->endSceneIfOpen();
    Api::bindTarget(state().device, m_surface, m_depthSurface);
    // Covers the picture's own size, not the larger texture, so drawing stays within the visible
    // part.
    state().device->setViewport(sg::Viewport{0, 0, int(m_width), int(m_height), 0, 1});
    w->beginSceneIfClosed();
    // Inside a target one unit is one pixel from the corner, so the window's scaling and offset
    // must not apply.
    state().aspectCorrection = false;
    state().scale = 1;
    state().offsetX = state().offsetY = 0;
    w->setTargetView(int(m_width), int(m_height), int(m_textureWidths[0]), int(m_textureHeights[0]), true);
    // The clear happens on the first begin after creation. When a nested target ends and this one
    // is begun again, the flag is already false and the contents stay.
    w->setWorldView(0, 0, 0, 1, m_clearPending);
    m_clearPending = false;
    resetCache();
}

// Goes back to the back buffer in any case, then resumes the outer target if there is one, so
// beginRenderToTarget always starts from the window's settings.
template <class Api> void KGraphicD3DT<Api>::endRenderToTarget() {
    Window* w = state().window;
    if (!m_isRenderTarget || !w || !state().device)
        return;
    w->endSceneIfOpen();
    Api::bindBackBuffer(state().device, state().backBuffer, state().depthSurface, w->hasDepthBuffer());
    w->usePictureViewport();
    w->beginSceneIfClosed();
    resetCache();
    // Undoes the overrides of beginRenderToTarget with the window's present values, which may have
    // changed meanwhile.
    state().aspectCorrection = w->isCorrectionActive();
    state().scale = w->getScale();
    state().offsetX = float(w->getOffsetX());
    state().offsetY = float(w->getOffsetY());
    w->setTargetView(w->getWidth(), w->getHeight(), w->getWidth(), w->getHeight(), false);
    w->setWorldView(0, 0, 0, 1, false);
    // The target under this one, if any, is begun again (and so pushed
    // back): take it off first so it is not stacked twice.
    if (state().targets.current() == this)
        state().targets.pop();
    // With A begun and then B, ending B pops B, takes A off and begins A, which pushes itself: the
    // stack holds A once.
    if (Graphic* outer = state().targets.current()) {
        state().targets.pop();
        outer->beginRenderToTarget();
    }
}

// Rebuilds the picture from the first source that applies: render target settings, then the pixel
// copy, then the files. With none of them it does nothing and still answers true.
template <class Api> bool KGraphicD3DT<Api>::restorePicture() {
    bool ok = true;
    if (m_isRenderTarget) {
        freePicture();
        // Brings back storage, not contents: m_clearPending is set again, and m_lost, set when the
        // old surface was freed, tells the owner to redraw.
        ok = createRenderTarget(int(m_width), int(m_height), m_trueColour, m_alpha, m_wantsDepth);
    } else if (!m_pixelCopy.empty()) {
        freePicture();
        ok = uploadPixels(m_pixelCopy.data(), nullptr, m_copyWidth, m_copyHeight);
    } else if (!m_path.empty()) {
        // Local copies, so the arguments of the load do not point into members that the load may
        // change.
        const std::string path = m_path, maskPath = m_maskPath;
        ok = maskPath.empty() ? loadPicture(path.c_str(), m_trueColour, m_alphaRequested)
                              : loadPictureWithMask(path.c_str(), maskPath.c_str(), m_trueColour);
    }
    // Leaves no texture bound, so the next draw binds its own.
    if (state().device)
        bindTexture(nullptr, 1, 1);
    return ok;
}

// Makes this picture a copy of the back buffer. The image is read before anything is freed, so a
// failed read leaves the old picture in place.
template <class Api> bool KGraphicD3DT<Api>::grabBackBuffer(KGraphicGrabCallback, bool, const KGraphicPiece*) {
    Window* w = state().window;
    KImage image;
    if (!w || !w->getBackBufferAsImage(0, 0, &image) || !image.getPixels())
        return false;
    freePicture();
    forgetRestoreSources();
    m_copyWidth = image.getWidth();
    m_copyHeight = image.getHeight();
    // Held in m_pixelCopy so that restorePicture can upload the grab again; no file exists to load
    // it from.
    m_pixelCopy.assign(image.getPixels(), image.getPixels() + size_t(m_copyWidth) * size_t(m_copyHeight));
    m_width = float(m_copyWidth);
    m_height = float(m_copyHeight);
    // Set before the upload, which chooses the texture format by them.
    m_alpha = false;
    m_trueColour = true;
    uploadPixels(m_pixelCopy.data(), nullptr, m_copyWidth, m_copyHeight);
    return true;
}

// ---------------------------------------------------------------------------
// Drawing

template <class Api> uint32_t KGraphicD3DT<Api>::blitColour(float alphaFactor) const {
    // The blend of a single blit scales only the alpha of the blit colour: alpha 0.5 with a blend
    // of 0.5 gives 0.25.
    return d3dColour(m_blitColor[0], m_blitColor[1], m_blitColor[2], m_blitColor[3] * alphaFactor);
}

// Common end of the rectangular blits. It expects the state setters to have run, because it
// divides by the size of the texture they bound; with none bound it draws nothing.
template <class Api>
void KGraphicD3DT<Api>::drawStretchedQuad(float x1, float y1, float x2, float y2, float left, float top, float right,
                                          float bottom, bool flipX, bool flipY, float alphaFactor) {
    if (!state().boundTexture)
        return;
    // A flip swaps the destination edges and leaves the texture coordinates alone, which mirrors
    // the piece within its own rectangle.
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    const float bw = state().boundWidth, bh = state().boundHeight;
    // Texel positions become fractions of the texture, not of the picture: 300 on a 512 wide
    // texture is about 0.586.
    const float u1 = x1 / bw, u2 = x2 / bw, v1 = y1 / bh, v2 = y2 / bh;
    const uint32_t c = blitColour(alphaFactor);
    const Vertex v[4] = {{left, top, 0, c, u1, v1},
                         {right, top, 0, c, u2, v1},
                         {left, bottom, 0, c, u1, v2},
                         {right, bottom, 0, c, u2, v2}};
    Api::setVertexFormat(state().device, kFvfTextured);
    state().device->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(Vertex));
}

// The unstretched case: the destination takes its size from the source, and the bottom lies below
// the top by subtraction, as world y grows upwards.
template <class Api>
void KGraphicD3DT<Api>::drawTexturedQuad(float x1, float y1, float x2, float y2, float px, float py, bool flipX,
                                         bool flipY, float alphaFactor) {
    drawStretchedQuad(x1, y1, x2, y2, px, py, px + (x2 - x1), py - (y2 - y1), flipX, flipY, alphaFactor);
}

template <class Api>
void KGraphicD3DT<Api>::blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                                  bool flipY) {
    if (!drawGuard())
        return;
    setCopyState(self(), 0);
    setIdentityWorld();
    // The half pixel puts texel centres on pixel centres, which Direct3D 8 and 9 need for an
    // unblurred one-to-one copy. Destination (10, 20) becomes (9.5, -19.5).
    drawTexturedQuad(x1, y1, x2, y2, destX - 0.5f, 0.5f - destY, flipX, flipY, 1);
}

template <class Api>
void KGraphicD3DT<Api>::blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                                       bool flipY) {
    if (!drawGuard())
        return;
    setBlendState(self(), 0);
    setIdentityWorld();
    drawTexturedQuad(x1, y1, x2, y2, destX - 0.5f, 0.5f - destY, flipX, flipY, 1);
}

// Shared by the opaque and the blended fx blits. The quad is laid around the origin with its pivot
// at (0, 0), and the world matrix then zooms, turns and moves it into place.
template <class Api>
void KGraphicD3DT<Api>::fxBlit(bool blended, float x1, float y1, float x2, float y2, float destX, float destY,
                               float angle, float zoom, float blend, bool flipX, bool flipY, float centreX,
                               float centreY) {
    if (zoom <= 0 || (blended && blend <= 0) || !drawGuard())
        return;
    // The pivot is the middle of the piece, shifted by centreX and centreY.
    const float cx = (x2 - x1) / 2 + centreX, cy = (y2 - y1) / 2 + centreY;
    KMatrix scale, rotation, move, world;
    scale.setScale(zoom, zoom, 1);
    rotation.setRotationZ(angle * 3.1415927f / 180.0f);
    // A 64 x 32 piece at (100, 50) with no centre offset has the pivot (32, 16), spans (-32, 16)
    // to (32, -16) and is moved by (131.5, -65.5).
    move.setTranslation(cx + destX - 0.5f, 0.5f - (destY + cy), 0);
    // Scale, then rotation, then movement: moving first would swing and zoom the piece about the
    // screen origin instead of its pivot.
    scale.multiply(world, rotation);
    world.multiply(world, move);
    if (blended)
        setBlendState(self(), 0);
    else
        setCopyState(self(), 0);
    setWorld(world);
    drawTexturedQuad(x1, y1, x2, y2, -cx, cy, flipX, flipY, blended ? blend : 1);
}

template <class Api>
void KGraphicD3DT<Api>::blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                                    float zoom, bool flipX, bool flipY, float centreX, float centreY) {
    fxBlit(false, x1, y1, x2, y2, destX, destY, angle, zoom, 1, flipX, flipY, centreX, centreY);
}

template <class Api>
void KGraphicD3DT<Api>::blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                                         float zoom, float blend, bool flipX, bool flipY, float centreX,
                                         float centreY) {
    fxBlit(true, x1, y1, x2, y2, destX, destY, angle, zoom, blend, flipX, flipY, centreX, centreY);
}

// Like fxBlit, but the size comes from the destination rectangle instead of a zoom, so the pivot
// is the middle of that rectangle plus the centre offset.
template <class Api>
void KGraphicD3DT<Api>::blitAlphaRectStretchFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                               float dx2, float dy2, float blend, float angle, bool flipX, bool flipY,
                                               float centreX, float centreY) {
    if (!drawGuard())
        return;
    const float cx = (dx2 - dx1) / 2 + centreX, cy = (dy2 - dy1) / 2 + centreY;
    KMatrix rotation, move, world;
    rotation.setRotationZ(angle * 3.1415927f / 180.0f);
    // A destination of (100, 50) to (200, 90) has the pivot offset (50, 20), spans (-50, 20) to
    // (50, -20) and is moved by (149.5, -69.5).
    move.setTranslation(dx1 + cx - 0.5f, 0.5f - (dy1 + cy), 0);
    rotation.multiply(world, move);
    setBlendState(self(), 0);
    setWorld(world);
    drawStretchedQuad(sx1, sy1, sx2, sy2, -cx, cy, (dx2 - dx1) - cx, cy - (dy2 - dy1), flipX, flipY, blend);
}

template <class Api>
void KGraphicD3DT<Api>::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                          float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                          float dx4, float dy4) {
    if (!drawGuard())
        return;
    setBlendState(self(), 0);
    setIdentityWorld();
    // Read after setBlendState, which bound this picture's texture and recorded its size.
    const float bw = state().boundWidth, bh = state().boundHeight;
    const uint32_t c = blitColour(1);
    // Strip order 1, 2, 4, 3: the triangles (1, 2, 4) and (2, 4, 3).
    const Vertex v[4] = {{dx1 - 0.5f, 0.5f - dy1, 0, c, sx1 / bw, sy1 / bh},
                         {dx2 - 0.5f, 0.5f - dy2, 0, c, sx2 / bw, sy2 / bh},
                         {dx4 - 0.5f, 0.5f - dy4, 0, c, sx4 / bw, sy4 / bh},
                         {dx3 - 0.5f, 0.5f - dy3, 0, c, sx3 / bw, sy3 / bh}};
    Api::setVertexFormat(state().device, kFvfTextured);
    state().device->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(Vertex));
}

// Draws the picture with its alpha multiplied by that of a second picture, using texture stage 1
// for the mask. The cache covers stage 0 only, so what is set on stage 1 is switched off again at
// the end.
template <class Api>
void KGraphicD3DT<Api>::blitRectWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic* maskGraphic, float mx1,
                                         float my1, float mx2, float my2, float dx1, float dy1, float dx2, float dy2,
                                         bool flipX, bool flipY) {
    // Also refuses a null mask and a picture of another back end, whose textures this device could
    // not use.
    auto* mask = dynamic_cast<Graphic*>(maskGraphic);
    if (!mask || !drawGuard())
        return;
    Device* d = state().device;
    setBlendState(self(), 0);
    setIdentityWorld();
    d->setTexture(1, mask->m_textures[0]);
    const uint32_t filter = mask->m_linear ? uint32_t(sg::Filter::Linear) : uint32_t(sg::Filter::Point);
    static const sg::Address kAddress[3] = {sg::Address::Clamp, sg::Address::Wrap, sg::Address::Mirror};
    const uint32_t address = uint32_t(kAddress[mask->m_wrap]);
    Api::setFilter(d, 1, filter, false);
    Api::setAddress(d, 1, address);
    // Stage 1 passes the colour of stage 0 through and multiplies the alphas: a picture alpha of
    // 0.5 under a mask alpha of 0.5 gives 0.25.
    Api::setStageState(d, 1, sg::StageState::ColorOp, uint32_t(sg::StageOp::SelectArg1));
    Api::setStageState(d, 1, sg::StageState::ColorArg1, uint32_t(sg::StageArg::Current));
    Api::setStageState(d, 1, sg::StageState::AlphaOp, uint32_t(sg::StageOp::Modulate));
    Api::setStageState(d, 1, sg::StageState::AlphaArg1, uint32_t(sg::StageArg::Texture));
    Api::setStageState(d, 1, sg::StageState::AlphaArg2, uint32_t(sg::StageArg::Current));

    // Picture and mask share these corners, so a flip mirrors both together.
    float left = dx1 - 0.5f, right = dx2 - 0.5f, top = 0.5f - dy1, bottom = 0.5f - dy2;
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    const float bw = state().boundWidth, bh = state().boundHeight;
    // An empty slot has size 0, so 1 stands in to keep the division below valid.
    const float mw = mask->m_textures[0] ? mask->m_textureWidths[0] : 1;
    const float mh = mask->m_textures[0] ? mask->m_textureHeights[0] : 1;
    const uint32_t c = blitColour(1);
    const MaskVertex v[4] = {{left, top, 0, c, sx1 / bw, sy1 / bh, mx1 / mw, my1 / mh},
                             {right, top, 0, c, sx2 / bw, sy1 / bh, mx2 / mw, my1 / mh},
                             {left, bottom, 0, c, sx1 / bw, sy2 / bh, mx1 / mw, my2 / mh},
                             {right, bottom, 0, c, sx2 / bw, sy2 / bh, mx2 / mw, my2 / mh}};
    Api::setVertexFormat(d, kFvfTwoTextures);
    d->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(MaskVertex));
    // Later draws set up stage 0 alone; a mask left here would go on cutting into them.
    d->setTexture(1, nullptr);
    Api::setStageState(d, 1, sg::StageState::ColorOp, uint32_t(sg::StageOp::Disable));
    Api::setStageState(d, 1, sg::StageState::AlphaOp, uint32_t(sg::StageOp::Disable));
}

// Common end of the untextured primitives. Room is for four points, so count must not exceed 4,
// and primitives has to fit count and type, such as 2 triangles for a strip of 4.
template <class Api>
void KGraphicD3DT<Api>::untexturedStrip(const float (*points)[2], int count, float red, float green, float blue,
                                        float alpha, sg::Primitive type, int primitives) {
    if (!drawGuard())
        return;
    setUntexturedState(self());
    setIdentityWorld();
    const uint32_t c = d3dColour(red, green, blue, alpha);
    Vertex v[4];
    // Only y changes sign; the half-pixel shift of the textured blits is not applied, as there are
    // no texels to line up.
    for (int i = 0; i < count; ++i)
        v[i] = Vertex{points[i][0], -points[i][1], 0, c, 0, 0};
    Api::setVertexFormat(state().device, kFvfTextured);
    state().device->drawPrimitiveUP(type, uint32_t(primitives), v, sizeof(Vertex));
}

template <class Api>
void KGraphicD3DT<Api>::plotPixel(float x, float y, float red, float green, float blue, float alpha) {
    const float p[1][2] = {{x, y}};
    untexturedStrip(p, 1, red, green, blue, alpha, sg::Primitive::PointList, 1);
}

template <class Api>
void KGraphicD3DT<Api>::drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue,
                                 float alpha) {
    const float p[2][2] = {{x1, y1}, {x2, y2}};
    untexturedStrip(p, 2, red, green, blue, alpha, sg::Primitive::LineList, 1);
}

template <class Api>
void KGraphicD3DT<Api>::drawRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                                 float alpha) {
    // Row by row rather than around the edge: the strip then forms two triangles that share a
    // diagonal and fill the rectangle.
    const float p[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
    untexturedStrip(p, 4, red, green, blue, alpha, sg::Primitive::TriangleStrip, 2);
}

template <class Api>
void KGraphicD3DT<Api>::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                 float red, float green, float blue, float alpha) {
    // The corners arrive in order around the outline; the last two are exchanged because a strip
    // in outline order would leave part of the shape uncovered.
    const float p[4][2] = {{x1, y1}, {x2, y2}, {x4, y4}, {x3, y3}};
    untexturedStrip(p, 4, red, green, blue, alpha, sg::Primitive::TriangleStrip, 2);
}

// ---------------------------------------------------------------------------
// Read-back

template <class Api>
bool KGraphicD3DT<Api>::getPixels(uint32_t* image, int imageWidth, int row, Texture* texture, int x1, int y1, int x2,
                                  int y2, int column) {
    // Copies the texels from (x1, y1) up to but not including (x2, y2) to the image at the given
    // column and row. Neither side is range-checked, so the caller has to keep the rectangle
    // within the texture and the image.
    if (!texture || !state().device)
        return false;
    sg::SurfaceDesc desc;
    sg::Result r = texture->getLevelDesc(0, &desc);
    if (sg::failed(r)) {
        KMiscTools::log("%s: GetLevelDesc returned 0x%X for getPixels, ERROR", Api::kPrefix, r);
        return false;
    }
    Texture* source = texture;
    Texture* copy = nullptr;
    // Textures in the default pool, such as render targets, cannot be locked here, so their
    // contents go into a system memory texture of equal size and format first.
    if (desc.pool == sg::Pool::Default) {
        r = state().device->createTexture(desc.width, desc.height, 1, 0, desc.format, sg::Pool::SystemMemory, &copy);
        if (sg::failed(r)) {
            KMiscTools::log("%s: CreateTexture returned 0x%X for getPixels, ERROR", Api::kPrefix, r);
            return false;
        }
        Surface *from = nullptr, *to = nullptr;
        texture->getSurfaceLevel(0, &from);
        copy->getSurfaceLevel(0, &to);
        r = Api::readBack(state().device, from, to);
        // The surfaces served the transfer alone; the textures stay alive through their own
        // references.
        from->release();
        to->release();
        if (sg::failed(r)) {
            KMiscTools::log("%s: %s returned 0x%X for getPixels, ERROR", Api::kPrefix, Api::kReadBackCall, r);
            copy->release();
            return false;
        }
        source = copy;
    }
    sg::LockedRect lr;
    // Read-only and without marking the texture dirty, so a managed texture is not sent to the
    // device again just for being read.
    r = source->lockRect(0, &lr, nullptr, sg::lockflag::kReadOnly | sg::lockflag::kNoDirtyUpdate);
    if (sg::failed(r)) {
        KMiscTools::log("%s: LockRect returned 0x%X for getPixels, ERROR", Api::kPrefix, r);
        if (copy)
            copy->release();
        return false;
    }
    bool ok = true;
    const int bpp = sg::bytesPerPixel(desc.format);
    for (int y = y1; y < y2 && ok; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(lr.bits) + size_t(y) * size_t(lr.pitch);
        // Row y1 of the texture lands in the image row given by row; imageWidth is the step from
        // one image row to the next, not the width of the copied piece.
        uint32_t* out = image + size_t(row + y - y1) * size_t(imageWidth) + column;
        for (int x = x1; x < x2; ++x)
            if (!loadTexel(desc.format, in + size_t(x) * bpp, out[x - x1])) {
                KMiscTools::log("%s: unsupported texture format 0x%X in getPixels, ERROR", Api::kPrefix,
                                int(desc.format));
                // Stops both loops, yet the unlock and the release of the copy below still take
                // place.
                ok = false;
                break;
            }
    }
    source->unlockRect(0);
    if (copy)
        copy->release();
    return ok;
}

// Reads the picture back from its texture and encodes it to a file; a picture without a size is
// refused before any memory is taken.
template <class Api> bool KGraphicD3DT<Api>::savePicture(const char* path, int format) {
    const int w = int(m_width), h = int(m_height);
    if (w <= 0 || h <= 0) {
        KMiscTools::log("%s: failed to encode image in format %d for savePicture", Api::kPrefix, format);
        return false;
    }
    KImage image;
    const size_t n = size_t(w) * size_t(h);
    // The trailing parentheses zero the array, so parts that are not read back come out as
    // transparent black.
    image.setPixels(w, h, true, new uint32_t[n]());
    // The rectangle is limited to the texture, as getPixels does not check it.
    if (m_textures[0])
        getPixels(image.getPixels(), w, 0, m_textures[0], 0, 0, std::min(w, int(m_textureWidths[0])),
                  std::min(h, int(m_textureHeights[0])), 0);
    return image.encodeToFile(path, format, Api::kPrefix, "savePicture");
}

// The template bodies are in this file alone, so both versions are instantiated here for other
// files to link against. Another Api would need its own line.
template class KGraphicD3DT<KD3D9Api>;
template class KGraphicD3DT<KD3D8Api>;
