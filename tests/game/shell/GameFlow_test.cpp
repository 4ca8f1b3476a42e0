// A play of the campaign through the whole game: the main menu's host, the
// game manager and the screens it opens one after another, and what the
// player's profile keeps of each level. The map, comics and level screens
// are ended the way their players end them: the map by popping 3 for a
// chosen level, a comics with Escape, the level by popping its code once
// its scene holds the results.
#include "framework/app/QuillAppBase.h"
#include "game/floor/TGame.h"
#include "game/map/comics/Comics.h"
#include "game/map/worldmap/Map.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <string>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

constexpr int kKeyReturn = 7, kKeyEscape = 24;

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
void StartPlayer(GameDriver& game, std::initializer_list<std::pair<const wchar_t*, int>> values = {}) {
    gametest::PlayerValues saved;
    for (const auto& [key, value] : values)
        saved[key] = value;
    ASSERT_TRUE(gametest::SavePlayer(game, saved));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    ASSERT_EQ(Player().GetUserName(), L"Player");
}

// Play from the menu, straight to the map (every stage's comics seen).
void PlayToMap(GameDriver& game) {
    for (int level : Quill::TInstances::Get()->settings->mComicsLevels)
        if (level < 65)
            Player().SetInt(L"Comics_" + std::to_wstring(level), 1);
    game.Key(kKeyReturn);
    ASSERT_TRUE(RunTo(game, L"Map"));
}

// Picks the level on the map (-10: the reached one) and runs to the level.
TGame* LoadLevel(GameDriver& game, int level) {
    game.Stage().selectedLevel = level;
    game.Stage().Pop(3, 0);
    if (!RunTo(game, L"Game", 2000))
        return nullptr;
    return game.Registry().game;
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

    TGame* scene = LoadLevel(game, -10);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"LoadThread")->code, 13);
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 1);
    scene->score = 480;
    scene->money = 120;
    scene->levelTime = 9000;
    game.Stage().Pop(7, 0);
    EXPECT_EQ(game.Registry().game, nullptr);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Int(L"CurrentMoney"), 480);
    EXPECT_EQ(Int(L"Level"), 2);
    EXPECT_TRUE(Saved(game, "Level", 2));
    EXPECT_TRUE(Saved(game, "CurrentMoney", 480));
    // The won level's results under its number.
    EXPECT_TRUE(Saved(game, "ServedBran_01", 480));
    EXPECT_TRUE(Saved(game, "Money_01", 120));
    EXPECT_TRUE(Saved(game, "Time_01", 9000));
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetReachedLevel(), 2);
    EXPECT_EQ(Manager(game)->GetGameWidget(), nullptr) << "the level was let go";
    EXPECT_EQ(Quill::TResources::Get()->GetKeptImages().size(), mapKept);
}

// A replay pays only what beats the level's best score; a weaker one keeps
// the best and can only better the time and the smiles.
TEST(GameFlow, AReplayBooksOnlyWhatBeatsTheBest) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 5},
                       {L"CurrentMoney", 100},
                       {L"ServedBran_03", 1000},
                       {L"Brand_03", 300},
                       {L"Time_03", 5000},
                       {L"SmilesNum_03", 20},
                       {L"ServedBran_04", 1500},
                       {L"Time_04", 7000}});
    PlayToMap(game);

    TGame* scene = LoadLevel(game, 3);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(Quill::Levels_Manager::Get()->IsReplay());
    scene->score = 900;
    scene->levelTime = 4000;
    scene->smiles = 25;
    game.Stage().Pop(7, 0);
    EXPECT_EQ(scene->score, 1000) << "the scene shows the best";
    EXPECT_EQ(scene->levelTime, 4000);
    EXPECT_EQ(scene->smiles, 20);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Int(L"CurrentMoney"), 100);
    EXPECT_EQ(Int(L"ServedBran_03"), 1000);
    EXPECT_EQ(Int(L"Brand_03"), 300);
    EXPECT_EQ(Int(L"Time_03"), 4000) << "a better time is kept";
    EXPECT_EQ(Int(L"SmilesNum_03"), 20);
    EXPECT_EQ(Int(L"Level"), 5);
    // The last level won keeps its own results.
    EXPECT_EQ(Int(L"ServedBran_04"), 1500);
    EXPECT_EQ(Int(L"Time_04"), 7000);

    scene = LoadLevel(game, 3);
    ASSERT_NE(scene, nullptr);
    const int brandBefore = scene->brand;
    scene->score = 1200;
    scene->levelTime = 6000;
    scene->smiles = 30;
    game.Stage().Pop(7, 0);
    EXPECT_EQ(scene->brand, brandBefore + 200);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Int(L"CurrentMoney"), 300);
    EXPECT_EQ(Int(L"ServedBran_03"), 1200);
    EXPECT_EQ(Int(L"Brand_03"), 500);
    EXPECT_EQ(Int(L"Time_03"), 6000);
    EXPECT_EQ(Int(L"SmilesNum_03"), 30);
    EXPECT_EQ(Int(L"ServedBran_04"), 1500);
    EXPECT_TRUE(Saved(game, "ServedBran_03", 1200));
}

