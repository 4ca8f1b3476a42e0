#pragma once

#include "platform/softgpu/Device8.h"
#include "platform/softgpu/Runtime9.h"
#include "platform/softgpu/Types8.h"

// Entry to the Direct3D-8-shaped face, opened from "d3d8.dll" through
// RuntimeModule::findCreate8. The adapter it reports is the one of the
// Direct3D-9-shaped face: the queries are answered by the same code.
namespace plat::softgpu {

class Runtime8 final : public Unknown {
public:
    uint32_t getAdapterCount() const { return 1; }
    Result getAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const;
    Result getAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) const;
    Result checkDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                             ResourceType resource, Format checkFormat) const;
    Result checkDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat, Format renderTargetFormat,
                                  Format depthFormat) const;
    Result getDeviceCaps(uint32_t adapter, DeviceType type, Caps* caps) const;
    Result createDevice(uint32_t adapter, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                        PresentParameters* params, Device8** device);

    static Runtime8* create() { return new Runtime8(); }

private:
    Runtime8();
    ~Runtime8() override;
    Runtime9* queries_; // answers the adapter queries
};

} // namespace plat::softgpu
