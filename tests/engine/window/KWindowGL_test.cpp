/*
 * Drives real OpenGL windows through creation, display mode changes, clipping, 3D state, the world
 * view and saving. Results are judged from the log text, from GL state read back with glGet calls,
 * and from captured or decoded pixels. The simulated desktop and the pgl test controls live
 * outside the window, so a test that needs special conditions drops the window it has, arranges
 * those conditions and only then opens another. The last two tests work as a pair: one starts the
 * other under a virtual X server, passes it a folder through an environment variable and checks
 * the text it prints.
 */
#include "engine/graphics/KMatrix.h"
#include "support/XvfbScreen.h"
#include "tests/engine/window/GLFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

using namespace gltest;

TEST_F(GLTest, CreationProbesTheVersionAndExtensionsAndReportsThem) {
    OPEN_GL_WINDOW();
    const char* const lines[] = {
        "OpenGL: creating 64x48 game window (windowed mode)",
        "OpenGL: system supports version ",
        "OpenGL: display adapter is '",
        "OpenGL: display adapter supports ",
        "OpenGL: non-square textures are supported",
        "OpenGL: wait for vertical blank is supported",
        "OpenGL: multitexturing is supported",
        "OpenGL: clamp to edge is supported",
        "OpenGL: render targets are supported",
        "OpenGL: VBOs are supported",
        "OpenGL: pixel shaders are supported",
        "OpenGL: game window successfully created, actual size is 64x48",
    };
    // The search for each line starts where the previous one was found, so the table fixes the
    // order of the report as well as its content. Entries that stop at a space or a quote are
    // prefixes, because what follows them depends on the driver.
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = log->find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log->text();
        at = found;
    }
    EXPECT_GE(window->getVersion(), 1.2f);
    EXPECT_EQ(window->getEdgeClampMode(), 2);
    EXPECT_TRUE(window->supportsNonSquareTextures());
    EXPECT_TRUE(window->hasMultitexture());
    EXPECT_TRUE(window->hasRenderTargetSupport());
    EXPECT_TRUE(window->hasVertexBufferObjects());
    EXPECT_NE(KWindowGL::entryPoints().bufferData, nullptr);
    EXPECT_EQ(window->getTotalVideoMemory(), -1);
    EXPECT_EQ(window->getFreeVideoMemory(), 0);
    int w = 0, h = 0;
    window->getMaxTextureSize(&w, &h);
    EXPECT_GT(w, 0);
    EXPECT_EQ(w, h);
    char adapter[256];
    window->getAdapterName(adapter, sizeof adapter);
    EXPECT_STRNE(adapter, "");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// One row of the probe table. arrange changes the reported driver before the window is opened, and
// check looks at the opened window afterwards. Both are plain function pointers, so the lambdas in
// the table cannot capture anything.
struct ProbeCase {
    const char* name;
    void (*arrange)(pgl::TestControls&);
    const char* line; // a line the log must hold
    bool accelerated; // isHardwareAccelerated
    bool (*check)(KWindowGL*);
};

