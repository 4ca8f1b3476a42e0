/*
 * Tests the software Direct3D 9 device from loading the runtime to presenting frames, covering
 * format checks, device loss and reset, memory limits, locks, queries and drawing. Tests steer it
 * through the shared adapter, whose config says what the card can do and whose faults make chosen
 * calls fail. Most of them use TestDevice, which supplies a device with a begun scene and
 * pixel-based 2D helpers, and then compare pixels read back. The adapter and the memory present
 * target outlive a single test and are therefore reset by the fixture. Default-pool objects and
 * back buffer references must be released before a reset.
 */
#include "platform/softgpu/TestDevice.h"

#include "platform/desktop/Display.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace softgpu_test;
namespace desk = plat::desktop;

namespace {

// SetUp also clears the memory present target, because tests compare its frame count with exact
// numbers.
class SoftGpuDevice : public ::testing::Test {
protected:
    void SetUp() override {
        resetAdapter();
        memoryPresentTarget().reset();
    }
    void TearDown() override { resetAdapter(); }
};

// Yields null on failure, with the reason in r when the caller passes one. Parameters are taken by
// value, so a caller's set can be used again for a later reset.
Device9* createDevice(Runtime9* runtime, uint32_t flags, PresentParameters p = windowedParams(16, 16),
                      Result* r = nullptr) {
    Device9* device = nullptr;
    const Result got = runtime->createDevice(0, DeviceType::Hardware, nullptr, flags, &p, &device);
    if (r)
        *r = got;
    return device;
}

} // namespace

TEST_F(SoftGpuDevice, RuntimeLoadsByNameAndRefusesWhatATestTakesAway) {
    EXPECT_EQ(RuntimeModule::open("none.dll"), nullptr);
    auto module = RuntimeModule::open("d3d9.dll");
    ASSERT_NE(module, nullptr);
    // The module knows the entry point of its own version and returns null for another name.
    EXPECT_EQ(module->findCreate9("Direct3DCreate8"), nullptr);
    CreateRuntime9Fn create = module->findCreate9("Direct3DCreate9");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(31), nullptr); // only the version the engine was built for
    Runtime9* runtime = create(kSdkVersion9);
    ASSERT_NE(runtime, nullptr);
    runtime->release();

    // Faults are tried one at a time, each taken back before the next, so each refusal has a
    // single cause.
    adapter().faults.runtimeMissing = true;
    EXPECT_EQ(RuntimeModule::open("d3d9.dll"), nullptr);
    adapter().faults.runtimeMissing = false;
    adapter().faults.entryPointMissing = true;
    EXPECT_EQ(RuntimeModule::open("d3d9.dll")->findCreate9("Direct3DCreate9"), nullptr);
    adapter().faults.entryPointMissing = false;
    adapter().faults.runtimeCreateFails = true;
    // The pointer was fetched before the fault was set; creation itself fails, not the lookup.
    EXPECT_EQ(create(kSdkVersion9), nullptr);
}

TEST_F(SoftGpuDevice, FormatChecksFollowTheAdapterTables) {
    // Passing false takes a format out of the adapter's list. A4R4G4B4 thus stays a texture format
    // but can no longer be drawn into.
    include(adapter().config.renderTargetFormats, Format::A4R4G4B4, false);
    include(adapter().config.textureFormats, Format::R8G8B8, false);
    Runtime9* rt = openRuntime();
    const Format display = Format::X8R8G8B8;
    struct Case {
        uint32_t usage;
        ResourceType type;
        Format format;
        Result expected;
    };
    // The same format may get different answers depending on use: texture, render target, depth
    // surface or plain surface each has its own list to satisfy.
    const Case cases[] = {
        {0, ResourceType::Texture, Format::A4R4G4B4, result::kOk},
        {usage::kRenderTarget, ResourceType::Texture, Format::A4R4G4B4, result::kNotAvailable},
        {0, ResourceType::Texture, Format::R8G8B8, result::kNotAvailable},
        {usage::kRenderTarget, ResourceType::Texture, Format::X8R8G8B8, result::kOk},
        {0, ResourceType::Surface, Format::R5G6B5, result::kOk}, // a full-screen display format
        {0, ResourceType::Surface, Format::A8R8G8B8, result::kNotAvailable},
        {usage::kDepthStencil, ResourceType::Surface, Format::D16, result::kOk},
        {usage::kDepthStencil, ResourceType::Surface, Format::D15S1, result::kNotAvailable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt->checkDeviceFormat(0, DeviceType::Hardware, display, c.usage, c.type, c.format), c.expected)
            << int(c.format) << " usage " << c.usage;
    // The pixel format asked about is fine; it is the display format in front of it that gets the
    // refusal.
    EXPECT_EQ(
        rt->checkDeviceFormat(0, DeviceType::Hardware, Format::A4R4G4B4, 0, ResourceType::Texture, Format::X8R8G8B8),
        result::kNotAvailable); // not a display format
    EXPECT_EQ(rt->checkDepthStencilMatch(0, DeviceType::Hardware, display, display, Format::D24X8), result::kOk);
    EXPECT_EQ(rt->checkDepthStencilMatch(0, DeviceType::Hardware, display, display, Format::D24X4S4),
              result::kNotAvailable);
    rt->release();
}

TEST_F(SoftGpuDevice, AdapterReportsItsModeIdentityAndCaps) {
    // Set before the device exists, so that both the reported caps and the creation checks below
    // are held to them.
    adapter().config.caps.textureCaps = caps::kTextureSquareOnly;
    adapter().config.caps.maxTextureWidth = adapter().config.caps.maxTextureHeight = 256;
    Runtime9* rt = openRuntime();
    DisplayMode mode;
    ASSERT_EQ(rt->getAdapterDisplayMode(0, &mode), result::kOk);
    EXPECT_EQ(mode.format, Format::X8R8G8B8);
    AdapterIdentifier id;
    ASSERT_EQ(rt->getAdapterIdentifier(0, 0, &id), result::kOk);
    EXPECT_STRNE(id.description, "");
    adapter().faults.identifierFails = true;
    EXPECT_TRUE(failed(rt->getAdapterIdentifier(0, 0, &id)));
    Caps caps;
    ASSERT_EQ(rt->getDeviceCaps(0, DeviceType::Hardware, &caps), result::kOk);
    EXPECT_TRUE(caps.deviceCaps & caps::kDevHardwareTransformAndLight);
    // This fault hits the runtime's caps query. Device creation and the device's own caps query
    // below still succeed.
    adapter().faults.adapterCapsResult = result::kNotAvailable;
    EXPECT_EQ(rt->getDeviceCaps(0, DeviceType::Hardware, &caps), result::kNotAvailable);

    Device9* device = createDevice(rt, createflag::kHardwareVertexProcessing);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->getDeviceCaps(&caps), result::kOk);
    EXPECT_EQ(caps.maxTextureWidth, 256u);
    Texture9* t = nullptr;
    // Within the 256 limit but not square; the next one is square but too large, so each refusal
    // tests one rule.
    EXPECT_EQ(device->createTexture(256, 128, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), result::kInvalidCall);
    EXPECT_EQ(device->createTexture(512, 512, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), result::kInvalidCall);
    ASSERT_EQ(device->createTexture(128, 128, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), result::kOk);
    t->release();
    device->release();
    rt->release();
}

