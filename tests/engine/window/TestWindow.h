/*
 * Turns calls from the shared window code into short text lines that a test can compare in order.
 * TestWindow fills in the device side of KWindowCommon: its hooks append to one list, and public
 * fields decide whether the device opens, whether a present succeeds and what limits it reports.
 * RecordingGraphic does the same for pictures, so a test can install two of them as side frames
 * and read what was drawn with them. The wording and number format of the lines are part of what
 * tests compare, so changing either changes expected results.
 */
#pragma once

// A window whose "device" writes down what the shared window code asks of
// it, and a picture that writes down its blits, so the shared behaviour can
// be checked without a renderer.

#include "engine/graphics/KGraphic.h"
#include "engine/window/KWindowCommon.h"

#include <cstdio>
#include <string>
#include <vector>

// Only blitAlphaRect() and blitArbitraryQuad() leave a record. Other drawing calls are accepted
// silently, so an empty list does not prove that nothing was drawn. Loading, target creation and
// saving report failure, since there is no picture data behind the object.
class RecordingGraphic : public KGraphic {
public:
    RecordingGraphic(float w, float h) : w(w), h(h) {}
    // These sizes answer for the picture, the texture and the texture scale alike, as if the
    // picture filled its texture exactly with no padding.
    float w, h;
    std::vector<std::string> calls;

    void setColorKey(bool, int, int, int) override {}
    void setPreferOneBitAlpha(bool) override {}
    void setMipMapping(bool) override {}
    bool loadPicture(const char*, bool, bool, bool, int, const KGraphicPiece*) override { return false; }
    bool loadPictureFromPtr(const char*, const void*, int, bool, bool, bool, int, const KGraphicPiece*) override {
        return false;
    }
    bool loadPictureWithMask(const char*, const char*, bool, bool, int, const KGraphicPiece*) override { return false; }
    bool loadPictureWithMaskFromPtr(const char*, const void*, int, const char*, const void*, int, bool, bool, int,
                                    const KGraphicPiece*) override {
        return false;
    }
    bool makePictureFromArray(const uint32_t*, int, int, bool, bool, bool, const KGraphicPiece*) override {
        return false;
    }
    void updatePictureFromArray() override {}
    void freePicture() override {}
    bool makeRenderTarget(int, int, bool, bool, bool) override { return false; }
    void clearRenderTarget() override {}
    void beginRenderToTarget() override {}
    void endRenderToTarget() override {}
    bool isRenderTargetLost() override { return false; }
    bool grabBackBuffer(KGraphicGrabCallback, bool, const KGraphicPiece*) override { return false; }
    float getWidth() override { return w; }
    float getHeight() override { return h; }
    float getTextureWidth() override { return w; }
    float getTextureHeight() override { return h; }
    void setTextureQuality(bool) override {}
    void setAlphaMode(int) override {}
    void setBlendFactors(int, int) override {}
    void setTextureWrap(int) override {}
    void setBlitColor(float, float, float, float) override {}
    void plotPixel(float, float, float, float, float, float) override {}
    void drawLine(float, float, float, float, float, float, float, float) override {}
    void drawRect(float, float, float, float, float, float, float, float) override {}
    void drawQuad(float, float, float, float, float, float, float, float, float, float, float, float) override {}
    void blitRect(float, float, float, float, short, short, bool, bool) override {}
    void blitRectFx(float, float, float, float, short, short, float, float, bool, bool, float, float) override {}
    void blitAlphaRect(float x1, float y1, float x2, float y2, short dx, short dy, bool, bool) override {
        char b[128];
        // The source rectangle comes first, then the target position; the two flags are left out.
        // %g drops trailing zeros, so 158.0f is written as 158.
        std::snprintf(b, sizeof b, "alpha %g %g %g %g at %d %d", x1, y1, x2, y2, dx, dy);
        calls.push_back(b);
    }
    void blitAlphaRectFx(float, float, float, float, short, short, float, float, float, bool, bool, float,
                         float) override {}
    void blitArbitraryQuad(float, float, float, float, float, float, float, float, float dx1, float dy1, float dx2,
                           float dy2, float dx3, float dy3, float dx4, float dy4) override {
        char b[160];
        // Only the four target corners are kept, in the order in which they were passed. The
        // source coordinates are ignored, so a test cannot see a wrong source rectangle here.
        std::snprintf(b, sizeof b, "quad %g,%g %g,%g %g,%g %g,%g", dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4);
        calls.push_back(b);
    }
    void blitAlphaRectStretchFx(float, float, float, float, float, float, float, float, float, float, bool, bool, float,
                                float) override {}
    void blitRectF(float, float, float, float, float, float, bool, bool) override {}
    void blitRectFxF(float, float, float, float, float, float, float, float, bool, bool, float, float) override {}
    void blitAlphaRectF(float, float, float, float, float, float, bool, bool) override {}
    void blitAlphaRectFxF(float, float, float, float, float, float, float, float, float, bool, bool, float,
                          float) override {}
    void blitRectWithMask(float, float, float, float, KGraphic*, float, float, float, float, float, float, float, float,
                          bool, bool) override {}
    bool savePicture(const char*, int) override { return false; }
    float getTextureScaleX() override { return w; }
    float getTextureScaleY() override { return h; }
    bool isSplit() override { return false; }
    void blitRectFxSplitInt(float, float, float, float, short, short, float, float, bool, bool, float, float) override {
    }
    void blitAlphaRectFxSplitInt(float, float, float, float, short, short, float, float, float, bool, bool, float,
                                 float) override {}
    void blitRectFxSplit(float, float, float, float, float, float, float, float, bool, bool, float, float) override {}
    void blitAlphaRectFxSplit(float, float, float, float, float, float, float, float, float, bool, bool, float,
                              float) override {}
};

