/*
 * Checks how an 800x600 game window sizes, scales, paces and closes itself, on a simulated desktop
 * and a virtual clock so that the results do not depend on the machine. A test describes the
 * desktop, creates the window, drives it with flips, mode switches or messages, then reads the
 * getters, the desktop state and the drawing calls recorded as text. The order matters: desktop
 * size and DPI are set before creation, and the record is cleared just before the step under test.
 * The desktop and the clock are process-wide, so the fixture resets them around each test.
 */
#include "engine/system/KMiscTools.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/Window.h"
#include "platform/system/Clock.h"
#include "tests/engine/window/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace desk = plat::desktop;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::setTestDesktopSize(1024, 768);
        desk::setTestDpi(96);
        desk::setTestRefreshRate(60);
        desk::clearKeyState();
        plat::useVirtualClock(true);
    }
    // The window goes first, while the desktop it was created on is still set up; the real clock
    // comes back last.
    void TearDown() override {
        window.reset();
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::clearKeyState();
        desk::clipCursor(nullptr);
        plat::useVirtualClock(false);
    }

    // Replaces the fixture's window, so a reference from an earlier call dangles once this one
    // returns. The new object is constructed before the old one is destroyed, but its game window
    // is created only afterwards. A failed creation is reported without stopping the test, and the
    // object is still returned.
    TestWindow& make(bool windowed, bool correction, int desktopW = 1024, int desktopH = 768) {
        desk::setTestDesktopSize(desktopW, desktopH);
        window = std::make_unique<TestWindow>();
        window->setAspectCorrection(correction);
        EXPECT_TRUE(window->createGameWindow(800, 600, 32, windowed, "Quillmarsh"));
        return *window;
    }

    std::unique_ptr<TestWindow> window;
};

// Looks for an exact match of the whole text anywhere in the record. It proves neither the order
// of the calls nor how often one was made.
bool contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// One desktop shape and the numbers expected on it: actualW and actualH are the scaled picture,
// offsetX and offsetY its top-left corner, backW and backH the back buffer around it.
struct AspectCase {
    int desktopW, desktopH;
    bool correction;
    bool widescreen, active;
    float scale;
    int actualW, actualH, offsetX, offsetY, backW, backH;
};

// With correction active, the scale is the smaller of desktopW / 800 and desktopH / 600, and sizes
// and offsets are cut to whole pixels. For 1280x800 that is min(1.6, 1.3333) = 1.3333, so the
// width is 1066 and the offset (1280 - 1066) / 2 = 107. For 1300x1000 the height is 600 x 1.625 =
// 975 and the offset 12.5 becomes 12. Without correction the back buffer stays at the game's
// 800x600.
const AspectCase kAspectCases[] = {
    {1920, 1080, true, true, true, 1.8f, 1440, 1080, 240, 0, 1920, 1080},
    {1024, 768, true, true, true, 1.28f, 1024, 768, 0, 0, 1024, 768}, // exactly 4:3: the widescreen branch
    {1280, 800, true, true, true, 1.3333334f, 1066, 800, 107, 0, 1280, 800},
    {1300, 1000, true, false, true, 1.625f, 1300, 975, 0, 12, 1300, 1000}, // narrow: letterbox
    {1600, 800, true, false, false, 1.0f, 800, 600, 0, 0, 800, 600},       // ratio 2.0: "4:3 screen"
    {2560, 1080, true, false, false, 1.0f, 800, 600, 0, 0, 800, 600},      // several screens side by side
    {1325, 1000, true, false, false, 1.0f, 800, 600, 0, 0, 800, 600},      // 1.325: within 0.01 below 4:3
    {1000, 1000, true, false, false, 1.0f, 800, 600, 0, 0, 800, 600},      // ratio 1.0
    {1920, 1080, false, false, false, 1.0f, 800, 600, 0, 0, 800, 600},     // correction off
};

