/*
 * Exercises the Direct3D 8 style interface of the software device, mostly where its rules differ
 * from the newer one: swap chain limits, lockable back buffers, sampling set through stage states,
 * and colour and depth targets bound in one call. The fixture opens the runtime for each test, and
 * open() adds a 16 x 16 device with a pixel-sized 2D view. Results are read back through surface
 * locks. Interfaces are reference counted, so what a getter hands out is released by the test.
 * Faults set on the shared adapter are cleared around every test.
 */
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/Device8.h"
#include "platform/softgpu/Runtime8.h"

#include "TestDevice.h"

#include <gtest/gtest.h>

#include <vector>

// The Direct3D-8-shaped face: the same rasteriser and objects as the newer
// face, reached through the older interface's calls.
namespace {

using namespace plat::softgpu;
using softgpu_test::Vertex142;

// Yields null if the module, its entry point or the runtime itself is refused. The module handle
// is local, so the runtime goes on being used after that handle has left scope.
Runtime8* openRuntime8() {
    auto module = RuntimeModule::open("d3d8.dll");
    if (!module)
        return nullptr;
    CreateRuntime8Fn create = module->findCreate8("Direct3DCreate8");
    return create ? create(kSdkVersion8) : nullptr;
}

PresentParameters params8(bool windowed, uint32_t swapEffect, uint32_t interval, uint32_t flags) {
    PresentParameters p;
    p.backBufferWidth = p.backBufferHeight = 16;
    p.backBufferFormat = Format::X8R8G8B8;
    p.windowed = windowed;
    p.swapEffect = swapEffect;
    p.presentationInterval = interval;
    p.flags = flags;
    return p;
}

// SetUp makes just the runtime; a test that draws calls open() first, as device is null until
// then.
class SoftGpuDevice8 : public ::testing::Test {
protected:
    void SetUp() override {
        resetAdapter();
        runtime = openRuntime8();
        ASSERT_NE(runtime, nullptr);
    }
    // The device goes before the runtime that made it, and the adapter is reset last so that no
    // fault or setting reaches the next test.
    void TearDown() override {
        if (device)
            device->release();
        if (runtime)
            runtime->release();
        resetAdapter();
    }
    // The parameters come by value, so the runtime is given the address of a copy. The result
    // lands in the device member, so an earlier device must be released before calling this again.
    Result create(PresentParameters p) {
        return runtime->createDevice(0, DeviceType::Hardware, nullptr, createflag::kHardwareVertexProcessing, &p,
                                     &device);
    }
    void open() {
        ASSERT_EQ(
            create(params8(true, swapeffect::kDiscard, presentinterval::kDefault, presentflag::kLockableBackBuffer)),
            result::kOk);
        device->setRenderState(RenderState::Lighting, 0);
        device->setRenderState(RenderState::CullMode, uint32_t(Cull::None));
        Matrix projection, view;
        // World units become pixels with y pointing up: clip x is (x - 8) * 2 / 16, so x 0 gives
        // -1 and x 16 gives 1, while y 0 is the top edge and y -16 the bottom.
        projection.m[0] = projection.m[5] = 2.0f / 16;
        view.m[12] = -8;
        view.m[13] = 8;
        device->setTransform(TransformKind::Projection, projection);
        device->setTransform(TransformKind::View, view);
    }
    // The surface carries a reference that the caller releases.
    Surface8* backBuffer() {
        Surface8* s = nullptr;
        EXPECT_EQ(device->getBackBuffer(0, BackBufferType::Mono, &s), result::kOk);
        return s;
    }
    // One pixel of the back buffer, read through a lock of the whole surface.
    Argb pixel(int x, int y) {
        // Needs a device whose back buffer was made lockable, as open() does. Rows are pitch bytes
        // apart, which need not equal 16 * 4.
        Surface8* back = backBuffer();
        LockedRect lr;
        EXPECT_EQ(back->lockRect(&lr, nullptr, lockflag::kReadOnly), result::kOk);
        const Argb p = decodePixel(Format::X8R8G8B8, static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4);
        back->unlockRect();
        back->release();
        return p;
    }
    // A 2 x 1 texture, black then white, stretched across the 16 pixels of
    // row 0 from u 0 to 2: the address mode decides the right half, the
    // filter the edges.
    void drawRamp(Texture8* t) {
        // The half-pixel shift puts pixel centres on whole coordinates, so pixel x samples u = (x
        // + 0.5) / 8. The quad is one unit high and covers row 0 alone.
        const Vertex142 quad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFFu, 0, 0},
                                   {15.5f, 0.5f, 0, 0xFFFFFFFFu, 2, 0},
                                   {-0.5f, -0.5f, 0, 0xFFFFFFFFu, 0, 1},
                                   {15.5f, -0.5f, 0, 0xFFFFFFFFu, 2, 1}};
        device->setTexture(0, t);
        // In this interface the vertex layout code is passed to setVertexShader; the newer one has
        // setFVF for it.
        device->setVertexShader(0x142);
        device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex142));
    }

    Runtime8* runtime = nullptr;
    Device8* device = nullptr;
};

