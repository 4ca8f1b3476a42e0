/*
 * Runs the game window on an OpenGL context, from picking the screen mode and pixel format to
 * mapping game coordinates onto the back buffer and reading finished pictures back. Opening goes
 * in a fixed order: screen mode, context, first render state, then the capability probe, which
 * needs a current context to ask. The probe leaves its answers in member flags and in one shared
 * table of driver functions, which is emptied again on release. Public methods that set matrices,
 * clips and lights return at once while there is no rendering context. The 2D view, the clip and
 * the viewport share the scissor test, so a change to one has to respect what the others left
 * there.
 */
#include "engine/window/KWindowGL.h"

#include "engine/graphics/KBatchGL.h"
#include "engine/graphics/KGraphicGL.h"
#include "engine/graphics/KMatrix.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "platform/desktop/Display.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace desk = plat::desktop;
namespace pgl = plat::gl;

namespace {

// Set once a context is current, and again after a mode switch. Release and destruction clear it
// only if it still points at the window going away, so a newer window is not forgotten.
KWindowGL* g_window = nullptr;
// Holds null for a function the driver does not offer. Addresses from WGL belong to the context
// they were asked under, so the table is emptied before each probe and on release.
KGLEntryPoints g_entry;
KWindowHookState g_hookState;

const char* supported(bool yes) {
    return yes ? "supported" : "NOT supported";
}

// A null text gives an empty string, so a driver that reports nothing simply matches no name. The
// cast to unsigned char is needed because tolower is undefined for negative char values.
std::string lowerCase(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool hasExtension(const char* extensions, const char* name) {
    return extensions && std::strstr(extensions, name) != nullptr;
}

// Every entry point of a group, or none: a group with a missing entry
// point is cleared whole so that nothing calls half of it.
template <size_t N> bool lookUpGroup(void** const (&slots)[N], const char* const (&names)[N]) {
    bool all = true;
    // N is deduced from both arrays, so lists of different length do not compile. The loop goes on
    // after a miss; the clearing below then covers the slots already filled.
    for (size_t i = 0; i < N; ++i) {
        *slots[i] = pgl::getProcAddress(names[i]);
        all = all && *slots[i];
    }
    if (!all)
        for (void** slot : slots)
            *slot = nullptr;
    return all;
}

// Lets function pointers of different types stand in one array of slots. It relies on function and
// data pointers having the same size, as they do on Windows.
template <class F> void** slot(F& f) {
    return reinterpret_cast<void**>(&f);
}

// Bits per pixel of the screen's current mode; 32 when the system does not
// say.
int desktopBitsPerPixel() {
    desk::DisplayMode mode;
    // The first source that answers with a positive bit count wins; a mode reporting zero bits
    // counts as no answer.
    if (desk::changedDisplayMode(mode) && mode.bitsPerPixel > 0)
        return mode.bitsPerPixel;
    if (desk::displayMode(0, 0, mode) && mode.bitsPerPixel > 0)
        return mode.bitsPerPixel;
    return 32;
}

// Leaves the modelview matrix selected, so the glLoadIdentity that callers issue next resets the
// modelview and not the projection just built.
void loadOrtho(double left, double right, double bottom, double top, double nearZ, double farZ) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, nearZ, farZ);
    glMatrixMode(GL_MODELVIEW);
}

} // namespace

KWindowGL* KWindowGL::current() {
    return g_window;
}

const KGLEntryPoints& KWindowGL::entryPoints() {
    return g_entry;
}

KWindowGL::KWindowGL(bool wantDepth) : KWindowCommon(wantDepth) {}

// The clean-up runs here because, once the base destructor has begun, virtual calls no longer
// reach this class's overrides.
KWindowGL::~KWindowGL() {
    cleanUp();
    if (g_window == this)
        g_window = nullptr;
}

KWindowHookState& KWindowGL::hookState() {
    return g_hookState;
}

void KWindowGL::setMinimumRequirements(int textureSize, uint32_t, int flags) {
    // OpenGL cannot measure video memory: only the texture size and the
    // flags are kept.
    minTextureSize = textureSize;
    requirementFlags = flags;
}

// ---------------------------------------------------------------------------
// Creation

