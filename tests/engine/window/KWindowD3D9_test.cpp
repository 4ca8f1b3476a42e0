#include "platform/desktop/WindowPresent.h"
#include "support/XvfbScreen.h"
#include "tests/engine/window/D3D9Fixture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace {

using namespace d3d9test;

TEST_F(D3D9Test, CreationLogsItsStepsInOrderWithTheFormatProbes) {
    ASSERT_NE(open(), nullptr);
    const char* const lines[] = {
        "D3D9: creating 32x32 game window (windowed mode)",
        "D3D9: display adapter is 'Quillmarsh software rasteriser': vendor 0x5157, device 0x0009, subsystem 0x00000001",
        "D3D9: display driver is 'softgpu'",
        "D3D9: device created successfully",
        "D3D9: display adapter uses hardware vertex processing",
        "D3D9: non-square textures are supported",
        "D3D9: display adapter supports 4096x4096 textures",
        "D3D9: 268435456 bytes (256 MB) of VRAM available",
        "D3D9: X1R5G5B5 textures are supported",
        "D3D9: R5G6B5 textures are supported",
        "D3D9: A1R5G5B5 textures are supported",
        "D3D9: A4R4G4B4 textures are supported",
        "D3D9: R8G8B8 textures are NOT supported",
        "D3D9: X8R8G8B8 textures are supported",
        "D3D9: A8R8G8B8 textures are supported",
        "D3D9: X1R5G5B5 render targets are supported",
        // A texture format that cannot be a render target.
        "D3D9: A4R4G4B4 render targets are NOT supported",
        "D3D9: A8R8G8B8 render targets are supported",
        "D3D9: game window successfully created, actual size is 32x32",
    };
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log->find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log->text();
        at = found;
    }
    EXPECT_TRUE(window->isInScene());
    EXPECT_EQ(window->getDepth(), 32);
    EXPECT_EQ(window->getTotalVideoMemory(), 262144);
}

TEST_F(D3D9Test, VertexProcessingFollowsTheAdapter) {
    struct Case {
        const char* description;
        bool refuseHardware;
        const char* expected;
    };
    const Case cases[] = {
        {"Quillmarsh software rasteriser", false, "hardware"},
        {"Mobile Intel(R) 965 Express Chipset Family", false, "software"}, // never trusted with it
        {"Quillmarsh software rasteriser", true, "software"},              // refused: second try
    };
    for (const Case& c : cases) {
        SetUp();
        std::snprintf(sg::adapter().config.identifier.description, 512, "%s", c.description);
        sg::adapter().faults.refuseHardwareVertexProcessing = c.refuseHardware;
        ASSERT_NE(open(), nullptr) << c.description;
        EXPECT_TRUE(log->contains(std::string("D3D9: display adapter uses ") + c.expected + " vertex processing"))
            << c.description;
        EXPECT_EQ(log->count("D3D9: device created successfully"), 1u);
        TearDown();
    }
}

TEST_F(D3D9Test, MinimumRequirementsFailCreation) {
    struct Case {
        uint32_t maxTexture, directDraw, textureMemory;
        bool created;
        const char* line;
    };
    const Case cases[] = {
        {256, 256u << 20, 256u << 20, false, "D3D9: minimum requirement of 512x512 textures not met, ERROR"},
        {4096, 0, 1u << 20, false, "D3D9: minimum requirement of 4 MB of VRAM not met, ERROR"},
        {4096, 1u << 20, 256u << 20, false, "D3D9: minimum requirement of 4 MB of VRAM not met, ERROR"},
        {4096, 0, 0, true, "D3D9: 0 bytes (0 MB) of VRAM available"}, // nothing known: the check is skipped
    };
    for (const Case& c : cases) {
        SetUp();
        sg::AdapterConfig& config = sg::adapter().config;
        config.caps.maxTextureWidth = config.caps.maxTextureHeight = c.maxTexture;
        config.directDrawVideoMemory = c.directDraw;
        config.availableTextureMemory = c.textureMemory;
        EXPECT_EQ(open() != nullptr, c.created) << c.line;
        EXPECT_TRUE(log->contains(c.line)) << log->text();
        TearDown();
    }
}