const ProbeCase kProbeCases[] = {
    {"old version with only the SGIS edge clamp",
     [](pgl::TestControls& c) {
         // Clamp to edge is part of core OpenGL from 1.2 on, so hiding the extension is not
         // enough: the version is lowered too. The expected modes are 1 with only the SGIS
         // extension and 0 with neither, against 2 in the creation test.
         c.version = "1.1.0 Test";
         c.hiddenExtensions = {"GL_EXT_texture_edge_clamp"};
         c.addedExtensions = {"GL_SGIS_texture_edge_clamp"};
     },
     "OpenGL: clamp to edge is supported", true, [](KWindowGL* w) { return w->getEdgeClampMode() == 1; }},
    {"no edge clamp at all on 1.1",
     [](pgl::TestControls& c) {
         c.version = "1.1";
         c.hiddenExtensions = {"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp"};
     },
     "OpenGL: clamp to edge is NOT supported", true, [](KWindowGL* w) { return w->getEdgeClampMode() == 0; }},
    {"a missing buffer-object entry point clears the group",
     [](pgl::TestControls& c) { c.missingEntryPoints = {"glBufferDataARB"}; }, "OpenGL: VBOs are NOT supported", true,
     [](KWindowGL* w) {
         // Only glBufferDataARB is missing, yet all four pointers must be null. A half-filled
         // group would let code that tests one pointer go on to call another that is null.
         const KGLEntryPoints& e = KWindowGL::entryPoints();
         return !w->hasVertexBufferObjects() && !e.genBuffers && !e.bindBuffer && !e.bufferData && !e.deleteBuffers;
     }},
    {"a software renderer name in any case", [](pgl::TestControls& c) { c.renderer = "GDI GeNeRiC"; },
     "OpenGL: driver seems to do software rendering", false, [](KWindowGL*) { return true; }},
    {"a software vendor name in any case", [](pgl::TestControls& c) { c.vendor = "MICROSOFT Corporation"; },
     "OpenGL: driver seems to do software rendering", false, [](KWindowGL*) { return true; }},
    {"no rectangle textures",
     [](pgl::TestControls& c) {
         c.hiddenExtensions = {"GL_NV_texture_rectangle", "GL_EXT_texture_rectangle"};
     },
     "OpenGL: non-square textures are NOT supported", true,
     [](KWindowGL* w) { return !w->supportsNonSquareTextures(); }},
    {"a texture size read as 0", [](pgl::TestControls& c) { c.maxTextureSize = 0; },
     "OpenGL: display adapter supports 1024x1024 textures", true,
     [](KWindowGL* w) {
         // A reported size of 0 is replaced by 1024 in both directions, so the window still opens.
         // ATextureLimitBelowTheMinimumFailsCreation builds on the same fallback.
         int x = 0, y = 0;
         w->getMaxTextureSize(&x, &y);
         return x == 1024 && y == 1024;
     }},
    {"no pixel-buffer group", [](pgl::TestControls& c) { c.missingEntryPoints = {"wglQueryPbufferARB"}; },
     "OpenGL: render targets are NOT supported", true, [](KWindowGL* w) { return !w->hasRenderTargetSupport(); }},
};

TEST_F(GLTest, ProbeCasesSetTheirFlagsAndReportLines) {
    OPEN_GL_WINDOW();
    for (const ProbeCase& c : kProbeCases) {
        // The old window goes first, then the controls return to their defaults, so that nothing
        // arranged for one case leaks into the next. arrange has to come after the reset, which
        // would otherwise wipe it out, and before open(), which does the probing.
        window.reset();
        pgl::resetTestControls();
        // A fresh log for each case keeps a line written by an earlier window from satisfying this
        // one, and makes the count below apply to a single creation.
        log = std::make_unique<LogFile>();
        c.arrange(pgl::testControls());
        ASSERT_NE(open(), nullptr) << c.name << "\n" << log->text();
        EXPECT_TRUE(log->contains(c.line)) << c.name << "\n" << log->text();
        EXPECT_EQ(window->isHardwareAccelerated(), c.accelerated) << c.name;
        // At most one, not exactly one, because the same check also runs for the accelerated
        // cases, where the line does not appear.
        EXPECT_LE(log->count("OpenGL: driver seems to do software rendering"), 1u) << c.name;
        EXPECT_TRUE(c.check(window.get())) << c.name;
    }
}

TEST_F(GLTest, ATextureLimitBelowTheMinimumFailsCreation) {
    OPEN_GL_WINDOW();
    window.reset();
    // The zero limit makes the window assume 1024x1024, which is below the 2048 asked for, so the
    // result does not depend on how large the textures of the driver in use can be.
    pgl::testControls().maxTextureSize = 0;
    window.reset(static_cast<KWindowGL*>(KMiscTools::createKWindow(1, 0)));
    // The requirement must be in place before createGameWindow(), which does the comparison. That
    // is why this test makes the window object itself instead of calling open().
    window->setMinimumRequirements(2048, 0, 0);
    EXPECT_FALSE(window->createGameWindow(64, 48, 32, true, "Quillmarsh"));
    EXPECT_TRUE(log->contains("OpenGL: minimum requirement of 2048x2048 textures not met, ERROR")) << log->text();
    EXPECT_EQ(window->getWindowHandle(), nullptr);
}