TEST_F(WindowTest, FullScreenAspectCorrectionFollowsTheDesktopShape) {
    for (const AspectCase& c : kAspectCases) {
        TestWindow& w = make(false, c.correction, c.desktopW, c.desktopH);
        // The window was already created full screen, so this asks for the mode it is in, which
        // has to count as success.
        ASSERT_TRUE(w.toggleFullScreen(true));
        const std::string label = std::to_string(c.desktopW) + "x" + std::to_string(c.desktopH);
        EXPECT_EQ(w.isWidescreen(), c.widescreen) << label;
        EXPECT_EQ(w.isCorrectionActive(), c.active) << label;
        EXPECT_FLOAT_EQ(w.getScale(), c.scale) << label;
        EXPECT_EQ(w.getActualWidth(), c.actualW) << label;
        EXPECT_EQ(w.getActualHeight(), c.actualH) << label;
        EXPECT_EQ(w.getOffsetX(), c.offsetX) << label;
        EXPECT_EQ(w.getOffsetY(), c.offsetY) << label;
        EXPECT_EQ(w.getBackBufferWidth(), c.backW) << label;
        EXPECT_EQ(w.getBackBufferHeight(), c.backH) << label;
        // The logical width stays 800 whatever the scale, so game code can keep its own
        // coordinates.
        EXPECT_EQ(w.getWidth(), 800);
        // Created full screen, the same numbers come out.
        TestWindow& direct = make(false, c.correction, c.desktopW, c.desktopH);
        ASSERT_TRUE(direct.toggleFullScreen(true));
        EXPECT_EQ(direct.getActualWidth(), c.actualW) << label;
    }
}

// Correction is requested on a desktop that would give a scale of 1.8 in full screen, so the plain
// 800x600 result comes from the windowed mode alone.
TEST_F(WindowTest, WindowedModeIsNeverCorrected) {
    TestWindow& w = make(true, true, 1920, 1080);
    EXPECT_FALSE(w.isFullScreen());
    EXPECT_EQ(w.getActualWidth(), 800);
    EXPECT_EQ(w.getOffsetX(), 0);
    EXPECT_FALSE(w.isCorrectionActive());
    int x, y, ow, oh;
    desk::windowRect(w.getWindowHandle(), x, y, ow, oh);
    int cw, ch;
    desk::clientSize(w.getWindowHandle(), cw, ch);
    EXPECT_EQ(cw, 800);
    EXPECT_EQ(ch, 600);
    // Centring uses the size from windowRect, not the 800x600 client area, so the window's frame
    // is counted in.
    EXPECT_EQ(x, (1920 - ow) / 2); // centred
    EXPECT_EQ(y, (1080 - oh) / 2);
    EXPECT_TRUE(w.fitsOnDesktop(800, 600));
    EXPECT_FALSE(w.fitsOnDesktop(1920, 1080));
}

TEST_F(WindowTest, PillarboxDrawsBarsAndSideFramesAroundThePicture) {
    TestWindow& w = make(false, true, 1920, 1080);
    ASSERT_TRUE(w.toggleFullScreen(true));
    RecordingGraphic left(316, 600), right(316, 600);
    w.setFrames(&left, &right);
    w.device.clear();
    w.flipBackBuffer(false);
    // The two graphics are locals and die before the fixture's window does, so the window has to
    // let go of them here. Their recorded calls can still be read below.
    w.forgetFrames();
    // Black strips just right of and below the picture, then the whole
    // back buffer addressed as 800 x ratio game units wide.
    EXPECT_TRUE(contains(w.device, "rect 799.5 -1 802 601 a1"));
    EXPECT_TRUE(contains(w.device, "rect -1 599.5 801 602 a1"));
    EXPECT_TRUE(contains(w.device, "viewport 0 0 1920 1080"));
    EXPECT_TRUE(contains(w.device, "overlay 1066.67 600"));
    EXPECT_TRUE(contains(w.device, "viewport 240 0 1440 1080"));
    // bar = 800 x (4/3 - 1) / 2 = 133.3: left at trunc(bar - 300), right at trunc(800 + bar - 16).
    ASSERT_EQ(left.calls.size(), 1u);
    // The frames overlap the picture a little. In these units the picture runs from 133.3 to
    // 933.3, while the left frame ends at -166 + 316 = 150 and the right one starts at 917.
    // Truncation goes toward zero, so -166.67 becomes -166.
    EXPECT_EQ(left.calls[0], "quad -166,0 150,0 150,600 -166,600");
    ASSERT_EQ(right.calls.size(), 1u);
    EXPECT_EQ(right.calls[0], "quad 917,0 1233,0 1233,600 917,600");
}

TEST_F(WindowTest, LetterboxDrawsBandsAboveAndBelow) {
    TestWindow& w = make(false, true, 1300, 1000);
    ASSERT_TRUE(w.toggleFullScreen(true));
    w.device.clear();
    w.flipBackBuffer(false);
    // The bands are in back buffer pixels. The picture starts at row 12 and is 975 high, so the
    // lower band begins at 12 + 975 = 987 and is one row taller than the upper one.
    EXPECT_TRUE(contains(w.device, "rect -1 -1 1301 12 a1"));
    EXPECT_TRUE(contains(w.device, "rect -1 987 1301 1000 a1"));
}

