/*
 * Imitates the WGL calls of Windows on top of SDL2, with the current device context and rendering
 * context kept in two file-wide pointers. A window goes through getDC, choosePixelFormat,
 * setPixelFormat, createContext and makeCurrent in that order. Off-screen buffers start at
 * getProcAddress, which hands out the local extension functions; the device context of such a
 * buffer then passes through createContext and makeCurrent as a window's does. Those functions
 * depend on framebuffer entry points that are loaded on first use under a current context and
 * dropped when a real context is deleted. The test controls can make steps fail or change what is
 * reported.
 */
#include "platform/gl/Wgl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace plat::gl {

// The functions below branch on pbuffer to tell the two kinds apart. A window's record is
// allocated by getDC and freed by releaseDC, while a pixel buffer's is embedded in its
// PbufferRecord and lives exactly as long.
struct DeviceContextRecord {
    SDL_Window* sdl = nullptr;        // a window's device context
    PbufferRecord* pbuffer = nullptr; // or a pixel buffer's
    // Zero means not chosen yet: setPixelFormat accepts a record only in that state, and
    // createContext refuses a window's record that is still in it.
    int pixelFormat = 0;
};

// Several records may hold the same gl handle. Only one with ownsGl deletes it, so that record has
// to outlive the views copied from it.
struct ContextRecord {
    SDL_GLContext gl = nullptr;
    SDL_Window* sdl = nullptr; // the window the real context was made for
    bool ownsGl = false;       // false: a pixel buffer's view of the window's context
};

// The dc member points back at the record that contains it, so a PbufferRecord must stay at its
// heap address and not be copied. A depth of 0 means there is no depth attachment.
struct PbufferRecord {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0, height = 0;
    GLenum textureTarget = GL_TEXTURE_2D;
    DeviceContextRecord dc;
};

int destroyPbufferARB(Pbuffer pb);