TEST_F(D3D9Test, AMissingRuntimeFailsBeforeTheWindowClass) {
    const char* const lines[] = {"D3D9: couldn't open d3d9.dll, ERROR", "D3D9: couldn't map Direct3DCreate9, ERROR",
                                 "D3D9: failed to initialize Direct3D9 interface, ERROR"};
    for (int i = 0; i < 3; ++i) {
        SetUp();
        sg::adapter().faults.runtimeMissing = i == 0;
        sg::adapter().faults.entryPointMissing = i == 1;
        sg::adapter().faults.runtimeCreateFails = i == 2;
        EXPECT_EQ(open(), nullptr);
        EXPECT_LT(log->find("D3D9: creating 32x32"), log->find(lines[i])) << log->text();
        EXPECT_FALSE(desk::isClassRegistered(L"__zud_default_wclass_"));
        TearDown();
    }
}

TEST_F(D3D9Test, ALostDeviceIsResetWithTwoBlackFramesBeforeTheNextRealOne) {
    ASSERT_NE(open(), nullptr);
    auto target = picture();
    ASSERT_TRUE(target->makeRenderTarget(16, 16, true, false, false));
    EXPECT_FALSE(target->isRenderTargetLost());
    sg::MemoryPresentTarget& screen = sg::memoryPresentTarget();

    clearTo(0x3366CC);
    window->flipBackBuffer(false);
    const int before = screen.frameCount();
    EXPECT_EQ(screen.pixel(5, 5) & 0xFFFFFF, 0x3366CCu);

    sg::adapter().loseDevice(); // another program owns the display
    clearTo(0x00FF00);
    window->flipBackBuffer(false);
    EXPECT_TRUE(window->isDeviceLost());
    EXPECT_EQ(screen.frameCount(), before) << "nothing is presented while the device is lost";
    EXPECT_FALSE(log->contains("D3D9: device lost, resetting"));

    sg::adapter().allowReset();
    window->flipBackBuffer(false);
    EXPECT_TRUE(log->contains("D3D9: device lost, resetting"));
    EXPECT_FALSE(window->isDeviceLost());
    // Two black frames, then the (empty) frame of this flip.
    EXPECT_EQ(screen.frameCount(), before + 3);
    EXPECT_EQ(screen.pixel(5, 5) & 0xFFFFFF, 0u);

    // The render target came back empty, and says so once.
    EXPECT_NE(target->getTexture(), nullptr);
    EXPECT_TRUE(target->isRenderTargetLost());
    EXPECT_FALSE(target->isRenderTargetLost());

    clearTo(0xAA5500);
    window->flipBackBuffer(false);
    EXPECT_EQ(screen.pixel(5, 5) & 0xFFFFFF, 0xAA5500u);
}

TEST_F(D3D9Test, BackBufferCaptureExpandsEachFormat) {
    struct Case {
        sg::Format format;
        uint32_t expected;
    };
    // Drawn colour 0xFF8644; 16-bit formats keep the top bits, low bits 0.
    const Case cases[] = {
        {sg::Format::R5G6B5, 0xF88440}, {sg::Format::X1R5G5B5, 0xF88040}, {sg::Format::X8R8G8B8, 0xFF8644}};
    for (const Case& c : cases) {
        SetUp();
        sg::adapter().config.displayMode.format = c.format; // windowed: the desktop's format
        ASSERT_NE(open(8, 6), nullptr);
        clearTo(0xFF8644);
        const std::vector<uint32_t> pixels = capture();
        ASSERT_EQ(pixels.size(), 48u);
        EXPECT_EQ(pixels[0] >> 24, 0xFFu);
        EXPECT_EQ(at(pixels, 7, 5), c.expected) << int(c.format);
        EXPECT_EQ(window->getDepth(), c.format == sg::Format::X8R8G8B8 ? 32 : 16);
        testsupport::TempFolder dir;
        ASSERT_TRUE(window->saveBackBuffer(dir.file("shot.png").c_str(), K_IMAGE_PNG));
        const std::string png = testsupport::readFile(dir.file("shot.png"));
        KImage decoded;
        ASSERT_TRUE(
            decoded.decodeImage(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(png.data()), long(png.size())));
        EXPECT_EQ(decoded.getWidth(), 8);
        EXPECT_EQ(decoded.getPixels()[0] & 0xFFFFFF, imagePixels({c.expected})[0] & 0xFFFFFF);
        TearDown();
    }
}

