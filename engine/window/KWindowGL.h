#pragma once

#include "engine/window/KWindowCommon.h"
#include "platform/gl/Wgl.h"

#include <cstdint>

class KImage;

// Entry points the extension probe found; the OpenGL graphics and batches
// call through them. Null when their group is missing.
struct KGLEntryPoints {
    plat::gl::SwapIntervalFn swapInterval = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC multiTexCoord2f = nullptr;
    PFNGLACTIVETEXTUREARBPROC activeTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = nullptr;
    PFNGLGENBUFFERSARBPROC genBuffers = nullptr;
    PFNGLBINDBUFFERARBPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAARBPROC bufferData = nullptr;
    PFNGLDELETEBUFFERSARBPROC deleteBuffers = nullptr;
    PFNGLPROGRAMSTRINGARBPROC programString = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
    PFNGLGENPROGRAMSARBPROC genPrograms = nullptr;
    PFNGLDELETEPROGRAMSARBPROC deletePrograms = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FARBPROC programLocalParameter4f = nullptr;
    plat::gl::GetExtensionsStringFn getExtensionsString = nullptr;
    plat::gl::ChoosePixelFormatArbFn choosePixelFormat = nullptr;
    plat::gl::CreatePbufferFn createPbuffer = nullptr;
    plat::gl::GetPbufferDCFn getPbufferDC = nullptr;
    plat::gl::ReleasePbufferDCFn releasePbufferDC = nullptr;
    plat::gl::DestroyPbufferFn destroyPbuffer = nullptr;
    plat::gl::BindTexImageFn bindTexImage = nullptr;
    plat::gl::ReleaseTexImageFn releaseTexImage = nullptr;
    plat::gl::QueryPbufferFn queryPbuffer = nullptr;
};

// The game window over OpenGL 1.x (renderer code 1): full screen as a pop-up
// over a changed display mode, the pixel format and rendering context, the
// version and extension probe the OpenGL graphics and batches read, the 2D
// and 3D transforms on OpenGL's matrix stacks, presenting with a buffer
// swap and back-buffer capture. OpenGL keeps its textures, so nothing is
// lost or restored around a switch.
class KWindowGL : public KWindowCommon {
public:
    explicit KWindowGL(bool wantDepthBuffer = false);
    ~KWindowGL() override;

    bool createGameWindow(int width, int height, int depth, bool windowed, const char* title, int ignored = 0) override;
    bool toggleFullScreen(bool fullScreen) override;
    bool isHardwareAccelerated() override;
    int getTotalVideoMemory() override { return -1; }
    int getFreeVideoMemory() override { return 0; }
    void setMinimumRequirements(int textureSize, uint32_t videoMemoryBytes, int flags) override;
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

    // The game picture of the back buffer, top row first, opaque.
    bool getBackBufferAsImage(KImage* image);

    // ---- for the OpenGL graphics and batches ----
    bool hasSwapControl() const { return swapControl; }
    bool hasMultitexture() const { return multitexture; }
    int getEdgeClampMode() const { return edgeClampMode; }
    bool hasRenderTargetSupport() const { return renderTargetSupport; }
    bool hasVertexBufferObjects() const { return vertexBufferObjects; }
    bool hasPixelShaderSupport() const { return pixelShaderSupport; }
    float getVersion() const { return version; }
    plat::gl::DeviceContext getDeviceContext() const { return deviceContext; }
    plat::gl::RenderingContext getRenderingContext() const { return renderingContext; }
    // Drawing goes to a target of this size (a render target), or back to
    // the game picture.
    void setTargetView(int targetWidth, int targetHeight, bool toTarget);
    bool isRenderingToTarget() const { return renderingToTarget; }
    int getViewWidth() const { return viewWidth; }
    int getViewHeight() const { return viewHeight; }
    const float* getClearColor() const { return clearColor; }
    // The picture rectangle as the viewport, with the scissor box on it
    // exactly when the picture is a sub-area of the back buffer.
    void usePictureViewport();
    const float* getProjectionMatrix3D() const { return projectionMatrix3D; }
    const float* getViewMatrix3D() const { return viewMatrix3D; }

    // The window the OpenGL graphics draw through (null when none), and the
    // entry points its probe found.
    static KWindowGL* current();
    static const KGLEntryPoints& entryPoints();

protected:
    const char* rendererName() const override { return "OpenGL"; }
    bool openDevice() override;
    void releaseDevice() override;
    void resetDevice() override;
    void setViewport(int x, int y, int w, int h) override;
    void setOverlayView(float viewWidth, float viewHeight) override;
    void fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) override;
    void presentBlack() override;
    bool presentFrame() override;
    bool drawsDefaultCursor() const override { return true; }
    KWindowHookState& hookState() override;

private:
    bool changeToFullScreenMode();
    void fallBackToWindowed();
    bool createContext();
    void setInitialState();
    void probeVersionAndExtensions();
    void probeExtensions(const char* extensions);
    void probePbufferGroup();
    void logCapabilities();
    void applySwapInterval();
    void clearBuffers();
    int viewW() const { return viewWidth > 0 ? viewWidth : width; }
    int viewH() const { return viewHeight > 0 ? viewHeight : height; }

    plat::gl::DeviceContext deviceContext = nullptr;
    plat::gl::RenderingContext renderingContext = nullptr;
    bool quiet = false;
    bool hardwareAccelerated = false;
    bool accelerationTested = false;
    bool swapControl = false;
    bool multitexture = false;
    int32_t edgeClampMode = 0;
    bool renderTargetSupport = false;
    bool vertexBufferObjects = false;
    bool pixelShaderSupport = false;
    KPixelShader* pixelShader = nullptr;
    float projectionMatrix3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float viewMatrix3D[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float version = 1.0f;
    bool requestedWindowed = true;
    bool displayModeChanged = false;
    bool modeChangeFailed = false;
};
