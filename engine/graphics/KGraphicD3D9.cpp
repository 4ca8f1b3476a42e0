#include "engine/graphics/KGraphicD3D9.h"

#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowD3D9.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace sg = plat::softgpu;

namespace {

KList<KGraphicD3D9> g_list;
KD3D9ModuleState g_state;

// How many frames an upload waits for a lost device before it gives up.
constexpr int kMaxLostWaits = 300;

constexpr uint32_t kFvfTextured = 0x142;
constexpr uint32_t kFvfTwoTextures = 0x242;

const sg::Format kDepthCandidates[] = {sg::Format::D16, sg::Format::D15S1, sg::Format::D24X8,
                                       sg::Format::D32, sg::Format::D24S8, sg::Format::D24X4S4};

struct MaskVertex {
    float x, y, z;
    uint32_t color;
    float u0, v0, u1, v1;
};

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

uint32_t channel(float c) {
    const int v = int(c * 255.0f);
    return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

uint32_t packColour(float r, float g, float b, float a) {
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Image pixel (A B G R from the top byte) to the texel of a format.
void storeTexel(sg::Format format, uint32_t p, uint8_t* out) {
    const uint32_t r = p & 255, g = (p >> 8) & 255, b = (p >> 16) & 255, a = p >> 24;
    uint16_t v16 = 0;
    switch (format) {
    case sg::Format::A8R8G8B8:
    case sg::Format::X8R8G8B8: {
        const uint32_t v = a << 24 | r << 16 | g << 8 | b;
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
        v16 = uint16_t((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        break;
    case sg::Format::A4R4G4B4:
        v16 = uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
        break;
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
    default:
        return false;
    }
    out = a << 24 | b << 16 | g << 8 | r;
    return true;
}

bool formatKeepsAlpha(sg::Format f) {
    return f == sg::Format::A8R8G8B8 || f == sg::Format::A1R5G5B5 || f == sg::Format::A4R4G4B4;
}

} // namespace

KList<KGraphicD3D9>& KGraphicD3D9::list() {
    return g_list;
}

KD3D9ModuleState& KGraphicD3D9::state() {
    return g_state;
}

KGraphicD3D9::KGraphicD3D9() {
    std::fill(std::begin(m_textureFormats), std::end(m_textureFormats), -1);
    g_list.append(this);
}

KGraphicD3D9::~KGraphicD3D9() {
    // A target deleted while drawn into must not stay on the stack.
    if (g_state.targets.contains(this))
        g_state.targets.clear();
    freePicture();
    g_list.unlink(this);
}

int KGraphicD3D9::blendCode(int factor) {
    static const sg::Blend kCodes[11] = {
        sg::Blend::Zero,        sg::Blend::One,         sg::Blend::DestColor,   sg::Blend::InvDestColor,
        sg::Blend::SrcAlpha,    sg::Blend::InvSrcAlpha, sg::Blend::DestAlpha,   sg::Blend::InvDestAlpha,
        sg::Blend::SrcAlphaSat, sg::Blend::SrcColor,    sg::Blend::InvSrcColor,
    };
    return int(kCodes[(factor >= 0 && factor <= 10) ? factor : K_BLEND_SRC_ALPHA]);
}

// ---------------------------------------------------------------------------
// Device layer

void KGraphicD3D9::resetCache() {
    g_state.boundTexture = nullptr;
    g_state.boundWidth = g_state.boundHeight = 1;
    g_state.filter = g_state.sourceBlend = g_state.destBlend = g_state.addressMode = -1;
    g_state.blending = 0;
    g_state.worldChanged = false;
    if (sg::Device9* d = g_state.device) {
        d->setTexture(0, nullptr);
        d->setRenderState(sg::RenderState::AlphaBlendEnable, 0);
        d->setTransform(sg::TransformKind::World, sg::Matrix{});
    }
}

void KGraphicD3D9::initDeviceState(KWindowD3D9* window) {
    g_state.window = window;
    g_state.device = window ? window->getDevice() : nullptr;
    g_state.targets.clear();
    resetCache();
    if (g_state.backBuffer)
        g_state.backBuffer->release();
    if (g_state.depthSurface)
        g_state.depthSurface->release();
    g_state.backBuffer = g_state.depthSurface = nullptr;
    if (!g_state.device)
        return;
    sg::Result r = g_state.device->getBackBuffer(0, 0, &g_state.backBuffer);
    if (sg::failed(r))
        KMiscTools::log("D3D9: GetBackBuffer returned 0x%X, ERROR", r);
    if (window->hasDepthBuffer()) {
        r = g_state.device->getDepthStencilSurface(&g_state.depthSurface);
        if (sg::failed(r))
            KMiscTools::log("D3D9: GetStencilDepthBuffer returned 0x%X, ERROR", r);
    }
    g_state.aspectCorrection = window->isCorrectionActive();
    g_state.scale = window->getScale();
    g_state.offsetX = float(window->getOffsetX());
    g_state.offsetY = float(window->getOffsetY());
}

void KGraphicD3D9::releaseDeviceResources(bool all) {
    if (g_state.backBuffer)
        g_state.backBuffer->release();
    if (g_state.depthSurface)
        g_state.depthSurface->release();
    g_state.backBuffer = g_state.depthSurface = nullptr;
    g_state.targets.clear();
    g_list.forEach([all](KGraphicD3D9* p) {
        if (all || p->m_isRenderTarget)
            p->freePicture();
    });
    if (all) {
        g_state.window = nullptr;
        g_state.device = nullptr;
        g_state.boundTexture = nullptr;
    }
}

void KGraphicD3D9::restoreRenderTargets() {
    g_list.forEach([](KGraphicD3D9* p) {
        if (p->m_isRenderTarget)
            p->restorePicture();
    });
}

void KGraphicD3D9::endFrame() {
    while (KGraphicD3D9* target = g_state.targets.current()) {
        KMiscTools::log("D3D9: missing endRenderToTarget");
        target->endRenderToTarget();
    }
    g_state.targets.clear();
    resetCache();
}

bool KGraphicD3D9::drawGuard() {
    KWindowD3D9* w = g_state.window;
    sg::Device9* d = g_state.device;
    if (!w || !d || w->isClipEmpty())
        return false;
    if (w->isDeviceLost() || sg::failed(d->testCooperativeLevel())) {
        w->setDeviceLost(true);
        return false;
    }
    return true;
}

void KGraphicD3D9::bindTexture(sg::Texture9* texture, float width, float height) {
    if (g_state.boundTexture != texture) {
        g_state.device->setTexture(0, texture);
        g_state.boundTexture = texture;
    }
    g_state.boundWidth = texture ? width : 1;
    g_state.boundHeight = texture ? height : 1;
}

void KGraphicD3D9::setBlending(bool on) {
    if (g_state.blending != int(on)) {
        g_state.device->setRenderState(sg::RenderState::AlphaBlendEnable, on ? 1 : 0);
        g_state.blending = int(on);
    }
}

static void setFactors(int source, int dest) {
    KD3D9ModuleState& s = KGraphicD3D9::state();
    if (s.sourceBlend != source) {
        s.device->setRenderState(sg::RenderState::SrcBlend, uint32_t(source));
        s.sourceBlend = source;
    }
    if (s.destBlend != dest) {
        s.device->setRenderState(sg::RenderState::DestBlend, uint32_t(dest));
        s.destBlend = dest;
    }
}

void KGraphicD3D9::setIdentityWorld() {
    if (g_state.worldChanged) {
        g_state.device->setTransform(sg::TransformKind::World, sg::Matrix{});
        g_state.worldChanged = false;
    }
}

void KGraphicD3D9::setWorld(const KMatrix& world) {
    sg::Matrix m;
    std::memcpy(m.m, world.m, sizeof m.m);
    g_state.device->setTransform(sg::TransformKind::World, m);
    g_state.worldChanged = true;
}

void KGraphicD3D9::setUntexturedState(KGraphicD3D9* picture) {
    bindTexture(nullptr, 1, 1);
    setBlending(true);
    setFactors(blendCode(picture->m_sourceFactor), blendCode(picture->m_destFactor));
}

void KGraphicD3D9::setCopyState(KGraphicD3D9* picture, int slot) {
    bindTexture(picture->m_textures[slot], picture->m_textureWidths[slot], picture->m_textureHeights[slot]);
    sg::Device9* d = g_state.device;
    const int filter = picture->m_linear ? int(sg::Filter::Linear) : int(sg::Filter::Point);
    if (g_state.filter != filter) {
        d->setSamplerState(0, sg::SamplerState::MagFilter, uint32_t(filter));
        d->setSamplerState(0, sg::SamplerState::MinFilter, uint32_t(filter));
        d->setSamplerState(0, sg::SamplerState::MipFilter, uint32_t(filter));
        g_state.filter = filter;
    }
    static const sg::Address kAddress[3] = {sg::Address::Clamp, sg::Address::Wrap, sg::Address::Mirror};
    const int address = int(kAddress[picture->m_wrap]);
    if (g_state.addressMode != address) {
        d->setSamplerState(0, sg::SamplerState::AddressU, uint32_t(address));
        d->setSamplerState(0, sg::SamplerState::AddressV, uint32_t(address));
        g_state.addressMode = address;
    }
    setBlending(false);
}

void KGraphicD3D9::setBlendState(KGraphicD3D9* picture, int slot) {
    if (!picture || !g_state.device)
        return;
    setCopyState(picture, slot);
    setBlending(true);
    setFactors(blendCode(picture->m_sourceFactor), blendCode(picture->m_destFactor));
}

void KGraphicD3D9::fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    if (alpha <= 0 || !drawGuard())
        return;
    bindTexture(nullptr, 1, 1);
    setBlending(true);
    setFactors(int(sg::Blend::SrcAlpha), int(sg::Blend::InvSrcAlpha));
    setIdentityWorld();
    const uint32_t c = packColour(red, green, blue, alpha);
    const Vertex v[4] = {{x1, -y1, 0, c, 0, 0}, {x2, -y1, 0, c, 0, 0}, {x1, -y2, 0, c, 0, 0}, {x2, -y2, 0, c, 0, 0}};
    g_state.device->setFVF(kFvfTextured);
    g_state.device->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(Vertex));
}

// ---------------------------------------------------------------------------
// Textures

void KGraphicD3D9::sizeTexture(int width, int height, int& textureWidth, int& textureHeight) const {
    const bool nonSquare = g_state.window && g_state.window->supportsNonSquareTextures();
    if (nonSquare && !m_mipMapping) {
        textureWidth = nextPowerOfTwo(width);
        textureHeight = nextPowerOfTwo(height);
    } else {
        textureWidth = textureHeight = nextPowerOfTwo(std::max(width, height));
    }
}

sg::Format KGraphicD3D9::chooseFormat(bool renderTarget) const {
    KWindowD3D9* w = g_state.window;
    auto usable = [&](sg::Format f) { return w && (renderTarget ? w->canRenderTarget(f) : w->canTexture(f)); };
    auto sixteenWithAlpha = [&] {
        return m_preferOneBitAlpha && usable(sg::Format::A1R5G5B5) ? sg::Format::A1R5G5B5 : sg::Format::A4R4G4B4;
    };
    if (!m_trueColour)
        return m_alpha ? sixteenWithAlpha() : usable(sg::Format::R5G6B5) ? sg::Format::R5G6B5 : sg::Format::X1R5G5B5;
    if (m_alpha)
        return usable(sg::Format::A8R8G8B8) ? sg::Format::A8R8G8B8 : sixteenWithAlpha();
    for (sg::Format f : {sg::Format::R8G8B8, sg::Format::X8R8G8B8, sg::Format::R5G6B5})
        if (usable(f))
            return f;
    return sg::Format::X1R5G5B5;
}

void KGraphicD3D9::releaseTexture(int index) {
    sg::Texture9*& t = m_textures[index];
    if (!t)
        return;
    // The cache must not keep a texture that is gone: a new one could be
    // made at the same address and look already bound.
    if (g_state.boundTexture == t) {
        if (g_state.device)
            g_state.device->setTexture(0, nullptr);
        g_state.boundTexture = nullptr;
    }
    t->release();
    t = nullptr;
    m_textureFormats[index] = -1;
    m_textureWidths[index] = m_textureHeights[index] = 0;
}

sg::Result KGraphicD3D9::tryCreate(int width, int height, bool renderTarget, int levels, sg::Format format,
                                   sg::Texture9** texture) {
    return g_state.device->createTexture(uint32_t(width), uint32_t(height), uint32_t(levels),
                                         renderTarget ? sg::usage::kRenderTarget : 0, format,
                                         renderTarget ? sg::Pool::Default : sg::Pool::Managed, texture);
}

sg::Result KGraphicD3D9::flushForRenderTarget(int width, int height, sg::Format format, sg::Texture9** texture) {
    KMiscTools::log("D3D9: out of VRAM for render target, size %dx%d, pixel format %d, flushing", width, height,
                    int(format));
    std::vector<KGraphicD3D9*> freed;
    sg::Result r = sg::result::kOutOfVideoMemory;
    for (KGraphicD3D9* p = g_list.head; p && r == sg::result::kOutOfVideoMemory; p = p->m_next) {
        if (p == this || p->m_isRenderTarget || p->m_path.empty())
            continue;
        p->freePicture();
        freed.push_back(p);
        r = tryCreate(width, height, true, 1, format, texture);
    }
    // The freed pictures come back from their files.
    for (KGraphicD3D9* p : freed)
        p->restorePicture();
    if (sg::failed(r))
        KMiscTools::log("D3D9: CreateSurface (render target) returned 0x%X after flushing managed textures, size "
                        "%dx%d, pixel format %d, ERROR",
                        r, width, height, int(format));
    else
        KMiscTools::log("D3D9: render target created after flushing %d texture%s", int(freed.size()),
                        freed.size() > 1 ? "s" : "");
    return r;
}

bool KGraphicD3D9::createTexture(int index, int width, int height, bool renderTarget, int levels) {
    if (!g_state.device)
        return false;
    const sg::Format format = chooseFormat(renderTarget);
    sg::Texture9* existing = m_textures[index];
    if (!renderTarget && existing && m_textureFormats[index] == int(format) && m_textureWidths[index] == float(width) &&
        m_textureHeights[index] == float(height) && existing->getLevelCount() == uint32_t(levels))
        return true;
    releaseTexture(index);
    sg::Texture9* texture = nullptr;
    sg::Result r = tryCreate(width, height, renderTarget, levels, format, &texture);
    if (renderTarget && r == sg::result::kOutOfVideoMemory)
        r = flushForRenderTarget(width, height, format, &texture);
    else if (renderTarget && sg::failed(r))
        KMiscTools::log("D3D9: CreateSurface returned 0x%08X for a render target, size %dx%d, pixel format %d, ERROR",
                        r, width, height, int(format));
    if (sg::failed(r) || !texture)
        return false;
    if (!renderTarget) {
        sg::LockedRect lr;
        if (!sg::failed(texture->lockRect(0, &lr, nullptr, sg::lockflag::kDiscard))) {
            std::memset(lr.bits, 0, size_t(lr.pitch) * size_t(height));
            texture->unlockRect(0);
        }
    }
    m_textures[index] = texture;
    m_textureFormats[index] = int(format);
    m_textureWidths[index] = float(width);
    m_textureHeights[index] = float(height);
    return true;
}

void KGraphicD3D9::preparePixels(const uint32_t* pixels, const uint32_t* mask, int width, int height,
                                 sg::Texture9* texture, int level) {
    const char* op = mask ? "preparePixelsWithMask" : "preparePixels";
    sg::SurfaceDesc desc;
    sg::Result r = texture->getLevelDesc(uint32_t(level), &desc);
    if (sg::failed(r)) {
        KMiscTools::log("D3D9: GetLevelDesc returned 0x%X for %s, ERROR", r, op);
        return;
    }
    const sg::Format f = desc.format;
    const bool known = f == sg::Format::A8R8G8B8 || f == sg::Format::X8R8G8B8 || f == sg::Format::R8G8B8 ||
                       f == sg::Format::R5G6B5 || f == sg::Format::X1R5G5B5 || f == sg::Format::A1R5G5B5 ||
                       f == sg::Format::A4R4G4B4;
    if (!known || (mask && f == sg::Format::R5G6B5)) {
        KMiscTools::log("D3D9: unsupported texture format %d for %s, ERROR", int(f), op);
        return;
    }
    sg::LockedRect lr;
    r = texture->lockRect(uint32_t(level), &lr, nullptr, sg::lockflag::kDiscard);
    if (sg::failed(r)) {
        KMiscTools::log("D3D9: LockRect returned 0x%X for %s, ERROR", r, op);
        return;
    }
    std::vector<uint32_t> prepared;
    if (mask || formatKeepsAlpha(f))
        keyAndBleed(pixels, mask, width, height, m_colorKeyEnabled, m_colorKey, prepared);
    else
        keyOnly(pixels, width, height, m_colorKeyEnabled, m_colorKey, prepared);
    const int rows = std::min(height, int(desc.height));
    const int cols = std::min(width, int(desc.width));
    const int bpp = sg::bytesPerPixel(f);
    for (int y = 0; y < rows; ++y) {
        uint8_t* out = static_cast<uint8_t*>(lr.bits) + size_t(y) * size_t(lr.pitch);
        const uint32_t* in = prepared.data() + size_t(y) * size_t(width);
        if (f == sg::Format::A8R8G8B8 || f == sg::Format::X8R8G8B8) {
            // Swap red and blue four bytes at a time: the common case.
            auto* o32 = reinterpret_cast<uint32_t*>(out);
            for (int x = 0; x < cols; ++x) {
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

bool KGraphicD3D9::uploadPixels(const uint32_t* pixels, const uint32_t* mask, int width, int height) {
    if (!g_state.device || !pixels || width <= 0 || height <= 0)
        return false;
    if (m_surface)
        freePicture(); // a former render target becomes an ordinary picture
    for (int i = 1; i < kMaxTextures; ++i)
        releaseTexture(i);
    int tw = 0, th = 0;
    sizeTexture(width, height, tw, th);
    int levels = 1;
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

bool KGraphicD3D9::waitForDevice() {
    KWindowD3D9* w = g_state.window;
    if (!w || !g_state.device)
        return true; // nothing to wait for; the upload itself fails without a device
    for (int waits = 0; w->isDeviceLost() || sg::failed(g_state.device->testCooperativeLevel()); ++waits) {
        if (waits == kMaxLostWaits) {
            KMiscTools::log("D3D9: device still lost after %d frames, giving up, ERROR", kMaxLostWaits);
            return false;
        }
        KMiscTools::log("D3D9: device lost, waiting for reset");
        w->flipBackBuffer(true);
        if (g_state.window != w || !g_state.device)
            return false;
    }
    return true;
}

void KGraphicD3D9::freePicture() {
    if (m_surface) {
        if (m_depthSurface)
            m_depthSurface->release();
        m_depthSurface = nullptr;
        m_lost = true;
        m_surface->release();
        m_surface = nullptr;
    }
    for (int i = 0; i < kMaxTextures; ++i)
        releaseTexture(i);
    m_textureCount = m_pieceCount = 0;
    m_picture.freePixels();
    m_mask.freePixels();
}

// ---------------------------------------------------------------------------
// Render targets

bool KGraphicD3D9::createRenderTarget(int width, int height, bool trueColour, bool alpha, bool depth) {
    KWindowD3D9* w = g_state.window;
    if (!w || !g_state.device || width <= 0 || height <= 0)
        return false;
    m_trueColour = trueColour;
    m_alpha = alpha;
    m_wantsDepth = depth;
    int tw, th;
    if (w->supportsNonSquareTextures()) {
        tw = nextPowerOfTwo(std::max(width, 64));
        th = nextPowerOfTwo(std::max(height, 64));
    } else {
        tw = th = nextPowerOfTwo(std::max({width, height, 64}));
    }
    if (!createTexture(0, tw, th, true, 1))
        return false;
    m_textureCount = 1;
    if (!sg::failed(m_textures[0]->getSurfaceLevel(0, &m_surface)) && depth && w->hasDepthBuffer()) {
        sg::Result r = sg::result::kFail;
        for (sg::Format f : kDepthCandidates) {
            r = g_state.device->createDepthStencilSurface(uint32_t(tw), uint32_t(th), f, 0, 0, true, &m_depthSurface);
            if (!sg::failed(r))
                break;
        }
        if (sg::failed(r)) {
            KMiscTools::log("D3D9: CreateDepthStencilSurface returned 0x%X while creating render target depth buffer, "
                            "ERROR",
                            r);
            freePicture();
            return false;
        }
    }
    m_pieceCount = 0;
    m_isRenderTarget = true;
    m_clearPending = true;
    m_width = float(width);
    m_height = float(height);
    return true;
}

bool KGraphicD3D9::makeRenderTarget(int width, int height, bool trueColour, bool alpha, bool depth) {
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

bool KGraphicD3D9::isRenderTargetLost() {
    if (!m_isRenderTarget)
        return false;
    const bool lost = m_lost;
    m_lost = false;
    return lost;
}

void KGraphicD3D9::beginRenderToTarget() {
    KWindowD3D9* w = g_state.window;
    if (!m_isRenderTarget || !m_surface || !w || !g_state.device)
        return;
    g_state.targets.push(this);
    w->endSceneIfOpen();
    g_state.device->setRenderTarget(0, m_surface);
    if (m_depthSurface)
        g_state.device->setDepthStencilSurface(m_depthSurface);
    g_state.device->setViewport(sg::Viewport{0, 0, int(m_width), int(m_height), 0, 1});
    w->beginSceneIfClosed();
    g_state.aspectCorrection = false;
    g_state.scale = 1;
    g_state.offsetX = g_state.offsetY = 0;
    w->setTargetView(int(m_width), int(m_height), int(m_textureWidths[0]), int(m_textureHeights[0]), true);
    w->setWorldView(0, 0, 0, 1, m_clearPending);
    m_clearPending = false;
    resetCache();
}

void KGraphicD3D9::endRenderToTarget() {
    KWindowD3D9* w = g_state.window;
    if (!m_isRenderTarget || !w || !g_state.device)
        return;
    w->endSceneIfOpen();
    if (g_state.backBuffer)
        g_state.device->setRenderTarget(0, g_state.backBuffer);
    if (w->hasDepthBuffer())
        g_state.device->setDepthStencilSurface(g_state.depthSurface);
    w->usePictureViewport();
    w->beginSceneIfClosed();
    resetCache();
    g_state.aspectCorrection = w->isCorrectionActive();
    g_state.scale = w->getScale();
    g_state.offsetX = float(w->getOffsetX());
    g_state.offsetY = float(w->getOffsetY());
    w->setTargetView(w->getWidth(), w->getHeight(), w->getWidth(), w->getHeight(), false);
    w->setWorldView(0, 0, 0, 1, false);
    // The target under this one, if any, is begun again (and so pushed
    // back): take it off first so it is not stacked twice.
    if (g_state.targets.current() == this)
        g_state.targets.pop();
    if (KGraphicD3D9* outer = g_state.targets.current()) {
        g_state.targets.pop();
        outer->beginRenderToTarget();
    }
}

bool KGraphicD3D9::restorePicture() {
    bool ok = true;
    if (m_isRenderTarget) {
        freePicture();
        ok = createRenderTarget(int(m_width), int(m_height), m_trueColour, m_alpha, m_wantsDepth);
    } else if (!m_pixelCopy.empty()) {
        freePicture();
        ok = uploadPixels(m_pixelCopy.data(), nullptr, m_copyWidth, m_copyHeight);
    } else if (!m_path.empty()) {
        const std::string path = m_path, maskPath = m_maskPath;
        ok = maskPath.empty() ? loadPicture(path.c_str(), m_trueColour, m_alphaRequested)
                              : loadPictureWithMask(path.c_str(), maskPath.c_str(), m_trueColour);
    }
    if (g_state.device)
        bindTexture(nullptr, 1, 1);
    return ok;
}

bool KGraphicD3D9::grabBackBuffer(KGraphicGrabCallback, bool, const KGraphicPiece*) {
    KWindowD3D9* w = g_state.window;
    KImage image;
    if (!w || !w->getBackBufferAsImage(0, 0, &image) || !image.getPixels())
        return false;
    freePicture();
    forgetRestoreSources();
    m_copyWidth = image.getWidth();
    m_copyHeight = image.getHeight();
    m_pixelCopy.assign(image.getPixels(), image.getPixels() + size_t(m_copyWidth) * size_t(m_copyHeight));
    m_width = float(m_copyWidth);
    m_height = float(m_copyHeight);
    m_alpha = false;
    m_trueColour = true;
    uploadPixels(m_pixelCopy.data(), nullptr, m_copyWidth, m_copyHeight);
    return true;
}

// ---------------------------------------------------------------------------
// Drawing

uint32_t KGraphicD3D9::blitColour(float alphaFactor) const {
    return packColour(m_blitColor[0], m_blitColor[1], m_blitColor[2], m_blitColor[3] * alphaFactor);
}

void KGraphicD3D9::drawStretchedQuad(float x1, float y1, float x2, float y2, float left, float top, float right,
                                     float bottom, bool flipX, bool flipY, float alphaFactor) {
    if (!g_state.boundTexture)
        return;
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    const float bw = g_state.boundWidth, bh = g_state.boundHeight;
    const float u1 = x1 / bw, u2 = x2 / bw, v1 = y1 / bh, v2 = y2 / bh;
    const uint32_t c = blitColour(alphaFactor);
    const Vertex v[4] = {{left, top, 0, c, u1, v1},
                         {right, top, 0, c, u2, v1},
                         {left, bottom, 0, c, u1, v2},
                         {right, bottom, 0, c, u2, v2}};
    g_state.device->setFVF(kFvfTextured);
    g_state.device->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(Vertex));
}

void KGraphicD3D9::drawTexturedQuad(float x1, float y1, float x2, float y2, float px, float py, bool flipX, bool flipY,
                                    float alphaFactor) {
    drawStretchedQuad(x1, y1, x2, y2, px, py, px + (x2 - x1), py - (y2 - y1), flipX, flipY, alphaFactor);
}

void KGraphicD3D9::blitRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX, bool flipY) {
    if (!drawGuard())
        return;
    setCopyState(this, 0);
    setIdentityWorld();
    drawTexturedQuad(x1, y1, x2, y2, destX - 0.5f, 0.5f - destY, flipX, flipY, 1);
}

void KGraphicD3D9::blitAlphaRectF(float x1, float y1, float x2, float y2, float destX, float destY, bool flipX,
                                  bool flipY) {
    if (!drawGuard())
        return;
    setBlendState(this, 0);
    setIdentityWorld();
    drawTexturedQuad(x1, y1, x2, y2, destX - 0.5f, 0.5f - destY, flipX, flipY, 1);
}

void KGraphicD3D9::fxBlit(bool blended, float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                          float zoom, float blend, bool flipX, bool flipY, float centreX, float centreY) {
    if (zoom <= 0 || (blended && blend <= 0) || !drawGuard())
        return;
    const float cx = (x2 - x1) / 2 + centreX, cy = (y2 - y1) / 2 + centreY;
    KMatrix scale, rotation, move, world;
    scale.setScale(zoom, zoom, 1);
    rotation.setRotationZ(angle * 3.1415927f / 180.0f);
    move.setTranslation(cx + destX - 0.5f, 0.5f - (destY + cy), 0);
    scale.multiply(world, rotation);
    world.multiply(world, move);
    if (blended)
        setBlendState(this, 0);
    else
        setCopyState(this, 0);
    setWorld(world);
    drawTexturedQuad(x1, y1, x2, y2, -cx, cy, flipX, flipY, blended ? blend : 1);
}

void KGraphicD3D9::blitRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                               float zoom, bool flipX, bool flipY, float centreX, float centreY) {
    fxBlit(false, x1, y1, x2, y2, destX, destY, angle, zoom, 1, flipX, flipY, centreX, centreY);
}

void KGraphicD3D9::blitAlphaRectFxF(float x1, float y1, float x2, float y2, float destX, float destY, float angle,
                                    float zoom, float blend, bool flipX, bool flipY, float centreX, float centreY) {
    fxBlit(true, x1, y1, x2, y2, destX, destY, angle, zoom, blend, flipX, flipY, centreX, centreY);
}

void KGraphicD3D9::blitAlphaRectStretchFx(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                                          float dy2, float blend, float angle, bool flipX, bool flipY, float centreX,
                                          float centreY) {
    if (!drawGuard())
        return;
    const float cx = (dx2 - dx1) / 2 + centreX, cy = (dy2 - dy1) / 2 + centreY;
    KMatrix rotation, move, world;
    rotation.setRotationZ(angle * 3.1415927f / 180.0f);
    move.setTranslation(dx1 + cx - 0.5f, 0.5f - (dy1 + cy), 0);
    rotation.multiply(world, move);
    setBlendState(this, 0);
    setWorld(world);
    drawStretchedQuad(sx1, sy1, sx2, sy2, -cx, cy, (dx2 - dx1) - cx, cy - (dy2 - dy1), flipX, flipY, blend);
}

void KGraphicD3D9::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                                     float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                                     float dx4, float dy4) {
    if (!drawGuard())
        return;
    setBlendState(this, 0);
    setIdentityWorld();
    const float bw = g_state.boundWidth, bh = g_state.boundHeight;
    const uint32_t c = blitColour(1);
    // Strip order 1, 2, 4, 3: the triangles (1, 2, 4) and (2, 4, 3).
    const Vertex v[4] = {{dx1 - 0.5f, 0.5f - dy1, 0, c, sx1 / bw, sy1 / bh},
                         {dx2 - 0.5f, 0.5f - dy2, 0, c, sx2 / bw, sy2 / bh},
                         {dx4 - 0.5f, 0.5f - dy4, 0, c, sx4 / bw, sy4 / bh},
                         {dx3 - 0.5f, 0.5f - dy3, 0, c, sx3 / bw, sy3 / bh}};
    g_state.device->setFVF(kFvfTextured);
    g_state.device->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(Vertex));
}

void KGraphicD3D9::blitRectWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic* maskGraphic, float mx1,
                                    float my1, float mx2, float my2, float dx1, float dy1, float dx2, float dy2,
                                    bool flipX, bool flipY) {
    auto* mask = dynamic_cast<KGraphicD3D9*>(maskGraphic);
    if (!mask || !drawGuard())
        return;
    sg::Device9* d = g_state.device;
    setBlendState(this, 0);
    setIdentityWorld();
    d->setTexture(1, mask->m_textures[0]);
    const uint32_t filter = mask->m_linear ? uint32_t(sg::Filter::Linear) : uint32_t(sg::Filter::Point);
    static const sg::Address kAddress[3] = {sg::Address::Clamp, sg::Address::Wrap, sg::Address::Mirror};
    const uint32_t address = uint32_t(kAddress[mask->m_wrap]);
    d->setSamplerState(1, sg::SamplerState::MagFilter, filter);
    d->setSamplerState(1, sg::SamplerState::MinFilter, filter);
    d->setSamplerState(1, sg::SamplerState::AddressU, address);
    d->setSamplerState(1, sg::SamplerState::AddressV, address);
    d->setTextureStageState(1, sg::StageState::ColorOp, uint32_t(sg::StageOp::SelectArg1));
    d->setTextureStageState(1, sg::StageState::ColorArg1, uint32_t(sg::StageArg::Current));
    d->setTextureStageState(1, sg::StageState::AlphaOp, uint32_t(sg::StageOp::Modulate));
    d->setTextureStageState(1, sg::StageState::AlphaArg1, uint32_t(sg::StageArg::Texture));
    d->setTextureStageState(1, sg::StageState::AlphaArg2, uint32_t(sg::StageArg::Current));

    float left = dx1 - 0.5f, right = dx2 - 0.5f, top = 0.5f - dy1, bottom = 0.5f - dy2;
    if (flipX)
        std::swap(left, right);
    if (flipY)
        std::swap(top, bottom);
    const float bw = g_state.boundWidth, bh = g_state.boundHeight;
    const float mw = mask->m_textures[0] ? mask->m_textureWidths[0] : 1;
    const float mh = mask->m_textures[0] ? mask->m_textureHeights[0] : 1;
    const uint32_t c = blitColour(1);
    const MaskVertex v[4] = {{left, top, 0, c, sx1 / bw, sy1 / bh, mx1 / mw, my1 / mh},
                             {right, top, 0, c, sx2 / bw, sy1 / bh, mx2 / mw, my1 / mh},
                             {left, bottom, 0, c, sx1 / bw, sy2 / bh, mx1 / mw, my2 / mh},
                             {right, bottom, 0, c, sx2 / bw, sy2 / bh, mx2 / mw, my2 / mh}};
    d->setFVF(kFvfTwoTextures);
    d->drawPrimitiveUP(sg::Primitive::TriangleStrip, 2, v, sizeof(MaskVertex));
    d->setTexture(1, nullptr);
    d->setTextureStageState(1, sg::StageState::ColorOp, uint32_t(sg::StageOp::Disable));
    d->setTextureStageState(1, sg::StageState::AlphaOp, uint32_t(sg::StageOp::Disable));
}

void KGraphicD3D9::untexturedStrip(const float (*points)[2], int count, float red, float green, float blue, float alpha,
                                   sg::Primitive type, int primitives) {
    if (!drawGuard())
        return;
    setUntexturedState(this);
    setIdentityWorld();
    const uint32_t c = packColour(red, green, blue, alpha);
    Vertex v[4];
    for (int i = 0; i < count; ++i)
        v[i] = Vertex{points[i][0], -points[i][1], 0, c, 0, 0};
    g_state.device->setFVF(kFvfTextured);
    g_state.device->drawPrimitiveUP(type, uint32_t(primitives), v, sizeof(Vertex));
}

void KGraphicD3D9::plotPixel(float x, float y, float red, float green, float blue, float alpha) {
    const float p[1][2] = {{x, y}};
    untexturedStrip(p, 1, red, green, blue, alpha, sg::Primitive::PointList, 1);
}

void KGraphicD3D9::drawLine(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    const float p[2][2] = {{x1, y1}, {x2, y2}};
    untexturedStrip(p, 2, red, green, blue, alpha, sg::Primitive::LineList, 1);
}

void KGraphicD3D9::drawRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    const float p[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
    untexturedStrip(p, 4, red, green, blue, alpha, sg::Primitive::TriangleStrip, 2);
}

void KGraphicD3D9::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float red,
                            float green, float blue, float alpha) {
    const float p[4][2] = {{x1, y1}, {x2, y2}, {x4, y4}, {x3, y3}};
    untexturedStrip(p, 4, red, green, blue, alpha, sg::Primitive::TriangleStrip, 2);
}

// ---------------------------------------------------------------------------
// Read-back

bool KGraphicD3D9::getPixels(uint32_t* image, int imageWidth, int row, sg::Texture9* texture, int x1, int y1, int x2,
                             int y2, int column) {
    if (!texture || !g_state.device)
        return false;
    sg::SurfaceDesc desc;
    sg::Result r = texture->getLevelDesc(0, &desc);
    if (sg::failed(r)) {
        KMiscTools::log("D3D9: GetLevelDesc returned 0x%X for getPixels, ERROR", r);
        return false;
    }
    sg::Texture9* source = texture;
    sg::Texture9* copy = nullptr;
    if (desc.pool == sg::Pool::Default) {
        r = g_state.device->createTexture(desc.width, desc.height, 1, 0, desc.format, sg::Pool::SystemMemory, &copy);
        if (sg::failed(r)) {
            KMiscTools::log("D3D9: CreateTexture returned 0x%X for getPixels, ERROR", r);
            return false;
        }
        sg::Surface9 *from = nullptr, *to = nullptr;
        texture->getSurfaceLevel(0, &from);
        copy->getSurfaceLevel(0, &to);
        r = g_state.device->getRenderTargetData(from, to);
        from->release();
        to->release();
        if (sg::failed(r)) {
            KMiscTools::log("D3D9: GetRenderTargetData returned 0x%X for getPixels, ERROR", r);
            copy->release();
            return false;
        }
        source = copy;
    }
    sg::LockedRect lr;
    r = source->lockRect(0, &lr, nullptr, sg::lockflag::kReadOnly | sg::lockflag::kNoDirtyUpdate);
    if (sg::failed(r)) {
        KMiscTools::log("D3D9: LockRect returned 0x%X for getPixels, ERROR", r);
        if (copy)
            copy->release();
        return false;
    }
    bool ok = true;
    const int bpp = sg::bytesPerPixel(desc.format);
    for (int y = y1; y < y2 && ok; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(lr.bits) + size_t(y) * size_t(lr.pitch);
        uint32_t* out = image + size_t(row + y - y1) * size_t(imageWidth) + column;
        for (int x = x1; x < x2; ++x)
            if (!loadTexel(desc.format, in + size_t(x) * bpp, out[x - x1])) {
                KMiscTools::log("D3D9: unsupported texture format 0x%X in getPixels, ERROR", int(desc.format));
                ok = false;
                break;
            }
    }
    source->unlockRect(0);
    if (copy)
        copy->release();
    return ok;
}

bool KGraphicD3D9::savePicture(const char* path, int format) {
    const int w = int(m_width), h = int(m_height);
    if (w <= 0 || h <= 0) {
        KMiscTools::log("D3D9: failed to encode image in format %d for savePicture", format);
        return false;
    }
    KImage image;
    const size_t n = size_t(w) * size_t(h);
    image.setPixels(w, h, true, new uint32_t[n]());
    if (m_textures[0])
        getPixels(image.getPixels(), w, 0, m_textures[0], 0, 0, std::min(w, int(m_textureWidths[0])),
                  std::min(h, int(m_textureHeights[0])), 0);
    unsigned char* data = nullptr;
    long size = 0;
    if (!image.encodeImage(format, data, size)) {
        KMiscTools::log("D3D9: failed to encode image in format %d for savePicture", format);
        return false;
    }
    if (std::FILE* f = path ? std::fopen(path, "wb") : nullptr) {
        std::fwrite(data, 1, size_t(size), f);
        std::fclose(f);
    }
    delete[] data;
    return true;
}
