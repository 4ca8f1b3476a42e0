// The game's start over a user folder spoiled from outside: values edited out
// of range, pipes and links where its files belong, a hand-written last
// player, and a folder it cannot write.
#include "framework/util/Crc32.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "game/menus/Accounts.h"
#include "game/menus/MainMenu.h"
#include "game/shell/GameApp.h"
#include "game/shell/Profile.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/game/GameDriver.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using gametest::CountOf;
using gametest::GameDriver;
namespace fs = std::filesystem;

namespace {

const std::string kUserFolderFaultsBom = "\xEF\xBB\xBF";

// A profile document of that body beside its matching companion.
void WriteProfile(GameDriver& game, const std::string& name, const std::string& body) {
    const std::string bytes = kUserFolderFaultsBom + "<Profile>\n" + body + "</Profile>\n";
    game.WriteUserFile(name, bytes);
    game.WriteUserFile(name + ".crc",
                       kUserFolderFaultsBom + std::to_string(Quill::UpdateCRC32(bytes.size(), 0, bytes.data())));
}

std::string Settings(const std::string& lastUser) {
    return "<Properties><String id=\"Last_User\">" + lastUser + "</String></Properties>";
}

// The player Tavi, file 1, recorded as the last player.
void ListTavi(GameDriver& game) {
    WriteProfile(game, "Users.xml", "\t<String id=\"Tavi\" value=\"1\"/>\n");
    game.WriteUserFile("settings_reg.xml", Settings("Tavi"));
}

// Applied and refused on every update, a stored volume far out of range
// filled the log; it is read as 100 with one warning and saved so.
TEST(UserFolderFaults, AnOutOfRangeVolumeIsHeldWithOneWarningAndSavedHeld) {
    GameDriver game;
    ListTavi(game);
    WriteProfile(game, "1.xml",
                 "\t<Integer id=\"Level\" value=\"3\"/>\n"
                 "\t<Integer id=\"MUSIC_VOLUME\" value=\"99999999999\"/>\n");
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(300);
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Tavi");
    EXPECT_EQ(game.App()->GetMusicVolume(), 100);
    const std::string log = game.Log();
    EXPECT_EQ(CountOf(log, "Invalid music volume"), 0) << log;
    EXPECT_EQ(CountOf(log, "\"MUSIC_VOLUME\" holds 99999999999, outside 0 to 100; read as 100"), 1) << log;
    const std::string saved = game.ReadUserFile("1.xml");
    EXPECT_NE(saved.find("<Integer id=\"MUSIC_VOLUME\" value=\"100\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Integer id=\"Level\" value=\"3\"/>"), std::string::npos) << saved;
}

// A pipe opened for reading waits for a writer that never comes: the start
// hung there for good. It is passed over like a missing file.
TEST(UserFolderFaults, PipesWhereUserFilesBelongDoNotHoldUpTheStart) {
    for (const char* pipe : {"settings_reg.xml", "1.xml", "Users.xml"}) {
        SCOPED_TRACE(pipe);
        GameDriver game;
        ListTavi(game);
        WriteProfile(game, "1.xml", "\t<Integer id=\"Level\" value=\"3\"/>\n");
        fs::remove(game.UserFilePath(pipe));
        ASSERT_EQ(mkfifo(game.UserFilePath(pipe).c_str(), 0600), 0);
        ASSERT_TRUE(game.Start());
        // Well within the first second of play the loading is under way.
        game.Ticks(100);
        EXPECT_NE(game.Top(), L"");
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000));
        // Every read of the file says so; the users list is read several times.
        EXPECT_GE(CountOf(game.Log(), "/" + std::string(pipe) + "\" is not a regular file; it is not read"), 1)
            << game.Log();
    }
}

