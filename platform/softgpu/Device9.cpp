/*
 * Runs the fixed-function device: setters store states, bindings and matrices, and draw() turns
 * them into a GeometryState and a PixelPipeline for drawPrimitives. That translation is cached; a
 * setter whose value goes into it clears stateValid_, and the next draw rebuilds it, so a newly
 * added state must do the same. create() and reset() both go through buildSwapChain, which
 * replaces the swap chain's surfaces and restores the default states. Loss is read from the shared
 * adapter's condition: valid draws and clears then succeed without effect, while present and
 * read-back fail.
 */
#include "platform/softgpu/Device9.h"

#include "platform/desktop/Display.h"
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"

#include <algorithm>
#include <cstring>

namespace plat::softgpu {

namespace {

// Replaces a counted reference held in a member. The new object gains its reference before the old
// one loses its own, so assigning the object already in the slot cannot drop its last reference in
// between. A null object just empties the slot.
template <typename T> void assign(T*& slot, T* object) {
    if (object)
        object->addRef();
    if (slot)
        slot->release();
    slot = object;
}

bool isPowerOfTwo(uint32_t v) {
    // Zero is not a power of two. For 64, 64 & 63 is 0 and passes; for 96, 96 & 95 leaves 64 and
    // fails.
    return v && !(v & (v - 1));
}

// These helpers turn raw state values into enum values when a pipeline is built. The setters store
// numbers unchecked, so a value out of range must fall back to something the rasteriser can
// handle: here 0 or 8 becomes SelectArg1.
StageOp stageOp(uint32_t v) {
    return (v >= 1 && v <= 7) ? StageOp(v) : StageOp::SelectArg1;
}
StageArg stageArg(uint32_t v) {
    return v <= 2 ? StageArg(v) : StageArg::Current;
}
Filter filter(uint32_t v) {
    // Values of 2 and above all become Linear.
    return v == 0 ? Filter::None : v == 1 ? Filter::Point : Filter::Linear;
}
Address address(uint32_t v) {
    return (v >= 1 && v <= 5) ? Address(v) : Address::Wrap;
}
Blend blend(uint32_t v) {
    return (v >= 1 && v <= 11) ? Blend(v) : Blend::One;
}

uint32_t& at(uint32_t* states, int count, int index, bool& ok) {
    // An index out of range yields this shared dummy, so the caller may write through the result
    // without harming a table. It must still report ok, since the dummy's contents mean nothing.
    static uint32_t dummy;
    ok = index >= 0 && index < count;
    return ok ? states[index] : dummy;
}

} // namespace

// The shared record goes to the textures, buffers and depth surfaces this device creates. Shared
// ownership lets it live on in an object that outlasts the device.
Device9::Device9() : shared_(std::make_shared<DeviceShared>()) {}

Device9::~Device9() {
    // The desktop mode is put back only if this device changed it.
    if (ownsDisplayMode_)
        desktop::changeDisplaySettings(nullptr);
    releaseBindings();
    assign(renderTarget_, static_cast<Surface9*>(nullptr));
    assign(backBuffer_, static_cast<Surface9*>(nullptr));
    assign(autoDepth_, static_cast<Surface9*>(nullptr));
}

Result Device9::refuse(Result r, const std::string& why) {
    lastFailure_ = why;
    return r;
}

bool Device9::lost() const {
    // NotReset counts as lost too: the display is back, but nothing is drawn until a reset
    // succeeds.
    return adapter().condition != DeviceCondition::Usable;
}

Result Device9::create(const CreationParameters& creation, PresentParameters* params, Device9** device) {
    if (!device || !params)
        return result::kInvalidCall;
    *device = nullptr;
    Adapter& a = adapter();
    if (creation.adapterOrdinal != 0 || creation.deviceType != DeviceType::Hardware)
        return result::kNotAvailable;
    // Exactly one of the three processing flags must be set: none of them, or two together,
    // matches no comparison below.
    const uint32_t vp =
        creation.behaviorFlags & (createflag::kSoftwareVertexProcessing | createflag::kHardwareVertexProcessing |
                                  createflag::kMixedVertexProcessing);
    if (vp != createflag::kSoftwareVertexProcessing && vp != createflag::kHardwareVertexProcessing &&
        vp != createflag::kMixedVertexProcessing)
        return result::kInvalidCall;
    // Mixed processing needs hardware transform as much as pure hardware processing does. Software
    // processing passes even when the adapter refuses hardware.
    if (vp != createflag::kSoftwareVertexProcessing &&
        (a.faults.refuseHardwareVertexProcessing || !(a.config.caps.deviceCaps & caps::kDevHardwareTransformAndLight)))
        return result::kNotAvailable;
    if (a.faults.createDeviceResult != result::kOk)
        return a.faults.createDeviceResult;
    // A condition of NotReset does not stop creation; a new device brings the condition back to
    // Usable below.
    if (a.condition == DeviceCondition::Lost)
        return result::kDeviceLost;
    auto* d = new Device9();
    d->creation_ = creation;
    const Result r = d->buildSwapChain(*params);
    if (failed(r)) {
        // Drops the only reference to the half-made device; *device is still null for the caller.
        d->release();
        return r;
    }
    *params = d->params_;
    // The caller's parameters have just been overwritten with the ones in effect, such as a
    // display format filled in for Unknown. The display is switched last, so a failed creation
    // never changes the desktop mode.
    d->takeDisplayMode();
    a.condition = DeviceCondition::Usable;
    *device = d;
    return result::kOk;
}

Result Device9::buildSwapChain(const PresentParameters& requested) {
    const Adapter& a = adapter();
    PresentParameters p = requested;
    // Only a windowed chain may leave the format open. A full-screen one asking for Unknown goes
    // on to the format check as it is.
    if (p.backBufferFormat == Format::Unknown && p.windowed)
        p.backBufferFormat = a.config.displayMode.format;
    if (p.backBufferWidth == 0 || p.backBufferHeight == 0 || p.backBufferCount > 1)
        return refuse(result::kInvalidCall, "back buffer size or count");
    if (!contains(a.config.displayFormats, p.backBufferFormat))
        return refuse(result::kInvalidCall, "back buffer format");
    if (p.enableAutoDepthStencil && !contains(a.config.depthFormats, p.autoDepthStencilFormat))
        return refuse(result::kInvalidCall, "depth format");
    // A count of 0 or 1 gives one back buffer, and the parameters report 1. The checks are over at
    // this point, so a refused request has replaced neither the surfaces nor params_.
    p.backBufferCount = 1;
    assign(backBuffer_, static_cast<Surface9*>(nullptr));
    assign(autoDepth_, static_cast<Surface9*>(nullptr));
    SurfaceDesc d;
    d.format = p.backBufferFormat;
    d.usage = usage::kRenderTarget;
    d.width = p.backBufferWidth;
    d.height = p.backBufferHeight;
    // The slot was emptied above, so the reference that comes with creation is stored directly;
    // going through assign would add a second one that nobody releases.
    backBuffer_ = Surface9::create(d, nullptr, nullptr); // the swap chain's own, not charged
    if (p.enableAutoDepthStencil) {
        d.format = p.autoDepthStencilFormat;
        d.usage = usage::kDepthStencil;
        autoDepth_ = Surface9::create(d, nullptr, nullptr);
    }
    params_ = p;
    // The target and depth bindings take references of their own, on top of those in backBuffer_
    // and autoDepth_. reset must therefore drop the bindings before it can tell whether a caller
    // holds a surface.
    assign(renderTarget_, backBuffer_);
    assign(depthStencil_, autoDepth_);
    // Must follow the assignments above: the defaults read params_ for the viewport and autoDepth_
    // for the depth test.
    setDefaultStates();
    return result::kOk;
}

// A full-screen swap chain owns the display: the display is switched to
// the back buffer's size, so that the device's window covers the whole
// screen and its frames fill it. A windowed one (and the device's end)
// gives the desktop its own mode back.
void Device9::takeDisplayMode() {
    if (!params_.windowed) {
        desktop::DisplayMode mode;
        mode.width = int(params_.backBufferWidth);
        mode.height = int(params_.backBufferHeight);
        // Four bytes per pixel give a 32-bit mode, two give a 16-bit one.
        mode.bitsPerPixel = 8 * bytesPerPixel(params_.backBufferFormat);
        mode.frequency = int(params_.fullScreenRefreshRate);
        // Remembers whether the switch worked, so that the mode is given back later only if it was
        // taken.
        ownsDisplayMode_ = desktop::changeDisplaySettings(&mode);
    } else if (ownsDisplayMode_) {
        desktop::changeDisplaySettings(nullptr);
        ownsDisplayMode_ = false;
    }
}

void Device9::setDefaultStates() {
    std::fill(std::begin(renderStates_), std::end(renderStates_), 0u);
    auto rs = [&](RenderState s, uint32_t v) { renderStates_[int(s)] = v; };
    // Depth testing starts enabled only when the swap chain came with its own depth surface.
    rs(RenderState::ZEnable, autoDepth_ ? 1 : 0);
    rs(RenderState::FillMode, 3);
    rs(RenderState::ShadeMode, 2);
    rs(RenderState::ZWriteEnable, kTrue);
    rs(RenderState::SrcBlend, uint32_t(Blend::One));
    rs(RenderState::DestBlend, uint32_t(Blend::Zero));
    rs(RenderState::CullMode, uint32_t(Cull::CounterClockwise));
    rs(RenderState::ZFunc, uint32_t(Compare::LessEqual));
    rs(RenderState::Lighting, kTrue);
    rs(RenderState::ColorVertex, kTrue);
    rs(RenderState::DiffuseMaterialSource, 1);
    for (int s = 0; s < kTextureStages; ++s) {
        uint32_t* st = stageStates_[s];
        std::fill(st, st + kStageStateCount, 0u);
        // Stage 0 multiplies the texture's colour by the current colour and takes alpha from the
        // texture. The later stages start disabled, and each stage starts with the coordinate set
        // of its own number.
        st[int(StageState::ColorOp)] = uint32_t(s == 0 ? StageOp::Modulate : StageOp::Disable);
        st[int(StageState::ColorArg1)] = uint32_t(StageArg::Texture);
        st[int(StageState::ColorArg2)] = uint32_t(StageArg::Current);
        st[int(StageState::AlphaOp)] = uint32_t(s == 0 ? StageOp::SelectArg1 : StageOp::Disable);
        st[int(StageState::AlphaArg1)] = uint32_t(StageArg::Texture);
        st[int(StageState::AlphaArg2)] = uint32_t(StageArg::Current);
        st[int(StageState::TexCoordIndex)] = uint32_t(s);
        uint32_t* sm = samplerStates_[s];
        std::fill(sm, sm + kSamplerStateCount, 0u);
        sm[int(SamplerState::AddressU)] = sm[int(SamplerState::AddressV)] = sm[int(SamplerState::AddressW)] =
            uint32_t(Address::Wrap);
        sm[int(SamplerState::MagFilter)] = sm[int(SamplerState::MinFilter)] = uint32_t(Filter::Point);
        sm[int(SamplerState::MipFilter)] = uint32_t(Filter::None);
    }
    world_ = view_ = projection_ = Matrix{};
    transformValid_ = false;
    viewport_ = Viewport{0, 0, int(params_.backBufferWidth), int(params_.backBufferHeight), 0, 1};
    material_ = Material{};
    for (int i = 0; i < kLights; ++i) {
        lights_[i] = Light{};
        lightEnabled_[i] = false;
    }
    fvf_ = 0;
    inScene_ = false;
    // The tables were written directly and not through setState, so the cached pipeline has to be
    // invalidated by hand.
    stateValid_ = false;
}

void Device9::releaseBindings() {
    // The cached pipeline can point at the textures and the depth surface released here, so it
    // must not be used again before a rebuild.
    stateValid_ = false;
    for (Texture9*& t : textures_)
        assign(t, static_cast<Texture9*>(nullptr));
    assign(stream_, static_cast<VertexBuffer9*>(nullptr));
    assign(depthStencil_, static_cast<Surface9*>(nullptr));
    assign(pixelShader_, static_cast<PixelShader9*>(nullptr));
}

// ---- device state ----

Result Device9::testCooperativeLevel() const {
    switch (adapter().condition) {
    case DeviceCondition::Lost:
        return result::kDeviceLost;
    case DeviceCondition::NotReset:
        return result::kDeviceNotReset;
    default:
        return result::kOk;
    }
}

Result Device9::reset(PresentParameters* params) {
    if (!params)
        return result::kInvalidCall;
    Adapter& a = adapter();
    // While another program owns the display nothing is touched: bindings, states and swap chain
    // stay as they are.
    if (a.condition == DeviceCondition::Lost)
        return result::kDeviceLost;
    if (a.faults.failResets > 0) {
        // Each injected failure is used up by one call, so a count of 2 fails two resets and lets
        // the third go on.
        --a.faults.failResets;
        a.condition = DeviceCondition::NotReset;
        return refuse(result::kDeviceLost, "reset fault");
    }
    // The device's own references go first. An object the caller has already released but left
    // bound would otherwise still be alive and block the reset. After this, a count above 1 on a
    // swap chain surface means somebody outside holds it: 1 is the device's slot, and a caller's
    // getBackBuffer makes it 2.
    releaseBindings();
    assign(renderTarget_, static_cast<Surface9*>(nullptr));
    // Every device-memory object must be gone, and nobody may hold on to
    // the swap chain's surfaces: they are rebuilt.
    const bool swapChainHeld =
        (backBuffer_ && backBuffer_->referenceCount() > 1) || (autoDepth_ && autoDepth_->referenceCount() > 1);
    if (shared_->defaultPoolObjects > 0 || swapChainHeld) {
        a.condition = DeviceCondition::NotReset;
        // The target was unbound above only for the reference check. The old back buffer is still
        // there and is bound again, because the drawing calls use renderTarget_ without a null
        // test. The textures, vertex buffer and depth binding stay released.
        assign(renderTarget_, backBuffer_);
        stateValid_ = false;
        return refuse(result::kInvalidCall, std::to_string(shared_->defaultPoolObjects) +
                                                " device-memory objects alive" +
                                                (swapChainHeld ? ", swap chain surface held" : ""));
    }
    const Result r = buildSwapChain(*params);
    if (failed(r)) {
        a.condition = DeviceCondition::NotReset;
        return r;
    }
    *params = params_;
    // Also covers a change from full screen to windowed, where the desktop gets its own mode back.
    takeDisplayMode();
    a.condition = DeviceCondition::Usable;
    ++stats_.resets;
    return result::kOk;
}

Result Device9::present() {
    if (lost())
        return result::kDeviceLost;
    frameDrawn();
    Frame frame;
    frame.width = int(backBuffer_->desc().width);
    frame.height = int(backBuffer_->desc().height);
    // Rows follow one another without padding, so the pitch, counted in pixels here, equals the
    // width.
    frame.pitch = frame.width;
    // Shows the back buffer even if another target is bound. The target receives a pointer into
    // the surface's own pixels, not a copy.
    frame.pixels = backBuffer_->colors().data();
    // The focus window given at creation stands in when the parameters name no device window.
    frame.window = params_.deviceWindow ? params_.deviceWindow : creation_.focusWindow;
    presentTarget().presentFrame(frame);
    ++stats_.presents;
    return result::kOk;
}

uint32_t Device9::getAvailableTextureMem() const {
    return adapter().config.availableTextureMemory;
}

Result Device9::getDeviceCaps(Caps* caps) const {
    if (!caps)
        return result::kInvalidCall;
    // An injected result is returned before the caller's structure is written.
    if (adapter().faults.deviceCapsResult != result::kOk)
        return adapter().faults.deviceCapsResult;
    *caps = adapter().config.caps;
    return result::kOk;
}

Result Device9::getCreationParameters(CreationParameters* params) const {
    if (!params)
        return result::kInvalidCall;
    *params = creation_;
    return result::kOk;
}

// ---- scene, targets and clearing ----

Result Device9::beginScene() {
    if (inScene_)
        return refuse(result::kInvalidCall, "scene already begun");
    inScene_ = true;
    return result::kOk;
}

Result Device9::endScene() {
    if (!inScene_)
        return refuse(result::kInvalidCall, "no scene begun");
    inScene_ = false;
    return result::kOk;
}

Result Device9::clear(uint32_t rectCount, const Rect* rects, uint32_t flags, Argb color, float z, uint32_t) {
    // Tested before anything is cleared, so asking for colour and depth without a depth surface
    // leaves the colour alone too. This is refused even while the device is lost.
    if ((flags & clearflag::kZBuffer) && !depthStencil_)
        return refuse(result::kInvalidCall, "no depth buffer to clear");
    if (lost())
        return result::kOk;
    ++stats_.clears;
    // A clear without rectangles covers the viewport, not the whole target.
    const PixelRect vp{viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height};
    auto clearArea = [&](PixelRect r) {
        if (flags & clearflag::kTarget)
            clearColor(renderTarget_->colorBuffer(), r, color, true);
        if (flags & clearflag::kZBuffer)
            clearDepth(depthStencil_->depthBuffer(), r, z);
    };
    if (rectCount == 0 || !rects) {
        clearArea(vp);
        return result::kOk;
    }
    // Each rectangle is cut to the viewport. In a 640 by 480 viewport at the origin, (600, 400,
    // 700, 500) clears (600, 400, 640, 480).
    for (uint32_t i = 0; i < rectCount; ++i)
        clearArea(PixelRect{std::max(vp.left, rects[i].left), std::max(vp.top, rects[i].top),
                            std::min(vp.right, rects[i].right), std::min(vp.bottom, rects[i].bottom)});
    return result::kOk;
}

Result Device9::setViewport(const Viewport& viewport) {
    const SurfaceDesc& d = renderTarget_->desc();
    // The signs are tested first, so the casts to unsigned never see a negative part. On a target
    // 640 wide, x 600 with width 64 ends at 664 and is refused, and the old viewport stays.
    if (viewport.x < 0 || viewport.y < 0 || viewport.width <= 0 || viewport.height <= 0 ||
        uint32_t(viewport.x + viewport.width) > d.width || uint32_t(viewport.y + viewport.height) > d.height ||
        viewport.minZ < 0 || viewport.maxZ > 1 || viewport.minZ > viewport.maxZ)
        return refuse(result::kInvalidCall, "viewport outside the render target");
    viewport_ = viewport;
    stateValid_ = false;
    return result::kOk;
}

Result Device9::getViewport(Viewport* viewport) const {
    if (!viewport)
        return result::kInvalidCall;
    *viewport = viewport_;
    return result::kOk;
}

Result Device9::getBackBuffer(uint32_t swapChain, uint32_t index, Surface9** surface) {
    if (!surface || swapChain != 0 || index != 0)
        return result::kInvalidCall;
    // The caller receives a reference and must release it; one still held makes the next reset
    // fail.
    backBuffer_->addRef();
    *surface = backBuffer_;
    return result::kOk;
}

Result Device9::getDepthStencilSurface(Surface9** surface) {
    if (!surface)
        return result::kInvalidCall;
    *surface = nullptr;
    // Having no depth surface is a normal state, reported as kNotFound with a null surface and
    // without recording a failure.
    if (!depthStencil_)
        return result::kNotFound;
    depthStencil_->addRef();
    *surface = depthStencil_;
    return result::kOk;
}

Result Device9::setRenderTarget(uint32_t index, Surface9* surface) {
    if (index != 0 || !surface || !surface->isRenderTarget())
        return refuse(result::kInvalidCall, "render target");
    // Takes a reference, so the surface lives at least as long as it is bound. Callers that want a
    // smaller viewport must set it after the target, since the line below replaces it.
    assign(renderTarget_, surface);
    stateValid_ = false;
    // A new target gets a viewport covering all of it.
    viewport_ = Viewport{0, 0, int(surface->desc().width), int(surface->desc().height), 0, 1};
    return result::kOk;
}

Result Device9::getRenderTarget(uint32_t index, Surface9** surface) {
    if (index != 0 || !surface)
        return result::kInvalidCall;
    renderTarget_->addRef();
    *surface = renderTarget_;
    return result::kOk;
}

Result Device9::setDepthStencilSurface(Surface9* surface) {
    if (surface && !surface->isDepth())
        return refuse(result::kInvalidCall, "not a depth surface");
    // Null is allowed and unbinds depth: later draws then run without a depth test, whatever
    // ZEnable says.
    assign(depthStencil_, surface);
    stateValid_ = false;
    return result::kOk;
}

Result Device9::getRenderTargetData(Surface9* rt, Surface9* dest) {
    // Size and format must match exactly, because the pixels are stored as one block with no
    // scaling or conversion.
    if (!rt || !dest || !rt->isRenderTarget() || dest->desc().pool != Pool::SystemMemory ||
        rt->desc().width != dest->desc().width || rt->desc().height != dest->desc().height ||
        rt->desc().format != dest->desc().format)
        return refuse(result::kInvalidCall, "render target read-back");
    if (lost())
        return result::kDeviceLost;
    // Deferred sprites may still be waiting for the target; they have to land before its pixels
    // are read.
    finishQueuedDrawing();
    dest->storeColors(rt->colors());
    return result::kOk;
}

// ---- resources ----

Result Device9::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t use, Format format, Pool pool,
                              Texture9** texture) {
    if (!texture)
        return result::kInvalidCall;
    *texture = nullptr;
    const Adapter& a = adapter();
    const Caps& caps = a.config.caps;
    const bool renderTarget = (use & usage::kRenderTarget) != 0;
    if (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight)
        return refuse(result::kInvalidCall, "texture size");
    if (((caps.textureCaps & caps::kTextureSquareOnly) && width != height) ||
        ((caps.textureCaps & caps::kTexturePow2) && (!isPowerOfTwo(width) || !isPowerOfTwo(height))))
        return refuse(result::kInvalidCall, "texture shape");
    if (!isColorFormat(format) || (use & usage::kDepthStencil))
        return refuse(result::kInvalidCall, "texture format");
    if (renderTarget) {
        if (pool != Pool::Default || !contains(a.config.renderTargetFormats, format))
            return refuse(result::kInvalidCall, "render-target format or pool");
        // A render target gets a single level, whatever the caller asked for.
        levels = 1;
    } else if (pool != Pool::SystemMemory && !contains(a.config.textureFormats, format)) {
        // A system-memory texture skips the adapter's format list and needs nothing more than a
        // colour format.
        return refuse(result::kInvalidCall, "texture format");
    }
    if (renderTarget) {
        Adapter& mutableAdapter = adapter();
        // Computed in 64 bits, so that large sizes cannot wrap. An 800 by 600 target at four bytes
        // per pixel takes 1,920,000 bytes.
        const uint64_t bytes = uint64_t(width) * height * bytesPerPixel(format);
        if (mutableAdapter.faults.failRenderTargets > 0) {
            --mutableAdapter.faults.failRenderTargets;
            return result::kOutOfVideoMemory;
        }
        // A limit of 0 means no limit. With a limit of 4,000,000 and 3,000,000 bytes in use, that
        // target would not fit. Textures that are not render targets are not tested against the
        // limit here.
        if (a.config.videoMemoryLimit && shared_->videoBytes + bytes > a.config.videoMemoryLimit)
            return result::kOutOfVideoMemory;
    }
    *texture = Texture9::create(width, height, levels, use, format, pool, shared_);
    return result::kOk;
}

