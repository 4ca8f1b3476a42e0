// This build's game program as a player starts it, in a real window on a
// virtual X server: it reaches the main menu, draws it, and a termination
// signal, the window manager's close or the window taken away under it ends
// it cleanly with its log closed and the player saved.
#include "TestPaths.h"
#include "support/ChildProcess.h"
#include "support/XvfbScreen.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file the game keeps in its user folder under the given base.
std::string FindUserFile(const std::string& base, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(base, ec))
        if (entry.path().filename() == name)
            return testsupport::readFile(entry.path().string());
    return {};
}

void RemoveUserFile(const std::string& base, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(base, ec))
        if (entry.path().filename() == name) {
            fs::remove(entry.path(), ec);
            return;
        }
}

std::string FindLog(const std::string& base) {
    return FindUserFile(base, "log.txt");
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

// The game's process id once the shell has written it; 0 when it never does.
pid_t WaitForPid(const std::string& pidFile) {
    pid_t game = 0;
    WaitFor(
        [&] {
            game = pid_t(std::atoi(testsupport::readFile(pidFile).c_str()));
            return game > 0;
        },
        std::chrono::seconds(30));
    return game;
}

// Whether the game's log says the main menu came up (slow under the
// sanitizers).
bool WaitForMenu(const std::string& user) {
    return WaitFor([&] { return FindLog(user).find("MainMenu:: AddedToManager() end") != std::string::npos; },
                   std::chrono::seconds(180));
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
    const pid_t game = WaitForPid(pidFile);
    const bool started = game > 0;
    const bool atMenu = started && WaitForMenu(user);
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

// Runs the game under a virtual X server to its main menu, then has
// x11_window_tool do the action to its window and waits for the game's end.
struct WindowActionRun {
    bool skipped = false, atMenu = false, ended = false;
    int status = -1;
    std::string log, output, settings, player;
};

WindowActionRun RunToMenuThen(const std::string& action) {
    WindowActionRun r;
    testsupport::TempFolder folder;
    const std::string user = folder.file("user"), runtime = folder.file("runtime");
    for (const std::string& made : {user, runtime})
        if (mkdir(made.c_str(), 0700) != 0)
            return r;
    const std::string pidFile = folder.file("pid"), go = folder.file("go"), output = folder.file("output");
    const std::string tool = std::string(QUILL_TEST_BIN) + "/x11_window_tool";
    // The shell starts the game, waits for the word to act, acts on the
    // game's window from inside the same display and hands on the game's
    // exit status.
    const std::string command = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + user +
                                " XDG_RUNTIME_DIR=" + runtime +
                                " xvfb-run -a -s '-screen 0 1024x768x24' sh -c '\"$0\" & echo $! > " + pidFile +
                                "; while [ ! -e " + go + " ]; do sleep 0.1; done; \"$1\" " + action + " $!; wait $!' " +
                                QUILL_GAME_PROGRAM + " " + tool + " > " + output + " 2>&1";
    FILE* run = popen(command.c_str(), "r");
    if (!run)
        return r;
    const pid_t game = WaitForPid(pidFile);
    const bool started = game > 0;
    r.atMenu = started && WaitForMenu(user);
    if (r.atMenu)
        std::this_thread::sleep_for(std::chrono::seconds(2));
    // Whatever start-up wrote goes: what is found at the end the shutdown wrote.
    RemoveUserFile(user, "settings_reg.xml");
    testsupport::writeFile(go, "go");
    r.ended = started && WaitFor([&] { return kill(game, 0) != 0; }, std::chrono::seconds(30));
    if (started && !r.ended)
        kill(game, SIGKILL);
    r.status = pclose(run);
    r.log = FindLog(user);
    r.output = testsupport::readFile(output);
    r.settings = FindUserFile(user, "settings_reg.xml");
    r.player = FindUserFile(user, "1.xml");
    r.skipped = !r.atMenu && r.log.empty() && r.output.find("xvfb-run: error") != std::string::npos;
    return r;
}

// The window manager's close button and the window destroyed by another
// client both end the game through its shutdown: no X error, the log
// closed, the settings and the player written.
TEST(ReleaseWindow, AClosedOrDestroyedWindowEndsTheGameThroughItsShutdown) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* action : {"close", "destroy"}) {
        SCOPED_TRACE(action);
        const WindowActionRun r = RunToMenuThen(action);
        if (r.skipped)
            GTEST_SKIP() << "no X display could be started: " << r.output;
        ASSERT_TRUE(r.atMenu) << r.log << r.output;
        EXPECT_NE(r.output.find(std::string(action) + " done"), std::string::npos) << r.output;
        EXPECT_TRUE(r.ended) << "the game did not end";
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status << "\n" << r.output;
        EXPECT_EQ(r.output.find("X Error"), std::string::npos) << r.output;
        EXPECT_NE(r.log.find("End log"), std::string::npos) << r.log;
        EXPECT_NE(r.settings.find("<String id=\"Last_User\">Player</String>"), std::string::npos) << r.settings;
        EXPECT_NE(r.player.find("MUSIC_VOLUME"), std::string::npos) << r.player;
    }
}