TEST_F(WindowTest, FadeDarkensTheFrame) {
    TestWindow& w = make(true, false);
    w.setFadeLevel(0.25f);
    w.device.clear();
    w.flipBackBuffer(false);
    // The black rectangle's alpha is 1 minus the fade level: 1 - 0.25 = 0.75. At level 1 it would
    // be invisible, and the check below expects it not to be drawn at all.
    EXPECT_TRUE(contains(w.device, "rect -1 -1 801 601 a0.75"));
    w.setFadeLevel(1.0f);
    w.device.clear();
    w.flipBackBuffer(false);
    EXPECT_FALSE(contains(w.device, "rect -1 -1 801 601 a0"));
}

TEST_F(WindowTest, SmallHighDpiScreenLocksFullScreenAtTheGameSize) {
    desk::setTestDpi(144);
    TestWindow& w = make(true, true, 1024, 600);
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_TRUE(w.isFullScreenLocked());
    EXPECT_EQ(w.getActualWidth(), 800); // the sizes of windowed mode, no correction
    EXPECT_EQ(w.getBackBufferWidth(), 800);
    EXPECT_FALSE(w.isCorrectionActive());
    EXPECT_EQ(desk::windowStyle(w.getWindowHandle()), desk::Style::Popup);
    EXPECT_FALSE(w.toggleFullScreen(false));
    EXPECT_TRUE(w.isFullScreen());

    // The DPI is still 144 here, so only the larger desktop makes the difference. This call
    // destroys the first window, and w must not be used after it.
    TestWindow& big = make(true, true, 1280, 720);
    EXPECT_FALSE(big.isFullScreen());
    EXPECT_FALSE(big.isFullScreenLocked());
}

TEST_F(WindowTest, TitleKeeps255SignExtendedCharacters) {
    TestWindow& w = make(true, false);
    const std::string longTitle(300, 'q');
    w.setTitle(longTitle.c_str());
    EXPECT_EQ(std::u16string(w.getTitle()).size(), 255u);
    EXPECT_EQ(desk::windowText(w.getWindowHandle()).size(), 255u);
    w.setTitle("caf\xE9");
    // The byte 0xE9 is widened as a signed char, -23, which gives 0xFFE9 and not 0x00E9. The zero
    // after it shows that a short title is ended properly over the longer one set before.
    EXPECT_EQ(w.getTitle()[3], char16_t(0xFFE9));
    EXPECT_EQ(w.getTitle()[4], 0);
}

// Flips on the virtual clock, advancing it by `work` ms before each, and
// returns the clock times of the flips.
std::vector<uint32_t> flips(TestWindow& w, int count, int work) {
    std::vector<uint32_t> times;
    for (int i = 0; i < count; ++i) {
        // The virtual clock counts in microseconds. The cast comes before the multiplication, so
        // the product is formed in 64 bits.
        plat::advanceVirtualClock(uint64_t(work) * 1000);
        w.flipBackBuffer(true);
        // Read after the flip, so the time includes whatever the frame limiter waited. With 2 ms
        // of work and a 16 ms step, the flip itself accounts for 14 ms.
        times.push_back(KMiscTools::getMilliseconds());
    }
    return times;
}

// A period of 1000 / 60 = 16.67 ms cannot be hit on a clock read in whole milliseconds, so steps
// of 16 and 17 have to be mixed. Twelve steps of 17 would total 204 and twelve of 16 only 192,
// both outside the tolerance around 200.
TEST_F(WindowTest, FrameLimiterAlternatesTargetsAtSixtyFramesASecond) {
    TestWindow& w = make(true, false);
    w.setMaxFrameRate(60);
    const std::vector<uint32_t> t = flips(w, 13, 2);
    // Twelve periods of 16.67 ms without drift, every step 16 or 17 ms.
    EXPECT_NEAR(double(t.back() - t.front()), 200.0, 1.0);
    for (size_t i = 1; i < t.size(); ++i) {
        const uint32_t step = t[i] - t[i - 1];
        EXPECT_TRUE(step == 16 || step == 17) << "step " << i << " took " << step;
    }
    EXPECT_NEAR(w.getFrameTime(), 16.67, 0.5);
}