namespace {

TestControls g_controls;
// May be null while g_currentRC is still set, because releasing the current device context or
// destroying the current pixel buffer clears only this pointer.
DeviceContext g_currentDC = nullptr;
RenderingContext g_currentRC = nullptr;
int g_livePbuffers = 0;

struct FramebufferEntryPoints {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    // Says that the lookup was tried, while complete says that it succeeded, so a driver without
    // framebuffer objects is not asked again on each call.
    bool loaded = false;
    bool complete = false;
};
FramebufferEntryPoints g_fbo;

// Without a current context nothing is loaded and the table comes back as it stands, so test
// complete before calling through it. The reference is to the shared table, which deleteContext
// resets in place.
const FramebufferEntryPoints& framebufferEntryPoints() {
    if (!g_fbo.loaded && g_currentRC) {
        auto load = [](const char* name) { return SDL_GL_GetProcAddress(name); };
        g_fbo.genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(load("glGenFramebuffers"));
        g_fbo.deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(load("glDeleteFramebuffers"));
        g_fbo.bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(load("glBindFramebuffer"));
        g_fbo.genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(load("glGenRenderbuffers"));
        g_fbo.deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(load("glDeleteRenderbuffers"));
        g_fbo.bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(load("glBindRenderbuffer"));
        g_fbo.renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(load("glRenderbufferStorage"));
        g_fbo.framebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(load("glFramebufferRenderbuffer"));
        g_fbo.checkFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(load("glCheckFramebufferStatus"));
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // A non-null address alone proves little, since the lookup may return a stub for a
        // function the driver lacks. The extension has to be listed as well.
        g_fbo.complete = ext && std::strstr(ext, "GL_ARB_framebuffer_object") && g_fbo.genFramebuffers &&
                         g_fbo.deleteFramebuffers && g_fbo.bindFramebuffer && g_fbo.genRenderbuffers &&
                         g_fbo.deleteRenderbuffers && g_fbo.bindRenderbuffer && g_fbo.renderbufferStorage &&
                         g_fbo.framebufferRenderbuffer && g_fbo.checkFramebufferStatus;
        g_fbo.loaded = true;
    }
    return g_fbo;
}

bool stepFails(Step step) {
    const auto& f = g_controls.failingSteps;
    return std::find(f.begin(), f.end(), step) != f.end();
}

bool isMissing(const char* name) {
    const auto& m = g_controls.missingEntryPoints;
    return std::find(m.begin(), m.end(), name) != m.end();
}

// The names of a space-separated list without the hidden ones, plus the
// added ones.
std::string filterExtensions(const char* real) {
    // Reading word by word compares whole names, so hiding "GL_EXT_foo" leaves "GL_EXT_foo_bar" in
    // place. A null list counts as empty.
    std::istringstream in(real ? real : "");
    std::string out, name;
    const auto& hidden = g_controls.hiddenExtensions;
    auto add = [&out](const std::string& n) {
        if (!out.empty())
            out += ' ';
        out += n;
    };
    while (in >> name)
        if (std::find(hidden.begin(), hidden.end(), name) == hidden.end())
            add(name);
    // Added names are not checked against the hidden ones. From "A B" with A hidden and C added,
    // the result is "B C".
    for (const std::string& n : g_controls.addedExtensions)
        add(n);
    return out;
}

// ---- the window-system extension entry points ----

int swapIntervalEXT(int interval) {
    return g_currentRC && SDL_GL_SetSwapInterval(interval) == 0 ? 1 : 0;
}

// The text lives in a static string, so the returned pointer holds only until the next call. The
// pixel-buffer group is listed only once the framebuffer table is complete, so the answer can grow
// after makeCurrent.
const char* getExtensionsStringARB(DeviceContext dc) {
    static std::string text;
    if (!dc)
        return nullptr;
    std::string real = "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_EXT_swap_control";
    if (framebufferEntryPoints().complete)
        real += " WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture WGL_NV_render_texture_rectangle";
    text = filterExtensions(real.c_str());
    return text.c_str();
}

int choosePixelFormatARB(DeviceContext dc, const int* attributes, const float*, unsigned maxFormats, int* formats,
                         unsigned* formatCount) {
    // The count is cleared first because a request that nothing matches still returns 1. Callers
    // have to look at the count as well as the result.
    if (formatCount)
        *formatCount = 0;
    if (!dc || !formats || !formatCount || !framebufferEntryPoints().complete)
        return 0;
    bool pbuffer = false, opengl = false, doubleBuffer = false;
    int alpha = 0, depth = 0;
    // The list holds name and value pairs and ends at a zero name; a null list counts as empty.
    // Names not handled here are skipped without failing the request.
    for (const int* a = attributes; a && a[0]; a += 2) {
        switch (a[0]) {
        case wgl::kDrawToPbuffer:
            pbuffer = a[1] != 0;
            break;
        case wgl::kSupportOpenGL:
            opengl = a[1] != 0;
            break;
        case wgl::kDoubleBuffer:
            doubleBuffer = a[1] != 0;
            break;
        case wgl::kAlphaBits:
            alpha = a[1];
            break;
        case wgl::kDepthBits:
            depth = a[1];
            break;
        default:
            break;
        }
    }
    // Framebuffer objects have no second buffer to swap.
    if (!pbuffer || !opengl || doubleBuffer || maxFormats == 0)
        return 1;
    // The format number carries what the buffer needs: alpha and depth.
    formats[0] = 1 + (alpha > 0 ? 1 : 0) + (depth > 0 ? 2 : 0);
    *formatCount = 1;
    return 1;
}

// The device context only has to be non-null: the objects are created in whichever context is
// current. Sizes outside 1 to 16384 and formats outside 1 to 4 give null before anything is
// allocated.
Pbuffer createPbufferARB(DeviceContext dc, int format, int width, int height, const int* attributes) {
    const FramebufferEntryPoints& f = framebufferEntryPoints();
    if (!dc || !f.complete || format < 1 || format > 4 || width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    auto* pb = new PbufferRecord;
    pb->width = width;
    pb->height = height;
    for (const int* a = attributes; a && a[0]; a += 2)
        if (a[0] == wgl::kTextureTarget)
            pb->textureTarget = a[1] == wgl::kTextureRectangleNV ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
    // Undoes the sum made in choosePixelFormatARB. Format 4 leaves 3, which has both bits set;
    // format 3 leaves 2, which is depth without alpha.
    const bool alpha = (format - 1) & 1, depth = (format - 1) & 2;
    // Creating the objects disturbs the bindings of the context in use, so the old ones are noted
    // here and bound again further down.
    GLint previousRenderbuffer = 0, previousFramebuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    f.genFramebuffers(1, &pb->framebuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER, pb->framebuffer);
    f.genRenderbuffers(1, &pb->colour);
    f.bindRenderbuffer(GL_RENDERBUFFER, pb->colour);
    f.renderbufferStorage(GL_RENDERBUFFER, alpha ? GL_RGBA8 : GL_RGB8, width, height);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pb->colour);
    if (depth) {
        f.genRenderbuffers(1, &pb->depth);
        f.bindRenderbuffer(GL_RENDERBUFFER, pb->depth);
        f.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pb->depth);
    }
    // The status call judges the framebuffer bound at that moment, so it has to come before the
    // old binding returns.
    const bool ok = f.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f.bindRenderbuffer(GL_RENDERBUFFER, GLuint(previousRenderbuffer));
    f.bindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    // This back pointer is what createContext, makeCurrent, releaseDC and swapBuffers use to
    // recognise a pixel buffer.
    pb->dc.pbuffer = pb;
    // Counted before the check because destroyPbufferARB takes one off, so a failed creation
    // leaves the count where it was.
    ++g_livePbuffers;
    if (!ok) {
        destroyPbufferARB(pb);
        return nullptr;
    }
    return pb;
}

