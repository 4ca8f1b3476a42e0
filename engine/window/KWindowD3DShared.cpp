/*
 * Creates, resets and draws through a Direct3D 8 or 9 device, with one template body compiled for
 * both API descriptions. Creation loads the runtime, lets the shared window code make the window,
 * and then opens the device from presentParams, which mode switches and resets update and reuse.
 * Each flip ends the scene, tests the device, presents or resets it, and opens the next scene.
 * Before a reset the batches and graphics must give up their device resources, and afterwards
 * states, views and resources are put back. The flags inScene, deviceLost and restorePending carry
 * the device's condition between these steps, while view2D, clipRect and the view size tie the 2D
 * view and clip calls together.
 */
#include "engine/window/KWindowD3DShared.h"

#include "engine/graphics/KBatchD3D.h"
#include "engine/graphics/KGraphicD3D.h"
#include "engine/window/KWindowD3D.h"
#include "engine/window/KWindowD3D9.h"

#include "engine/graphics/KBatchD3D9.h"
#include "engine/graphics/KGraphicD3D9.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/WindowPresent.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace sg = plat::softgpu;
namespace desk = plat::desktop;

namespace {

// The window of each Direct3D version that its graphics draw through.
template <class Api> KWindowD3DT<Api>*& currentWindow() {
    // Each Api instantiation has its own static pointer, so the Direct3D 8 and 9 windows don't
    // overwrite each other's. The reference lets callers assign through it.
    static KWindowD3DT<Api>* window = nullptr;
    return window;
}

// How long a screen-mode switch waits for the device before it gives up:
// 2000 tries 3 ms apart.
constexpr int kMaxDeviceWaits = 2000;
// Polls of the end-of-frame event query before the frame stops waiting.
constexpr int kMaxQueryPolls = 100000;

// Pairs a depth format with the depth bits reported in the log. Stencil bits are left out, so
// D24S8 counts as 24 and D15S1 as 15.
struct DepthCandidate {
    sg::Format format;
    int bits;
};
// The order is the order of preference: chooseDepthFormat takes the first entry the adapter
// accepts, so a 16-bit buffer wins over a 24-bit one when both work.
const DepthCandidate kDepthCandidates[] = {{sg::Format::D16, 16}, {sg::Format::D15S1, 15}, {sg::Format::D24X8, 24},
                                           {sg::Format::D32, 32}, {sg::Format::D24S8, 24}, {sg::Format::D24X4S4, 24}};

// This is a raw byte copy, so KMatrix must keep its elements in the same type and order as the
// device matrix.
sg::Matrix toDevice(const KMatrix& m) {
    sg::Matrix out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

KMatrix translation(float x, float y) {
    KMatrix m;
    m.setTranslation(x, y, 0);
    return m;
}

// The left factor acts on a point first. The chains below therefore read in the order they are
// applied, as with the half-pixel shift in setMatrix3D that comes before the projection.
KMatrix product(const KMatrix& a, const KMatrix& b) {
    KMatrix out;
    a.multiply(out, b);
    return out;
}

// Packs red, green, blue, alpha floats into the device's alpha-red-green-blue word. Fractions are
// cut off: {1, 0.5, 0, 1} gives 127 for green and 0xFFFF7F00 in all. Values above 1 wrap instead
// of saturating: 2.0 becomes 510, and the mask leaves 254.
uint32_t packedColour(const float c[4]) {
    auto channel = [](float v) { return uint32_t(int(v * 255.0f)) & 255u; };
    return channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

} // namespace

// The index of a format here is also its index in kFormatNames, textureFormatOk and
// renderTargetFormatOk, so an entry has to be added or moved in both tables together.
template <class Api>
const sg::Format KWindowD3DT<Api>::kFormats[kFormatCount] = {
    sg::Format::X1R5G5B5, sg::Format::R5G6B5,   sg::Format::A1R5G5B5, sg::Format::A4R4G4B4,
    sg::Format::R8G8B8,   sg::Format::X8R8G8B8, sg::Format::A8R8G8B8};
template <class Api>
const char* const KWindowD3DT<Api>::kFormatNames[kFormatCount] = {"X1R5G5B5", "R5G6B5",   "A1R5G5B5", "A4R4G4B4",
                                                                  "R8G8B8",   "X8R8G8B8", "A8R8G8B8"};

// The cast is unchecked: the registered window must really be an Api::Window. With no window
// registered the result is null.
template <class Api> typename Api::Window* KWindowD3DT<Api>::current() {
    return static_cast<Window*>(currentWindow<Api>());
}

// setClipRect multiplies by view2D, so the matrix needs a defined value even before the first
// setWorldView.
template <class Api> KWindowD3DT<Api>::KWindowD3DT(bool wantDepth) : KWindowCommon(wantDepth) {
    view2D.setIdentity();
}

// The clean-up runs here because releaseDevice is virtual: once the base destructor is running, a
// call to it would no longer reach this class.
template <class Api> KWindowD3DT<Api>::~KWindowD3DT() {
    cleanUp();
    // openDevice sets pendingD3d to null when it takes the interface over, so the same reference
    // is not released twice.
    if (pendingD3d)
        pendingD3d->release();
    pendingD3d = nullptr;
    // Another window of the same version may have registered itself since, and its entry must
    // stay.
    if (currentWindow<Api>() == this)
        currentWindow<Api>() = nullptr;
}

// ---------------------------------------------------------------------------
// Creation

template <class Api> uint32_t KWindowD3DT<Api>::queryTotalVideoMemory() {
    // A result of 0 means unknown; openDevice then falls back to the texture memory the device
    // reports.
    sg::DirectDraw7* dd = nullptr;
    if (sg::failed(sg::createDirectDraw7(&dd)) || !dd)
        return 0;
    uint32_t total = 0, free = 0;
    if (sg::failed(dd->getAvailableVidMem(sg::ddcaps::kVideoMemory | sg::ddcaps::kLocalVideoMemory, &total, &free)))
        total = 0;
    dd->release();
    return total;
}

// Opens the library, finds its create function and makes the Direct3D interface, stopping at the
// first step that fails. On success pendingLibrary and pendingD3d are both set. On failure the
// library is dropped again and the reason goes into the string, so the caller can log it after its
// own heading line.
template <class Api> bool KWindowD3DT<Api>::loadRuntime(std::string& failure) {
    const std::string prefix = std::string(Api::kPrefix) + ": ";
    pendingLibrary = sg::RuntimeModule::open(Api::kLibrary);
    if (!pendingLibrary) {
        failure = prefix + "couldn't open " + Api::kLibrary + ", ERROR";
        return false;
    }
    typename Api::CreateFn create = Api::findCreate(*pendingLibrary);
    if (!create) {
        failure = prefix + "couldn't map " + Api::kCreateName + ", ERROR";
        pendingLibrary.reset();
        return false;
    }
    pendingD3d = create(Api::kSdkVersion);
    if (!pendingD3d) {
        failure = prefix + "failed to initialize Direct3D" + std::to_string(Api::kVersion) + " interface, ERROR";
        pendingLibrary.reset();
        return false;
    }
    return true;
}

template <class Api>
bool KWindowD3DT<Api>::createGameWindow(int w, int h, int requestedDepth, bool windowed, const char* titleText,
                                        int ignored) {
    // Measured before the Direct3D runtime is loaded and kept in a member, because openDevice,
    // which uses it, runs much later inside the shared creation.
    directDrawMemory = queryTotalVideoMemory();
    // The runtime is opened before the window class is touched; the shared
    // creation then starts with the clean-up, which leaves it pending.
    std::string failure;
    // The shared creation is not reached on this path, so the clean-up and the line announcing the
    // attempt are done here, ahead of the reason for the failure.
    if (!loadRuntime(failure)) {
        cleanUp();
        KMiscTools::log("%s: creating %dx%d game window (%s mode)", Api::kPrefix, w, h,
                        windowed ? "windowed" : "fullscreen");
        KMiscTools::log("%s", failure.c_str());
        return false;
    }
    // If the shared creation stops before openDevice, the interface is still pending and is
    // released here. If openDevice already took it, pendingD3d is null and the release is skipped.
    if (!KWindowCommon::createGameWindow(w, h, requestedDepth, windowed, titleText, ignored)) {
        if (pendingD3d)
            pendingD3d->release();
        pendingD3d = nullptr;
        pendingLibrary.reset();
        return false;
    }
    // Opens the first scene, so drawing can start before any flip. Later scenes are opened by
    // beginFrame after a present.
    inScene = !sg::failed(device->beginScene());
    return true;
}

// Takes over the loaded runtime, fills presentParams, creates the device and reads its limits,
// then prepares graphics and batches. The order matters: the back-buffer format must be settled
// before the depth format is chosen, and both before the device is created. A failure after that
// point leaves device and d3d set, for releaseDevice to free.
template <class Api> bool KWindowD3DT<Api>::openDevice() {
    // Ownership moves from the pending members to the live ones, so the failure path of
    // createGameWindow has nothing left to release.
    d3d = pendingD3d;
    d3dLibrary = std::move(pendingLibrary);
    pendingD3d = nullptr;
    if (!d3d)
        return false;
    currentWindow<Api>() = this;

    // The desktop format has to be known before fillPresentParameters, which copies it as the
    // back-buffer format. If the query fails, desktopFormat keeps the value it had.
    sg::DisplayMode mode;
    if (!sg::failed(d3d->getAdapterDisplayMode(0, &mode)))
        desktopFormat = mode.format;
    fillPresentParameters();

    sg::AdapterIdentifier id;
    adapterName[0] = 0;
    if (!sg::failed(d3d->getAdapterIdentifier(0, 0, &id))) {
        KMiscTools::log("%s: display adapter is '%s': vendor 0x%04X, device 0x%04X, subsystem 0x%08X", Api::kPrefix,
                        id.description, id.vendorId, id.deviceId, id.subSysId);
        // strncpy writes no terminator when the description has 255 characters or more, so the
        // last byte is set separately.
        std::strncpy(adapterName, id.description, sizeof adapterName - 1);
        adapterName[sizeof adapterName - 1] = 0;
        KMiscTools::log("%s: display driver is '%s'", Api::kPrefix, id.driver);
    }

    // Full screen may use a format other than the desktop's, so the one filled in above is
    // replaced. The choice reads depth, which still holds the requested value here.
    if (fullScreen)
        presentParams.backBufferFormat = chooseFullScreenFormat();
    int depthBits = 0;
    if (wantDepthBuffer) {
        depthBits = chooseDepthFormat();
        if (depthBits == 0) {
            KMiscTools::log("%s: couldn't find suitable depth buffer format for backbuffer format 0x%X, ERROR",
                            Api::kPrefix, int(presentParams.backBufferFormat));
            return false;
        }
    }

    sg::Caps caps;
    sg::Result r = d3d->getDeviceCaps(0, sg::DeviceType::Hardware, &caps);
    if (sg::failed(r)) {
        KMiscTools::log("%s: GetDeviceCaps returned 0x%X, ERROR", Api::kPrefix, r);
        return false;
    }
    // Hardware vertex processing is tried only when the adapter reports transform and lighting
    // support; otherwise the first attempt already uses software.
    bool hardware = (caps.deviceCaps & sg::caps::kDevHardwareTransformAndLight) != 0;
    if (std::strstr(adapterName, "Mobile Intel(R) 965"))
        hardware = false; // its hardware vertex processing is not to be trusted
    const uint32_t swFlag = sg::createflag::kSoftwareVertexProcessing;
    r = d3d->createDevice(0, sg::DeviceType::Hardware, window,
                          hardware ? sg::createflag::kHardwareVertexProcessing : swFlag, &presentParams, &device);
    // An adapter may report hardware support and still refuse such a device, so the same
    // parameters get a second try with software vertex processing.
    if (sg::failed(r) && hardware)
        r = d3d->createDevice(0, sg::DeviceType::Hardware, window, swFlag, &presentParams, &device);
    if (sg::failed(r) || !device) {
        if constexpr (Api::kVersion == 8)
            KMiscTools::log("%s: CreateDevice returned 0x%08X for pixel format %d, ERROR", Api::kPrefix, r,
                            int(presentParams.backBufferFormat));
        else
            KMiscTools::log("%s: CreateDevice returned 0x%08X, ERROR", Api::kPrefix, r);
        device = nullptr;
        return false;
    }
    KMiscTools::log("%s: device created successfully", Api::kPrefix);

    const sg::Format bb = presentParams.backBufferFormat;
    // Replaces the requested depth with the real one: 32 for R8G8B8 and X8R8G8B8, 16 for the rest.
    // chooseFullScreenFormat reads this value at the next switch, so a window opened on an
    // X8R8G8B8 desktop tries the 32-bit format first when it goes full screen.
    depth = (bb == sg::Format::R8G8B8 || bb == sg::Format::X8R8G8B8) ? 32 : 16;
    if (fullScreen)
        KMiscTools::log("%s: switched to fullscreen mode, %dx%dx%d", Api::kPrefix, int(presentParams.backBufferWidth),
                        int(presentParams.backBufferHeight), depth);
    if (depthFormatChosen)
        KMiscTools::log("%s: created %d bits depth buffer", Api::kPrefix, depthBits);

    // The device is asked which processing it runs with, since the software retry above may have
    // been the one that succeeded.
    sg::CreationParameters creation;
    device->getCreationParameters(&creation);
    KMiscTools::log("%s: display adapter uses %s vertex processing", Api::kPrefix,
                    (creation.behaviorFlags & sg::createflag::kHardwareVertexProcessing) ? "hardware" : "software");

    r = device->getDeviceCaps(&caps);
    if (sg::failed(r)) {
        KMiscTools::log("%s: GetDeviceCaps returned 0x%X, ERROR", Api::kPrefix, r);
        return false;
    }
    nonSquareTextures = !(caps.textureCaps & sg::caps::kTextureSquareOnly);
    KMiscTools::log("%s: non-square textures are %s", Api::kPrefix, nonSquareTextures ? "supported" : "NOT supported");
    maxTextureWidth = int32_t(caps.maxTextureWidth);
    maxTextureHeight = int32_t(caps.maxTextureHeight);
    KMiscTools::log("%s: display adapter supports %dx%d textures", Api::kPrefix, maxTextureWidth, maxTextureHeight);

    textureMemory = device->getAvailableTextureMem();
    // The DirectDraw figure wins when there is one; texture memory is an estimate that can also
    // count memory outside the card.
    videoMemory = directDrawMemory != 0 ? directDrawMemory : textureMemory;
    // Rounds up to whole megabytes. The sum is made in 64 bits because 4294967295 + 1048575 would
    // wrap in 32 bits; here it gives 4096 MB.
    KMiscTools::log("%s: %u bytes (%u MB) of VRAM available", Api::kPrefix, videoMemory,
                    uint32_t((uint64_t(videoMemory) + 1048575u) / 1048576u));
    probeFormats();

    // The viewport covers just the picture area, so drawing stays off the bars when the aspect
    // correction is active.
    r = device->setViewport(sg::Viewport{offsetX, offsetY, actualWidth, actualHeight, 0, 1});
    if (sg::failed(r)) {
        KMiscTools::log("%s: SetViewport returned 0x%X, ERROR", Api::kPrefix, r);
        return false;
    }
    plat::desktop::usePresentToWindows();
    setDefaultRenderStates();
    deviceLost = false;
    inScene = false;
    Graphic::initDeviceState(self());
    Batch::initDeviceState(self());
    // Batches made for an earlier device (the text layer's lives for the
    // whole run) get buffers on this one.
    Batch::restoreDeviceResources();
    return true;
}

// Starts from a fresh structure so nothing from an earlier device remains. The desktop format set
// here is right for a window; openDevice replaces it for full screen. Clearing depthFormatChosen
// makes the next chooseDepthFormat search again.
template <class Api> void KWindowD3DT<Api>::fillPresentParameters() {
    presentParams = sg::PresentParameters{};
    presentParams.backBufferWidth = uint32_t(backBufferWidth);
    presentParams.backBufferHeight = uint32_t(backBufferHeight);
    presentParams.backBufferFormat = desktopFormat;
    presentParams.backBufferCount = 1;
    presentParams.deviceWindow = nullptr; // the focus window is used
    presentParams.windowed = !fullScreen;
    presentParams.enableAutoDepthStencil = false;
    setSwapParameters();
    depthFormatChosen = false;
}

// A negative maxFrameRate asks for presents without vertical sync; 0 and positive values wait for
// it. The result depends on fullScreen and on that sign, so this must run again when either
// changes, and it reaches the device only with the next create or reset.
template <class Api> void KWindowD3DT<Api>::setSwapParameters() {
    const bool immediate = maxFrameRate < 0;
    if constexpr (Api::kVersion == 8) {
        // The copy swap effect keeps the back buffer as drawn, which the
        // read-back lock after each full-screen present relies on; windowed
        // swap chains take only the default interval.
        presentParams.swapEffect = fullScreen && !immediate ? sg::swapeffect::kCopy : sg::swapeffect::kDiscard;
        presentParams.flags = sg::presentflag::kLockableBackBuffer;
        presentParams.presentationInterval = !fullScreen ? sg::presentinterval::kDefault
                                             : immediate ? sg::presentinterval::kImmediate
                                                         : sg::presentinterval::kOne;
    } else {
        // Direct3D 9 reads frames back through a copy or waits on a query, so it needs neither the
        // copy effect nor a lockable back buffer.
        presentParams.swapEffect = sg::swapeffect::kDiscard;
        presentParams.presentationInterval = immediate ? sg::presentinterval::kImmediate : sg::presentinterval::kOne;
    }
}

// Asks the adapter about each format twice, as a plain texture and as a render target, in
// combination with the current back-buffer format. The answers are stored by table index for
// canTexture and canRenderTarget.
template <class Api> void KWindowD3DT<Api>::probeFormats() {
    const sg::Format adapterFormat = presentParams.backBufferFormat;
    for (int i = 0; i < kFormatCount; ++i) {
        textureFormatOk[i] = !sg::failed(d3d->checkDeviceFormat(0, sg::DeviceType::Hardware, adapterFormat, 0,
                                                                sg::ResourceType::Texture, kFormats[i]));
        KMiscTools::log("%s: %s textures are %s", Api::kPrefix, kFormatNames[i],
                        textureFormatOk[i] ? "supported" : "NOT supported");
    }
    for (int i = 0; i < kFormatCount; ++i) {
        renderTargetFormatOk[i] =
            !sg::failed(d3d->checkDeviceFormat(0, sg::DeviceType::Hardware, adapterFormat, sg::usage::kRenderTarget,
                                               sg::ResourceType::Texture, kFormats[i]));
        KMiscTools::log("%s: %s render targets are %s", Api::kPrefix, kFormatNames[i],
                        renderTargetFormatOk[i] ? "supported" : "NOT supported");
    }
}

// For a depth of 24 or 32 it tries X8R8G8B8, then R8G8B8, and then falls through to the 16-bit
// formats; other depths start at R5G6B5. X1R5G5B5 is the last resort and is returned without a
// test, so the caller gets a format in every case.
template <class Api> sg::Format KWindowD3DT<Api>::chooseFullScreenFormat() {
    auto passes = [this](sg::Format f) {
        return !sg::failed(d3d->checkDeviceFormat(0, sg::DeviceType::Hardware, f, 0, sg::ResourceType::Surface, f));
    };
    if (depth == 24 || depth == 32)
        for (sg::Format f : {sg::Format::X8R8G8B8, sg::Format::R8G8B8})
            if (passes(f))
                return f;
    return passes(sg::Format::R5G6B5) ? sg::Format::R5G6B5 : sg::Format::X1R5G5B5;
}

template <class Api> int KWindowD3DT<Api>::chooseDepthFormat() {
    if constexpr (Api::kVersion == 8) {
        // Each call picks afresh for the current back-buffer format.
        depthFormatChosen = false;
        presentParams.enableAutoDepthStencil = false;
    }
    for (const DepthCandidate& c : kDepthCandidates) {
        if (depthFormatChosen) // the first choice stays for every later reset
            return presentParams.autoDepthStencilFormat == c.format ? c.bits : 0;
        const sg::Format bb = presentParams.backBufferFormat;
        // Two conditions must hold: the adapter can make a depth surface of this format, and the
        // surface can be paired with this back-buffer format. A D16 that passes the first but not
        // the second is skipped, and D15S1 comes next.
        if (!sg::failed(d3d->checkDeviceFormat(0, sg::DeviceType::Hardware, bb, sg::usage::kDepthStencil,
                                               sg::ResourceType::Surface, c.format)) &&
            !sg::failed(d3d->checkDepthStencilMatch(0, sg::DeviceType::Hardware, bb, bb, c.format))) {
            // With these fields set, the device creates the depth buffer itself, at creation and
            // again at each reset.
            presentParams.enableAutoDepthStencil = true;
            presentParams.autoDepthStencilFormat = c.format;
            depthFormatChosen = true;
            return c.bits;
        }
    }
    for (const DepthCandidate& c : kDepthCandidates)
        if (depthFormatChosen && presentParams.autoDepthStencilFormat == c.format)
            return c.bits;
    return 0;
}

// Sets the states 2D drawing expects: unlit, no depth test, no culling. A reset returns the device
// to its own defaults, so this must follow each one.
template <class Api> void KWindowD3DT<Api>::setDefaultRenderStates() {
    if (!device)
        return;
    using RS = sg::RenderState;
    device->setRenderState(RS::AlphaBlendEnable, 0);
    device->setRenderState(RS::DitherEnable, 0);
    device->setRenderState(RS::SpecularEnable, 0);
    device->setRenderState(RS::Lighting, 0);
    device->setRenderState(RS::ColorVertex, 1);
    device->setRenderState(RS::ZEnable, 0);
    device->setRenderState(RS::ZWriteEnable, 0);
    device->setRenderState(RS::CullMode, uint32_t(sg::Cull::None));
    // Stage 0 multiplies the texture's alpha by the current value, which in the first stage is the
    // vertex's diffuse alpha. Stage 1 is switched off, so a single texture takes part.
    Api::setStageState(device, 0, sg::StageState::AlphaOp, uint32_t(sg::StageOp::Modulate));
    Api::setStageState(device, 0, sg::StageState::AlphaArg1, uint32_t(sg::StageArg::Texture));
    Api::setStageState(device, 0, sg::StageState::AlphaArg2, uint32_t(sg::StageArg::Current));
    Api::setStageState(device, 0, sg::StageState::TexCoordIndex, 0);
    Api::setStageState(device, 1, sg::StageState::ColorOp, uint32_t(sg::StageOp::Disable));
    Api::setStageState(device, 1, sg::StageState::AlphaOp, uint32_t(sg::StageOp::Disable));
    Api::setStageState(device, 1, sg::StageState::TexCoordIndex, 1);
    Api::unbindPixelShader(device);
    // Read again here because a reset can change the display mode; frameRateCap uses the rate for
    // a windowed game without its own cap.
    if constexpr (Api::kVersion == 8) {
        sg::DisplayMode mode;
        if (!sg::failed(device->getDisplayMode(&mode)))
            desktopRefreshRate = int32_t(mode.refreshRate);
    }
}

// ---------------------------------------------------------------------------
// Clean-up

template <class Api> void KWindowD3DT<Api>::releaseDevice() {
    // The order runs from dependants to owners: batches and graphics first, as their resources
    // belong to the device, then the device, then the interface. The library goes last because the
    // code behind those interfaces lives in it. Graphics get true here, where the device goes for
    // good, and false before a reset.
    pixelShader = nullptr;
    Batch::releaseDeviceResources();
    Graphic::releaseDeviceResources(true);
    Batch::initDeviceState(nullptr);
    if (device)
        device->release();
    device = nullptr;
    if (d3d)
        d3d->release();
    d3d = nullptr;
    d3dLibrary.reset();
    inScene = false;
    deviceLost = false;
    if (currentWindow<Api>() == this)
        currentWindow<Api>() = nullptr;
}

// ---------------------------------------------------------------------------
// Scenes, viewports and overlays

template <class Api> void KWindowD3DT<Api>::endSceneIfOpen() {
    // inScene follows the device's scene state, since Direct3D rejects an end without a begin and
    // a begin inside an open scene.
    if (inScene && device)
        device->endScene();
    inScene = false;
}

// A failed beginScene leaves inScene false, so the next call tries again.
template <class Api> void KWindowD3DT<Api>::beginSceneIfClosed() {
    if (!inScene && device)
        inScene = !sg::failed(device->beginScene());
}

template <class Api> void KWindowD3DT<Api>::setViewport(int x, int y, int w, int h) {
    if (device)
        device->setViewport(sg::Viewport{x, y, w, h, 0, 1});
}

template <class Api> void KWindowD3DT<Api>::pictureViewport() {
    setViewport(offsetX, offsetY, actualWidth, actualHeight);
}

// The projection is centred on the origin with depths from 0 to 1; the view matrices below move
// the origin to the top-left corner. Neither this nor applyView tests the device, so callers must
// have done so.
template <class Api> void KWindowD3DT<Api>::setProjection(float w, float h) {
    KMatrix p;
    p.setOrtho(w, h, 0, 1);
    device->setTransform(sg::TransformKind::Projection, toDevice(p));
}

template <class Api> void KWindowD3DT<Api>::applyView(const KMatrix& view) {
    device->setTransform(sg::TransformKind::View, toDevice(view));
}

template <class Api> void KWindowD3DT<Api>::setOverlayView(float vw, float vh) {
    if (!device)
        return;
    setProjection(vw, vh);
    // For a view of 1920 x 1080 this is a shift by (-960, 540), which puts the point (0, 0) in the
    // top-left corner of the centred projection.
    applyView(translation(-vw / 2, vh / 2));
    device->setTransform(sg::TransformKind::World, sg::Matrix{});
    // worldChanged records that setMatrix3D has replaced the world matrix; the identity has just
    // been put back.
    Graphic::state().worldChanged = false;
}

template <class Api>
void KWindowD3DT<Api>::fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                                float alpha) {
    Graphic::fillRect(x1, y1, x2, y2, red, green, blue, alpha);
}

template <class Api> void KWindowD3DT<Api>::presentBlack() {
    if (!device)
        return;
    // This function opens a scene of its own, and scenes can't nest. On return the scene is closed
    // and the viewport covers the whole back buffer, so callers must set up both again.
    endSceneIfOpen();
    // Clear is limited to the viewport, so the whole buffer is selected to blacken the bars beside
    // the picture too.
    setViewport(0, 0, backBufferWidth, backBufferHeight);
    device->beginScene();
    device->clear(0, nullptr, sg::clearflag::kTarget, 0xFF000000u, 1.0f, 0);
    device->endScene();
    device->present();
}

template <class Api> void KWindowD3DT<Api>::presentTwoBlackFrames() {
    // With one back buffer the swap chain holds two images, so two presents cover both.
    presentBlack();
    presentBlack();
}

template <class Api>
void KWindowD3DT<Api>::setTargetView(int pictureWidth, int pictureHeight, int, int, bool toTarget) {
    // Only records the size and the kind of target. The device follows at the next setWorldView or
    // setClipRect, which read these members and use the game size when they are 0.
    viewWidth = pictureWidth;
    viewHeight = pictureHeight;
    renderingToTarget = toTarget;
}

// ---------------------------------------------------------------------------
// Presenting and device loss

template <class Api> void KWindowD3DT<Api>::releaseForReset() {
    // Direct3D refuses a reset while resources in its default memory pool exist, so this must come
    // before each reset call.
    pixelShader = nullptr; // no shader objects exist to release
    Batch::releaseDeviceResources();
    Graphic::releaseDeviceResources(false);
}

template <class Api> void KWindowD3DT<Api>::restoreAfterReset() {
    // A reset loses states, transforms and the selected render target. The picture viewport is set
    // after the black frames, which leave it at the full buffer, and the view returns to the
    // game's own size on the back buffer. The scene remains closed; the caller or beginFrame opens
    // it.
    setDefaultRenderStates();
    presentTwoBlackFrames();
    pictureViewport();
    viewWidth = width;
    viewHeight = height;
    renderingToTarget = false;
    setWorldView(0, 0, 0, 1, false);
    restoreDeviceObjects();
}

// Also called by resetDevice, which needs the resources back but leaves the black frames and the
// view to its caller.
template <class Api> void KWindowD3DT<Api>::restoreDeviceObjects() {
    Graphic::restoreRenderTargets();
    Batch::restoreDeviceResources();
    Graphic::initDeviceState(self());
    Batch::initDeviceState(self());
    currentWindow<Api>() = this;
}

template <class Api> void KWindowD3DT<Api>::flipBackBuffer(bool waitForFocus) {
    // Graphic::endFrame runs here before the shared sequence, and again in presentFrame, after
    // that sequence has done its own drawing.
    Graphic::endFrame();
    KWindowCommon::flipBackBuffer(waitForFocus);
}

template <class Api> bool KWindowD3DT<Api>::presentFrame() {
    if (!device)
        return false;
    Graphic::endFrame();
    // The scene must be closed before the device can be presented or reset.
    endSceneIfOpen();
    Batch::resetRings();
    // There are three outcomes. A usable device goes on to the present. One that reports it is
    // ready for reset is reset on the spot and restored. One that is still lost makes this return
    // false, and a later flip tests it again.
    const sg::Result level = device->testCooperativeLevel();
    if (sg::failed(level)) {
        deviceLost = true;
        if (level == sg::result::kDeviceNotReset) {
            KMiscTools::log("%s: device lost, resetting", Api::kPrefix);
            releaseForReset();
            const sg::Result r = device->reset(&presentParams);
            if (sg::failed(r))
                KMiscTools::log("%s: Reset returned 0x%X for flipBackBuffer, ERROR", Api::kPrefix, r);
            deviceLost = false;
            restoreAfterReset();
        }
    } else {
        deviceLost = false;
        // afterEvents may have reset the device without restoring what it released; that is made
        // up for here.
        if (restorePending)
            restoreAfterReset();
    }
    // Can be cleared even while the device is still lost, because the way out of that state leads
    // through the reset branch above, which restores anyway.
    restorePending = false;
    if (deviceLost)
        return false;
    device->present();
    waitForFrame();
    return true;
}

template <class Api> void KWindowD3DT<Api>::waitForFrame() {
    if constexpr (Api::kVersion == 8) {
        // No queries here: reading the back buffer makes the processor wait
        // for the card to finish the frame. A small corner is enough; the
        // whole surface when the card refuses rectangle locks.
        if (!fullScreen)
            return;
        typename Api::Surface* back = nullptr;
        if (sg::failed(Api::getBackBuffer(device, &back)) || !back)
            return;
        // The lock is only there to make the processor wait, so nothing is written and no area is
        // marked as changed.
        const uint32_t flags = sg::lockflag::kReadOnly | sg::lockflag::kNoDirtyUpdate;
        const sg::Rect corner{0, 0, 32, 32};
        sg::LockedRect locked;
        // The second lock is tried only if the first fails, so at most one is held and a single
        // unlock matches it.
        if (!sg::failed(back->lockRect(&locked, &corner, flags)) ||
            !sg::failed(back->lockRect(&locked, nullptr, flags)))
            back->unlockRect();
        back->release();
    } else {
        if (!fullScreen || maxFrameRate < 0)
            return;
        // Wait for the frame to be finished so no more than one is queued.
        sg::Query9* query = nullptr;
        if (!sg::failed(device->createQuery(sg::QueryType::Event, &query)) && query) {
            // The end mark comes after the frame's commands, so the query completes once the card
            // has worked through them.
            query->issue(sg::issueflag::kEnd);
            // kFalse means not finished yet. Any other result ends the wait, errors from a lost
            // device included, and the poll limit stops a card that does not answer from hanging
            // the game. The flush flag makes sure the queued commands are sent at all.
            for (int polls = 0; polls < kMaxQueryPolls; ++polls)
                if (query->getData(nullptr, 0, sg::getdataflag::kFlush) != sg::result::kFalse)
                    break;
            query->release();
        }
    }
}

template <class Api> void KWindowD3DT<Api>::afterEvents() {
    if constexpr (Api::kVersion == 8) {
        // A full-screen game that lost the front gives up its device and
        // gets out of the way; the flip after its return resets the device.
        if (!fullScreen || !device || !desk::isWindow(window) || desk::foregroundWindow() == window)
            return;
        // While this is set, beginFrame opens no scene and setClipRect does nothing; presentFrame
        // clears it once it has dealt with the device.
        deviceLost = true;
        if (isQuit())
            return;
        releaseForReset();
        // Should the reset get through, what was released is restored by
        // the next flip that finds the device usable.
        restorePending = !sg::failed(device->reset(&presentParams));
        minimize();
    }
}

// On a 75 Hz desktop, a Direct3D 8 window with maxFrameRate 0 gets 75. Negative values pass
// through unchanged, and the limiter takes them as no limit.
template <class Api> int32_t KWindowD3DT<Api>::frameRateCap() const {
    // A windowed Direct3D 8 game without its own cap is held to the
    // desktop's refresh rate; full screen relies on vertical sync.
    if (Api::kVersion == 8 && maxFrameRate == 0 && !fullScreen)
        return desktopRefreshRate;
    return maxFrameRate;
}

// Refuses to open a scene on a lost device. The result is inScene, so a failing beginScene is
// reported as well.
template <class Api> bool KWindowD3DT<Api>::beginFrame() {
    if (!device || deviceLost || sg::failed(device->testCooperativeLevel()))
        return false;
    pictureViewport();
    beginSceneIfClosed();
    // A switch may have changed the picture area since the graphics copied
    // it; pre-transformed batch vertices need the current one.
    KD3DModuleState<Api>& s = Graphic::state();
    // With a render target in use the copied values belong to that target's drawing, so they are
    // updated only when the target stack is empty.
    if (s.targets.depth() == 0) {
        s.aspectCorrection = correctionActive;
        s.scale = scale;
        s.offsetX = float(offsetX);
        s.offsetY = float(offsetY);
    }
    return inScene;
}

// Works in two stages: wait until the device can be reset, then repeat the reset until it
// succeeds. Each stage allows 2000 pauses of 3 ms, so it gives up after about 6 seconds plus the
// time spent on messages. releaseForReset must have run before, or the reset would keep failing.
template <class Api> bool KWindowD3DT<Api>::waitForDeviceToReset() {
    bool logged = false;
    int waits = 0;
    for (sg::Result r = device->testCooperativeLevel(); sg::failed(r) && r != sg::result::kDeviceNotReset;
         r = device->testCooperativeLevel()) {
        // Logged once per stage, not at each of up to 2000 tries.
        if (!logged)
            KMiscTools::log("%s: waiting for device in toggleFullScreen, TestCooperativeLevel returned 0x%X",
                            Api::kPrefix, r);
        logged = true;
        if (++waits > kMaxDeviceWaits) {
            KMiscTools::log("%s: device still lost after %d ms in toggleFullScreen, ERROR", Api::kPrefix,
                            kMaxDeviceWaits * 3);
            return false;
        }
        // Messages are handled during the wait because the switch itself sends some to this
        // window, and the device may not recover until they are processed.
        processEvents();
        plat::sleepMilliseconds(3);
    }
    const sg::Format bb = presentParams.backBufferFormat;
    depth = (bb == sg::Format::R8G8B8 || bb == sg::Format::X8R8G8B8) ? 32 : 16;
    KMiscTools::log("%s: toggling display mode to %s, depth %d", Api::kPrefix, fullScreen ? "fullscreen" : "windowed",
                    depth);
    // The second stage starts its count and its single log line afresh.
    logged = false;
    waits = 0;
    for (sg::Result r = device->reset(&presentParams); sg::failed(r); r = device->reset(&presentParams)) {
        if (!logged)
            KMiscTools::log("%s: waiting for device in toggleFullScreen, Reset returned 0x%X", Api::kPrefix, r);
        logged = true;
        if (++waits > kMaxDeviceWaits) {
            KMiscTools::log("%s: device still lost after %d ms in toggleFullScreen, ERROR", Api::kPrefix,
                            kMaxDeviceWaits * 3);
            return false;
        }
        processEvents();
        plat::sleepMilliseconds(3);
    }
    return true;
}

template <class Api> void KWindowD3DT<Api>::resetDevice() {
    if (!device)
        return;
    // The caller has already updated fullScreen and the back-buffer size; everything derived from
    // them is worked out again here.
    presentParams.backBufferWidth = uint32_t(backBufferWidth);
    presentParams.backBufferHeight = uint32_t(backBufferHeight);
    presentParams.windowed = !fullScreen;
    setSwapParameters();
    // Must come before chooseDepthFormat, which tests its candidates against this format.
    presentParams.backBufferFormat = fullScreen ? chooseFullScreenFormat() : desktopFormat;
    if (wantDepthBuffer)
        chooseDepthFormat();
    // Set before the wait, since processEvents runs inside it and handlers may reach this window
    // while the device is unusable.
    deviceLost = true;
    endSceneIfOpen();
    releaseForReset();
    // A device that stays lost is left flagged: the next flips reset it
    // once the display allows, and restore what was released.
    if (!waitForDeviceToReset())
        return;
    if (fullScreen)
        KMiscTools::log("%s: toggled to fullscreen mode, %dx%d", Api::kPrefix, int(presentParams.backBufferWidth),
                        int(presentParams.backBufferHeight));
    deviceLost = false;
    // The reset cleared the render states, so they come back before graphics and batches are
    // prepared.
    setDefaultRenderStates();
    restoreDeviceObjects();
}

template <class Api> void KWindowD3DT<Api>::setMaxFrameRate(int fps) {
    // Only the sign of the cap affects the swap parameters. Going from 60 to 30 just stores the
    // number, while 60 to -1 changes the presentation interval and needs a device reset. Without a
    // device the value is stored and used when one is opened.
    const bool wasNegative = maxFrameRate < 0;
    maxFrameRate = fps;
    if (!device || wasNegative == (fps < 0))
        return;
    setSwapParameters();
    deviceLost = true;
    endSceneIfOpen();
    releaseForReset();
    const sg::Result r = device->reset(&presentParams);
    if (sg::failed(r))
        KMiscTools::log("%s: Reset returned 0x%X for setMaxFrameRate, ERROR", Api::kPrefix, r);
    restoreAfterReset();
    deviceLost = false;
    // restoreAfterReset leaves the scene closed, so it is opened again for a caller in the middle
    // of a frame.
    beginSceneIfClosed();
}

// ---------------------------------------------------------------------------
// 2D view

template <class Api> void KWindowD3DT<Api>::setWorldView(float tx, float ty, float angle, float zoom, bool clear) {
    // Sets projection, view and world for 2D drawing and drops an active clip, so a clip has to be
    // set again afterwards. view2D keeps the result in the game's own coordinates, for setClipRect
    // to build on.
    if (!device)
        return;
    const int vw = viewWidth > 0 ? viewWidth : width, vh = viewHeight > 0 ? viewHeight : height;
    clipEmpty = false;
    if (clipActive) {
        // The viewport is changed between scenes; the scene is reopened only if it was open
        // before.
        const bool wasOpen = inScene;
        endSceneIfOpen();
        if (renderingToTarget)
            setViewport(0, 0, vw, vh);
        else
            pictureViewport();
        if (wasOpen)
            beginSceneIfClosed();
        clipActive = false;
    }
    setProjection(float(vw), float(vh));
    KMatrix rotation, zoomed;
    // The angle is in degrees: 90 becomes about 1.5708.
    rotation.setRotationZ(angle * 3.1415927f / 180.0f);
    zoomed.setScale(zoom, zoom, 1);
    // The first shift puts the picture's centre at the origin, so rotation and zoom turn and scale
    // around the centre. The pan comes last and is therefore not scaled by the zoom.
    view2D = product(product(product(translation(-float(width / 2), float(height / 2)), rotation), zoomed),
                     translation(tx, ty));
    // Moves the picture's top-left corner to that of the current target. For a 640 x 480 game and
    // a 256 x 256 target the shift is (192, -112), which takes (-320, 240) to (-128, 128). When
    // the sizes match it is zero.
    applyView(product(view2D, translation(float(width / 2 - vw / 2), float(vh / 2 - height / 2))));
    device->setTransform(sg::TransformKind::World, sg::Matrix{});
    Graphic::state().worldChanged = false;
    // The clip was dropped above, so this clears the full view and not just the clip rectangle.
    if (clear)
        device->clear(0, nullptr, sg::clearflag::kTarget, packedColour(clearColor), 1.0f, 0);
}

template <class Api> void KWindowD3DT<Api>::setWorldMatrix(const KMatrix* matrix) {
    if (!device || !matrix)
        return;
    const int vw = viewWidth > 0 ? viewWidth : width, vh = viewHeight > 0 ? viewHeight : height;
    // The caller's matrix acts first, so it works around the top-left corner, unlike the rotation
    // in setWorldView, which turns around the centre.
    view2D = product(*matrix, translation(-float(width / 2), float(height / 2)));
    KMatrix view = view2D;
    // With a clip active the projection covers just the clip, so the view needs the same extra
    // shift setClipRect applies. For a 640 wide view and a clip from 100 to 300 it is (640 - 300 -
    // 100) / 2 = 120, which puts x = 100 at -100, the left edge of a 200 wide projection.
    if (clipActive) {
        const float x1 = clipRect[0], y1 = clipRect[1], x2 = clipRect[2], y2 = clipRect[3];
        view = product(view, translation(((float(vw) - x2) - x1) / 2, (y1 - (float(vh) - y2)) / 2));
    }
    applyView(product(view, translation(float(width / 2 - vw / 2), float(vh / 2 - height / 2))));
}

template <class Api> void KWindowD3DT<Api>::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
    if (!device || deviceLost)
        return;
    const int vw = viewWidth > 0 ? viewWidth : width, vh = viewHeight > 0 ? viewHeight : height;
    const bool wasOpen = inScene;
    if (enable) {
        // Clamping to the view keeps the resulting viewport inside the target; the device rejects
        // one that reaches beyond it.
        auto clampTo = [](float v, int limit) { return v < 0 ? 0.0f : v > float(limit) ? float(limit) : v; };
        x1 = clampTo(x1, vw), x2 = clampTo(x2, vw), y1 = clampTo(y1, vh), y2 = clampTo(y2, vh);
        int ix1 = int(x1), iy1 = int(y1), ix2 = int(x2), iy2 = int(y2);
        // View units become back-buffer pixels. With a 640 wide view shown 1440 wide at offset
        // 240, x = 100 becomes 1440 * 100 / 640 + 240 = 465. The multiplication comes first so the
        // integer division loses little. A render target is drawn without that scaling.
        if (!renderingToTarget) {
            ix1 = actualWidth * ix1 / vw + offsetX;
            ix2 = actualWidth * ix2 / vw + offsetX;
            iy1 = actualHeight * iy1 / vh + offsetY;
            iy2 = actualHeight * iy2 / vh + offsetY;
        }
        // The device takes no viewport without area; such a clip shows
        // nothing rather than leaving the old viewport in place.
        clipEmpty = ix2 <= ix1 || iy2 <= iy1;
        endSceneIfOpen();
        if (!clipEmpty)
            setViewport(ix1, iy1, ix2 - ix1, iy2 - iy1);
        if (wasOpen)
            beginSceneIfClosed();
        // The clamped corners are kept in view units, not pixels, because setWorldMatrix
        // calculates with them.
        clipRect[0] = x1, clipRect[1] = y1, clipRect[2] = x2, clipRect[3] = y2;
        const float cw = x2 - x1, ch = y2 - y1;
        // The projection shrinks with the viewport, so the drawing keeps its size and is cut off,
        // not squeezed. view2D itself stays as it was, which lets the clip be lifted later without
        // losing pan, rotation or zoom.
        setProjection(cw, ch);
        applyView(product(product(view2D, translation(-x1, y1)),
                          translation(float(width / 2) - cw / 2, ch / 2 - float(height / 2))));
        clipActive = true;
        return;
    }
    // Without an active clip there is nothing to undo, and the scene is not interrupted.
    if (!clipActive)
        return;
    clipEmpty = false;
    endSceneIfOpen();
    if (renderingToTarget)
        setViewport(0, 0, vw, vh);
    else
        pictureViewport();
    if (wasOpen)
        beginSceneIfClosed();
    // Rebuilds the unclipped view from view2D, in the same way as setWorldView.
    setProjection(float(vw), float(vh));
    applyView(product(view2D, translation(float(width / 2 - vw / 2), float(vh / 2 - height / 2))));
    clipActive = false;
}