Result Device9::createDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multiSample,
                                          uint32_t, bool, Surface9** surface) {
    if (!surface)
        return result::kInvalidCall;
    *surface = nullptr;
    const Adapter& a = adapter();
    if (width == 0 || height == 0 || multiSample != 0 || !contains(a.config.depthFormats, format))
        return refuse(result::kInvalidCall, "depth surface");
    const uint64_t bytes = uint64_t(width) * height * bytesPerPixel(format);
    // The same limit test as for render targets, but the failRenderTargets fault does not apply to
    // depth surfaces.
    if (a.config.videoMemoryLimit && shared_->videoBytes + bytes > a.config.videoMemoryLimit)
        return result::kOutOfVideoMemory;
    SurfaceDesc d;
    d.format = format;
    d.usage = usage::kDepthStencil;
    d.width = width;
    d.height = height;
    *surface = Surface9::create(d, nullptr, shared_);
    return result::kOk;
}

Result Device9::createVertexBuffer(uint32_t length, uint32_t use, uint32_t format, Pool pool, VertexBuffer9** buffer) {
    if (!buffer)
        return result::kInvalidCall;
    *buffer = nullptr;
    VertexLayout layout;
    // The decoded layout is thrown away: decoding only proves that the format is usable. Format 0
    // means the buffer states none, and draws go by setFVF anyway.
    if (length == 0 || (format != 0 && !decodeVertexFormat(format, layout)))
        return refuse(result::kInvalidCall, "vertex buffer");
    const uint64_t limit = adapter().config.videoMemoryLimit;
    // System-memory buffers take no device memory and pass whatever the limit is.
    if (pool != Pool::SystemMemory && limit && shared_->videoBytes + length > limit)
        return result::kOutOfVideoMemory;
    *buffer = VertexBuffer9::create(length, use, format, pool, shared_);
    return result::kOk;
}

