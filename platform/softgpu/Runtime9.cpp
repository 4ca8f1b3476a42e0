/*
 * Answers adapter questions from the configuration and fault switches behind adapter(), and hands
 * out the runtime objects. Control runs from RuntimeModule::open, which picks a module by file
 * name, to findCreate9, to the creation function, and then through Runtime9::createDevice to
 * Device9::create. The fault switches are consulted on each call rather than stored in the
 * objects. createDirectDraw7 is a separate entry that needs no opened module.
 */
#include "platform/softgpu/Runtime9.h"

#include "platform/softgpu/Adapter.h"

#include <cstring>

namespace plat::softgpu {

namespace {

Runtime9* createRuntime9(uint32_t sdkVersion) {
    if (sdkVersion != kSdkVersion9 || adapter().faults.runtimeCreateFails)
        return nullptr;
    return Runtime9::create();
}

// Ordinal 0 is the sole adapter, in step with getAdapterCount; the Reference and Software types
// are refused.
bool usableAdapter(uint32_t ordinal, DeviceType type) {
    return ordinal == 0 && type == DeviceType::Hardware;
}

} // namespace

Result Runtime9::getAdapterDisplayMode(uint32_t ordinal, DisplayMode* mode) const {
    // Arguments are tested before anything is written, so a failed call leaves *mode as it was.
    if (ordinal != 0 || !mode)
        return result::kInvalidCall;
    *mode = adapter().config.displayMode;
    return result::kOk;
}

Result Runtime9::getAdapterIdentifier(uint32_t ordinal, uint32_t, AdapterIdentifier* identifier) const {
    if (ordinal != 0 || !identifier || adapter().faults.identifierFails)
        return result::kInvalidCall;
    *identifier = adapter().config.identifier;
    return result::kOk;
}

Result Runtime9::checkDeviceFormat(uint32_t ordinal, DeviceType type, Format adapterFormat, uint32_t use,
                                   ResourceType resource, Format checkFormat) const {
    if (!usableAdapter(ordinal, type))
        return result::kInvalidCall;
    const AdapterConfig& c = adapter().config;
    if (!contains(c.displayFormats, adapterFormat))
        return result::kNotAvailable;
    // Stays false for combinations no branch below handles, such as a Volume without depth usage,
    // which therefore end as kNotAvailable.
    bool ok = false;
    // Depth usage outranks the other tests: with kDepthStencil and kRenderTarget both set (0x3),
    // the depth list decides, and a Texture is refused whatever its format.
    if (use & usage::kDepthStencil)
        ok = resource == ResourceType::Surface && contains(c.depthFormats, checkFormat);
    else if (resource == ResourceType::Texture)
        ok = contains((use & usage::kRenderTarget) ? c.renderTargetFormats : c.textureFormats, checkFormat);
    else if (resource == ResourceType::Surface)
        ok = contains((use & usage::kRenderTarget) ? c.renderTargetFormats : c.displayFormats, checkFormat);
    return ok ? result::kOk : result::kNotAvailable;
}

Result Runtime9::checkDepthStencilMatch(uint32_t ordinal, DeviceType type, Format adapterFormat, Format rtFormat,
                                        Format depthFormat) const {
    if (!usableAdapter(ordinal, type))
        return result::kInvalidCall;
    const AdapterConfig& c = adapter().config;
    // The three formats are checked independently; no pairing of a particular colour format with a
    // particular depth format is excluded.
    const bool ok =
        contains(c.displayFormats, adapterFormat) && isColorFormat(rtFormat) && contains(c.depthFormats, depthFormat);
    return ok ? result::kOk : result::kNotAvailable;
}

Result Runtime9::getDeviceCaps(uint32_t ordinal, DeviceType type, Caps* caps) const {
    if (!caps || ordinal != 0)
        return result::kInvalidCall;
    // A wrong device type gives kNotAvailable here, where the format checks give kInvalidCall.
    // Null caps is tested earlier, so null together with Reference still gives kInvalidCall.
    if (type != DeviceType::Hardware)
        return result::kNotAvailable;
    if (adapter().faults.adapterCapsResult != result::kOk)
        return adapter().faults.adapterCapsResult;
    *caps = adapter().config.caps;
    return result::kOk;
}

Result Runtime9::createDevice(uint32_t ordinal, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                              PresentParameters* params, Device9** device) {
    CreationParameters creation;
    creation.adapterOrdinal = ordinal;
    creation.deviceType = type;
    creation.focusWindow = focusWindow;
    creation.behaviorFlags = behaviorFlags;
    return Device9::create(creation, params, device);
}

std::unique_ptr<RuntimeModule> RuntimeModule::open(const char* fileName) {
    if (!fileName)
        return nullptr;
    if (std::strcmp(fileName, "d3d9.dll") == 0) {
        if (adapter().faults.runtimeMissing)
            return nullptr;
        // The module keeps the pointer, not a copy of the text, so it is given the literal, which
        // outlives it, rather than the caller's fileName.
        return std::unique_ptr<RuntimeModule>(new RuntimeModule("d3d9.dll"));
    }
    if (std::strcmp(fileName, "d3d8.dll") == 0) {
        if (adapter().faults.runtime8Missing)
            return nullptr;
        return std::unique_ptr<RuntimeModule>(new RuntimeModule("d3d8.dll"));
    }
    if (std::strcmp(fileName, "ddraw.dll") == 0)
        return std::unique_ptr<RuntimeModule>(new RuntimeModule("ddraw.dll"));
    return nullptr;
}

CreateRuntime9Fn RuntimeModule::findCreate9(const char* symbol) const {
    if (!symbol || std::strcmp(name_, "d3d9.dll") != 0 || std::strcmp(symbol, "Direct3DCreate9") != 0 ||
        adapter().faults.entryPointMissing)
        return nullptr;
    return &createRuntime9;
}

// *out is cleared before the fault test, so a kFail return leaves null there. On success the
// caller owns the object's first reference.
Result createDirectDraw7(DirectDraw7** out) {
    if (!out)
        return result::kInvalidCall;
    *out = nullptr;
    if (adapter().faults.videoMemoryQueryFails)
        return result::kFail;
    *out = new DirectDraw7();
    return result::kOk;
}

Result DirectDraw7::getAvailableVidMem(uint32_t surfaceCaps, uint32_t* total, uint32_t* free) const {
    // Either bit is enough: 0x4000 alone passes, while 0 gives kInvalidArgument and leaves both
    // outputs untouched.
    if (!(surfaceCaps & (ddcaps::kVideoMemory | ddcaps::kLocalVideoMemory)))
        return result::kInvalidArgument;
    const uint32_t bytes = adapter().config.directDrawVideoMemory;
    // Either pointer may be null when the caller wants just one figure; both receive the same
    // configured number.
    if (total)
        *total = bytes;
    if (free)
        *free = bytes;
    return result::kOk;
}

} // namespace plat::softgpu
