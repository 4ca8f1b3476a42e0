#pragma once

#include "engine/system/KObjectBase.h"
#include "engine/window/KEvent.h"
#include "platform/desktop/Window.h"

#include <cstdint>

class KGraphic;
class KMatrix;
// A renderer's pixel shader; the engine makes none, the window only binds
// what it is given.
class KPixelShader;

using KWindowHandle = plat::desktop::WindowHandle;

// Given each raw window message first; false skips the event record.
using KPreEventHandler = bool (*)(KWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Given each event record; false ends the message without default handling.
using KEventHandler = bool (*)(KEvent* event);

struct KDisplayMode {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t frequency;
};
// Returning false stops the walk of the display modes.
using KDisplayModeCallback = bool (*)(const KDisplayMode* mode);

// A 3D light: kind 1 directional, anything else a point light.
struct KLight {
    int32_t kind;
    float diffuse[4];
    float position[3];
    float direction[3];
    float attenuation[3];
};

// The game window and render device in one object, one implementation per
// renderer; KMiscTools::createKWindow makes the one of the renderer code.
// One window exists at a time. Coordinates handed to and from the game are
// game pixels with the origin at the top left of the game picture.
class KWindow : public KObjectBase {
public:
    ~KWindow() override = default;

    virtual void setAspectCorrection(bool enabled) = 0;
    virtual bool getAspectCorrection() = 0;
    virtual void setMinimumRequirements(int textureSize, uint32_t videoMemoryBytes, int flags) = 0;
    virtual int getDesktopWidth() = 0;
    virtual int getDesktopHeight() = 0;
    virtual int getRefreshRate() = 0;
    virtual bool fitsOnDesktop(int width, int height) = 0;
    virtual bool createGameWindow(int width, int height, int depth, bool windowed, const char* title,
                                  int ignored = 0) = 0;
    virtual bool toggleFullScreen(bool fullScreen) = 0;
    virtual void setFullScreenLocked(bool locked) = 0;
    virtual bool isFullScreenLocked() = 0;
    virtual void setTitle(const char* title) = 0;
    virtual void setFadeLevel(float level) = 0;
    virtual void reserved14(int32_t) {}
    virtual void reserved15(int32_t) {}
    virtual bool isQuit() = 0;
    virtual void setQuit(bool quit) = 0;
    virtual void terminate() = 0;
    virtual bool hasFocus() = 0;
    virtual KWindowHandle getWindowHandle() = 0;
    virtual bool isHardwareAccelerated() = 0;
    virtual bool isWidescreen() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual int getActualWidth() = 0;
    virtual int getActualHeight() = 0;
    virtual int getDepth() = 0;
    virtual int getTotalVideoMemory() = 0;
    virtual int getFreeVideoMemory() = 0;
    virtual void getAdapterName(char* buffer, int size) = 0;
    virtual bool getMaxTextureSize(int* width, int* height) = 0;
    virtual bool supportsNonSquareTextures() = 0;
    virtual void reserved35(int32_t) {}
    virtual void setMaxFrameRate(int framesPerSecond) = 0;
    virtual void resetFrameTime() = 0;
    virtual double getFrameTime() = 0;
    virtual void setClearColor(float red, float green, float blue, float alpha) = 0;
    // 2D view: clipping off, then rotation by angle degrees and zoom about
    // the centre of the game picture, then a shift by (tx, ty) game pixels.
    virtual void setWorldView(float tx, float ty, float angle, float zoom, bool clear) = 0;
    virtual void setDefaultWorldView() = 0;
    virtual void setWorldMatrix(const KMatrix* matrix) = 0;
    virtual void setClipRect(bool enable, float x1, float y1, float x2, float y2) = 0;
    // cull: 0 none, 1 clockwise, 2 counter-clockwise.
    virtual void begin3D(bool clearDepth, bool writeDepth, int cull) = 0;
    // which: 0 projection, 1 view, 2 world.
    virtual void setMatrix3D(int which, const KMatrix* matrix) = 0;
    virtual void setAmbientLight(float red, float green, float blue, float alpha) = 0;
    virtual void setLight(int index, const KLight* light) = 0;
    virtual void setMaterialColor(float red, float green, float blue, float alpha) = 0;
    virtual void end3D() = 0;
    virtual void processEvents() = 0;
    virtual void flipBackBuffer(bool waitForFocus = true) = 0;
    virtual void setPreEventHandler(KPreEventHandler handler) = 0;
    virtual void setEventHandler(KEventHandler handler) = 0;
    virtual void setDefaultCursorVisible(bool visible) = 0;
    virtual bool isMouseInWindow() = 0;
    virtual bool saveBackBuffer(const char* path, int format, int width = 0, int height = 0) = 0;
    virtual void setPixelShader(KPixelShader* shader) = 0;
    virtual void setPixelShaderConstant(int registerIndex, const float values[4]) = 0;
    virtual int enumerateDisplayModes(KDisplayModeCallback callback) = 0;
    virtual bool getTouchEmulation() = 0;
    virtual void setTouchEmulation(bool enabled) = 0;
    // In full screen: goes windowed until the next completed flip.
    virtual void leaveFullScreenUntilFlip() = 0;
    virtual double getUnitFactor() = 0;
    // Cursor images by cursor index 0 to 12; index 11 is never drawn.
    virtual void setCursorGraphic(int index, KGraphic* graphic) = 0;
    virtual KGraphic* getCursorGraphic(int index) = 0;
    virtual void setCursorIndex(int index) = 0;
    virtual void setGraphicCursor(bool enabled) = 0;
    virtual bool isGraphicCursor() = 0;
};