TEST_F(WindowTest, StallIsRecordedAsTwoSecondsAndNotFollowedByABurst) {
    TestWindow& w = make(true, false);
    w.setMaxFrameRate(60);
    flips(w, 4, 1);
    plat::advanceVirtualClock(5000 * 1000);
    w.flipBackBuffer(true);
    // The carried-over time error must stay within one period either way. If the whole 5000 ms
    // were carried, about 300 flips would run without waiting to make up for it.
    EXPECT_LE(w.carry(), 1000.0f / 60.0f);
    EXPECT_GE(w.carry(), -1000.0f / 60.0f);
    const std::vector<uint32_t> t = flips(w, 4, 1);
    // At most one short frame to catch up, then the normal period again.
    for (size_t i = 2; i < t.size(); ++i)
        EXPECT_GE(t[i] - t[i - 1], 16u);

    // The sample of a stall is clamped to 2000 ms: (0 + 2000) / 2.
    TestWindow& fresh = make(true, false);
    // The first flip has no earlier one to measure from, so its sample is 0. Without the clamp the
    // average would come out as 2500.
    fresh.flipBackBuffer(true);
    plat::advanceVirtualClock(5000 * 1000);
    fresh.flipBackBuffer(true);
    EXPECT_DOUBLE_EQ(fresh.getFrameTime(), 1000.0);
}

TEST_F(WindowTest, FrameTimeAveragesTheLastSamples) {
    TestWindow& w = make(true, false);
    EXPECT_DOUBLE_EQ(w.getFrameTime(), 16.666666666666668); // no flip yet
    flips(w, 1, 20);                                        // the first sample is 0
    EXPECT_DOUBLE_EQ(w.getFrameTime(), 16.666666666666668);
    flips(w, 1, 20);
    EXPECT_DOUBLE_EQ(w.getFrameTime(), 10.0); // (0 + 20) / 2
    // Eight more samples are enough to push the initial 0 out of the average.
    flips(w, 8, 20);
    EXPECT_DOUBLE_EQ(w.getFrameTime(), 20.0);
    // After a reset the default of 1000 / 60 is returned again, as it is until two flips have been
    // made.
    w.resetFrameTime();
    EXPECT_DOUBLE_EQ(w.getFrameTime(), 16.666666666666668);
    flips(w, 2, 30);
    // The slots survive the reset: (six old 20s + 0 + 30) / 2.
    EXPECT_DOUBLE_EQ(w.getFrameTime(), (6 * 20.0 + 0 + 30) / 2);
}

TEST_F(WindowTest, ToggleRules) {
    TestWindow& w = make(true, true, 1920, 1080);
    w.device.clear();
    EXPECT_TRUE(w.toggleFullScreen(false)); // already windowed: nothing to do
    EXPECT_TRUE(w.device.empty());

    EXPECT_TRUE(w.toggleFullScreen(true));
    EXPECT_TRUE(contains(w.device, "reset 1920x1080"));
    EXPECT_TRUE(desk::isFullScreenWindow(w.getWindowHandle()));
    EXPECT_TRUE(w.isWidescreen());

    EXPECT_TRUE(w.toggleFullScreen(false));
    EXPECT_FALSE(w.isFullScreen());
    EXPECT_EQ(w.getActualWidth(), 800);
    EXPECT_EQ(w.getOffsetX(), 0);
    EXPECT_FLOAT_EQ(w.getScale(), 1.0f);
    EXPECT_FALSE(w.isCorrectionActive());
    EXPECT_TRUE(w.isWidescreen()); // keeps the last full-screen answer
    EXPECT_EQ(desk::windowStyle(w.getWindowHandle()), desk::Style::Framed);

    w.toggleFullScreen(true);
    w.setFullScreenLocked(true);
    EXPECT_FALSE(w.toggleFullScreen(false));
    // Unlike the unlocked case at the top, asking for the current mode fails too while the lock is
    // set.
    EXPECT_FALSE(w.toggleFullScreen(true)); // a locked full screen refuses every request
    EXPECT_TRUE(w.isFullScreen());
    w.setFullScreenLocked(false);

    // Leaving until the next flip: windowed now, full screen again after it.
    w.leaveFullScreenUntilFlip();
    EXPECT_FALSE(w.isFullScreen());
    // reenter() reports the pending return to full screen; the flip that carries it out also
    // clears it.
    EXPECT_TRUE(w.reenter());
    w.flipBackBuffer(false);
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_FALSE(w.reenter());
}

