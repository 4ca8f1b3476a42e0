// The players around the game's start and end: the default player of a first
// start, the settings save at the end, the account link's answers, and a
// second copy that must leave the running game's files alone.
#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"
#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"
#include "game/shell/GameApp.h"
#include "game/shell/Profile.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"
#include "support/ChildProcess.h"
#include "support/game/GameDriver.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using gametest::GameDriver;
namespace fs = std::filesystem;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const char* const kProfileFiles[] = {"Users.xml", "Users.xml.crc", "1.xml", "1.xml.crc"};

// Starts the game without its logos and runs it to the main menu.
void StartToMenu(GameDriver& game) {
    gametest::SkipLogos(game);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 1000));
}

std::wstring LastUserSetting(const GameDriver& game) {
    Quill::QuillProperties settings;
    Quill::QuillPropertiesParser(&settings).ParsePropertiesFile(
        Quill::NarrowToWide(game.UserFilePath("settings_reg.xml")));
    return settings.GetString(L"Last_User", L"(none)");
}

// Every file of the user folder but the log, by name.
std::map<std::string, std::string> UserFiles(const GameDriver& game) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(game.UserFilePath("")))
        if (entry.path().filename() != "log.txt")
            files[entry.path().filename().string()] = testsupport::readFile(entry.path().string());
    return files;
}

TEST(DefaultPlayer, AFirstStartCreatesThePlayerAtTheFirstMenuUpdate) {
    GameDriver game;
    StartToMenu(game);
    game.Ticks(1);
    EXPECT_EQ(game.ReadUserFile("Users.xml"), kBom +
                                                  "<Profile>\n"
                                                  "\t<String id=\"Player\" value=\"1\"/>\n"
                                                  "\t<String id=\"_1_2_LastUser_3_4_5_6_7_8_9_10\" value=\"Player\"/>\n"
                                                  "</Profile>\n");
    EXPECT_EQ(game.ReadUserFile("1.xml"), kBom + "<Profile>\n"
                                                 "\t<Integer id=\"LOCAL_SOUND_VOLUME\" value=\"50\"/>\n"
                                                 "\t<Integer id=\"MUSIC_VOLUME\" value=\"25\"/>\n"
                                                 "\t<Integer id=\"SOUND_VOLUME\" value=\"100\"/>\n"
                                                 "\t<Integer id=\"VOICE_VOLUME\" value=\"50\"/>\n"
                                                 "</Profile>\n");
    EXPECT_EQ(LastUserSetting(game), L"Player");
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Player");
    EXPECT_EQ(game.App()->GetProfileMusicVolume(), 25);
    EXPECT_EQ(game.App()->GetMusicVolume(), 50); // the framework's own, as a new player gets it
    EXPECT_EQ(game.App()->GetSfxVolume(), 100);
    EXPECT_EQ(game.App()->GetVoiceVolume(), 50);
    EXPECT_EQ(game.App()->GetLocalSoundVolume(), 50);

    Quill::TGameCenter* center = game.Registry().gameCenter;
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->GetState(), 0);
    EXPECT_EQ(center->GetAccountAlias(), "No account");
    EXPECT_FALSE(center->IsWindowOpen());
    EXPECT_FALSE(Quill::TSocialSession::IsLoggedIn());
    EXPECT_TRUE(Quill::TSocialSession::IsLoggedOut());
    GamePlay::Profile::Get()->SetString(L"GameCenter_Alias", L"Tavi");
    EXPECT_EQ(center->GetAccountAlias(), "Tavi");
}

