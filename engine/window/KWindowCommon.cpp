/*
 * Runs the part of the game window that does not depend on the renderer: window creation and
 * teardown, picture scaling in full screen, the end-of-frame sequence and the turning of window
 * messages into KEvent records. Device work goes through calls such as openDevice, resetDevice,
 * presentFrame and releaseDevice, which createGameWindow, toggleFullScreen, flipBackBuffer and
 * cleanUp place at fixed points. The size fields set by computeAspect feed the viewport, the mouse
 * mapping and the side frames alike, so they must change together. Messages enter at windowProc,
 * which finds its object through the window's user data and passes them to handleMessage. The
 * keyboard hook works from a state shared by the windows, which names the one window it serves.
 */
#include "engine/window/KWindowCommon.h"

#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/system/KResource.h"
#include "engine/window/ShpexyTransform.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Window.h"
#include "platform/system/Clock.h"
#include "platform/system/Files.h"

#include <cmath>
#include <cstring>

namespace desk = plat::desktop;

namespace {

// Alt+Enter becomes command 1024; the application turns it into its
// full-screen toggle.
constexpr desk::Accelerator kAccelerators[] = {{0x13, 13, 1024}};
constexpr int kAcceleratorCount = 1;

const wchar_t kDefaultClassName[] = L"__zud_default_wclass_";

// One state for the whole process, handed by address to the keyboard hook, so it outlives the
// window objects. Its window field says who owns the hook; cleanUp and the destructor compare it
// with this before they take the hook down.
KWindowHookState g_sharedHookState;

bool isButtonMessage(uint32_t m) {
    // Relies on the nine button messages having consecutive values, three per button in the order
    // down, up, double click. handleMessage uses the same layout to work out button and kind.
    return m >= desk::msg::LButtonDown && m <= desk::msg::MButtonDblClk;
}

} // namespace

KWindowCommon::KWindowCommon(bool wantDepth) : wantDepthBuffer(wantDepth) {}

KWindowCommon::~KWindowCommon() {
    // The renderer's destructor has run its clean-up already (a virtual call
    // from here would no longer reach it); this catches a window it left.
    preEventHandler = nullptr;
    // Both handlers are cleared before the window is destroyed, so messages sent during its
    // destruction cannot call into the application.
    eventHandler = nullptr;
    KWindowHookState& hook = hookState();
    if (hook.window == this) {
        removeHook(true);
        hook.window = nullptr;
    }
    if (desk::isWindow(window)) {
        // With the user data gone, windowProc gives the destruction messages default handling
        // instead of calling into an object that is half destroyed. The class is unregistered
        // last, because Windows refuses that while a window of the class exists.
        desk::setUserData(window, nullptr);
        desk::destroyWindow(window);
        desk::unregisterClass(className);
    }
    if (KMiscTools::getCurrentWindow() == this)
        KMiscTools::setCurrentWindow(nullptr);
    for (KGraphic*& g : cursorGraphics)
        g = nullptr; // the application owns the cursor images
}

KWindowHookState& KWindowCommon::hookState() {
    return g_sharedHookState;
}

// Only stores the limits. checkMinimumRequirements reads them near the end of createGameWindow, so
// they have to be set before that call.
void KWindowCommon::setMinimumRequirements(int textureSize, uint32_t videoMemoryBytes, int flags) {
    minTextureSize = textureSize;
    minVideoMemory = videoMemoryBytes;
    requirementFlags = flags;
}

int KWindowCommon::getDesktopWidth() {
    return desk::desktopWidth();
}

int KWindowCommon::getDesktopHeight() {
    return desk::desktopHeight();
}

// Full screen reports the rate stored when the mode was entered; windowed mode asks the desktop on
// each call, since the user may change it meanwhile.
int KWindowCommon::getRefreshRate() {
    return fullScreen ? refreshRate : desk::currentRefreshRate();
}

// Compares the outer size, frame included, so a game picture exactly as large as the desktop does
// not fit once the frame adds to it.
bool KWindowCommon::fitsOnDesktop(int w, int h) {
    int outerW = 0, outerH = 0;
    desk::outerSize(desk::Style::Framed, w, h, outerW, outerH);
    return outerW <= desk::desktopWidth() && outerH <= desk::desktopHeight();
}

