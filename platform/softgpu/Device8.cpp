/*
 * Translates Direct3D-8-shaped calls into calls on an inner Device9, which keeps the states and
 * surfaces and does the drawing. What this layer adds is the older interface's parameter checks,
 * the split of stage states into sampler and stage states, and the rectangle copy. create() makes
 * the inner device first, then wraps it, and the wrapper holds that reference until it is
 * destroyed. Calls that record a refusal here clear lastFailure_ first, so lastFailure() falls
 * back to the inner device's reason when this layer has none.
 */
#include "platform/softgpu/Device8.h"

#include "platform/softgpu/Adapter.h"

#include <vector>

namespace plat::softgpu {

namespace {

// Where each filter and address state of this face lives on the device.
bool samplerStateOf(StageState8 state, SamplerState& out) {
    // When this returns false, out is left unset: the caller must test the result and pass the
    // state on as an ordinary stage state.
    switch (state) {
    case StageState8::AddressU:
        out = SamplerState::AddressU;
        return true;
    case StageState8::AddressV:
        out = SamplerState::AddressV;
        return true;
    case StageState8::MagFilter:
        out = SamplerState::MagFilter;
        return true;
    case StageState8::MinFilter:
        out = SamplerState::MinFilter;
        return true;
    case StageState8::MipFilter:
        out = SamplerState::MipFilter;
        return true;
    default:
        return false;
    }
}

} // namespace

Device8::~Device8() {
    inner_->release();
}

Result Device8::refuse(Result r, const std::string& why) {
    lastFailure_ = why;
    return r;
}

const char* Device8::checkParameters(const PresentParameters& p) {
    // Device9 does not look at these fields itself, so create and reset must both call this before
    // handing the parameters on.
    if (p.swapEffect != swapeffect::kDiscard && p.swapEffect != swapeffect::kFlip && p.swapEffect != swapeffect::kCopy)
        return "swap effect";
    if (p.windowed && p.presentationInterval != presentinterval::kDefault)
        return "windowed swap chains take the default presentation interval";
    if (p.windowed && p.fullScreenRefreshRate != 0)
        return "windowed swap chains take no refresh rate";
    return nullptr;
}

void Device8::applyBackBufferLock() {
    // Needed after create and after each successful reset, since both build a new back buffer that
    // has not been told about the flag.
    Surface9* back = nullptr;
    if (failed(inner_->getBackBuffer(0, 0, &back)))
        return;
    back->setLockableTarget((inner_->presentParameters().flags & presentflag::kLockableBackBuffer) != 0);
    // getBackBuffer added a reference. If it were kept, the next reset would count the back buffer
    // as held and refuse.
    back->release();
}

Result Device8::create(const CreationParameters& creation, PresentParameters* params, Device8** device) {
    if (!device || !params)
        return result::kInvalidCall;
    *device = nullptr;
    // There is no device yet to keep the reason, so the caller gets only the result code.
    if (checkParameters(*params))
        return result::kInvalidCall;
    Device9* inner = nullptr;
    const Result r = Device9::create(creation, params, &inner);
    if (failed(r))
        return r;
    auto* d = new Device8(inner);
    d->applyBackBufferLock();
    *device = d;
    return result::kOk;
}

Result Device8::reset(PresentParameters* params) {
    if (!params)
        return result::kInvalidCall;
    lastFailure_.clear();
    // Checked before the inner reset, so refused parameters leave the bindings, the swap chain and
    // the device condition untouched.
    if (const char* why = checkParameters(*params))
        return refuse(result::kInvalidCall, why);
    const Result r = inner_->reset(params);
    if (!failed(r))
        applyBackBufferLock();
    return r;
}

Result Device8::getDisplayMode(DisplayMode* mode) const {
    if (!mode)
        return result::kInvalidCall;
    *mode = adapter().config.displayMode;
    return result::kOk;
}

Result Device8::getBackBuffer(uint32_t index, BackBufferType type, Surface8** surface) {
    if (type != BackBufferType::Mono)
        return result::kInvalidCall;
    return inner_->getBackBuffer(0, index, surface);
}

Result Device8::setRenderTarget(Surface8* renderTarget, Surface8* depthStencil) {
    lastFailure_.clear();
    // Tested before the colour target is bound, so a wrong depth surface changes neither binding.
    if (depthStencil && !depthStencil->isDepth())
        return refuse(result::kInvalidCall, "not a depth surface");
    if (renderTarget) {
        // Binding a colour target also sets the viewport to all of it; with a null target the
        // viewport stays as it was.
        const Result r = inner_->setRenderTarget(0, renderTarget);
        if (failed(r))
            return r;
    }
    return inner_->setDepthStencilSurface(depthStencil);
}

Result Device8::copyRects(Surface8* source, const Rect* rects, uint32_t count, Surface8* destination,
                          const Point* points) {
    lastFailure_.clear();
    if (!source || !destination || source == destination || !destination->lockable() || destination->isRenderTarget() ||
        source->desc().format != destination->desc().format || source->colors().empty() ||
        destination->colors().empty())
        return refuse(result::kInvalidCall, "rectangle copy between these surfaces");
    if (testCooperativeLevel() != result::kOk)
        return result::kDeviceLost;
    // Queued drawing may still have to reach the source, so it is finished before any pixel is
    // read.
    finishQueuedDrawing();
    const SurfaceDesc& from = source->desc();
    const SurfaceDesc& to = destination->desc();
    const Rect whole{0, 0, int32_t(from.width), int32_t(from.height)};
    // Without rectangles the caller's count is ignored and one pass copies the whole source.
    if (!rects)
        count = 1;
    // The copy is made in a separate buffer and stored at the end, so a bad rectangle late in the
    // list leaves the destination unchanged.
    std::vector<Argb> out = destination->colors();
    for (uint32_t i = 0; i < count; ++i) {
        const Rect r = rects ? rects[i] : whole;
        // Without points each rectangle lands at the position it has in the source.
        const Point at = points ? points[i] : Point{r.left, r.top};
        if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.left >= r.right ||
            r.top >= r.bottom || at.x < 0 || at.y < 0 || uint32_t(at.x + r.right - r.left) > to.width ||
            uint32_t(at.y + r.bottom - r.top) > to.height)
            return refuse(result::kInvalidCall, "rectangle outside a surface");
        // Right and bottom are exclusive. With a rectangle of left 2, top 1 and a point of 10, 20,
        // source pixel (3, 2) goes to (10+3-2, 20+2-1) = (11, 21).
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                out[size_t(at.y + y - r.top) * to.width + size_t(at.x + x - r.left)] =
                    source->colors()[size_t(y) * from.width + size_t(x)];
    }
    destination->storeColors(out);
    return result::kOk;
}

Result Device8::createPixelShader(const uint32_t*, uint32_t* handle) {
    if (handle)
        *handle = 0;
    return result::kNotAvailable; // the device runs no shader programs
}

Result Device8::setPixelShader(uint32_t handle) {
    return handle == 0 ? inner_->setPixelShader(nullptr) : result::kInvalidCall;
}

Result Device8::setTextureStageState(uint32_t stage, StageState8 state, uint32_t value) {
    SamplerState sampler;
    if (samplerStateOf(state, sampler))
        return inner_->setSamplerState(stage, sampler, value);
    // States that are not sampler states keep their number; the inner device rejects a number
    // outside its table.
    return inner_->setTextureStageState(stage, StageState(int32_t(state)), value);
}

Result Device8::getTextureStageState(uint32_t stage, StageState8 state, uint32_t* value) const {
    SamplerState sampler;
    if (samplerStateOf(state, sampler))
        return inner_->getSamplerState(stage, sampler, value);
    return inner_->getTextureStageState(stage, StageState(int32_t(state)), value);
}

} // namespace plat::softgpu
