#pragma once

#include "platform/softgpu/Device9.h"
#include "platform/softgpu/Resources9.h"
#include "platform/softgpu/Types9.h"

#include <memory>

// Entry to the Direct3D-9-shaped face: a runtime module found and opened
// at run time, its creation function, the adapter queries and device
// creation; and the video-memory query of the older DirectDraw-shaped
// interface.
namespace plat::softgpu {

class Runtime9 final : public Unknown {
public:
    uint32_t getAdapterCount() const { return 1; }
    Result getAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const;
    Result getAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const;
    // Whether a format can be used as the resource type with the usage on
    // the device type, while the display runs in adapterFormat.
    Result checkDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                             ResourceType resource, Format checkFormat) const;
    Result checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                  Format depthFormat) const;
    Result getDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const;
    Result createDevice(uint32_t adapter, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                        PresentParameters* params, Device9** device);

    static Runtime9* create() { return new Runtime9(); }

private:
    Runtime9() = default;
};

using CreateRuntime9Fn = Runtime9* (*)(uint32_t sdkVersion);
class Runtime8;
using CreateRuntime8Fn = Runtime8* (*)(uint32_t sdkVersion);

// A graphics runtime module, as opened by file name ("d3d9.dll" for this
// face, "d3d8.dll" for the Direct3D-8-shaped one, "ddraw.dll" for the
// video-memory query).
class RuntimeModule {
public:
    // Null when no such module is installed.
    static std::unique_ptr<RuntimeModule> open(const char* fileName);
    // The creation function of the Direct3D-9-shaped face under its exported
    // name "Direct3DCreate9"; null for any other name. The function returns
    // null for an SDK version other than kSdkVersion9.
    CreateRuntime9Fn findCreate9(const char* symbol) const;
    // The same for the Direct3D-8-shaped face: "Direct3DCreate8" in
    // "d3d8.dll", whose function wants kSdkVersion8 (Runtime8.cpp).
    CreateRuntime8Fn findCreate8(const char* symbol) const;
    const char* fileName() const { return name_; }

private:
    explicit RuntimeModule(const char* name) : name_(name) {}
    const char* name_;
};

namespace ddcaps {
constexpr uint32_t kVideoMemory = 0x4000;
constexpr uint32_t kLocalVideoMemory = 0x10000000;
} // namespace ddcaps

class DirectDraw7 final : public Unknown {
public:
    // Total and free bytes of memory for surfaces with the capabilities.
    Result getAvailableVidMem(uint32_t surfaceCaps, uint32_t* total, uint32_t* free) const;

private:
    friend Result createDirectDraw7(DirectDraw7** out);
    DirectDraw7() = default;
};
// For the default display driver.
Result createDirectDraw7(DirectDraw7** out);

} // namespace plat::softgpu