// Starts from the uncorrected one-to-one values, so the early returns (windowed, correction
// switched off, no matching shape) leave a consistent set. It reads width, height and fullScreen,
// which callers must set first.
void KWindowCommon::computeAspect(int desktopW, int desktopH) {
    actualWidth = width;
    actualHeight = height;
    offsetX = offsetY = 0;
    scale = 1.0f;
    widescreen = correctionActive = false;
    backBufferWidth = width;
    backBufferHeight = height;
    if (!fullScreen)
        return;
    const char* name = rendererName();
    if (!aspectCorrection) {
        KMiscTools::log("%s: actual game window: %d x %d", name, width, height);
        return;
    }
    const float d = float(width) / float(height);
    const float g = float(desktopW) / float(desktopH);
    // A desktop as wide as the game's shape or wider, but below 2:1, fits the picture by height. A
    // 1024x768 game on 1920x1080 gets scale 1080 / 768 = 1.40625, a picture of 1440x1080 and
    // offsetX (1920 - 1440) / 2 = 240. An equal shape also lands here, with correction active and
    // both offsets 0.
    if (d <= g && g < 2.0f) {
        KMiscTools::log("%s: desktop dimensions are %dx%d: widescreen", name, desktopW, desktopH);
        widescreen = correctionActive = true;
        scale = float(desktopH) / float(height);
        actualWidth = int(std::floor(scale * float(width)));
        actualHeight = int(std::floor(scale * float(height)));
        offsetX = (desktopW - actualWidth) / 2;
    } else if (g < d - 0.01f && g > 1.0f) {
        KMiscTools::log("%s: desktop dimensions are %dx%d: narrow", name, desktopW, desktopH);
        correctionActive = true;
        // A narrower desktop fits the picture by width. A 1024x768 game on 1280x1024 gets scale
        // 1.25, a picture of 1280x960 and offsetY (1024 - 960) / 2 = 32. The 0.01 margin in the
        // test keeps near-equal shapes out of this branch.
        scale = float(desktopW) / float(width);
        actualWidth = int(std::floor(float(width) * scale));
        actualHeight = int(std::floor(scale * float(height)));
        offsetY = (desktopH - actualHeight) / 2;
    } else {
        KMiscTools::log("%s: desktop dimensions are %dx%d: 4:3 screen", name, desktopW, desktopH);
        return;
    }
    // With a correction the back buffer takes the desktop's size and the picture is a part of it;
    // without one it keeps the game's size.
    backBufferWidth = desktopW;
    backBufferHeight = desktopH;
    KMiscTools::log("%s: enabling 4:3 aspect correction, actual game window resized to %dx%d", name, actualWidth,
                    actualHeight);
}

// Builds the window in a fixed order: class, sizes, window, hook, device, first pictures,
// requirement check. A failure after registration runs cleanUp and unregisters the class before
// returning false, so a caller can try again with other settings.
bool KWindowCommon::createGameWindow(int w, int h, int requestedDepth, bool windowed, const char* titleText, int) {
    const char* name = rendererName();
    className = KMiscTools::isWindowClassNameSet() ? KMiscTools::getWindowClassName() : kDefaultClassName;
    // Takes down a window this object made earlier. On the first call there is neither window nor
    // device yet, so cleanUp and releaseDevice must cope with that.
    cleanUp();
    KMiscTools::log("%s: creating %dx%d game window (%s mode)", name, w, h, windowed ? "windowed" : "fullscreen");

    if (desk::isClassRegistered(className))
        desk::unregisterClass(className);
    desk::WindowClass windowClass;
    windowClass.name = className;
    windowClass.procedure = &KWindowCommon::windowProc;
    windowClass.doubleClicks = true;
    // A missing icon leaves the class without one.
    const std::string icon = plat::resolveReadPath("data\\main.ico");
    if (std::FILE* f = plat::openForReading(icon)) {
        std::fclose(f);
        windowClass.iconPath = icon;
    }
    if (!desk::registerClass(windowClass)) {
        KMiscTools::log("%s: RegisterClassEx ERROR", name);
        return false;
    }

    width = w;
    height = h;
    depth = requestedDepth;
    fullScreen = !windowed;
    reenterFullScreen = skipFocusWaitOnce = false;
    quit = false;
    const int desktopW = desk::desktopWidth();
    const int desktopH = desk::desktopHeight();
    // Needs width, height and fullScreen from the lines above; the outer size and position below
    // are derived from its results.
    computeAspect(desktopW, desktopH);
    refreshRate = desk::currentRefreshRate();

    desk::Style style = fullScreen ? desk::Style::Popup : desk::Style::Framed;
    // A small high-DPI screen cannot show the framed window: it gets a
    // locked full screen at the sizes already computed for windowed mode.
    if (desk::horizontalDpi() >= 130 && (desktopW <= 900 || desktopH <= 700)) {
        setFullScreenLocked(true);
        fullScreen = true;
        style = desk::Style::Popup;
    }
    int outerW = 0, outerH = 0;
    desk::outerSize(style, actualWidth, actualHeight, outerW, outerH);

    // The window does not exist yet, so this just fills the title buffer that the creation
    // parameters point to.
    setTitle(titleText);

    desk::CreateParams params;
    params.className = className;
    params.title = title;
    params.style = style;
    params.outerWidth = outerW;
    params.outerHeight = outerH;
    params.x = (desktopW - outerW) / 2;
    params.y = (desktopH - outerH) / 2;
    params.openGL = std::strcmp(name, "OpenGL") == 0;
    window = desk::createWindow(params);
    if (!window) {
        KMiscTools::log("%s: CreateWindowEx ERROR", name);
        cleanUp();
        desk::unregisterClass(className);
        return false;
    }

    removeHook(true);
    hookState().window = this;
    installHook();
    // Until the user data is set, windowProc finds no object and gives messages default handling,
    // so those sent during createWindow never reach handleMessage.
    desk::setUserData(window, this);

    // Full screen is a borderless window at the desktop's origin with the size of the back buffer,
    // not of the game picture.
    if (fullScreen)
        desk::setWindowRect(window, 0, 0, backBufferWidth, backBufferHeight);
    desk::showWindow(window, desk::Show::Normal);
    desk::setFocus(window);

    if (!openDevice()) {
        cleanUp();
        desk::unregisterClass(className);
        return false;
    }

    viewWidth = width;
    viewHeight = height;
    presentBlack();
    presentBlack();
    setViewport(offsetX, offsetY, actualWidth, actualHeight);
    setWorldView(0, 0, 0, 1, false);

    desk::clipCursor(nullptr);
    KMiscTools::attachWindow(this);
    // Passing true maps the mouse without reading or restoring a game position, as there is no
    // earlier one to keep.
    if (fullScreen)
        updateFullScreenMouse(true);
    KMiscTools::setCurrentWindow(this);
    // The side frames are read now when the picture shows them from the
    // start, else when a corrected picture first does: a window without
    // them (windowed, or a screen of the game's shape) shows its first
    // picture without waiting for two screen-high pictures to be decoded.
    sideFramesLoaded = false;
    if (correctionActive)
        loadSideFrames();

    // Checked this late because it compares limits known once the device is open and may create a
    // trial graphic, for which the window is already set as the current one.
    if (!checkMinimumRequirements()) {
        cleanUp();
        desk::unregisterClass(className);
        return false;
    }

    KMiscTools::log("%s: game window successfully created, actual size is %dx%d", name, actualWidth, actualHeight);
    resetFrameTime();
    processEvents();
    return true;
}

