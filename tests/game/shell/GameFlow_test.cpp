// A play of the campaign through the whole game: the main menu's host, the
// game manager and the screens it opens one after another, and what the
// player's profile keeps of each level. Every screen is left as a player
// leaves it: the menu's Play, a comics skipped with Escape, a level picked
// on the map with the pointer, played to its win by the robot player or
// left through its pause menu. Only the player's file is written, before
// the start, as his earlier sessions left it.
#include "framework/app/QuillAppBase.h"
#include "game/floor/TGame.h"
#include "game/map/comics/Comics.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PauseMenu.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"
#include "support/game/Robot.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <string>

using gametest::GameDriver;
using gametest::LevelOutcome;
using gametest::Robot;
using gametest::StageRecord;

namespace {

constexpr int kKeyReturn = 7, kKeyEscape = 24;
constexpr int kHundredthsPerSecond = 100;

GamePlay::Profile& Player() {
    return *GamePlay::Profile::Get();
}

int Int(const wchar_t* key, int fallback = -999) {
    return Player().GetInt(key, fallback);
}

// The player's saved document holds the integer.
bool Saved(const GameDriver& game, const std::string& key, int value) {
    return game.ReadUserFile("1.xml").find("<Integer id=\"" + key + "\" value=\"" + std::to_string(value) + "\"/>") !=
           std::string::npos;
}

bool RunTo(GameDriver& game, const wchar_t* screen, int ticks = 1000) {
    return game.RunUntil([&] { return game.Top() == screen; }, ticks);
}

// To the menu with the default player's file saved before the start, these
// values in it.
void StartPlayer(GameDriver& game, const gametest::PlayerValues& saved) {
    ASSERT_TRUE(gametest::SavePlayer(game, saved));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    ASSERT_EQ(Player().GetUserName(), L"Player");
}

// A returning player (every comics and the map's and result screen's
// tutorials seen) with these values, from the menu's Play to the map.
void StartAtMap(GameDriver& game, const gametest::PlayerValues& values) {
    gametest::PlayerValues saved = gametest::StoryPlayer(game, -10, false, values);
    ASSERT_NO_FATAL_FAILURE(StartPlayer(game, saved));
    game.Key(kKeyReturn);
    ASSERT_TRUE(RunTo(game, L"Map", 2000));
}

// The level picked on the map (-10: the reached one, by Play) played by
// the robot to its win and its result screen left: the map (or a comics)
// comes next.
::testing::AssertionResult WinOnMap(GameDriver& game, LevelOutcome& outcome, int level = -10) {
    if (!gametest::EnterLevelFromMap(game, level))
        return ::testing::AssertionFailure() << "no level " << level << " from the map";
    Robot robot(game);
    return robot.PlayLevel(outcome);
}

Quill::GameManager* Manager(GameDriver& game) {
    return game.Stage().GetGameManager();
}

TEST(GameFlow, AFirstPlayOpensTheComicsThenTheMapAndAWonLevelAdvancesTheCampaign) {
    GameDriver game;
    StartPlayer(game, {{L"MAP_Tutor_enabled", 1}}); // the map's own tutorial is left out here
    game.Key(kKeyReturn);                           // Play
    ASSERT_TRUE(RunTo(game, L"Comics"));
    const StageRecord* play = game.Find(StageRecord::Finish, L"MainMenu");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->code, 1);
    ASSERT_NE(game.Find(StageRecord::Push, L"GameManager"), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Push, L"GameManager")->code, 0);
    EXPECT_EQ(game.Find(StageRecord::Push, L"Comics")->code, -1) << "behind a fade";
    ASSERT_NE(game.Registry().GetComics(), nullptr);
    EXPECT_EQ(game.Registry().GetComics()->GetNumber(), 1);
    EXPECT_EQ(game.Stack(), (std::vector<std::wstring>{L"MainMenuParent", L"GameManager", L"Comics"}));

    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_TRUE(Saved(game, "Comics_1", 1));
    EXPECT_TRUE(Quill::Levels_Manager::Get()->mapVisited);
    EXPECT_EQ(game.Stage().selectedLevel, -10);
    // The map keeps its own preloaded pictures; the level's must all go.
    const size_t mapKept = Quill::TResources::Get()->GetKeptImages().size();

    ASSERT_TRUE(gametest::EnterLevelFromMap(game));
    ASSERT_NE(game.Find(StageRecord::Finish, L"LoadThread"), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"LoadThread")->code, 13);
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 1);
    LevelOutcome outcome;
    ASSERT_TRUE(Robot(game).PlayLevel(outcome)) << outcome.Describe();
    ASSERT_GT(outcome.score, 0);
    EXPECT_EQ(game.Registry().game, nullptr);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Int(L"CurrentMoney"), outcome.score) << "the score is paid";
    EXPECT_EQ(Int(L"Level"), 2);
    EXPECT_TRUE(Saved(game, "Level", 2));
    EXPECT_TRUE(Saved(game, "CurrentMoney", outcome.score));
    // The won level's results under its number.
    EXPECT_TRUE(Saved(game, "ServedBran_01", outcome.score));
    EXPECT_TRUE(Saved(game, "Money_01", outcome.money));
    EXPECT_EQ(Int(L"Time_01") / kHundredthsPerSecond, outcome.secondsUsed);
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetReachedLevel(), 2);
    EXPECT_EQ(Manager(game)->GetGameWidget(), nullptr) << "the level was let go";
    EXPECT_EQ(Quill::TResources::Get()->GetKeptImages().size(), mapKept);
}

