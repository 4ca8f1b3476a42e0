#pragma once

// A 64 x 64 Direct3D 9 game window on the software device with the
// framework's drawing context on it, as the application sets them up: the
// context's host is this fixture, text draws through a batch of this
// window's device, and text without an encoding is wide text. Pixel tests of
// the framework's drawing and widgets derive from it.

#include "engine/graphics/KBatch.h"
#include "engine/text/KText.h"
#include "engine/text/KTrueText.h"
#include "engine/window/D3D9Fixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/FrameworkGlobals.h"

#include <memory>
#include <vector>

namespace testsupport {

class ScreenPixelTest : public d3d9test::D3D9Test, public Quill::GraphicsHost {
protected:
    explicit ScreenPixelTest(uint32_t background = 0x000000) : m_background(background) {}

    void SetUp() override {
        D3D9Test::SetUp();
        ASSERT_NE(open(64, 64), nullptr);
        clearTo(m_background);
        Quill::Graphics::SetHost(this);
        screen = std::make_unique<Quill::Graphics>();
        textBatch.reset(KMiscTools::createKBatch());
        KGlyphFace::setTextBatch(textBatch.get());
        KText::setDefaultEncoding(K_ENC_WIDE);
        const void* printable[] = {Quill::kPrintableChars.c_str()};
        KTrueText::setCharacterSet(1, printable, K_ENC_WIDE);
    }
    void TearDown() override {
        Quill::Graphics::EndRenderTarget();
        screen.reset();
        images.clear();
        Quill::Graphics::SetHost(nullptr);
        KGlyphFace::setTextBatch(nullptr);
        textBatch.reset();
        KText::resetDefaults();
        KTrueText::resetCharacterSet();
        D3D9Test::TearDown();
    }
    int GetWidth() override { return 64; }
    int GetHeight() override { return 64; }
    KWindow* GetWindow() override { return window.get(); }

    // A picture of one opaque colour (0xRRGGBB), kept until the test ends.
    Quill::QuillImage* solid(int w, int h, uint32_t rgb) {
        const uint32_t pixel = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
        std::vector<uint32_t> pixels(size_t(w) * h, pixel);
        images.push_back(std::make_unique<Quill::QuillImage>());
        images.back()->SetBits(pixels.data(), w, h);
        return images.back().get();
    }

    std::unique_ptr<KBatch> textBatch;
    std::unique_ptr<Quill::Graphics> screen;
    std::vector<std::unique_ptr<Quill::QuillImage>> images;

private:
    uint32_t m_background;
};

} // namespace testsupport