// Tests texture size, video memory and, if asked for, render targets. A texture limit or memory
// size of 0 counts as unknown and passes.
bool KWindowCommon::checkMinimumRequirements() {
    const char* name = rendererName();
    if (maxTextureWidth > 0 && maxTextureHeight > 0 &&
        (maxTextureWidth < minTextureSize || maxTextureHeight < minTextureSize)) {
        KMiscTools::log("%s: minimum requirement of %dx%d textures not met, ERROR", name, minTextureSize,
                        minTextureSize);
        return false;
    }
    const uint32_t memory = measuredVideoMemory();
    if (memory != 0 && memory < minVideoMemory) {
        // Rounds the required bytes up to whole megabytes for the log: 1048577 bytes are reported
        // as 2 MB. The 64-bit sum keeps a limit close to 4 GB from wrapping to a small number.
        KMiscTools::log("%s: minimum requirement of %d MB of VRAM not met, ERROR", name,
                        int((uint64_t(minVideoMemory) + 1048575u) / 1048576u));
        return false;
    }
    // Bit 0 of the flags asks for render targets. Support is found by making one of 256x256 on a
    // scratch graphic, which is deleted whatever the result.
    if (requirementFlags & 1) {
        KGraphic* scratch = KMiscTools::createKGraphic();
        const bool supported = scratch && scratch->makeRenderTarget(256, 256, true, true, false);
        delete scratch;
        KMiscTools::log("%s: render targets are %s", name, supported ? "supported" : "NOT supported");
        if (!supported) {
            KMiscTools::log("%s: minimum requirement of render targets support not met, ERROR", name);
            return false;
        }
    }
    return true;
}

void KWindowCommon::loadSideFrames() {
    // Set before loading, so a missing picture is tried and logged once and not again on each flip
    // by drawCorrection.
    sideFramesLoaded = true;
    const char* const paths[2] = {"data/images/frame/left.png", "data/images/frame/right.png"};
    KGraphic** frames[2] = {&leftFrame, &rightFrame};
    for (int i = 0; i < 2; ++i) {
        KGraphic* g = KMiscTools::createKGraphic();
        if (!g)
            continue;
        // Decoded first, then uploaded from the picture's own pixels.
        if (loadSideFrameGraphic(g, paths[i]) && g->getWidth() > 0)
            g->loadPictureFromPtr(paths[i], nullptr, 0, true, true, false, 2);
        *frames[i] = g;
    }
}

// Reads and decodes the file into the graphic and returns the same graphic even on failure.
// Callers tell a failure by its size, as loadSideFrames does with its width test and drawSideFrame
// with its early return.
KGraphic* loadSideFrameGraphic(KGraphic* graphic, const char* path) {
    unsigned char* data = nullptr;
    long size = 0;
    if (!KResource::loadResource(path, data, size)) {
        KMiscTools::log("Window: side frame \"%s\" not found, WARNING", path);
        return graphic;
    }
    if (!graphic->loadPictureFromPtr(path, data, int(size), true, true, false, 1))
        KMiscTools::log("Window: side frame \"%s\" could not be decoded, WARNING", path);
    // The file bytes belong to this function once loadResource succeeds, and they are freed
    // whether or not decoding worked.
    delete[] data;
    graphic->setTextureQuality(true);
    return graphic;
}

void drawSideFrame(KGraphic* graphic, float x) {
    if (!graphic)
        return;
    const int w = int(graphic->getWidth());
    const int h = int(graphic->getHeight());
    if (w <= 0 || h <= 0)
        return;
    graphic->setBlitColor(1, 1, 1, 1);
    graphic->setAlphaMode(1);
    graphic->setTextureQuality(false);
    // The corners about the centre, moved so the top-left lands at (x, 0).
    Shpexy::Transform move;
    // The quad is built around its own centre, so half the size is added back before x. With a
    // width of 300 and x = -129 the left corners come out at -150 + 150 - 129 = -129.
    move.translate(float(w / 2), float(h / 2));
    move.translate(x, 0);
    move.build();
    const float hw = float(w) / 2, hh = float(h) / 2;
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    float d[4][2];
    for (int i = 0; i < 4; ++i)
        move.apply(corners[i][0], corners[i][1], d[i][0], d[i][1]);
    graphic->blitArbitraryQuad(0, 0, float(w), 0, float(w), float(h), 0, float(h), d[0][0], d[0][1], d[1][0], d[1][1],
                               d[2][0], d[2][1], d[3][0], d[3][1]);
}