// A settings file linked to one outside the folder is not read through the
// link (writes never followed one either).
TEST(UserFolderFaults, ALinkedSettingsFileIsNotRead) {
    GameDriver game;
    ListTavi(game);
    WriteProfile(game, "1.xml", "\t<Integer id=\"Level\" value=\"3\"/>\n");
    const std::string outside = game.UserFilePath("../outside_settings.xml");
    testsupport::writeFile(outside, Settings("Tavi"));
    fs::remove(game.UserFilePath("settings_reg.xml"));
    fs::create_symlink(outside, game.UserFilePath("settings_reg.xml"));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Player"); // no last player was read
    EXPECT_GE(CountOf(game.Log(), "/settings_reg.xml\" is not a regular file; it is not read"), 1) << game.Log();
    EXPECT_EQ(testsupport::readFile(outside), Settings("Tavi"));
    fs::remove(outside);
}

// A last player no name field could hold would become a player of its own
// (a new file, a users list of kilobytes), and the users list's own name,
// which a kill could leave recorded, was greeted as a player; the default
// player is used.
TEST(UserFolderFaults, ALastPlayerNameThePlayerCouldNotEnterIsRefused) {
    for (const std::string& name : {std::string(5000, 'W'), std::string("Users")}) {
        SCOPED_TRACE(name.size());
        GameDriver game;
        game.WriteUserFile("settings_reg.xml", Settings(name));
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(1);
        EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Player");
        const std::string users = game.ReadUserFile("Users.xml");
        EXPECT_EQ(users.find("id=\"" + name + "\""), std::string::npos) << users;
        EXPECT_NE(users.find("<String id=\"Player\" value=\"1\"/>"), std::string::npos) << users;
        EXPECT_FALSE(fs::exists(game.UserFilePath("2.xml")));
        EXPECT_EQ(CountOf(game.Log(), "the last player's name (" + std::to_string(name.size()) +
                                          " characters) is not one a player can enter"),
                  1);
    }
}

// The users list damaged while the menu is up, then Play: the session ended
// with the list gone, and the next start made a new player beside the
// player's file, now unlisted. The list is written again as it was read.
TEST(UserFolderFaults, AUsersListDamagedDuringTheSessionKeepsItsPlayers) {
    {
        GameDriver game;
        ListTavi(game);
        WriteProfile(game, "1.xml", "\t<Integer id=\"Level\" value=\"3\"/>\n");
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(1);
        ASSERT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Tavi");
        game.WriteUserFile("Users.xml", "<Profile><String id=");
        ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId));
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() != L"MainMenu" && game.Top() != L"MainMenuParent"; }, 300));
        game.Ticks(60);
        game.CloseWindow();
        ASSERT_TRUE(game.RunUntilExit(100));
        EXPECT_TRUE(fs::exists(game.UserFilePath("Users.xml.bak")));
        EXPECT_GE(CountOf(game.Log(), "the users list was written again with the "), 1) << game.Log();
    }
    GameDriver again(GameDriver::UserFiles::Keep);
    ASSERT_TRUE(gametest::StartToMainMenu(again));
    again.Ticks(1);
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Tavi");
    const auto listed = GamePlay::Profile::Get()->PeekUserList();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], std::make_pair(std::wstring(L"Tavi"), std::wstring(L"1")));
    EXPECT_FALSE(fs::exists(again.UserFilePath("2.xml")));
    EXPECT_EQ(GamePlay::Profile::Get()->GetInt(L"Level", 0), 3);
}

// Twelve players added by hand ran their rows over the window's buttons:
// the screen shows the six it has rows for, logs why the rest are missing
// and offers no New.
TEST(UserFolderFaults, AListLongerThanTheScreenShowsWhatFitsAndLogsTheRest) {
    GameDriver game;
    std::string users;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = std::string("Player") + char('A' + i - 1);
        users += "\t<String id=\"" + name + "\" value=\"" + std::to_string(i) + "\"/>\n";
        WriteProfile(game, std::to_string(i) + ".xml", "\t<Integer id=\"Level\" value=\"2\"/>\n");
    }
    WriteProfile(game, "Users.xml", users);
    game.WriteUserFile("settings_reg.xml", Settings("PlayerA"));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kChangePlayerId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Accounts"; }, 100));
    game.Ticks(60);
    auto* accounts = gametest::TopScreen<Quill::Accounts>(game);
    Quill::ListWidget* list = accounts->GetList();
    ASSERT_EQ(list->GetLineCount(), 6);
    EXPECT_EQ(list->GetStringAt(0), L"PlayerA");
    EXPECT_EQ(list->GetStringAt(5), L"PlayerF");
    EXPECT_FALSE(accounts->IsCreateAllowed());
    EXPECT_FALSE(accounts->GetButton(Quill::Accounts::kCreateId)->visible);
    // Told once for the screen's opening, though the screen fills its list
    // twice on the way.
    EXPECT_EQ(CountOf(game.Log(), "12 players are listed, more than the 6 the screen shows; the last 6 are not shown"),
              1);
    // The last row lies inside the window, above its buttons.
    const Quill::Widget* select = accounts->GetButton(Quill::Accounts::kSelectId);
    EXPECT_LT(accounts->GetRowTop(5) + 30, select->GetAbsPos().y);
}