TEST_F(SoftGpuDevice, HardwareVertexProcessingCanBeRefusedWhileSoftwareWorks) {
    adapter().faults.refuseHardwareVertexProcessing = true;
    Runtime9* rt = openRuntime();
    Result r;
    // The device pointer stays null and the reason arrives in r, which is what lets a caller fall
    // back to software processing.
    EXPECT_EQ(createDevice(rt, createflag::kHardwareVertexProcessing, windowedParams(16, 16), &r), nullptr);
    EXPECT_EQ(r, result::kNotAvailable);
    Device9* device = createDevice(rt, createflag::kSoftwareVertexProcessing);
    ASSERT_NE(device, nullptr);
    CreationParameters cp;
    device->getCreationParameters(&cp);
    // Masked, since the device may report further behaviour flags beside this one.
    EXPECT_EQ(cp.behaviorFlags & createflag::kSoftwareVertexProcessing, createflag::kSoftwareVertexProcessing);
    device->release();

    adapter().faults.refuseHardwareVertexProcessing = false;
    // Creation returns exactly the result that was injected, even with flags that worked a moment
    // ago.
    adapter().faults.createDeviceResult = result::kOutOfVideoMemory;
    EXPECT_EQ(createDevice(rt, createflag::kSoftwareVertexProcessing, windowedParams(16, 16), &r), nullptr);
    EXPECT_EQ(r, result::kOutOfVideoMemory);
    rt->release();
}

TEST_F(SoftGpuDevice, PresentHandsTheBackBufferToThePresentTarget) {
    // Copies what it needs during the call and keeps no pointer to the frame.
    struct Recorder : PresentTarget {
        void presentFrame(const Frame& f) override {
            frames++;
            width = f.width;
            first = f.pixels[0];
        }
        int frames = 0, width = 0;
        Argb first = 0;
    } recorder;
    TestDevice t(16, 8);
    t.clear(0xFF102030u);
    // TestDevice starts with a scene open, so it is ended before presenting.
    t.device->endScene();
    ASSERT_EQ(t.device->present(), result::kOk);
    EXPECT_EQ(memoryPresentTarget().frameCount(), 1);
    EXPECT_EQ(memoryPresentTarget().width(), 16);
    // The last pixel of a 16 x 8 frame, which shows that the whole image arrived.
    EXPECT_EQ(memoryPresentTarget().pixel(15, 7), 0xFF102030u);
    setPresentTarget(&recorder);
    t.device->present();
    // Null brings back the default target. This must happen before the recorder goes out of scope.
    setPresentTarget(nullptr);
    EXPECT_EQ(recorder.frames, 1);
    EXPECT_EQ(recorder.width, 16);
    EXPECT_EQ(recorder.first, 0xFF102030u);
    // Still 1: a target that was set takes the place of the memory target instead of being called
    // as well.
    EXPECT_EQ(memoryPresentTarget().frameCount(), 1);
}

TEST_F(SoftGpuDevice, ScenesPairUpAndDrawsOutsideOneAreCounted) {
    TestDevice t;
    EXPECT_EQ(t.device->beginScene(), result::kInvalidCall); // already begun by the fixture
    EXPECT_EQ(t.device->endScene(), result::kOk);
    EXPECT_EQ(t.device->endScene(), result::kInvalidCall);
    // The scene has been closed above, so this draw counts as one outside a scene.
    t.fill(0, 0, 4, 4, ~0u);
    EXPECT_EQ(t.device->stats().drawsOutsideScene, 1u);
}

