#pragma once

#include "engine/window/KWindow.h"
#include "platform/desktop/Input.h"

#include <cstdint>
#include <string>

// Keyboard-hook state; each renderer's window class keeps its own copy.
struct KWindowHookState {
    class KWindowCommon* window = nullptr; // the remembered game window
    plat::desktop::HookHandle hook = 0;
    bool installed = false;
    bool windowsKeyDown = false;
    bool otherKeyDown = false;
};

// The state and behaviour the renderer windows share: creation steps, the
// aspect correction, cursor clip and mouse mapping, the frame sequence of
// flipBackBuffer with its limiter, the switch between windowed and full
// screen, the window procedure and the keyboard hook. A renderer derives
// from it and supplies the device work through the protected hooks and
// the operations of KWindow that only the device can do.
class KWindowCommon : public KWindow {
public:
    explicit KWindowCommon(bool wantDepthBuffer);
    ~KWindowCommon() override;

    void setAspectCorrection(bool enabled) override { aspectCorrection = enabled; }
    bool getAspectCorrection() override { return aspectCorrection; }
    void setMinimumRequirements(int textureSize, uint32_t videoMemoryBytes, int flags) override;
    int getDesktopWidth() override;
    int getDesktopHeight() override;
    int getRefreshRate() override;
    bool fitsOnDesktop(int width, int height) override;
    bool createGameWindow(int width, int height, int depth, bool windowed, const char* title, int ignored = 0) override;
    bool toggleFullScreen(bool fullScreen) override;
    void setFullScreenLocked(bool locked) override { fullScreenLocked = locked; }
    bool isFullScreenLocked() override { return fullScreenLocked; }
    void setTitle(const char* title) override;
    void setFadeLevel(float level) override { fadeLevel = level; }
    bool isQuit() override { return quit; }
    void setQuit(bool value) override { quit = value; }
    void terminate() override;
    bool hasFocus() override;
    KWindowHandle getWindowHandle() override { return window; }
    bool isWidescreen() override { return widescreen; }
    void minimize() override;
    void restore() override;
    int getWidth() override { return width; }
    int getHeight() override { return height; }
    int getActualWidth() override { return actualWidth; }
    int getActualHeight() override { return actualHeight; }
    int getDepth() override { return depth; }
    void getAdapterName(char* buffer, int size) override;
    bool getMaxTextureSize(int* w, int* h) override;
    bool supportsNonSquareTextures() override { return nonSquareTextures; }
    void setMaxFrameRate(int framesPerSecond) override { maxFrameRate = framesPerSecond; }
    void resetFrameTime() override;
    double getFrameTime() override;
    void setClearColor(float red, float green, float blue, float alpha) override;
    void setDefaultWorldView() override { setWorldView(0, 0, 0, 1, false); }
    void processEvents() override;
    void flipBackBuffer(bool waitForFocus = true) override;
    void setPreEventHandler(KPreEventHandler handler) override { preEventHandler = handler; }
    void setEventHandler(KEventHandler handler) override { eventHandler = handler; }
    void setDefaultCursorVisible(bool visible) override { defaultCursorVisible = visible; }
    bool isMouseInWindow() override { return !cursorShownOverFrame && hasFocus(); }
    int enumerateDisplayModes(KDisplayModeCallback callback) override;
    bool getTouchEmulation() override { return touchEmulation; }
    void setTouchEmulation(bool) override {} // mouse-to-touch translation stays off
    void leaveFullScreenUntilFlip() override;
    double getUnitFactor() override { return 1.0; }
    void setCursorGraphic(int index, KGraphic* graphic) override;
    KGraphic* getCursorGraphic(int index) override;
    void setCursorIndex(int index) override { cursorIndex = index; }
    void setGraphicCursor(bool enabled) override { graphicCursor = enabled; }
    bool isGraphicCursor() override { return graphicCursor; }

