// The reference frame without text, drawn the way the game draws it: an
// opaque 800 x 600 background and 200 alpha-blended 64 x 64 sprites through
// KGraphic on a game window, flipped and presented: on the Direct3D 9 window
// over the software device (argument 3, presented to memory) and on the
// OpenGL window (argument 1, Mesa); beside them the same frame drawn by
// SDL2's own software renderer and composed with pixman in the same program.
// Goal: the software device at most as slow as pixman. The run ends with
// the software device's time as a multiple of each peer's.
#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "platform/desktop/Window.h"
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"

#include "ReferenceScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace refscene;

void BM_KGraphicFrame(benchmark::State& state) {
    plat::softgpu::resetAdapter();
    const Scene& s = scene();
    const int renderer = int(state.range(0));
    std::unique_ptr<KWindow> window(KMiscTools::createKWindow(renderer, 0));
    if (!window || !window->createGameWindow(kWidth, kHeight, 32, true, "frame benchmark")) {
        state.SkipWithError(renderer == 1 ? "the OpenGL window did not open" : "the Direct3D 9 window did not open");
        return;
    }
    plat::softgpu::setPresentTarget(nullptr); // to memory, even with a display
    const std::vector<uint32_t> backgroundPixels = toImageLayout(s.background);
    const std::vector<uint32_t> spritePixels = toImageLayout(s.sprite);
    std::unique_ptr<KGraphic> background(KMiscTools::createKGraphic());
    std::unique_ptr<KGraphic> sprite(KMiscTools::createKGraphic());
    background->makePictureFromArray(backgroundPixels.data(), kWidth, kHeight, true, false);
    sprite->makePictureFromArray(spritePixels.data(), kSprite, kSprite, true, true);
    sprite->setAlphaMode(1);
    for (auto _ : state) {
        background->blitRect(0, 0, kWidth, kHeight, 0, 0);
        for (int k = 0; k < kSprites; ++k)
            sprite->blitAlphaRect(0, 0, kSprite, kSprite, short(s.x[k]), short(s.y[k]));
        window->flipBackBuffer(false);
        benchmark::DoNotOptimize(plat::softgpu::memoryPresentTarget().pixels().data());
    }
    sprite.reset();
    background.reset();
    window.reset();
}
BENCHMARK(BM_KGraphicFrame)->ArgName("renderer")->Arg(3)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return refscene::runWithPeers(argc, argv, "BM_KGraphicFrame/renderer:3");
}