Result Device9::createQuery(QueryType type, Query9** query) {
    if (type != QueryType::Event)
        return result::kNotAvailable;
    // A null pointer is allowed and only asks whether event queries are supported.
    if (query)
        *query = Query9::create();
    return result::kOk;
}

Result Device9::createPixelShader(const uint32_t*, PixelShader9** shader) {
    if (shader)
        *shader = nullptr;
    return result::kNotAvailable;
}

// ---- fixed-function state ----

void Device9::setState(uint32_t& slot, uint32_t value) {
    // Setting a state to the value it has leaves what draws use as it is.
    stateValid_ = stateValid_ && slot == value;
    // Stored after the comparison above. Once stateValid_ is false it stays false until a draw
    // rebuilds the pipeline, so changing a value and setting it back still costs one rebuild.
    slot = value;
}

Result Device9::setRenderState(RenderState state, uint32_t value) {
    bool ok;
    // An index out of range writes to the dummy slot: the table stays intact, the call is still
    // counted, and the caller gets kInvalidCall.
    setState(at(renderStates_, kRenderStateCount, int(state), ok), value);
    ++stats_.renderStateCalls;
    return ok ? result::kOk : result::kInvalidCall;
}

Result Device9::getRenderState(RenderState state, uint32_t* value) const {
    if (!value || int(state) < 0 || int(state) >= kRenderStateCount)
        return result::kInvalidCall;
    *value = renderStates_[int(state)];
    return result::kOk;
}