TEST_F(GLTest, EachFailingContextStepLogsItsLineAndLeavesNoWindow) {
    OPEN_GL_WINDOW();
    const std::pair<pgl::Step, const char*> kSteps[] = {
        {pgl::Step::ChoosePixelFormat, "OpenGL: ChoosePixelFormat ERROR"},
        {pgl::Step::SetPixelFormat, "OpenGL: SetPixelFormat ERROR"},
        {pgl::Step::CreateContext, "OpenGL: wglCreateContext ERROR"},
        {pgl::Step::MakeCurrent, "OpenGL: wglMakeCurrent ERROR"},
    };
    for (const auto& [step, line] : kSteps) {
        // Each round starts with no window, a clean desktop and cleared controls, so the step set
        // below is the only one that fails. The current context is checked as well as the return
        // value, because a failure in the last step comes after a context has been created.
        window.reset();
        desk::resetDesktop();
        pgl::resetTestControls();
        pgl::testControls().failingSteps = {step};
        EXPECT_EQ(open(), nullptr) << line;
        EXPECT_TRUE(log->contains(line)) << line << "\n" << log->text();
        EXPECT_EQ(pgl::currentContext(), nullptr) << line;
    }
    pgl::resetTestControls();
    // With the controls cleared, an ordinary creation must succeed, which shows that the four
    // failures left nothing behind that blocks the next window.
    EXPECT_NE(open(), nullptr) << "a later creation still works";
}

TEST_F(GLTest, FullScreenChangesTheDisplayModeToTheBackBufferSize) {
    OPEN_GL_WINDOW();
    window.reset();
    desk::setTestDesktopSize(1920, 1080);
    desk::setTestDisplayModes({{1920, 1080, 24, 60}});
    struct Case {
        bool correction;
        int modeWidth, modeHeight;
    };
    // With correction the back buffer takes the size of the desktop and the game picture is scaled
    // inside it, so the mode is 1920x1080. Without it the back buffer is the game's own 800x600,
    // and the display changes to that.
    for (const Case c : {Case{true, 1920, 1080}, Case{false, 800, 600}}) {
        ASSERT_NE(open(800, 600, false, c.correction, -1), nullptr) << log->text();
        desk::DisplayMode mode;
        ASSERT_TRUE(desk::changedDisplayMode(mode));
        EXPECT_EQ(mode.width, c.modeWidth);
        EXPECT_EQ(mode.height, c.modeHeight);
        EXPECT_EQ(mode.bitsPerPixel, 24) << "depth -1 takes the desktop's bits per pixel";
        EXPECT_EQ(window->getDepth(), 24);
        EXPECT_TRUE(log->contains("OpenGL: switched to fullscreen mode, " + std::to_string(c.modeWidth) + "x" +
                                  std::to_string(c.modeHeight) + "x24"))
            << log->text();
        // The changed mode lasts only as long as the window: destroying it must give the desktop
        // its old mode back.
        window.reset();
        EXPECT_FALSE(desk::changedDisplayMode(mode));
        EXPECT_TRUE(log->contains("OpenGL: switched back to windowed mode"));
    }
}

TEST_F(GLTest, ARefusedDisplayModeChangeContinuesWindowed) {
    OPEN_GL_WINDOW();
    window.reset();
    pgl::testControls().refuseDisplayModeChange = true;
    desk::setTestDesktopSize(1920, 1080);
    ASSERT_NE(open(800, 600, false, true), nullptr) << log->text();
    EXPECT_TRUE(log->contains("OpenGL: failed to switch to fullscreen, continuing in windowed mode"));
    EXPECT_FALSE(window->isFullScreen());
    // Correction was asked for but belongs to full screen only. Once the switch is refused, the
    // back buffer must fall back from the desktop size to 800 and the scale to 1, or the picture
    // would be laid out for a screen it does not have.
    EXPECT_FALSE(window->isCorrectionActive());
    EXPECT_EQ(window->getScale(), 1.0f);
    EXPECT_EQ(window->getActualWidth(), 800);
    EXPECT_EQ(window->getBackBufferWidth(), 800);
    EXPECT_EQ(desk::windowStyle(window->getWindowHandle()), desk::Style::Framed);
    // A refused switch later leaves the game windowed and says so.
    EXPECT_FALSE(window->toggleFullScreen(true));
    EXPECT_FALSE(window->isFullScreen());
    // Asking for the mode the window is already in counts as success.
    EXPECT_TRUE(window->toggleFullScreen(false));
}