TEST_F(D3D9Test, ASwitchWaitsForTheDeviceOnlySoLong) {
    ASSERT_NE(open(), nullptr);
    sg::adapter().loseDevice(); // and never given back during the switch
    EXPECT_TRUE(window->toggleFullScreen(true));
    EXPECT_EQ(log->count("D3D9: waiting for device in toggleFullScreen, TestCooperativeLevel returned 0x88760868"), 1u);
    EXPECT_TRUE(log->contains("D3D9: device still lost after 6000 ms in toggleFullScreen, ERROR"));
    EXPECT_TRUE(window->isDeviceLost());
    // Once the display is back, the next flip resets and draws again.
    sg::adapter().allowReset();
    window->flipBackBuffer(false);
    EXPECT_FALSE(window->isDeviceLost());
    clearTo(0x102030);
    EXPECT_EQ(at(capture(), 1, 1), 0x102030u);
}

TEST_F(D3D9Test, WorldViewAndClipMapGamePixels) {
    ASSERT_NE(open(16, 16), nullptr);
    auto g = picture();
    clearTo(0x000000);
    window->setClipRect(true, 4, 4, 8, 8);
    g->drawRect(0, 0, 16, 16, 1, 0, 0, 1);     // only the clip rectangle is touched
    window->setClipRect(true, 20, 20, 30, 30); // clamped to nothing: nothing is drawn
    g->drawRect(0, 0, 16, 16, 0, 0, 1, 1);
    window->setClipRect(false, 0, 0, 0, 0);
    window->setWorldView(2, 0, 0, 1, false); // shift right by 2
    g->drawRect(0, 12, 2, 14, 0, 1, 0, 1);
    const std::vector<uint32_t> p = capture();
    EXPECT_EQ(at(p, 3, 3), 0u);
    EXPECT_EQ(at(p, 4, 4), 0xFF0000u);
    EXPECT_EQ(at(p, 7, 7), 0xFF0000u);
    EXPECT_EQ(at(p, 8, 8), 0u);
    EXPECT_EQ(at(p, 1, 12), 0u);
    EXPECT_EQ(at(p, 2, 12), 0x00FF00u);
    EXPECT_EQ(at(p, 3, 13), 0x00FF00u);
    EXPECT_EQ(at(p, 4, 13), 0u);
}

// Full screen on a desktop wider than 4:3: the picture is pillarboxed, with
// black bars and the two side-frame pictures beside it. A window opened in
// a window does not read them (its first picture shows sooner) until it
// goes full screen.
TEST_F(D3D9Test, WideDesktopShowsBarsAndSideFrames) {
    for (const bool openedWindowed : {false, true}) {
        SCOPED_TRACE(openedWindowed ? "opened in a window" : "opened full screen");
        testsupport::TempFolder dir;
        const std::string frames = dir.path() + "/data/images/frame";
        ASSERT_EQ(std::system(("mkdir -p " + frames).c_str()), 0);
        auto writeFrame = [&](const char* name, uint32_t colour) {
            KImage image;
            auto* pixels = new uint32_t[300 * 600];
            for (int i = 0; i < 300 * 600; ++i)
                pixels[i] = colour;
            image.setPixels(300, 600, true, pixels);
            unsigned char* data = nullptr;
            long size = 0;
            ASSERT_TRUE(image.encodeImage(K_IMAGE_PNG, data, size));
            testsupport::writeFile(frames + "/" + name, std::string(reinterpret_cast<char*>(data), size_t(size)));
            delete[] data;
        };
        writeFrame("left.png", 0xFF0000FFu);  // red
        writeFrame("right.png", 0xFFFF0000u); // blue
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        desk::setTestDesktopSize(1920, 1080);
        sg::adapter().config.displayMode = sg::DisplayMode{1920, 1080, 60, sg::Format::X8R8G8B8};
        KWindowD3D9* w = open(800, 600, openedWindowed, true);
        if (w && openedWindowed) {
            clearTo(0x00FF00);
            w->flipBackBuffer(false);
            EXPECT_EQ(w->getLeftFrame(), nullptr) << "read before anything shows them";
            EXPECT_EQ(w->getRightFrame(), nullptr);
            EXPECT_TRUE(w->toggleFullScreen(true));
        }
        if (w) {
            clearTo(0x00FF00);
            w->flipBackBuffer(false);
        }
        ASSERT_EQ(chdir(here), 0);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isWidescreen());
        const sg::MemoryPresentTarget& screen = sg::memoryPresentTarget();
        ASSERT_EQ(screen.width(), 1920);
        EXPECT_EQ(screen.pixel(100, 540) & 0xFFFFFF, 0xFF0000u);  // left frame
        EXPECT_EQ(screen.pixel(1800, 540) & 0xFFFFFF, 0x0000FFu); // right frame
        EXPECT_EQ(screen.pixel(960, 540) & 0xFFFFFF, 0x00FF00u);  // the game picture
        // The frames reach over the picture's outer columns; between them,
        // the picture from its offset on.
        EXPECT_EQ(screen.pixel(250, 540) & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(screen.pixel(1640, 540) & 0xFFFFFF, 0x00FF00u);
        window.reset();
    }
}

} // namespace