Result Device9::setTextureStageState(uint32_t stage, StageState state, uint32_t value) {
    if (stage >= kTextureStages)
        return result::kInvalidCall;
    bool ok;
    setState(at(stageStates_[stage], kStageStateCount, int(state), ok), value);
    ++stats_.stageStateCalls;
    return ok ? result::kOk : result::kInvalidCall;
}

Result Device9::getTextureStageState(uint32_t stage, StageState state, uint32_t* value) const {
    if (!value || stage >= kTextureStages || int(state) < 0 || int(state) >= kStageStateCount)
        return result::kInvalidCall;
    *value = stageStates_[stage][int(state)];
    return result::kOk;
}

Result Device9::setSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    if (sampler >= kTextureStages)
        return result::kInvalidCall;
    bool ok;
    setState(at(samplerStates_[sampler], kSamplerStateCount, int(state), ok), value);
    ++stats_.samplerStateCalls;
    return ok ? result::kOk : result::kInvalidCall;
}

Result Device9::getSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) const {
    if (!value || sampler >= kTextureStages || int(state) < 0 || int(state) >= kSamplerStateCount)
        return result::kInvalidCall;
    *value = samplerStates_[sampler][int(state)];
    return result::kOk;
}

Result Device9::setTexture(uint32_t stage, Texture9* texture) {
    if (stage >= kTextureStages)
        return result::kInvalidCall;
    // Compared before assign overwrites the slot. Binding the same texture again keeps the cached
    // pipeline; changed texels are picked up in draw instead.
    stateValid_ = stateValid_ && textures_[stage] == texture;
    assign(textures_[stage], texture);
    ++stats_.textureCalls;
    return result::kOk;
}

