#pragma once

// The reference frame every drawing benchmark draws: an opaque 800 x 600
// background, 200 alpha-blended 64 x 64 sprites at fixed places and 20 lines
// of text; the frame without text through KGraphic on a game window; and the
// same frame drawn by the peers the benchmarks compare against: SDL2's own
// software renderer, and pixman, the compositing library a Linux program
// would draw such a frame with (benchmarks only).

#include "PeerRatio.h"
#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#ifdef QUILL_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace refscene {

constexpr int kWidth = 800, kHeight = 600, kSprite = 64, kSprites = 200, kLines = 20;

// Pixels as 0xAARRGGBB.
struct Scene {
    std::vector<uint32_t> background = std::vector<uint32_t>(size_t(kWidth) * kHeight);
    std::vector<uint32_t> sprite = std::vector<uint32_t>(size_t(kSprite) * kSprite);
    int x[kSprites], y[kSprites];
    std::wstring lines[kLines];

    Scene() {
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < kWidth; ++i)
                background[size_t(j) * kWidth + i] = 0xFF000000u | (i & 255) << 16 | (j & 255) << 8 | ((i ^ j) & 255);
        // A soft disc: transparent corners, an opaque middle, blended rim.
        for (int j = 0; j < kSprite; ++j)
            for (int i = 0; i < kSprite; ++i) {
                const double d = std::hypot(i - 31.5, j - 31.5);
                const int a = d < 24 ? 255 : d < 32 ? int(255 * (32 - d) / 8) : 0;
                sprite[size_t(j) * kSprite + i] = uint32_t(a) << 24 | 0x00E08040u;
            }
        uint32_t seed = 12345;
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (int k = 0; k < kSprites; ++k) {
            x[k] = int(next() % (kWidth - kSprite));
            y[k] = int(next() % (kHeight - kSprite));
        }
        for (int k = 0; k < kLines; ++k)
            lines[k] = L"Order " + std::to_wstring(k + 1) + L": two burgers, fries and a lemonade for table four";
    }
};

inline const Scene& scene() {
    static const Scene s;
    return s;
}

// The engine's pixel layout: red in the low byte.
inline std::vector<uint32_t> toImageLayout(const std::vector<uint32_t>& argb) {
    std::vector<uint32_t> out(argb.size());
    for (size_t i = 0; i < argb.size(); ++i)
        out[i] = (argb[i] & 0xFF00FF00u) | (argb[i] & 0xFFu) << 16 | ((argb[i] >> 16) & 0xFFu);
    return out;
}

// The frame without text drawn the way the game draws it, through KGraphic
// on a game window, flipped and presented: on the Direct3D 9 window over the
// software device (argument 3, presented to memory) or on the OpenGL window
// (argument 1, Mesa).
inline void BM_KGraphicFrame(benchmark::State& state) {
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

// The frame without text through SDL2's software renderer, copied out of
// its surface as a present to memory would.
inline void BM_Sdl2SoftwareFrame(benchmark::State& state) {
    const Scene& s = scene();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        SDL_FreeSurface(surface);
        return;
    }
    auto texture = [&](const std::vector<uint32_t>& pixels, int w, int h) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        return t;
    };
    SDL_Texture* background = texture(s.background, kWidth, kHeight);
    SDL_Texture* sprite = texture(s.sprite, kSprite, kSprite);
    SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    std::vector<uint32_t> frame(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        for (int k = 0; k < kSprites; ++k) {
            const SDL_Rect dst{s.x[k], s.y[k], kSprite, kSprite};
            SDL_RenderCopy(renderer, sprite, nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        for (int j = 0; j < kHeight; ++j)
            std::memcpy(frame.data() + size_t(j) * kWidth,
                        static_cast<uint8_t*>(surface->pixels) + size_t(j) * surface->pitch, size_t(kWidth) * 4);
        benchmark::DoNotOptimize(frame.data());
    }
    SDL_DestroyTexture(background);
    SDL_DestroyTexture(sprite);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

#ifdef QUILL_HAVE_PIXMAN
// The frame without text composed with pixman: the background copied, each
// sprite composited over it (pixman keeps colours premultiplied by alpha, so
// the sprite is converted once, as a texture upload would), then copied out
// as a present to memory would.
inline void BM_PixmanFrame(benchmark::State& state) {
    const Scene& s = scene();
    std::vector<uint32_t> background = s.background;
    std::vector<uint32_t> sprite(s.sprite.size());
    for (size_t i = 0; i < sprite.size(); ++i) {
        const uint32_t p = s.sprite[i], a = p >> 24;
        auto channel = [&](int shift) { return ((p >> shift & 255) * a + 127) / 255 << shift; };
        sprite[i] = a << 24 | channel(16) | channel(8) | channel(0);
    }
    std::vector<uint32_t> target(size_t(kWidth) * kHeight), frame(size_t(kWidth) * kHeight);
    pixman_image_t* back = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, background.data(), kWidth * 4);
    pixman_image_t* disc = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, sprite.data(), kSprite * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        for (int k = 0; k < kSprites; ++k)
            pixman_image_composite32(PIXMAN_OP_OVER, disc, nullptr, dst, 0, 0, 0, 0, s.x[k], s.y[k], kSprite, kSprite);
        std::memcpy(frame.data(), target.data(), frame.size() * 4);
        benchmark::DoNotOptimize(frame.data());
    }
    pixman_image_unref(dst);
    pixman_image_unref(disc);
    pixman_image_unref(back);
}
#endif

// The body of main: registers the peers after the program's own frame
// benchmarks, runs them all and ends with `ours` as a multiple of each peer.
inline int runWithPeers(int argc, char** argv, const char* ours) {
    peerratio::Reporter reporter;
    benchmark::RegisterBenchmark("BM_Sdl2SoftwareFrame", BM_Sdl2SoftwareFrame)->Unit(benchmark::kMicrosecond);
    reporter.compare(ours, "BM_Sdl2SoftwareFrame");
#ifdef QUILL_HAVE_PIXMAN
    benchmark::RegisterBenchmark("BM_PixmanFrame", BM_PixmanFrame)->Unit(benchmark::kMicrosecond);
    reporter.compare(ours, "BM_PixmanFrame");
#endif
    return peerratio::run(argc, argv, reporter);
}

} // namespace refscene