// ---------------------------------------------------------------------------
// 3D

template <class Api> void KWindowD3DT<Api>::begin3D(bool clearDepth, bool writeDepth, int cull) {
    if (!device)
        return;
    // The depth test is on in either case; writeDepth false still hides what lies behind earlier
    // drawing but leaves the depth values alone.
    device->setRenderState(sg::RenderState::ZEnable, 1);
    device->setRenderState(sg::RenderState::ZWriteEnable, writeDepth ? 1 : 0);
    // 1 culls clockwise faces, 2 counter-clockwise ones, and other values draw both sides.
    const sg::Cull mode = cull == 1 ? sg::Cull::Clockwise : cull == 2 ? sg::Cull::CounterClockwise : sg::Cull::None;
    device->setRenderState(sg::RenderState::CullMode, uint32_t(mode));
    // Clears depth alone, to the far end of the range, and keeps the colours. It needs the depth
    // buffer that wantDepthBuffer asks for.
    if (clearDepth)
        device->clear(0, nullptr, sg::clearflag::kZBuffer, 0, 1.0f, 0);
}

// Selects the projection with 0, the view with 1 and the world with 2; other numbers and a null
// matrix are ignored. These replace the 2D transforms, and setWorldView puts the 2D ones back.
template <class Api> void KWindowD3DT<Api>::setMatrix3D(int which, const KMatrix* matrix) {
    if (!device || !matrix)
        return;
    switch (which) {
    case 0: // a half-pixel shift before the caller's projection
        device->setTransform(sg::TransformKind::Projection, toDevice(product(translation(-0.5f, 0.5f), *matrix)));
        break;
    case 1:
        device->setTransform(sg::TransformKind::View, toDevice(*matrix));
        break;
    case 2:
        device->setTransform(sg::TransformKind::World, toDevice(*matrix));
        // Tells the graphics that the world matrix may no longer be the identity.
        Graphic::state().worldChanged = true;
        break;
    default:
        break;
    }
}