class TestWindow : public KWindowCommon {
public:
    TestWindow() : KWindowCommon(false) {}
    // The clean-up has to run in this destructor. Once the base destructor is running, virtual
    // calls no longer reach the overrides of this class, and the device list they write to is
    // already gone.
    ~TestWindow() override { cleanUp(); }

    std::vector<std::string> device; // what the shared code asked of the device
    // The answers of openDevice() and presentFrame(). A test clears one of them to take the shared
    // code down its failure path; the call is still recorded.
    bool deviceOpens = true;
    bool deviceUsable = true;
    // Used for both width and height, and copied only when the device opens, so a test has to set
    // it before creating the window.
    int textureLimit = 2048;
    uint32_t videoMemory = 0;

    // Sets the loaded flag along with the pointers, so the window counts its side frames as
    // present without reading any file.
    void setFrames(KGraphic* left, KGraphic* right) {
        leftFrame = left;
        rightFrame = right;
        sideFramesLoaded = true;
    }
    // Clears the pointers without deleting anything, so the pictures stay with whoever made them.
    // The loaded flag is left as it is.
    void forgetFrames() { leftFrame = rightFrame = nullptr; }
    // This and the next accessor open protected state of the shared code for reading: what the
    // frame limiter carries over, and whether full screen is to be entered again.
    float carry() const { return limiterCarry; }
    bool reenter() const { return reenterFullScreen; }

    bool isHardwareAccelerated() override { return true; }
    // Rounds up to whole units of 1024: 1 and 1024 both give 1, 1025 gives 2, and 0 stays 0.
    // measuredVideoMemory() returns the same field without rounding.
    int getTotalVideoMemory() override { return int((videoMemory + 1023) / 1024); }
    int getFreeVideoMemory() override { return 0; }
    void setWorldView(float tx, float ty, float angle, float zoom, bool clear) override {
        // Setting a world view ends the clip, and the flag records that. Without this line the
        // shared code would go on seeing a clip as active after the view has changed.
        clipActive = false;
        note("worldView %g %g %g %g %d", tx, ty, angle, zoom, int(clear));
    }
    void setWorldMatrix(const KMatrix*) override {}
    void setClipRect(bool enable, float x1, float y1, float x2, float y2) override {
        // The state is stored as well as noted, because the shared code reads these inherited
        // fields. The rectangle is stored even when clipping is switched off, and the recorded
        // line holds only the flag.
        clipActive = enable;
        clipRect[0] = x1, clipRect[1] = y1, clipRect[2] = x2, clipRect[3] = y2;
        note("clip %d", int(enable));
    }
    void begin3D(bool, bool, int) override {}
    void setMatrix3D(int, const KMatrix*) override {}
    void setAmbientLight(float, float, float, float) override {}
    void setLight(int, const KLight*) override {}
    void setMaterialColor(float, float, float, float) override {}
    void end3D() override {}
    bool saveBackBuffer(const char*, int, int, int) override { return false; }
    void setPixelShader(KPixelShader*) override {}
    void setPixelShaderConstant(int, const float[4]) override {}

protected:
    const char* rendererName() const override { return "Test"; }
    bool openDevice() override {
        // The limits are filled in before the result is returned, so they are set even when the
        // opening is made to fail. The recorded size is the back buffer the shared code had chosen
        // by then, which may differ from the size of the game.
        maxTextureWidth = maxTextureHeight = textureLimit;
        note("open %dx%d", backBufferWidth, backBufferHeight);
        return deviceOpens;
    }
    void releaseDevice() override { device.push_back("release"); }
    void resetDevice() override { note("reset %dx%d", backBufferWidth, backBufferHeight); }
    void setViewport(int x, int y, int w, int h) override { note("viewport %d %d %d %d", x, y, w, h); }
    void setOverlayView(float w, float h) override { note("overlay %g %g", w, h); }
    void fillRect(float x1, float y1, float x2, float y2, float, float, float, float a) override {
        // The corners and the alpha value are recorded, while the colour is dropped. A fade thus
        // shows its strength but not its colour.
        note("rect %g %g %g %g a%g", x1, y1, x2, y2, a);
    }
    void presentBlack() override { device.push_back("black"); }
    bool presentFrame() override {
        // Recorded before the answer is given, so a failed present still appears in the list,
        // ahead of whatever the shared code does about it.
        device.push_back("present");
        return deviceUsable;
    }
    uint32_t measuredVideoMemory() override { return videoMemory; }

private:
    // The arguments go straight to snprintf(), so their types must match the format: floats arrive
    // as doubles for %g, and flags are passed as int for %d. A line of more than 159 characters is
    // cut off.
    template <class... A> void note(const char* format, A... args) {
        char b[160];
        std::snprintf(b, sizeof b, format, args...);
        device.push_back(b);
    }
};