// The game started in a window on a virtual X server of 1024 x 768, with
// its user folder in a folder of its own; the test moves the pointer,
// clicks and presses keys through xdotool as a player does.
class XvfbGame {
public:
    XvfbGame() {
        user_ = folder_.file("user");
        screen_ = folder_.file("screen");
        const std::string runtime = folder_.file("runtime");
        for (const std::string& made : {user_, runtime, screen_})
            if (mkdir(made.c_str(), 0700) != 0)
                return;
        const std::string pidFile = folder_.file("pid"), envFile = folder_.file("env");
        output_ = folder_.file("output");
        // The shell tells the display and its key, so that xdotool can reach
        // it, then starts the game and hands on its exit status.
        const std::string command = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + user_ +
                                    " XDG_RUNTIME_DIR=" + runtime + " xvfb-run -a -s '-screen 0 1024x768x24 -fbdir " +
                                    screen_ +
                                    "' sh -c 'echo \"DISPLAY=$DISPLAY "
                                    "XAUTHORITY=$XAUTHORITY\" > " +
                                    envFile + "; \"$0\" & echo $! > " + pidFile + "; wait $!' " + QUILL_GAME_PROGRAM +
                                    " > " + output_ + " 2>&1";
        run_ = popen(command.c_str(), "r");
        if (!run_)
            return;
        pid_ = WaitForPid(pidFile);
        WaitFor([&] { return !testsupport::readFile(envFile).empty(); }, std::chrono::seconds(10));
        std::istringstream env(testsupport::readFile(envFile));
        std::string display, auth;
        env >> display >> auth;
        xEnv_ = display + " " + auth;
        atMenu_ = pid_ > 0 && WaitForMenu(user_);
        if (atMenu_)
            window_ = Xdo("search --onlyvisible --pid " + std::to_string(pid_), true);
    }
    ~XvfbGame() { End(); }

    // The game's window is up on its main menu; false with the reason
    // otherwise (skip when no display could be started).
    bool AtMenu() const { return atMenu_ && !window_.empty(); }
    bool NoDisplay() const {
        return !atMenu_ && Log().empty() && Output().find("xvfb-run: error") != std::string::npos;
    }
    pid_t Pid() const { return pid_; }

    // Runs xdotool on the game's display; the first line it printed when
    // asked for.
    std::string Xdo(const std::string& args, bool answer = false) const {
        const std::string out = folder_.file("xdo");
        const std::string command = xEnv_ + " xdotool " + args + " > " + out + " 2>/dev/null";
        if (std::system(command.c_str()) != 0 || !answer)
            return {};
        const auto lines = testsupport::splitLines(testsupport::readFile(out));
        return lines.empty() ? std::string() : lines.front();
    }
    // A click at a point of the game's window, in its pixels.
    void Click(int x, int y) const {
        Xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 click 1");
    }
    // Whether the four corner pixels of the screen show the game's picture
    // (none is black), waiting a little for the frames after a switch.
    bool ScreenCornersDrawn() const {
        return WaitFor(
            [&] {
                for (const auto& [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}})
                    if (testsupport::pixelOnXvfbScreen(screen_, x, y) <= 0)
                        return false;
                return true;
            },
            std::chrono::seconds(10));
    }
    bool LogSays(const std::string& text) const { return Log().find(text) != std::string::npos; }
    bool WaitForLog(const std::string& text, int seconds) const {
        return WaitFor([&] { return LogSays(text); }, std::chrono::seconds(seconds));
    }

    std::string Log() const { return FindLog(user_); }
    std::string Output() const { return testsupport::readFile(output_); }
    std::string UserFile(const std::string& name) const { return FindUserFile(user_, name); }

    // Ends the game through its window's close (the window manager's close
    // message) and answers whether it ended by itself with status 0.
    bool CloseWindow() {
        if (pid_ <= 0)
            return false;
        const bool sent = std::system((xEnv_ + " " + QUILL_TEST_BIN + "/x11_window_tool close " + std::to_string(pid_) +
                                       " > /dev/null 2>&1")
                                          .c_str()) == 0;
        const bool ended = WaitFor([&] { return kill(pid_, 0) != 0; }, std::chrono::seconds(30));
        return sent && ended && End() == 0;
    }