TEST_F(SoftGpuDevice, LostDeviceDrawsAndPresentsNothingUntilReset) {
    TestDevice t(8, 8);
    // One texture from each pool: the managed one may stay alive through the reset, the
    // default-pool one may not.
    Texture9* managed = t.makeTexture(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu});
    Texture9* target = nullptr;
    ASSERT_EQ(t.device->createTexture(8, 8, 1, usage::kRenderTarget, Format::X8R8G8B8, Pool::Default, &target),
              result::kOk);
    t.clear(0xFF111111u);

    adapter().loseDevice(); // another program took the display
    EXPECT_EQ(t.device->testCooperativeLevel(), result::kDeviceLost);
    t.fill(0, 0, 8, 8, 0xFFFFFFFFu);
    t.device->endScene();
    EXPECT_EQ(t.device->present(), result::kDeviceLost);
    // The refused present delivered nothing, so the count begins at the first frame after
    // recovery.
    EXPECT_EQ(memoryPresentTarget().frameCount(), 0);
    PresentParameters p = windowedParams(8, 8);
    // While the device is still lost even a correct reset fails; allowReset marks the point from
    // which it can work.
    EXPECT_EQ(t.device->reset(&p), result::kDeviceLost); // not yet

    adapter().allowReset();
    EXPECT_EQ(t.device->testCooperativeLevel(), result::kDeviceNotReset);
    Surface9* back = nullptr;
    // Taken on purpose: this reference and the render target above are both obstacles to the
    // reset.
    t.device->getBackBuffer(0, 0, &back);
    EXPECT_EQ(t.device->reset(&p), result::kInvalidCall) << "render target and back buffer still held";
    // The failure text counts the default-pool objects still alive, here the one render target.
    EXPECT_NE(t.device->lastFailure().find("1 device-memory"), std::string::npos) << t.device->lastFailure();
    target->release();
    back->release();
    // The same parameters succeed once both references are gone.
    ASSERT_EQ(t.device->reset(&p), result::kOk) << t.device->lastFailure();
    EXPECT_EQ(t.device->testCooperativeLevel(), result::kOk);

    // A reset puts every state back to its default, lighting on included.
    uint32_t lighting = 0;
    t.device->getRenderState(RenderState::Lighting, &lighting);
    EXPECT_EQ(lighting, 1u);
    // States, view and scene must be set up again, because the reset threw away what TestDevice
    // had prepared.
    t.setDefault2DStates();
    t.set2DView(8, 8);
    t.device->beginScene();
    t.setSampling(Filter::Point, Address::Clamp);
    t.blit(managed, 0, 0, 2, 2, 3, 3); // managed textures survive a reset
    // The 2 x 2 texture lands at (3, 3), so its first texel shows there and its last at (4, 4).
    EXPECT_EQ(t.pixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(t.pixel(4, 4), 0xFFFFFFFFu);
    t.device->endScene();
    EXPECT_EQ(t.device->present(), result::kOk);
    EXPECT_EQ(memoryPresentTarget().frameCount(), 1);
    managed->release();
}

TEST_F(SoftGpuDevice, InjectedResetFailuresLeaveTheDeviceWaitingForReset) {
    TestDevice t(8, 8);
    adapter().loseDevice();
    adapter().allowReset();
    // Counts down: the first two resets fail, the third goes through.
    adapter().faults.failResets = 2;
    PresentParameters p = windowedParams(8, 8);
    EXPECT_EQ(t.device->reset(&p), result::kDeviceLost);
    EXPECT_EQ(t.device->reset(&p), result::kDeviceLost);
    // A failed reset does not send the device back to lost, so a caller may simply try again.
    EXPECT_EQ(t.device->testCooperativeLevel(), result::kDeviceNotReset);
    EXPECT_EQ(t.device->reset(&p), result::kOk);
    // Failed attempts are not counted.
    EXPECT_EQ(t.device->stats().resets, 1u);
}

// A full-screen swap chain switches the display to its back buffer's size,
// so that its window covers the screen; going windowed or releasing the
// device gives the desktop its own mode back.
TEST_F(SoftGpuDevice, AFullScreenSwapChainOwnsTheDisplayMode) {
    // Gives the desktop a known size of its own, to tell apart from the 800 x 600 that the swap
    // chain sets.
    desk::setTestDesktopSize(1024, 768);
    Runtime9* runtime = openRuntime();
    PresentParameters full = windowedParams(800, 600);
    full.windowed = false;
    full.fullScreenRefreshRate = 60;
    Device9* device = createDevice(runtime, createflag::kSoftwareVertexProcessing, full);
    ASSERT_NE(device, nullptr);
    desk::DisplayMode mode;
    ASSERT_TRUE(desk::changedDisplayMode(mode));
    EXPECT_EQ(mode.width, 800);
    EXPECT_EQ(mode.height, 600);
    EXPECT_EQ(mode.bitsPerPixel, 32);
    EXPECT_EQ(desk::desktopWidth(), 800);

    // Same size as before, so leaving full screen is what restores the desktop, not a change of
    // size.
    PresentParameters windowed = windowedParams(800, 600);
    ASSERT_EQ(device->reset(&windowed), result::kOk);
    EXPECT_FALSE(desk::changedDisplayMode(mode));
    EXPECT_EQ(desk::desktopWidth(), 1024);

    full.backBufferWidth = 1024;
    full.backBufferHeight = 768;
    // Goes back to full screen through a reset, so that the release below happens while the device
    // still holds the display mode.
    ASSERT_EQ(device->reset(&full), result::kOk);
    ASSERT_TRUE(desk::changedDisplayMode(mode));
    EXPECT_EQ(mode.width, 1024);
    device->release();
    EXPECT_FALSE(desk::changedDisplayMode(mode));
    runtime->release();
    // Drops the pretended desktop size, which the fixture's TearDown does not touch itself.
    desk::clearTestOverrides();
}

