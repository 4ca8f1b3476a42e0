/*
 * Serves the older face's adapter queries and device creation on top of the newer face's runtime.
 * A caller arrives through RuntimeModule::findCreate8, whose function makes a Runtime8 when the
 * version number matches. That object holds one Runtime9 for its whole life and forwards its
 * queries there with the arguments unchanged, so the results and failure codes are Runtime9's own.
 * Device creation bypasses the held object and goes straight to Device8::create.
 */
#include "platform/softgpu/Runtime8.h"

#include "platform/softgpu/Adapter.h"

#include <cstring>

namespace plat::softgpu {

namespace {

Runtime8* createRuntime8(uint32_t sdkVersion) {
    if (sdkVersion != kSdkVersion8 || adapter().faults.runtime8CreateFails)
        return nullptr;
    return Runtime8::create();
}

} // namespace

CreateRuntime8Fn RuntimeModule::findCreate8(const char* symbol) const {
    // The null test comes first because strcmp needs a real string. Both comparisons are exact, so
    // a module opened as "d3d9.dll" yields null here even for the right symbol.
    if (!symbol || std::strcmp(name_, "d3d8.dll") != 0 || std::strcmp(symbol, "Direct3DCreate8") != 0)
        return nullptr;
    return &createRuntime8;
}

// The new Runtime9 starts with one reference, which this object keeps until the destructor gives
// it back.
Runtime8::Runtime8() : queries_(Runtime9::create()) {}

Runtime8::~Runtime8() {
    queries_->release();
}

Result Runtime8::getAdapterDisplayMode(uint32_t ordinal, DisplayMode* mode) const {
    return queries_->getAdapterDisplayMode(ordinal, mode);
}

Result Runtime8::getAdapterIdentifier(uint32_t ordinal, uint32_t flags, AdapterIdentifier* identifier) const {
    return queries_->getAdapterIdentifier(ordinal, flags, identifier);
}

Result Runtime8::checkDeviceFormat(uint32_t ordinal, DeviceType type, Format adapterFormat, uint32_t use,
                                   ResourceType resource, Format checkFormat) const {
    return queries_->checkDeviceFormat(ordinal, type, adapterFormat, use, resource, checkFormat);
}

Result Runtime8::checkDepthStencilMatch(uint32_t ordinal, DeviceType type, Format adapterFormat, Format rtFormat,
                                        Format depthFormat) const {
    return queries_->checkDepthStencilMatch(ordinal, type, adapterFormat, rtFormat, depthFormat);
}

Result Runtime8::getDeviceCaps(uint32_t ordinal, DeviceType type, Caps* caps) const {
    return queries_->getDeviceCaps(ordinal, type, caps);
}

Result Runtime8::createDevice(uint32_t ordinal, DeviceType type, void* focusWindow, uint32_t behaviorFlags,
                              PresentParameters* params, Device8** device) {
    CreationParameters creation;
    creation.adapterOrdinal = ordinal;
    creation.deviceType = type;
    creation.focusWindow = focusWindow;
    creation.behaviorFlags = behaviorFlags;
    return Device8::create(creation, params, device);
}

} // namespace plat::softgpu