DeviceContext getPbufferDCARB(Pbuffer pb) {
    return pb ? &pb->dc : nullptr;
}

// Frees nothing, as the device context is part of the pixel buffer; it only reports whether the
// two belong together.
int releasePbufferDCARB(Pbuffer pb, DeviceContext dc) {
    return pb && dc == &pb->dc ? 1 : 0;
}

// Copies what was drawn into the pixel buffer into the texture bound to its
// target, as binding a render-texture pixel buffer shows it.
int bindTexImageARB(Pbuffer pb, int buffer) {
    const FramebufferEntryPoints& f = framebufferEntryPoints();
    if (!pb || buffer != wgl::kFrontLeft || !f.complete)
        return 0;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    // Only the read binding moves, so later drawing still goes to the framebuffer it went to
    // before.
    f.bindFramebuffer(GL_READ_FRAMEBUFFER, pb->framebuffer);
    // Writes into level 0 of the texture already bound to the target. That level needs storage of
    // at least width by height, because this call neither allocates nor resizes it.
    glCopyTexSubImage2D(pb->textureTarget, 0, 0, 0, 0, 0, pb->width, pb->height);
    f.bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return 1;
}

// There is nothing to undo, since the texture holds a copy and not the buffer itself.
int releaseTexImageARB(Pbuffer pb, int buffer) {
    return pb && buffer == wgl::kFrontLeft ? 1 : 0;
}

// An attribute it does not know gives 0 and leaves the caller's value untouched.
int queryPbufferARB(Pbuffer pb, int attribute, int* value) {
    if (!pb || !value)
        return 0;
    switch (attribute) {
    case wgl::kPbufferWidth:
        *value = pb->width;
        return 1;
    case wgl::kPbufferHeight:
        *value = pb->height;
        return 1;
    case wgl::kPbufferLost:
        *value = 0; // framebuffer objects are never taken away
        return 1;
    default:
        return 0;
    }
}

struct NamedEntry {
    const char* name;
    void* function;
};

// Gives functions of different types one table type. The caller has to cast back to the matching
// type, such as CreatePbufferFn, before calling.
template <class F> void* entry(F f) {
    return reinterpret_cast<void*>(f);
}

} // namespace

// Ends the life of the device context inside the buffer too, so a pointer obtained from
// getPbufferDCARB must not be used afterwards.
int destroyPbufferARB(Pbuffer pb) {
    if (!pb)
        return 0;
    const FramebufferEntryPoints& f = framebufferEntryPoints();
    if (g_currentDC == &pb->dc) {
        // Drawing cannot go on into a buffer that is gone.
        f.bindFramebuffer(GL_FRAMEBUFFER, 0);
        g_currentDC = nullptr;
    }
    if (g_currentRC && f.complete) {
        // The framebuffer can be bound even when its device context is not the current one, so the
        // binding itself is asked as well.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (GLuint(bound) == pb->framebuffer)
            f.bindFramebuffer(GL_FRAMEBUFFER, 0);
        f.deleteFramebuffers(1, &pb->framebuffer);
        f.deleteRenderbuffers(1, &pb->colour);
        if (pb->depth)
            f.deleteRenderbuffers(1, &pb->depth);
    }
    delete pb;
    --g_livePbuffers;
    return 1;
}