TEST_F(SoftGpuDevice, RenderTargetsRunOutOfVideoMemoryOnRequestOrOverBudget) {
    TestDevice t(8, 8);
    Texture9* rt = nullptr;
    // Makes one render target fail whatever the memory, and the output pointer must then stay
    // null.
    adapter().faults.failRenderTargets = 1;
    EXPECT_EQ(t.device->createTexture(64, 64, 1, usage::kRenderTarget, Format::X8R8G8B8, Pool::Default, &rt),
              result::kOutOfVideoMemory);
    EXPECT_EQ(rt, nullptr);

    // Resident managed textures take room; freeing them makes it.
    adapter().config.videoMemoryLimit = 3 * 64 * 64 * 4;
    // Each 64 x 64 texture at 4 bytes a texel takes 16384 bytes of the 49152 allowed.
    Texture9* a = nullptr;
    Texture9* b = nullptr;
    ASSERT_EQ(t.device->createTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, &a), result::kOk);
    ASSERT_EQ(t.device->createTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, &b), result::kOk);
    // The target needs 128 * 64 * 4 = 32768 bytes. With both textures that makes 65536, over the
    // limit; with one released it is 16384 + 32768 = 49152, which just fits. The limit itself is
    // therefore still allowed.
    EXPECT_EQ(t.device->createTexture(128, 64, 1, usage::kRenderTarget, Format::X8R8G8B8, Pool::Default, &rt),
              result::kOutOfVideoMemory);
    a->release();
    ASSERT_EQ(t.device->createTexture(128, 64, 1, usage::kRenderTarget, Format::X8R8G8B8, Pool::Default, &rt),
              result::kOk);
    rt->release();
    b->release();
}

