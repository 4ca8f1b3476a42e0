/*
 * Holds the reference-counted objects that a device hands out: surfaces, textures, vertex buffers
 * and queries. Surfaces mostly keep their pixels as decoded colours, which drawing and sampling
 * use, while a lock exposes bytes in the surface's own format. Ending a writable lock brings the
 * colours up to date and, on a texture level, drops the texture's cached view so that the next
 * view() rebuilds it. A texture owns its levels and takes their references as its own. Memory
 * charges live in DeviceMemory members, so they end with the resource.
 */
#include "platform/softgpu/Resources9.h"

#include "platform/softgpu/Adapter.h"

#include <algorithm>
#include <cstring>

namespace plat::softgpu {

uint32_t Unknown::addRef() {
    return ++refs_;
}

uint32_t Unknown::release() {
    // Kept in a local because refs_ is gone once the object has deleted itself.
    const uint32_t left = --refs_;
    // Queued drawing may still read or write what goes with it.
    if (left == 0) {
        finishQueuedDrawing();
        delete this;
    }
    return left;
}

DeviceMemory::DeviceMemory(std::shared_ptr<DeviceShared> shared, uint64_t bytes, bool defaultPool)
    : shared_(std::move(shared)), bytes_(bytes), defaultPool_(defaultPool) {
    // Without shared state nothing is charged, and the destructor makes the same test so that the
    // totals stay balanced. Holding the shared pointer keeps the counters alive for as long as the
    // resource is.
    if (!shared_)
        return;
    shared_->videoBytes += bytes_;
    if (defaultPool_)
        ++shared_->defaultPoolObjects;
}

DeviceMemory::~DeviceMemory() {
    if (!shared_)
        return;
    shared_->videoBytes -= bytes_;
    if (defaultPool_)
        --shared_->defaultPoolObjects;
}

// ---- Surface9 ----

Surface9* Surface9::create(const SurfaceDesc& desc, Texture9* container, std::shared_ptr<DeviceShared> shared) {
    auto* s = new Surface9();
    s->desc_ = desc;
    s->container_ = container;
    const size_t count = size_t(desc.width) * desc.height;
    if (s->isDepth()) {
        s->depth_.assign(count, 1.0f);
    } else if (s->isRenderTarget()) {
        // No pitch or bytes are set up for a render target here; storeTargetRect makes them at the
        // first lock.
        s->colors_.assign(count, quantize(desc.format, 0));
    } else {
        // Rows padded to four bytes, as three-byte formats need.
        s->pitch_ = (int(desc.width) * bytesPerPixel(desc.format) + 3) & ~3;
        // A standalone system-memory surface gets no decoded colours. Its bytes are its only copy,
        // and refreshColors returns early for it.
        if (desc.pool != Pool::SystemMemory || desc.type == ResourceType::Texture)
            s->colors_.assign(count, quantize(desc.format, 0));
        // A8R8G8B8 texels have the same layout as the decoded colours, so a lock can point
        // straight at them. Other texture formats get bytes only for the length of a lock, and
        // standalone surfaces keep theirs for good.
        if (container)
            s->layout_ = desc.format == Format::A8R8G8B8 ? Layout::InColors : Layout::WhileLocked;
        if (s->layout_ == Layout::Own)
            s->bytes_.assign(size_t(s->pitch_) * desc.height, 0);
    }
    // Standalone surfaces carry their own device memory; texture levels are
    // charged with their texture.
    if (!container && desc.pool == Pool::Default) {
        // The pixel size is taken as at least one, so a format that reports zero bytes is still
        // charged.
        const uint64_t bytes = uint64_t(count) * std::max(bytesPerPixel(desc.format), 1);
        s->memory_ = std::make_unique<DeviceMemory>(std::move(shared), bytes, true);
    }
    return s;
}

// A level's references count on its texture, so holding one level keeps the whole texture and its
// other levels alive.
uint32_t Surface9::addRef() {
    return container_ ? container_->addRef() : Unknown::addRef();
}
uint32_t Surface9::release() {
    return container_ ? container_->release() : Unknown::release();
}

Result Surface9::getDesc(SurfaceDesc* desc) const {
    if (!desc)
        return result::kInvalidCall;
    *desc = desc_;
    return result::kOk;
}

Result Surface9::lockRect(LockedRect* locked, const Rect* rect, uint32_t flags) {
    // Render targets and depth buffers live on the device: they are read
    // back with getRenderTargetData, never locked, unless the swap chain
    // was made with a lockable back buffer.
    if (!locked || !lockable() || locked_)
        return result::kInvalidCall;
    // Queued drawing may still be writing the pixels that are about to be encoded or handed out.
    finishQueuedDrawing();
    Rect r{0, 0, int32_t(desc_.width), int32_t(desc_.height)};
    if (rect) {
        // Right and bottom are exclusive: on a 64 by 64 surface right may be 64, but a left of 64
        // is refused because the rectangle would be empty.
        if (rect->left < 0 || rect->top < 0 || rect->right > r.right || rect->bottom > r.bottom ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return result::kInvalidCall;
        // This fault hits rectangle locks alone; a lock of the whole surface still works.
        if (lockableTarget_ && adapter().faults.partialBackBufferLockFails)
            return result::kInvalidCall;
        r = *rect;
    }
    if (lockableTarget_) {
        storeTargetRect(r);
        // What counts is whether a rectangle was passed, so one covering the whole surface is
        // still a partial lock.
        ++(rect ? partialLocks_ : wholeLocks_);
    }
    locked_ = true;
    readOnlyLock_ = (flags & lockflag::kReadOnly) != 0;
    lockedRect_ = r;
    // Read after storeTargetRect, which sets the pitch at a target's first lock.
    locked->pitch = pitch_;
    // With a pitch of 256 and four-byte pixels, a rectangle at left 3, top 2 starts at byte 2 *
    // 256 + 3 * 4 = 524.
    locked->bits = layoutBytes() + size_t(r.top) * pitch_ + size_t(r.left) * bytesPerPixel(desc_.format);
    return result::kOk;
}

Result Surface9::unlockRect() {
    if (!locked_)
        return result::kInvalidCall;
    finishQueuedDrawing();
    locked_ = false;
    if (readOnlyLock_) {
        // The bytes are dropped without being decoded, so anything written to them under a
        // read-only lock is lost. Swapping with an empty vector frees the memory, and the empty
        // bytes_ tells layoutBytes to encode afresh next time.
        if (layout_ == Layout::WhileLocked)
            std::vector<uint8_t>().swap(bytes_);
        return result::kOk;
    }
    if (lockableTarget_)
        loadTargetRect(lockedRect_);
    else
        refreshColors();
    return result::kOk;
}

uint8_t* Surface9::layoutBytes() {
    if (layout_ == Layout::InColors)
        return reinterpret_cast<uint8_t*>(colors_.data());
    if (layout_ == Layout::WhileLocked && bytes_.empty()) {
        // Every bit a texture format reads survives decoding, so encoding the
        // sampler's colours gives back the bytes last stored, except the
        // unused bits of the X formats, which come back set.
        const int bpp = bytesPerPixel(desc_.format);
        // The whole level is encoded even when a small rectangle is locked, because refreshColors
        // later decodes every pixel from these bytes.
        bytes_.assign(size_t(pitch_) * desc_.height, 0);
        for (uint32_t y = 0; y < desc_.height; ++y) {
            uint8_t* row = bytes_.data() + size_t(y) * pitch_;
            const Argb* in = colors_.data() + size_t(y) * desc_.width;
            if (bpp == 4) {
                std::memcpy(row, in, size_t(desc_.width) * 4);
                continue;
            }
            for (uint32_t x = 0; x < desc_.width; ++x)
                encodePixel(desc_.format, in[x], row + size_t(x) * bpp);
        }
    }
    return bytes_.data();
}

void Surface9::storeTargetRect(const Rect& r) {
    const int bpp = bytesPerPixel(desc_.format);
    if (pitch_ == 0) {
        // Rounds up to a multiple of four: 15 bytes become 18 & ~3 = 16, and 16 stay 16.
        pitch_ = (int(desc_.width) * bpp + 3) & ~3;
        bytes_.assign(size_t(pitch_) * desc_.height, 0);
    }
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            encodePixel(desc_.format, colors_[size_t(y) * desc_.width + size_t(x)],
                        bytes_.data() + size_t(y) * pitch_ + size_t(x) * bpp);
}

// Decodes the locked rectangle alone. Bytes outside it may date from an earlier lock and would
// overwrite newer drawing.
void Surface9::loadTargetRect(const Rect& r) {
    const int bpp = bytesPerPixel(desc_.format);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            colors_[size_t(y) * desc_.width + size_t(x)] =
                decodePixel(desc_.format, bytes_.data() + size_t(y) * pitch_ + size_t(x) * bpp);
}

void Surface9::refreshColors() {
    if (colors_.empty())
        return;
    // With InColors the caller wrote into colors_ itself, so there is nothing to decode.
    if (layout_ != Layout::InColors) {
        const int bpp = bytesPerPixel(desc_.format);
        for (uint32_t y = 0; y < desc_.height; ++y) {
            const uint8_t* row = bytes_.data() + size_t(y) * pitch_;
            Argb* out = colors_.data() + size_t(y) * desc_.width;
            for (uint32_t x = 0; x < desc_.width; ++x)
                out[x] = decodePixel(desc_.format, row + size_t(x) * bpp);
        }
    }
    if (layout_ == Layout::WhileLocked)
        std::vector<uint8_t>().swap(bytes_);
    // The cached view may hold cells classified from the old texels.
    if (container_)
        container_->invalidateView();
}

ColorBuffer Surface9::colorBuffer() {
    ColorBuffer b;
    b.format = desc_.format;
    b.width = int(desc_.width);
    b.height = int(desc_.height);
    // Counted in pixels, unlike pitch_, which is in bytes. The buffer borrows colors_ and must not
    // outlive the surface.
    b.pitch = int(desc_.width);
    b.pixels = colors_.data();
    return b;
}

DepthBuffer Surface9::depthBuffer() {
    DepthBuffer d;
    d.width = int(desc_.width);
    d.height = int(desc_.height);
    d.depth = depth_.data();
    return d;
}

// Takes width * height packed colours. They go through the surface's format and back, so the
// result is what a lock and unlock with the same pixels would leave, including any precision the
// format loses.
void Surface9::storeColors(const std::vector<Argb>& colors) {
    finishQueuedDrawing();
    const int bpp = bytesPerPixel(desc_.format);
    uint8_t* bytes = layoutBytes();
    for (uint32_t y = 0; y < desc_.height; ++y)
        for (uint32_t x = 0; x < desc_.width; ++x)
            encodePixel(desc_.format, colors[size_t(y) * desc_.width + x], bytes + size_t(y) * pitch_ + x * bpp);
    refreshColors();
}

// ---- Texture9 ----

Texture9* Texture9::create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                           std::shared_ptr<DeviceShared> shared) {
    // Counts the levels down to 1 by 1, the shorter side staying at 1 once it gets there: 256 by
    // 64 takes eight halvings, so nine levels.
    uint32_t fullChain = 1;
    for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
        ++fullChain;
    // Zero asks for the full chain, and a count beyond it is cut down instead of refused.
    if (levels == 0 || levels > fullChain)
        levels = fullChain;
    levels = std::min<uint32_t>(levels, kMaxTextureLevels);
    auto* t = new Texture9();
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < levels; ++i) {
        SurfaceDesc d;
        d.format = format;
        d.type = ResourceType::Texture;
        d.usage = usage;
        d.pool = pool;
        d.width = std::max(1u, width >> i);
        // For 256 by 64, level 7 is 2 wide, while 64 >> 7 is 0 and is raised to 1.
        d.height = std::max(1u, height >> i);
        bytes += uint64_t(d.width) * d.height * bytesPerPixel(format);
        t->levels_.emplace_back(Surface9::create(d, t, shared));
    }
    // System-memory textures are charged nothing. Pools other than the default one add their bytes
    // but do not count as default-pool objects.
    if (pool != Pool::SystemMemory)
        t->memory_ = std::make_unique<DeviceMemory>(std::move(shared), bytes, pool == Pool::Default);
    return t;
}

