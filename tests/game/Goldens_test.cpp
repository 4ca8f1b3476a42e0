// Golden pictures of the screens the other picture tests leave out: the
// confirmations over the pause menu, the results without a gold cup and of
// an arcade mode, the second map page, the level-loading screen and the
// busiest story level. Each is reached through the whole game as a player
// reaches it, the pointer parked at one place and every slide and fade run
// to its end. Screens over a level in play keep the street empty (no
// customers, one loading background); the story results come from level 1
// played by the robot, whose game draws the same on every run.
#include "engine/system/KMiscTools.h"
#include "framework/util/MersenneTwister.h"
#include "framework/util/Rand.h"
#include "game/map/statistics/Statistic.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "platform/system/Clock.h"
#include "support/game/MenuSteps.h"
#include "support/game/Robot.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using GameScreens::MainMenu;
using gametest::GameDriver;
using Quill::PauseMenu;
using Quill::Statistic;

constexpr int kEscape = 24, kReturn = 7;

// The pointer's resting place: the bottom right corner, clear of every
// panel and button.
void ParkPointer(GameDriver& game) {
    game.MouseMove(796, 596);
}

// The level in play with the pointer parked and the level's fade-in over.
TGame* Playing(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 0);
    ParkPointer(game);
    game.Ticks(120);
    return scene;
}

// A confirmed player at the main menu who has seen the map's and the
// statistics' tutorials and every comics, so that Play leads straight to the
// map and a level's intro closes on the first Return.
// The player's file is written before the start, with `values` added.
bool ReadyPlayer(GameDriver& game, gametest::PlayerValues values = {}) {
    values.merge(gametest::ComicsSeen(game));
    values[L"MAP_Tutor_enabled"] = 1;
    values[L"StatisticTutor"] = 1;
    if (!gametest::SavePlayer(game, values) || !gametest::StartToMainMenu(game))
        return false;
    game.Ticks(1);
    return true;
}

// A survival or relax level, opened from its main-menu button as a player
// who owns the mode's award: the mode's map, its first stage, play begun.
TGame* PlayingMode(GameDriver& game, int menuButton, const wchar_t* award) {
    // The arcade modes read their customers from their own tables.
    for (const char* table : {"data/properties/clients_survival.xml", "data/properties/clients_relax.xml"})
        game.WriteDataFile(table, "<Workbook/>");
    gametest::PlayerValues values = gametest::LevelTutorialsSeen();
    values[award] = 1;
    if (!ReadyPlayer(game, values))
        return nullptr;
    if (!gametest::ClickMenuButton(game, menuButton) || !game.RunUntil([&] { return game.Top() == L"Map"; }, 2000))
        return nullptr;
    if (!gametest::EnterLevelFromMap(game))
        return nullptr;
    TGame* scene = game.Registry().game;
    if (!scene)
        return nullptr;
    gametest::EmptyStreet(*scene);
    if (!gametest::StartPlay(game, *scene))
        return nullptr;
    ParkPointer(game);
    game.Ticks(120);
    return scene;
}

// Escape, then the pause menu once its panel has dropped to its place.
PauseMenu* Pause(GameDriver& game) {
    game.Key(kEscape);
    if (!game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 20))
        return nullptr;
    game.Ticks(60);
    return gametest::TopScreen<PauseMenu>(game);
}

// A pause-menu button that asks first: its dialog settled, compared, then
// answered No, which leaves the menu up.
void ExpectConfirmation(GameDriver& game, PauseMenu* menu, int button, const wchar_t* dialog, const char* golden) {
    ASSERT_TRUE(gametest::ClickButton(game, [=] { return menu->GetButton(button); }));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == dialog; }, 20));
    ParkPointer(game);
    game.Ticks(100);
    EXPECT_TRUE(game.MatchesGolden(golden));
    ASSERT_TRUE(gametest::AnswerDialog(game, false));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 200));
}

TEST(Goldens, LeavingAStoryLevelAsksFirst) {
    GameDriver game;
    ASSERT_NE(Playing(game), nullptr);
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);
    ExpectConfirmation(game, menu, PauseMenu::kExitId, L"PauseMenu_Sure", "confirm_leave_level");
}

