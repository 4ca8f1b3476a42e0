#include "platform/desktop/NativeWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace plat::desktop::nativewatch {

namespace {

struct Watched {
    SDL_Window* window = nullptr;
    unsigned long nativeId = 0;
    bool gone = false;
    bool reported = false;
};

// Only the main thread makes windows and talks to the display, and the X
// error handler runs inside its calls: no lock is needed.
std::vector<Watched> g_watched;

Watched* byNativeId(unsigned long id) {
    for (Watched& w : g_watched)
        if (w.nativeId == id)
            return &w;
    return nullptr;
}

Watched* byWindow(SDL_Window* window) {
    for (Watched& w : g_watched)
        if (w.window == window)
            return &w;
    return nullptr;
}

#if defined(SDL_VIDEO_DRIVER_X11)
using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler g_previousHandler = nullptr;
Display* g_display = nullptr;
int (*g_sync)(Display*, Bool) = nullptr;

// Errors about a window of ours mean it is gone: the window is marked so
// and the error is dropped. Any other error goes to the handler that was
// there before (SDL's, then Xlib's own).
int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (Watched* w = byNativeId(error->resourceid)) {
            w->gone = true;
            return 0;
        }
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// SDL loads the X library; its error handler entry is taken from there, so
// the program needs no link to it of its own.
void installErrorHandler() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    auto setHandler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    if (setHandler)
        g_previousHandler = setHandler(&onXError);
    g_sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(library, "XSync"));
    dlclose(library);
}
#endif

} // namespace

void watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    g_display = info.info.x11.display;
    installErrorHandler();
    // Destroy notices come as raw system events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const auto id = static_cast<unsigned long>(info.info.x11.window);
    // A new window may be given the number of one destroyed before.
    g_watched.erase(
        std::remove_if(g_watched.begin(), g_watched.end(), [id](const Watched& w) { return w.nativeId == id; }),
        g_watched.end());
    g_watched.push_back({window, id, false, false});
#else
    (void)window;
#endif
}

void forget(SDL_Window* window) {
    // Kept while the window's last requests may still bring errors back;
    // only the link to the SDL window goes.
    if (Watched* w = byWindow(window)) {
        w->window = nullptr;
        w->gone = true;
        w->reported = true;
    }
}

void settle() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL puts the display's first error handler back before it closes the
    // display; errors still on their way then would end the process.
    if (g_display && g_sync && SDL_WasInit(SDL_INIT_VIDEO))
        g_sync(g_display, False);
#endif
}

bool gone(SDL_Window* window) {
    const Watched* w = window ? byWindow(window) : nullptr;
    return w && w->gone;
}

bool noteSystemEvent(const SDL_SysWMmsg* message) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message->msg.x11.event;
    if (event.type != DestroyNotify)
        return false;
    Watched* w = byNativeId(event.xdestroywindow.window);
    if (!w || !w->window)
        return false;
    w->gone = true;
    return true;
#else
    (void)message;
    return false;
#endif
}

int takeLost(SDL_Window** out, int capacity) {
    int n = 0;
    for (Watched& w : g_watched) {
        if (n >= capacity)
            break;
        if (w.gone && !w.reported && w.window) {
            w.reported = true;
            out[n++] = w.window;
        }
    }
    return n;
}

} // namespace plat::desktop::nativewatch
