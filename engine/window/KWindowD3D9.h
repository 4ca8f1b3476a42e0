#pragma once

#include "engine/graphics/KMatrix.h"
#include "engine/window/KWindowCommon.h"
#include "platform/softgpu/Runtime9.h"

#include <memory>

class KImage;

// The game window over the Direct3D-9-shaped device (renderer code 3): run-
// time loading of the device runtime, formats and vertex processing,
// capability probes, device creation and reset, the 2D and 3D transforms,
// presenting with lost-device recovery and back-buffer capture. The
// Direct3D 9 graphics and batches draw through the device it creates.
class KWindowD3D9 : public KWindowCommon {
public:
    explicit KWindowD3D9(bool wantDepthBuffer = false);
    ~KWindowD3D9() override;

    // Format table of the capability probe, in probe order.
    static constexpr int kFormatCount = 7;
    static const plat::softgpu::Format kFormats[kFormatCount];
    static const char* const kFormatNames[kFormatCount];

    bool createGameWindow(int width, int height, int depth, bool windowed, const char* title, int ignored = 0) override;
    bool isHardwareAccelerated() override { return true; }
    // Closes a render target left open before the overlays are drawn, so
    // that they land on the back buffer.
    void flipBackBuffer(bool waitForFocus = true) override;
    int getTotalVideoMemory() override;
    int getFreeVideoMemory() override;
    void setMaxFrameRate(int framesPerSecond) override;
    void setWorldView(float tx, float ty, float angle, float zoom, bool clear) override;
    void setWorldMatrix(const KMatrix* matrix) override;
    void setClipRect(bool enable, float x1, float y1, float x2, float y2) override;
    void begin3D(bool clearDepth, bool writeDepth, int cull) override;
    void setMatrix3D(int which, const KMatrix* matrix) override;
    void setAmbientLight(float red, float green, float blue, float alpha) override;
    void setLight(int index, const KLight* light) override;
    void setMaterialColor(float red, float green, float blue, float alpha) override;
    void end3D() override;
    bool saveBackBuffer(const char* path, int format, int width = 0, int height = 0) override;
    void setPixelShader(KPixelShader* shader) override;
    void setPixelShaderConstant(int registerIndex, const float values[4]) override;

    // Copies the drawn game picture into the image; the sizes are unused.
    bool getBackBufferAsImage(int width, int height, KImage* image);

    // ---- for the Direct3D 9 graphics and batches ----
    plat::softgpu::Device9* getDevice() const { return device; }
    bool isDeviceLost() const { return deviceLost; }
    void setDeviceLost(bool lost) { deviceLost = lost; }
    bool hasDepthBuffer() const { return depthFormatChosen; }
    bool isTextureFormatOk(int index) const { return textureFormatOk[index]; }
    bool isRenderTargetFormatOk(int index) const { return renderTargetFormatOk[index]; }
    // Whether the format (a table entry) can be a texture / render target.
    bool canTexture(plat::softgpu::Format format) const;
    bool canRenderTarget(plat::softgpu::Format format) const;
    int getViewportX() const { return offsetX; }
    int getViewportY() const { return offsetY; }
    // The size of the surface being drawn and whether it is a render target.
    void setTargetView(int pictureWidth, int pictureHeight, int textureWidth, int textureHeight, bool toTarget);
    bool isRenderingToTarget() const { return renderingToTarget; }
    bool isInScene() const { return inScene; }
    // A clip rectangle of no area: nothing may be drawn until it changes.
    bool isClipEmpty() const { return clipEmpty; }
    // Ends and begins the scene around a device call that needs it closed.
    void endSceneIfOpen();
    // The viewport of the game picture in the back buffer.
    void usePictureViewport() { pictureViewport(); }
    void beginSceneIfClosed();

    // The window the Direct3D 9 graphics draw through (null when none).
    static KWindowD3D9* current();

protected:
    const char* rendererName() const override { return "D3D9"; }
    bool openDevice() override;
    void releaseDevice() override;
    void resetDevice() override;
    void setViewport(int x, int y, int w, int h) override;
    void setOverlayView(float viewWidth, float viewHeight) override;
    void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) override;
    void presentBlack() override;
    bool presentFrame() override;
    bool beginFrame() override;
    uint32_t measuredVideoMemory() override { return videoMemory; }

private:
    uint32_t queryTotalVideoMemory();
    bool loadRuntime(const char*& failure);
    plat::softgpu::Format chooseFullScreenFormat();
    int chooseDepthFormat();
    void setDefaultRenderStates();
    void fillPresentParameters();
    void probeFormats();
    // Releases what a reset needs gone, resets, restores what was released;
    // the log names the caller in a failure line.
    void releaseForReset();
    void restoreAfterReset();
    void presentTwoBlackFrames();
    bool waitForDeviceToReset();
    void setProjection(float w, float h);
    void applyView(const KMatrix& view);
    void pictureViewport();

    std::unique_ptr<plat::softgpu::RuntimeModule> d3dLibrary;
    plat::softgpu::Runtime9* d3d = nullptr;
    plat::softgpu::Device9* device = nullptr;
    std::unique_ptr<plat::softgpu::RuntimeModule> pendingLibrary;
    plat::softgpu::Runtime9* pendingD3d = nullptr;
    bool deviceLost = false;
    bool inScene = false;
    uint32_t textureMemory = 0;
    uint32_t directDrawMemory = 0;
    uint32_t videoMemory = 0;
    bool textureFormatOk[kFormatCount] = {};
    bool renderTargetFormatOk[kFormatCount] = {};
    KPixelShader* pixelShader = nullptr;
    bool depthFormatChosen = false;
    bool clipEmpty = false;
    plat::softgpu::PresentParameters presentParams;
    plat::softgpu::Format desktopFormat = plat::softgpu::Format::X8R8G8B8;
    KMatrix view2D; // the stored 2D view G
};