// A last player's name that is not UTF-8 became a player of its own, named
// by its bytes one a character; it is refused and the default player used.
TEST(UserFolderFaults, ALastPlayerNameThatIsNotUtf8IsRefused) {
    GameDriver game;
    game.WriteUserFile("settings_reg.xml", Settings("\xFF\xFE\xC3\x28"));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Player");
    const std::string users = game.ReadUserFile("Users.xml");
    EXPECT_EQ(users.find("\xC3\xBF\xC3\xBE"), std::string::npos) << users;
    EXPECT_NE(users.find("<String id=\"Player\" value=\"1\"/>"), std::string::npos) << users;
    EXPECT_FALSE(fs::exists(game.UserFilePath("2.xml")));
    EXPECT_EQ(CountOf(game.Log(), "Invalid String Value '4 characters not UTF-8' for \"Last_User\""), 1) << game.Log();
}

// A listed name wider than the name field is not offered on the players
// screen, where it would run over the window.
TEST(UserFolderFaults, AListedNameThePlayerCouldNotEnterIsNotShown) {
    GameDriver game;
    const std::string wide(300, 'W');
    WriteProfile(game, "Users.xml",
                 "\t<String id=\"Ann\" value=\"1\"/>\n\t<String id=\"" + wide + "\" value=\"2\"/>\n");
    game.WriteUserFile("settings_reg.xml", Settings("Ann"));
    WriteProfile(game, "1.xml", "\t<Integer id=\"Level\" value=\"2\"/>\n");
    WriteProfile(game, "2.xml", "\t<Integer id=\"Level\" value=\"5\"/>\n");
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kChangePlayerId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Accounts"; }, 100));
    game.Ticks(60);
    Quill::ListWidget* list = gametest::TopScreen<Quill::Accounts>(game)->GetList();
    ASSERT_EQ(list->GetLineCount(), 1);
    EXPECT_EQ(list->GetStringAt(0), L"Ann");
    EXPECT_EQ(CountOf(game.Log(), "a listed player's name (300 characters) is not one a player can enter"), 1)
        << game.Log();
    EXPECT_TRUE(fs::exists(game.UserFilePath("2.xml"))); // the player's file stays
}

// A file that reads as no text at all (a NUL first byte) was taken for a
// missing one: the player's file was overwritten empty without a word, and
// the list was replaced without a copy. Either is kept aside, said and shown
// like a damaged file, even beside a companion that matches it.
TEST(UserFolderFaults, AFileThatReadsAsNothingIsKeptAsideAndShown) {
    for (const char* spoiled : {"1.xml", "Users.xml"}) {
        SCOPED_TRACE(spoiled);
        GameDriver game;
        ListTavi(game);
        WriteProfile(game, "1.xml", "\t<Integer id=\"Level\" value=\"3\"/>\n");
        const std::string bytes = std::string(1, '\0') + game.ReadUserFile(spoiled);
        game.WriteUserFile(spoiled, bytes);
        game.WriteUserFile(std::string(spoiled) + ".crc",
                           kUserFolderFaultsBom + std::to_string(Quill::UpdateCRC32(bytes.size(), 0, bytes.data())));
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"corruptedProfile"; }, 100));
        EXPECT_EQ(game.ReadUserFile(std::string(spoiled) + ".bak"), bytes);
        EXPECT_EQ(CountOf(game.Log(), std::string(spoiled) + "\" is not a readable profile"), 1) << game.Log();
    }
}

