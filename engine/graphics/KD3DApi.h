/*
 * Lets one body of renderer code drive either Direct3D 9 or Direct3D 8, by giving templates a
 * struct of types, constants and static functions as their parameter. Both structs offer the same
 * names, so the choice is made at compile time and no state is kept here. The functions pass their
 * arguments straight to the device and mostly hide differences in call shape, such as sampler
 * states against stage states. A name that shared code uses has to exist in both structs with
 * matching parameters. A separate helper packs float colours into the device's 32-bit form.
 */
#pragma once

#include "platform/softgpu/Runtime8.h"
#include "platform/softgpu/Runtime9.h"

#include <cstdint>

// A device colour (alpha, red, green, blue from the top byte) from
// components of 0 to 1, each clamped to that range.
inline uint32_t d3dColour(float r, float g, float b, float a) {
    auto channel = [](float c) {
        // The cast cuts off the fraction, so 0.5 gives 127, not 128. The clamp works on the
        // integer, so 1.5 becomes 382 and then 255.
        const int v = int(c * 255.0f);
        return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    // For example, red 1, green 0.5, blue 0 and alpha 1 give 0xFFFF7F00. Pictures keep blue in the
    // higher byte and red in the lowest, so their pixel values can't be used here unchanged.
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Declarations are enough because the structs only name these classes. The shared batch header
// includes this one, so including the class headers here would make a circle.
class KWindowD3D9;
class KGraphicD3D9;
class KBatchD3D9;
class KWindowD3D;
class KGraphicD3D;
class KBatchD3D;

// What the Direct3D 9 and Direct3D 8 renderers do differently, for the
// window, picture and batch templates they share: the device interface's
// types, the calls whose shape differs between the two faces, and the
// prefix of their log lines. Everything else is one body of code.
struct KD3D9Api {
    static constexpr int kVersion = 9;
    static constexpr const char* kPrefix = "D3D9";
    static constexpr const char* kLibrary = "d3d9.dll";
    static constexpr const char* kCreateName = "Direct3DCreate9";
    static constexpr uint32_t kSdkVersion = plat::softgpu::kSdkVersion9;
    // The call that copies a render target into system memory, as logged.
    static constexpr const char* kReadBackCall = "GetRenderTargetData";

    using Runtime = plat::softgpu::Runtime9;
    using CreateFn = plat::softgpu::CreateRuntime9Fn;
    using Device = plat::softgpu::Device9;
    using Texture = plat::softgpu::Texture9;
    using Surface = plat::softgpu::Surface9;
    using VertexBuffer = plat::softgpu::VertexBuffer9;
    using Window = KWindowD3D9;
    using Graphic = KGraphicD3D9;
    using Batch = KBatchD3D9;

    static CreateFn findCreate(const plat::softgpu::RuntimeModule& module) { return module.findCreate9(kCreateName); }
    static void setVertexFormat(Device* d, uint32_t format) { d->setFVF(format); }
    static void setFilter(Device* d, uint32_t stage, uint32_t filter, bool mip) {
        using S = plat::softgpu::SamplerState;
        d->setSamplerState(stage, S::MagFilter, filter);
        d->setSamplerState(stage, S::MinFilter, filter);
        // With mip false the stage keeps the mip filter it had before; it is not switched off.
        if (mip)
            d->setSamplerState(stage, S::MipFilter, filter);
    }
    static void setAddress(Device* d, uint32_t stage, uint32_t address) {
        d->setSamplerState(stage, plat::softgpu::SamplerState::AddressU, address);
        d->setSamplerState(stage, plat::softgpu::SamplerState::AddressV, address);
    }
    static void setStageState(Device* d, uint32_t stage, plat::softgpu::StageState state, uint32_t value) {
        d->setTextureStageState(stage, state, value);
    }
    // A render target keeps the depth surface bound unless it has its own.
    static void bindTarget(Device* d, Surface* target, Surface* depth) {
        d->setRenderTarget(0, target);
        // A null depth therefore leaves the earlier depth surface in use, where the Direct3D 8
        // version passes the null on.
        if (depth)
            d->setDepthStencilSurface(depth);
    }
    static void bindBackBuffer(Device* d, Surface* back, Surface* depth, bool windowHasDepth) {
        if (back)
            d->setRenderTarget(0, back);
        // The flag decides here, not the pointer: a window with depth passes even a null surface
        // on, which unbinds the current one, while a window without depth leaves the binding
        // alone.
        if (windowHasDepth)
            d->setDepthStencilSurface(depth);
    }
    static plat::softgpu::Result createDepthSurface(Device* d, uint32_t w, uint32_t h, plat::softgpu::Format f,
                                                    Surface** out) {
        // The two zeros ask for no multisampling. The true lets the device discard the depth
        // contents once another depth surface is bound, so they can't be relied on after a switch
        // of targets.
        return d->createDepthStencilSurface(w, h, f, 0, 0, true, out);
    }
    static plat::softgpu::Result readBack(Device* d, Surface* from, Surface* to) {
        // Direct3D 9 wants the destination in system memory, with the same size and format as the
        // render target.
        return d->getRenderTargetData(from, to);
    }
    static plat::softgpu::Result getBackBuffer(Device* d, Surface** out) { return d->getBackBuffer(0, 0, out); }
    static void setStream(Device* d, VertexBuffer* buffer, uint32_t stride) {
        // The byte offset is fixed at 0, so a draw that starts further into the buffer has to say
        // so through its start vertex. Direct3D 8 has no offset parameter at all.
        d->setStreamSource(0, buffer, 0, stride);
    }
    static void unbindPixelShader(Device* d) { d->setPixelShader(nullptr); }
};

struct KD3D8Api {
    static constexpr int kVersion = 8;
    static constexpr const char* kPrefix = "D3D8";
    static constexpr const char* kLibrary = "d3d8.dll";
    static constexpr const char* kCreateName = "Direct3DCreate8";
    static constexpr uint32_t kSdkVersion = plat::softgpu::kSdkVersion8;
    static constexpr const char* kReadBackCall = "CopyRects";

    using Runtime = plat::softgpu::Runtime8;
    using CreateFn = plat::softgpu::CreateRuntime8Fn;
    using Device = plat::softgpu::Device8;
    using Texture = plat::softgpu::Texture8;
    using Surface = plat::softgpu::Surface8;
    using VertexBuffer = plat::softgpu::VertexBuffer8;
    using Window = KWindowD3D;
    using Graphic = KGraphicD3D;
    using Batch = KBatchD3D;

    static CreateFn findCreate(const plat::softgpu::RuntimeModule& module) { return module.findCreate8(kCreateName); }
    // Direct3D 8 has no separate call for fixed vertex formats: setVertexShader takes either a
    // format code or a shader handle.
    static void setVertexFormat(Device* d, uint32_t format) { d->setVertexShader(format); }
    static void setFilter(Device* d, uint32_t stage, uint32_t filter, bool mip) {
        using S = plat::softgpu::StageState8;
        // Filters and address modes belong to the texture stage in Direct3D 8, not to a separate
        // sampler.
        d->setTextureStageState(stage, S::MagFilter, filter);
        d->setTextureStageState(stage, S::MinFilter, filter);
        if (mip)
            d->setTextureStageState(stage, S::MipFilter, filter);
    }
    static void setAddress(Device* d, uint32_t stage, uint32_t address) {
        d->setTextureStageState(stage, plat::softgpu::StageState8::AddressU, address);
        d->setTextureStageState(stage, plat::softgpu::StageState8::AddressV, address);
    }
    // The blending stage states carry the same numbers on both faces.
    static void setStageState(Device* d, uint32_t stage, plat::softgpu::StageState state, uint32_t value) {
        // The enums are distinct types, so the state is converted through its number. Filter and
        // address states are not in the shared enum's use here; they go through setFilter and
        // setAddress.
        d->setTextureStageState(stage, plat::softgpu::StageState8(int32_t(state)), value);
    }
    // Target and depth in one call: a target without its own depth surface
    // is drawn without one.
    static void bindTarget(Device* d, Surface* target, Surface* depth) { d->setRenderTarget(target, depth); }
    // The flag is unused because one call sets both surfaces; the parameter keeps the signature
    // equal to the Direct3D 9 one.
    static void bindBackBuffer(Device* d, Surface* back, Surface* depth, bool) { d->setRenderTarget(back, depth); }
    static plat::softgpu::Result createDepthSurface(Device* d, uint32_t w, uint32_t h, plat::softgpu::Format f,
                                                    Surface** out) {
        return d->createDepthStencilSurface(w, h, f, 0, out);
    }
    static plat::softgpu::Result readBack(Device* d, Surface* from, Surface* to) {
        // No rectangle list and a count of 0 copy the whole surface. CopyRects neither stretches
        // nor converts, so both surfaces need the same format.
        return d->copyRects(from, nullptr, 0, to, nullptr);
    }
    static plat::softgpu::Result getBackBuffer(Device* d, Surface** out) {
        return d->getBackBuffer(0, plat::softgpu::BackBufferType::Mono, out);
    }
    static void setStream(Device* d, VertexBuffer* buffer, uint32_t stride) { d->setStreamSource(0, buffer, stride); }
    // Shaders are numeric handles in Direct3D 8, so 0 takes the place of the null pointer.
    static void unbindPixelShader(Device* d) { d->setPixelShader(0); }
};
