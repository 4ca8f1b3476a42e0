// This build's game program as a player starts it, in a real window on a
// virtual X server: it reaches the main menu, draws it, and a termination
// signal ends it cleanly with its log closed.
#include "support/ChildProcess.h"
#include "support/XvfbScreen.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The log the game keeps in its user folder under the given base.
std::string FindLog(const std::string& base) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(base, ec))
        if (entry.path().filename() == "log.txt")
            return testsupport::readFile(entry.path().string());
    return {};
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(ReleaseWindow, ReachesTheMainMenuDrawsAndEndsCleanlyOnATerminationSignal) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const std::string program = QUILL_GAME_PROGRAM;
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    testsupport::TempFolder folder;
    const std::string user = folder.file("user"), runtime = folder.file("runtime"), screen = folder.file("screen");
    for (const std::string& made : {user, runtime, screen})
        ASSERT_EQ(mkdir(made.c_str(), 0700), 0) << made;
    const std::string pidFile = folder.file("pid"), output = folder.file("output");

    // The shell starts the game, tells its process id and hands on its
    // exit status; the signal goes to the game itself.
    const std::string command = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + user +
                                " XDG_RUNTIME_DIR=" + runtime + " xvfb-run -a -s '-screen 0 1024x768x24 -fbdir " +
                                screen + "' sh -c '\"$0\" & echo $! > " + pidFile + "; wait $!' " + program + " > " +
                                output + " 2>&1";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    pid_t game = 0;
    const bool started = WaitFor(
        [&] {
            game = pid_t(std::atoi(testsupport::readFile(pidFile).c_str()));
            return game > 0;
        },
        std::chrono::seconds(30));
    const bool atMenu = started && WaitFor([&] { return FindLog(user).find("MainMenu:: AddedToManager() end") !=
                                                        std::string::npos; },
                                           std::chrono::seconds(180));
    // How much of the screen is still black once the menu has had time to
    // fade in (longer under the sanitizers).
    long black = -1;
    if (atMenu)
        WaitFor(
            [&] {
                black = testsupport::countOnXvfbScreen(screen, 0x000000);
                return black >= 0 && black < 1024 * 768 / 2;
            },
            std::chrono::seconds(30));
    if (started)
        kill(game, SIGTERM);
    const bool ended = started && WaitFor([&] { return kill(game, 0) != 0; }, std::chrono::seconds(20));
    if (started && !ended)
        kill(game, SIGKILL);
    const int status = pclose(run);
    const std::string log = FindLog(user);

    ASSERT_TRUE(started) << testsupport::readFile(output);
    if (!atMenu && log.empty() && testsupport::readFile(output).find("xvfb-run: error") != std::string::npos)
        GTEST_SKIP() << "no X display could be started: " << testsupport::readFile(output);
    ASSERT_TRUE(atMenu) << log << testsupport::readFile(output);
    EXPECT_GE(black, 0) << "the screen could not be read";
    EXPECT_LT(black, 1024 * 768 / 2) << "the menu was drawn";
    EXPECT_TRUE(ended) << "the game did not end on the signal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << testsupport::readFile(output);
    EXPECT_NE(log.find("End log"), std::string::npos) << log;
}

} // namespace