bool KWindowGL::createGameWindow(int w, int h, int requestedDepth, bool windowed, const char* titleText, int ignored) {
    // Stored before the base class takes over, because openDevice compares it with fullScreen to
    // tell a full screen the caller asked for from a forced one.
    requestedWindowed = windowed;
    return KWindowCommon::createGameWindow(w, h, requestedDepth, windowed, titleText, ignored);
}

// Fails only when no context can be made. A refused screen mode is not an error: the window has by
// then been turned into a framed one and opening goes on. The mode change comes before the context
// because the pixel format is chosen for the mode in force.
bool KWindowGL::openDevice() {
    // A depth of -1 means "as the desktop"; it is resolved first because both the mode change and
    // the pixel format use it.
    if (depth == -1)
        depth = desktopBitsPerPixel();
    refreshRate = desk::currentRefreshRate();
    // A full screen forced by the DPI rule keeps the desktop's mode.
    if (fullScreen && !requestedWindowed) {
        if (changeToFullScreenMode())
            KMiscTools::log("OpenGL: switched to fullscreen mode, %dx%dx%d", backBufferWidth, backBufferHeight, depth);
        else
            KMiscTools::log("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
    }
    if (!createContext())
        return false;
    g_window = this;
    // A quiet window skips the render state here, and the graphics set-up and swap interval below.
    // The probe still runs, so its capability fields are filled either way.
    if (!quiet)
        setInitialState();
    probeVersionAndExtensions();
    if (pixelShaderSupport)
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    viewWidth = width;
    viewHeight = height;
    renderingToTarget = false;
    if (!quiet) {
        KGraphicGL::initDeviceState(this);
        applySwapInterval();
    }
    return true;
}

// Asks for the back buffer's size at the current depth. On refusal the window's fields already
// describe a framed window when false comes back, so callers need not repair anything.
bool KWindowGL::changeToFullScreenMode() {
    desk::DisplayMode mode;
    mode.width = backBufferWidth;
    mode.height = backBufferHeight;
    mode.bitsPerPixel = depth;
    if (pgl::changeDisplaySettings(&mode)) {
        displayModeChanged = true;
        return true;
    }
    fallBackToWindowed();
    return false;
}

// Undoes the scaling and widescreen correction of a full screen: the picture fills the whole
// client area again, with no offset and a scale of 1. The sizes are put right even when the window
// itself no longer exists.
void KWindowGL::fallBackToWindowed() {
    fullScreen = false;
    scale = 1.0f;
    correctionActive = false;
    widescreen = false;
    actualWidth = width;
    actualHeight = height;
    offsetX = offsetY = 0;
    backBufferWidth = width;
    backBufferHeight = height;
    if (!desk::isWindow(window))
        return;
    int outerW = 0, outerH = 0;
    desk::outerSize(desk::Style::Framed, width, height, outerW, outerH);
    desk::setStyle(window, desk::Style::Framed);
    // Centres the outer frame, not the client area. With a desktop of 1920x1080 and an outer size
    // of 816x639 the corner lands at 552, 220.
    desk::setWindowRect(window, (desk::desktopWidth() - outerW) / 2, (desk::desktopHeight() - outerH) / 2, outerW,
                        outerH);
}

// WGL demands this order: the device context needs its pixel format before a rendering context can
// be created from it. A failure returns with the handles made so far still in their fields;
// releaseDevice checks the two handles separately and so copes with a half-made context.
bool KWindowGL::createContext() {
    deviceContext = pgl::getDC(window);
    pgl::PixelFormatDescriptor descriptor;
    descriptor.flags = pgl::pfd::kDrawToWindow | pgl::pfd::kSupportOpenGL | pgl::pfd::kDoubleBuffer;
    descriptor.pixelType = pgl::pfd::kTypeRgba;
    descriptor.colorBits = uint8_t(depth);
    descriptor.depthBits = wantDepthBuffer ? 16 : 0;
    const int format = pgl::choosePixelFormat(deviceContext, &descriptor);
    if (format == 0) {
        KMiscTools::log("OpenGL: ChoosePixelFormat ERROR");
        return false;
    }
    if (!pgl::setPixelFormat(deviceContext, format, &descriptor)) {
        KMiscTools::log("OpenGL: SetPixelFormat ERROR");
        return false;
    }
    renderingContext = pgl::createContext(deviceContext);
    if (!renderingContext) {
        KMiscTools::log("OpenGL: wglCreateContext ERROR");
        return false;
    }
    if (!pgl::makeCurrent(deviceContext, renderingContext)) {
        KMiscTools::log("OpenGL: wglMakeCurrent ERROR");
        return false;
    }
    return true;
}

void KWindowGL::setInitialState() {
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Puts the origin at the bottom left with y upward, one unit per game pixel.
    loadOrtho(0, width, 0, height, -100, 100);
    glLoadIdentity();
    setViewport(offsetX, offsetY, actualWidth, actualHeight);
    for (int i = 0; i < 2; ++i)
        clearBuffers();
}

void KWindowGL::clearBuffers() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void KWindowGL::probeVersionAndExtensions() {
    const char* versionText = pgl::getString(GL_VERSION);
    // strtod stops at the first character that does not fit, so "2.1.0 Build 8" gives 2.1. A
    // missing or unreadable text ends up as 1.0, the lowest version assumed.
    version = versionText ? float(std::strtod(versionText, nullptr)) : 1.0f;
    if (version <= 0)
        version = 1.0f;
    const char* vendor = pgl::getString(GL_VENDOR);
    const char* renderer = pgl::getString(GL_RENDERER);
    if (!quiet) {
        KMiscTools::log("OpenGL: system supports version %g", double(version));
        KMiscTools::log("OpenGL: display adapter is '%s' '%s'", vendor ? vendor : "", renderer ? renderer : "");
    }
    std::snprintf(adapterName, sizeof adapterName, "%s", renderer ? renderer : "");

    hardwareAccelerated = true;
    // Windows' built-in software renderer gives itself away by these names; the comparison ignores
    // case. Anything else is taken for hardware.
    if (lowerCase(renderer).find("gdi generic") != std::string::npos ||
        lowerCase(vendor).find("microsoft corporation") != std::string::npos) {
        if (!quiet)
            KMiscTools::log("OpenGL: driver seems to do software rendering");
        hardwareAccelerated = false;
    }

    int maxSize = pgl::getInteger(GL_MAX_TEXTURE_SIZE);
    if (maxSize == 0)
        maxSize = 1024;
    maxTextureWidth = maxTextureHeight = maxSize;
    if (!quiet)
        KMiscTools::log("OpenGL: display adapter supports %dx%d textures", maxSize, maxSize);

    // Cleared first so that nothing survives from an earlier context. The probes below can then
    // return early, and whatever they did not reach stays off.
    nonSquareTextures = swapControl = multitexture = renderTargetSupport = false;
    vertexBufferObjects = pixelShaderSupport = false;
    edgeClampMode = 0;
    g_entry = KGLEntryPoints{};
    if (const char* extensions = pgl::getString(GL_EXTENSIONS))
        probeExtensions(extensions);
    probePbufferGroup();
    if (!quiet)
        logCapabilities();
}

void KWindowGL::probeExtensions(const char* ext) {
    nonSquareTextures = hasExtension(ext, "GL_NV_texture_rectangle") || hasExtension(ext, "GL_EXT_texture_rectangle");
    if (hasExtension(ext, "GL_EXT_swap_control")) {
        // The extension being listed is not enough: the flag follows the pointer, so a true
        // swapControl means the function can be called.
        g_entry.swapInterval = reinterpret_cast<pgl::SwapIntervalFn>(pgl::getProcAddress("wglSwapIntervalEXT"));
        swapControl = g_entry.swapInterval != nullptr;
    }
    if (hasExtension(ext, "GL_ARB_multitexture")) {
        // Slot i receives the function called names[i], so the two lists must keep the same order.
        // Swapping two entries would still compile, as the slots are all void**.
        void** const slots[] = {slot(g_entry.multiTexCoord2f), slot(g_entry.activeTexture),
                                slot(g_entry.clientActiveTexture)};
        const char* const names[] = {"glMultiTexCoord2fARB", "glActiveTextureARB", "glClientActiveTextureARB"};
        multitexture = lookUpGroup(slots, names);
    }
    // Clamping to the edge became part of OpenGL in 1.2, so from there on the extension need not
    // be listed. The standard or EXT form gives 2, the SGIS form 1, and 0 means none.
    if (version >= 1.2f || hasExtension(ext, "GL_EXT_texture_edge_clamp"))
        edgeClampMode = 2;
    else if (hasExtension(ext, "GL_SGIS_texture_edge_clamp"))
        edgeClampMode = 1;
    if (hasExtension(ext, "GL_ARB_vertex_buffer_object")) {
        void** const slots[] = {slot(g_entry.genBuffers), slot(g_entry.bindBuffer), slot(g_entry.bufferData),
                                slot(g_entry.deleteBuffers)};
        const char* const names[] = {"glGenBuffersARB", "glBindBufferARB", "glBufferDataARB", "glDeleteBuffersARB"};
        vertexBufferObjects = lookUpGroup(slots, names);
    }
    if (hasExtension(ext, "GL_ARB_shading_language_100") && hasExtension(ext, "GL_ARB_shader_objects")) {
        void** const slots[] = {slot(g_entry.programString), slot(g_entry.bindProgram), slot(g_entry.genPrograms),
                                slot(g_entry.deletePrograms), slot(g_entry.programLocalParameter4f)};
        const char* const names[] = {"glProgramStringARB", "glBindProgramARB", "glGenProgramsARB",
                                     "glDeleteProgramsARB", "glProgramLocalParameter4fARB"};
        pixelShaderSupport = lookUpGroup(slots, names);
    }
}

// Window-system extensions have a list of their own, fetched through a function that must itself
// be looked up. Off-screen targets need the three extensions tested below together; if one is
// absent, renderTargetSupport keeps the false set before the probe.
void KWindowGL::probePbufferGroup() {
    auto getString = reinterpret_cast<pgl::GetExtensionsStringFn>(pgl::getProcAddress("wglGetExtensionsStringARB"));
    if (!getString)
        getString = reinterpret_cast<pgl::GetExtensionsStringFn>(pgl::getProcAddress("wglGetExtensionsStringEXT"));
    g_entry.getExtensionsString = getString;
    const char* wglExt = getString ? getString(deviceContext) : nullptr;
    if (!wglExt || !hasExtension(wglExt, "WGL_ARB_pbuffer") || !hasExtension(wglExt, "WGL_ARB_render_texture") ||
        !hasExtension(wglExt, "WGL_ARB_pixel_format"))
        return;
    void** const slots[] = {slot(g_entry.choosePixelFormat), slot(g_entry.createPbuffer),  slot(g_entry.getPbufferDC),
                            slot(g_entry.releasePbufferDC),  slot(g_entry.destroyPbuffer), slot(g_entry.bindTexImage),
                            slot(g_entry.releaseTexImage),   slot(g_entry.queryPbuffer)};
    const char* const names[] = {"wglChoosePixelFormatARB", "wglCreatePbufferARB",  "wglGetPbufferDCARB",
                                 "wglReleasePbufferDCARB",  "wglDestroyPbufferARB", "wglBindTexImageARB",
                                 "wglReleaseTexImageARB",   "wglQueryPbufferARB"};
    renderTargetSupport = lookUpGroup(slots, names);
}

void KWindowGL::logCapabilities() {
    KMiscTools::log("OpenGL: non-square textures are %s", supported(nonSquareTextures));
    KMiscTools::log("OpenGL: wait for vertical blank is %s", supported(swapControl));
    KMiscTools::log("OpenGL: multitexturing is %s", supported(multitexture));
    KMiscTools::log("OpenGL: clamp to edge is %s", supported(edgeClampMode != 0));
    KMiscTools::log("OpenGL: render targets are %s", supported(renderTargetSupport));
    KMiscTools::log("OpenGL: VBOs are %s", supported(vertexBufferObjects));
    KMiscTools::log("OpenGL: pixel shaders are %s", supported(pixelShaderSupport));
}

// Only a negative frame rate turns the wait for vertical blank off: -1 gives interval 0, while 0
// and 60 both give 1. The interval applies to the current context.
void KWindowGL::applySwapInterval() {
    if (swapControl && g_entry.swapInterval)
        g_entry.swapInterval(maxFrameRate < 0 ? 0 : 1);
}

// The rate is kept even before there is a context; openDevice applies it later unless the window
// is quiet.
void KWindowGL::setMaxFrameRate(int fps) {
    maxFrameRate = fps;
    if (renderingContext)
        applySwapInterval();
}

bool KWindowGL::isHardwareAccelerated() {
    // Creation already asked the driver on this display; a second, hidden
    // window would only repeat the question.
    accelerationTested = true;
    return hardwareAccelerated;
}

// ---------------------------------------------------------------------------
// Clean-up and switching

void KWindowGL::releaseDevice() {
    if (renderingContext) {
        // The deletes below act on whichever context is current, so this window's own must be
        // current before buffers and textures are freed.
        if (pgl::currentContext() != renderingContext)
            pgl::makeCurrent(deviceContext, renderingContext);
        // Nothing may keep a texture or buffer name past its context.
        KBatchGL::list().forEach([](KBatchGL* b) { b->freeBuffer(); });
        KGraphicGL::list().forEach([](KGraphicGL* g) { g->freePicture(); });
        KGraphicGL::initDeviceState(nullptr);
        // The context is unbound before it is deleted, and only after the graphics have been told
        // that no device is left.
        pgl::makeCurrent(nullptr, nullptr);
        pgl::deleteContext(renderingContext);
        renderingContext = nullptr;
    }
    // Stands outside the block above so that a device context is also given back when creation
    // failed before a rendering context existed.
    if (deviceContext)
        pgl::releaseDC(window, deviceContext);
    deviceContext = nullptr;
    if (fullScreen && desk::isWindow(window)) {
        pgl::changeDisplaySettings(nullptr);
        displayModeChanged = false;
        KMiscTools::log("OpenGL: switched back to windowed mode");
    }
    pixelShader = nullptr;
    g_entry = KGLEntryPoints{};
    if (g_window == this)
        g_window = nullptr;
}

// resetDevice returns nothing, so it reports a refused mode through modeChangeFailed. The flag is
// cleared first so that an earlier failure does not count against this switch.
bool KWindowGL::toggleFullScreen(bool wantFullScreen) {
    modeChangeFailed = false;
    const bool ok = KWindowCommon::toggleFullScreen(wantFullScreen);
    return ok && !modeChangeFailed;
}

// The rendering context lives on through a mode switch, so textures and buffers are neither freed
// nor rebuilt here; only the screen mode and the state tied to the view are set again.
void KWindowGL::resetDevice() {
    if (!renderingContext)
        return;
    depth = desktopBitsPerPixel();
    if (fullScreen) {
        refreshRate = desk::currentRefreshRate();
        KMiscTools::log("OpenGL: toggling display mode to fullscreen");
        if (changeToFullScreenMode()) {
            KMiscTools::log("OpenGL: toggled to fullscreen mode, %dx%dx%d", backBufferWidth, backBufferHeight, depth);
        } else {
            KMiscTools::log("OpenGL: failed to switch to fullscreen, continuing in windowed mode");
            modeChangeFailed = true;
        }
    } else {
        KMiscTools::log("OpenGL: toggling to windowed mode");
        pgl::changeDisplaySettings(nullptr);
        displayModeChanged = false;
        // Read a second time because leaving full screen may bring back a desktop mode of another
        // depth than the one read above.
        depth = desktopBitsPerPixel();
    }
    viewWidth = width;
    viewHeight = height;
    renderingToTarget = false;
    // Flag and scissor test are reset together; a flag left set would make the next setWorldView
    // undo a clip that is no longer there.
    clipActive = false;
    glDisable(GL_SCISSOR_TEST);
    KGraphicGL::initDeviceState(this);
    g_window = this;
    applySwapInterval();
}

// ---------------------------------------------------------------------------
// Viewports, overlays and presenting

void KWindowGL::setViewport(int x, int y, int w, int h) {
    if (!renderingContext)
        return;
    // Rows count from the bottom of the back buffer in OpenGL.
    const int glY = backBufferHeight - y - h;
    // With a back buffer 768 high, y 100 and h 600 give a glY of 768 - 100 - 600 = 68.
    glViewport(x, glY, w, h);
    // glClear ignores the viewport but obeys the scissor. When the picture does not fill the back
    // buffer, this keeps later clears inside the picture and off the bars around it.
    if (correctionActive && x == offsetX && y == offsetY && w == actualWidth && h == actualHeight) {
        glScissor(x, glY, w, h);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void KWindowGL::usePictureViewport() {
    setViewport(offsetX, offsetY, actualWidth, actualHeight);
}

// Only records the new surface and makes no OpenGL call; the projection follows with the next
// setWorldView.
void KWindowGL::setTargetView(int targetWidth, int targetHeight, bool toTarget) {
    viewWidth = targetWidth;
    viewHeight = targetHeight;
    renderingToTarget = toTarget;
    if (toTarget)
        clipActive = false; // a clip of the window does not carry into a target
}

void KWindowGL::setOverlayView(float vw, float vh) {
    if (!renderingContext)
        return;
    // A scissor left by a clip or by the picture viewport would cut the overlays off.
    glDisable(GL_SCISSOR_TEST);
    loadOrtho(0, vw, 0, vh, -1, 1);
    glLoadIdentity();
    // setWorldMatrix reads this height back, so it has to change along with the projection.
    KGraphicGL::setFlipHeight(vh);
}

void KWindowGL::fillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    KGraphicGL::fillRect(x1, y1, x2, y2, red, green, blue, alpha);
}

void KWindowGL::presentBlack() {
    if (!renderingContext)
        return;
    // With the scissor on, the clear would miss the bars and they would keep old pixels.
    glDisable(GL_SCISSOR_TEST);
    clearBuffers();
    pgl::swapBuffers(deviceContext);
}

bool KWindowGL::presentFrame() {
    if (!renderingContext)
        return true;
    pgl::swapBuffers(deviceContext);
    KGraphicGL::endFrame();
    return true;
}

// ---------------------------------------------------------------------------
// 2D view

void KWindowGL::setWorldView(float tx, float ty, float angle, float zoom, bool clear) {
    if (!renderingContext)
        return;
    // Dropped before the clear further down, which would otherwise fill only the old clip. With
    // correction active the scissor then falls back to the picture, so the bars stay untouched.
    if (clipActive)
        setClipRect(false, 0, 0, 0, 0);
    const int vw = viewW(), vh = viewH();
    if (!renderingToTarget) {
        // OpenGL applies these steps to a point from the last to the first: centre to origin,
        // zoom, rotate, then back with the shift added. In an 800x600 view with zoom 2, no angle
        // and no shift, the point 500,300 becomes 100,0, then 200,0, and ends at 600,300.
        loadOrtho(0, vw, 0, vh, -100, 100);
        glLoadIdentity();
        glTranslatef(tx + float(vw / 2), ty + float(vh / 2), 0);
        glRotatef(angle, 0, 0, 1);
        glScalef(zoom, zoom, 1);
        glTranslatef(-float(vw / 2), -float(vh / 2), 0);
        KGraphicGL::setFlipHeight(float(height));
    } else {
        // Bottom and top are exchanged, so a target is drawn upside down compared with the window.
        // Rotation and zoom still turn about the middle of the game picture, not of the target.
        // Without zoom, angle or shift the steps add up to y + vh: with vh 256 and height 600, y
        // -256 passes through 344 and lands on 0.
        loadOrtho(0, vw, vh, 0, -100, 100);
        glLoadIdentity();
        glTranslatef(0, float(vh - height), 0);
        glTranslatef(tx, ty, 0);
        glTranslatef(float(width / 2), float(height / 2), 0);
        glRotatef(angle, 0, 0, 1);
        glScalef(zoom, zoom, 1);
        glTranslatef(-float(width / 2), -float(height / 2), 0);
        glTranslatef(0, float(height), 0);
    }
    if (clear) {
        glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

// Wraps the matrix in a shift by the flip height so that it works about the top edge of the
// picture. With a flip height of 600 and a scaling by 2, a vertex at y 600 stays at 600, while one
// at 500 becomes -100, then -200, and ends at 400. The projection is left alone, so a view must
// have been set first.
void KWindowGL::setWorldMatrix(const KMatrix* matrix) {
    if (!renderingContext || !matrix)
        return;
    const float f = KGraphicGL::flipHeight();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (renderingToTarget)
        glTranslatef(0, float(viewH()), 0);
    glTranslatef(0, f, 0);
    glMultMatrixf(matrix->m);
    glTranslatef(0, -f, 0);
}

void KWindowGL::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
    if (!renderingContext)
        return;
    if (enable) {
        const int vw = viewW(), vh = viewH();
        // Corners outside the view move to its edge and fractions are cut off. The clamp keeps the
        // order of the corners but does not swap them: x1 must not exceed x2, nor y1 exceed y2,
        // since glScissor rejects a negative size.
        auto clampTo = [](float v, int limit) { return v < 0 ? 0.0f : v > float(limit) ? float(limit) : v; };
        const int ix1 = int(clampTo(x1, vw)), ix2 = int(clampTo(x2, vw));
        const int iy1 = int(clampTo(y1, vh)), iy2 = int(clampTo(y2, vh));
        if (renderingToTarget) {
            glScissor(ix1, iy1, ix2 - ix1, iy2 - iy1);
        } else {
            // Window pixels, rows counted upward from the bottom.
            const int left = offsetX + ix1 * actualWidth / vw;
            // Multiplying before dividing keeps the integer arithmetic from collapsing to zero.
            // With offsetX 100, actualWidth 1200 and vw 800, an ix2 of 400 gives 100 + 600 = 700.
            // Each edge is scaled by itself, so neighbouring clips meet without a gap.
            const int right = offsetX + ix2 * actualWidth / vw;
            // The larger game y is the lower edge, hence iy2 here. With offsetY 50, actualHeight
            // 900 and vh 600, an iy2 of 300 gives 950 - 450 = 500, and an iy1 of 100 gives a top
            // of 800.
            const int bottom = offsetY + actualHeight - iy2 * actualHeight / vh;
            const int top = offsetY + actualHeight - iy1 * actualHeight / vh;
            glScissor(left, bottom, right - left, top - bottom);
        }
        glEnable(GL_SCISSOR_TEST);
        clipActive = true;
        return;
    }
    // Without a clip of its own to remove, the call must not touch the scissor that setViewport
    // may have set for the picture.
    if (!clipActive)
        return;
    if (correctionActive && !renderingToTarget) {
        glScissor(offsetX, offsetY, actualWidth, actualHeight);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    clipActive = false;
}

// ---------------------------------------------------------------------------
// 3D

void KWindowGL::begin3D(bool clearDepth, bool writeDepth, int cull) {
    if (!renderingContext)
        return;
    glEnable(GL_DEPTH_TEST);
    // end3D leaves the depth mask off and glClear obeys that mask, so it is set again before the
    // depth clear.
    glDepthMask(writeDepth ? GL_TRUE : GL_FALSE);
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Chooses which winding counts as the front; with OpenGL's default of culling back faces,
        // 2 drops clockwise triangles and other non-zero values drop counter-clockwise ones.
        glFrontFace(cull == 2 ? GL_CCW : GL_CW);
    }
    glClearDepth(1.0);
    if (clearDepth)
        glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void KWindowGL::setMatrix3D(int which, const KMatrix* matrix) {
    if (!renderingContext || !matrix)
        return;
    switch (which) {
    case 0:
    case 1:
        // Projection and view are both remembered, so either can be changed alone and the product
        // rebuilt. The view goes into OpenGL's projection matrix, which leaves the modelview with
        // the world matrix alone; setLight depends on that.
        std::memcpy(which == 0 ? projectionMatrix3D : viewMatrix3D, matrix->m, sizeof projectionMatrix3D);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projectionMatrix3D);
        glMultMatrixf(viewMatrix3D);
        glMatrixMode(GL_MODELVIEW);
        break;
    case 2:
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(matrix->m);
        break;
    default:
        break;
    }
}

void KWindowGL::setAmbientLight(float red, float green, float blue, float alpha) {
    if (!renderingContext)
        return;
    const float c[4] = {red, green, blue, alpha};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

void KWindowGL::setLight(int index, const KLight* light) {
    // OpenGL guarantees eight lights, numbered 0 to 7; other indices are ignored.
    if (!renderingContext || index < 0 || index > 7)
        return;
    const GLenum id = GLenum(GL_LIGHT0 + index);
    if (!light) {
        glDisable(id);
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL transforms a light's position by the modelview current at the call. Under the
    // identity the light stays in world coordinates, whatever object matrix was loaded; the push
    // and pop preserve that matrix.
    glLoadIdentity();
    const float black[4] = {0, 0, 0, 0}, white[4] = {1, 1, 1, 1};
    glLightfv(id, GL_AMBIENT, black);
    glLightfv(id, GL_DIFFUSE, light->diffuse);
    glLightfv(id, GL_SPECULAR, white);
    float position[4];
    if (light->kind == 1) {
        position[0] = light->direction[0], position[1] = light->direction[1], position[2] = light->direction[2];
        // A fourth component of 0 makes the light directional, with the same direction everywhere
        // and no attenuation; 1 makes it a point in space.
        position[3] = 0;
    } else {
        position[0] = light->position[0], position[1] = light->position[1], position[2] = light->position[2];
        position[3] = 1;
    }
    glLightfv(id, GL_POSITION, position);
    // The brightness is divided by c + l*d + q*d*d at distance d: factors 1, 0.5 and 0 halve the
    // light at distance 2.
    glLightf(id, GL_CONSTANT_ATTENUATION, light->attenuation[0]);
    glLightf(id, GL_LINEAR_ATTENUATION, light->attenuation[1]);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light->attenuation[2]);
    // Puts the material back to white, so a colour from setMaterialColor has to be set after the
    // lights.
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glEnable(id);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

void KWindowGL::setMaterialColor(float red, float green, float blue, float alpha) {
    if (!renderingContext)
        return;
    const float c[4] = {red, green, blue, alpha};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, c);
}

// Switches off the master lighting flag but not the single lights, which take effect again when a
// later setLight turns lighting on. The 3D matrices stay loaded, so 2D drawing needs a new
// setWorldView.
void KWindowGL::end3D() {
    if (!renderingContext)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const float none[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
}

void KWindowGL::setPixelShader(KPixelShader* shader) {
    // The engine makes no shader objects: only "none" reaches OpenGL.
    pixelShader = shader;
    if (renderingContext && pixelShaderSupport && !shader)
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

void KWindowGL::setPixelShaderConstant(int registerIndex, const float values[4]) {
    // The engine makes no shader objects, so none is ever stored to pass
    // the constant on to.
    (void)registerIndex;
    (void)values;
}

// ---------------------------------------------------------------------------
// Capture

bool KWindowGL::getBackBufferAsImage(KImage* image) {
    if (!renderingContext || !image || actualWidth <= 0 || actualHeight <= 0)
        return false;
    const int w = actualWidth, h = actualHeight;
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    // Has to happen before the buffers are swapped, since the back buffer's content is undefined
    // afterwards.
    glReadBuffer(GL_BACK);
    // Rows are read without padding, as the size of rgb assumes. With the default alignment of 4,
    // a picture 3 pixels wide would take 12 bytes a row instead of 9 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(offsetX, backBufferHeight - offsetY - h, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    auto* pixels = new uint32_t[size_t(w) * size_t(h)];
    for (int y = 0; y < h; ++y) {
        // OpenGL's rows come bottom first.
        const uint8_t* in = rgb.data() + size_t(h - 1 - y) * size_t(w) * 3;
        uint32_t* out = pixels + size_t(y) * size_t(w);
        // Red goes into the lowest byte and alpha is always opaque: the bytes 11, 22, 33 (hex)
        // become FF332211.
        for (int x = 0; x < w; ++x, in += 3)
            out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
    }
    // The old pixels go only once the new ones are complete, so the early return above leaves the
    // image as it was. The new array is handed to the image and not deleted here.
    image->freePixels();
    image->setPixels(w, h, false, pixels);
    return true;
}

bool KWindowGL::saveBackBuffer(const char* path, int format, int w, int h) {
    KImage image;
    if (!getBackBufferAsImage(&image))
        return false;
    // The capture has the size of the picture on screen. Each side that is zero or negative falls
    // back to the game's own size: for an 800x600 game, w 0 and h 300 give 800x300.
    image.resample(w > 0 ? w : width, h > 0 ? h : height);
    return image.encodeToFile(path, format, "OpenGL", "saveBackBuffer");
}
