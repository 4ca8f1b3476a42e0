/*
 * Tests the Direct3D 8 window on a simulated adapter and desktop, from creation and renderer
 * fallback to lost devices, frame pacing, capture and the built-in cursor. A test sets the adapter
 * or a fault, opens a window, draws and flips, then reads the outcome from the log, the device's
 * present parameters, surface lock counts or the pixels that reached the in-memory screen. Adapter
 * and desktop are global state, so a setting must be in place before the call meant to notice it.
 * Tests that loop over a table of cases rerun the fixture's setup and teardown around each row.
 */
#include "tests/engine/window/D3D8Fixture.h"

#include "engine/graphics/KBatchD3D.h"

namespace {

using namespace d3d8test;

TEST_F(D3D8Test, CreationRunsTheDirect3D9StepsUnderItsOwnPrefix) {
    ASSERT_NE(open8(), nullptr);
    const char* const lines[] = {
        "D3D8: creating 32x32 game window (windowed mode)",
        "D3D8: display adapter is 'Quillmarsh software rasteriser'",
        "D3D8: device created successfully",
        "D3D8: display adapter uses hardware vertex processing",
        "D3D8: 268435456 bytes (256 MB) of VRAM available",
        "D3D8: X1R5G5B5 textures are supported",
        "D3D8: A4R4G4B4 render targets are NOT supported",
        "D3D8: game window successfully created, actual size is 32x32",
    };
    size_t at = 0;
    for (const char* line : lines) {
        // Each search starts where the previous line was found, so the lines must appear in this
        // order, though others may stand between them. A line logged too early counts as missing,
        // and the assertion then prints the whole log.
        const size_t found = log->find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log->text();
        at = found;
    }
    EXPECT_FALSE(log->contains("D3D9:"));
    // Code 0 selects Direct3D 8 and 3 selects Direct3D 9. createKBatch takes no argument, so the
    // class it returns has to follow from the renderer that is current now.
    EXPECT_EQ(KMiscTools::getRendererCode(), 0);
    EXPECT_NE(dynamic_cast<KGraphicD3D*>(picture8().get()), nullptr);
    std::unique_ptr<KBatch> batch(KMiscTools::createKBatch());
    EXPECT_NE(dynamic_cast<KBatchD3D*>(batch.get()), nullptr);
}

TEST_F(D3D8Test, CreationFailuresNameTheOlderRuntime) {
    // Lambdas without captures convert to plain function pointers, which lets a row hold the fault
    // to switch on beside the log line it must cause.
    struct Case {
        void (*fault)();
        const char* line;
    };
    const Case cases[] = {
        {[] { sg::adapter().faults.runtime8Missing = true; }, "D3D8: couldn't open d3d8.dll, ERROR"},
        {[] { sg::adapter().faults.runtime8CreateFails = true; },
         "D3D8: failed to initialize Direct3D8 interface, ERROR"},
        {[] { sg::adapter().faults.createDeviceResult = sg::result::kNotAvailable; },
         "D3D8: CreateDevice returned 0x8876086A for pixel format 22, ERROR"},
    };
    for (const Case& c : cases) {
        // gtest has already run SetUp and will run TearDown once more after the body. The extra
        // calls keep one row's fault from reaching the next, so both functions must stay
        // repeatable.
        SetUp();
        c.fault();
        EXPECT_EQ(open8(), nullptr);
        EXPECT_TRUE(log->contains(c.line)) << log->text();
        TearDown();
    }
}

// The application base tries Direct3D 9, then Direct3D 8, then OpenGL and
// keeps the first window that opens; here the same walk over the factory.
TEST_F(D3D8Test, WhenDirect3D9CannotStartTheFactoryWalkEndsOnDirect3D8) {
    struct Case {
        void (*fault)();
        int expectedCode;
    };
    const Case cases[] = {
        {[] {}, 3},
        {[] { sg::adapter().faults.runtimeMissing = true; }, 0},
        {[] { sg::adapter().faults.entryPointMissing = true; }, 0},
        {[] { sg::adapter().faults.runtimeCreateFails = true; }, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        c.fault();
        std::unique_ptr<KWindow> chosen;
        for (int code : {3, 0}) {
            chosen.reset(KMiscTools::createKWindow(code, 0));
            if (chosen->createGameWindow(32, 32, 32, true, "Quillmarsh"))
                break;
            // A window that failed to open is destroyed before the next renderer is tried. If both
            // fail, chosen stays null and the assertion below ends the test before anything is
            // called through it.
            chosen.reset();
        }
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(KMiscTools::getRendererCode(), c.expectedCode);
        // The picture made now belongs to the renderer that opened, and draws.
        std::unique_ptr<KGraphic> g(KMiscTools::createKGraphic());
        EXPECT_EQ(dynamic_cast<KGraphicD3D*>(g.get()) != nullptr, c.expectedCode == 0);
        chosen->setWorldView(0, 0, 0, 1, false);
        // The rectangle covers the whole 32x32 picture in opaque red, so the pixel at its centre
        // must read 0xFF0000. The mask drops the top byte, which holds no colour.
        g->drawRect(0, 0, 32, 32, 1, 0, 0, 1);
        chosen->flipBackBuffer(false);
        EXPECT_EQ(sg::memoryPresentTarget().pixel(16, 16) & 0xFFFFFF, 0xFF0000u);
        // The picture is released while the window that opened its renderer still exists, and both
        // are gone before the fixture is torn down.
        g.reset();
        chosen.reset();
        TearDown();
    }
}

TEST_F(D3D8Test, SwapChainFollowsTheModeAndTheFrameRateCap) {
    ASSERT_NE(open8(16, 16), nullptr);
    struct Expect {
        uint32_t swapEffect, interval;
        bool windowed;
    };
    // Reads the parameters from the device afresh at each call, so it sees what the latest mode or
    // frame rate change put in force. The lockable flag is expected in every mode, because both
    // the full-screen wait and the capture lock the back buffer.
    auto check = [&](const Expect& e, const char* when) {
        const sg::PresentParameters& p = window8->getDevice()->presentParameters();
        EXPECT_EQ(p.swapEffect, e.swapEffect) << when;
        EXPECT_EQ(p.presentationInterval, e.interval) << when;
        EXPECT_EQ(p.windowed, e.windowed) << when;
        EXPECT_EQ(p.flags, sg::presentflag::kLockableBackBuffer) << when;
    };
    check({sg::swapeffect::kDiscard, sg::presentinterval::kDefault, true}, "windowed");
    ASSERT_TRUE(window8->toggleFullScreen(true));
    EXPECT_TRUE(log->contains("D3D8: toggled to fullscreen mode, 16x16"));
    check({sg::swapeffect::kCopy, sg::presentinterval::kOne, false}, "full screen");
    // A cap of -1 changes the swap chain at once, without a mode switch: the copy effect with one
    // vertical sync per present gives way to discard with immediate presents.
    window8->setMaxFrameRate(-1);
    check({sg::swapeffect::kDiscard, sg::presentinterval::kImmediate, false}, "full screen, no vertical sync");
    ASSERT_TRUE(window8->toggleFullScreen(false));
    // The cap was last set to -1, yet the interval is back at the default: immediate presents are
    // expected in full screen only.
    check({sg::swapeffect::kDiscard, sg::presentinterval::kDefault, true}, "windowed again");
}

TEST_F(D3D8Test, EachSwitchChoosesTheDepthFormatAfresh) {
    ASSERT_NE(open8(16, 16, true, true), nullptr);
    EXPECT_TRUE(log->contains("D3D8: created 16 bits depth buffer"));
    EXPECT_EQ(window8->getDevice()->presentParameters().autoDepthStencilFormat, sg::Format::D16);
    // Takes D16 out of the adapter's depth formats after the window has already chosen it. Reusing
    // the format picked at creation would ask for D16 again; the switch must search anew and land
    // on D24X8.
    sg::include(sg::adapter().config.depthFormats, sg::Format::D16, false);
    ASSERT_TRUE(window8->toggleFullScreen(true));
    EXPECT_EQ(window8->getDevice()->presentParameters().autoDepthStencilFormat, sg::Format::D24X8);
}

TEST_F(D3D8Test, FullScreenPresentsWaitOnALockOfTheBackBuffer) {
    ASSERT_NE(open8(64, 64), nullptr);
    window8->flipBackBuffer(false);
    sg::Surface8* back = backBuffer8();
    EXPECT_EQ(back->partialLocks() + back->wholeLocks(), 0u) << "windowed frames do not wait";
    // Direct3D refuses to reset a device while a reference to its back buffer is held, so the
    // surface is released before the mode switch and fetched again after it.
    back->release();

    ASSERT_TRUE(window8->toggleFullScreen(true));
    back = backBuffer8();
    // The switch itself may already have locked the new back buffer, so the flips are measured
    // against this starting count: two flips, two more partial locks.
    const uint32_t partial = back->partialLocks();
    window8->flipBackBuffer(false);
    window8->flipBackBuffer(false);
    EXPECT_EQ(back->partialLocks(), partial + 2);
    EXPECT_EQ(back->wholeLocks(), 0u);

    // A back buffer that refuses rectangle locks is locked whole.
    sg::adapter().faults.partialBackBufferLockFails = true;
    window8->flipBackBuffer(false);
    // The refused rectangle lock does not raise the partial count, so the one whole lock is the
    // only trace of this flip.
    EXPECT_EQ(back->partialLocks(), partial + 2);
    EXPECT_EQ(back->wholeLocks(), 1u);
    back->release();
}

TEST_F(D3D8Test, AFullScreenGameLeftBehindMinimisesAndResetsOnReturn) {
    ASSERT_NE(open8(16, 16, false), nullptr);
    auto target = picture8();
    ASSERT_TRUE(target->makeRenderTarget(16, 16, true, false, false));
    sg::MemoryPresentTarget& screen = sg::memoryPresentTarget();
    clearTo8(0x3366CC);
    window8->flipBackBuffer(false);
    EXPECT_EQ(screen.pixel(5, 5) & 0xFFFFFF, 0x3366CCu);
    EXPECT_FALSE(desk::isMinimized(window8->getWindowHandle()));

    // Alt+Tab: another program takes the front and the display.
    desk::setForegroundWindow(nullptr);
    sg::adapter().loseDevice();
    window8->flipBackBuffer(false);
    EXPECT_TRUE(desk::isMinimized(window8->getWindowHandle()));
    EXPECT_TRUE(window8->isDeviceLost());
    // The flip above has already noticed the loss and minimised the window. A further flip must
    // neither add a frame nor attempt a reset while another program is in front.
    const int frames = screen.frameCount();
    window8->flipBackBuffer(false);
    EXPECT_EQ(screen.frameCount(), frames) << "nothing is presented while behind";
    EXPECT_FALSE(log->contains("D3D8: device lost, resetting"));

    // Back in front: one reset, the black frames, then real frames again.
    window8->restore();
    desk::setForegroundWindow(window8->getWindowHandle());
    sg::adapter().allowReset();
    window8->flipBackBuffer(false);
    clearTo8(0xAA5500);
    window8->flipBackBuffer(false);
    // Two flips have run since the return, so a count of one shows that the first reset the device
    // and the second drew normally.
    EXPECT_EQ(log->count("D3D8: device lost, resetting"), 1u);
    EXPECT_FALSE(window8->isDeviceLost());
    EXPECT_EQ(screen.pixel(5, 5) & 0xFFFFFF, 0xAA5500u);
    // The target has a texture again, but not its old contents. The lost flag stays set so that
    // the owner knows to redraw it.
    EXPECT_TRUE(target->isRenderTargetLost());
    EXPECT_NE(target->getTexture(), nullptr);
}

TEST_F(D3D8Test, ABackgroundResetThatGetsThroughStillRestoresTargets) {
    ASSERT_NE(open8(16, 16, false), nullptr);
    auto target = picture8();
    ASSERT_TRUE(target->makeRenderTarget(16, 16, true, false, false));
    desk::setForegroundWindow(nullptr); // the display itself stays usable
    window8->flipBackBuffer(false);
    // The flip in the background drops the target's texture although the device was never lost.
    // The next flip in front has to bring it back and flag the target as lost.
    EXPECT_EQ(target->getTexture(), nullptr);
    desk::setForegroundWindow(window8->getWindowHandle());
    window8->flipBackBuffer(false);
    EXPECT_FALSE(window8->isDeviceLost());
    EXPECT_NE(target->getTexture(), nullptr);
    EXPECT_TRUE(target->isRenderTargetLost());
}

TEST_F(D3D8Test, WindowedFramesAreHeldToTheDesktopRefreshRate) {
    sg::adapter().config.displayMode.refreshRate = 75;
    ASSERT_NE(open8(16, 16), nullptr);
    window8->setMaxFrameRate(0);
    EXPECT_EQ(window8->getDesktopRefreshRate(), 75);
    // Gives the limiter a first frame to measure from, so that the first spacing in the loop is a
    // full interval.
    window8->flipBackBuffer(false);
    uint32_t last = KMiscTools::getMilliseconds();
    uint32_t total = 0;
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) {
        window8->flipBackBuffer(false);
        const uint32_t now = KMiscTools::getMilliseconds();
        const uint32_t spacing = now - last;
        // At 75 Hz a frame lasts 13.33 ms, which whole milliseconds can only meet by mixing 13 and
        // 14.
        EXPECT_TRUE(spacing == 13 || spacing == 14) << "frame " << i << ": " << spacing << " ms";
        total += spacing;
        last = now;
    }
    // 1000 / 75 ms on average through the carried fraction.
    EXPECT_NEAR(double(total) / kFrames, 1000.0 / 75, 0.1);

    // Full screen relies on vertical sync: the limiter leaves it alone.
    ASSERT_TRUE(window8->toggleFullScreen(true));
    // This flip absorbs the work that follows the mode switch; only the next one is timed.
    window8->flipBackBuffer(false);
    last = KMiscTools::getMilliseconds();
    window8->flipBackBuffer(false);
    EXPECT_LT(KMiscTools::getMilliseconds() - last, 13u);
}

TEST_F(D3D8Test, TheCaptureLocksTheBackBufferItself) {
    ASSERT_NE(open8(16, 16), nullptr);
    clearTo8(0x123456);
    int width = 0;
    const std::vector<uint32_t> pixels = captureOf(window8.get(), &width);
    ASSERT_EQ(width, 16);
    // Pixels are stored row by row, so (5, 5) in a 16 pixel wide image is index 85. Nothing has
    // been flipped yet, so the colour can only come from the back buffer.
    EXPECT_EQ(pixels[5 * 16 + 5] & 0xFFFFFF, 0x123456u);
    sg::Surface8* back = backBuffer8();
    EXPECT_EQ(back->wholeLocks(), 1u);
    back->release();
    EXPECT_FALSE(window8->saveBackBuffer("/nonexistent-folder/x.png", 99)) << "no encoder for that format";
    EXPECT_TRUE(log->contains("D3D8: failed to encode image in format 99 for saveBackBuffer"));
}

// Pixels around the pointer that differ from the cleared picture.
int drawnAroundPointer() {
    int n = 0;
    // Scans a 16x16 block from (8, 8) to (23, 23), which takes in the pointer position (10, 10)
    // set by the test below.
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x)
            n += (sg::memoryPresentTarget().pixel(x, y) & 0xFFFFFF) != 0x3366CCu;
    return n;
}