// Only the diffuse colour varies. White ambient lets the ambient light through unchanged, and
// black emissive adds no glow.
template <class Device> void setWhiteMaterial(Device* device, const sg::ColorValue& diffuse) {
    sg::Material m;
    m.diffuse = diffuse;
    m.ambient = m.specular = sg::ColorValue{1, 1, 1, 1};
    m.emissive = sg::ColorValue{0, 0, 0, 0};
    device->setMaterial(m);
}

// Also resets the material to white, so setMaterialColor has to be called after this to have an
// effect.
template <class Api> void KWindowD3DT<Api>::setAmbientLight(float red, float green, float blue, float alpha) {
    if (!device)
        return;
    const float c[4] = {red, green, blue, alpha};
    device->setRenderState(sg::RenderState::Lighting, 1);
    device->setRenderState(sg::RenderState::Ambient, packedColour(c));
    setWhiteMaterial(device, sg::ColorValue{1, 1, 1, 1});
}

template <class Api> void KWindowD3DT<Api>::setLight(int index, const KLight* light) {
    if (!device || index < 0 || index > 7)
        return;
    // A null light switches off just this slot; lighting as a whole stays on until end3D.
    if (!light) {
        device->lightEnable(uint32_t(index), false);
        return;
    }
    sg::Light l;
    l.kind = light->kind == 1 ? sg::LightKind::Directional : sg::LightKind::Point;
    l.diffuse = sg::ColorValue{light->diffuse[0], light->diffuse[1], light->diffuse[2], light->diffuse[3]};
    l.specular = sg::ColorValue{1, 1, 1, 1};
    l.ambient = sg::ColorValue{0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        l.position[i] = light->position[i];
        // The device wants the direction the light travels in, and KLight holds the opposite: {0,
        // 1, 0} becomes {0, -1, 0}.
        l.direction[i] = -light->direction[i];
    }
    // The largest range Direct3D accepts, as its square still fits in a float. The range then cuts
    // nothing off, and the attenuation factors alone weaken the light.
    l.range = std::sqrt(FLT_MAX);
    l.falloff = 1;
    l.attenuation0 = light->attenuation[0];
    l.attenuation1 = light->attenuation[1];
    l.attenuation2 = light->attenuation[2];
    device->setLight(uint32_t(index), l);
    device->lightEnable(uint32_t(index), true);
    device->setRenderState(sg::RenderState::Lighting, 1);
}