TEST(Goldens, RestartingARelaxSessionAsksFirst) {
    GameDriver game;
    ASSERT_NE(PlayingMode(game, MainMenu::kRelaxId, L"Bonus_16"), nullptr);
    ASSERT_TRUE(Quill::Levels_Manager::Get()->IsRelax());
    PauseMenu* menu = Pause(game);
    ASSERT_NE(menu, nullptr);
    ExpectConfirmation(game, menu, PauseMenu::kRestartId, L"Relax_sure", "confirm_relax_restart");
}

// The result screen on top, compared once its rows and counters have run.
void ExpectShownResult(GameDriver& game, char letter, const char* golden) {
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 100));
    auto* result = gametest::TopScreen<Statistic>(game);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->mResultLetter, letter);
    // A story result reveals its rows one by one; the result's line is
    // spoken once the last has nearly come. The arcade window has no rows.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return result->mFirstButton->visible && (letter == 'U' || result->mResultVoiceSaid) &&
                   !result->mTotalCounter.running && !result->mTimeCounter.running;
        },
        3000));
    ParkPointer(game);
    game.Ticks(200);
    EXPECT_TRUE(game.MatchesGolden(golden));
}

// Level 1 as a slow player has it: the player stands by for a while after
// the level begins, then the robot plays it to its end. Standing past the
// gold time gives silver; past the silver time, no cup.
TEST(Goldens, StoryResultsWithSilverAndWithoutACup) {
    constexpr int kSilverEarly = 1500;
    struct Case {
        const char* golden;
        char letter;
        bool silver; // stands by until the gold time, else until the silver time
    };
    for (const Case& c : {Case{"statistic_silver", 'S', true}, Case{"statistic_no_cup", 'N', false}}) {
        GameDriver game;
        TGame* scene = gametest::PlayStoryLevel(game, 0);
        ASSERT_NE(scene, nullptr) << c.golden;
        // Served at once after the wait, the customers who came meanwhile
        // still take the robot a few seconds: the silver case waits a quarter
        // minute less than the gold time.
        game.Ticks(c.silver ? scene->goldTime - kSilverEarly : scene->silverTime);
        gametest::Robot robot(game);
        ASSERT_TRUE(robot.PlayFloor(*scene, scene->silverTime)) << c.golden;
        ExpectShownResult(game, c.letter, c.golden);
    }
}

TEST(Goldens, ASurvivalLevelWon) {
    GameDriver game;
    TGame* scene = PlayingMode(game, MainMenu::kSurvivalId, L"Bonus_08");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(Quill::Levels_Manager::Get()->IsSurvival());
    // A survival game has no win a player reaches in a test's time (its
    // staff goal is fifty): the game is ended won as its goals would.
    scene->levelTime = 3000;
    scene->CompleteLevel();
    scene->ShowLevelResult();
    ExpectShownResult(game, 'U', "statistic_survival_won");
}

// The shipped start-up logo at full strength, on the game's first start.
TEST(Goldens, TheFirstLogo) {
    constexpr int kFullyShown = 120; // the logo's hold begins at its 17th step of 5 updates
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.Top(), L"DevPubLogo");
    ParkPointer(game);
    game.Ticks(kFullyShown - game.Tick());
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("logo_shipped"));
}

// A fresh player's first Play asks for a name first, the offered name
// selected, without the list of players.
TEST(Goldens, TheFirstPlayAsksForAName) {
    GameDriver game;
    gametest::CalmMainMenu(game);
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    ParkPointer(game);
    game.Ticks(400); // the menu's boards at rest
    game.Key(kReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"AccountsStart"; }, 100));
    game.Ticks(80);
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("accounts_first_play"));
}

// The story's opening comics, as a confirmed player's first Play shows it,
// once its first scene's bars, pictures and speech have come.
TEST(Goldens, TheOpeningComics) {
    GameDriver game;
    ASSERT_TRUE(gametest::SavePlayer(game));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    game.Key(kReturn);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Comics"; }, 1000));
    ParkPointer(game);
    ASSERT_TRUE(game.RunUntil([&] { return !gametest::Fading(game); }, 300));
    game.Frames(300);
    EXPECT_TRUE(game.MatchesGolden("comics_opening"));
}