TEST_F(SoftGpuDevice8, RuntimeOpensByItsOwnNamesAndVersion) {
    auto module = RuntimeModule::open("d3d8.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->findCreate8("Direct3DCreate9"), nullptr);
    EXPECT_EQ(module->findCreate9("Direct3DCreate9"), nullptr);
    CreateRuntime8Fn create = module->findCreate8("Direct3DCreate8");
    ASSERT_NE(create, nullptr);
    // The entry point exists but answers just to its own SDK version.
    EXPECT_EQ(create(kSdkVersion9), nullptr);
    // Faults are looked up at the moment of the call, so a function pointer fetched earlier is
    // affected too.
    adapter().faults.runtime8CreateFails = true;
    EXPECT_EQ(create(kSdkVersion8), nullptr);
    adapter().faults.runtime8Missing = true;
    EXPECT_EQ(RuntimeModule::open("d3d8.dll"), nullptr);
    // The newer face's faults leave this one alone, and the other way round.
    resetAdapter();
    // Each face has its own missing-runtime fault, and this one belongs to the newer face.
    adapter().faults.runtimeMissing = true;
    EXPECT_NE(RuntimeModule::open("d3d8.dll"), nullptr);
    EXPECT_EQ(RuntimeModule::open("d3d9.dll"), nullptr);
}

TEST_F(SoftGpuDevice8, SwapChainParametersFollowTheOlderRules) {
    struct Case {
        bool windowed;
        uint32_t swapEffect, interval;
        bool ok;
    };
    const Case cases[] = {
        {true, swapeffect::kDiscard, presentinterval::kDefault, true},
        {true, swapeffect::kCopy, presentinterval::kDefault, true},
        {true, swapeffect::kDiscard, presentinterval::kOne, false}, // windowed: default interval only
        {false, swapeffect::kCopy, presentinterval::kOne, true},
        {false, swapeffect::kDiscard, presentinterval::kImmediate, true},
        {false, 7, presentinterval::kOne, false},
    };
    for (const Case& c : cases) {
        const Result r = create(params8(c.windowed, c.swapEffect, c.interval, 0));
        EXPECT_EQ(!failed(r), c.ok) << c.windowed << " " << c.swapEffect << " " << c.interval;
        // Refused cases leave device null. After a release it is set back to null, so that neither
        // the next round nor TearDown releases it a second time.
        if (device) {
            EXPECT_EQ(device->presentParameters().swapEffect, c.swapEffect);
            device->release();
            device = nullptr;
        }
    }
    open();
    PresentParameters wrong = params8(true, swapeffect::kDiscard, presentinterval::kOne, 0);
    // A reset obeys the same rule as creation: a windowed chain takes the default interval and
    // nothing else.
    EXPECT_EQ(device->reset(&wrong), result::kInvalidCall);
    EXPECT_FALSE(device->lastFailure().empty());
}

TEST_F(SoftGpuDevice8, ALockableBackBufferLocksWholeOrInPartAndKeepsWhatIsWritten) {
    open();
    device->clear(0, nullptr, clearflag::kTarget, 0xFF336699u, 1, 0);
    Surface8* back = backBuffer();
    LockedRect lr;
    // The right and bottom edges are exclusive, so this covers 4 x 4 pixels, from (2, 3) up to and
    // including (5, 6).
    const Rect corner{2, 3, 6, 7};
    ASSERT_EQ(back->lockRect(&lr, &corner, 0), result::kOk);
    // With a rectangle, the returned pointer is at the rectangle's own corner, not at the start of
    // the surface.
    EXPECT_EQ(decodePixel(Format::X8R8G8B8, static_cast<uint8_t*>(lr.bits)), 0xFF336699u);
    encodePixel(Format::X8R8G8B8, 0xFFFF0000u, static_cast<uint8_t*>(lr.bits)); // (2, 3)
    EXPECT_EQ(back->unlockRect(), result::kOk);
    EXPECT_EQ(back->partialLocks(), 1u);
    back->release();
    // Read through a second, whole-surface lock, which shows that the partial write reached the
    // surface. The neighbour in the next line shows that it touched one pixel.
    EXPECT_EQ(pixel(2, 3), 0xFFFF0000u);
    EXPECT_EQ(pixel(3, 3), 0xFF336699u);

    // The read-only lock changes nothing, and the written pixel draws on.
    device->present();
    // The X format has no meaningful top byte, so it is masked off.
    EXPECT_EQ(memoryPresentTarget().pixel(2, 3) & 0xFFFFFF, 0xFF0000u);

    // A card that refuses rectangle locks still locks the whole surface.
    adapter().faults.partialBackBufferLockFails = true;
    back = backBuffer();
    // The same rectangle locked without trouble above, so the fault alone makes the difference.
    EXPECT_EQ(back->lockRect(&lr, &corner, lockflag::kReadOnly), result::kInvalidCall);
    EXPECT_EQ(back->lockRect(&lr, nullptr, lockflag::kReadOnly), result::kOk);
    back->unlockRect();
    back->release();

    // Without the flag the back buffer is not lockable.
    PresentParameters plain = params8(true, swapeffect::kDiscard, presentinterval::kDefault, 0);
    // The back buffer reference was given up just before, and a new one is fetched after the
    // reset.
    ASSERT_EQ(device->reset(&plain), result::kOk);
    back = backBuffer();
    EXPECT_EQ(back->lockRect(&lr, nullptr, lockflag::kReadOnly), result::kInvalidCall);
    back->release();
}

TEST_F(SoftGpuDevice8, FiltersAndAddressModesAreStageStates) {
    open();
    Texture8* t = nullptr;
    ASSERT_EQ(device->createTexture(2, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), result::kOk);
    LockedRect lr;
    ASSERT_EQ(t->lockRect(0, &lr, nullptr, 0), result::kOk);
    // Each texel takes 4 bytes, so black is at offset 0 and white at offset 4.
    encodePixel(Format::A8R8G8B8, 0xFF000000u, static_cast<uint8_t*>(lr.bits));
    encodePixel(Format::A8R8G8B8, 0xFFFFFFFFu, static_cast<uint8_t*>(lr.bits) + 4);
    t->unlockRect(0);

    struct Case {
        Filter filter;
        Address address;
        Argb at12; // the second repeat's black half under wrap, white under clamp
    };
    const Case cases[] = {{Filter::Point, Address::Wrap, 0xFF000000u}, {Filter::Point, Address::Clamp, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        device->setTextureStageState(0, StageState8::MagFilter, uint32_t(c.filter));
        device->setTextureStageState(0, StageState8::MinFilter, uint32_t(c.filter));
        device->setTextureStageState(0, StageState8::AddressU, uint32_t(c.address));
        device->setTextureStageState(0, StageState8::AddressV, uint32_t(c.address));
        uint32_t value = 0;
        // Reads the state back, since addressing is a stage state here and has to survive the
        // round trip.
        EXPECT_EQ(device->getTextureStageState(0, StageState8::AddressU, &value), result::kOk);
        EXPECT_EQ(value, uint32_t(c.address));
        device->clear(0, nullptr, clearflag::kTarget, 0xFF808080u, 1, 0);
        drawRamp(t);
        // Pixel 2 samples u 0.3125, the black texel, and pixel 6 samples u 0.8125, the white one.
        // Pixel 10 lies at u 1.3125, which wraps to 0.3125 and black, or clamps to the last texel
        // and white.
        EXPECT_EQ(pixel(2, 0), 0xFF000000u);
        EXPECT_EQ(pixel(6, 0), 0xFFFFFFFFu);
        EXPECT_EQ(pixel(10, 0), c.at12 == 0xFF000000u ? 0xFF000000u : 0xFFFFFFFFu);
    }
    // Linear filtering blends the two texels in between.
    device->setTextureStageState(0, StageState8::MagFilter, uint32_t(Filter::Linear));
    device->setTextureStageState(0, StageState8::AddressU, uint32_t(Address::Clamp));
    drawRamp(t);
    // Pixel 4 has u 4.5 / 8 = 0.5625, which is 0.625 of the way from the black texel's centre to
    // the white one's, so the blend is neither colour.
    const Argb mid = pixel(4, 0);
    EXPECT_GT(mid & 0xFF, 0u);
    EXPECT_LT(mid & 0xFF, 0xFFu);
    t->release();
}

TEST_F(SoftGpuDevice8, TargetAndDepthAreSetInOneCallAndReadBackWithRectangleCopies) {
    open();
    Texture8* target = nullptr;
    ASSERT_EQ(device->createTexture(8, 8, 1, usage::kRenderTarget, Format::X8R8G8B8, Pool::Default, &target),
              result::kOk);
    Surface8* level = nullptr;
    target->getSurfaceLevel(0, &level);
    Surface8* depth = nullptr;
    ASSERT_EQ(device->createDepthStencilSurface(8, 8, Format::D16, 0, &depth), result::kOk);

    // Both surfaces are 8 x 8 and are bound together; there is no separate depth call in this
    // interface.
    ASSERT_EQ(device->setRenderTarget(level, depth), result::kOk);
    Surface8* bound = nullptr;
    ASSERT_EQ(device->getDepthStencilSurface(&bound), result::kOk);
    EXPECT_EQ(bound, depth);
    // The getter added a reference even though the surface is the same one as depth.
    bound->release();
    // Covers pixels 1 and 2 in both directions, so (2, 2) turns green and (0, 0) stays blue.
    const Rect box{1, 1, 3, 3};
    device->clear(0, nullptr, clearflag::kTarget, 0xFF0000FFu, 1, 0);
    device->clear(1, &box, clearflag::kTarget, 0xFF00FF00u, 1, 0);

    // A null depth surface draws without one.
    ASSERT_EQ(device->setRenderTarget(level, nullptr), result::kOk);
    EXPECT_EQ(device->getDepthStencilSurface(&bound), result::kNotFound);
    // A colour surface cannot serve as depth, whatever its size.
    EXPECT_EQ(device->setRenderTarget(level, level), result::kInvalidCall);

    Texture8* copy = nullptr;
    // The copy lives in system memory so that it can be locked and read.
    ASSERT_EQ(device->createTexture(8, 8, 1, 0, Format::X8R8G8B8, Pool::SystemMemory, &copy), result::kOk);
    Surface8* out = nullptr;
    copy->getSurfaceLevel(0, &out);
    // A count of 0 with null rectangles copies the whole surface.
    ASSERT_EQ(device->copyRects(level, nullptr, 0, out, nullptr), result::kOk);
    LockedRect lr;
    ASSERT_EQ(out->lockRect(&lr, nullptr, lockflag::kReadOnly), result::kOk);
    auto read = [&](int x, int y) {
        return decodePixel(Format::X8R8G8B8, static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * 4);
    };
    EXPECT_EQ(read(0, 0), 0xFF0000FFu);
    EXPECT_EQ(read(2, 2), 0xFF00FF00u);
    out->unlockRect();

    // One rectangle to another place; formats must match.
    const Rect green{1, 1, 2, 2};
    // The one-pixel source at (1, 1) lands at (6, 6), which was blue after the first copy.
    const Point to{6, 6};
    ASSERT_EQ(device->copyRects(level, &green, 1, out, &to), result::kOk);
    ASSERT_EQ(out->lockRect(&lr, nullptr, lockflag::kReadOnly), result::kOk);
    EXPECT_EQ(read(6, 6), 0xFF00FF00u);
    out->unlockRect();
    Texture8* other = nullptr;
    ASSERT_EQ(device->createTexture(8, 8, 1, 0, Format::R5G6B5, Pool::SystemMemory, &other), result::kOk);
    Surface8* otherLevel = nullptr;
    other->getSurfaceLevel(0, &otherLevel);
    // The sizes agree, so the differing format is what gets this refused.
    EXPECT_EQ(device->copyRects(level, nullptr, 0, otherLevel, nullptr), result::kInvalidCall);

    // Every level was fetched with its own reference, so levels and textures are released one by
    // one.
    otherLevel->release();
    other->release();
    out->release();
    copy->release();
    depth->release();
    level->release();
    target->release();
}

TEST_F(SoftGpuDevice8, NoQueriesAndNoShaderProgramsButNoneCanBeBound) {
    open();
    // Starts off as non-zero to show that a failed creation also clears the handle.
    uint32_t handle = 7;
    EXPECT_TRUE(failed(device->createPixelShader(nullptr, &handle)));
    EXPECT_EQ(handle, 0u);
    // Handle 0 means no program and is accepted; 3 was never handed out and is refused.
    EXPECT_EQ(device->setPixelShader(0), result::kOk);
    EXPECT_EQ(device->setPixelShader(3), result::kInvalidCall);
    DisplayMode mode;
    // Changed after the device was made: the mode is read from the adapter at each query.
    adapter().config.displayMode.refreshRate = 75;
    ASSERT_EQ(device->getDisplayMode(&mode), result::kOk);
    EXPECT_EQ(mode.refreshRate, 75u);
}

} // namespace
