// The reference frame on the software device against SDL2's own software
// renderer and pixman drawing the same frame in the same program: an opaque
// 800 x 600 background and 200 alpha-blended 64 x 64 sprites, presented to
// memory.
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"
#include "platform/softgpu/Runtime9.h"

#include "ReferenceScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace plat::softgpu;
using namespace refscene;

// The field order must match the vertex format set on the device: position, diffuse colour, then
// one pair of texture coordinates, 24 bytes in all.
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// The image may be smaller than its texture: the 800 x 600 background fills only the top left of
// 1024 x 1024, and blit's coordinates stop at its edge. Both formats used here take 4 bytes a
// pixel. The caller releases the texture.
Texture9* upload(Device9* device, const std::vector<Argb>& pixels, int w, int h, int tw, int th, Format format) {
    Texture9* t = nullptr;
    device->createTexture(uint32_t(tw), uint32_t(th), 1, 0, format, Pool::Managed, &t);
    LockedRect lr;
    t->lockRect(0, &lr, nullptr, lockflag::kDiscard);
    // Rows are copied one at a time because the pitch follows the texture's width, not the
    // image's: a background row has 3200 bytes, a 1024-pixel texture row at least 4096.
    for (int j = 0; j < h; ++j)
        std::memcpy(static_cast<uint8_t*>(lr.bits) + size_t(j) * lr.pitch, pixels.data() + size_t(j) * w,
                    size_t(w) * 4);
    t->unlockRect(0);
    return t;
}

// As the engine's graphic blits: a strip at world (x - 0.5, 0.5 - y).
void blit(Device9* device, float tw, float th, int w, int h, int dx, int dy) {
    // A 64 x 64 sprite at (10, 20) spans x 9.5 to 73.5 and y -19.5 to -83.5. The half pixel puts
    // texel centres on pixel centres under Direct3D 9's rules, so the picture is copied one to
    // one.
    const float l = float(dx) - 0.5f, r = l + float(w), t = 0.5f - float(dy), b = t - float(h);
    // Strip order is top left, top right, bottom left, bottom right. White vertices leave the
    // texture's colours unchanged, and the background's right edge reads u = 800 / 1024 = 0.78125.
    const Vertex quad[4] = {{l, t, 0, 0xFFFFFFFFu, 0, 0},
                            {r, t, 0, 0xFFFFFFFFu, float(w) / tw, 0},
                            {l, b, 0, 0xFFFFFFFFu, 0, float(h) / th},
                            {r, b, 0, 0xFFFFFFFFu, float(w) / tw, float(h) / th}};
    device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex));
}

void BM_SoftGpuFrame(benchmark::State& state) {
    resetAdapter();
    const Scene& s = scene();
    auto module = RuntimeModule::open("d3d9.dll");
    Runtime9* runtime = module->findCreate9("Direct3DCreate9")(kSdkVersion9);
    PresentParameters p;
    p.backBufferWidth = kWidth;
    p.backBufferHeight = kHeight;
    p.backBufferFormat = Format::X8R8G8B8;
    // Presents without waiting for a display refresh, which would otherwise be counted in the
    // frame time.
    p.presentationInterval = presentinterval::kImmediate;
    Device9* device = nullptr;
    runtime->createDevice(0, DeviceType::Hardware, nullptr, createflag::kHardwareVertexProcessing, &p, &device);
    // The vertices carry no normals, so lighting is off and their own colour is used. With every z
    // at 0, the order of drawing alone decides what lies on top.
    device->setRenderState(RenderState::Lighting, 0);
    device->setRenderState(RenderState::CullMode, uint32_t(Cull::None));
    device->setRenderState(RenderState::ZEnable, 0);
    device->setTextureStageState(0, StageState::AlphaOp, uint32_t(StageOp::Modulate));
    device->setSamplerState(0, SamplerState::AddressU, uint32_t(Address::Clamp));
    device->setSamplerState(0, SamplerState::AddressV, uint32_t(Address::Clamp));
    Matrix projection, view;
    // View and projection together map the 800 x 600 world to clip space: x = 0 moves to -400 and
    // scales to -1, x = 800 to 1; y = 0 moves to 300 and scales to 1, the top edge.
    projection.m[0] = 2.0f / kWidth;
    projection.m[5] = 2.0f / kHeight;
    view.m[12] = -kWidth / 2;
    view.m[13] = kHeight / 2;
    device->setTransform(TransformKind::Projection, projection);
    device->setTransform(TransformKind::View, view);
    device->setFVF(0x142);
    Texture9* background = upload(device, s.background, kWidth, kHeight, 1024, 1024, Format::X8R8G8B8);
    Texture9* sprite = upload(device, s.sprite, kSprite, kSprite, kSprite, kSprite, Format::A8R8G8B8);
    for (auto _ : state) {
        device->beginScene();
        device->setTexture(0, background);
        // Has to be set again each frame, since the sprites of the previous one left blending on.
        device->setRenderState(RenderState::AlphaBlendEnable, 0);
        blit(device, 1024, 1024, kWidth, kHeight, 0, 0);
        device->setTexture(0, sprite);
        device->setRenderState(RenderState::AlphaBlendEnable, 1);
        device->setRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
        device->setRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
        for (int k = 0; k < kSprites; ++k)
            blit(device, kSprite, kSprite, kSprite, kSprite, s.x[k], s.y[k]);
        device->endScene();
        device->present();
        benchmark::DoNotOptimize(memoryPresentTarget().pixels().data());
    }
    // The textures go before the device that made them, and the device before its runtime.
    background->release();
    sprite->release();
    device->release();
    runtime->release();
}
BENCHMARK(BM_SoftGpuFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// The name must be the one the benchmark is registered under above.
int main(int argc, char** argv) {
    return refscene::runWithPeers(argc, argv, "BM_SoftGpuFrame");
}
