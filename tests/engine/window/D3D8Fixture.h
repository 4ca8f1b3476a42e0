#pragma once

// A Direct3D 8 game window on the software device, opened headless through
// the renderer factory (code 0), beside the Direct3D 9 fixture's set-up so
// that a test can draw the same things on both.

#include "engine/graphics/KGraphicD3D.h"
#include "engine/window/KWindowD3D.h"
#include "tests/engine/window/D3D9Fixture.h"

namespace d3d8test {

using namespace d3d9test;

// The drawn game picture of a window as 0xAARRGGBB values, top row first.
template <class Window> std::vector<uint32_t> captureOf(Window* window, int* width = nullptr) {
    KImage image;
    EXPECT_TRUE(window->getBackBufferAsImage(0, 0, &image));
    std::vector<uint32_t> out;
    if (width)
        *width = image.getWidth();
    if (image.getPixels())
        out = imagePixels(
            std::vector<uint32_t>(image.getPixels(), image.getPixels() + image.getWidth() * image.getHeight()));
    return out;
}

class D3D8Test : public D3D9Test {
protected:
    void TearDown() override {
        window8.reset();
        D3D9Test::TearDown();
    }

    // A game window made through the factory, so the graphics and batches
    // it makes are the Direct3D 8 ones. Null when creation failed.
    KWindowD3D* open8(int w = 32, int h = 32, bool windowed = true, bool depth = false) {
        window8.reset(static_cast<KWindowD3D*>(KMiscTools::createKWindow(0, depth ? 1 : 0)));
        if (!window8->createGameWindow(w, h, 32, windowed, "Quillmarsh")) {
            window8.reset();
            return nullptr;
        }
        return window8.get();
    }

    static std::unique_ptr<KGraphicD3D> picture8() {
        return std::unique_ptr<KGraphicD3D>(static_cast<KGraphicD3D*>(KMiscTools::createKGraphic()));
    }

    // Clears the game picture to an opaque colour (0xRRGGBB).
    void clearTo8(uint32_t rgb) {
        window8->setClearColor(float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255,
                               1);
        window8->setWorldView(0, 0, 0, 1, true);
    }

    // The device's back buffer (released by the caller).
    plat::softgpu::Surface8* backBuffer8() {
        plat::softgpu::Surface8* s = nullptr;
        EXPECT_EQ(window8->getDevice()->getBackBuffer(0, plat::softgpu::BackBufferType::Mono, &s),
                  plat::softgpu::result::kOk);
        return s;
    }

    std::unique_ptr<KWindowD3D> window8;
};

} // namespace d3d8test