Result Device9::setTransform(TransformKind kind, const Matrix& matrix) {
    ++stats_.transformCalls;
    switch (kind) {
    case TransformKind::World:
        world_ = matrix;
        break;
    case TransformKind::View:
        view_ = matrix;
        break;
    case TransformKind::Projection:
        projection_ = matrix;
        break;
    default:
        return result::kInvalidCall;
    }
    // Two flags, because the matrix product is worked out again only when a matrix changes, while
    // stateValid_ also falls for many states that leave the product alone.
    transformValid_ = false;
    stateValid_ = false;
    return result::kOk;
}

Result Device9::getTransform(TransformKind kind, Matrix* matrix) const {
    if (!matrix)
        return result::kInvalidCall;
    switch (kind) {
    case TransformKind::World:
        *matrix = world_;
        return result::kOk;
    case TransformKind::View:
        *matrix = view_;
        return result::kOk;
    case TransformKind::Projection:
        *matrix = projection_;
        return result::kOk;
    }
    return result::kInvalidCall;
}

Result Device9::setMaterial(const Material& material) {
    material_ = material;
    stateValid_ = false;
    return result::kOk;
}

Result Device9::setLight(uint32_t index, const Light& light) {
    if (index >= kLights)
        return result::kInvalidCall;
    lights_[index] = light;
    return result::kOk;
}