// The users list changed from outside while the menu is up, before the new
// player has played: Play crashed the game. It asks the player's name and
// plays on with a player whose file is there.
TEST(UserFolderFaults, PlayAsksTheNameWhenTheUsersListChangedUnderTheGame) {
    const struct {
        const char* what;
        std::function<void(GameDriver&)> spoil;
        bool keptAside; // and told by the next menu
    } cases[] = {
        {"removed", [](GameDriver& game) { fs::remove(game.UserFilePath("Users.xml")); }, false},
        {"damaged", [](GameDriver& game) { game.WriteUserFile("Users.xml", "<Profile><String id="); }, true},
        {"its check broken", [](GameDriver& game) { game.WriteUserFile("Users.xml.crc", kUserFolderFaultsBom + "1"); },
         true},
        {"a link in its place",
         [](GameDriver& game) {
             fs::rename(game.UserFilePath("Users.xml"), game.UserFilePath("../outside_users.xml"));
             fs::create_symlink(game.UserFilePath("../outside_users.xml"), game.UserFilePath("Users.xml"));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver game;
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(1);
        ASSERT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Player");
        c.spoil(game);
        ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId));
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 100));
        game.Ticks(40);
        Quill::EditWidget* name = gametest::TopScreen<Quill::Accounts>(game)->GetEdit();
        ASSERT_TRUE(name->visible);
        game.Type(L"MIRA");
        game.Key(7); // Return
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Comics"; }, 1000));
        EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"MIRA");
        const auto listed = GamePlay::Profile::Get()->PeekUserList();
        const auto mira = std::find_if(listed.begin(), listed.end(), [](const auto& e) { return e.first == L"MIRA"; });
        ASSERT_NE(mira, listed.end());
        EXPECT_TRUE(fs::exists(game.UserFilePath(Quill::WideToNarrow(mira->second) + ".xml")));
        EXPECT_EQ(fs::exists(game.UserFilePath("Users.xml.bak")), c.keptAside);
        EXPECT_EQ(GamePlay::Profile::Get()->mUserCorrupted, c.keptAside);
        fs::remove(game.UserFilePath("../outside_users.xml"));
    }
}

// With nowhere to save, the game says so once (on standard error, in the log
// and in a message box) and plays on.
TEST(UserFolderFaults, AFolderThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    const struct {
        const char* what;
        bool logOpens;
    } cases[] = {{"the first save fails", true}, {"the log cannot be opened", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver game;
        // A folder where a file must be written fails the write even for
        // the superuser, whom modes do not bind.
        for (const char* blocked : {"settings_reg.xml.tmp", "Users.xml.tmp", "1.xml.tmp"})
            fs::create_directories(game.UserFilePath(std::string(blocked) + "/x"));
        if (!c.logOpens)
            fs::create_directories(game.UserFilePath("log.txt/x"));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(50);
        ASSERT_TRUE(gametest::QuitFromMainMenu(game));
        ASSERT_TRUE(game.RunUntilExit(100));
        EXPECT_EQ(game.ExitStatus(), 0);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountOf(errors, "nothing will be saved: the user folder"), 1) << errors;
        // Without a log file the lines wait in memory until a log opens.
        const testsupport::LogCapture drained;
        const std::string log = c.logOpens ? game.Log() : drained.text();
        EXPECT_EQ(CountOf(log, "System: message box"), 1) << log;
        EXPECT_EQ(CountOf(log, "progress and settings will not be saved"), 1) << log;
    }
}

// The notice of a folder that cannot be written, as the headless box puts it
// on standard error: from its first line to the end of the message.
std::vector<std::string> NoticeLines(const std::string& errors) {
    const size_t at = errors.find("The game cannot write to its folder");
    if (at == std::string::npos)
        return {};
    const size_t end = errors.find("will not be saved.", at);
    return testsupport::splitLines(errors.substr(at, end == std::string::npos ? std::string::npos : end - at + 18));
}

