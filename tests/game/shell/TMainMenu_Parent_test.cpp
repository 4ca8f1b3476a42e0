// The main menu's host through the whole game: the last player and that
// player's volumes at start, the menu and a play of the campaign in turn,
// and the end.
#include "framework/app/QuillAppBase.h"
#include "game/shell/GameApp.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TMainMenu_Parent.h"
#include "game/shell/TSoundPlayer.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

// Stops at the record of the host's push, so the checks that follow see what the host has set by
// then and not what later play does. The result is false if no such record turns up within the
// limit of 2000, and callers must assert it.
bool RunToParent(GameDriver& game) {
    return game.RunUntil([&] { return game.Find(StageRecord::Push, L"MainMenuParent") != nullptr; }, 2000);
}

TEST(MainMenuParent, TheLastPlayerComesBackWithItsVolumesAndPointer) {
    std::map<std::string, std::string> files;
    {
        // The first game has a block of its own, so it is gone before the second one is made. Only
        // the bytes kept in files pass from one to the other.
        GameDriver first;
        ASSERT_TRUE(gametest::StartToMainMenu(first));
        first.Ticks(1); // the default player is made
        GamePlay::Profile* player = GamePlay::Profile::Get();
        player->SetInt(L"MUSIC_VOLUME", 40);
        player->SetInt(L"SOUND_VOLUME", 70);
        player->SetInt(L"VOICE_VOLUME", 30);
        player->SetInt(L"LOCAL_SOUND_VOLUME", 20);
        player->SetBool(L"CUSTOM_CURSOR", false);
        ASSERT_TRUE(player->SaveUser());
        for (const char* name : {"Users.xml", "Users.xml.crc", "1.xml", "1.xml.crc", "settings_reg.xml"})
            files[name] = first.ReadUserFile(name);
    }
    // Without this name the second game would have no last player to bring back, and the checks
    // below would fail for a reason far from its cause.
    ASSERT_NE(files["settings_reg.xml"].find("Player"), std::string::npos) << "recorded as the last player";

    GameDriver game;
    // The files have to be in place before Start, since the test picks no player itself: the
    // second game must find the name and the volumes on its own.
    for (const auto& [name, bytes] : files)
        game.WriteUserFile(name, bytes);
    gametest::SkipLogos(game);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(RunToParent(game));
    Quill::GameApp* app = game.App();
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"Player");
    EXPECT_EQ(app->GetMusicVolume(), 40);
    // The sound player takes the volume as a fraction, so 40 arrives as 40 / 100 = 0.4.
    EXPECT_DOUBLE_EQ(game.Registry().soundPlayer->GetLastMusicVolume(), 0.4);
    EXPECT_EQ(app->GetSfxVolume(), 70);
    EXPECT_EQ(app->GetVoiceVolume(), 30);
    EXPECT_EQ(app->GetLocalSoundVolume(), 20);
    EXPECT_FALSE(app->GetCustomCursorsEnabled());
}

TEST(MainMenuParent, WithoutALastPlayerNothingIsLoadedOrChanged) {
    GameDriver game;
    // Volumes but no player name: 70 and 60 must come through as they stand, with no profile to
    // replace them.
    game.WriteUserFile("settings_reg.xml", "<Properties><Integer id=\"MusicVolume\">70</Integer>"
                                           "<Integer id=\"SfxVolume\">60</Integer></Properties>");
    gametest::SkipLogos(game);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(RunToParent(game));
    EXPECT_EQ(GamePlay::Profile::Get()->GetUserName(), L"");
    EXPECT_EQ(game.App()->GetMusicVolume(), 70);
    EXPECT_EQ(game.App()->GetSfxVolume(), 60);
    // A path that exists in name makes the empty read below mean that nothing was written there.
    EXPECT_FALSE(game.UserFilePath("1.xml").empty());
    EXPECT_TRUE(game.ReadUserFile("1.xml").empty()) << "no player written";
}

// Play swaps the menu for a game manager; leaving the campaign brings a new
// menu; quitting from it ends the program with status 0.
TEST(MainMenuParent, MenuAndPlayTakeTurnsUntilTheMenuQuits) {
    GameDriver game;
    // A returning player who has seen the opening comics.
    ASSERT_TRUE(gametest::SavePlayer(game, {{L"Comics_1", 1}}));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    // The host is the first actor on the stage. It stays there while menu and campaign change
    // places above it, so this one pointer serves until the quit.
    auto* parent = dynamic_cast<Quill::TMainMenu_Parent*>(game.Stage().GetActors().front().GetWidget());
    ASSERT_NE(parent, nullptr);
    Quill::Widget* firstMenu = parent->GetMainMenu();
    ASSERT_NE(firstMenu, nullptr);

    game.Ticks(1);
    game.Key(7); // Return: play
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 500));
    EXPECT_EQ(parent->GetMainMenu(), nullptr);
    ASSERT_NE(parent->GetGameManager(), nullptr);
    // The host and the stage must name the same manager; after the campaign both have to be null
    // again.
    EXPECT_EQ(game.Stage().GetGameManager(), parent->GetGameManager());
    EXPECT_EQ(game.Find(StageRecord::Push, L"GameManager")->code, 0);

    // What the map's main-menu button does.
    game.Stage().PopUntil(L"MainMenu", 0, -1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 500));
    // Comparing the whole stack shows that neither the map nor the game manager is left between
    // the host and the new menu.
    EXPECT_EQ(game.Stack(), (std::vector<std::wstring>{L"MainMenuParent", L"MainMenu"}));
    EXPECT_NE(parent->GetMainMenu(), nullptr);
    EXPECT_EQ(parent->GetGameManager(), nullptr);
    EXPECT_EQ(game.Stage().GetGameManager(), nullptr);
    // The last argument counts matching records from 0, so 1 asks for the second start of a main
    // menu.
    EXPECT_EQ(game.Find(StageRecord::Start, L"MainMenu", 1)->code, 0) << "a second menu";

    ASSERT_TRUE(gametest::QuitFromMainMenu(game));
    ASSERT_TRUE(game.RunUntilExit(100));
    const StageRecord* parentEnd = game.Find(StageRecord::Finish, L"MainMenuParent");
    ASSERT_NE(parentEnd, nullptr);
    EXPECT_EQ(parentEnd->code, 0);
    EXPECT_EQ(game.ExitStatus(), 0);
}

} // namespace