Result Device9::lightEnable(uint32_t index, bool enable) {
    if (index >= kLights)
        return result::kInvalidCall;
    lightEnabled_[index] = enable;
    return result::kOk;
}

Result Device9::setPixelShader(PixelShader9* shader) {
    assign(pixelShader_, shader);
    return result::kOk;
}

Result Device9::setPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) {
    if (!data || start + count > 32)
        return result::kInvalidCall;
    // Each constant is four floats, so start and count are in groups of four and the last group is
    // number 31.
    std::memcpy(shaderConstants_[start], data, size_t(count) * 4 * sizeof(float));
    return result::kOk;
}

// ---- drawing ----

Result Device9::setFVF(uint32_t format) {
    // Not checked here; draw decodes the format and refuses one it cannot use. The vertex layout
    // is not part of the cached pipeline, so stateValid_ stays as it is.
    fvf_ = format;
    return result::kOk;
}

Result Device9::setStreamSource(uint32_t stream, VertexBuffer9* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0)
        return result::kInvalidCall;
    // A null buffer unbinds the stream, after which drawPrimitive refuses to draw.
    assign(stream_, buffer);
    streamOffset_ = offset;
    streamStride_ = stride;
    return result::kOk;
}

void Device9::updateGeometry(GeometryState& g) const {
    // Most draws follow one another under the same transforms.
    if (!transformValid_) {
        // World is combined with view first, then the result with projection; the matrices do not
        // commute, so the order matters.
        transform_ = multiply(multiply(world_, view_), projection_);
        transformValid_ = true;
    }
    g.transform = transform_;
    g.viewport = viewport_;
    // Raw state values can be anything, so they are clamped to the enum's range: 0 becomes 1, and
    // 7 becomes 3.
    g.cull = Cull(std::clamp<uint32_t>(renderStates_[int(RenderState::CullMode)], 1, 3));
    g.lighting = renderStates_[int(RenderState::Lighting)] != 0;
    g.colorVertex = renderStates_[int(RenderState::ColorVertex)] != 0;
    g.ambient = renderStates_[int(RenderState::Ambient)];
    g.material = MaterialValues{material_.diffuse, material_.ambient, material_.specular, material_.emissive};
}