// Each successful call makes a fresh record without a pixel format, even for a window asked about
// before. Use the same record from setPixelFormat to createContext, and give each one its own
// releaseDC.
DeviceContext getDC(desktop::WindowHandle window) {
    auto* sdl = static_cast<SDL_Window*>(desktop::nativeWindow(window));
    if (!sdl)
        return nullptr;
    auto* dc = new DeviceContextRecord;
    dc->sdl = sdl;
    return dc;
}

// A pixel buffer's context is refused because it is a member of PbufferRecord and was not
// allocated on its own.
int releaseDC(desktop::WindowHandle, DeviceContext dc) {
    if (!dc || dc->pbuffer)
        return 0;
    if (g_currentDC == dc)
        g_currentDC = nullptr;
    delete dc;
    return 1;
}

// Format 1 is the only window format, so the descriptor is screened just for OpenGL support and
// RGBA pixels; its colour and depth sizes are not compared.
int choosePixelFormat(DeviceContext dc, const PixelFormatDescriptor* d) {
    if (!dc || !d || stepFails(Step::ChoosePixelFormat) || !(d->flags & pfd::kSupportOpenGL) ||
        d->pixelType != pfd::kTypeRgba)
        return 0;
    return 1;
}

// The attributes set here are SDL's global ones, so they stay in force for later contexts until
// set again, not for this window alone.
bool setPixelFormat(DeviceContext dc, int format, const PixelFormatDescriptor* d) {
    if (!dc || !d || format != 1 || stepFails(Step::SetPixelFormat) || dc->pixelFormat != 0)
        return false;
    dc->pixelFormat = format;
    // The window's visual was made with SDL's defaults; what can still be
    // chosen applies to the context made next.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (d->flags & pfd::kDoubleBuffer) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, d->depthBits);
    return true;
}

RenderingContext createContext(DeviceContext dc) {
    if (!dc || stepFails(Step::CreateContext))
        return nullptr;
    if (dc->pbuffer) {
        // A pixel buffer draws with the window's context into its own
        // framebuffer.
        if (!g_currentRC)
            return nullptr;
        // Borrows the handle and window of the current context, so a pixel buffer's context can be
        // made only while another is current. ownsGl stays false, and deleting this record leaves
        // the real context alone.
        auto* rc = new ContextRecord;
        rc->gl = g_currentRC->gl;
        rc->sdl = g_currentRC->sdl;
        return rc;
    }
    if (dc->pixelFormat == 0)
        return nullptr;
    // The driver stays loaded for the life of the program: unloading it with
    // the last window would only make the next window load it again.
    static const bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryHeld;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // SDL makes the new context current as a side effect, which would put the driver out of step
    // with g_currentRC. The MakeCurrent calls below bring the two together again.
    SDL_GLContext gl = SDL_GL_CreateContext(dc->sdl);
    if (!gl)
        return nullptr;
    // Making a context does not make it current.
    if (g_currentRC)
        SDL_GL_MakeCurrent(g_currentRC->sdl, g_currentRC->gl);
    else
        SDL_GL_MakeCurrent(dc->sdl, nullptr);
    auto* rc = new ContextRecord;
    rc->gl = gl;
    rc->sdl = dc->sdl;
    rc->ownsGl = true;
    return rc;
}

bool makeCurrent(DeviceContext dc, RenderingContext rc) {
    if (stepFails(Step::MakeCurrent))
        return false;
    if (!rc) {
        if (g_currentRC)
            SDL_GL_MakeCurrent(g_currentRC->sdl, nullptr);
        g_currentRC = nullptr;
        g_currentDC = nullptr;
        return true;
    }
    if (!dc)
        return false;
    // A pixel buffer has no window, so the one the context was made for is used.
    SDL_Window* sdl = dc->pbuffer ? rc->sdl : dc->sdl;
    if (SDL_GL_MakeCurrent(sdl, rc->gl) != 0)
        return false;
    // Has to be set before the framebuffer lookup, which loads nothing while g_currentRC is null.
    g_currentRC = rc;
    g_currentDC = dc;
    // Views share one real context, whose framebuffer binding survives a switch between them.
    // Without this rebinding, going back to the window would keep drawing into the pixel buffer.
    const FramebufferEntryPoints& f = framebufferEntryPoints();
    if (f.complete)
        f.bindFramebuffer(GL_FRAMEBUFFER, dc->pbuffer ? dc->pbuffer->framebuffer : 0);
    return true;
}