TEST_F(SoftGpuDevice, DrawingIntoATextureThenBlittingIt) {
    TestDevice t(16, 16);
    Texture9* target = nullptr;
    ASSERT_EQ(t.device->createTexture(8, 8, 1, usage::kRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
              result::kOk);
    Surface9* surface = nullptr;
    target->getSurfaceLevel(0, &surface);
    // A null output pointer is refused as well, not written through.
    EXPECT_EQ(surface->lockRect(nullptr, nullptr, 0), result::kInvalidCall);
    LockedRect lr;
    EXPECT_EQ(surface->lockRect(&lr, nullptr, 0), result::kInvalidCall) << "render targets are read back, not locked";
    Surface9* back = nullptr;
    // Keeps the back buffer so that it can be bound again after drawing into the texture.
    t.device->getRenderTarget(0, &back);
    t.clear(0xFF000000u);
    t.device->setRenderTarget(0, surface);
    Viewport vp;
    t.device->getViewport(&vp);
    EXPECT_EQ(vp.width, 8); // a new target gets a full viewport
    // The view still mapped 16 x 16 pixels, so it has to follow the size of the new target, and
    // again when the back buffer returns.
    t.set2DView(8, 8);
    t.clear(0x80FF0000u);
    t.fill(2, 2, 4, 4, 0xFF00FF00u);
    t.device->setRenderTarget(0, back);
    t.set2DView(16, 16);
    t.setSampling(Filter::Point, Address::Clamp);
    t.blit(target, 0, 0, 8, 8, 8, 8);
    const auto px = t.readBack();
    // The blit starts at (8, 8), so this is the target's pixel (0, 0). The pixel at (10, 10) is
    // the target's (2, 2), the first one of the green fill.
    EXPECT_EQ(px[8 * 16 + 8], 0xFFFF0000u) << "copied without blending, alpha dropped by the back buffer";
    EXPECT_EQ(px[10 * 16 + 10], 0xFF00FF00u);
    EXPECT_EQ(px[0], 0xFF000000u);
    EXPECT_EQ(t.readBack(surface)[0], 0x80FF0000u); // the target keeps its alpha
    surface->release();
    back->release();
    target->release();
}

TEST_F(SoftGpuDevice, BackBufferReadBackKeepsEachFormatsLayout) {
    struct Case {
        Format format;
        int bytes;
        uint32_t stored; // 0xFF123456 as the format stores it
    };
    // 0x123456 becomes 2, 13, 10 in 5, 6 and 5 bits, stored as 0x11AA. With five bits each it is
    // 2, 6, 10, and the set top bit makes 0x88CA.
    const Case cases[] = {{Format::R5G6B5, 2, (0x12u >> 3) << 11 | (0x34u >> 2) << 5 | (0x56u >> 3)},
                          {Format::X1R5G5B5, 2, 0x8000u | (0x12u >> 3) << 10 | (0x34u >> 3) << 5 | (0x56u >> 3)},
                          {Format::X8R8G8B8, 4, 0xFF123456u}};
    for (const Case& c : cases) {
        TestDevice t(4, 2, c.format);
        t.clear(0xFF123456u);
        Surface9* back = nullptr;
        t.device->getBackBuffer(0, 0, &back);
        SurfaceDesc d;
        back->getDesc(&d);
        EXPECT_EQ(d.format, c.format);
        Texture9* copy = nullptr;
        // The copy takes size and format from the back buffer's own description, so no conversion
        // takes place on the way.
        ASSERT_EQ(t.device->createTexture(d.width, d.height, 1, 0, d.format, Pool::SystemMemory, &copy), result::kOk);
        Surface9* level = nullptr;
        copy->getSurfaceLevel(0, &level);
        ASSERT_EQ(t.device->getRenderTargetData(back, level), result::kOk);
        LockedRect lr;
        ASSERT_EQ(copy->lockRect(0, &lr, nullptr, lockflag::kReadOnly), result::kOk);
        uint32_t value = 0;
        // Reads the last pixel, (3, 1): one pitch down and three pixels in. The value starts at 0
        // because a 16-bit format fills just its two low bytes.
        std::memcpy(&value, static_cast<uint8_t*>(lr.bits) + lr.pitch + 3 * c.bytes, size_t(c.bytes));
        EXPECT_EQ(value, c.stored) << int(c.format);
        copy->unlockRect(0);
        level->release();
        copy->release();
        back->release();
    }
}

TEST_F(SoftGpuDevice, SixteenBitTargetsKeepSixteenBitPrecisionWhileBlending) {
    TestDevice t(4, 4, Format::R5G6B5);
    t.clear(0xFF000000u);
    t.setBlend(true, Blend::One, Blend::One);
    t.fill(0, 0, 4, 4, 0xFF060606u); // red and blue lose 6 to their 5 bits; green keeps 4 of it
    t.fill(0, 0, 4, 4, 0xFF060606u);
    // Green 6 is stored as step 1 of its 6 bits and reads back as 4; adding 6 gives 10, which is
    // stored as step 2 and reads back as 8. Red and blue drop to 0 after each fill, so they never
    // add up.
    EXPECT_EQ(t.pixel(1, 1), 0xFF000800u); // a 32-bit target would hold 0x0C0C0C
}

TEST_F(SoftGpuDevice, EventQueriesAnswerOnceTheFrameIsDone) {
    TestDevice t;
    // The query answers busy for two polls and is done at the third.
    adapter().faults.busyQueryPolls = 2;
    Query9* query = nullptr;
    // With a null output the call reports whether the type is supported and creates nothing.
    EXPECT_EQ(t.device->createQuery(QueryType::Event, nullptr), result::kOk); // support check
    ASSERT_EQ(t.device->createQuery(QueryType::Event, &query), result::kOk);
    EXPECT_EQ(query->getData(nullptr, 0, getdataflag::kFlush), result::kInvalidCall); // not issued
    // Marks the point in the command stream that the polls ask about; polling before it is an
    // error, not a busy answer.
    query->issue(issueflag::kEnd);
    EXPECT_EQ(query->getData(nullptr, 0, getdataflag::kFlush), result::kFalse);
    EXPECT_EQ(query->getData(nullptr, 0, getdataflag::kFlush), result::kFalse);
    EXPECT_EQ(query->getData(nullptr, 0, getdataflag::kFlush), result::kOk);
    query->release();
}

TEST_F(SoftGpuDevice, DynamicVertexBuffersLockAsARingAndDraw) {
    TestDevice t(8, 8);
    VertexBuffer9* vb = nullptr;
    // Room for 8 vertices: two left unused at the front and six for the two triangles.
    ASSERT_EQ(t.device->createVertexBuffer(8 * sizeof(Vertex144), usage::kDynamic | usage::kWriteOnly, 0x144,
                                           Pool::Default, &vb),
              result::kOk);
    void* data = nullptr;
    ASSERT_EQ(vb->lock(0, 0, &data, lockflag::kDiscard), result::kOk);
    const Argb c = 0xFF00FF00u;
    // Two triangles that together fill the square from (0, 0) to (4, 4), given in screen
    // positions.
    const Vertex144 tri[6] = {{0, 0, 0, 1, c, 0, 0}, {4, 0, 0, 1, c, 0, 0}, {0, 4, 0, 1, c, 0, 0},
                              {4, 0, 0, 1, c, 0, 0}, {4, 4, 0, 1, c, 0, 0}, {0, 4, 0, 1, c, 0, 0}};
    // Written from vertex 2 on, so the draw has to honour its start vertex to find the triangles.
    std::memcpy(static_cast<uint8_t*>(data) + 2 * sizeof(Vertex144), tri, sizeof tri);
    EXPECT_EQ(vb->lock(0, 0, &data, 0), result::kInvalidCall); // already locked
    t.device->setFVF(0x144);
    t.device->setStreamSource(0, vb, 0, sizeof(Vertex144));
    EXPECT_EQ(t.device->drawPrimitive(Primitive::TriangleList, 2, 2), result::kInvalidCall) << "still locked";
    vb->unlock();
    // Nothing is written under this lock, and the draw below shows that it kept what the discard
    // lock wrote.
    ASSERT_EQ(vb->lock(0, 0, &data, lockflag::kNoOverwrite), result::kOk);
    vb->unlock();
    t.clear(0);
    EXPECT_EQ(t.device->drawPrimitive(Primitive::TriangleList, 2, 2), result::kOk);
    // Starting at vertex 4, two triangles need vertices 4 to 9, but the buffer ends at 7.
    EXPECT_EQ(t.device->drawPrimitive(Primitive::TriangleList, 4, 2), result::kInvalidCall) << "past the end";
    EXPECT_EQ(t.pixel(3, 3), c);
    // The right and bottom edges are exclusive, so (3, 3) is covered and (4, 4) is not. The clear
    // colour was 0, yet alpha reads back as opaque from the back buffer.
    EXPECT_EQ(t.pixel(4, 4), 0xFF000000u);
    EXPECT_EQ(vb->lockCounts().discard, 1u);
    EXPECT_EQ(vb->lockCounts().noOverwrite, 1u);
    // A user-pointer draw leaves no buffer bound.
    t.fill(0, 0, 1, 1, c);
    // The same draw worked before the fill, so the lost stream binding is what stops it. A caller
    // must set the stream source again after a user-pointer draw.
    EXPECT_EQ(t.device->drawPrimitive(Primitive::TriangleList, 2, 2), result::kInvalidCall);
    vb->release();

    VertexBuffer9* fixed = nullptr;
    ASSERT_EQ(t.device->createVertexBuffer(64, 0, 0x144, Pool::Managed, &fixed), result::kOk);
    EXPECT_EQ(fixed->lock(0, 0, &data, lockflag::kDiscard), result::kInvalidCall) << "discard needs a dynamic buffer";
    fixed->release();
}

TEST_F(SoftGpuDevice, VideoMemoryQueryReportsTheTotalOrFails) {
    adapter().config.directDrawVideoMemory = 64u << 20;
    DirectDraw7* dd = nullptr;
    ASSERT_EQ(createDirectDraw7(&dd), result::kOk);
    // Just the total is compared; the free amount is passed because the call takes both.
    uint32_t total = 0, free = 0;
    ASSERT_EQ(dd->getAvailableVidMem(ddcaps::kVideoMemory, &total, &free), result::kOk);
    EXPECT_EQ(total, 64u << 20);
    dd->release();
    adapter().faults.videoMemoryQueryFails = true;
    EXPECT_TRUE(failed(createDirectDraw7(&dd)));
    // The pointer still held the released object's address, so null shows that a failed creation
    // clears it.
    EXPECT_EQ(dd, nullptr);
}

TEST_F(SoftGpuDevice, ThreeByteTexturesUsePaddedRows) {
    TestDevice t(8, 8);
    // Added after the device was made: texture creation looks at the list as it is at that moment.
    include(adapter().config.textureFormats, Format::R8G8B8);
    Texture9* tex = t.makeTexture(3, 1, {0xFF010203u, 0xFF040506u, 0xFF070809u}, Format::R8G8B8);
    LockedRect lr;
    tex->lockRect(0, &lr, nullptr, lockflag::kReadOnly);
    EXPECT_EQ(lr.pitch, 12);                            // 9 bytes rounded up
    // Byte 3 begins the second texel, 0xFF040506, whose blue is 0x06.
    EXPECT_EQ(static_cast<uint8_t*>(lr.bits)[3], 0x06); // blue first
    tex->unlockRect(0);
    t.setSampling(Filter::Point, Address::Clamp);
    t.blit(tex, 0, 0, 3, 1, 0, 0);
    EXPECT_EQ(t.pixel(2, 0), 0xFF070809u);
    tex->release();
}

// A texture level hands out its stored layout at every lock, however it keeps
// it between locks: what one lock wrote, a later lock (whole or in part) reads
// back byte for byte (the unused bits of the X formats aside), and drawing
// samples the same texels.
TEST_F(SoftGpuDevice, TextureLocksKeepWhatWasWrittenInEveryFormat) {
    const Format formats[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R8G8B8,  Format::R5G6B5,
                              Format::X1R5G5B5, Format::A1R5G5B5, Format::A4R4G4B4};
    constexpr uint32_t kW = 4, kH = 2;
    for (Format f : formats) {
        SCOPED_TRACE(int(f));
        // The spare bits of these formats carry no colour and may come back changed, so for them
        // just the decoded pixels are compared.
        const bool unusedBits = f == Format::X8R8G8B8 || f == Format::X1R5G5B5;
        TestDevice t(8, 8);
        include(adapter().config.textureFormats, f);
        const int bpp = bytesPerPixel(f);
        Texture9* tex = nullptr;
        ASSERT_EQ(t.device->createTexture(kW, kH, 1, 0, f, Pool::Managed, &tex), result::kOk);
        LockedRect lr;
        ASSERT_EQ(tex->lockRect(0, &lr, nullptr, 0), result::kOk);
        const int pitch = lr.pitch;
        // A model of the level with the same pitch as the lock, so that one offset formula serves
        // both. It is kept up to date with each write.
        std::vector<uint8_t> written(size_t(pitch) * kH);
        // Gives neighbouring bytes different values, 11, 48, 85 and so on, so that shifted or
        // swapped bytes show up.
        for (size_t i = 0; i < written.size(); ++i)
            written[i] = uint8_t(i * 37 + 11);
        for (uint32_t y = 0; y < kH; ++y) // rows only: the padding is not the texture's
            std::memcpy(static_cast<uint8_t*>(lr.bits) + y * pitch, &written[y * pitch], size_t(kW) * bpp);
        tex->unlockRect(0);

        // A partial lock sees the texel it points at and changes only that.
        const Rect one{2, 1, 3, 2};
        // The rectangle holds the single texel (2, 1), and the returned pointer is at that texel.
        ASSERT_EQ(tex->lockRect(0, &lr, &one, 0), result::kOk);
        uint8_t* texel = &written[size_t(pitch) + 2 * size_t(bpp)];
        EXPECT_EQ(decodePixel(f, static_cast<uint8_t*>(lr.bits)), decodePixel(f, texel));
        // The model is changed first and then copied into the lock, so the final comparison
        // expects this texel new and the other seven as they were.
        std::memset(texel, 0x5A, size_t(bpp));
        std::memcpy(lr.bits, texel, size_t(bpp));
        tex->unlockRect(0);

        ASSERT_EQ(tex->lockRect(0, &lr, nullptr, lockflag::kReadOnly), result::kOk);
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x) {
                const uint8_t* got = static_cast<uint8_t*>(lr.bits) + y * pitch + x * bpp;
                const uint8_t* want = &written[y * pitch + x * bpp];
                EXPECT_EQ(decodePixel(f, got), decodePixel(f, want)) << x << "," << y;
                if (!unusedBits) {
                    // Equal colours could still hide a difference in the stored bits, so the raw
                    // bytes must match too.
                    EXPECT_EQ(std::memcmp(got, want, size_t(bpp)), 0) << x << "," << y;
                }
            }
        tex->unlockRect(0);

        t.setSampling(Filter::Point, Address::Clamp);
        t.blit(tex, 0, 0, kW, kH, 0, 0);
        const std::vector<Argb> shown = t.readBack();
        // The device is 8 pixels wide while the texture is 4, hence the two row strides. Alpha is
        // masked because the back buffer does not keep it.
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x)
                EXPECT_EQ(shown[y * 8 + x] & 0xFFFFFFu, decodePixel(f, &written[y * pitch + x * bpp]) & 0xFFFFFFu)
                    << x << "," << y;
        tex->release();
    }
}

