#pragma once

// OpenGL for the engine's OpenGL renderer: the fixed-function OpenGL 1.x
// headers, and the window-system calls the renderer makes around them
// (pixel formats, rendering contexts, buffer swaps, entry-point lookup,
// extension strings, the pixel-buffer group) in the shape the renderer
// expects, over an SDL2 compatibility-profile context on Mesa.
//
// Pixel buffers are emulated with framebuffer objects of the window's one
// real context: a pixel buffer's "context" draws into its framebuffer, and
// binding it to a texture copies what was drawn into that texture. They are
// never lost. Every call runs on the main thread.

#include "platform/desktop/Display.h"
#include "platform/desktop/Window.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat::gl {

struct DeviceContextRecord;
struct ContextRecord;
struct PbufferRecord;
using DeviceContext = DeviceContextRecord*;
using RenderingContext = ContextRecord*;
using Pbuffer = PbufferRecord*;

// The pixel format a window asks for.
struct PixelFormatDescriptor {
    uint16_t size = 40;
    uint16_t version = 1;
    uint32_t flags = 0;
    uint8_t pixelType = 0; // 0 RGBA
    uint8_t colorBits = 0;
    uint8_t depthBits = 0;
};
namespace pfd {
constexpr uint32_t kDoubleBuffer = 0x01;
constexpr uint32_t kDrawToWindow = 0x04;
constexpr uint32_t kSupportOpenGL = 0x20;
constexpr uint8_t kTypeRgba = 0;
} // namespace pfd

// The device context of a window (null when the window has no system
// window behind it) and its release.
DeviceContext getDC(desktop::WindowHandle window);
int releaseDC(desktop::WindowHandle window, DeviceContext dc);
// A pixel format number for the descriptor, 0 when none fits.
int choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* descriptor);
bool setPixelFormat(DeviceContext dc, int format, const PixelFormatDescriptor* descriptor);
RenderingContext createContext(DeviceContext dc);
// Null for both makes no context current.
bool makeCurrent(DeviceContext dc, RenderingContext context);
bool deleteContext(RenderingContext context);
bool shareLists(RenderingContext first, RenderingContext second);
bool swapBuffers(DeviceContext dc);
RenderingContext currentContext();
DeviceContext currentDC();
// An entry point of OpenGL or of the window-system extensions below; null
// when it does not exist.
void* getProcAddress(const char* name);

// OpenGL's own queries, answered through the test overrides below.
const char* getString(GLenum name);
GLint getInteger(GLenum name);

// Window-system extension entry points, as getProcAddress returns them.
using SwapIntervalFn = int (*)(int interval);
using GetExtensionsStringFn = const char* (*)(DeviceContext dc);
using ChoosePixelFormatArbFn = int (*)(DeviceContext dc, const int* intAttributes, const float* floatAttributes,
                                       unsigned maxFormats, int* formats, unsigned* formatCount);
using CreatePbufferFn = Pbuffer (*)(DeviceContext dc, int format, int width, int height, const int* attributes);
using GetPbufferDCFn = DeviceContext (*)(Pbuffer pbuffer);
using ReleasePbufferDCFn = int (*)(Pbuffer pbuffer, DeviceContext dc);
using DestroyPbufferFn = int (*)(Pbuffer pbuffer);
using BindTexImageFn = int (*)(Pbuffer pbuffer, int buffer);
using ReleaseTexImageFn = int (*)(Pbuffer pbuffer, int buffer);
using QueryPbufferFn = int (*)(Pbuffer pbuffer, int attribute, int* value);

// Attribute names and values of the pixel-buffer group.
namespace wgl {
constexpr int kDrawToPbuffer = 0x202D;
constexpr int kSupportOpenGL = 0x2010;
constexpr int kDoubleBuffer = 0x2011;
constexpr int kPixelType = 0x2013;
constexpr int kTypeRgba = 0x202B;
constexpr int kRedBits = 0x2015;
constexpr int kGreenBits = 0x2017;
constexpr int kBlueBits = 0x2019;
constexpr int kAlphaBits = 0x201B;
constexpr int kDepthBits = 0x2022;
constexpr int kBindToTextureRgba = 0x2071;
constexpr int kTextureFormat = 0x2072;
constexpr int kTextureTarget = 0x2073;
constexpr int kMipmapTexture = 0x2074;
constexpr int kTextureRgb = 0x2075;
constexpr int kTextureRgba = 0x2076;
constexpr int kTexture2D = 0x207A;
constexpr int kTextureRectangleNV = 0x20A2;
constexpr int kPbufferWidth = 0x2034;
constexpr int kPbufferHeight = 0x2035;
constexpr int kPbufferLost = 0x2036;
constexpr int kFrontLeft = 0x2083;
} // namespace wgl

// Full-screen display modes go through the desktop; a refused change (see
// the test controls) answers false and changes nothing.
bool changeDisplaySettings(const desktop::DisplayMode* mode);

// ---- test controls ----
enum class Step { ChoosePixelFormat, SetPixelFormat, CreateContext, MakeCurrent };
struct TestControls {
    // Replace what OpenGL reports; empty: the real value.
    std::string version, vendor, renderer;
    // Names taken out of / added to the OpenGL extension string.
    std::vector<std::string> hiddenExtensions, addedExtensions;
    // Entry points getProcAddress pretends not to know.
    std::vector<std::string> missingEntryPoints;
    // Used for GL_MAX_TEXTURE_SIZE when 0 or more.
    int maxTextureSize = -1;
    bool refuseDisplayModeChange = false;
    // Window-context steps that fail.
    std::vector<Step> failingSteps;
};
TestControls& testControls();
void resetTestControls();
// Pixel buffers alive now (tests check that none leaks).
int livePbufferCount();

} // namespace plat::gl