Result Texture9::getLevelDesc(uint32_t level, SurfaceDesc* desc) const {
    if (level >= levels_.size())
        return result::kInvalidCall;
    return levels_[level]->getDesc(desc);
}

Result Texture9::getSurfaceLevel(uint32_t level, Surface9** surface) {
    if (!surface || level >= levels_.size())
        return result::kInvalidCall;
    // The caller's reference is taken on the texture, which is where releasing the returned
    // surface gives it back.
    addRef();
    *surface = levels_[level].get();
    return result::kOk;
}

Result Texture9::lockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) {
    if (level >= levels_.size())
        return result::kInvalidCall;
    return levels_[level]->lockRect(locked, rect, flags);
}

Result Texture9::unlockRect(uint32_t level) {
    if (level >= levels_.size())
        return result::kInvalidCall;
    return levels_[level]->unlockRect();
}

const TextureView& Texture9::view() {
    // Built on first use and kept until an upload invalidates it. The pointers in it lead into the
    // levels and into this texture's own cells.
    if (!viewValid_) {
        view_.levelCount = int(levels_.size());
        view_.opaque = !levels_.empty() && !formatHasAlpha(levels_[0]->desc().format);
        // A render target's texels change with every draw into it; any
        // other level changes only through an upload, which invalidates
        // the view and the cells with it.
        view_.alphaCells = !levels_.empty() && !levels_[0]->isRenderTarget() ? &alphaCells_ : nullptr;
        for (size_t i = 0; i < levels_.size(); ++i) {
            view_.levels[i].width = int(levels_[i]->desc().width);
            view_.levels[i].height = int(levels_[i]->desc().height);
            view_.levels[i].pixels = levels_[i]->colors().data();
        }
        // Textures change only through uploads, which invalidate the view;
        // a render target changes with every draw into it, so it has none.
        view_.cells = nullptr;
        const Surface9* first = levels_.empty() ? nullptr : levels_[0].get();
        if (first && !view_.opaque && !first->isRenderTarget() && !first->colors().empty()) {
            const int width = view_.levels[0].width, height = view_.levels[0].height;
            // Sized before its address is taken, since growing the vector may move it. Cells cover
            // level 0 only.
            cells_.resize(size_t(cellsPerRow(width)) * size_t(height));
            classifyCells(view_.levels[0].pixels, width, height, cells_.data());
            view_.cells = cells_.data();
        }
        viewValid_ = true;
    }
    return view_;
}