// Called at the start of createGameWindow and on its failure paths, so it may run with any part
// not yet made; handles and pointers are tested and nulled so that a later call finds nothing
// left. The cursor graphics stay untouched because the application owns them.
void KWindowCommon::cleanUp() {
    desk::clipCursor(nullptr);
    KMiscTools::deleteDefaultCursorGraphic();
    KMiscTools::detachWindow();
    // The side frames go before releaseDevice, while the device they were loaded on still exists.
    // sideFramesLoaded keeps its value here; createGameWindow clears it before the next load.
    delete leftFrame;
    delete rightFrame;
    leftFrame = rightFrame = nullptr;
    releaseDevice();
    KWindowHookState& hook = hookState();
    if (hook.window == this) {
        removeHook(true);
        hook.window = nullptr;
    }
    if (desk::isWindow(window)) {
        // Detached first: taking the window down is not a close request.
        desk::setUserData(window, nullptr);
        desk::destroyWindow(window);
        KMiscTools::log("%s: cleaned up", rendererName());
    }
    window = nullptr;
    if (KMiscTools::getCurrentWindow() == this)
        KMiscTools::setCurrentWindow(nullptr);
}

// Null gives an empty title, and longer text is cut to 255 characters plus the terminator. Sign
// extension matters above 127: byte 0xE9 becomes 0xFFE9.
void KWindowCommon::setTitle(const char* text) {
    int n = 0;
    // Each byte becomes one 16-bit character, sign-extended.
    for (const char* c = text ? text : ""; *c && n < 255; ++c, ++n)
        title[n] = char16_t(int16_t(static_cast<signed char>(*c)));
    title[n] = 0;
    if (desk::isWindow(window))
        desk::setWindowText(window, title);
}

// Sets the flag for code that polls isQuit and posts the quit message for code that waits on the
// queue. processEvents does not take that message out.
void KWindowCommon::terminate() {
    setQuit(true);
    desk::postQuitMessage(0);
}

bool KWindowCommon::hasFocus() {
    return window && desk::foregroundWindow() == window;
}

void KWindowCommon::minimize() {
    if (desk::isWindow(window))
        desk::showWindow(window, desk::Show::Minimized);
}

void KWindowCommon::restore() {
    if (desk::isWindow(window))
        desk::showWindow(window, desk::Show::Normal);
}

void KWindowCommon::getAdapterName(char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    // strncpy writes no terminator when the name fills the buffer, so the last byte is set to zero
    // afterwards.
    std::strncpy(buffer, adapterName, size_t(size));
    buffer[size - 1] = 0;
}

// Either pointer may be null when the caller wants one dimension.
bool KWindowCommon::getMaxTextureSize(int* w, int* h) {
    if (w)
        *w = maxTextureWidth;
    if (h)
        *h = maxTextureHeight;
    return true;
}

void KWindowCommon::resetFrameTime() {
    // -1 means there is no previous frame: the next limitAndMeasureFrame neither waits nor
    // measures an interval, so time spent in loading, toggling or the background is not taken for
    // a long frame.
    lastFrameTime = -1;
    averageFrameTime = 0.0;
    frameTimeCount = 0;
}

double KWindowCommon::getFrameTime() {
    // Falls back to the length of a frame at 60 per second while nothing has been measured, so
    // callers that scale movement by the frame time do not get zero.
    return averageFrameTime == 0.0 ? 16.666666666666668 : averageFrameTime;
}

void KWindowCommon::setClearColor(float red, float green, float blue, float alpha) {
    clearColor[0] = red;
    clearColor[1] = green;
    clearColor[2] = blue;
    clearColor[3] = alpha;
}

bool KWindowCommon::dispatchOne(const desk::Message& message) {
    // A key press taken as an accelerator stops here and is not dispatched as a key as well. For
    // other messages translateMessage must come before the dispatch, since it queues the character
    // messages that go with key presses.
    if (desk::translateAccelerator(window, kAccelerators, kAcceleratorCount, message))
        return true;
    desk::translateMessage(message);
    desk::dispatchMessage(message);
    return true;
}

void KWindowCommon::processEvents() {
    // The loop asks isWindow again on each pass, because a dispatched message may lead to the
    // window being destroyed.
    desk::Message message;
    // Only the game window's messages: the quit message stays queued for
    // whoever waits for it.
    while (desk::isWindow(window) && desk::peekMessage(message, window, true))
        dispatchOne(message);
}

// The window's client pixels are the back buffer's. When the pointer roams
// the whole screen (no correction, or the game's own cursor over a picture
// at least the game's height), the whole back buffer reads in game pixels
// spread over it, so the spot under the pointer is the game spot drawn
// there: one to one without a correction; with one, the application maps
// x onto the picture between the side frames. Otherwise the pointer is
// read on the picture itself.
void KWindowCommon::updateFullScreenMouse(bool atCreation) {
    const bool wholeScreen = !correctionActive || (KMiscTools::isMouseCursorHidden() && actualHeight >= height);
    // Game pixels per screen pixel on the corrected picture: 768 / 1080, about 0.71, for a
    // 1024x768 game on 1920x1080.
    const float factor = float(height) / float(actualHeight);
    const int gameX = atCreation ? 0 : KMiscTools::getMouseX();
    const int gameY = atCreation ? 0 : KMiscTools::getMouseY();
    desk::ClipRect clip{0, 0, backBufferWidth - 1, backBufferHeight - 1};
    bool changed = false;
    if (wholeScreen) {
        changed = KMiscTools::setMouseTransform(0, 0, float(width) / float(backBufferWidth),
                                                float(height) / float(backBufferHeight));
    } else {
        // At creation the pointer is confined to the picture; later it may also move over the side
        // frames. With offsetX 240 and a picture 1440 wide, x runs from 240 to 1679 at first and
        // from 0 to 1919 afterwards.
        clip = atCreation ? desk::ClipRect{offsetX, offsetY, offsetX + actualWidth - 1, offsetY + actualHeight - 1}
                          : desk::ClipRect{0, offsetY, 2 * offsetX + actualWidth - 1, offsetY + actualHeight - 1};
        changed = KMiscTools::setMouseTransform(offsetX, offsetY, factor);
    }
    desk::clipCursor(&clip);
    // A new transform gives the same screen spot other game coordinates, so the pointer is moved
    // to keep its game position. Doing this without a change would make each full-screen flip
    // write the pointer position back.
    if (changed && !atCreation)
        KMiscTools::setMousePosition(gameX, gameY);
}

