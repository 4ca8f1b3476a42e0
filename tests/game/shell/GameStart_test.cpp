// The game's start and end around the boot sequence: a start without its
// fonts, a second copy, a window closed while loading, focus and the full
// screen start.
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/Rand.h"
#include "game/shell/BoundResources.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "platform/desktop/Window.h"
#include "platform/mci/Mci.h"
#include "platform/mci/Mp3Fixture.h"
#include "support/ChildProcess.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

TEST(GameStart, WithoutAFontOfTheInitGroupTheGameEndsBeforeItsLoopWithStatusOne) {
    GameDriver game;
    game.WriteDataFile("data/properties/resources.xml", gametest::ManifestWithout(game, "FONT_ARIAL_18"));
    EXPECT_FALSE(game.Start());
    EXPECT_FALSE(game.Running());

    // The fonts before it in the table are bound, the rest not.
    EXPECT_NE(Quill::FONT_ARIAL_11, nullptr);
    EXPECT_NE(Quill::FONT_ARIAL_12, nullptr);
    EXPECT_EQ(Quill::FONT_ARIAL_18, nullptr);
    EXPECT_EQ(Quill::FONT_ARIAL_20, nullptr);
    EXPECT_EQ(Quill::FONT_GOLD_NUM, nullptr);
    EXPECT_EQ(Quill::IMAGE_GFX_CUSTOM_POINTER, nullptr);
    EXPECT_TRUE(game.Records().empty());

    EXPECT_EQ(game.ExitStatus(), 1);
    const std::string log = game.Log();
    EXPECT_NE(log.find("Quill::ResourceManager::GetFontThrow : ERROR : Font resource not found: FONT_ARIAL_18"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("System: message box \"ResourceManager Error\""), std::string::npos);
    EXPECT_EQ(game.Tick(), 0);
    EXPECT_EQ(Quill::FONT_ARIAL_11, nullptr); // cleared with the resources
}

// Watches files for being opened.
class OpenWatch {
public:
    OpenWatch() : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { close(mFd); }
    void Add(const std::string& path) { inotify_add_watch(mFd, path.c_str(), IN_OPEN | IN_ACCESS); }
    int Events() const {
        alignas(inotify_event) char buffer[4096];
        int count = 0;
        for (ssize_t n; (n = read(mFd, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;
                 at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                ++count;
        return count;
    }

private:
    int mFd;
};

TEST(GameStart, ASecondCopyRaisesTheFirstSaysSoAndLeavesItsFilesAlone) {
    GameDriver game;
    // Copies of their own, not links to the build's files that other tests read.
    for (const char* file : {"data/properties/settings.xml", "data/properties/resources.xml"})
        game.WriteDataFile(file, game.ReadDataFile(file));
    ASSERT_TRUE(game.Start());
    const KWindowHandle window = game.App()->GetWindow()->getWindowHandle();
    game.App()->GetWindow()->minimize();
    ASSERT_TRUE(plat::desktop::isMinimized(window));

    OpenWatch watch;
    watch.Add(game.ProgramFolder() + "/data/properties/settings.xml");
    watch.Add(game.ProgramFolder() + "/data/properties/resources.xml");
    const std::string logBefore = game.Log();
    ASSERT_NE(logBefore.find("Start log"), std::string::npos);
    std::string errors;
    const testsupport::ChildResult second = testsupport::runHelper("game_second_copy", {game.ProgramFolder()}, &errors);
    EXPECT_EQ(second.signal, 0);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(errors, "Quillmarsh is already running; its window was raised\n");
    EXPECT_EQ(watch.Events(), 0);
    // The running copy's log is neither cut nor written to by the second.
    EXPECT_EQ(game.Log(), logBefore);
    game.ReadDataFile("data/properties/resources.xml");
    EXPECT_GT(watch.Events(), 0); // the watch does see a reader

    // The next pass of the first copy's loop brings it forward.
    game.Ticks(1);
    EXPECT_FALSE(plat::desktop::isMinimized(window));
    EXPECT_EQ(plat::desktop::foregroundWindow(), window);
    EXPECT_EQ(game.Top(), L"DevPubLogo");
}

TEST(GameStart, ClosingTheWindowWhileTheStartUpJobLoadsEndsTheJobAndEveryScreen) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    game.HoldLoadingAfter(L"MainMenu", 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.LoadingHeld(); }, 600));
    EXPECT_EQ(game.Top(), L"TitleScreen");

    game.CloseWindow();
    ASSERT_TRUE(game.RunUntilExit(10));
    EXPECT_EQ(game.ExitStatus(), 0);

    // The job stopped after the resource in hand: nothing of the rest was
    // read or bound, and no boot step ran after the title.
    const std::string log = game.Log();
    EXPECT_EQ(log.find("Start MusicInit init"), std::string::npos);
    EXPECT_FALSE(Quill::gMainMenuResourcesBound);
    EXPECT_FALSE(Quill::gGUIResourcesBound);
    EXPECT_EQ(game.Find(StageRecord::HandOff, L""), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Push, L"MainMenuParent"), nullptr);
    const StageRecord* titleEnd = game.Find(StageRecord::Finish, L"TitleScreen");
    ASSERT_NE(titleEnd, nullptr);
    EXPECT_EQ(titleEnd->code, -2);
    EXPECT_NE(log.find("End log"), std::string::npos);
}

