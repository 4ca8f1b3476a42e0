/*
 * Checks the WGL-shaped layer against a real OpenGL context on a hidden-size popup window. The
 * fixture builds window, device context, pixel format and rendering context in that order, and
 * each test starts with that context current. Extension calls are fetched by name through entry(),
 * as a game would do it. The test controls and the desktop are state shared by the whole process,
 * so they are reset both before and after each test.
 */
#include "platform/gl/Wgl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

namespace desk = plat::desktop;
namespace pgl = plat::gl;

// A desktop window with an OpenGL context made current, the way the game
// window makes one.
class WglTest : public ::testing::Test {
protected:
    // A machine without a video driver, system window or OpenGL skips the test, while a refusal by
    // the layer itself fails it. The window must exist before its device context, and the pixel
    // format must be set before a context is made from it.
    void SetUp() override {
        if (!desk::videoAvailable())
            GTEST_SKIP() << "no video driver";
        desk::resetDesktop();
        pgl::resetTestControls();
        desk::WindowClass cls;
        cls.name = L"gl";
        cls.procedure = &desk::defaultWindowProc;
        ASSERT_TRUE(desk::registerClass(cls));
        desk::CreateParams p;
        p.className = L"gl";
        p.outerWidth = 32;
        p.outerHeight = 32;
        p.style = desk::Style::Popup;
        p.openGL = true;
        window = desk::createWindow(p);
        dc = pgl::getDC(window);
        if (!dc)
            GTEST_SKIP() << "the window has no system window";
        descriptor.flags = pgl::pfd::kDrawToWindow | pgl::pfd::kSupportOpenGL | pgl::pfd::kDoubleBuffer;
        descriptor.colorBits = 32;
        ASSERT_TRUE(pgl::setPixelFormat(dc, pgl::choosePixelFormat(dc, &descriptor), &descriptor));
        context = pgl::createContext(dc);
        if (!context)
            GTEST_SKIP() << "no OpenGL context here";
        EXPECT_EQ(pgl::currentContext(), nullptr) << "making a context does not make it current";
        ASSERT_TRUE(pgl::makeCurrent(dc, context));
    }
    // GoogleTest calls this even when SetUp skipped or failed half way, so each handle is checked
    // for null. The context goes before the device context it was made from, and the desktop is
    // reset last.
    void TearDown() override {
        if (context)
            pgl::deleteContext(context);
        if (dc)
            pgl::releaseDC(window, dc);
        pgl::resetTestControls();
        desk::resetDesktop();
    }
    // The caller must name the function type that belongs to the entry point, as the cast checks
    // nothing. A missing entry point comes back as null.
    template <class F> F entry(const char* name) { return reinterpret_cast<F>(pgl::getProcAddress(name)); }

    desk::WindowHandle window = nullptr;
    pgl::DeviceContext dc = nullptr;
    pgl::RenderingContext context = nullptr;
    pgl::PixelFormatDescriptor descriptor;
};

TEST_F(WglTest, PixelFormatsAreChosenOnceAndOnlyForOpenGL) {
    pgl::PixelFormatDescriptor gdiOnly;
    gdiOnly.flags = pgl::pfd::kDrawToWindow;
    EXPECT_EQ(pgl::choosePixelFormat(dc, &gdiOnly), 0);
    // SetUp has already given this window its format, so even a plausible index is refused here.
    EXPECT_FALSE(pgl::setPixelFormat(dc, 1, &descriptor)) << "a window's format is set once";
    EXPECT_EQ(pgl::choosePixelFormat(nullptr, &descriptor), 0);
}

TEST_F(WglTest, StringsAndEntryPointsFollowTheTestControls) {
    const std::string real = pgl::getString(GL_EXTENSIONS);
    EXPECT_NE(real.find("WGL_EXT_swap_control"), std::string::npos);
    // The name has to be present at first, or its absence after hiding would prove nothing.
    ASSERT_NE(real.find("GL_ARB_multitexture"), std::string::npos);
    pgl::testControls().hiddenExtensions = {"GL_ARB_multitexture"};
    pgl::testControls().addedExtensions = {"GL_QUILL_test"};
    pgl::testControls().version = "1.1 Test";
    pgl::testControls().maxTextureSize = 0;
    const std::string filtered = pgl::getString(GL_EXTENSIONS);
    // The trailing space ends the match at a list separator, so a longer extension name with the
    // same beginning does not count as a hit.
    EXPECT_EQ(filtered.find("GL_ARB_multitexture "), std::string::npos);
    EXPECT_NE(filtered.find("GL_QUILL_test"), std::string::npos);
    EXPECT_STREQ(pgl::getString(GL_VERSION), "1.1 Test");
    EXPECT_EQ(pgl::getInteger(GL_MAX_TEXTURE_SIZE), 0);

    // Hiding an extension edits the string and leaves its entry points in place; those are taken
    // away separately through missingEntryPoints.
    EXPECT_NE(pgl::getProcAddress("glActiveTextureARB"), nullptr);
    EXPECT_NE(pgl::getProcAddress("wglCreatePbufferARB"), nullptr);
    pgl::testControls().missingEntryPoints = {"wglCreatePbufferARB"};
    EXPECT_EQ(pgl::getProcAddress("wglCreatePbufferARB"), nullptr);

    auto wglStrings = entry<pgl::GetExtensionsStringFn>("wglGetExtensionsStringARB");
    ASSERT_NE(wglStrings, nullptr);
    const std::string wgl = wglStrings(dc);
    for (const char* name : {"WGL_ARB_pbuffer", "WGL_ARB_render_texture", "WGL_ARB_pixel_format"})
        EXPECT_NE(wgl.find(name), std::string::npos) << name;
}

