// The screens over a running level through the whole game: the intro that
// starts every level, and the end codes that leave or restart the level.
#include "game/floor/TGameWidget.h"
#include "game/menus/PauseMenu.h"
#include "game/map/statistics/Statistic.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "support/game/FloorProbes.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

namespace {

using gametest::GameDriver;
using gametest::StageRecord;

// Whether the media player was given that command since the tick.
bool PlayedTrack(const GameDriver& game, int fromTick, const std::string& command) {
    for (const gametest::MciCommand& c : game.MciCommands())
        if (c.tick >= fromTick && c.text.find(command) != std::string::npos)
            return true;
    return false;
}

// The level waits under its intro, which opens with the start sound; its
// close starts the stage's music, the banner and play, once.
TEST(ChildScreens, ALevelStartsThroughItsIntro) {
    GameDriver game;
    TGame* scene = gametest::OpenStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"Statistic") != nullptr; }, 50));
    EXPECT_EQ(game.Find(StageRecord::Push, L"Statistic")->code, 0) << "pushed without a transition";
    EXPECT_EQ(floortest::CountSound(game, Quill::SFX_Level_start), 1);
    const int introTick = game.Find(StageRecord::Push, L"Statistic")->tick;
    game.Frames(1);
    game.Key(7); // Return closes the intro

    bool bannerSeen = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            bannerSeen = bannerSeen || scene->bannerRunning;
            return gametest::IntroClosed(game);
        },
        50));
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Statistic")->code, Quill::Statistic::kIntroClosed);
    EXPECT_TRUE(bannerSeen || scene->bannerRunning) << "the banner runs once the intro closed";
    EXPECT_FALSE(scene->stopped);
    EXPECT_FALSE(scene->stopped2) << "no offer window holds the level";
    EXPECT_EQ(scene->childStageOpen, 0);
    EXPECT_TRUE(PlayedTrack(game, introTick, "play data/music/track_1"));

    ASSERT_TRUE(gametest::StartPlay(game, *scene));
    game.Ticks(100);
    EXPECT_EQ(floortest::CountSound(game, Quill::SFX_Level_start), 1);
    EXPECT_EQ(game.Find(StageRecord::Push, L"Statistic", 1), nullptr) << "the intro comes once";
}

// The codes that end the level's own screen: 6 and a restart play it again
// (9), 7 goes on (7); a survival restart starts the difficulty over.
TEST(ChildScreens, EndCodesLeaveOrRestartTheLevel) {
    struct Case {
        int mode;
        const wchar_t* screen;
        int code;
        int gameCode;
    };
    const Case cases[] = {
        {Quill::Levels_Manager::kStory, L"Statistic", Quill::Statistic::kLeaveToMap, Quill::TGameWidget::kRestart},
        {Quill::Levels_Manager::kStory, L"Statistic", Quill::Statistic::kNextLevel, Quill::TGameWidget::kWon},
        {Quill::Levels_Manager::kSurvival, L"PauseMenu", Quill::PauseMenu::kRestartCode, Quill::TGameWidget::kRestart},
    };
    for (const Case& c : cases) {
        GameDriver game;
        TGame* scene = gametest::StartStoryLevel(game);
        ASSERT_NE(scene, nullptr);
        Quill::Levels_Manager::Get()->SetMode(c.mode);
        GamePlay::Profile::Get()->SetInt(L"S_Difficult_Level", 3);
        scene->OnChildStageEnd(c.screen, c.code);
        ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Finish, L"Game") != nullptr; }, 100)) << c.code;
        EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, c.gameCode) << c.code;
        EXPECT_EQ(GamePlay::Profile::Get()->GetInt(L"S_Difficult_Level", -1),
                  c.mode == Quill::Levels_Manager::kSurvival ? 0 : 3)
            << c.code;
        Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kStory);
    }
}

// The won story level's banner starts its falling star at once and its
// burst once the banner has dropped to its place, each a single time.
TEST(ChildScreens, TheWonBannerStartsItsTwoEffects) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    scene->goalsReached = true;
    game.Frames(1);
    EXPECT_TRUE(scene->bannerFlyStarted);
    EXPECT_FALSE(scene->bannerBurstStarted) << "the banner is still falling";
    ASSERT_TRUE(game.RunUntil([&] { return scene->bannerDone; }, 1000));
    EXPECT_TRUE(scene->bannerBurstStarted);
}

// A code no screen of the level ends with changes nothing.
TEST(ChildScreens, AnUnknownCodeLeavesTheLevelAsItWas) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    scene->OnChildStageEnd(L"Statistic", 42);
    game.Ticks(5);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game"), nullptr);
    EXPECT_FALSE(scene->stopped);
}

} // namespace
