#pragma once

#include "engine/graphics/KD3DApi.h"
#include "engine/graphics/KMatrix.h"
#include "engine/window/KWindowCommon.h"

#include <memory>
#include <string>

class KImage;

// The game window over a Direct3D-shaped device: run-time loading of the
// device runtime, formats and vertex processing, capability probes, device
// creation and reset, the 2D and 3D transforms, presenting with lost-device
// recovery and back-buffer capture. The Direct3D 9 window (renderer code 3)
// and the Direct3D 8 window (code 0) are this template over their device
// interface (KD3DApi.h); where the two differ, the Direct3D 8 side is
// marked. The renderer's graphics and batches draw through the device it
// creates.
template <class Api> class KWindowD3DT : public KWindowCommon {
public:
    using Device = typename Api::Device;
    using Graphic = typename Api::Graphic;
    using Batch = typename Api::Batch;
    using Window = typename Api::Window;

    explicit KWindowD3DT(bool wantDepthBuffer);
    ~KWindowD3DT() override;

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

    // ---- for the graphics and batches ----
    Device* getDevice() const { return device; }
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

    // The window the graphics draw through (null when none).
    static Window* current();
    // The display mode's refresh rate read with the default render states
    // (Direct3D 8; 0 on Direct3D 9).
    int getDesktopRefreshRate() const { return desktopRefreshRate; }

protected:
    const char* rendererName() const override { return Api::kPrefix; }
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
    bool drawsDefaultCursor() const override { return Api::kVersion == 8; }
    void afterEvents() override;
    int32_t frameRateCap() const override;

private:
    uint32_t queryTotalVideoMemory();
    bool loadRuntime(std::string& failure);
    // Swap effect, presentation interval and flags for the current mode and
    // frame-rate cap.
    void setSwapParameters();
    // Waits for the graphics card to finish the frame after a present.
    void waitForFrame();
    Window* self() { return static_cast<Window*>(this); }
    plat::softgpu::Format chooseFullScreenFormat();
    int chooseDepthFormat();
    void setDefaultRenderStates();
    void fillPresentParameters();
    void probeFormats();
    // Releases what a reset needs gone, resets, restores what was released;
    // the log names the caller in a failure line.
    void releaseForReset();
    void restoreAfterReset();
    // Re-creates render targets and batch buffers after a reset and binds
    // the graphics and batches to the device again.
    void restoreDeviceObjects();
    void presentTwoBlackFrames();
    bool waitForDeviceToReset();
    void setProjection(float w, float h);
    void applyView(const KMatrix& view);
    void pictureViewport();

    std::unique_ptr<plat::softgpu::RuntimeModule> d3dLibrary;
    typename Api::Runtime* d3d = nullptr;
    Device* device = nullptr;
    std::unique_ptr<plat::softgpu::RuntimeModule> pendingLibrary;
    typename Api::Runtime* pendingD3d = nullptr;
    bool deviceLost = false;
    bool inScene = false;
    uint32_t textureMemory = 0;
    uint32_t directDrawMemory = 0;
    uint32_t videoMemory = 0;
    bool textureFormatOk[kFormatCount] = {};
    bool renderTargetFormatOk[kFormatCount] = {};
    KPixelShader* pixelShader = nullptr;
    bool depthFormatChosen = false;
    int32_t desktopRefreshRate = 0;
    bool restorePending = false; // released for a loss, but the reset got through
    bool clipEmpty = false;
    plat::softgpu::PresentParameters presentParams;
    plat::softgpu::Format desktopFormat = plat::softgpu::Format::X8R8G8B8;
    KMatrix view2D; // the stored 2D view G
};