// Runs in the default game view that flipBackBuffer sets just before, and leaves that view and the
// game viewport in place for the fade and the cursor.
void KWindowCommon::drawCorrection() {
    if (!correctionActive)
        return;
    const float w = float(width), h = float(height);
    const float ratio = (float(backBufferWidth) / w) / (float(backBufferHeight) / h);
    // Black strips from half a game pixel inside the right and bottom edges to just outside them,
    // covering the picture's border there.
    fillRect(w - 0.5f, -1, w + 2, h + 1, 0, 0, 0, 1);
    fillRect(-1, h - 0.5f, w + 1, h + 2, 0, 0, 0, 1);
    // A desktop of the game's own shape has both offsets 0, so nothing remains to be drawn around
    // the picture.
    if (offsetX < 1 && offsetY < 1)
        return;
    setViewport(0, 0, backBufferWidth, backBufferHeight);
    setOverlayView(w * ratio, h);
    if (offsetX > 0) {
        if (!sideFramesLoaded)
            loadSideFrames();
        // Width of one side bar in game pixels. For 1024x768 on 1920x1080 the ratio is 1.875 /
        // 1.40625 = 1.333 and the bar 1024 * 0.333 / 2 = 170.67, so the left frame starts at
        // trunc(-129.33) = -129 and the right one at trunc(1178.67) = 1178. The constants 300 and
        // 16 tie the placement to the pictures' layout.
        const float bar = w * (ratio - 1) / 2;
        drawSideFrame(leftFrame, std::trunc(bar - 300));
        drawSideFrame(rightFrame, std::trunc(w + bar - 16));
    } else {
        const float ow = float(actualWidth), oy = float(offsetY), oh = float(actualHeight);
        fillRect(-1, -1, ow + 1, oy, 0, 0, 0, 1);
        fillRect(-1, oy + oh, ow + 1, 2 * oy + oh + 1, 0, 0, 0, 1);
    }
    setViewport(offsetX, offsetY, actualWidth, actualHeight);
    setWorldView(0, 0, 0, 1, false);
}

void KWindowCommon::drawGraphicCursor() {
    // The range test has to come before the array access below, since the index is used there
    // unchecked.
    if (cursorIndex == 11 || cursorIndex < 0 || cursorIndex > 12 || !isGraphicCursor() || !isMouseInWindow())
        return;
    KGraphic* g = cursorGraphics[cursorIndex];
    if (!g)
        return;
    setViewport(0, 0, backBufferWidth, backBufferHeight);
    setOverlayView(float(backBufferWidth), float(backBufferHeight));
    const float w = g->getWidth(), h = g->getHeight();
    // Drawn over the whole back buffer, where the pointer's client pixel is
    // (the mouse transform maps it to game pixels, which may be scaled).
    int cx = 0, cy = 0;
    desk::cursorClientPosition(cx, cy);
    const float px = float(cx), py = float(cy);
    // Centres the image on the pointer, less one pixel: a 32x32 image with the pointer at (100,
    // 100) is drawn from (83, 83).
    g->blitAlphaRect(0, 0, w, h, short(int(px - 1 - w / 2)), short(int(py - 1 - h / 2)), false, false);
    setViewport(offsetX, offsetY, actualWidth, actualHeight);
    setWorldView(0, 0, 0, 1, false);
}

// Ends a frame: overlays are drawn over the game's picture, the frame is presented, events are
// handled, then the next frame is timed and begun. The overlay order matters, as the fade covers
// the picture and the default cursor but not the graphic cursor drawn after it.
void KWindowCommon::flipBackBuffer(bool waitForFocus) {
    if (fullScreen)
        updateFullScreenMouse(false);
    // A clip rectangle left on by the game would also cut the overlays drawn below.
    if (clipActive)
        setClipRect(false, 0, 0, 0, 0);
    if (drawsDefaultCursor() && defaultCursorVisible && !cursorShownOverFrame && hasFocus())
        KMiscTools::drawDefaultCursor();
    setWorldView(0, 0, 0, 1, false);
    drawCorrection();
    if (fadeLevel < 1.0f)
        fillRect(-1, -1, float(width) + 1, float(height) + 1, 0, 0, 0, 1.0f - fadeLevel);
    drawGraphicCursor();

    // Events are handled even if the frame could not be presented, so the window still reacts.
    // Timing, beginFrame and a pending return to full screen then wait for a flip that succeeds.
    const bool usable = presentFrame();
    processEvents();
    afterEvents();
    if (waitForFocus)
        focusWait();
    if (!usable)
        return;
    limitAndMeasureFrame();
    if (!beginFrame())
        return;
    if (reenterFullScreen) {
        toggleFullScreen(true);
        reenterFullScreen = false;
    }
}