// The disk filled while the menu is up: the exit's save fails. The game
// ended only once someone closed the notice of it; now the failure is logged
// and the game ends, whether asked by a signal or by Exit.
TEST(UserFolderFaults, AnExitWhoseSaveFailsIsLoggedAndEndsWithoutANotice) {
    for (const bool bySignal : {true, false}) {
        SCOPED_TRACE(bySignal ? "a termination signal" : "Exit, then Yes");
        GameDriver game;
        ASSERT_TRUE(gametest::StartToMainMenu(game));
        game.Ticks(50);
        for (const char* blocked : {"settings_reg.xml.tmp", "Users.xml.tmp", "1.xml.tmp"})
            fs::create_directories(game.UserFilePath(std::string(blocked) + "/x"));
        testing::internal::CaptureStderr();
        if (bySignal)
            ASSERT_EQ(raise(SIGTERM), 0);
        else
            ASSERT_TRUE(gametest::QuitFromMainMenu(game));
        ASSERT_TRUE(game.RunUntilExit(100));
        EXPECT_EQ(game.ExitStatus(), 0);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountOf(errors, "nothing will be saved: the user folder"), 1) << errors;
        const std::string log = game.Log();
        EXPECT_EQ(CountOf(log, "nothing will be saved: the user folder"), 1) << log;
        EXPECT_EQ(CountOf(log, "System: message box"), 0) << log;
        EXPECT_EQ(NoticeLines(errors).size(), 0u) << errors;
    }
}

constexpr char kUnmadeFolderVariable[] = "QUILL_TEST_UNMADE_DATA_HOME";

// A user folder that cannot be made (a fresh home under a read-only parent;
// here a file stands where a parent folder would be, which stops the
// superuser too) is not the same as no home at all: the game says, in its
// notice's short lines, that nothing will be saved, and plays on. It showed
// its internal error text, cut off at both sides of the screen, and exited
// with status 1. Nothing is written anywhere: not in the program's folder,
// not under the home.
TEST(UserFolderFaults, AFolderThatCannotBeMadeIsToldAndTheGamePlaysOnSavingNothing) {
    testsupport::TempFolder home;
    testsupport::writeFile(home.file("share"), "a file where a folder belongs");
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string command = std::string(kUnmadeFolderVariable) + "=" + home.file("share/data") + " " + self +
                                " --gtest_filter=UserFolderFaults.PlaysOnWhereItsFolderCannotBeMade > " +
                                home.file("output") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testsupport::readFile(home.file("output"));
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(home.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"output", "share"}));
}

// The other process's part of the test above; skipped when run alone.
TEST(UserFolderFaults, PlaysOnWhereItsFolderCannotBeMade) {
    const char* unmade = std::getenv(kUnmadeFolderVariable);
    if (!unmade)
        GTEST_SKIP() << "started by UserFolderFaults.AFolderThatCannotBeMadeIsToldAndTheGamePlaysOnSavingNothing";
    // Before anything asks for the user folder.
    setenv("XDG_DATA_HOME", unmade, 1);
    GameDriver game(GameDriver::UserFiles::Keep);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(100);
    EXPECT_EQ(game.Top(), L"MainMenu");
    game.CloseWindow();
    ASSERT_TRUE(game.RunUntilExit(300));
    EXPECT_EQ(game.ExitStatus(), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(errors, "nothing will be saved: the user folder"), 1) << errors;
    EXPECT_EQ(CountOf(errors, "(it cannot be created)"), 1) << errors;
    EXPECT_EQ(errors.find("GetAppDataFolder"), std::string::npos) << errors;
    const std::vector<std::string> notice = NoticeLines(errors);
    ASSERT_FALSE(notice.empty()) << errors;
    for (const std::string& line : notice) {
        if (line.find(unmade) == std::string::npos) { // the folder has a line of its own
            EXPECT_LE(line.size(), 50u) << line;
        }
    }
    for (const char* file : {"log.txt", "settings_reg.xml", "Users.xml", "1.xml"})
        EXPECT_FALSE(fs::exists(game.ProgramFolder() + "/" + file)) << file;
}

} // namespace