TEST_F(D3D8Test, TheFlipDrawsTheBuiltInCursorWhereDirect3D9DoesNot) {
    desk::setCursorClientPosition(10, 10);
    for (bool eight : {false, true}) {
        KWindow* w = eight ? static_cast<KWindow*>(open8(32, 32)) : static_cast<KWindow*>(open(32, 32));
        ASSERT_NE(w, nullptr);
        w->setDefaultCursorVisible(true);
        // These fractions of 255 are 51, 102 and 204, or 0x3366CC, the colour drawnAroundPointer
        // treats as background. Change both together.
        w->setClearColor(0.2f, 0.4f, 0.8f, 1);
        w->setWorldView(0, 0, 0, 1, true);
        w->flipBackBuffer(false);
        if (eight)
            EXPECT_GT(drawnAroundPointer(), 0);
        else
            EXPECT_EQ(drawnAroundPointer(), 0);
        // Only one of the two holds a window on each pass; resetting the empty one does nothing.
        // The old window must be gone before the next renderer opens.
        window.reset();
        window8.reset();
    }
}

TEST_F(D3D8Test, TheCaptureReadsSixteenAndThirtyTwoBitBackBuffers) {
    struct Case {
        int depth;
        sg::Format format;
        uint32_t expected;
    };
    // In R5G6B5 red 0xFF is stored as 31 and read back as 31 * 8 = 0xF8, because the low bits are
    // filled with zeros. Green 0x80 and blue 0x40 survive, as 32 * 4 and 8 * 8.
    const Case cases[] = {{32, sg::Format::X8R8G8B8, 0xFF8040u}, {16, sg::Format::R5G6B5, 0xF88040u}};
    for (const Case& c : cases) {
        SetUp();
        // Opened by hand rather than through open8 so that the row's colour depth can be passed,
        // and in full screen, where that depth decides the back buffer format.
        window8.reset(static_cast<KWindowD3D*>(KMiscTools::createKWindow(0, 0)));
        ASSERT_TRUE(window8->createGameWindow(16, 16, c.depth, false, "Quillmarsh"));
        EXPECT_EQ(window8->getDevice()->presentParameters().backBufferFormat, c.format);
        clearTo8(0xFF8040);
        int width = 0;
        const std::vector<uint32_t> pixels = captureOf(window8.get(), &width);
        ASSERT_FALSE(pixels.empty());
        EXPECT_EQ(pixels[size_t(3 * width + 3)] & 0xFFFFFF, c.expected) << c.depth;
        TearDown();
    }
}

} // namespace