// The story map for a ready player, with `prepare` run on his profile
// before it opens.
Quill::Map* ToMap(GameDriver& game, const gametest::PlayerValues& values = {}) {
    if (!ReadyPlayer(game, values))
        return nullptr;
    game.Key(kReturn);
    if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 1000))
        return nullptr;
    game.Ticks(60); // past the fade that brings it in
    return gametest::TopScreen<Quill::Map>(game);
}

// Starts the reached level with the map's Play button and holds its
// loading before the first picture, the loading screen up and faded in.
::testing::AssertionResult HoldLevelLoad(GameDriver& game) {
    game.HoldLevelLoading();
    Quill::Map* map = gametest::TopScreen<Quill::Map>(game);
    if (!map)
        return ::testing::AssertionFailure() << "no map on top";
    if (auto played = gametest::ClickButton(game, [&] { return map->mPlayButton; }); !played)
        return played;
    if (!game.RunUntil([&] { return game.Top() == L"LoadThread" && game.LoadingHeld(); }, 1000))
        return ::testing::AssertionFailure() << "the level's loading never began";
    ParkPointer(game);
    if (!game.RunUntil([&] { return !gametest::Fading(game); }, 300))
        return ::testing::AssertionFailure() << "the loading screen kept fading";
    return ::testing::AssertionSuccess();
}

TEST(Goldens, TheMapsSecondPage) {
    GameDriver game;
    Quill::Map* map = ToMap(game);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(gametest::ClickButton(game, [&] { return map->mPageButton; }));
    ASSERT_TRUE(game.RunUntil([&] { return map->mPageScrolling; }, 20));
    ASSERT_TRUE(game.RunUntil([&] { return !map->mPageScrolling; }, 400));
    ParkPointer(game);
    game.Ticks(300);
    EXPECT_TRUE(game.MatchesGolden("map_page_2"));
}

// The loading screen between the map and a level. Its background is drawn
// at random among the loading pictures: all of them are one picture here.
TEST(Goldens, TheLevelLoadingScreen) {
    GameDriver game;
    const std::string background = game.ReadDataFile("data/loading/bg3.png");
    for (int n = 1; n <= 8; ++n)
        game.WriteDataFile("data/loading/bg" + std::to_string(n) + ".png", background);
    gametest::NoCustomers(game);
    ASSERT_NE(ToMap(game), nullptr);
    ASSERT_TRUE(HoldLevelLoad(game));
    game.Ticks(50);
    EXPECT_TRUE(game.MatchesGolden("level_loading"));
    game.ReleaseLoading();
    EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 1000));
}

// The story level with the most kitchen places and customers to serve (the
// one the level benchmarks measure), every bonus owned and every worker
// hired, at rest before its first customer. The workers' looks are drawn
// at random as the level is built: the random draws start from the same
// seed and clock then, whatever the start-up and the menus drew before.
TEST(Goldens, TheBusiestLevel) {
    constexpr int kBusiest = 64;
    GameDriver game;
    gametest::NoCustomers(game);
    namespace Keys = GamePlay::ProfileKeys;
    gametest::PlayerValues values = gametest::LevelTutorialsSeen();
    values[L"Level"] = kBusiest;
    for (int id = 0; id <= 19; ++id)
        if (id != 18)
            values[Keys::TwoDigitKey(Keys::kBonusPrefix, id)] = 1;
    ASSERT_NE(ToMap(game, values), nullptr);
    ASSERT_TRUE(HoldLevelLoad(game));
    plat::advanceVirtualClock((2520 - KMiscTools::getMilliseconds() % 2520) * 1000u);
    Quill::GlobalRandom().SetSeed(4357);
    game.ReleaseLoading();
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 1000));
    TGame* scene = game.Registry().game;
    ASSERT_NE(scene, nullptr);
    gametest::EmptyStreet(*scene);
    ASSERT_TRUE(gametest::StartPlay(game, *scene));
    ParkPointer(game);
    game.Ticks(300);
    EXPECT_TRUE(game.MatchesGolden("level_busiest"));
}

} // namespace
