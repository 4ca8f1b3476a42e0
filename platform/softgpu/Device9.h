#pragma once

#include "platform/softgpu/Resources9.h"
#include "platform/softgpu/Types9.h"

#include <memory>
#include <string>

// The Direct3D-9-shaped device over the software rasteriser: the calls the
// engine's Direct3D 9 window, graphics and batches make, with the same
// states, defaults, object rules and device-loss behaviour they expect.
//
// What the engine never asks for is left out: stencil, alpha test, fog,
// specular, shader programs (creating one fails; "no shader" can be bound),
// and the lights' own contribution, which needs vertex normals that none of
// the engine's vertex formats carry. Drawing is synchronous, so present waits
// for nothing and event queries complete at once unless a test says otherwise.
namespace plat::softgpu {

// Counters tests read to see what reached the device.
struct DeviceStats {
    uint32_t drawCalls = 0;
    uint32_t primitives = 0;
    uint32_t drawsOutsideScene = 0;
    uint32_t presents = 0;
    uint32_t resets = 0;
    uint32_t clears = 0;
    uint32_t renderStateCalls = 0;
    uint32_t stageStateCalls = 0;
    uint32_t samplerStateCalls = 0;
    uint32_t textureCalls = 0;
    uint32_t transformCalls = 0;
};

class Device9 final : public Unknown {
public:
    // ---- device state ----
    Result testCooperativeLevel() const;
    Result reset(PresentParameters* params);
    Result present();
    uint32_t getAvailableTextureMem() const;
    Result getDeviceCaps(Caps* caps) const;
    Result getCreationParameters(CreationParameters* params) const;

    // ---- scene, targets and clearing ----
    Result beginScene();
    Result endScene();
    Result clear(uint32_t rectCount, const Rect* rects, uint32_t flags, Argb color, float z, uint32_t stencil);
    Result setViewport(const Viewport& viewport);
    Result getViewport(Viewport* viewport) const;
    Result getBackBuffer(uint32_t swapChain, uint32_t index, Surface9** surface);
    Result getDepthStencilSurface(Surface9** surface);
    Result setRenderTarget(uint32_t index, Surface9* surface);
    Result getRenderTarget(uint32_t index, Surface9** surface);
    Result setDepthStencilSurface(Surface9* surface);
    Result getRenderTargetData(Surface9* renderTarget, Surface9* destination);

    // ---- resources ----
    Result createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         Texture9** texture);
    Result createDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multiSample,
                                     uint32_t multiSampleQuality, bool discard, Surface9** surface);
    Result createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool, VertexBuffer9** buffer);
    Result createQuery(QueryType type, Query9** query);
    Result createPixelShader(const uint32_t* function, PixelShader9** shader);

    // ---- fixed-function state ----
    Result setRenderState(RenderState state, uint32_t value);
    Result getRenderState(RenderState state, uint32_t* value) const;
    Result setTextureStageState(uint32_t stage, StageState state, uint32_t value);
    Result getTextureStageState(uint32_t stage, StageState state, uint32_t* value) const;
    Result setSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
    Result getSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) const;
    Result setTexture(uint32_t stage, Texture9* texture);
    Result setTransform(TransformKind kind, const Matrix& matrix);
    Result getTransform(TransformKind kind, Matrix* matrix) const;
    Result setMaterial(const Material& material);
    Result setLight(uint32_t index, const Light& light);
    Result lightEnable(uint32_t index, bool enable);
    Result setPixelShader(PixelShader9* shader);
    Result setPixelShaderConstantF(uint32_t startRegister, const float* data, uint32_t count);

    // ---- drawing ----
    Result setFVF(uint32_t format);
    Result setStreamSource(uint32_t stream, VertexBuffer9* buffer, uint32_t offset, uint32_t stride);
    Result drawPrimitive(Primitive type, uint32_t startVertex, uint32_t primitiveCount);
    Result drawPrimitiveUP(Primitive type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    // ---- for tests ----
    const DeviceStats& stats() const { return stats_; }
    // Why the last refused call was refused, for test failure messages.
    const std::string& lastFailure() const { return lastFailure_; }
    const PresentParameters& presentParameters() const { return params_; }

    // ---- made by the runtime ----
    static Result create(const CreationParameters& creation, PresentParameters* params, Device9** device);

private:
    Device9();
    ~Device9() override;
    Result refuse(Result r, const std::string& why);
    Result buildSwapChain(const PresentParameters& params);
    void takeDisplayMode();
    void releaseBindings();
    void setDefaultStates();
    void updateGeometry(GeometryState& geometry) const;
    bool updatePipeline(PixelPipeline& pipe, StageSetup stages[kStages]);
    bool lost() const;
    void setState(uint32_t& slot, uint32_t value);
    Result draw(Primitive type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride);

    std::shared_ptr<DeviceShared> shared_;
    CreationParameters creation_;
    PresentParameters params_;
    bool ownsDisplayMode_ = false; // the display was switched for a full-screen swap chain
    Surface9* backBuffer_ = nullptr;
    Surface9* autoDepth_ = nullptr;
    Surface9* renderTarget_ = nullptr;
    Surface9* depthStencil_ = nullptr;
    static constexpr int kTextureStages = 8;
    Texture9* textures_[kTextureStages] = {};
    VertexBuffer9* stream_ = nullptr;
    uint32_t streamOffset_ = 0, streamStride_ = 0;
    uint32_t fvf_ = 0;
    uint32_t renderStates_[kRenderStateCount] = {};
    uint32_t stageStates_[kTextureStages][kStageStateCount] = {};
    uint32_t samplerStates_[kTextureStages][kSamplerStateCount] = {};
    Matrix world_, view_, projection_;
    // world x view x projection, worked out again after a change.
    mutable Matrix transform_;
    mutable bool transformValid_ = false;
    Viewport viewport_;
    Material material_;
    static constexpr int kLights = 8;
    Light lights_[kLights];
    bool lightEnabled_[kLights] = {};
    PixelShader9* pixelShader_ = nullptr;
    float shaderConstants_[32][4] = {};
    bool inScene_ = false;
    // What draws use, kept from the last draw until a state it comes from
    // changes.
    bool stateValid_ = false, drawable_ = false;
    GeometryState geometry_;
    PixelPipeline pipe_;
    ColorBuffer target_;
    DepthBuffer depth_;
    uint32_t decodedFormat_ = ~0u;
    bool decodedUsable_ = false;
    VertexLayout decoded_;
    DeviceStats stats_;
    std::string lastFailure_;
};

} // namespace plat::softgpu