// ---- VertexBuffer9 ----

VertexBuffer9* VertexBuffer9::create(uint32_t length, uint32_t usage, uint32_t format, Pool pool,
                                     std::shared_ptr<DeviceShared> shared) {
    auto* vb = new VertexBuffer9();
    vb->desc_.usage = usage;
    vb->desc_.pool = pool;
    vb->desc_.size = length;
    vb->desc_.format = format;
    vb->bytes_.assign(length, 0);
    if (pool != Pool::SystemMemory)
        vb->memory_ = std::make_unique<DeviceMemory>(std::move(shared), length, pool == Pool::Default);
    return vb;
}

Result VertexBuffer9::lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
    // The offset is checked first so that the subtraction cannot wrap. In a 100-byte buffer at
    // offset 60, a size of 50 exceeds the remaining 40 and is refused, while size 0 is accepted.
    if (!data || locked_ || offset > desc_.size || (size != 0 && size > desc_.size - offset))
        return result::kInvalidCall;
    const bool dynamic = (desc_.usage & usage::kDynamic) != 0;
    if ((flags & (lockflag::kDiscard | lockflag::kNoOverwrite)) && !dynamic)
        return result::kInvalidCall;
    // Counted after the checks, so refused locks leave no trace. A lock with both flags counts as
    // a discard.
    if (flags & lockflag::kDiscard)
        ++locks_.discard;
    else if (flags & lockflag::kNoOverwrite)
        ++locks_.noOverwrite;
    else
        ++locks_.plain;
    // Each kind of lock returns the same storage; a discard neither replaces nor clears it, so the
    // old contents remain.
    locked_ = true;
    *data = bytes_.data() + offset;
    return result::kOk;
}

