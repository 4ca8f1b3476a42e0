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

#include "ReferenceScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace refscene;

constexpr int kPointSize = 16;

// The scene's pictures in the engine's layout (red in the low byte).
struct ImageScene {
    std::vector<uint32_t> background = toImageLayout(scene().background);
    std::vector<uint32_t> sprite = toImageLayout(scene().sprite);
};

const ImageScene& imageScene() {
    static const ImageScene s;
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
        background.SetBits(imageScene().background.data(), kWidth, kHeight);
        sprite.SetBits(imageScene().sprite.data(), kSprite, kSprite);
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
        background->makePictureFromArray(imageScene().background.data(), kWidth, kHeight, true, false);
        sprite->makePictureFromArray(imageScene().sprite.data(), kSprite, kSprite, true, true);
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