void KWindowCommon::focusWait() {
    // Set when a windowed game loses the focus, so one flip gets through before the game stops in
    // the wait below.
    if (skipFocusWaitOnce) {
        skipFocusWaitOnce = false;
        return;
    }
    bool waited = false;
    // A close or quit that arrives while in the background ends the wait,
    // so a game in the background can still be closed.
    while (desk::isWindow(window) && desk::foregroundWindow() != window && !quit) {
        waited = true;
        desk::Message message;
        // getMessage blocks until a message arrives, so waiting in the background costs no
        // processor time. False means the quit message was taken from the queue, which is why it
        // is posted again.
        if (!desk::getMessage(message)) {
            desk::postQuitMessage(int(message.wParam)); // leave it for the main loop
            break;
        }
        dispatchOne(message);
    }
    if (waited)
        resetFrameTime();
}

void KWindowCommon::limitAndMeasureFrame() {
    uint32_t now = KMiscTools::getMilliseconds();
    const int32_t cap = frameRateCap();
    if (cap > 0 && lastFrameTime != -1) {
        const float period = 1000.0f / float(cap);
        // With a cap of 60 the period is 16.67 ms. From a carry of 0 the target is 16; after 16 ms
        // the carry is 0.67, so the next target is int(17.33) = 17.
        const int32_t target = int32_t(limiterCarry + period);
        auto elapsedSince = [this](uint32_t t) {
            // Unsigned subtraction gives the right distance even when the millisecond counter
            // wraps between the two readings.
            const int32_t e = int32_t(t - uint32_t(lastFrameTime));
            return e < 1 ? 1 : e;
        };
        int32_t elapsed = elapsedSince(now);
        while (elapsed < target) {
            // A sleep may last longer than asked, so the clock is read again each time; any
            // overshoot lowers the carry and shortens later targets.
            plat::sleepMilliseconds(1);
            now = KMiscTools::getMilliseconds();
            elapsed = elapsedSince(now);
        }
        // The carry keeps a cap of 60 alternating 16 and 17 ms; bounded so
        // that a stall is not paid back by a burst of frames.
        limiterCarry += period - float(elapsed);
        const float bound = kMaxCarryPeriods * period;
        limiterCarry = limiterCarry < -bound ? -bound : limiterCarry > bound ? bound : limiterCarry;
    }
    double dt = 0.0;
    if (lastFrameTime != -1) {
        const int32_t d = int32_t(now - uint32_t(lastFrameTime));
        // Measured after the wait, so it includes it. The clamp to 0 to 2000 ms keeps a clock step
        // or a long stall from distorting the measured time.
        dt = d < 0 ? 0.0 : d > 2000 ? 2000.0 : double(d);
    }
    lastFrameTime = int32_t(now);
    for (int i = 0; i < 7; ++i)
        frameTimes[i] = frameTimes[i + 1];
    frameTimes[7] = dt;
    if (frameTimeCount < 8)
        ++frameTimeCount;
    double sum = 0.0;
    for (double t : frameTimes)
        sum += t;
    averageFrameTime = sum / frameTimeCount;
}

bool KWindowCommon::toggleFullScreen(bool wantFullScreen) {
    // The lock works one way: a locked window may still enter full screen but cannot leave it.
    if (isFullScreenLocked() && fullScreen)
        return false;
    if (wantFullScreen == fullScreen)
        return true;
    const desk::Style style = wantFullScreen ? desk::Style::Popup : desk::Style::Framed;
    int outerW = 0, outerH = 0;
    desk::outerSize(style, width, height, outerW, outerH);
    fullScreen = wantFullScreen;
    // Read before the mouse transform changes, so that the pointer can be put back at the same
    // game position at the end.
    const int gameX = KMiscTools::getMouseX();
    const int gameY = KMiscTools::getMouseY();
    desk::clipCursor(nullptr);

    if (fullScreen) {
        computeAspect(desk::desktopWidth(), desk::desktopHeight());
        refreshRate = desk::currentRefreshRate();
    } else {
        backBufferWidth = width;
        backBufferHeight = height;
    }
    // The device is reset before the window changes style and size. It takes no arguments, so
    // fullScreen and the back buffer size must already hold their new values.
    resetDevice();

    if (fullScreen) {
        desk::setStyle(window, desk::Style::Popup);
        desk::setWindowRect(window, 0, 0, backBufferWidth, backBufferHeight);
    } else {
        scale = 1.0f;
        actualWidth = width;
        actualHeight = height;
        offsetX = offsetY = 0;
        correctionActive = false;
        desk::setStyle(window, desk::Style::Framed);
        // Centred on the screen the device has just given back: the size
        // read before the switch may still be the full-screen mode's.
        desk::setWindowRect(window, (desk::desktopWidth() - outerW) / 2, (desk::desktopHeight() - outerH) / 2, outerW,
                            outerH);
        desk::setForegroundWindow(window);
        desk::showWindow(window, desk::Show::Normal);
        desk::setFocus(window);
    }

    viewWidth = width;
    viewHeight = height;
    renderingToTarget = false;
    presentBlack();
    presentBlack();
    setViewport(offsetX, offsetY, actualWidth, actualHeight);
    setWorldView(0, 0, 0, 1, false);

    // Full screen with a correction: the next flip maps the mouse.
    if (!(fullScreen && correctionActive))
        KMiscTools::setMouseTransform(offsetX, offsetY, float(height) / float(actualHeight));
    KMiscTools::setMousePosition(gameX, gameY);
    // The system cursor may have been brought up while the pointer was over the window frame. It
    // is hidden again here, or it would stay visible after the switch.
    if (cursorShownOverFrame) {
        hideSystemCursorIfHidden();
        cursorShownOverFrame = false;
    }
    resetFrameTime();
    processEvents();
    beginFrame();
    return true;
}