// A replay pays only what beats the level's best score; a weaker one keeps
// the best and can only better the time (a shorter one) and the smiles (the
// fewer lost). The last level won keeps its own results either way.
TEST(GameFlow, AReplayBooksOnlyWhatBeatsTheBest) {
    struct Case {
        const char* what;
        int bestScore;
    };
    for (const Case& c : {Case{"weaker than the best", 1'000'000}, Case{"better than the best", 1}}) {
        SCOPED_TRACE(c.what);
        GameDriver game;
        ASSERT_NO_FATAL_FAILURE(StartAtMap(game, {{L"Level", 5},
                                                  {L"CurrentMoney", 100},
                                                  {L"ServedBran_03", c.bestScore},
                                                  {L"Brand_03", 300},
                                                  {L"Time_03", 1'000'000},
                                                  {L"SmilesNum_03", 0},
                                                  {L"ServedBran_04", 1500},
                                                  {L"Time_04", 7000}}));
        LevelOutcome outcome;
        ASSERT_TRUE(WinOnMap(game, outcome, 3)) << outcome.Describe();
        ASSERT_EQ(outcome.level, 3);
        ASSERT_GT(outcome.score, 1);
        ASSERT_LT(outcome.score, 1'000'000);
        ASSERT_TRUE(RunTo(game, L"Map"));
        const bool better = outcome.score > c.bestScore;
        const int gain = better ? outcome.score - c.bestScore : 0;
        EXPECT_EQ(Int(L"CurrentMoney"), 100 + gain);
        EXPECT_EQ(Int(L"ServedBran_03"), better ? outcome.score : c.bestScore);
        EXPECT_EQ(Int(L"Brand_03"), 300 + gain);
        EXPECT_EQ(Int(L"Time_03") / kHundredthsPerSecond, outcome.secondsUsed) << "a better time is kept";
        if (!better) {
            EXPECT_EQ(Int(L"SmilesNum_03"), 0);
        }
        EXPECT_EQ(Int(L"Level"), 5);
        EXPECT_EQ(Int(L"ServedBran_04"), 1500);
        EXPECT_EQ(Int(L"Time_04"), 7000);
        EXPECT_TRUE(Saved(game, "ServedBran_03", better ? outcome.score : c.bestScore));
    }
}

// Survival and relax open once a won level brings the campaign to stage 2
// (level 9); a later stage leaves them as they are.
TEST(GameFlow, SurvivalAndRelaxOpenWhenTheCampaignReachesStageTwo) {
    struct Case {
        int level;
        int opened;
    };
    for (const Case& c : {Case{8, 1}, Case{16, 0}}) {
        SCOPED_TRACE(c.level);
        GameDriver game;
        ASSERT_NO_FATAL_FAILURE(StartAtMap(game, {{L"Level", c.level}, {L"RelaxSurv_exist", 0}}));
        LevelOutcome outcome;
        ASSERT_TRUE(WinOnMap(game, outcome)) << outcome.Describe();
        ASSERT_TRUE(RunTo(game, L"Map", 3000));
        EXPECT_EQ(Int(L"Level"), c.level + 1);
        EXPECT_EQ(Int(L"RelaxSurv_exist", 0), c.opened);
    }
}

