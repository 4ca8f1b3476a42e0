#include "platform/desktop/Display.h"

#include "platform/desktop/Window.h"

#include <SDL.h>
#include <signal.h>

#include <mutex>

namespace plat::desktop {
namespace {

struct Overrides {
    int width = 0;
    int height = 0;
    int dpi = 0;
    int refresh = 0;
    std::vector<DisplayMode> modes;
    bool haveModes = false;
};

Overrides g_test;
// The mode set by changeDisplaySettings; width 0 while the desktop's own
// mode is in use.
DisplayMode g_changed;

void onHangUp(int) {
    raise(SIGTERM);
}

// The terminal that started the game closing is a request to end like any
// other: the video's event queue turns a termination request into the quit
// event that saves and ends the game, and a hang-up is passed on as one. A
// hang-up the starter chose to ignore stays ignored.
void hearHangUpAsTermination() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction hangUp {};
    hangUp.sa_handler = &onHangUp;
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
}

bool desktopMode(SDL_DisplayMode& mode) {
    return videoAvailable() && SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

} // namespace

bool videoAvailable() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // A window's surface is the video driver's own frame buffer: by
        // default SDL builds it on an OpenGL renderer when one exists, and
        // without a graphics card that is a second software rasteriser
        // drawing every frame again on its own threads (the pointer's mapping
        // reads the surface too, so even a headless run would load the
        // graphics driver). SDL reads this once, when the first surface is
        // made; a user may still ask otherwise through its environment
        // variable.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (ok)
            hearHangUpAsTermination();
    });
    return ok;
}

void shutdownVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_Quit();
}

int desktopWidth() {
    if (g_changed.width > 0)
        return g_changed.width;
    if (g_test.width > 0)
        return g_test.width;
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? mode.w : 0;
}

int desktopHeight() {
    if (g_changed.height > 0)
        return g_changed.height;
    if (g_test.height > 0)
        return g_test.height;
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? mode.h : 0;
}

int horizontalDpi() {
    if (g_test.dpi > 0)
        return g_test.dpi;
    float hdpi = 0.0f;
    if (videoAvailable() && SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && hdpi > 0.0f)
        return int(hdpi + 0.5f);
    return 96;
}

int currentRefreshRate() {
    if (g_changed.frequency > 0)
        return g_changed.frequency;
    if (g_test.refresh > 0)
        return g_test.refresh;
    SDL_DisplayMode mode{};
    return desktopMode(mode) ? mode.refresh_rate : 0;
}

bool displayMode(int deviceIndex, int modeIndex, DisplayMode& out) {
    if (deviceIndex != 0 || modeIndex < 0)
        return false;
    if (g_test.haveModes) {
        if (size_t(modeIndex) >= g_test.modes.size())
            return false;
        out = g_test.modes[size_t(modeIndex)];
        return true;
    }
    SDL_DisplayMode mode{};
    if (!videoAvailable() || SDL_GetDisplayMode(0, modeIndex, &mode) != 0)
        return false;
    out = {mode.w, mode.h, int(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
    return true;
}

bool changeDisplaySettings(const DisplayMode* mode) {
    g_changed = mode ? *mode : DisplayMode{};
    reapplyWindowGeometry();
    return true;
}

bool changedDisplayMode(DisplayMode& mode) {
    if (g_changed.width <= 0)
        return false;
    mode = g_changed;
    return true;
}

void setTestDesktopSize(int width, int height) {
    g_test.width = width;
    g_test.height = height;
}

void setTestDpi(int dpi) {
    g_test.dpi = dpi;
}

void setTestRefreshRate(int hz) {
    g_test.refresh = hz;
}

void setTestDisplayModes(const std::vector<DisplayMode>& modes) {
    g_test.modes = modes;
    g_test.haveModes = true;
}

void clearTestOverrides() {
    g_test = Overrides{};
    g_changed = DisplayMode{};
}

} // namespace plat::desktop