// The flag is set after the toggle and consumed by the next flip that completes. With full screen
// locked both toggles are refused, so the window stays as it is.
void KWindowCommon::leaveFullScreenUntilFlip() {
    if (!fullScreen)
        return;
    toggleFullScreen(false);
    reenterFullScreen = true;
}

// Passes on modes of 15 or more bits per pixel one at a time; the record lives only for the length
// of the call, so a callback must copy what it keeps. The result is 0 however the walk ends.
int KWindowCommon::enumerateDisplayModes(KDisplayModeCallback callback) {
    desk::DisplayMode mode;
    for (int i = 0; desk::displayMode(0, i, mode); ++i) {
        if (mode.bitsPerPixel < 15)
            continue;
        const KDisplayMode record{mode.width, mode.height, mode.bitsPerPixel, mode.frequency};
        if (callback && !callback(&record))
            break;
    }
    return 0;
}

// Stores the pointer without taking ownership, so a graphic it replaces is not deleted. An index
// outside 0 to 12 is ignored.
void KWindowCommon::setCursorGraphic(int index, KGraphic* graphic) {
    if (index >= 0 && index <= 12)
        cursorGraphics[index] = graphic;
}

KGraphic* KWindowCommon::getCursorGraphic(int index) {
    return index >= 0 && index <= 12 ? cursorGraphics[index] : nullptr;
}

// The system keeps a show count and displays the cursor while it is 0 or more, so one call may not
// be enough; the loop raises the count until the cursor appears. Nothing happens unless the game
// has asked for a hidden cursor.
void KWindowCommon::showSystemCursorIfHidden() {
    if (!KMiscTools::isMouseCursorHidden())
        return;
    while (desk::showCursor(true) < 0) {
    }
}

// The counterpart of showSystemCursorIfHidden: lowers the show count until it is below 0.
void KWindowCommon::hideSystemCursorIfHidden() {
    if (!KMiscTools::isMouseCursorHidden())
        return;
    while (desk::showCursor(false) >= 0) {
    }
}

// Keeps a hook that is already in place, so repeated calls do not stack a second one.
void KWindowCommon::installHook() {
    KWindowHookState& hook = hookState();
    if (!hook.hook)
        hook.hook = desk::installKeyboardHook(&KWindowCommon::lowLevelKeyboardHook, &hook);
    hook.installed = true;
}

// The installed flag decides whether activation messages act on the hook. Passing true lets the
// next activation install it again; passing false, as on close, drops the hook but leaves the flag
// set, so a later activation does not bring it back.
void KWindowCommon::removeHook(bool clearInstalled) {
    KWindowHookState& hook = hookState();
    if (hook.hook)
        desk::removeKeyboardHook(hook.hook);
    hook.hook = 0;
    if (clearInstalled)
        hook.installed = false;
}