TEST_F(SoftGpuDevice, WorldTransformMovesAndTurnsABlit) {
    TestDevice t(16, 16);
    t.clear(0);
    Texture9* texture = t.makeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    t.setSampling(Filter::Point, Address::Clamp);
    // With row vectors the matrix takes (x, y) to (4 - y, x - 2), so model (1, 0) goes to (4, -1).
    Matrix world; // a quarter turn, then 4 pixels right and 2 down (world y points up)
    world.m[0] = 0;
    world.m[1] = 1;
    world.m[4] = -1;
    world.m[5] = 0;
    world.m[12] = 4;
    world.m[13] = -2;
    t.device->setTransform(TransformKind::World, world);
    // The quad carries the half-pixel shift: texel centres at model (0, 0) and (1, 0),
    // turned to (0, 0) and (0, 1), then moved to world (4, -2) and (4, -1).
    const Vertex142 quad[4] = {{-0.5f, 0.5f, 0, ~0u, 0, 0},
                               {1.5f, 0.5f, 0, ~0u, 1, 0},
                               {-0.5f, -0.5f, 0, ~0u, 0, 1},
                               {1.5f, -0.5f, 0, ~0u, 1, 1}};
    t.device->setTexture(0, texture);
    t.device->setFVF(0x142);
    t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex142));
    const auto px = t.readBack();
    // The target pixel (x, y) is the world point (x, -y).
    EXPECT_EQ(px[2 * 16 + 4], 0xFFFF0000u);
    EXPECT_EQ(px[1 * 16 + 4], 0xFF00FF00u);
    int lit = 0;
    for (Argb p : px)
        lit += (p & 0xFFFFFF) != 0;
    // Two texels must light exactly two pixels; a turn that is off by half a pixel would light
    // more or fewer.
    EXPECT_EQ(lit, 2);
    texture->release();
}