namespace {

using namespace d3d9test;

TEST_F(D3D9Test, TheFlipDarkensForTheFadeAndDrawsTheCursorPicture) {
    ASSERT_NE(open(16, 16), nullptr);
    auto cursor = picture();
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    ASSERT_TRUE(cursor->makePictureFromArray(white, 2, 2, true, true));
    window->setCursorGraphic(0, cursor.get());
    window->setCursorIndex(0);
    KMiscTools::setMousePosition(10, 10);
    window->setFadeLevel(0.5f);
    clearTo(0xC08040);
    window->flipBackBuffer(false);
    const sg::MemoryPresentTarget& screen = sg::memoryPresentTarget();
    // Half the colour under a black rectangle of alpha 0.5.
    EXPECT_NEAR(int((screen.pixel(2, 2) >> 16) & 255), 0x60, 1);
    EXPECT_NEAR(int((screen.pixel(2, 2) >> 8) & 255), 0x40, 1);
    // The cursor's top-left sits at (x - 1 - w / 2, y - 1 - h / 2), drawn
    // after the fade.
    EXPECT_EQ(screen.pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(screen.pixel(9, 9) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(screen.pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
    window->setCursorIndex(11); // the "none" cursor is never drawn
    window->setCursorGraphic(11, cursor.get());
    clearTo(0xC08040);
    window->flipBackBuffer(false);
    EXPECT_NE(screen.pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu);
    window->setCursorGraphic(0, nullptr);
    window->setCursorGraphic(11, nullptr);
}

TEST_F(D3D9Test, SwitchesAndVsyncChangesResetTheDeviceAndRestoreTargets) {
    ASSERT_NE(open(16, 16), nullptr);
    auto target = picture();
    ASSERT_TRUE(target->makeRenderTarget(16, 16, true, false, false));
    const uint32_t resets = window->getDevice()->stats().resets;
    ASSERT_TRUE(window->toggleFullScreen(true));
    EXPECT_TRUE(log->contains("D3D9: toggling display mode to fullscreen, depth 32"));
    EXPECT_TRUE(log->contains("D3D9: toggled to fullscreen mode, 16x16"));
    EXPECT_FALSE(window->getDevice()->presentParameters().windowed);
    ASSERT_TRUE(window->toggleFullScreen(false));
    EXPECT_TRUE(window->getDevice()->presentParameters().windowed);
    window->setMaxFrameRate(-1); // vertical sync off: a reset at once
    EXPECT_EQ(window->getDevice()->presentParameters().presentationInterval, sg::presentinterval::kImmediate);
    window->setMaxFrameRate(0);
    EXPECT_EQ(window->getDevice()->presentParameters().presentationInterval, sg::presentinterval::kOne);
    window->setMaxFrameRate(60); // same sign: stored only
    EXPECT_EQ(window->getDevice()->stats().resets, resets + 4);
    EXPECT_TRUE(window->isInScene());
    EXPECT_TRUE(target->isRenderTargetLost());
    EXPECT_NE(target->getTexture(), nullptr);
    target->beginRenderToTarget();
    auto g = picture();
    g->drawRect(0, 0, 16, 16, 0, 0, 1, 1);
    target->endRenderToTarget();
    target->blitRect(0, 0, 16, 16, 0, 0);
    EXPECT_EQ(at(capture(), 15, 15), 0x0000FFu);
}

} // namespace

namespace {

// What the process has loaded and the names of its threads, from /proc.
std::string procText(const std::string& path) {
    return testsupport::readFile(path);
}

std::vector<std::string> threadNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name = procText(entry.path().string() + "/comm");
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        names.push_back(name);
    }
    return names;
}

// Presents orange frames until the virtual X server's screen shows
// `expected` orange pixels or `frames` frames have gone; the last count.
long PresentOrangeUntilShown(KWindow& window, const char* screenFolder, long expected, int frames) {
    long orange = 0;
    for (int frame = 0; frame < frames && orange != expected; ++frame) {
        window.setClearColor(1, 200 / 255.0f, 0, 1);
        window.setWorldView(0, 0, 0, 1, true);
        window.flipBackBuffer(false);
        usleep(20000);
        orange = testsupport::countOnXvfbScreen(screenFolder, 0xFFC800);
    }
    return orange;
}

// Runs only inside the virtual X server started by the test below: the
// software device's frames reach the X screen through the window's own
// surface, with no OpenGL driver behind it (one would rasterise every
// frame a second time on the processor, on threads of its own).
TEST(D3D9RealDisplay, PresentsStraightToTheScreen) {
    const char* folder = std::getenv("QUILL_D3D9_REAL_DISPLAY");
    if (!folder)
        GTEST_SKIP() << "runs under a virtual X server, started by D3D9UnderXvfb";
    ASSERT_TRUE(desk::videoAvailable());
    std::unique_ptr<KWindow> window(KMiscTools::createKWindow(3, 0));
    ASSERT_TRUE(window->createGameWindow(200, 150, 32, true, "Quillmarsh"));
    ASSERT_NE(desk::nativeWindow(window->getWindowHandle()), nullptr);
    // The X server maps the window in its own time; frames presented before
    // that are not shown.
    long orange = PresentOrangeUntilShown(*window, folder, 200 * 150, 50);
    EXPECT_EQ(orange, 200 * 150) << "the whole game picture on the screen";

    // A window the desktop made another size than the frame (as a window
    // manager does with a full-screen window when the display mode stays)
    // shows the frame scaled in its own shape between black bars, not
    // stretched: 600 x 300 holds a 400 x 300 picture.
    SDL_SetWindowSize(static_cast<SDL_Window*>(desk::nativeWindow(window->getWindowHandle())), 600, 300);
    orange = PresentOrangeUntilShown(*window, folder, 400 * 300, 50);
    EXPECT_EQ(orange, 400 * 300);

    const std::string maps = procText("/proc/self/maps");
    EXPECT_EQ(maps.find("_dri.so"), std::string::npos) << "an OpenGL driver was loaded";
    for (const std::string& name : threadNames())
        EXPECT_EQ(name.find("llvmpipe"), std::string::npos) << "an OpenGL rendering thread runs: " << name;
    window.reset();
    desk::shutdownVideo();
}

// An orange picture of the window's size with blue blocks on it, presented
// straight to the device's present target until the compositor's screen
// shows it or `frames` frames have gone: the blue and the orange pixels on
// the screen then.
std::pair<long, long> PresentBlocksUntilShown(KWindow& window, const char* screenFolder, int width, int height,
                                              const std::vector<desk::PictureRect>& blocks, int frames) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFFFFC800);
    long blocksArea = 0;
    for (const desk::PictureRect& b : blocks) {
        for (int y = b.y; y < b.y + b.height; ++y)
            std::fill_n(pixels.begin() + ptrdiff_t(y * width + b.x), b.width, 0xFF2040E0);
        blocksArea += long(b.width) * b.height;
    }
    const std::pair<long, long> expected{blocksArea, long(width) * height - blocksArea};
    const plat::softgpu::Frame frame{width, height, width, pixels.data(), window.getWindowHandle()};
    std::pair<long, long> seen{-1, -1};
    for (int i = 0; i < frames && seen != expected; ++i) {
        plat::softgpu::presentTarget().presentFrame(frame);
        usleep(20000);
        seen = {testsupport::countOnXvfbScreen(screenFolder, 0x2040E0),
                testsupport::countOnXvfbScreen(screenFolder, 0xFFC800)};
    }
    return seen;
}

