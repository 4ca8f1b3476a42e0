// Opens a real game window on whatever display the environment gives (the
// tests run it under a virtual X server), draws a few frames, switches to
// full screen and back, and closes it. Prints its progress; exits 0 when the
// window opened and closed cleanly, 3 when no video driver started.
#include "platform/desktop/Display.h"
#include "platform/desktop/Window.h"
#include "tests/engine/window/TestWindow.h"

#include <cstdio>
#include <memory>

int main() {
    std::printf("probe started\n");
    std::fflush(stdout);
    if (!plat::desktop::videoAvailable()) {
        std::printf("no video driver\n");
        return 3;
    }
    auto window = std::make_unique<TestWindow>();
    if (!window->createGameWindow(800, 600, 32, true, "Quillmarsh window probe"))
        return 1;
    KWindowHandle handle = window->getWindowHandle();
    if (!plat::desktop::nativeWindow(handle)) {
        std::printf("no native window\n");
        return 1;
    }
    std::printf("window opened\n");
    std::fflush(stdout);
    for (int i = 0; i < 3; ++i)
        window->flipBackBuffer(false);
    if (!window->toggleFullScreen(true))
        return 1;
    // Full screen at the game size is a display-mode switch and back.
    const plat::desktop::DisplayMode gameMode{800, 600, 32, 60};
    plat::desktop::changeDisplaySettings(&gameMode);
    window->flipBackBuffer(false);
    plat::desktop::changeDisplaySettings(nullptr);
    if (!window->toggleFullScreen(false))
        return 1;
    window->flipBackBuffer(false);
    window.reset();
    if (plat::desktop::isWindow(handle))
        return 1;
    plat::desktop::shutdownVideo();
    std::printf("window closed cleanly\n");
    std::fflush(stdout);
    return 0;
}