TEST_F(SoftGpuDevice, AStateChangedBetweenTwoDrawsReachesTheSecond) {
    // The device keeps what draws use from one draw to the next: every
    // change made in between must still reach the next draw. Each case draws
    // the same quad twice (left, then right) with the change in between;
    // the right one must match that quad drawn by a fresh device set up with
    // the change from the start, and differ from it drawn without.
    const std::vector<Argb> texels = {0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu, 0x40FFFFFFu};
    const std::vector<Argb> others = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
    // One device with two textures and a fixed starting state, so that all instances begin alike
    // and differ just by the change applied.
    struct Setup {
        // Declared first, so the device exists before the constructor makes textures on it, and is
        // destroyed after the destructor has released them.
        TestDevice t{16, 8};
        Texture9* texture;
        Texture9* other;
        Setup(const std::vector<Argb>& a, const std::vector<Argb>& b)
            : texture(t.makeTexture(2, 2, a)), other(t.makeTexture(2, 2, b)) {
            t.clear(0xFF202020u);
            t.setSampling(Filter::Point, Address::Clamp);
            t.device->setTexture(0, texture);
        }
        ~Setup() {
            texture->release();
            other->release();
        }
        // A 6 x 6 quad at column x showing texels u, v 0 .. 1.5 (past the
        // last texel, so that addressing shows), wound clockwise.
        void draw(float x) {
            // For x 9 this gives 8.5 to 14.5 across and -0.5 to -6.5 down, so the pixels are
            // columns 9 to 14 and rows 1 to 6.
            const float left = x - 0.5f, right = left + 6, top = 0.5f - 1, bottom = top - 6;
            const Vertex142 quad[4] = {{left, top, 0, 0xFFC0C0C0u, 0, 0},
                                       {right, top, 0, 0xFFC0C0C0u, 1.5f, 0},
                                       {left, bottom, 0, 0xFFC0C0C0u, 0, 1.5f},
                                       {right, bottom, 0, 0xFFC0C0C0u, 1.5f, 1.5f}};
            t.device->setFVF(0x142);
            t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex142));
        }
        // Columns 8 to 15 of each row, 64 pixels in all, so the left quad and its different state
        // stay out of the comparison.
        std::vector<Argb> right() {
            const auto px = t.readBack();
            std::vector<Argb> out;
            for (int y = 0; y < 8; ++y)
                out.insert(out.end(), px.begin() + y * 16 + 8, px.begin() + y * 16 + 16);
            return out;
        }
    };
    using Change = void (*)(Setup&);
    // Each change must alter what the quad looks like, or the last check in the loop fails.
    // Culling clockwise faces, for example, removes the quad altogether.
    const std::pair<const char*, Change> cases[] = {
        {"blending on", [](Setup& s) { s.t.setBlend(true); }},
        {"added light", [](Setup& s) { s.t.setBlend(true, Blend::SrcAlpha, Blend::One); }},
        {"filter", [](Setup& s) { s.t.setSampling(Filter::Linear, Address::Clamp); }},
        {"addressing", [](Setup& s) { s.t.setSampling(Filter::Point, Address::Wrap); }},
        {"stage operation",
         [](Setup& s) { s.t.device->setTextureStageState(0, StageState::ColorOp, uint32_t(StageOp::SelectArg1)); }},
        {"texture", [](Setup& s) { s.t.device->setTexture(0, s.other); }},
        {"no texture", [](Setup& s) { s.t.device->setTexture(0, nullptr); }},
        {"texels uploaded again",
         [](Setup& s) {
             LockedRect lr;
             s.texture->lockRect(0, &lr, nullptr, 0);
             // Overwrites just the first texel. The texture object stays the same, so the device
             // has to notice new contents behind an unchanged binding.
             std::memset(lr.bits, 0x7F, 4);
             s.texture->unlockRect(0);
         }},
        {"viewport",
         [](Setup& s) {
             // Narrower than the 16-pixel target, so the right quad is mapped to other columns.
             s.t.device->setViewport(Viewport{0, 0, 12, 8, 0, 1});
         }},
        {"culling", [](Setup& s) { s.t.device->setRenderState(RenderState::CullMode, uint32_t(Cull::Clockwise)); }},
        {"world",
         [](Setup& s) {
             Matrix world;
             world.m[13] = -1; // a pixel down
             s.t.device->setTransform(TransformKind::World, world);
         }},
        {"lighting", [](Setup& s) { s.t.device->setRenderState(RenderState::Lighting, 1); }},
    };
    for (const auto& [what, change] : cases) {
        Setup both(texels, others);
        both.draw(1);
        // Falls between two draws on one device, where something kept from the first draw could
        // wrongly be used again.
        change(both);
        both.draw(9);
        // The reference: the change is made before this device draws anything, so nothing kept
        // from an earlier draw can play a part.
        Setup changed(texels, others);
        change(changed);
        changed.draw(9);
        Setup unchanged(texels, others);
        unchanged.draw(9);
        const auto got = both.right();
        EXPECT_EQ(got, changed.right()) << what;
        // Guards the test itself: if the change had no visible effect, the comparison above would
        // pass without proving anything.
        EXPECT_NE(got, unchanged.right()) << what << " shows no change";
    }
}

