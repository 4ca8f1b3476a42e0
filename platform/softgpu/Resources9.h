#pragma once

#include "platform/softgpu/Types9.h"

#include <memory>
#include <vector>

// The device objects of the Direct3D-9-shaped face: reference-counted like
// the interface the engine was written against (every getter that hands out
// an object adds a reference the caller releases).
namespace plat::softgpu {

class Texture9;

// What a device and its objects share, so that objects released after the
// device still find their accounting.
struct DeviceShared {
    uint64_t videoBytes = 0;    // render targets, depth buffers, vertex buffers, resident textures
    int defaultPoolObjects = 0; // objects a reset requires released
};

class Unknown {
public:
    virtual uint32_t addRef();
    virtual uint32_t release();
    uint32_t referenceCount() const { return refs_; }

protected:
    Unknown() = default;
    virtual ~Unknown() = default;
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;

private:
    uint32_t refs_ = 1;
};

// Charges device memory to the device for the object's life.
class DeviceMemory {
public:
    DeviceMemory() = default;
    DeviceMemory(std::shared_ptr<DeviceShared> shared, uint64_t bytes, bool defaultPool);
    ~DeviceMemory();
    DeviceMemory(const DeviceMemory&) = delete;
    DeviceMemory& operator=(const DeviceMemory&) = delete;

private:
    std::shared_ptr<DeviceShared> shared_;
    uint64_t bytes_ = 0;
    bool defaultPool_ = false;
};

class Surface9 final : public Unknown {
public:
    // A level of a texture shares the texture's references.
    uint32_t addRef() override;
    uint32_t release() override;

    Result getDesc(SurfaceDesc* desc) const;
    Result lockRect(LockedRect* locked, const Rect* rect, uint32_t flags);
    Result unlockRect();

    // ---- device side ----
    static Surface9* create(const SurfaceDesc& desc, Texture9* container, std::shared_ptr<DeviceShared> shared);
    const SurfaceDesc& desc() const { return desc_; }
    bool isRenderTarget() const { return (desc_.usage & usage::kRenderTarget) != 0; }
    bool isDepth() const { return (desc_.usage & usage::kDepthStencil) != 0; }
    bool lockable() const { return lockableTarget_ || (!isRenderTarget() && !isDepth()); }
    // A swap chain made with a lockable back buffer lets its render target
    // be locked: the locked rectangle is stored in the format's layout and,
    // unless locked read-only, read back into the target at unlock.
    void setLockableTarget(bool on) { lockableTarget_ = on && isRenderTarget(); }
    // Locks of a lockable render target so far, of part of it and of all.
    uint32_t partialLocks() const { return partialLocks_; }
    uint32_t wholeLocks() const { return wholeLocks_; }
    ColorBuffer colorBuffer();
    DepthBuffer depthBuffer();
    // The pixels as they stand: whoever reads a render target's waits
    // for the queued drawing first (finishQueuedDrawing).
    const std::vector<Argb>& colors() const { return colors_; }
    // Stores colours in the surface's own layout (a read-back target).
    void storeColors(const std::vector<Argb>& colors);
    int pitchBytes() const { return pitch_; }

private:
    friend class Texture9;
    Surface9() = default;
    // Where a lockable surface keeps the layout a lock hands out. Texture
    // levels are sampled from colors_, so a second full copy of their texels
    // is kept only where nothing else can stand in for it.
    enum class Layout {
        Own,        // bytes_ always (surfaces outside a texture)
        InColors,   // A8R8G8B8 levels: the layout is colors_ byte for byte
        WhileLocked // other levels: bytes_ rebuilt from colors_ at a lock
    };
    uint8_t* layoutBytes(); // the stored layout, rebuilt first when dropped
    void refreshColors();   // decodes the stored bytes for sampling
    void storeTargetRect(const Rect& r);
    void loadTargetRect(const Rect& r);

    SurfaceDesc desc_;
    Texture9* container_ = nullptr;
    int pitch_ = 0;
    Layout layout_ = Layout::Own;
    std::vector<uint8_t> bytes_; // lockable surfaces: the stored layout (see Layout)
    std::vector<Argb> colors_;   // render targets: the pixels; textures: what the sampler reads
    std::vector<float> depth_;
    bool locked_ = false;
    bool readOnlyLock_ = false;
    bool lockableTarget_ = false;
    Rect lockedRect_;
    uint32_t partialLocks_ = 0, wholeLocks_ = 0;
    std::unique_ptr<DeviceMemory> memory_;
};

class Texture9 final : public Unknown {
public:
    uint32_t getLevelCount() const { return uint32_t(levels_.size()); }
    Result getLevelDesc(uint32_t level, SurfaceDesc* desc) const;
    Result getSurfaceLevel(uint32_t level, Surface9** surface);
    Result lockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    Result unlockRect(uint32_t level);

    // ---- device side ----
    static Texture9* create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                            std::shared_ptr<DeviceShared> shared);
    Surface9* level(uint32_t i) { return levels_[i].get(); }
    const TextureView& view();
    void invalidateView() {
        viewValid_ = false;
        alphaCells_.clear();
    }

private:
    Texture9() = default;
    std::vector<std::unique_ptr<Surface9>> levels_;
    TextureView view_;
    std::vector<AlphaCell> cells_; // what view_.cells points at
    bool viewValid_ = false;
    AlphaCells alphaCells_;
    std::unique_ptr<DeviceMemory> memory_;
};

struct LockCounts {
    uint32_t discard = 0, noOverwrite = 0, plain = 0;
};

class VertexBuffer9 final : public Unknown {
public:
    Result lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result unlock();
    Result getDesc(VertexBufferDesc* desc) const;

    // ---- device side ----
    static VertexBuffer9* create(uint32_t length, uint32_t usage, uint32_t format, Pool pool,
                                 std::shared_ptr<DeviceShared> shared);
    const uint8_t* data() const { return bytes_.data(); }
    uint32_t size() const { return desc_.size; }
    bool locked() const { return locked_; }
    const LockCounts& lockCounts() const { return locks_; }

private:
    VertexBuffer9() = default;
    VertexBufferDesc desc_;
    std::vector<uint8_t> bytes_;
    bool locked_ = false;
    LockCounts locks_;
    std::unique_ptr<DeviceMemory> memory_;
};

// An event query: the device draws synchronously, so an issued event is
// complete at once unless a test asks it to stay busy for a few polls.
class Query9 final : public Unknown {
public:
    Result issue(uint32_t flags);
    Result getData(void* data, uint32_t size, uint32_t flags);

    static Query9* create() { return new Query9(); }

private:
    Query9() = default;
    bool issued_ = false;
    int busyPolls_ = 0;
};

// The device runs no shader programs; this type exists so that the engine
// can bind "no shader".
class PixelShader9 final : public Unknown {};

} // namespace plat::softgpu
