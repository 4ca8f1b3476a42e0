// The full reference frame (an opaque 800 x 600 background, 200 alpha-blended
// 64 x 64 sprites and 20 lines of text) on the Direct3D 9 game window,
// flipped and presented to memory: once through the framework's drawing
// context and once straight through the engine's graphics and text face, in
// the same program. The context should add at most 15%.
#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600, kSprite = 64, kSprites = 200, kLines = 20, kPointSize = 16;

// Pixels in the engine's layout (red in the low byte).
struct Scene {
    std::vector<uint32_t> background = std::vector<uint32_t>(size_t(kWidth) * kHeight);
    std::vector<uint32_t> sprite = std::vector<uint32_t>(size_t(kSprite) * kSprite);
    int x[kSprites], y[kSprites];
    std::wstring lines[kLines];

    Scene() {
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < kWidth; ++i)
                background[size_t(j) * kWidth + i] = 0xFF000000u | ((i ^ j) & 255) << 16 | (j & 255) << 8 | (i & 255);
        // A soft disc: transparent corners, an opaque middle, blended rim.
        for (int j = 0; j < kSprite; ++j)
            for (int i = 0; i < kSprite; ++i) {
                const double d = std::hypot(i - 31.5, j - 31.5);
                const int a = d < 24 ? 255 : d < 32 ? int(255 * (32 - d) / 8) : 0;
                sprite[size_t(j) * kSprite + i] = uint32_t(a) << 24 | 0x004080E0u;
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

const Scene& scene() {
    static const Scene s;
    return s;
}

// The window, the process-wide text settings and the context's host for one
// benchmark run.
class Frame : public Quill::GraphicsHost {
public:
    Frame() {
        plat::softgpu::resetAdapter();
        window.reset(KMiscTools::createKWindow(3, 0));
        if (!window || !window->createGameWindow(kWidth, kHeight, 32, true, "graphics benchmark")) {
            window.reset();
            return;
        }
        plat::softgpu::setPresentTarget(nullptr); // to memory, even with a display
        KText::setDefaultEncoding(K_ENC_WIDE);
        // Text draws through a batch of this window's device, gone with it.
        textBatch.reset(KMiscTools::createKBatch());
        KGlyphFace::setTextBatch(textBatch.get());
        const void* printable[] = {Quill::kPrintableChars.c_str()};
        KTrueText::setCharacterSet(1, printable, K_ENC_WIDE);
        Quill::Graphics::SetHost(this);
    }
    ~Frame() {
        Quill::Graphics::SetHost(nullptr);
        KGlyphFace::setTextBatch(nullptr);
        KTrueText::resetCharacterSet();
        KText::resetDefaults();
    }
    int GetWidth() override { return kWidth; }
    int GetHeight() override { return kHeight; }
    KWindow* GetWindow() override { return window.get(); }
    void present() {
        window->flipBackBuffer(false);
        benchmark::DoNotOptimize(plat::softgpu::memoryPresentTarget().pixels().data());
    }
    // Pure white pixels of the last frame: only the text is white, so both
    // programs must report about the same count.
    static double textPixels() {
        double n = 0;
        for (uint32_t p : plat::softgpu::memoryPresentTarget().pixels())
            n += (p & 0xFFFFFFu) == 0xFFFFFFu;
        return n;
    }

    std::unique_ptr<KWindow> window;
    std::unique_ptr<KBatch> textBatch;
};

std::wstring arial() {
    return Quill::GetWindowsFontsFolder() + L"arial.ttf";
}

void BM_GraphicsFrame(benchmark::State& state) {
    const Scene& s = scene();
    Frame frame;
    if (!frame.window) {
        state.SkipWithError("the Direct3D 9 window did not open");
        return;
    }
    {
        Quill::QuillImage background, sprite;
        background.SetBits(s.background.data(), kWidth, kHeight);
        sprite.SetBits(s.sprite.data(), kSprite, kSprite);
        Quill::QuillFont font(arial());
        font.SetPointSize(kPointSize);
        Quill::Graphics g;
        g.SetFont(&font);
        for (auto _ : state) {
            g.DrawImage(&background, 0, 0);
            for (int k = 0; k < kSprites; ++k)
                g.DrawImage(&sprite, s.x[k], s.y[k]);
            for (int k = 0; k < kLines; ++k)
                g.DrawString(s.lines[k], 10, 10 + 28 * k);
            Quill::Graphics::EndRenderTarget();
            frame.present();
        }
        state.counters["textPixels"] = Frame::textPixels();
    }
}
BENCHMARK(BM_GraphicsFrame)->Unit(benchmark::kMicrosecond);

// What a program drawing with the engine alone would call for the same frame.
void BM_EngineFrame(benchmark::State& state) {
    const Scene& s = scene();
    Frame frame;
    if (!frame.window) {
        state.SkipWithError("the Direct3D 9 window did not open");
        return;
    }
    {
        std::unique_ptr<KGraphic> background(KMiscTools::createKGraphic());
        std::unique_ptr<KGraphic> sprite(KMiscTools::createKGraphic());
        background->makePictureFromArray(s.background.data(), kWidth, kHeight, true, false);
        sprite->makePictureFromArray(s.sprite.data(), kSprite, kSprite, true, true);
        // The framework font sizes its face the same way.
        Quill::QuillFont font(arial());
        font.SetPointSize(kPointSize);
        KTextFace* face = font.PrepareText();
        for (auto _ : state) {
            background->setAlphaMode(1);
            background->blitRect(0, 0, kWidth, kHeight, 0, 0);
            sprite->setAlphaMode(1);
            for (int k = 0; k < kSprites; ++k)
                sprite->blitAlphaRect(0, 0, kSprite, kSprite, short(s.x[k]), short(s.y[k]));
            face->setBlitColor(1, 1, 1, 1);
            face->setAlphaMode(1);
            for (int k = 0; k < kLines; ++k)
                face->drawStringFromLeftF(s.lines[k].c_str(), 10, float(10 + 28 * k), 0, 1, K_ENC_WIDE);
            frame.present();
        }
        state.counters["textPixels"] = Frame::textPixels();
    }
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