TEST(GameFlow, SurvivalAndRelaxOpenWhenTheCampaignReachesStageTwo) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 7}});
    PlayToMap(game);
    for (int level : {7, 8}) {
        TGame* scene = LoadLevel(game, -10);
        ASSERT_NE(scene, nullptr) << level;
        game.Stage().Pop(7, 0);
        ASSERT_TRUE(RunTo(game, L"Map")) << level;
        EXPECT_EQ(Int(L"RelaxSurv_exist", 0), level == 8 ? 1 : 0) << level;
    }
    // Only reaching stage 2 opens them; a later stage leaves them as they are.
    Player().SetInt(L"RelaxSurv_exist", 0);
    Player().SetInt(L"Level", 16);
    game.Stage().PopUntil(L"MainMenu", 0, -1);
    ASSERT_TRUE(RunTo(game, L"MainMenu"));
    PlayToMap(game);
    ASSERT_NE(LoadLevel(game, -10), nullptr);
    game.Stage().Pop(7, 0);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Int(L"Level"), 17);
    EXPECT_EQ(Int(L"RelaxSurv_exist", 0), 0);
}

TEST(GameFlow, WinningTheLastLevelPlaysTheClosingComicsThenTheFinishedMap) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 64}});
    PlayToMap(game);
    ASSERT_NE(LoadLevel(game, -10), nullptr);
    Quill::Widget* levelScreen = Manager(game)->GetGameWidget();
    game.Stage().Pop(7, 0);
    ASSERT_TRUE(RunTo(game, L"Comics"));
    EXPECT_EQ(Manager(game)->GetNextScreen(), 'c');
    EXPECT_FALSE(game.Stage().GetActors().back().IsExclusive());
    EXPECT_EQ(game.Registry().GetComics()->GetNumber(), 65);
    EXPECT_EQ(Manager(game)->GetGameWidget(), levelScreen) << "kept until the next level";
    EXPECT_EQ(Int(L"Level"), 65);

    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_TRUE(Saved(game, "Comics_65", 1));
    EXPECT_EQ(Manager(game)->GetNextScreen(), 'm');
    auto* map = dynamic_cast<Quill::Map*>(game.Stage().GetActors().back().GetWidget());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->campaignFinished);
}

TEST(GameFlow, WithoutAClosingComicsWinningTheLastLevelCompletesTheGame) {
    GameDriver game;
    std::string comics = game.ReadDataFile("data/properties/comics/comics_settings.xml");
    comics.erase(comics.find("<Comics_65/>"), std::string("<Comics_65/>").size());
    game.WriteDataFile("data/properties/comics/comics_settings.xml", comics);
    StartPlayer(game, {{L"Level", 64}});
    PlayToMap(game);
    ASSERT_NE(LoadLevel(game, -10), nullptr);
    game.Stage().Pop(7, 0);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(game.Find(StageRecord::Push, L"Comics"), nullptr);
    EXPECT_TRUE(Saved(game, "GameComplete", 1));
    EXPECT_NE(Manager(game)->GetGameWidget(), nullptr) << "kept until the next level";
    EXPECT_TRUE(dynamic_cast<Quill::Map*>(game.Stage().GetActors().back().GetWidget())->campaignFinished);
}

// Back to the map (8) and leaving (0) let the level go; a restart (9)
// reloads the upgrade times and builds the level anew; a map ended without
// a level chosen starts nothing.
TEST(GameFlow, TheOtherEndsOfALevelAndOfTheMap) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 3}});
    PlayToMap(game);
    Quill::TXML_params* settings = game.Registry().settings;
    const size_t stoveTimes = settings->mStoveTimes.size();

    ASSERT_NE(LoadLevel(game, -10), nullptr);
    Quill::Widget* first = Manager(game)->GetGameWidget();
    game.Stage().Pop(9, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game" && Manager(game)->GetGameWidget() != first; }, 500));
    EXPECT_EQ(settings->mStoveTimes.size(), stoveTimes + 4) << "upgrades.xml read again (its loader appends)";
    EXPECT_NE(game.Registry().game, nullptr);

    game.Stage().Pop(8, 0);
    EXPECT_EQ(game.Registry().game, nullptr);
    EXPECT_EQ(Manager(game)->GetGameWidget(), nullptr);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Int(L"Level"), 3) << "nothing won";

    ASSERT_NE(LoadLevel(game, -10), nullptr);
    game.Stage().Pop(0, 0);
    EXPECT_EQ(game.Registry().game, nullptr);
    EXPECT_EQ(Manager(game)->GetGameWidget(), nullptr);
    game.Ticks(200);
    EXPECT_EQ(game.Top(), L"GameManager") << "no new screen";

    // A second play: a map ended without a level starts nothing.
    game.Stage().Pop(0, 0);
    ASSERT_TRUE(RunTo(game, L"MainMenu"));
    PlayToMap(game);
    const size_t records = game.Records().size();
    game.Stage().Pop(5, 0);
    game.Ticks(200);
    EXPECT_EQ(game.Top(), L"GameManager");
    for (size_t i = records; i < game.Records().size(); ++i)
        EXPECT_NE(game.Records()[i].kind, StageRecord::Push) << i;
}

// In survival the map's pick is a stage: a won game books the session's
// records and nothing of the story.
TEST(GameFlow, AnArcadeWinLeavesTheStoryAlone) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 5}, {L"CurrentMoney", 100}, {L"ServedBran_03", 1000}, {L"Brand_03", 300}});
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
    PlayToMap(game);
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetReachedLevel(), 0);
    TGame* scene = LoadLevel(game, 3);
    ASSERT_NE(scene, nullptr);
    scene->score = 5000;
    scene->money = 700;
    game.Stage().Pop(7, 0);
    ASSERT_TRUE(RunTo(game, L"Map"));
    EXPECT_EQ(Int(L"CurrentMoney"), 100);
    EXPECT_EQ(Int(L"Level"), 5);
    EXPECT_EQ(Int(L"ServedBran_03"), 1000);
    EXPECT_EQ(Int(L"Brand_03"), 300);
    EXPECT_TRUE(Saved(game, "SMoney", 700));
}

} // namespace
