/*
 * Opens and closes a native window through the shared window code, once inside this process under
 * SDL's offscreen driver and once in a separate probe program under a virtual X server. The first
 * test asks the desktop layer about the handle directly, while the second can only judge the probe
 * by its output and exit status. Either test skips itself when the environment it needs is absent.
 */
#include "platform/desktop/Display.h"
#include "TestPaths.h"
#include "platform/desktop/Window.h"
#include "tests/engine/window/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace desk = plat::desktop;

namespace {

TEST(RealWindow, OpensAndClosesUnderTheOffscreenDriver) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "runs under SDL's offscreen driver";
    ASSERT_TRUE(desk::videoAvailable());
    desk::resetDesktop();
    auto window = std::make_unique<TestWindow>();
    ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "Quillmarsh"));
    // The handle is copied out while the window exists, so that the desktop can still be asked
    // about it after the object is gone.
    KWindowHandle handle = window->getWindowHandle();
    EXPECT_NE(desk::nativeWindow(handle), nullptr);
    EXPECT_TRUE(desk::isVisible(handle));
    window->flipBackBuffer(false);
    window.reset();
    EXPECT_FALSE(desk::isWindow(handle));
}

TEST(RealWindow, OpensAndClosesUnderAVirtualXServer) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string probe = std::string(QUILL_TEST_BIN) + "/window_probe";
    ASSERT_EQ(access(probe.c_str(), X_OK), 0) << probe;
    // The X11 driver's session-bus library keeps one allocation for the
    // life of the process; that is not ours to report.
    char suppressions[] = "/tmp/quill_lsan_XXXXXX";
    // mkstemp() replaces the X characters in place, so the name has to be a writable array, and it
    // is complete only after this call.
    const int fd = mkstemp(suppressions);
    ASSERT_GE(fd, 0);
    const char rule[] = "leak:libdbus-1.so\n";
    // One byte less than the array, so the terminating zero does not end up in the rule file.
    ASSERT_EQ(write(fd, rule, sizeof rule - 1), ssize_t(sizeof rule - 1));
    close(fd);
    // The driver variable is removed so that SDL picks a driver for the X display, even when this
    // process runs offscreen. Errors are merged into the output, which puts any leak report into
    // the failure message.
    const std::string command = std::string("env -u SDL_VIDEODRIVER LSAN_OPTIONS=suppressions=") + suppressions +
                                " xvfb-run -a " + probe + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    // Removed only after pclose() has waited for the probe, which needs the file while it runs,
    // and before the skip below can leave the test.
    unlink(suppressions);
    if (output.find("probe started") == std::string::npos || output.find("no video driver") != std::string::npos)
        GTEST_SKIP() << "no X display could be started: " << output;
    // pclose() returns a wait status, not an exit code. A probe killed by a signal fails the first
    // half, and one that LeakSanitizer ends with its error code fails the second.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("window opened"), std::string::npos) << output;
    EXPECT_NE(output.find("window closed cleanly"), std::string::npos) << output;
}

} // namespace