TEST_F(SoftGpuDevice, RenderTargetWithItsOwnDepthBuffer) {
    TestDevice t(8, 8);
    Texture9* target = nullptr;
    ASSERT_EQ(t.device->createTexture(8, 8, 1, usage::kRenderTarget, Format::X8R8G8B8, Pool::Default, &target),
              result::kOk);
    Surface9* depth = nullptr;
    // D15S1 is also refused by the format check in an earlier test; creation has to agree with it.
    EXPECT_EQ(t.device->createDepthStencilSurface(8, 8, Format::D15S1, 0, 0, true, &depth), result::kInvalidCall);
    ASSERT_EQ(t.device->createDepthStencilSurface(8, 8, Format::D24X8, 0, 0, true, &depth), result::kOk);
    Surface9* surface = nullptr;
    target->getSurfaceLevel(0, &surface);
    Surface9* none = nullptr;
    EXPECT_EQ(t.device->getDepthStencilSurface(&none), result::kNotFound); // the back buffer has none
    t.device->setRenderTarget(0, surface);
    t.device->setDepthStencilSurface(depth);
    t.device->setRenderState(RenderState::ZEnable, 1);
    t.device->setRenderState(RenderState::ZWriteEnable, 1);
    // Depth starts at 1.0, the farthest value, so the first quad passes.
    t.device->clear(0, nullptr, clearflag::kTarget | clearflag::kZBuffer, 0, 1.0f, 0);
    auto quad = [&](float z, Argb c) {
        // Reaches one pixel beyond the 8 x 8 target on each side, so edge rules play no part. All
        // four corners share one depth.
        const Vertex144 v[4] = {
            {-1, -1, z, 1, c, 0, 0}, {9, -1, z, 1, c, 0, 0}, {-1, 9, z, 1, c, 0, 0}, {9, 9, z, 1, c, 0, 0}};
        t.device->setFVF(0x144);
        t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, v, sizeof(Vertex144));
    };
    quad(0.5f, 0xFF0000FFu);
    quad(0.7f, 0xFFFFFFFFu); // farther: hidden
    quad(0.3f, 0xFF00FF00u); // nearer: drawn
    // Index 9 is pixel (1, 1). White there would mean that depth was not tested, and blue that the
    // nearer quad was rejected.
    EXPECT_EQ(t.readBack(surface)[9], 0xFF00FF00u);
    t.device->setDepthStencilSurface(nullptr);
    // Without a depth surface a depth clear is an error, not a call that does nothing.
    EXPECT_EQ(t.device->clear(0, nullptr, clearflag::kZBuffer, 0, 1.0f, 0), result::kInvalidCall);
    depth->release();
    surface->release();
    target->release();
}
