#pragma once

// A Direct3D 9 game window on the software device, opened headless through
// the renderer factory, with the engine log sent to a file the test reads
// and helpers that read back the drawn pixels.

#include "engine/graphics/KGraphicD3D9.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowD3D9.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/Window.h"
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"
#include "platform/system/Clock.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace d3d9test {

namespace sg = plat::softgpu;
namespace desk = plat::desktop;

class LogFile {
public:
    LogFile() { KMiscTools::openLogFile(m_dir.file("log.txt").c_str(), "d3d9", "test"); }
    std::string text() const { return testsupport::readFile(m_dir.file("log.txt")); }
    bool contains(const std::string& s) const { return text().find(s) != std::string::npos; }
    size_t count(const std::string& s) const {
        const std::string log = text();
        size_t n = 0;
        for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1))
            ++n;
        return n;
    }
    // Where the line appears after position from, npos when it does not.
    size_t find(const std::string& s, size_t from = 0) const { return text().find(s, from); }

private:
    testsupport::TempFolder m_dir;
};

class D3D9Test : public ::testing::Test {
protected:
    void SetUp() override {
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::setTestDesktopSize(1024, 768);
        desk::setTestDpi(96);
        desk::setTestRefreshRate(60);
        desk::clearKeyState();
        plat::useVirtualClock(true);
        sg::resetAdapter();
        sg::memoryPresentTarget().reset();
        log = std::make_unique<LogFile>();
    }
    void TearDown() override {
        window.reset();
        sg::resetAdapter();
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::clearKeyState();
        desk::clipCursor(nullptr);
        plat::useVirtualClock(false);
    }

    // A game window made through the factory, so the graphics and batches
    // it makes are the Direct3D 9 ones. Null when creation failed.
    KWindowD3D9* open(int w = 32, int h = 32, bool windowed = true, bool correction = false) {
        window.reset(static_cast<KWindowD3D9*>(KMiscTools::createKWindow(3, 0)));
        window->setAspectCorrection(correction);
        if (!window->createGameWindow(w, h, 32, windowed, "Quillmarsh")) {
            window.reset();
            return nullptr;
        }
        return window.get();
    }

    static std::unique_ptr<KGraphicD3D9> picture() {
        return std::unique_ptr<KGraphicD3D9>(static_cast<KGraphicD3D9*>(KMiscTools::createKGraphic()));
    }

    // The drawn game picture as 0xAARRGGBB values, top row first.
    std::vector<uint32_t> capture() {
        KImage image;
        EXPECT_TRUE(window->getBackBufferAsImage(0, 0, &image));
        std::vector<uint32_t> out;
        if (!image.getPixels())
            return out;
        captureWidth = image.getWidth();
        for (int i = 0; i < image.getWidth() * image.getHeight(); ++i) {
            const uint32_t p = image.getPixels()[i];
            out.push_back((p & 0xFF00FF00u) | (p & 0xFFu) << 16 | ((p >> 16) & 0xFFu));
        }
        return out;
    }
    uint32_t at(const std::vector<uint32_t>& pixels, int x, int y) const {
        return pixels[size_t(y) * captureWidth + x] & 0xFFFFFFu;
    }
    // Clears the game picture to an opaque colour (0xRRGGBB).
    void clearTo(uint32_t rgb) {
        window->setClearColor(float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255, 1);
        window->setWorldView(0, 0, 0, 1, true);
    }

    std::unique_ptr<LogFile> log;
    std::unique_ptr<KWindowD3D9> window;
    int captureWidth = 0;
};

// A picture's pixels in the image layout from 0xAARRGGBB values.
inline std::vector<uint32_t> imagePixels(const std::vector<uint32_t>& argb) {
    std::vector<uint32_t> out;
    for (uint32_t p : argb)
        out.push_back((p & 0xFF00FF00u) | (p & 0xFFu) << 16 | ((p >> 16) & 0xFFu));
    return out;
}

} // namespace d3d9test