bool Device9::updatePipeline(PixelPipeline& pipe, StageSetup stages[kStages]) {
    // Drawing is cut to the viewport, with right and bottom exclusive.
    pipe.scissor = PixelRect{viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height};
    // Every way to read or change a target or texture waits for the
    // sprites, so they may be drawn later.
    pipe.deferAddedLight = true;
    pipe.blend = renderStates_[int(RenderState::AlphaBlendEnable)] != 0;
    pipe.src = blend(renderStates_[int(RenderState::SrcBlend)]);
    pipe.dst = blend(renderStates_[int(RenderState::DestBlend)]);
    // The state alone is not enough: without a depth surface the test is switched off.
    pipe.depthTest = renderStates_[int(RenderState::ZEnable)] != 0 && depthStencil_;
    pipe.depthWrite = renderStates_[int(RenderState::ZWriteEnable)] != 0;
    pipe.depthFunc = Compare(std::clamp<uint32_t>(renderStates_[int(RenderState::ZFunc)], 1, 8));
    for (int s = 0; s < kStages; ++s) {
        const uint32_t* st = stageStates_[s];
        const uint32_t* sm = samplerStates_[s];
        StageSetup& out = stages[s];
        out.colorOp = stageOp(st[int(StageState::ColorOp)]);
        out.alphaOp = stageOp(st[int(StageState::AlphaOp)]);
        out.colorArg1 = stageArg(st[int(StageState::ColorArg1)]);
        out.colorArg2 = stageArg(st[int(StageState::ColorArg2)]);
        out.alphaArg1 = stageArg(st[int(StageState::AlphaArg1)]);
        out.alphaArg2 = stageArg(st[int(StageState::AlphaArg2)]);
        // Only the low three bits choose the coordinate set, so the index stays between 0 and 7
        // whatever else the value holds.
        out.texCoordIndex = int(st[int(StageState::TexCoordIndex)] & 7);
        out.sampler.mag = filter(sm[int(SamplerState::MagFilter)]);
        out.sampler.min = filter(sm[int(SamplerState::MinFilter)]);
        out.sampler.mip = filter(sm[int(SamplerState::MipFilter)]);
        out.sampler.u = address(sm[int(SamplerState::AddressU)]);
        out.sampler.v = address(sm[int(SamplerState::AddressV)]);
        Texture9* t = textures_[s];
        // Returning here leaves the pipeline half filled, which is harmless as long as the caller
        // skips drawing on false.
        if (t && t->level(0) == renderTarget_)
            return false; // drawing a texture into itself draws nothing
        // The pipeline keeps a pointer to the texture's view, not a copy, so it is usable only
        // while the texture stays bound. Both setTexture and releaseBindings clear stateValid_
        // when a binding changes.
        out.texture = t ? &t->view() : nullptr;
        pipe.stages[s] = out;
    }
    return true;
}