// The pause menu's Restart builds the level anew and reads the upgrade
// times again; its Exit goes back to the map and lets the level go; the
// map's Main menu ends the campaign's screens without starting a level.
TEST(GameFlow, TheOtherEndsOfALevelAndOfTheMap) {
    GameDriver game;
    ASSERT_NO_FATAL_FAILURE(StartAtMap(game, {{L"Level", 3}}));
    Quill::TXML_params* settings = game.Registry().settings;
    const size_t stoveTimes = settings->mStoveTimes.size();
    ASSERT_TRUE(gametest::EnterLevelFromMap(game));
    TGame* scene = game.Registry().game;
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(gametest::StartPlay(game, *scene));
    Quill::Widget* first = Manager(game)->GetGameWidget();

    // Escape, the menu once it has dropped to its place, then the button,
    // answered Yes where it asks first.
    const auto pauseAndPress = [&](int button) {
        game.Key(kKeyEscape);
        if (!RunTo(game, L"PauseMenu", 60))
            return ::testing::AssertionFailure() << "no pause menu";
        auto* menu = gametest::TopScreen<Quill::PauseMenu>(game);
        if (auto pressed = gametest::ClickButton(game, [=] { return menu->GetButton(button); }); !pressed)
            return pressed;
        if (game.RunUntil([&] { return game.Top() != L"PauseMenu"; }, 60) && game.Top() != L"Game" &&
            gametest::TopScreen<Quill::TMyDialog>(game))
            return gametest::AnswerDialog(game, true);
        return ::testing::AssertionSuccess();
    };

    ASSERT_TRUE(pauseAndPress(Quill::PauseMenu::kRestartId));
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game" && Manager(game)->GetGameWidget() != first; }, 2000));
    ASSERT_NE(game.Find(StageRecord::Finish, L"Game"), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game")->code, 9);
    EXPECT_EQ(settings->mStoveTimes.size(), stoveTimes + 4) << "upgrades.xml read again (its loader appends)";
    scene = game.Registry().game;
    ASSERT_NE(scene, nullptr);

    ASSERT_TRUE(gametest::StartPlay(game, *scene));
    ASSERT_TRUE(pauseAndPress(Quill::PauseMenu::kExitId));
    ASSERT_TRUE(RunTo(game, L"Map", 2000));
    ASSERT_NE(game.Find(StageRecord::Finish, L"Game", 1), nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"Game", 1)->code, 8);
    EXPECT_EQ(game.Registry().game, nullptr);
    EXPECT_EQ(Manager(game)->GetGameWidget(), nullptr);
    EXPECT_EQ(Int(L"Level"), 3) << "nothing won";

    // The map's Main menu: back on the menu, and no screen pushed on the way.
    auto* map = gametest::TopScreen<Quill::Map>(game);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !gametest::Fading(game) && !map->mMainMenuButton->disabled; }, 3000));
    const size_t records = game.Records().size();
    ASSERT_TRUE(gametest::ClickButton(game, [&] { return map->mMainMenuButton; }));
    ASSERT_TRUE(RunTo(game, L"MainMenu", 2000));
    game.Ticks(200);
    EXPECT_EQ(game.Top(), L"MainMenu");
    for (size_t i = records; i < game.Records().size(); ++i)
        EXPECT_TRUE(game.Records()[i].kind != StageRecord::Push || game.Records()[i].name == L"MainMenu")
            << i << " " << std::string(game.Records()[i].name.begin(), game.Records()[i].name.end());
}

// A relax game won from its own map books the session's record and
// nothing of the story.
TEST(GameFlow, AnArcadeWinLeavesTheStoryAlone) {
    GameDriver game;
    gametest::PlayerValues saved = gametest::StoryPlayer(game, -10, false, {});
    for (const auto& [key, value] : gametest::PlayerValues{
             {L"Level", 5}, {L"CurrentMoney", 100}, {L"ServedBran_03", 1000}, {L"Brand_03", 300}, {L"Bonus_16", 1}})
        saved[key] = value;
    ASSERT_NO_FATAL_FAILURE(StartPlayer(game, saved));
    Robot robot(game);
    ASSERT_TRUE(robot.EnterModeStage(GameScreens::MainMenu::kRelaxId, 1));
    ASSERT_TRUE(Quill::Levels_Manager::Get()->IsRelax());
    LevelOutcome outcome;
    ASSERT_TRUE(robot.PlayModeGame(outcome, 15 * 60 * 100)) << outcome.Describe();
    ASSERT_EQ(outcome.cup, 'U') << outcome.Describe();
    ASSERT_TRUE(robot.LeaveModeGame());
    EXPECT_EQ(Int(L"CurrentMoney"), 100);
    EXPECT_EQ(Int(L"Level"), 5);
    EXPECT_EQ(Int(L"ServedBran_03"), 1000);
    EXPECT_EQ(Int(L"Brand_03"), 300);
    EXPECT_GT(outcome.money, 0);
    EXPECT_TRUE(Saved(game, "RMoney", outcome.money));
}

} // namespace