// Lasts until setAmbientLight or end3D makes the material white again.
template <class Api> void KWindowD3DT<Api>::setMaterialColor(float red, float green, float blue, float alpha) {
    if (device)
        setWhiteMaterial(device, sg::ColorValue{red, green, blue, alpha});
}

template <class Api> void KWindowD3DT<Api>::end3D() {
    if (!device)
        return;
    // Returns the depth, culling and lighting states to the values of setDefaultRenderStates.
    // Matrices from setMatrix3D and the enabled light slots stay as they are.
    device->setRenderState(sg::RenderState::ZEnable, 0);
    device->setRenderState(sg::RenderState::ZWriteEnable, 0);
    device->setRenderState(sg::RenderState::CullMode, uint32_t(sg::Cull::None));
    device->setRenderState(sg::RenderState::Lighting, 0);
    device->setRenderState(sg::RenderState::Ambient, 0);
    setWhiteMaterial(device, sg::ColorValue{1, 1, 1, 1});
}

template <class Api> void KWindowD3DT<Api>::setPixelShader(KPixelShader* shader) {
    // The engine makes no shader objects; only "none" reaches the device.
    pixelShader = shader;
    if (device && !shader)
        Api::unbindPixelShader(device);
}

template <class Api> void KWindowD3DT<Api>::setPixelShaderConstant(int registerIndex, const float values[4]) {
    // The Direct3D 8 window sets no shader constants.
    if constexpr (Api::kVersion == 9)
        if (device && values && registerIndex >= 0)
            device->setPixelShaderConstantF(uint32_t(registerIndex), values, 1);
}