Result VertexBuffer9::unlock() {
    if (!locked_)
        return result::kInvalidCall;
    locked_ = false;
    return result::kOk;
}

Result VertexBuffer9::getDesc(VertexBufferDesc* desc) const {
    if (!desc)
        return result::kInvalidCall;
    *desc = desc_;
    return result::kOk;
}

// ---- Query9 ----

Result Query9::issue(uint32_t flags) {
    if (!(flags & issueflag::kEnd))
        return result::kInvalidCall;
    // Issuing again restarts the wait with the fault's current poll count.
    issued_ = true;
    busyPolls_ = adapter().faults.busyQueryPolls;
    return result::kOk;
}

Result Query9::getData(void* data, uint32_t size, uint32_t) {
    if (!issued_)
        return result::kInvalidCall;
    if (adapter().condition != DeviceCondition::Usable)
        return result::kDeviceLost;
    // With two busy polls set, the first two calls return kFalse and the third succeeds. A lost
    // device is reported before this and uses up no poll.
    if (busyPolls_ > 0) {
        --busyPolls_;
        return result::kFalse;
    }
    // A null or too small buffer is left unwritten, yet the call still reports completion. The
    // query stays issued, so it can be asked again.
    if (data && size >= sizeof(int32_t)) {
        const int32_t done = 1;
        std::memcpy(data, &done, sizeof done);
    }
    return result::kOk;
}

} // namespace plat::softgpu