Result Device9::draw(Primitive type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride) {
    // The last decoded format is kept along with whether it was usable, so repeated draws with one
    // format decode it once and a bad format fails again without decoding.
    if (fvf_ != decodedFormat_) {
        decodedFormat_ = fvf_;
        decodedUsable_ = decodeVertexFormat(fvf_, decoded_);
    }
    // Works on a copy because the stride is replaced below; writing that into decoded_ would spoil
    // the size test of the next draw with this format.
    VertexLayout layout = decoded_;
    // The caller's stride may be larger than the format needs, for vertices with extra data at the
    // end, but not smaller.
    if (!decodedUsable_ || stride < uint32_t(layout.stride) || int(type) < 1 || int(type) > 6)
        return refuse(result::kInvalidCall, "vertex format, stride or primitive type");
    // Bad arguments are refused even while lost, but an empty draw or one on a lost device
    // succeeds and is not counted.
    if (primitiveCount == 0 || lost())
        return result::kOk;
    // Only counted: a draw outside beginScene and endScene still goes ahead.
    if (!inScene_)
        ++stats_.drawsOutsideScene;
    ++stats_.drawCalls;
    stats_.primitives += primitiveCount;
    layout.stride = int(stride);
    // Draws mostly follow one another under the same states: the pipeline
    // is worked out again only after one of them changed.
    if (!stateValid_) {
        updateGeometry(geometry_);
        StageSetup stages[kStages];
        // The answer is cached with the pipeline, so a draw from a texture into itself stays
        // skipped until some state changes.
        drawable_ = updatePipeline(pipe_, stages);
        // The target and depth buffers change only with what clears
        // stateValid_ (a new target or depth surface, a reset); their pixels
        // stay where they are for a surface's life.
        target_ = renderTarget_->colorBuffer();
        depth_ = depthStencil_ ? depthStencil_->depthBuffer() : DepthBuffer{};
        // Points at members rather than locals, because the pipeline is used again by later draws.
        pipe_.target = &target_;
        pipe_.depth = depthStencil_ ? &depth_ : nullptr;
        static uint64_t versions = 0; // drawing happens on one thread
        // Each rebuild gets a new number, and since the counter is shared by all devices, no two
        // rebuilds carry the same one.
        pipe_.version = ++versions;
        stateValid_ = true;
    }
    if (!drawable_)
        return result::kOk;
    // The views stay where they are; their texels follow any upload since.
    for (int s = 0; s < kStages; ++s)
        if (textures_[s])
            textures_[s]->view();
    drawPrimitives(geometry_, pipe_, type, vertices, layout, int(primitiveCount));
    return result::kOk;
}

Result Device9::drawPrimitive(Primitive type, uint32_t startVertex, uint32_t primitiveCount) {
    if (!stream_ || stream_->locked())
        return refuse(result::kInvalidCall, "no usable vertex buffer");
    // Worked out in 64 bits so that a large start or count cannot wrap below the size. Two
    // triangles of a list from vertex 4 at stride 24 and offset 0 end at (4+6)*24 = 240, which a
    // 240-byte buffer just holds.
    const uint64_t end =
        streamOffset_ + (uint64_t(startVertex) + vertexCount(type, int(primitiveCount))) * streamStride_;
    if (end > stream_->size())
        return refuse(result::kInvalidCall, "draw past the vertex buffer");
    return draw(type, primitiveCount, stream_->data() + streamOffset_ + size_t(startVertex) * streamStride_,
                streamStride_);
}

Result Device9::drawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    if (!vertices)
        return result::kInvalidCall;
    // The result is kept until the stream is unbound, so the binding is dropped even when the draw
    // was refused. A null vertex pointer returns earlier and keeps the binding.
    const Result r = draw(type, primitiveCount, static_cast<const uint8_t*>(vertices), stride);
    // A user-pointer draw leaves no vertex buffer bound.
    assign(stream_, static_cast<VertexBuffer9*>(nullptr));
    // The caller must call setStreamSource again before the next drawPrimitive.
    streamOffset_ = streamStride_ = 0;
    return r;
}

} // namespace plat::softgpu