// A termination signal (the desktop's log-out, a kill without -9, the
// terminal that started the game closing) ends the game as closing its
// window does: the player and the settings are saved and the log closed.
TEST(GameStart, ATerminationSignalEndsTheGameAsClosingItsWindowDoes) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        GameDriver game;
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(1);
        std::remove(game.UserFilePath("settings_reg.xml").c_str());
        std::remove(game.UserFilePath("1.xml").c_str());
        ASSERT_EQ(raise(signal), 0);
        ASSERT_TRUE(game.RunUntilExit(10)) << signal;
        EXPECT_EQ(game.ExitStatus(), 0) << signal;
        EXPECT_NE(game.Log().find("End log"), std::string::npos) << signal;
        EXPECT_NE(game.ReadUserFile("settings_reg.xml").find("<String id=\"Last_User\">Player</String>"),
                  std::string::npos)
            << signal;
        EXPECT_FALSE(game.ReadUserFile("1.xml").empty()) << signal;
    }
}

TEST(GameStart, AGroupThatFailsOnTheLoadingThreadLeavesTheTitleUpAndTheLoopRunning) {
    GameDriver game;
    game.RemoveDataFile("data/gui/edit_bg.png");
    ASSERT_TRUE(game.Start()) << game.Log();
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::HandOff, L"") != nullptr; }, 600));
    game.Ticks(300);
    EXPECT_TRUE(game.Running());
    EXPECT_EQ(game.Top(), L"TitleScreen");
    EXPECT_EQ(game.Find(StageRecord::Pop, L"TitleScreen"), nullptr);
    const std::string log = game.Log();
    EXPECT_NE(log.find("Failed to load image: data/gui/edit_bg.png"), std::string::npos) << log;
    EXPECT_NE(log.find("System: message box \"ResourceManager Error\""), std::string::npos);
    EXPECT_EQ(log.find("Start MusicInit init"), std::string::npos);

    game.CloseWindow();
    ASSERT_TRUE(game.RunUntilExit(10));
    EXPECT_EQ(game.ExitStatus(), 0);
}

TEST(GameStart, LosingTheFocusSilencesTheMusicUntilItComesBack) {
    GameDriver game;
    game.WriteDataFile("data/music/tune.mp3", testsupport::makeMp3(40));
    game.WriteUserFile("settings_reg.xml", "<Properties><Integer id=\"MusicVolume\">40</Integer></Properties>");
    ASSERT_TRUE(game.Start());
    game.Ticks(5);
    ASSERT_EQ(game.App()->GetMusicVolume(), 40);
    KMiscTools::playMp3("data/music/tune.mp3", 40);
    ASSERT_EQ(plat::mciDeviceInfo("data/music/tune.mp3").volume, 400);

    game.LoseFocus();
    game.Ticks(1);
    EXPECT_EQ(game.App()->GetMusicVolume(), 0);
    EXPECT_EQ(plat::mciDeviceInfo("data/music/tune.mp3").volume, 0);
    EXPECT_TRUE(game.App()->IsMuted());

    game.GainFocus();
    game.Ticks(1);
    EXPECT_EQ(game.App()->GetMusicVolume(), 40);
    EXPECT_EQ(plat::mciDeviceInfo("data/music/tune.mp3").volume, 400);
    EXPECT_FALSE(game.App()->IsMuted());
    KMiscTools::stopMp3();
}

TEST(GameStart, FullScreenPutsThePointerInTheMiddleOfTheGame) {
    GameDriver game;
    game.WriteUserFile("settings_reg.xml", "<Properties><Boolean id=\"IsWindowed\">false</Boolean></Properties>");
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(game.App()->IsWindowed());
    EXPECT_EQ(KMiscTools::getMouseX(), 400);
    EXPECT_EQ(KMiscTools::getMouseY(), 300);
}

// The game started to its main menu and run a while, then eight ranged
// draws, which mix in the engine's clock.
std::vector<int> StartThenDraw() {
    GameDriver game;
    EXPECT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(37);
    std::vector<int> numbers;
    for (int i = 0; i < 8; ++i)
        numbers.push_back(Quill::Rand(1000));
    return numbers;
}

std::string JoinedDraws(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers)
        text += std::to_string(n) + " ";
    return text;
}

// Two runs of the game in one process, the same steps in each, draw the
// same random numbers: the draws mix in the clock, and the second run
// starts at the moment the first did, not where it ended.
TEST(GameStart, ASecondRunInTheSameProcessDrawsTheSameNumbers) {
    const std::vector<int> first = StartThenDraw();
    EXPECT_EQ(StartThenDraw(), first);
}

// The same steps in another process, started later, draw the same numbers:
// nothing the engine read from the real clock at its process's start (its
// start time) reaches the times read under the test's clock.
constexpr char kDrawsFileVariable[] = "QUILL_TEST_DRAWS_FILE";

TEST(GameStart, AnotherProcessDrawsTheSameNumbers) {
    const std::string here = JoinedDraws(StartThenDraw());
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    testsupport::TempFolder folder;
    const std::string file = folder.file("draws");
    const std::string command = std::string(kDrawsFileVariable) + "=" + file + " " + self +
                                " --gtest_filter=GameStart.DrawsForAnotherProcess > " + folder.file("output") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::readFile(folder.file("output"));
    EXPECT_EQ(testsupport::readFile(file), here);
}

// The other process's part of the test above; skipped when run alone.
TEST(GameStart, DrawsForAnotherProcess) {
    const char* file = std::getenv(kDrawsFileVariable);
    if (!file)
        GTEST_SKIP() << "started by GameStart.AnotherProcessDrawsTheSameNumbers";
    testsupport::writeFile(file, JoinedDraws(StartThenDraw()));
}

} // namespace