// Creation confines the pointer to the picture, columns 240 to 1679, and the first flip widens
// that to the whole 1920 columns. The position is mapped by removing the offset and dividing by
// the scale: (960 - 240) / 1.8 = 400 and 540 / 1.8 = 300.
TEST_F(WindowTest, FullScreenFlipClipsAndMapsTheMouseToThePicture) {
    TestWindow& w = make(false, true, 1920, 1080);
    EXPECT_EQ(w.getOffsetX(), 240);
    desk::ClipRect clip;
    ASSERT_TRUE(desk::cursorClip(clip));
    EXPECT_EQ(clip.left, 240);
    EXPECT_EQ(clip.right, 240 + 1440 - 1);
    desk::setCursorClientPosition(240 + 720, 540); // centre of the picture
    w.flipBackBuffer(false);
    ASSERT_TRUE(desk::cursorClip(clip));
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, 2 * 240 + 1440 - 1);
    EXPECT_EQ(KMiscTools::getMouseX(), 400);
    EXPECT_EQ(KMiscTools::getMouseY(), 300);

    EXPECT_TRUE(w.toggleFullScreen(false));
    EXPECT_FALSE(desk::cursorClip(clip));    // windowed never clips
    EXPECT_EQ(KMiscTools::getMouseX(), 400); // the pointer stays on the same game spot
}

// With the game's own cursor the pointer roams the whole screen: it is read
// in game pixels spread over the screen (the application maps x onto the
// picture), and the cursor image is drawn where the pointer really is.
TEST_F(WindowTest, AHiddenCursorInFullScreenReadsTheWholeScreenInGamePixels) {
    struct Case {
        int desktopW, desktopH, clientX, clientY, gameX, gameY;
    };
    // The offset of the picture plays no part here. 558 x 800 / 1024 = 435.94 is expected as 436,
    // so the value is not simply cut off, yet the last screen column, 1919, must still give 799,
    // the last game column.
    for (const Case& c : {Case{1024, 768, 558, 410, 436, 320}, Case{1920, 1080, 960, 540, 400, 300},
                          Case{1920, 1080, 1919, 1079, 799, 599}}) {
        SCOPED_TRACE(c.desktopW);
        KMiscTools::hideMouseCursor();
        TestWindow& w = make(false, true, c.desktopW, c.desktopH);
        RecordingGraphic arrow(32, 32);
        w.setCursorGraphic(0, &arrow);
        w.setCursorIndex(0);
        desk::setCursorClientPosition(c.clientX, c.clientY);
        w.flipBackBuffer(false);
        desk::ClipRect clip;
        ASSERT_TRUE(desk::cursorClip(clip));
        EXPECT_EQ(clip.right, c.desktopW - 1);
        EXPECT_EQ(clip.bottom, c.desktopH - 1);
        EXPECT_EQ(KMiscTools::getMouseX(), c.gameX);
        EXPECT_EQ(KMiscTools::getMouseY(), c.gameY);
        ASSERT_EQ(arrow.calls.size(), 1u);
        // The image is placed in screen pixels, not in game pixels: 17 is the 1 pixel shift plus
        // half of the 32 pixel image.
        EXPECT_EQ(arrow.calls[0],
                  "alpha 0 0 32 32 at " + std::to_string(c.clientX - 17) + " " + std::to_string(c.clientY - 17));
        // The graphic is local to this round of the loop, so the window drops its pointer before
        // the graphic goes away.
        w.setCursorGraphic(0, nullptr);
        window.reset();
        KMiscTools::showMouseCursor();
    }
}

TEST_F(WindowTest, CursorImageIsDrawnCentredOnThePointerExceptIndexEleven) {
    TestWindow& w = make(true, false);
    RecordingGraphic arrow(32, 32), none(32, 32);
    w.setCursorGraphic(0, &arrow);
    w.setCursorGraphic(11, &none);
    EXPECT_EQ(w.getCursorGraphic(0), &arrow);
    desk::setCursorClientPosition(100, 50);
    w.setCursorIndex(0);
    w.flipBackBuffer(false);
    ASSERT_EQ(arrow.calls.size(), 1u);
    EXPECT_EQ(arrow.calls[0], "alpha 0 0 32 32 at 83 33"); // 100 - 1 - 16, 50 - 1 - 16
    w.setGraphicCursor(false);
    w.flipBackBuffer(false);
    // The count is still 1 because the second flip ran with the graphic cursor switched off.
    EXPECT_EQ(arrow.calls.size(), 1u);
    w.setGraphicCursor(true);
    w.setCursorIndex(11);
    w.flipBackBuffer(false);
    EXPECT_TRUE(none.calls.empty());
    w.setCursorGraphic(0, nullptr);
    w.setCursorGraphic(11, nullptr);
}