TEST_F(GLTest, ASmallHighDpiDesktopLocksFullScreenWithoutChangingTheMode) {
    OPEN_GL_WINDOW();
    window.reset();
    // 144 is one and a half times the usual 96 dots per inch. The desktop is exactly as high as
    // the 600-pixel picture, which leaves no room for a title bar, so the window becomes a
    // borderless popup at the origin while the desktop keeps its 1024 pixels of width.
    desk::setTestDpi(144);
    desk::setTestDesktopSize(1024, 600);
    ASSERT_NE(open(800, 600), nullptr) << log->text();
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(window->isFullScreenLocked());
    EXPECT_EQ(desk::windowStyle(window->getWindowHandle()), desk::Style::Popup);
    int x = -1, y = -1, w = 0, h = 0;
    desk::windowRect(window->getWindowHandle(), x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    desk::DisplayMode mode;
    EXPECT_FALSE(desk::changedDisplayMode(mode));
    EXPECT_EQ(desk::desktopWidth(), 1024);
    window.reset();
    EXPECT_TRUE(log->contains("OpenGL: switched back to windowed mode"));
}

TEST_F(GLTest, ToggleSwitchesTheModeAndBack) {
    OPEN_GL_WINDOW();
    desk::DisplayMode mode;
    EXPECT_TRUE(window->toggleFullScreen(true));
    EXPECT_TRUE(desk::changedDisplayMode(mode));
    EXPECT_TRUE(log->contains("OpenGL: toggling display mode to fullscreen"));
    EXPECT_TRUE(log->contains("OpenGL: toggled to fullscreen mode, 64x48x"));
    EXPECT_TRUE(window->toggleFullScreen(false));
    EXPECT_FALSE(desk::changedDisplayMode(mode));
    EXPECT_TRUE(log->contains("OpenGL: toggling to windowed mode"));
    // Pictures survive a switch: OpenGL keeps its textures.
    KGraphicGL* g = solid(4, 4, pixel(0, 0, 255));
    // The name is compared across the switch, and glIsTexture() then confirms that it still
    // denotes a texture in the current context. An unchanged number alone would not show that,
    // since a new context would not know the old name.
    const GLint name = g->getTextureName();
    EXPECT_TRUE(window->toggleFullScreen(true));
    EXPECT_EQ(g->getTextureName(), name);
    EXPECT_TRUE(glIsTexture(GLuint(name)));
}

TEST_F(GLTest, ClipRectangleInWindowPixelsCountsRowsUpward) {
    OPEN_GL_WINDOW();
    window.reset();
    desk::setTestDesktopSize(1920, 1080);
    ASSERT_NE(open(800, 600, false, true), nullptr) << log->text();
    ASSERT_TRUE(window->isCorrectionActive());
    ASSERT_EQ(window->getOffsetX(), 240);
    ASSERT_EQ(window->getActualWidth(), 1440);
    // The scale is 1080 / 600 = 1.8 and the picture starts at x 240. The left edge is 240 + 100 *
    // 1.8 = 420, and both sides are 200 * 1.8 = 360. GL counts rows from the bottom, so the box
    // starts at the lower clip edge: 1080 - 250 * 1.8 = 630.
    window->setClipRect(true, 100, 50, 300, 250);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 420);
    EXPECT_EQ(box[1], 630);
    EXPECT_EQ(box[2], 360);
    EXPECT_EQ(box[3], 360);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // Off again with a correction: back to the picture rectangle, still on.
    window->setClipRect(false, 0, 0, 0, 0);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 240);
    EXPECT_EQ(box[2], 1440);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // A frame with the bars and side frames drawn over the whole back
    // buffer leaves the next frame scissored to the picture again.
    window->setFadeLevel(0.5f);
    window->flipBackBuffer(false);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 240);
    EXPECT_EQ(box[2], 1440);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 240);
    EXPECT_EQ(viewport[3], 1080);
    // The flip height stays in game units, 600, although the viewport is 1080 pixels high. Drawing
    // code turns y around in game coordinates, and the projection does the scaling.
    EXPECT_EQ(KGraphicGL::flipHeight(), 600.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTest, ClipRectangleInATargetIsInTargetPixels) {
    OPEN_GL_WINDOW();
    KGraphicGL* target = picture();
    ASSERT_TRUE(target->makeRenderTarget(256, 256, true, true, false));
    target->beginRenderToTarget();
    // In a target the y coordinate is not turned around: the box starts at y1 = 20 and is 60 - 20
    // = 40 high. Neither the window height nor its scale takes part.
    window->setClipRect(true, 10, 20, 110, 60);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], 20);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 40);
    target->endRenderToTarget();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// Without correction there are no bars to protect, so the flip has no picture rectangle to restore