    // The window procedure and keyboard hook every renderer class registers.
    static intptr_t windowProc(KWindowHandle handle, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static intptr_t lowLevelKeyboardHook(int code, uint32_t message, const plat::desktop::KeyboardHookRecord& record,
                                         void* user);

    // Read by the graphics and by tests.
    bool isFullScreen() const { return fullScreen; }
    bool isCorrectionActive() const { return correctionActive; }
    int getOffsetX() const { return offsetX; }
    int getOffsetY() const { return offsetY; }
    float getScale() const { return scale; }
    int getBackBufferWidth() const { return backBufferWidth; }
    int getBackBufferHeight() const { return backBufferHeight; }
    bool getSkipFocusWaitOnce() const { return skipFocusWaitOnce; }
    bool getCursorShownOverFrame() const { return cursorShownOverFrame; }
    const char16_t* getTitle() const { return title; }
    KGraphic* getLeftFrame() const { return leftFrame; }
    KGraphic* getRightFrame() const { return rightFrame; }

    // The longest fraction of a frame period the limiter carries either way.
    static constexpr float kMaxCarryPeriods = 1.0f;

protected:
    // Renderer name at the start of the log lines: "D3D9", "D3D8", "OpenGL".
    virtual const char* rendererName() const = 0;
    // Opens the device for the back buffer once the window exists; fills
    // depth, adapterName and the texture limits. False fails creation.
    virtual bool openDevice() = 0;
    // Releases the device and what was made on it (the window itself is
    // destroyed by the shared clean-up).
    virtual void releaseDevice() = 0;
    // Re-creates or resets the device for the current mode and back buffer
    // during toggleFullScreen, then restores the default render state.
    virtual void resetDevice() = 0;
    // Viewport in back-buffer pixels.
    virtual void setViewport(int x, int y, int w, int h) = 0;
    // Addresses the whole back buffer with a view viewWidth x viewHeight
    // wide, origin top left, identity world transform.
    virtual void setOverlayView(float viewWidth, float viewHeight) = 0;
    // An untextured rectangle in the current view.
    virtual void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) = 0;
    // Clears the back buffer to opaque black and presents it.
    virtual void presentBlack() = 0;
    // Ends the scene and presents; false while the device is unusable (the
    // limiter and the next scene are then skipped).
    virtual bool presentFrame() = 0;
    // Opens the next scene after a usable present; false when it fails.
    virtual bool beginFrame() { return true; }
    // Measured video memory in bytes, 0 when unknown (Direct3D only).
    virtual uint32_t measuredVideoMemory() { return 0; }
    // Runs in flipBackBuffer right after the messages following the present
    // are processed, before the focus wait.
    virtual void afterEvents() {}
    // The frame rate the limiter holds to; 0 or less for none.
    virtual int32_t frameRateCap() const { return maxFrameRate; }
    // The Direct3D 8 and OpenGL windows draw the built-in cursor.
    virtual bool drawsDefaultCursor() const { return false; }
    // The renderer's own copy of the hook state.
    virtual KWindowHookState& hookState();

    // Runs the aspect computation for the desktop size (full screen only).
    void computeAspect(int desktopW, int desktopH);
    // Full screen: clip the pointer and map it to the picture.
    void updateFullScreenMouse(bool atCreation);
    // Shared clean-up: device, cursor clip, built-in cursor, accelerator
    // table, window and class.
    void cleanUp();

    // State shared by every renderer.
    bool fullScreenLocked = false;
    bool aspectCorrection = false;
    bool wantDepthBuffer = false;
    int32_t minTextureSize = 512;
    uint32_t minVideoMemory = 4194304;
    int32_t requirementFlags = 0;
    int32_t width = 0, height = 0;
    int32_t actualWidth = 0, actualHeight = 0;
    int32_t offsetX = 0, offsetY = 0;
    float scale = 1.0f;
    bool widescreen = false;
    bool correctionActive = false;
    bool fullScreen = false;
    bool reenterFullScreen = false;
    bool skipFocusWaitOnce = false;
    int32_t depth = -1;
    int32_t refreshRate = 60;
    int32_t maxFrameRate = 0;
    int32_t lastFrameTime = -1;
    float limiterCarry = 0.0f;
    double frameTimes[8] = {};
    int32_t frameTimeCount = 0;
    double averageFrameTime = 0.0;
    bool quit = false;
    float fadeLevel = 1.0f;
    bool clipActive = false;
    float clipRect[4] = {};
    float clearColor[4] = {0, 0, 0, 0};
    int32_t viewWidth = 0, viewHeight = 0;
    bool renderingToTarget = false;
    KPreEventHandler preEventHandler = nullptr;
    KEventHandler eventHandler = nullptr;
    char16_t title[256] = {};
    char adapterName[256] = {};
    int32_t maxTextureWidth = 0, maxTextureHeight = 0;
    bool nonSquareTextures = false;
    KGraphic* cursorGraphics[13] = {};
    int32_t cursorIndex = 11;
    bool graphicCursor = true;
    bool defaultCursorVisible = false;
    bool cursorShownOverFrame = false;
    KGraphic* leftFrame = nullptr;
    KGraphic* rightFrame = nullptr;
    bool sideFramesLoaded = false; // read once a corrected picture needs them
    bool touchEmulation = false;

    int32_t backBufferWidth = 0, backBufferHeight = 0;
    KWindowHandle window = nullptr;
    std::wstring className;

private:
    intptr_t handleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool dispatchOne(const plat::desktop::Message& message);
    void focusWait();
    void limitAndMeasureFrame();
    void drawCorrection();
    void drawGraphicCursor();
    void installHook();
    void removeHook(bool clearInstalled);
    void loadSideFrames();
    bool checkMinimumRequirements();
    void showSystemCursorIfHidden();
    void hideSystemCursorIfHidden();
};

// Loads a side-frame picture, decoded but not uploaded, with linear
// filtering; the graphic is returned.
KGraphic* loadSideFrameGraphic(KGraphic* graphic, const char* path);
// Draws one side-frame picture at its own size at (x, 0).
void drawSideFrame(KGraphic* graphic, float x);
