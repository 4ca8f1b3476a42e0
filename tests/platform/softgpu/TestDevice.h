#pragma once

#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"
#include "platform/softgpu/Runtime9.h"

#include <gtest/gtest.h>

#include <vector>

// A small device set up the way the engine's window leaves it for 2D
// drawing, with helpers that draw the way its graphics do.
namespace softgpu_test {

using namespace plat::softgpu;

struct Vertex142 { // position, diffuse, one texture set
    float x, y, z;
    uint32_t color;
    float u, v;
};
struct Vertex144 { // screen position, diffuse, one texture set
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
struct Vertex242 { // position, diffuse, two texture sets
    float x, y, z;
    uint32_t color;
    float u0, v0, u1, v1;
};

inline Runtime9* openRuntime() {
    auto module = RuntimeModule::open("d3d9.dll");
    if (!module)
        return nullptr;
    CreateRuntime9Fn create = module->findCreate9("Direct3DCreate9");
    return create ? create(kSdkVersion9) : nullptr;
}

inline PresentParameters windowedParams(uint32_t w, uint32_t h, Format format = Format::X8R8G8B8) {
    PresentParameters p;
    p.backBufferWidth = w;
    p.backBufferHeight = h;
    p.backBufferFormat = format;
    p.windowed = true;
    p.presentationInterval = presentinterval::kImmediate;
    return p;
}

// Sets how many draw workers devices use while it lives: 0 draws all on
// the calling thread, whose counts rasterStats() gives.
class DrawWorkersInUse {
public:
    explicit DrawWorkersInUse(int count) { useDrawWorkers(count); }
    ~DrawWorkersInUse() { useDrawWorkers(-1); }
    DrawWorkersInUse(const DrawWorkersInUse&) = delete;
    DrawWorkersInUse& operator=(const DrawWorkersInUse&) = delete;
};

class TestDevice {
public:
    explicit TestDevice(uint32_t w = 32, uint32_t h = 32, Format format = Format::X8R8G8B8) : width(w), height(h) {
        resetAdapter();
        memoryPresentTarget().reset();
        runtime = openRuntime();
        PresentParameters p = windowedParams(w, h, format);
        EXPECT_EQ(
            runtime->createDevice(0, DeviceType::Hardware, nullptr, createflag::kHardwareVertexProcessing, &p, &device),
            result::kOk);
        setDefault2DStates();
        set2DView(w, h);
        device->beginScene();
    }
    ~TestDevice() {
        if (device)
            device->release();
        runtime->release();
        resetAdapter();
    }

    // The states the window sets after creation and after every reset.
    void setDefault2DStates() {
        device->setRenderState(RenderState::AlphaBlendEnable, 0);
        device->setRenderState(RenderState::Lighting, 0);
        device->setRenderState(RenderState::ZEnable, 0);
        device->setRenderState(RenderState::ZWriteEnable, 0);
        device->setRenderState(RenderState::CullMode, uint32_t(Cull::None));
        device->setTextureStageState(0, StageState::AlphaOp, uint32_t(StageOp::Modulate));
        device->setTextureStageState(0, StageState::AlphaArg1, uint32_t(StageArg::Texture));
        device->setTextureStageState(0, StageState::AlphaArg2, uint32_t(StageArg::Current));
    }

    // Projection and view of a w x h target, world y pointing up: the
    // target pixel (x, y) is the world point (x, -y).
    void set2DView(uint32_t w, uint32_t h) {
        Matrix projection, view;
        projection.m[0] = 2.0f / float(w);
        projection.m[5] = 2.0f / float(h);
        view.m[12] = -float(w / 2);
        view.m[13] = float(h / 2);
        device->setTransform(TransformKind::Projection, projection);
        device->setTransform(TransformKind::View, view);
    }

    void clear(Argb color) { device->clear(0, nullptr, clearflag::kTarget, color, 1.0f, 0); }

    void setBlend(bool on, Blend src = Blend::SrcAlpha, Blend dst = Blend::InvSrcAlpha) {
        device->setRenderState(RenderState::AlphaBlendEnable, on ? 1 : 0);
        device->setRenderState(RenderState::SrcBlend, uint32_t(src));
        device->setRenderState(RenderState::DestBlend, uint32_t(dst));
    }