TEST_F(WindowTest, FocusWaitSkipsOnceAfterDeactivationAndEndsOnClose) {
    TestWindow& w = make(true, false);
    desk::setForegroundWindow(nullptr); // another program comes to the front
    EXPECT_TRUE(w.getSkipFocusWaitOnce());
    EXPECT_FALSE(w.hasFocus());
    w.flipBackBuffer(true); // exactly one more frame without waiting
    EXPECT_FALSE(w.getSkipFocusWaitOnce());
    // In the background the flip waits; a close arriving then ends it.
    desk::postMessage(w.getWindowHandle(), desk::msg::Close, 0, 0);
    // The close has to be queued before this call: the flip waits on this same thread, so nothing
    // after it could end the wait.
    w.flipBackBuffer(true);
    EXPECT_TRUE(w.isQuit());
    desk::Message m;
    ASSERT_TRUE(desk::peekMessage(m, nullptr, true));
    EXPECT_EQ(m.message, desk::msg::Quit);
}

// The first cases rely on the default minimums: 256 pixel textures and 2 MB of video memory are
// too little, 8 MB is enough. The same object succeeds after a failed attempt, so a failure must
// leave it fit for another try.
TEST_F(WindowTest, MinimumRequirementsFailCreation) {
    window = std::make_unique<TestWindow>();
    window->textureLimit = 256;
    EXPECT_FALSE(window->createGameWindow(800, 600, 32, true, "Quillmarsh"));
    EXPECT_EQ(window->getWindowHandle(), nullptr);

    window = std::make_unique<TestWindow>();
    window->videoMemory = 2u << 20;
    EXPECT_FALSE(window->createGameWindow(800, 600, 32, true, "Quillmarsh"));
    window->videoMemory = 8u << 20;
    EXPECT_TRUE(window->createGameWindow(800, 600, 32, true, "Quillmarsh"));

    // No back end can make render targets yet: required, they fail creation.
    window->setMinimumRequirements(512, 0, 1);
    EXPECT_FALSE(window->createGameWindow(800, 600, 32, true, "Quillmarsh"));

    window = std::make_unique<TestWindow>();
    window->deviceOpens = false;
    EXPECT_FALSE(window->createGameWindow(800, 600, 32, true, "Quillmarsh"));
    // A creation that fails at the device must also undo the window class registration made on the
    // way.
    EXPECT_FALSE(desk::isClassRegistered(L"__zud_default_wclass_"));
}

TEST_F(WindowTest, DisplayModesSkipLowDepthsAndStopOnFalse) {
    desk::setTestDisplayModes({{640, 480, 8, 60}, {800, 600, 16, 60}, {1024, 768, 32, 75}, {1920, 1080, 32, 60}});
    TestWindow& w = make(true, false);
    // The callback is a lambda without captures, which can reach this vector only because it is
    // static. It outlives the test, hence the clear before use.
    static std::vector<KDisplayMode> seen;
    seen.clear();
    EXPECT_EQ(w.enumerateDisplayModes([](const KDisplayMode* m) {
        seen.push_back(*m);
        // The mode is stored before the answer is given, so the 1024 wide one that stops the
        // listing is still seen. The 8-bit mode is skipped and the 1920 one is never reached,
        // which leaves two.
        return m->width < 1024;
    }),
              0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].width, 800);
    EXPECT_EQ(seen[1].frequency, 75);
}

TEST_F(WindowTest, CloseAndDestroyLeaveTheWindowObjectUsable) {
    TestWindow& w = make(true, false);
    // The handle is copied because w dangles after the reset below, while the handle's fate still
    // has to be checked.
    KWindowHandle h = w.getWindowHandle();
    EXPECT_EQ(desk::sendMessage(h, desk::msg::Close, 0, 0), 1);
    EXPECT_TRUE(w.isQuit());
    EXPECT_TRUE(desk::isWindow(h)); // not destroyed by the close
    w.setQuit(false);
    w.terminate();
    EXPECT_TRUE(w.isQuit());
    window.reset();
    EXPECT_FALSE(desk::isWindow(h));
    EXPECT_EQ(KMiscTools::getCurrentWindow(), nullptr);
}

} // namespace