// Runs only as a client of the Wayland compositor started by the test below:
// SDL's Wayland driver gives the window no surface of its own, so the
// frames reach the compositor in buffers shared with it; the compositor's
// screen is read back from the virtual X server it shows in.
TEST(D3D9WaylandDisplay, PresentsToACompositorWindow) {
    const char* folder = std::getenv("QUILL_D3D9_WAYLAND_DISPLAY");
    if (!folder)
        GTEST_SKIP() << "runs under a Wayland compositor, started by D3D9UnderWayland";
    ASSERT_TRUE(desk::videoAvailable()) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "wayland");
    std::unique_ptr<KWindow> window(KMiscTools::createKWindow(3, 0));
    ASSERT_TRUE(window->createGameWindow(200, 150, 32, true, "Quillmarsh"));
    ASSERT_NE(desk::nativeWindow(window->getWindowHandle()), nullptr);
    // The compositor maps the window once it has a first frame and shows
    // it at its next repaint.
    EXPECT_EQ(PresentOrangeUntilShown(*window, folder, 200 * 150, 100), 200 * 150)
        << "the whole game picture on the compositor's screen";

    // Only the changed part of a frame is sent, into buffers that hold
    // older pictures: a block that moves leaves nothing behind, in either
    // buffer, and the picture comes back whole.
    // (Blue and orange pixels on the screen after each frame.)
    using Seen = std::pair<long, long>;
    const desk::PictureRect left{30, 40, 20, 10}, right{150, 100, 20, 10}, wide{0, 70, 200, 5};
    EXPECT_EQ(PresentBlocksUntilShown(*window, folder, 200, 150, {left}, 100), Seen(200, 30000 - 200));
    EXPECT_EQ(PresentBlocksUntilShown(*window, folder, 200, 150, {right}, 100), Seen(200, 30000 - 200))
        << "the first block stayed";
    EXPECT_EQ(PresentBlocksUntilShown(*window, folder, 200, 150, {left, wide}, 100), Seen(1200, 30000 - 1200));
    EXPECT_EQ(PresentBlocksUntilShown(*window, folder, 200, 150, {}, 100), Seen(0, 30000)) << "a block stayed";

    // A window made another size shows the frame scaled in its own shape
    // between black bars, as on X: 160 x 160 holds a 160 x 120 picture.
    // (Smaller, since the compositor puts a window anywhere it fits whole:
    // a larger one could reach past the screen's edge.)
    SDL_SetWindowSize(static_cast<SDL_Window*>(desk::nativeWindow(window->getWindowHandle())), 160, 160);
    EXPECT_EQ(PresentOrangeUntilShown(*window, folder, 160 * 120, 100), 160 * 120);

    // Nothing rasterises the frames a second time: no OpenGL rendering
    // thread runs. (SDL loads the OpenGL driver as it makes a Wayland
    // window, but nothing draws with it.)
    for (const std::string& name : threadNames())
        EXPECT_EQ(name.find("llvmpipe"), std::string::npos) << "an OpenGL rendering thread runs: " << name;
    window.reset();
    desk::shutdownVideo();
}

TEST(D3D9UnderWayland, TheSoftwareDevicePresentsToAWaylandWindow) {
    testsupport::TempFolder screen;
    const auto run = testsupport::runTestUnderWeston("D3D9WaylandDisplay.PresentsToACompositorWindow",
                                                     "QUILL_D3D9_WAYLAND_DISPLAY", screen.path(), 640, 480);
    if (!run.ran)
        GTEST_SKIP() << "no Wayland compositor could be started: " << run.output;
    EXPECT_TRUE(run.passed) << run.output;
}

TEST(D3D9UnderXvfb, TheSoftwareDevicePresentsToARealDisplayWithoutOpenGL) {
    testsupport::TempFolder screen;
    const auto run = testsupport::runTestUnderXvfb("D3D9RealDisplay.PresentsStraightToTheScreen",
                                                   "QUILL_D3D9_REAL_DISPLAY", screen.path(), 800, 480);
    if (!run.ran)
        GTEST_SKIP() << "no X display could be started: " << run.output;
    EXPECT_TRUE(run.passed) << run.output;
}

} // namespace