intptr_t KWindowCommon::windowProc(KWindowHandle handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* self = static_cast<KWindowCommon*>(desk::userData(handle));
    if (!self)
        return desk::defaultWindowProc(handle, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

// Works in two stages: a message first becomes a KEvent for the application, then the window's own
// reactions and default handling follow. A pre-event handler that returns false skips just the
// first stage, while an event handler that returns false ends the message. Close and destroy
// produce no event record, so the event handler cannot hold them back.
intptr_t KWindowCommon::handleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    namespace m = desk::msg;
    if (!preEventHandler || preEventHandler(window, message, wParam, lParam)) {
        KEvent event;
        switch (message) {
        case m::Activate:
            // The activation state is in the low word of wParam; the high word holds the minimized
            // flag and must be masked off.
            if ((wParam & 0xFFFF) == desk::kInactive) {
                event.type = K_EVENT_DEACTIVATED;
                // The hook is held only while the window is active, so key presses meant for other
                // programs do not pass through it.
                if (hookState().installed)
                    removeHook(true);
                desk::clipCursor(nullptr);
                if (!fullScreen) {
                    showSystemCursorIfHidden();
                    skipFocusWaitOnce = true;
                }
            } else {
                event.type = K_EVENT_ACTIVATED;
                if (!hookState().installed)
                    installHook();
                if (fullScreen) {
                    desk::showWindow(window, desk::Show::Normal);
                    desk::setFocus(window);
                } else {
                    hideSystemCursorIfHidden();
                }
            }
            break;
        case m::ContextMenu:
            event.type = K_EVENT_CONTEXTMENU;
            break;
        case m::KeyDown:
            event.type = K_EVENT_KEYDOWN;
            event.virtualKey = int32_t(wParam);
            event.key = KMiscTools::virtualKeyToKey(int(wParam));
            // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E.
            event.keyByte = uint8_t((uint32_t(lParam) >> 16) & 0xFF);
            break;
        case m::KeyUp:
            event.type = K_EVENT_KEYUP;
            event.key = KMiscTools::virtualKeyToKey(int(wParam));
            event.virtualKey = int32_t(wParam);
            event.keyByte = uint8_t(wParam & 0xFF);
            break;
        case m::Char:
            if (wParam < 256 && eventHandler) {
                // Copied before the common fields are filled in, so this early record carries
                // neither message nor mouse position. The handler's answer to it is ignored.
                KEvent early = event;
                early.type = K_EVENT_CHARPRE;
                early.keyByte = uint8_t(wParam);
                eventHandler(&early);
            }
            event.type = K_EVENT_CHAR;
            event.character = int32_t(wParam);
            break;
        case m::MouseMove:
            event.type = K_EVENT_MOUSEMOVE;
            break;
        case m::MouseWheel:
            event.type = K_EVENT_WHEEL;
            // The wheel distance is a signed value in the high word, so it goes through 16 bits to
            // keep its sign: 0xFF88 becomes -120.
            event.wheel = int16_t(uint16_t(wParam >> 16));
            break;
        default:
            if (isButtonMessage(message)) {
                // Right button up is the fifth message, offset 4: 4 / 3 + 1 gives button 2 and 4 %
                // 3 = 1 means up.
                const uint32_t offset = message - m::LButtonDown;
                event.button = int32_t(offset / 3 + 1);
                const uint32_t kind = offset % 3;
                event.type = kind == 0 ? K_EVENT_MOUSEDOWN : kind == 1 ? K_EVENT_MOUSEUP : K_EVENT_DBLCLICK;
            }
            break;
        }
        event.message = message;
        // The position comes from the mouse transform in game pixels, not from lParam, which holds
        // window coordinates for mouse messages.
        event.x = int16_t(KMiscTools::getMouseX());
        event.y = int16_t(KMiscTools::getMouseY());
        event.lParam = int32_t(lParam);
        if (eventHandler) {
            // The class asks for double clicks, so the system sends one in place of the second
            // press. A plain press is delivered first, so code that only watches presses sees both
            // clicks.
            if (event.type == K_EVENT_DBLCLICK) {
                KEvent press = event;
                press.type = K_EVENT_MOUSEDOWN;
                eventHandler(&press);
            }
            if (event.type != K_EVENT_NONE && !eventHandler(&event))
                return 0;
        }
    }

    switch (message) {
    case m::Close:
    case m::Destroy:
        // Returns without default handling, so a close request does not destroy the window here;
        // it stays until cleanUp. cleanUp detaches the user data first, so its own destruction
        // does not arrive here as a quit.
        removeHook(false);
        quit = true;
        desk::postQuitMessage(0);
        return 1;
    case m::NcMouseMove:
        // Over the title bar and borders the system cursor takes over. The flag makes this happen
        // once per visit and keeps flipBackBuffer from drawing the default cursor meanwhile.
        if (!fullScreen && !cursorShownOverFrame) {
            showSystemCursorIfHidden();
            cursorShownOverFrame = true;
        }
        break;
    case m::SysCommand:
        // No window menu on Alt, no screen saver or monitor power-saving
        // while the game runs.
        if (wParam == desk::syscmd::KeyMenu || wParam == desk::syscmd::ScreenSave ||
            wParam == desk::syscmd::MonitorPower)
            return 0;
        break;
    case m::MouseMove:
        // Back over the picture the system cursor is hidden again, but only with the focus, so a
        // background window leaves it visible.
        if (!fullScreen && cursorShownOverFrame && hasFocus()) {
            hideSystemCursorIfHidden();
            cursorShownOverFrame = false;
        }
        break;
    default:
        break;
    }
    return desk::defaultWindowProc(window, message, wParam, lParam);
}

intptr_t KWindowCommon::lowLevelKeyboardHook(int code, uint32_t message, const desk::KeyboardHookRecord& record,
                                             void* user) {
    namespace m = desk::msg;
    auto* hook = static_cast<KWindowHookState*>(user);
    // Returning 0 lets the key through and 1 swallows it. The user pointer is the shared state
    // given by installHook.
    if (code != 0 || !hook ||
        (message != m::KeyDown && message != m::KeyUp && message != m::SysKeyDown && message != m::SysKeyUp))
        return 0;
    // Keys are held back only from a full-screen game; in windowed mode they pass unchanged.
    if (!hook->window || !hook->window->fullScreen)
        return 0;
    const bool windowsKey = record.virtualKey == desk::vk::LWin || record.virtualKey == desk::vk::RWin;
    if (message == m::KeyDown) {
        if (windowsKey)
            hook->windowsKeyDown = true;
        else
            hook->otherKeyDown = true;
    }
    // Swallows the release of a Windows key once both flags are set, then clears them together. A
    // key's own release does not clear otherKeyDown, so it also stands for a key pressed and let
    // go earlier.
    if (message == m::KeyUp && windowsKey && hook->windowsKeyDown && hook->otherKeyDown) {
        hook->windowsKeyDown = hook->otherKeyDown = false;
        return 1;
    }
    // Asks for the key state directly instead of using windowsKeyDown, so Tab with a held Windows
    // key is swallowed whatever the flags above say, on press and release alike.
    if (record.virtualKey == desk::vk::Tab &&
        (desk::isVirtualKeyDown(desk::vk::LWin) || desk::isVirtualKeyDown(desk::vk::RWin)))
        return 1;
    return 0;
}