TEST(DefaultPlayer, TheNextStartChangesNothingAndTheEndRecordsTheListsLastPlayer) {
    std::map<std::string, std::string> saved;
    {
        GameDriver first;
        StartToMenu(first);
        first.Ticks(1);
        for (const char* name : kProfileFiles)
            saved[name] = first.ReadUserFile(name);
        saved["settings_reg.xml"] = first.ReadUserFile("settings_reg.xml");
    }
    GameDriver game;
    for (const auto& [name, bytes] : saved)
        game.WriteUserFile(name, bytes);
    StartToMenu(game);
    game.Ticks(20);
    EXPECT_EQ(game.Registry().gameCenter->GetName(), "Player");
    EXPECT_EQ(game.Registry().gameCenter->GetState(), 0);
    for (const char* name : kProfileFiles)
        EXPECT_EQ(game.ReadUserFile(name), saved[name]) << name;

    // The menu's host made the recorded player current; with no player
    // current (a fresh store, as after that player's deletion) the end
    // records the users list's last one.
    GamePlay::Profile::Reset();
    {
        GamePlay::Profile list(Quill::NarrowToWide(game.UserFilePath("")));
        list.SetLastUser(L"Ann");
    }
    ASSERT_TRUE(gametest::QuitFromMainMenu(game));
    ASSERT_TRUE(game.RunUntilExit(100));
    EXPECT_EQ(game.ExitStatus(), 0);
    EXPECT_EQ(LastUserSetting(game), L"Ann");
}

TEST(DefaultPlayer, AListedPlayerWithoutARecordedNameIsLoadedWithItsVolumes) {
    std::map<std::string, std::string> saved;
    {
        GameDriver first;
        StartToMenu(first);
        first.Ticks(1);
        GamePlay::Profile* player = GamePlay::Profile::Get();
        player->SetInt(L"MUSIC_VOLUME", 40);
        player->SetInt(L"SOUND_VOLUME", 70);
        ASSERT_TRUE(player->SaveUser());
        for (const char* name : kProfileFiles)
            saved[name] = first.ReadUserFile(name);
    }
    GameDriver game; // no settings file: no last player recorded
    for (const auto& [name, bytes] : saved)
        game.WriteUserFile(name, bytes);
    StartToMenu(game);
    game.Ticks(1);
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Player");
    EXPECT_EQ(game.App()->GetMusicVolume(), 40);
    EXPECT_EQ(game.App()->GetSfxVolume(), 70);
    EXPECT_EQ(game.App()->GetVoiceVolume(), 50);
    EXPECT_EQ(LastUserSetting(game), L"Player");
    EXPECT_EQ(game.ReadUserFile("1.xml"), saved["1.xml"]);
}

TEST(DefaultPlayer, ADamagedProfileIsNotedByTheMenuAndTheFlagsCleared) {
    std::map<std::string, std::string> saved;
    {
        GameDriver first;
        StartToMenu(first);
        first.Ticks(1);
        saved = UserFiles(first);
    }
    GameDriver game;
    for (const auto& [name, bytes] : saved)
        game.WriteUserFile(name, name == "Users.xml" ? bytes + " " : bytes);
    StartToMenu(game);
    game.Ticks(1);
    ASSERT_NE(game.Find(gametest::StageRecord::Push, L"corruptedProfile"), nullptr) << "the menu tells the player";
    EXPECT_FALSE(GamePlay::Profile::Get()->mUsersCorrupted);
    EXPECT_FALSE(GamePlay::Profile::Get()->mUserCorrupted);
    EXPECT_EQ(game.ReadUserFile("Users.xml.bak"), saved["Users.xml"] + " ");
    EXPECT_EQ(game.ReadUserFile("1.xml"), saved["1.xml"]);
}

TEST(DefaultPlayer, ASecondCopyLeavesTheRunningGamesFilesAlone) {
    GameDriver game;
    StartToMenu(game);
    game.Ticks(1);
    // The running game is in the middle of saving the users list: its new
    // companion is still in the temporary file. A store made by the second
    // copy would finish (or undo) that save under the first one's feet.
    const std::string list = game.ReadUserFile("Users.xml");
    const std::string changed = list.substr(0, list.size() - 11) + "\t<Integer id=\"x\" value=\"1\"/>\n</Profile>\n";
    game.WriteUserFile("Users.xml", changed);
    game.WriteUserFile("Users.xml.crc.tmp",
                       kBom + std::to_string(Quill::UpdateCRC32(changed.size(), 0, changed.data())));
    const auto before = UserFiles(game);
    ASSERT_EQ(before.count("1.xml"), 1u);
    const testsupport::ChildResult second = testsupport::runHelper("game_second_copy", {game.ProgramFolder()});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(UserFiles(game), before);
}

} // namespace