// and must switch the scissor test off, even though a clip was still active when the frame ended.
TEST_F(GLTest, AFlipAfterAClipLeavesScissoringOffWithoutCorrection) {
    OPEN_GL_WINDOW();
    window->setClipRect(true, 4, 4, 20, 20);
    window->setClipRect(false, 0, 0, 0, 0);
    window->setClipRect(true, 4, 4, 20, 20);
    window->flipBackBuffer(false);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(GLTest, ClippedDrawingStaysInsideTheClip) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 0));
    // The rectangle drawn below covers the whole window, so the clip alone decides what turns
    // white. The samples are one point inside, one to the left of x 10 and one below y 20.
    window->setClipRect(true, 10, 10, 30, 20);
    KGraphicGL* g = picture();
    g->drawRect(0, 0, 64, 48, 1, 1, 1, 1);
    window->setClipRect(false, 0, 0, 0, 0);
    capture();
    EXPECT_EQ(at(20, 15), rgb(255, 255, 255));
    EXPECT_EQ(at(5, 15), rgb(0, 0, 0));
    EXPECT_EQ(at(20, 30), rgb(0, 0, 0));
}

TEST_F(GLTest, ThreeDimensionalOperationsOnlyTouchWhatTheyName) {
    OPEN_GL_WINDOW();
    float before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);
    KMatrix m;
    m.setScale(2, 3, 4);
    // Operation 3 must leave the projection as it was, so the matrix is compared byte for byte
    // before operation 0 is tried. Operation 0 does load the projection, which shows in the
    // diagonal elements 0 and 5.
    window->setMatrix3D(3, &m);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);

    window->setMatrix3D(0, &m);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    EXPECT_FLOAT_EQ(after[0], 2);
    EXPECT_FLOAT_EQ(after[5], 3);

    KLight light{1, {1, 1, 1, 1}, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}};
    window->setLight(2, &light);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    window->setLight(2, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << "a null record only switches its light off";
    window->begin3D(true, true, 2);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    window->end3D();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLTest, TheWorldViewClearsAndShiftsTheGamePicture) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 0, 255));
    capture();
    EXPECT_EQ(at(32, 24), rgb(0, 0, 255));
    // A shift by (10, 0) moves a rectangle drawn at x 0..10 to 10..20.
    window->setWorldView(10, 0, 0, 1, false);
    picture()->drawRect(0, 0, 10, 48, 1, 0, 0, 1);
    capture();
    EXPECT_EQ(at(15, 24), rgb(255, 0, 0));
    EXPECT_EQ(at(5, 24), rgb(0, 0, 255));
    // A world matrix applies in the same y-up frame about the flip height:
    // a scale by 2 in x doubles the width from the left edge.
    KMatrix m;
    m.setScale(2, 1, 1);
    clearTo(rgb(0, 0, 255));
    // The rectangle from 0 to 10 now spans 0 to 20, so x 15 is green and x 25 is still blue. That
    // second sample also shows that the matrix replaces the earlier shift: if the shift by 10
    // still applied, x 25 would be covered.
    window->setWorldMatrix(&m);
    picture()->drawRect(0, 0, 10, 48, 0, 1, 0, 1);
    capture();
    EXPECT_EQ(at(15, 24), rgb(0, 255, 0));
    EXPECT_EQ(at(25, 24), rgb(0, 0, 255));
}