// ---------------------------------------------------------------------------
// Video memory and capture

template <class Api> int KWindowD3DT<Api>::getTotalVideoMemory() {
    // Kilobytes, rounded up, so a single byte counts as 1. The sum is made in 64 bits so that
    // sizes close to 4 GB do not wrap.
    return int((uint64_t(videoMemory) + 1023) / 1024);
}

// Asked from the device at each call, since it changes as textures come and go; 0 without a
// device.
template <class Api> int KWindowD3DT<Api>::getFreeVideoMemory() {
    const uint32_t bytes = device ? device->getAvailableTextureMem() : 0;
    return int((uint64_t(bytes) + 1023) / 1024);
}

// A format outside the table counts as unsupported, as it was not probed.
template <class Api> bool KWindowD3DT<Api>::canTexture(sg::Format format) const {
    for (int i = 0; i < kFormatCount; ++i)
        if (kFormats[i] == format)
            return textureFormatOk[i];
    return false;
}

template <class Api> bool KWindowD3DT<Api>::canRenderTarget(sg::Format format) const {
    for (int i = 0; i < kFormatCount; ++i)
        if (kFormats[i] == format)
            return renderTargetFormatOk[i];
    return false;
}

namespace {

// The picture rectangle of a locked back buffer as image pixels (bytes red,
// green, blue, alpha 255); formats 20 to 25.
void convertBackBuffer(const sg::SurfaceDesc& desc, const sg::LockedRect& lr, int offsetX, int offsetY, int actualWidth,
                       int actualHeight, KImage* image) {
    // The picture rectangle is cut to the surface, so no row or column is read past its edge.
    const int w = std::min(actualWidth, int(desc.width) - offsetX);
    const int h = std::min(actualHeight, int(desc.height) - offsetY);
    auto* pixels = new uint32_t[size_t(w) * size_t(h)];
    const int bpp = sg::bytesPerPixel(desc.format);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch, which can be larger than the width times the pixel size.
        const auto* row = static_cast<const uint8_t*>(lr.bits) + size_t(y + offsetY) * size_t(lr.pitch);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + size_t(x + offsetX) * bpp;
            uint32_t red, green, blue;
            uint16_t v16 = 0;
            if (bpp == 2)
                std::memcpy(&v16, p, 2);
            if (desc.format == sg::Format::R5G6B5) {
                // The 5- and 6-bit channels are shifted up without filling the low bits, so white,
                // 0xFFFF, becomes 248, 252, 248.
                red = (v16 >> 11) << 3, green = ((v16 >> 5) & 63) << 2, blue = (v16 & 31) << 3;
            } else if (bpp == 2) {
                // Layouts with five bits per channel; the mask on red drops the top bit, which is
                // unused or alpha.
                red = ((v16 >> 10) & 31) << 3, green = ((v16 >> 5) & 31) << 3, blue = (v16 & 31) << 3;
            } else { // blue in the lowest byte for both 24- and 32-bit layouts
                blue = p[0], green = p[1], red = p[2];
            }
            // Alpha is forced to 255 whatever the back buffer holds. Pure red from a 16-bit
            // surface, 248, gives 0xFF0000F8.
            pixels[size_t(y) * w + x] = 0xFF000000u | blue << 16 | green << 8 | red;
        }
    }
    image->freePixels();
    image->setPixels(w, h, false, pixels);
}

} // namespace

