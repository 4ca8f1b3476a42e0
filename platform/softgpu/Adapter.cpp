/*
 * Builds the adapter's default description and keeps the one shared Adapter that adapter() hands
 * out by reference. The object is made on first use, and what a caller changes through the
 * reference is what later readers see, until resetAdapter() puts the defaults back.
 */
#include "platform/softgpu/Adapter.h"

#include <cstdio>

namespace plat::softgpu {

namespace {

// Fields not set here, such as the display mode and the memory sizes, keep the initial values from
// their declarations.
Adapter makeDefault() {
    Adapter a;
    AdapterConfig& c = a.config;
    std::snprintf(c.identifier.description, sizeof c.identifier.description, "Quillmarsh software rasteriser");
    std::snprintf(c.identifier.driver, sizeof c.identifier.driver, "softgpu");
    std::snprintf(c.identifier.deviceName, sizeof c.identifier.deviceName, "display0");
    c.identifier.vendorId = 0x5157; // our own ids
    c.identifier.deviceId = 0x0009;
    c.identifier.subSysId = 0x00000001;
    c.caps.deviceCaps = caps::kDevHardwareTransformAndLight;
    c.caps.textureCaps = 0;
    c.caps.vertexProcessingCaps = 0x7B;
    c.caps.maxTextureWidth = c.caps.maxTextureHeight = 4096;
    c.caps.maxSimultaneousTextures = 2;
    c.caps.maxActiveLights = 8;
    c.caps.maxPrimitiveCount = 0xFFFFF;
    for (Format f : {Format::X8R8G8B8, Format::R5G6B5, Format::X1R5G5B5})
        include(c.displayFormats, f);
    for (Format f :
         {Format::X1R5G5B5, Format::R5G6B5, Format::A1R5G5B5, Format::A4R4G4B4, Format::X8R8G8B8, Format::A8R8G8B8})
        include(c.textureFormats, f);
    for (Format f : {Format::X1R5G5B5, Format::R5G6B5, Format::A1R5G5B5, Format::X8R8G8B8, Format::A8R8G8B8})
        include(c.renderTargetFormats, f);
    for (Format f : {Format::D16, Format::D24X8, Format::D24S8, Format::D32})
        include(c.depthFormats, f);
    return a;
}

Adapter& instance() {
    static Adapter a = makeDefault();
    return a;
}

} // namespace

Adapter& adapter() {
    return instance();
}

void resetAdapter() {
    // Assigns into the existing object, so references handed out earlier stay valid and now read
    // the defaults.
    instance() = makeDefault();
}

} // namespace plat::softgpu
