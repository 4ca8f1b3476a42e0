#pragma once

// An OpenGL game window on Mesa's software rasteriser, opened through the
// renderer factory (code 1) under SDL's offscreen driver, with the engine
// log sent to a file the test reads and helpers that read back the drawn
// pixels. Tests skip when no OpenGL context can be made here.

#include "engine/graphics/KBatchGL.h"
#include "engine/graphics/KGraphicGL.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowGL.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/Window.h"
#include "platform/gl/Wgl.h"
#include "platform/system/Clock.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace gltest {

namespace desk = plat::desktop;
namespace pgl = plat::gl;

class LogFile {
public:
    LogFile() { KMiscTools::openLogFile(m_dir.file("log.txt").c_str(), "opengl", "test"); }
    std::string text() const { return testsupport::readFile(m_dir.file("log.txt")); }
    bool contains(const std::string& s) const { return text().find(s) != std::string::npos; }
    size_t count(const std::string& s) const {
        const std::string log = text();
        size_t n = 0;
        for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1))
            ++n;
        return n;
    }
    size_t find(const std::string& s, size_t from = 0) const { return text().find(s, from); }
    std::string folder() const { return m_dir.path(); }

private:
    testsupport::TempFolder m_dir;
};

// 0xRRGGBB from its parts, for readable expectations.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r << 16 | g << 8 | b;
}
// A picture pixel (alpha << 24 | blue << 16 | green << 8 | red).
constexpr uint32_t pixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return a << 24 | b << 16 | g << 8 | r;
}

class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desk::videoAvailable())
            GTEST_SKIP() << "no video driver";
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::setTestDesktopSize(1024, 768);
        desk::setTestDpi(96);
        desk::setTestRefreshRate(60);
        desk::clearKeyState();
        pgl::resetTestControls();
        plat::useVirtualClock(true);
        log = std::make_unique<LogFile>();
    }
    void TearDown() override {
        pictures.clear();
        window.reset();
        pgl::resetTestControls();
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::clearKeyState();
        desk::clipCursor(nullptr);
        plat::useVirtualClock(false);
    }

    // A game window made through the factory; null when creation failed.
    KWindowGL* open(int w = 64, int h = 48, bool windowed = true, bool correction = false, int depth = 32) {
        window.reset();
        window.reset(static_cast<KWindowGL*>(KMiscTools::createKWindow(1, 0)));
        window->setAspectCorrection(correction);
        if (!window->createGameWindow(w, h, depth, windowed, "Quillmarsh")) {
            window.reset();
            return nullptr;
        }
        return window.get();
    }
    KGraphicGL* picture() {
        pictures.emplace_back(static_cast<KGraphicGL*>(KMiscTools::createKGraphic()));
        return pictures.back().get();
    }
    // A picture of w x h pixels from a function of (x, y); the pixels live
    // as long as the test.
    template <class F> KGraphicGL* pictureOf(int w, int h, F f, bool alpha = true) {
        arrays.emplace_back(size_t(w) * size_t(h));
        std::vector<uint32_t>& a = arrays.back();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                a[size_t(y) * w + x] = f(x, y);
        KGraphicGL* g = picture();
        EXPECT_TRUE(g->makePictureFromArray(a.data(), w, h, true, alpha));
        return g;
    }
    KGraphicGL* solid(int w, int h, uint32_t p) {
        return pictureOf(w, h, [p](int, int) { return p; });
    }

    // The drawn game picture; at() answers 0xRRGGBB.
    void capture() {
        image.freePixels();
        ASSERT_TRUE(window->getBackBufferAsImage(&image));
    }
    uint32_t at(int x, int y) const {
        const uint32_t p = image.getPixels()[size_t(y) * image.getWidth() + x];
        return (p & 255) << 16 | (p & 0xFF00) | ((p >> 16) & 255);
    }
    void clearTo(uint32_t colour) {
        window->setClearColor(float((colour >> 16) & 255) / 255, float((colour >> 8) & 255) / 255,
                              float(colour & 255) / 255, 1);
        window->setWorldView(0, 0, 0, 1, true);
    }

    std::unique_ptr<LogFile> log;
    std::unique_ptr<KWindowGL> window;
    std::list<std::unique_ptr<KGraphicGL>> pictures;
    std::list<std::vector<uint32_t>> arrays;
    KImage image;
};

// Skips the test when the window cannot be opened on this machine.
#define OPEN_GL_WINDOW(...)                                                                                            \
    do {                                                                                                               \
        if (!open(__VA_ARGS__))                                                                                        \
            GTEST_SKIP() << "no OpenGL context here:\n" << log->text();                                                \
    } while (0)

} // namespace gltest