TEST_F(GLTest, SavedBackBufferDecodesToTheDrawnPicture) {
    OPEN_GL_WINDOW();
    clearTo(rgb(0, 255, 0));
    picture()->drawRect(0, 0, 32, 24, 1, 0, 0, 1);
    const std::string path = log->folder() + "/shot.png";
    ASSERT_TRUE(window->saveBackBuffer(path.c_str(), 3));
    unsigned char* data = nullptr;
    long size = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // 65536 bytes are ample: the raw 64x48 picture takes only 12288 at four bytes a pixel.
    std::vector<unsigned char> bytes(1 << 16);
    size = long(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    data = bytes.data();
    KImage decoded;
    ASSERT_TRUE(decoded.decodeImage(3, data, size));
    ASSERT_EQ(decoded.getWidth(), 64);
    ASSERT_EQ(decoded.getHeight(), 48);
    // Pixels are indexed as y * width + x, with the top row first. GL reads its rows from the
    // bottom up, so a missing flip would put the red quarter at the lower left and this sample
    // would be green.
    EXPECT_EQ(decoded.getPixels()[10 * 64 + 10], pixel(255, 0, 0)) << "top-left quarter";
    EXPECT_EQ(decoded.getPixels()[40 * 64 + 50], pixel(0, 255, 0));
    EXPECT_FALSE(window->saveBackBuffer(path.c_str(), 4)) << "GIF cannot be written";
    EXPECT_TRUE(log->contains("OpenGL: failed to encode image in format 4 for saveBackBuffer"));
}

} // namespace

namespace {

using namespace gltest;

// Runs only inside the virtual X server started by the test below.
TEST_F(GLTest, RealDisplayShowsThePresentedPicture) {
    // The variable serves as a switch and as data: its absence makes an ordinary run skip, and its
    // value is the folder through which the X screen is read.
    const char* folder = std::getenv("QUILL_GL_REAL_DISPLAY");
    if (!folder)
        GTEST_SKIP() << "runs under a virtual X server, started by GLUnderXvfb";
    OPEN_GL_WINDOW(200, 150);
    ASSERT_NE(desk::nativeWindow(window->getWindowHandle()), nullptr);
    long orange = 0;
    // The X server maps the window in its own time; frames drawn before
    // that are not shown.
    for (int frame = 0; frame < 50 && orange < 2000; ++frame) {
        clearTo(rgb(0, 0, 128));
        solid(50, 40, pixel(255, 200, 0))->blitRect(0, 0, 50, 40, 100, 50);
        window->flipBackBuffer(false);
        glFinish();
        usleep(20000);
        orange = testsupport::countOnXvfbScreen(folder, rgb(255, 200, 0));
    }
    // The whole 50 x 40 picture, and the cleared game picture around it.
    EXPECT_EQ(orange, 2000);
    // Of 200 * 150 = 30000 pixels, 2000 are orange and up to 400 more may be missing, so at least
    // 27600 must be blue.
    EXPECT_GE(testsupport::countOnXvfbScreen(folder, rgb(0, 0, 128)), 200 * 150 - 2000 - 400);
    // The parent test looks for this text. A skipped test also ends without a failure, so the exit
    // result alone could not show that the picture was checked.
    std::printf("presented picture checked\n");
}

TEST(GLUnderXvfb, TheWindowShowsAPictureOnARealDisplay) {
    testsupport::TempFolder screen;
    // The test is named by its full suite and test name, so renaming it means changing this string
    // too. The folder object stays alive until the checks below are done.
    const auto run = testsupport::runTestUnderXvfb("GLTest.RealDisplayShowsThePresentedPicture",
                                                   "QUILL_GL_REAL_DISPLAY", screen.path());
    if (!run.ran)
        GTEST_SKIP() << "no X display or OpenGL context could be started: " << run.output;
    EXPECT_TRUE(run.passed) << run.output;
    EXPECT_NE(run.output.find("presented picture checked"), std::string::npos) << run.output;
}

} // namespace
