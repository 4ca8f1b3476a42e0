// Quitting through the menus and coming back: a play to the map, back to the
// main menu, Exit and Yes; the next run of the game finds the same player
// with the same volumes and what the first run saved.
#include "game/flows/FlowSteps.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;

struct Volumes {
    int music, sfx, voice, local;
    bool cursor;
    bool operator==(const Volumes&) const = default;
};

Volumes VolumesOf(const GameDriver& game) {
    Quill::GameApp* app = game.App();
    return {app->GetMusicVolume(), app->GetSfxVolume(), app->GetVoiceVolume(), app->GetLocalSoundVolume(),
            app->GetCustomCursorsEnabled()};
}

struct FirstRun {
    std::wstring trace;
    std::map<std::string, std::string> files;
    Volumes volumes;
    std::string log;
    int status;
};

// Menu, Play, the opening comics skipped, the map, Main menu, Exit, Yes.
FirstRun PlayAndQuit() {
    FirstRun run{};
    GameDriver game;
    if (!gametest::StartToMainMenu(game)) {
        ADD_FAILURE() << "no main menu";
        return run;
    }
    game.Ticks(1);
    EXPECT_TRUE(FirstPlayBackToMenu(game));
    run.volumes = VolumesOf(game);
    run.status = QuitGame(game);
    run.trace = Trace(game);
    run.files = UserFiles(game);
    run.log = game.Log();
    return run;
}

TEST(QuitFlow, ExitFromTheMenuWritesEverythingAndTheNextRunComesBackTheSame) {
    const FirstRun run = PlayAndQuit();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.log.find("End log"), std::string::npos);
    for (const char* file : {"settings_reg.xml", "Users.xml", "1.xml"})
        EXPECT_FALSE(run.files.count(file) == 0 || run.files.at(file).empty()) << file;
    EXPECT_NE(run.files.at("1.xml").find("<Integer id=\"Comics_1\" value=\"1\"/>"), std::string::npos);

    // The same play again gives the same screens at the same ticks and the
    // same files.
    const FirstRun again = PlayAndQuit();
    EXPECT_EQ(again.trace, run.trace);
    EXPECT_EQ(again.files, run.files);

    GameDriver game(GameDriver::UserFiles::Keep);
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    EXPECT_EQ(Player().GetUserName(), L"Player");
    EXPECT_EQ(Player().GetInt(L"Comics_1", 0), 1);
    EXPECT_TRUE(Player().GetBool(L"PlayerAccoundUsed", false));
    // The menu music fades in to the player's volume.
    EXPECT_TRUE(game.RunUntil([&] { return VolumesOf(game) == run.volumes; }, 2000))
        << VolumesOf(game).music << " " << run.volumes.music;
    EXPECT_EQ(game.Find(StageRecord::Push, L"corruptedProfile"), nullptr);
    EXPECT_EQ(QuitGame(game), 0);
}

} // namespace
