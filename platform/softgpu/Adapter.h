#pragma once

#include "platform/softgpu/Types9.h"

#include <bitset>
#include <cstdint>

// The one display adapter of the software device: what it reports (display
// mode, identity, capabilities, supported formats, memory) and the faults a
// test injects. Both device faces read it; tests change it between steps and
// put it back with resetAdapter().
namespace plat::softgpu {

using FormatSet = std::bitset<128>;
inline bool contains(const FormatSet& set, Format f) {
    const int code = static_cast<int>(f);
    return code > 0 && code < 128 && set.test(size_t(code));
}
inline void include(FormatSet& set, Format f, bool on = true) {
    set.set(size_t(static_cast<int>(f)), on);
}

struct AdapterConfig {
    DisplayMode displayMode{1920, 1080, 60, Format::X8R8G8B8};
    AdapterIdentifier identifier;
    Caps caps;
    FormatSet displayFormats;      // usable as back buffer / display formats
    FormatSet textureFormats;      // usable as textures
    FormatSet renderTargetFormats; // usable as render-target textures
    FormatSet depthFormats;        // usable as depth-stencil surfaces
    uint32_t availableTextureMemory = 256u << 20;
    uint32_t directDrawVideoMemory = 256u << 20; // total the video-memory query reports
    // Bytes of device memory render targets, vertex buffers and resident
    // textures may occupy together; 0 for no limit.
    uint64_t videoMemoryLimit = 0;
};

struct AdapterFaults {
    bool runtimeMissing = false;            // the runtime module cannot be loaded
    bool entryPointMissing = false;         // its creation function is not found
    bool runtimeCreateFails = false;        // the creation function returns nothing
    bool identifierFails = false;           // adapter identifier query fails
    Result adapterCapsResult = result::kOk; // adapter capability query result
    Result deviceCapsResult = result::kOk;  // device capability query result
    bool refuseHardwareVertexProcessing = false;
    Result createDeviceResult = result::kOk; // any other device creation failure
    int failRenderTargets = 0;               // the next N render-target creations run out of video memory
    int failResets = 0;                      // the next N resets fail with device-lost
    int busyQueryPolls = 0;                  // event queries answer "not yet" this many times
    bool videoMemoryQueryFails = false;
    bool runtime8Missing = false;            // the Direct3D-8-shaped runtime module cannot be loaded
    bool runtime8CreateFails = false;        // its creation function returns nothing
    bool partialBackBufferLockFails = false; // a lockable back buffer refuses rectangle locks
};

// Lost: another program owns the display (nothing can be reset yet);
// NotReset: the display is back and the device waits for a reset.
enum class DeviceCondition { Usable, Lost, NotReset };

struct Adapter {
    AdapterConfig config;
    AdapterFaults faults;
    DeviceCondition condition = DeviceCondition::Usable;

    void loseDevice() { condition = DeviceCondition::Lost; }
    // The display came back: the device may now be reset.
    void allowReset() {
        if (condition == DeviceCondition::Lost)
            condition = DeviceCondition::NotReset;
    }
};

Adapter& adapter();
// Back to the defaults: a capable hardware adapter, no faults, device usable.
void resetAdapter();

} // namespace plat::softgpu