    void setSampling(Filter f, Address a, uint32_t stage = 0) {
        device->setSamplerState(stage, SamplerState::MagFilter, uint32_t(f));
        device->setSamplerState(stage, SamplerState::MinFilter, uint32_t(f));
        device->setSamplerState(stage, SamplerState::AddressU, uint32_t(a));
        device->setSamplerState(stage, SamplerState::AddressV, uint32_t(a));
    }

    // A managed texture of the given size holding the pixels.
    Texture9* makeTexture(uint32_t w, uint32_t h, const std::vector<Argb>& pixels, Format f = Format::A8R8G8B8) {
        Texture9* t = nullptr;
        EXPECT_EQ(device->createTexture(w, h, 1, 0, f, Pool::Managed, &t), result::kOk);
        LockedRect lr;
        EXPECT_EQ(t->lockRect(0, &lr, nullptr, 0), result::kOk);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                encodePixel(f, pixels[y * w + x], static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * bytesPerPixel(f));
        t->unlockRect(0);
        return t;
    }

    // Copies the source rectangle to (dx, dy) the way the engine's graphic
    // blits: the quad's corners sit half a pixel up and left of the pixel
    // grid, so that texel centres meet pixel centres.
    void blit(Texture9* t, float x1, float y1, float x2, float y2, float dx, float dy, bool flipX = false,
              uint32_t color = 0xFFFFFFFFu) {
        SurfaceDesc d;
        t->getLevelDesc(0, &d);
        const float tw = float(d.width), th = float(d.height);
        float left = dx - 0.5f, right = left + (x2 - x1), top = 0.5f - dy, bottom = top - (y2 - y1);
        if (flipX)
            std::swap(left, right);
        const Vertex142 quad[4] = {{left, top, 0, color, x1 / tw, y1 / th},
                                   {right, top, 0, color, x2 / tw, y1 / th},
                                   {left, bottom, 0, color, x1 / tw, y2 / th},
                                   {right, bottom, 0, color, x2 / tw, y2 / th}};
        device->setTexture(0, t);
        device->setFVF(0x142);
        device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex142));
    }

    // An untextured rectangle in screen coordinates.
    void fill(float x1, float y1, float x2, float y2, Argb color) {
        const Vertex144 quad[4] = {{x1, y1, 0, 1, color, 0, 0},
                                   {x2, y1, 0, 1, color, 0, 0},
                                   {x1, y2, 0, 1, color, 0, 0},
                                   {x2, y2, 0, 1, color, 0, 0}};
        device->setTexture(0, nullptr);
        device->setFVF(0x144);
        device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex144));
    }

    // The pixels of a render target, read back the way the window does.
    std::vector<Argb> readBack(Surface9* target = nullptr) {
        Surface9* source = target;
        if (!source)
            device->getBackBuffer(0, 0, &source);
        SurfaceDesc d;
        source->getDesc(&d);
        Texture9* copy = nullptr;
        EXPECT_EQ(device->createTexture(d.width, d.height, 1, 0, d.format, Pool::SystemMemory, &copy), result::kOk);
        Surface9* level = nullptr;
        copy->getSurfaceLevel(0, &level);
        EXPECT_EQ(device->getRenderTargetData(source, level), result::kOk);
        LockedRect lr;
        EXPECT_EQ(level->lockRect(&lr, nullptr, lockflag::kReadOnly), result::kOk);
        std::vector<Argb> out(size_t(d.width) * d.height);
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x)
                out[y * d.width + x] =
                    decodePixel(d.format, static_cast<uint8_t*>(lr.bits) + y * lr.pitch + x * bytesPerPixel(d.format));
        level->unlockRect();
        level->release();
        copy->release();
        if (!target)
            source->release();
        return out;
    }

    Argb pixel(int x, int y) { return readBack()[size_t(y) * width + x]; }

    uint32_t width, height;
    Runtime9* runtime = nullptr;
    Device9* device = nullptr;
};

} // namespace softgpu_test