// The two sizes are ignored: the image gets the size of the picture on screen, without the bars.
// saveBackBuffer does the scaling.
template <class Api> bool KWindowD3DT<Api>::getBackBufferAsImage(int, int, KImage* image) {
    if (!device || !image)
        return false;
    typename Api::Surface* back = nullptr;
    sg::Result r = Api::getBackBuffer(device, &back);
    if (sg::failed(r)) {
        KMiscTools::log("%s: GetBackBuffer returned 0x%X for getBackBufferAsImage, ERROR", Api::kPrefix, r);
        return false;
    }
    sg::SurfaceDesc desc;
    r = back->getDesc(&desc);
    if (sg::failed(r)) {
        KMiscTools::log("%s: GetDesc returned 0x%X for getBackBufferAsImage, ERROR", Api::kPrefix, r);
        back->release();
        return false;
    }
    // Direct3D 9 reads a system-memory copy of the back buffer; the
    // Direct3D 8 back buffer is lockable and is read in place.
    typename Api::Texture* copy = nullptr;
    typename Api::Surface* readable = back;
    bool ok = true;
    if constexpr (Api::kVersion == 9) {
        // getRenderTargetData copies only into a system-memory surface of the same size and
        // format, so both are taken from the back buffer's description.
        r = device->createTexture(desc.width, desc.height, 1, 0, desc.format, sg::Pool::SystemMemory, &copy);
        if (sg::failed(r)) {
            KMiscTools::log("%s: CreateTexture returned 0x%X for getBackBufferAsImage, ERROR", Api::kPrefix, r);
            back->release();
            return false;
        }
        copy->getSurfaceLevel(0, &readable);
        r = device->getRenderTargetData(back, readable);
        ok = !sg::failed(r);
        if (!ok)
            KMiscTools::log("%s: GetRenderTargetData returned 0x%X for getBackBufferAsImage, ERROR", Api::kPrefix, r);
    }
    sg::LockedRect lr;
    if (ok) {
        r = readable->lockRect(&lr, nullptr, sg::lockflag::kReadOnly | sg::lockflag::kNoDirtyUpdate);
        ok = !sg::failed(r);
        if (!ok)
            KMiscTools::log("%s: LockRect returned 0x%X for getBackBufferAsImage, ERROR", Api::kPrefix, r);
    }
    const int format = int(desc.format);
    // The converter treats each two-byte format other than R5G6B5 as five bits per channel, so
    // formats it can't handle must be turned away first. The surface is already locked here and
    // has to be unlocked on this path too.
    if (ok && (format < 20 || format > 25)) {
        KMiscTools::log("%s: unsupported backbuffer format 0x%X in getBackBufferAsImage, ERROR", Api::kPrefix, format);
        readable->unlockRect();
        ok = false;
    }
    if (ok) {
        convertBackBuffer(desc, lr, offsetX, offsetY, actualWidth, actualHeight, image);
        readable->unlockRect();
    }
    // With a copy, readable is a reference of its own and is released with it. Without one,
    // readable is the back buffer itself, which the release below covers once.
    if (copy) {
        readable->release();
        copy->release();
    }
    back->release();
    return ok;
}

template <class Api> bool KWindowD3DT<Api>::saveBackBuffer(const char* path, int format, int w, int h) {
    KImage image;
    if (!getBackBufferAsImage(w, h, &image))
        return false;
    // A size of 0 or less means the game's own size: a picture shown at 1440 x 1080 by a 640 x 480
    // game is saved as 640 x 480.
    const int wantW = w > 0 ? w : width, wantH = h > 0 ? h : height;
    image.resample(wantW, wantH);
    return image.encodeToFile(path, format, Api::kPrefix, "saveBackBuffer");
}

// The member bodies exist only in this source file, so both versions are compiled here; another
// Api type would need its own line.
template class KWindowD3DT<KD3D9Api>;
template class KWindowD3DT<KD3D8Api>;