bool deleteContext(RenderingContext rc) {
    if (!rc)
        return false;
    // Comes before the delete so that the current pointers are cleared while the record still
    // exists.
    if (rc == g_currentRC)
        makeCurrent(nullptr, nullptr);
    if (rc->ownsGl) {
        SDL_GL_DeleteContext(rc->gl);
        g_fbo = FramebufferEntryPoints{}; // entry points belong to a context
    }
    delete rc;
    return true;
}

// Sets up no sharing itself; two records that each own a real context answer false.
bool shareLists(RenderingContext first, RenderingContext second) {
    // Every context of a window is a view of its one real context.
    return first && second && first->gl == second->gl;
}

bool swapBuffers(DeviceContext dc) {
    if (!dc || dc->pbuffer || !dc->sdl)
        return false;
    SDL_GL_SwapWindow(dc->sdl);
    return true;
}

RenderingContext currentContext() {
    return g_currentRC;
}

DeviceContext currentDC() {
    return g_currentDC;
}

// Names hidden by the test controls answer null before either lookup, so the control covers the
// local functions and the driver's alike. Local names win over the driver's.
void* getProcAddress(const char* name) {
    if (!name || isMissing(name) || !g_currentRC)
        return nullptr;
    static const NamedEntry kOwn[] = {
        {"wglSwapIntervalEXT", entry(&swapIntervalEXT)},
        {"wglGetExtensionsStringARB", entry(&getExtensionsStringARB)},
        {"wglGetExtensionsStringEXT", entry(&getExtensionsStringARB)},
        {"wglChoosePixelFormatARB", entry(&choosePixelFormatARB)},
        {"wglCreatePbufferARB", entry(&createPbufferARB)},
        {"wglGetPbufferDCARB", entry(&getPbufferDCARB)},
        {"wglReleasePbufferDCARB", entry(&releasePbufferDCARB)},
        {"wglDestroyPbufferARB", entry(&destroyPbufferARB)},
        {"wglBindTexImageARB", entry(&bindTexImageARB)},
        {"wglReleaseTexImageARB", entry(&releaseTexImageARB)},
        {"wglQueryPbufferARB", entry(&queryPbufferARB)},
    };
    for (const NamedEntry& e : kOwn)
        if (std::strcmp(e.name, name) == 0)
            return e.function;
    return SDL_GL_GetProcAddress(name);
}

// An override is answered even without a current context. The extension list sits in a static
// string, so its pointer holds only until the next GL_EXTENSIONS query.
const char* getString(GLenum name) {
    static std::string extensions;
    const std::string* over = name == GL_VERSION    ? &g_controls.version
                              : name == GL_VENDOR   ? &g_controls.vendor
                              : name == GL_RENDERER ? &g_controls.renderer
                                                    : nullptr;
    if (over && !over->empty())
        return over->c_str();
    if (!g_currentRC)
        return nullptr;
    const char* real = reinterpret_cast<const char*>(glGetString(name));
    if (name != GL_EXTENSIONS)
        return real;
    // The swap interval is set through the context, as on systems that list
    // it with the OpenGL extensions.
    extensions = filterExtensions((std::string(real ? real : "") + " WGL_EXT_swap_control").c_str());
    return extensions.c_str();
}

// An override of 0 counts, as only negative values mean asking the driver. Without a current
// context other queries give 0.
GLint getInteger(GLenum name) {
    if (name == GL_MAX_TEXTURE_SIZE && g_controls.maxTextureSize >= 0)
        return g_controls.maxTextureSize;
    GLint value = 0;
    if (g_currentRC)
        glGetIntegerv(name, &value);
    return value;
}

// A null mode is passed on even while changes are refused.
bool changeDisplaySettings(const desktop::DisplayMode* mode) {
    if (mode && g_controls.refuseDisplayModeChange)
        return false;
    return desktop::changeDisplaySettings(mode);
}

// Hands out the live object, so a change affects the next call. The reference stays valid across
// resetTestControls, which assigns into the same object.
TestControls& testControls() {
    return g_controls;
}

void resetTestControls() {
    g_controls = TestControls{};
}

// Rises in createPbufferARB and falls in destroyPbufferARB.
int livePbufferCount() {
    return g_livePbuffers;
}

} // namespace plat::gl