private:
    // Stops what is still running; the exit status of the game.
    int End() {
        if (!run_)
            return status_;
        if (pid_ > 0 && kill(pid_, 0) == 0) {
            kill(pid_, SIGTERM);
            if (!WaitFor([&] { return kill(pid_, 0) != 0; }, std::chrono::seconds(20)))
                kill(pid_, SIGKILL);
        }
        const int status = pclose(run_);
        run_ = nullptr;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    testsupport::TempFolder folder_;
    std::string user_, screen_, output_, xEnv_, window_;
    FILE* run_ = nullptr;
    pid_t pid_ = 0;
    bool atMenu_ = false;
    int status_ = -1;
};

// Clicks at a point until the log says what the click does. Each try
// waits first for the screen under it to settle: a screen popping in moves
// and widens its controls until it rests.
bool ClickUntilLogged(const XvfbGame& game, int x, int y, const std::string& logged, int attempts = 6) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        game.Click(x, y);
        if (game.WaitForLog(logged, 4))
            return true;
    }
    return false;
}

// The game on its main menu in a real window, for tests that play it.
class ReleaseWindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/xvfb-run", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
            GTEST_SKIP() << "xvfb-run or xdotool is not installed";
        game_ = std::make_unique<XvfbGame>();
        if (game_->NoDisplay())
            GTEST_SKIP() << "no X display could be started: " << game_->Output();
        ASSERT_TRUE(game_->AtMenu()) << game_->Log() << game_->Output();
    }

    std::unique_ptr<XvfbGame> game_;
};

// In full screen on a 4:3 screen larger than the game, the picture and the
// game's own pointer are scaled to the screen: a click lands on the control
// drawn under the pointer. (The Widescreen box stands above the Credits
// button; read unscaled, the click opened the credits.) With Widescreen on
// or off, the picture covers the whole screen: without it, the display
// keeps its own mode and the game's 800 x 600 frame is stretched over it
// (it once stayed 800 x 600 in the top-left corner).
TEST_F(ReleaseWindowPlay, InFullScreenThePictureFillsTheScreenAndAClickLandsOnTheControlUnderThePointer) {
    XvfbGame& game = *game_;
    // The window: Options on the main menu, then its Full screen box.
    bool full = false;
    for (int attempt = 0; attempt < 4 && !full; ++attempt) {
        game.Click(574, 536);
        full = ClickUntilLogged(game, 230, 310, "toggled to fullscreen mode, 1024x768", 2);
    }
    ASSERT_TRUE(full) << game.Log();
    EXPECT_TRUE(game.ScreenCornersDrawn()) << "full screen with Widescreen";

    // The options built again over the whole screen, scaled by 768 / 600:
    // the Widescreen box (436, 320 in the game) is at 558, 410.
    EXPECT_TRUE(ClickUntilLogged(game, 558, 410, "D3D9: actual game window: 800 x 600"))
        << "the click did not reach the Widescreen box\n"
        << game.Log();
    EXPECT_TRUE(game.ScreenCornersDrawn()) << "full screen without Widescreen";
    EXPECT_TRUE(game.CloseWindow()) << game.Output();
    EXPECT_EQ(game.Output().find("X Error"), std::string::npos) << game.Output();
    EXPECT_NE(game.UserFile("settings_reg.xml").find("<Boolean id=\"isWideScreen\">false</Boolean>"), std::string::npos)
        << game.UserFile("settings_reg.xml");
}

// Closed by the window manager in the middle of the first level, reached
// by a new player's clicks: the game ends through its shutdown, without an
// X error, with the log closed and the player's values written.
TEST_F(ReleaseWindowPlay, AWindowClosedDuringALevelEndsTheGameThroughItsShutdown) {
    XvfbGame& game = *game_;
    // Play, Yes to the offered name, Skip the opening comic: the map.
    bool map = false;
    for (int attempt = 0; attempt < 3 && !map; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(3)); // the menu fades in first
        game.Click(660, 186);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        game.Click(310, 379);
        map = ClickUntilLogged(game, 710, 32, "Map constructor", 2);
    }
    ASSERT_TRUE(map) << game.Log();
    // OK to the map's first hint, then Play: the first level.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    game.Click(376, 376);
    ASSERT_TRUE(ClickUntilLogged(game, 680, 568, "loading a dir - data/stage_1")) << game.Log();
    std::this_thread::sleep_for(std::chrono::seconds(3));

    EXPECT_TRUE(game.CloseWindow()) << game.Output();
    EXPECT_EQ(game.Output().find("X Error"), std::string::npos) << game.Output();
    EXPECT_NE(game.Log().find("End log"), std::string::npos) << game.Log();
    EXPECT_NE(game.UserFile("settings_reg.xml").find("<String id=\"Last_User\">Player</String>"), std::string::npos)
        << game.UserFile("settings_reg.xml");
    EXPECT_NE(game.UserFile("1.xml").find("MUSIC_VOLUME"), std::string::npos) << game.UserFile("1.xml");
}

} // namespace
