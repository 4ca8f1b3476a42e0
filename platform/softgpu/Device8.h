#pragma once

#include "platform/softgpu/Device9.h"
#include "platform/softgpu/Types8.h"

#include <string>

// The Direct3D-8-shaped device. It draws with the same rasteriser, objects,
// states and device-loss rules as the Direct3D-9-shaped device it holds, and
// keeps the older interface's shape where the engine's Direct3D 8 code
// relies on it:
// - the vertex format is set with setVertexShader (a format code);
// - filters and address modes are texture-stage states;
// - setRenderTarget sets the colour target and the depth surface at once
//   (null depth: draw without one);
// - render targets are read back with copyRects into a system-memory
//   surface;
// - the back buffer is lockable when the presentation flags ask for it, and
//   the swap effect may be copy or discard; windowed swap chains take only
//   the default presentation interval;
// - there are no queries, and pixel shaders are handles (none can be made).
namespace plat::softgpu {

class Device8 final : public Unknown {
public:
    // ---- device state ----
    Result testCooperativeLevel() const { return inner_->testCooperativeLevel(); }
    Result reset(PresentParameters* params);
    Result present() { return inner_->present(); }
    uint32_t getAvailableTextureMem() const { return inner_->getAvailableTextureMem(); }
    Result getDeviceCaps(Caps* caps) const { return inner_->getDeviceCaps(caps); }
    Result getCreationParameters(CreationParameters* params) const { return inner_->getCreationParameters(params); }
    // The adapter's current display mode.
    Result getDisplayMode(DisplayMode* mode) const;

    // ---- scene, targets and clearing ----
    Result beginScene() { return inner_->beginScene(); }
    Result endScene() { return inner_->endScene(); }
    Result clear(uint32_t rectCount, const Rect* rects, uint32_t flags, Argb color, float z, uint32_t stencil) {
        return inner_->clear(rectCount, rects, flags, color, z, stencil);
    }
    Result setViewport(const Viewport& viewport) { return inner_->setViewport(viewport); }
    Result getViewport(Viewport* viewport) const { return inner_->getViewport(viewport); }
    Result getBackBuffer(uint32_t index, BackBufferType type, Surface8** surface);
    Result getDepthStencilSurface(Surface8** surface) { return inner_->getDepthStencilSurface(surface); }
    // A null target keeps the current one; a null depth surface draws
    // without depth.
    Result setRenderTarget(Surface8* renderTarget, Surface8* depthStencil);
    Result getRenderTarget(Surface8** surface) { return inner_->getRenderTarget(0, surface); }
    // Copies rectangles of a render target or texture level into a
    // lockable surface of the same format; no rectangles copies all of it.
    Result copyRects(Surface8* source, const Rect* rects, uint32_t count, Surface8* destination, const Point* points);

    // ---- resources ----
    Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture8** texture) {
        return inner_->createTexture(width, height, levels, usage, format, pool, texture);
    }
    Result createDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multiSample,
                                     Surface8** surface) {
        return inner_->createDepthStencilSurface(width, height, format, multiSample, 0, false, surface);
    }
    Result createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool, VertexBuffer8** buffer) {
        return inner_->createVertexBuffer(length, usage, format, pool, buffer);
    }
    Result createPixelShader(const uint32_t* function, uint32_t* handle);
    // Handle 0 unbinds the pixel shader.
    Result setPixelShader(uint32_t handle);

    // ---- fixed-function state ----
    Result setRenderState(RenderState state, uint32_t value) { return inner_->setRenderState(state, value); }
    Result getRenderState(RenderState state, uint32_t* value) const { return inner_->getRenderState(state, value); }
    Result setTextureStageState(uint32_t stage, StageState8 state, uint32_t value);
    Result getTextureStageState(uint32_t stage, StageState8 state, uint32_t* value) const;
    Result setTexture(uint32_t stage, Texture8* texture) { return inner_->setTexture(stage, texture); }
    Result setTransform(TransformKind kind, const Matrix& matrix) { return inner_->setTransform(kind, matrix); }
    Result getTransform(TransformKind kind, Matrix* matrix) const { return inner_->getTransform(kind, matrix); }
    Result setMaterial(const Material& material) { return inner_->setMaterial(material); }
    Result setLight(uint32_t index, const Light& light) { return inner_->setLight(index, light); }
    Result lightEnable(uint32_t index, bool enable) { return inner_->lightEnable(index, enable); }

    // ---- drawing ----
    // Fixed-function vertex processing: the handle is a vertex format code.
    Result setVertexShader(uint32_t handle) { return inner_->setFVF(handle); }
    Result setStreamSource(uint32_t stream, VertexBuffer8* buffer, uint32_t stride) {
        return inner_->setStreamSource(stream, buffer, 0, stride);
    }
    Result drawPrimitive(Primitive type, uint32_t startVertex, uint32_t primitiveCount) {
        return inner_->drawPrimitive(type, startVertex, primitiveCount);
    }
    Result drawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
        return inner_->drawPrimitiveUP(type, primitiveCount, vertices, stride);
    }

    // ---- for tests ----
    const DeviceStats& stats() const { return inner_->stats(); }
    const std::string& lastFailure() const { return lastFailure_.empty() ? inner_->lastFailure() : lastFailure_; }
    const PresentParameters& presentParameters() const { return inner_->presentParameters(); }

    // ---- made by the runtime ----
    static Result create(const CreationParameters& creation, PresentParameters* params, Device8** device);

private:
    explicit Device8(Device9* inner) : inner_(inner) {}
    ~Device8() override;
    Result refuse(Result r, const std::string& why);
    // What this face refuses in a swap chain's parameters; null when fine.
    static const char* checkParameters(const PresentParameters& params);
    void applyBackBufferLock();

    Device9* inner_;
    std::string lastFailure_;
};

} // namespace plat::softgpu