TEST_F(WglTest, APixelBufferDrawsIntoItsOwnFramebufferAndBindsIntoATexture) {
    auto choose = entry<pgl::ChoosePixelFormatArbFn>("wglChoosePixelFormatARB");
    auto create = entry<pgl::CreatePbufferFn>("wglCreatePbufferARB");
    auto getDC = entry<pgl::GetPbufferDCFn>("wglGetPbufferDCARB");
    auto releaseDC = entry<pgl::ReleasePbufferDCFn>("wglReleasePbufferDCARB");
    auto destroy = entry<pgl::DestroyPbufferFn>("wglDestroyPbufferARB");
    auto bind = entry<pgl::BindTexImageFn>("wglBindTexImageARB");
    auto query = entry<pgl::QueryPbufferFn>("wglQueryPbufferARB");
    ASSERT_TRUE(choose && create && getDC && releaseDC && destroy && bind && query);

    // Attribute lists are pairs of key and value, ended by a single 0.
    const int doubleBuffered[] = {
        pgl::wgl::kDrawToPbuffer, 1, pgl::wgl::kSupportOpenGL, 1, pgl::wgl::kDoubleBuffer, 1, 0};
    int formats[2] = {};
    unsigned count = 0;
    // The call succeeds even when no format matches, so a caller must look at the count as well as
    // the return value.
    EXPECT_TRUE(choose(dc, doubleBuffered, nullptr, 2, formats, &count));
    EXPECT_EQ(count, 0u) << "a framebuffer has nothing to swap";
    const int wanted[] = {pgl::wgl::kDrawToPbuffer, 1, pgl::wgl::kSupportOpenGL, 1, pgl::wgl::kAlphaBits, 8, 0};
    ASSERT_TRUE(choose(dc, wanted, nullptr, 2, formats, &count));
    ASSERT_EQ(count, 1u);

    const int attributes[] = {pgl::wgl::kTextureTarget, pgl::wgl::kTexture2D, 0};
    pgl::Pbuffer pb = create(dc, formats[0], 64, 32, attributes);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pgl::livePbufferCount(), 1);
    int value = 0;
    EXPECT_TRUE(query(pb, pgl::wgl::kPbufferWidth, &value));
    EXPECT_EQ(value, 64);
    EXPECT_TRUE(query(pb, pgl::wgl::kPbufferHeight, &value));
    EXPECT_EQ(value, 32);
    EXPECT_TRUE(query(pb, pgl::wgl::kPbufferLost, &value));
    EXPECT_EQ(value, 0);

    pgl::DeviceContext pbDC = getDC(pb);
    pgl::RenderingContext pbContext = pgl::createContext(pbDC);
    ASSERT_NE(pbContext, nullptr);
    // Lists are shared before the new context is first made current, while it holds no objects of
    // its own.
    EXPECT_TRUE(pgl::shareLists(context, pbContext));
    ASSERT_TRUE(pgl::makeCurrent(pbDC, pbContext));
    // The pixel buffer is cleared to red and the window then to blue, so each colour found later
    // tells which framebuffer it came from.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(pgl::makeCurrent(dc, context));
    // The window's own buffer was not drawn into.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null pointer reserves 64 x 32 texels without filling them, so the red read back below can
    // only come from the bind.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_TRUE(bind(pb, pgl::wgl::kFrontLeft));
    std::vector<uint32_t> texels(64 * 32);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Index 16 * 64 + 32 is texel (32, 16), the middle of the image. The bytes lie as R, G, B, A,
    // which a little-endian word reads as 0xAABBGGRR.
    EXPECT_EQ(texels[16 * 64 + 32], 0xFF0000FFu) << "red, opaque";
    uint8_t windowPixel[4] = {};
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, windowPixel);
    // Byte 2 is blue and byte 0 is red: the window still shows its own clear after the bind.
    EXPECT_EQ(windowPixel[2], 255);
    EXPECT_EQ(windowPixel[0], 0);
    glDeleteTextures(1, &texture);

    // Taken down in the reverse order of creation: context, device context, then the buffer they
    // belong to.
    EXPECT_TRUE(pgl::deleteContext(pbContext));
    EXPECT_TRUE(releaseDC(pb, pbDC));
    EXPECT_TRUE(destroy(pb));
    EXPECT_EQ(pgl::livePbufferCount(), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(WglTest, ARefusedDisplayModeLeavesTheDesktopAlone) {
    desk::clearTestOverrides();
    pgl::testControls().refuseDisplayModeChange = true;
    // The same variable is the request and, in changedDisplayMode, the output; that function's
    // return value tells whether a changed mode is in force.
    desk::DisplayMode mode{640, 480, 32, 0};
    EXPECT_FALSE(pgl::changeDisplaySettings(&mode));
    EXPECT_FALSE(desk::changedDisplayMode(mode));
    pgl::resetTestControls();
    EXPECT_TRUE(pgl::changeDisplaySettings(&mode));
    EXPECT_TRUE(desk::changedDisplayMode(mode));
    EXPECT_EQ(desk::desktopWidth(), 640);
    // A null mode gives the desktop its own mode back.
    EXPECT_TRUE(pgl::changeDisplaySettings(nullptr));
    EXPECT_FALSE(desk::changedDisplayMode(mode));
}

} // namespace
