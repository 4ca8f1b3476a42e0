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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The settings' line for the player "Player", the one a first start makes.
constexpr char kLastUserPlayer[] = "<String id=\"Last_User\">Player</String>";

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
    // Whatever start-up wrote goes, once it has written the settings with
    // its first player: what is found at the end the shutdown wrote.
    if (r.atMenu)
        WaitFor([&] { return FindUserFile(user, "settings_reg.xml").find(kLastUserPlayer) != std::string::npos; },
                std::chrono::seconds(60));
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
        EXPECT_NE(r.settings.find(kLastUserPlayer), std::string::npos) << r.settings;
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

    // Runs xdotool on the game's display; the lines it printed.
    std::vector<std::string> XdoLines(const std::string& args) const {
        const std::string out = folder_.file("xdo");
        const std::string command = xEnv_ + " xdotool " + args + " > " + out + " 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            return {};
        return testsupport::splitLines(testsupport::readFile(out));
    }
    // The same; the first line it printed when asked for.
    std::string Xdo(const std::string& args, bool answer = false) const {
        const auto lines = XdoLines(args);
        return !answer || lines.empty() ? std::string() : lines.front();
    }
    // A click at a point of the game's window, in its pixels.
    void Click(int x, int y) const {
        Xdo("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 click 1");
    }
    // Where the game's window stands on the screen (full screen moves it).
    std::pair<int, int> WindowOrigin() const {
        int x = 0, y = 0;
        for (const std::string& line : XdoLines("getwindowgeometry --shell " + window_)) {
            if (line.rfind("X=", 0) == 0)
                x = std::atoi(line.c_str() + 2);
            else if (line.rfind("Y=", 0) == 0)
                y = std::atoi(line.c_str() + 2);
        }
        return {x, y};
    }
    // Waits until the picture around a point of the window has stopped
    // changing (the same for a second): a screen popping in moves and
    // widens its controls until it rests. False when it still changes
    // after a minute.
    bool SettledAround(int x, int y) const {
        std::vector<uint32_t> last;
        auto since = Clock::now();
        return WaitFor(
            [&] {
                std::vector<uint32_t> now = AreaAround(x, y);
                if (now.empty() || now != last) {
                    last = std::move(now);
                    since = Clock::now();
                    return false;
                }
                return Clock::now() - since >= std::chrono::seconds(1);
            },
            std::chrono::seconds(60));
    }
    // The picture around a point of the window, as SettledAround compares
    // it; empty when the screen cannot be read.
    std::vector<uint32_t> AreaAround(int x, int y) const {
        const auto [left, top] = WindowOrigin();
        return testsupport::areaOfXvfbScreen(screen_, left + x - kSettleWidth / 2, top + y - kSettleHeight / 2,
                                             kSettleWidth, kSettleHeight);
    }
    // Clicks at a point and waits for the next screen: the picture around
    // the point where it is answered changes from what it was before the
    // click, shows something (not the black between two screens' fades)
    // and rests there for a second. A settle wait alone returns at once
    // while the screen the click leaves still rests there, or during the
    // black pause of a screen change, and a click given then lands on the
    // old screen or on nothing; a loaded machine may take seconds to act.
    // False when that did not come within a minute (the click was not
    // taken).
    bool ClickForNext(int x, int y, int nextX, int nextY) const {
        const std::vector<uint32_t> before = AreaAround(nextX, nextY);
        Click(x, y);
        return NextAround(nextX, nextY, before);
    }
    // The wait of ClickForNext: the picture around a point changed from
    // `before`, not black, and at rest.
    bool NextAround(int nextX, int nextY, const std::vector<uint32_t>& before) const {
        std::vector<uint32_t> last;
        auto since = Clock::now();
        return WaitFor(
            [&] {
                std::vector<uint32_t> now = AreaAround(nextX, nextY);
                const bool black = std::all_of(now.begin(), now.end(), [](uint32_t p) { return p == 0; });
                if (now.empty() || now == before || black || now != last) {
                    last = std::move(now);
                    since = Clock::now();
                    return false;
                }
                return Clock::now() - since >= std::chrono::seconds(1);
            },
            std::chrono::seconds(60));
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
    // The part of the screen around a point that has to rest before a click.
    static constexpr int kSettleWidth = 96, kSettleHeight = 48;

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

// Clicks at a point, once the picture under it has settled.
void ClickSettled(const XvfbGame& game, int x, int y) {
    game.SettledAround(x, y);
    game.Click(x, y);
}

// Clicks at a point until the log says what the click does. Each try
// waits first for the screen under it to settle, and then long enough for
// a loaded machine to act on the click: a second click on a switch would
// turn it back.
bool ClickUntilLogged(const XvfbGame& game, int x, int y, const std::string& logged, int attempts = 4) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        ClickSettled(game, x, y);
        if (game.WaitForLog(logged, 30))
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
        ClickSettled(game, 574, 536);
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
    // Play, Yes to the offered name, Skip the opening comic: the map. Each
    // click waits for the screen it answers to come and rest.
    ASSERT_TRUE(game.SettledAround(660, 186)) << "the menu never rested";
    ASSERT_TRUE(game.ClickForNext(660, 186, 310, 379)) << "no name box after Play\n" << game.Log();
    ASSERT_TRUE(game.ClickForNext(310, 379, 710, 32)) << "no comic after the name\n" << game.Log();
    ASSERT_TRUE(game.ClickForNext(710, 32, 376, 376)) << "no map hint after the comic\n" << game.Log();
    ASSERT_TRUE(game.WaitForLog("Map constructor", 60)) << game.Log();
    // OK to the map's first hint, then Play: the loading screen, then the
    // first level's screen once its last folder (the passers-by) is read
    // and the picture rests. (Whether the loading screen rested before the
    // level came depends on the machine's speed: its picture is no mark.)
    ASSERT_TRUE(game.ClickForNext(376, 376, 376, 376)) << "the map's hint did not close\n" << game.Log();
    ASSERT_TRUE(game.ClickForNext(686, 494, 400, 300)) << "no loading after the map's Play\n" << game.Log();
    ASSERT_TRUE(game.WaitForLog("loading a dir - data/stage_1", 60)) << game.Log();
    ASSERT_TRUE(game.WaitForLog("loading a dir - data/passers\n", 120)) << game.Log();
    ASSERT_TRUE(game.SettledAround(400, 300)) << "the level's screen never rested\n" << game.Log();

    EXPECT_TRUE(game.CloseWindow()) << game.Output();
    EXPECT_EQ(game.Output().find("X Error"), std::string::npos) << game.Output();
    EXPECT_NE(game.Log().find("End log"), std::string::npos) << game.Log();
    EXPECT_NE(game.UserFile("settings_reg.xml").find(kLastUserPlayer), std::string::npos)
        << game.UserFile("settings_reg.xml");
    EXPECT_NE(game.UserFile("1.xml").find("MUSIC_VOLUME"), std::string::npos) << game.UserFile("1.xml");
}

} // namespace
