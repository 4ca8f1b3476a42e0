// The world map through the whole game: opened by the game manager after
// the menu's Play, driven by clicks, keys and updates, drawn for real.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/QuillImage.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/map/tutorials/TMap_tutorial.h"
#include "game/map/worldmap/Map.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TResources.h"
#include "game/shell/TavyTalkingSystem.h"
#include "support/game/GameFixtures.h"
#include "support/game/MapSteps.h"
#include "support/game/MenuSteps.h"
#include "support/game/TextBoxes.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

using gametest::GameDriver;
using gametest::PlayedSound;
using gametest::SavedInt;
using gametest::StageRecord;
using gametest::WaitForMapTutorialStep;
using Quill::Map;

namespace {

constexpr int kKeyReturn = 7, kKeyEscape = 24;

GamePlay::Profile& Player() {
    return *GamePlay::Profile::Get();
}

bool RunTo(GameDriver& game, const wchar_t* screen, int ticks = 1000) {
    return game.RunUntil([&] { return game.Top() == screen; }, ticks);
}

// To the main menu with the default player, these values set on him, the
// map tutorial done and every comics seen.
void StartPlayer(GameDriver& game, std::initializer_list<std::pair<const wchar_t*, int>> values = {}) {
    gametest::PlayerValues saved = gametest::ComicsSeen(game);
    saved[L"MAP_Tutor_enabled"] = 1;
    for (const auto& [key, value] : values)
        saved[key] = value;
    ASSERT_TRUE(gametest::SavePlayer(game, saved));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
}

Map* OpenMap(GameDriver& game) {
    game.Key(kKeyReturn); // the menu's Play
    if (!RunTo(game, L"Map"))
        return nullptr;
    // Past the fade that brings it in, which holds the mouse.
    game.Ticks(60);
    return dynamic_cast<Map*>(game.Stage().GetActors().back().GetWidget());
}

// The point's centre on the screen.
std::pair<int, int> PointOnScreen(const Map& map, int index) {
    const Map::sPoint& p = map.mMapPoints[size_t(index)];
    return {int(p.mX) + map.PointPageOffset(index), int(p.mY)};
}

int CountSounds(const GameDriver& game, PlayedSound::Kind kind, int id, int fromTick = 0) {
    int count = 0;
    for (const PlayedSound& s : game.Sounds())
        count += s.kind == kind && s.id == id && s.tick >= fromTick;
    return count;
}

bool MusicStarted(const GameDriver& game, const std::string& track) {
    for (const gametest::MciCommand& c : game.MciCommands())
        if (c.text.rfind("play ", 0) == 0 && c.text.find(track) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(WorldMap, OpensAfterTheComicsWithItsMusicOnThePageOfTheCurrentStage) {
    GameDriver game;
    // The map preloads its buttons folder under a name of another case.
    game.WriteDataFile("data/map/gui/map/buttons/button_9.png", gametest::SolidPng(4, 4, 0x5CC15C));
    StartPlayer(game);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(MusicStarted(game, "world_map"));
    EXPECT_EQ(map->mRoomState, 0);
    EXPECT_EQ(map->mScrollX, 800.0f);
    EXPECT_EQ(map->mMapPoints.size(), 64u);
    EXPECT_EQ(map->mComps.size(), 20u) << "19 cafés and the player";
    EXPECT_NE(game.Log().find("Map constructor tutorial init complete"), std::string::npos);
    const auto& loaded = Quill::TResources::Get()->GetLoadedKeys();
    const auto button = std::find(loaded.begin(), loaded.end(), L"data/map/gui/Map/Buttons/button_9");
    ASSERT_NE(button, loaded.end());
    EXPECT_TRUE(Quill::TResources::Get()->GetKeptImages()[size_t(button - loaded.begin())]);

    // A level of stage 5 opens the second page.
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"MainMenu"));
    Player().SetInt(L"Level", 33);
    map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mRoomState, 1);
    EXPECT_EQ(map->mScrollX, 0.0f);
    EXPECT_EQ(map->PointPageOffset(32), 0);
}

TEST(WorldMap, ShowsTheReachedStageWithMedalsAndNothingOfLaterStages) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 10}, {L"Time_03", 4600}, {L"Time_04", 4601}, {L"Time_05", 99999}});
    Quill::TXML_params* settings = game.Registry().settings;
    settings->levels[2].goldTime = 4500;
    settings->levels[3].goldTime = 4500;
    settings->levels[3].silverTime = 6000;
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mMapPoints[2].mMedal, 2) << "4600 - 100 is within the gold time";
    EXPECT_EQ(map->mMapPoints[3].mMedal, 1);
    EXPECT_EQ(map->mMapPoints[4].mMedal, 0);
    EXPECT_EQ(map->mMapPoints[5].mMedal, 0) << "never finished";
    const int expected[17] = {2, 2, 4, 3, 2, 2, 2, 2, 2, 1, 0, 0, 0, 0, 0, 0, -1};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(map->mMapPoints[size_t(i)].mState, expected[i]) << "point " << i;
    for (size_t i = 16; i < 64; ++i)
        EXPECT_EQ(map->mMapPoints[i].mState, -1) << "stage 3 on is not drawn: " << i;
}

TEST(WorldMap, AClickOnAPointStartsItsLevelWithItsRival) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 4}, {L"ServedBran_01", 640}});
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    const Map::sPoint second = map->mMapPoints[1];
    const std::wstring cafe =
        game.App()->GetStrings()->GetString(L"IDS_MAP_STORY_NAME_" + std::to_wstring(second.mCpuIndex));
    EXPECT_EQ(second.mRivalName, cafe) << "nobody has played level 2";
    EXPECT_EQ(map->mMapPoints[0].mRivalValue, 640) << "the player holds level 1";

    const auto [x, y] = PointOnScreen(*map, 1);
    game.MouseMove(x, y);
    game.Ticks(1);
    EXPECT_TRUE(map->mMapPoints[1].mLit);
    gametest::ClickScreenAt(game, x, y);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Pop, L"Map") != nullptr; }, 10));
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Map")->code, 3);
    EXPECT_EQ(game.Stage().selectedLevel, 2);
    Quill::GameManager* manager = game.Stage().GetGameManager();
    EXPECT_EQ(manager->levelCaption, cafe);
    EXPECT_EQ(manager->levelNumber, second.mRivalValue);
    ASSERT_TRUE(RunTo(game, L"Game", 2000));
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 2);
}

TEST(WorldMap, PlayInSurvivalWithoutAStageStartsTheFirst) {
    GameDriver game;
    StartPlayer(game);
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mMapPoints.size(), 8u);
    EXPECT_EQ(game.Stage().selectedLevel, -10);
    map->ButtonDepress(Map::kPlayId);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Pop, L"Map") != nullptr; }, 3));
    EXPECT_EQ(game.Stage().selectedLevel, 1);
    EXPECT_TRUE(RunTo(game, L"Game", 2000)); // the game ends only once the level has loaded
}

// Quitting while the level's pictures load: the game waits for the loader
// before it frees what the loader writes to.
TEST(WorldMap, QuittingDuringTheLevelLoadIsSafe) {
    GameDriver game;
    StartPlayer(game);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    map->ButtonDepress(Map::kPlayId);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Push, L"LoadThread") != nullptr; }, 200));
    game.Tick();
    EXPECT_EQ(game.ExitStatus(), 0);
}

// The count-up is hurried to 20 steps; the level starts the update after.
TEST(WorldMap, PlayDuringTheCountUpWaitsForItsEnd) {
    GameDriver game;
    StartPlayer(game);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    map->mBrandStart = 0;
    map->mBrandTotal = 5000;
    map->mBrandShown = 0;
    map->mBrandShownF = 0;
    map->mBrandCounting = true;
    map->mBrandTicks = 0;
    map->mBrandFreezeTime = 1000;
    gametest::ClickWidgetAt(game, map->mPlayButton, map->mPlayButton->x + 10, map->mPlayButton->y + 10);
    const int clicked = game.Tick();
    int shown = 0; // read while the map lives: it goes once popped
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (game.Find(StageRecord::Pop, L"Map"))
                return true;
            shown = map->mBrandShown;
            return false;
        },
        30));
    const int popped = game.Find(StageRecord::Pop, L"Map")->tick;
    EXPECT_LE(popped - clicked, 22);
    // The update that starts the level takes the count-up's last step.
    EXPECT_EQ(shown, 5000 - 5000 / 20);
    EXPECT_TRUE(RunTo(game, L"Game", 2000)); // the game ends only once the level has loaded
}

// Each listed player takes part, the current one with his values of now;
// on a tie the later one in the list holds the level. Building the map
// leaves the current player's unsaved values alone.
TEST(WorldMap, TheRivalIsTheBestOfAllPlayersAndTheCurrentOneKeepsHisValues) {
    GameDriver game;
    StartPlayer(game);
    ASSERT_TRUE(Player().SaveUser());
    ASSERT_TRUE(Player().SelectUser(L"Ann"));
    Player().SetInt(L"ServedBran_01", 900);
    Player().SetInt(L"ServedBran_02", 300);
    ASSERT_TRUE(Player().SaveUser());
    ASSERT_TRUE(Player().LoadUser(L"Player"));
    for (const auto& [key, value] : {std::pair{L"Level", 3}, std::pair{L"ServedBran_01", 900},
                                     std::pair{L"ServedBran_02", 250}, std::pair{L"Unsaved", 7}})
        Player().SetInt(key, value);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(Player().GetUserName(), L"Player");
    EXPECT_EQ(Player().GetInt(L"Unsaved", -1), 7);
    EXPECT_EQ(map->mUserNames, (std::vector<std::wstring>{L"Ann", L"Player"}));
    EXPECT_EQ(map->mMapPoints[0].mRivalName, L"Player") << "a tie goes to the later player";
    EXPECT_EQ(map->mMapPoints[0].mRivalValue, 900);
    EXPECT_EQ(map->mMapPoints[1].mRivalName, L"Ann");
    EXPECT_EQ(map->mMapPoints[1].mRivalValue, 300);
}

TEST(WorldMap, ThePlayersRowCountsUpAndClimbsPastTies) {
    GameDriver game;
    StartPlayer(game);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    game.Ticks(200); // any first count-up is over
    auto player = [&] {
        for (size_t i = 0; i < map->mComps.size(); ++i)
            if (map->mComps[i].mIsPlayer)
                return i;
        return size_t(99);
    };
    const size_t start = player();
    ASSERT_GE(start, 2u);
    map->mComps[start - 1].mScore = 200; // a tie on the way up
    map->mComps[start - 2].mScore = 1000;
    map->mBrandStart = 100;
    map->mBrandTotal = 400;
    map->mBrandShownF = 100;
    map->mBrandCalcTime = 30;
    map->mBrandTicks = 0;
    map->mBrandFreezeTime = 0;
    map->mBrandCounting = true;
    map->mCompMoveSoundDone = false;
    const int from = game.Tick();
    for (int step = 1; step <= 30; ++step) {
        game.Ticks(1);
        EXPECT_EQ(map->mBrandShown, 100 + 10 * step) << step;
    }
    EXPECT_FALSE(map->mBrandCounting);
    EXPECT_EQ(player(), start - 1) << "passed the row of 200, not the one of 1000";
    EXPECT_EQ(map->mPlayerPlace, int(start));
    game.Ticks(100);
    EXPECT_EQ(CountSounds(game, PlayedSound::Effect, Quill::SFX_Map_Line_up, from), 1);

    // Leaving mutes it.
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"MainMenu"));
    EXPECT_EQ(CountSounds(game, PlayedSound::Effect, Quill::SFX_Map_Line_up, from), 1);
}

TEST(WorldMap, TheInfoWindowTextsOfAPoint) {
    GameDriver game;
    // A table text with format characters is shown as it stands.
    std::string strings = game.ReadDataFile("data/properties/default.xml");
    const std::string title = "<String id=\"IDS_MAP_Info_window_Title_Level\">Level</String>";
    ASSERT_NE(strings.find(title), std::string::npos);
    strings.replace(strings.find(title), title.size(),
                    "<String id=\"IDS_MAP_Info_window_Title_Level\">Lv %s 100%</String>");
    game.WriteDataFile("data/properties/default.xml", strings);
    StartPlayer(game, {{L"Level", 10}, {L"Time_08", 6534}});
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->PointTitle(8), L"Lv %s 100% 1 - 8");
    EXPECT_EQ(map->PointTitle(9), L"Lv %s 100% 2 - 1");
    EXPECT_EQ(map->PointTitle(16), L"Lv %s 100% 2 - 8");

    const auto [x, y] = PointOnScreen(*map, 7);
    game.MouseMove(x, y);
    game.Frames(2);
    EXPECT_EQ(map->mHoverPoint, 8);
    EXPECT_EQ(map->PointTimeText(), L"01:05");
    EXPECT_TRUE(map->mInfoWanted);
    const auto [cx, cy] = PointOnScreen(*map, 9);
    game.MouseMove(cx, cy);
    game.Frames(2);
    EXPECT_EQ(map->mHoverPoint, 10);
    EXPECT_EQ(map->PointTimeText(), L"    -") << "the current level is not played yet";
}

// The pointer anywhere on a ranking row's words, top or bottom, opens that
// row's card, not its neighbour's.
TEST(WorldMap, PointingAtARankingRowOpensThatRowsCard) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 10}});
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    game.Ticks(100);
    gametest::TextBoxes drawn;
    map->Draw(&drawn);
    ASSERT_FALSE(map->mCompZones.empty());
    for (size_t row = map->mCompZones.size(); row-- > 0;) {
        const std::wstring& name = map->mComps[row].mName;
        const auto box = std::find_if(drawn.boxes.begin(), drawn.boxes.end(),
                                      [&](const gametest::TextBox& b) { return b.text == name; });
        ASSERT_NE(box, drawn.boxes.end()) << Quill::WideToNarrow(name);
        for (const int y : {box->y + 1, box->y + box->h - 1}) {
            game.MouseMove(box->x + 4, y);
            game.Frames(2);
            EXPECT_EQ(map->mInfoIndex, int(row)) << Quill::WideToNarrow(name) << " pointed at y " << y;
        }
    }
}

TEST(WorldMap, EscapeReturnsToANewMainMenuWithTheClick) {
    GameDriver game;
    StartPlayer(game);
    const Quill::Widget* menu = game.Stage().GetActors().back().GetWidget();
    ASSERT_NE(OpenMap(game), nullptr);
    const int from = game.Tick();
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"MainMenu"));
    const StageRecord* back = game.Find(StageRecord::PopUntil, L"MainMenu");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->code, 0);
    EXPECT_EQ(CountSounds(game, PlayedSound::Effect, Quill::SFX_Button_Click, from), 1);
    EXPECT_NE(game.Stage().GetActors().back().GetWidget(), menu);
}

TEST(WorldMap, ANewStageSetsOffFireworksOnce) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 9}});
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return map->mFireworksStarted; }, 200));
    const int started = game.Tick();
    EXPECT_EQ(CountSounds(game, PlayedSound::Effect, Quill::SFX_Map_New_Stage), 1);
    EXPECT_EQ(CountSounds(game, PlayedSound::Line, Quill::TavyTalkingSystem::TALK_NEW_STAGE), 1);
    EXPECT_EQ(map->mParticles->GetLiveCount(), 1) << "the burst";
    // Rocket i goes up once dt x 100 updates have passed since the burst.
    const double firstDelay = map->mSmallFlareDelays[0];
    ASSERT_GT(firstDelay, 0.0);
    game.RunUntil([&] { return map->mSmallFlareDelays[0] == -1.0; }, 300);
    EXPECT_NEAR(game.Tick() - started, firstDelay * 100.0, 1.0);
    game.Ticks(300);
    for (double delay : map->mSmallFlareDelays)
        EXPECT_EQ(delay, -1.0);
    EXPECT_EQ(CountSounds(game, PlayedSound::Effect, Quill::SFX_Map_New_Stage), 1);
    EXPECT_EQ(CountSounds(game, PlayedSound::Line, Quill::TavyTalkingSystem::TALK_NEW_STAGE), 1);
}

TEST(WorldMap, LooksMidCampaignWithTheInfoWindow) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 13}, {L"Time_02", 1000}, {L"Time_05", 20000}, {L"ServedBran_05", 820}});
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    game.Ticks(300);
    const auto [x, y] = PointOnScreen(*map, 4);
    game.MouseMove(x, y);
    game.Frames(60);
    EXPECT_TRUE(game.MatchesGolden("map_story_info"));
}

TEST(WorldMap, LooksInSurvival) {
    GameDriver game;
    StartPlayer(game, {{L"SMoney", 3000}});
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
    ASSERT_NE(OpenMap(game), nullptr);
    game.Ticks(300);
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("map_survival"));
}

// Data the map cannot trust: short point or café lists, a list whose rows
// share one y, a stage without a souvenir spot. Each gives a sound result
// instead of reading past a list or dividing by zero.
TEST(WorldMap, ShortOrFlatDataGivesSoundResults) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 4}});
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);

    // A café index naming no row: the rival has no name.
    map->mMapPoints[0].mCpuIndex = 99;
    map->mBestOtherValue.assign(1, -1);
    map->LoadPointResults();
    EXPECT_EQ(map->mMapPoints[0].mRivalName, L"");

    // The arrow of a point beyond the arrow list starts at the window's
    // right anchor.
    map->mArrowCentresStory.resize(2);
    map->mInfoKind = 'P';
    map->mInfoIndex = 3;
    map->mArrowSide = 1;
    map->DrawInfoArrow(nullptr);
    EXPECT_EQ(map->mArrowAnchor.x, map->mInfoAnimator->baseX + map->mArrowLayout[2]);

    // Rows at one y: the window stays at y_1.
    for (Quill::Rect& zone : map->mCompZones)
        zone.y = map->mCompZones.front().y;
    const Quill::Rect zone = map->mCompZones.front();
    map->HoverComps(zone.x + 1, zone.y + 1);
    EXPECT_EQ(map->mInfoKind, 'L');
    EXPECT_EQ(map->mInfoTargetY, map->mInfoMoving[1]);

    // No souvenir spot for the stage: no fireworks.
    map->mSouvenirPos.clear();
    map->mFireworksOn = true;
    game.Ticks(5);
    EXPECT_FALSE(map->mFireworksStarted);
    EXPECT_EQ(map->mParticles->GetLiveCount(), 0);

    // Play with fewer points than the level: no rival, the level starts.
    map->mMapPoints.resize(2);
    map->mBrandCounting = false;
    map->ButtonDepress(Map::kPlayId);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Pop, L"Map") != nullptr; }, 3));
    EXPECT_EQ(game.Stage().selectedLevel, 4);
    EXPECT_EQ(game.Stage().GetGameManager()->levelNumber, -1);
    EXPECT_EQ(game.Stage().GetGameManager()->levelCaption, L"");
    EXPECT_TRUE(RunTo(game, L"Game", 2000));
}

// Another player's file that fails its check is left out, and left as it
// is on the disk.
TEST(WorldMap, AnUnreadablePlayerIsSkippedAndNeverWritten) {
    GameDriver game;
    StartPlayer(game);
    ASSERT_TRUE(Player().SaveUser());
    ASSERT_TRUE(Player().SelectUser(L"Ann"));
    Player().SetInt(L"ServedBran_01", 900);
    ASSERT_TRUE(Player().SaveUser());
    const std::string file = Quill::WideToNarrow(Player().GetFileName(L"Ann")) + ".xml";
    ASSERT_TRUE(Player().LoadUser(L"Player"));
    Player().SetInt(L"MAP_Tutor_enabled", 1);
    Player().SetInt(L"Level", 2);
    const std::string broken = game.ReadUserFile(file) + " ";
    game.WriteUserFile(file, broken);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mUserNames, std::vector<std::wstring>{L"Player"});
    EXPECT_NE(map->mMapPoints[0].mRivalValue, 900);
    EXPECT_EQ(game.ReadUserFile(file), broken);
}

// The layout file as written: points in file order put in level order (the
// arrow list keeps file order), every panel, a souvenir with no text positions still holding nine.
TEST(WorldMap, ReadsTheLayoutInFileOrder) {
    GameDriver game;
    std::string settings = game.ReadDataFile("data/properties/settings.xml");
    auto tag = [&](const std::string& name) {
        const size_t at = settings.find("<" + name + " ");
        return std::pair{at, settings.find("/>", at) + 2 - at};
    };
    // Swap the first two points' elements and rename the third panel.
    const auto [first, firstLength] = tag("Point_1");
    const std::string one = settings.substr(first, firstLength);
    const auto [second, secondLength] = tag("Point_2");
    std::string two = settings.substr(second, secondLength);
    two.replace(two.find("arrow_c_y=\""), 14, "arrow_c_y=\"77\"");
    settings.replace(second, secondLength, one);
    settings.replace(first, firstLength, two);
    const auto [souvenir, souvenirLength] = tag("S_0");
    settings.replace(souvenir, souvenirLength, "<S_0 img=\"a\" x=\"5\" y=\"6\"/>");
    game.WriteDataFile("data/properties/settings.xml", settings);
    StartPlayer(game);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mMapPointsStory[0].mLevelIndex, 2);
    EXPECT_EQ(map->mMapPoints[0].mLevelIndex, 1);
    EXPECT_EQ(map->mMapPoints[1].mLevelIndex, 2);
    auto attribute = [](const std::string& element, const std::string& name) {
        return std::stoi(element.substr(element.find(" " + name + "=\"") + name.size() + 3));
    };
    EXPECT_EQ(map->mArrowCentresStory[0].x, attribute(two, "arrow_c_x")) << "arrows stay in file order";
    EXPECT_EQ(map->mArrowCentresStory[0].y, attribute(two, "arrow_c_y"));
    EXPECT_EQ(map->mMapPoints[0].mWindY, attribute(one, "wind_y"));
    ASSERT_EQ(map->mBonuses.size(), 19u);
    EXPECT_EQ(map->mBonuses[2]->mTop, 17);
    EXPECT_EQ(map->mSouvenirTextPos[0].size(), 9u);
    EXPECT_EQ(map->mSouvenirTextPos[0][8].x, 0.0f);
    EXPECT_EQ(map->mSouvenirPos[0].x, 5.0f);
    EXPECT_EQ(map->mGameCompleteLevel, 64);
}

// The page button slides the other page in and points back.
TEST(WorldMap, ThePageButtonSwitchesPages) {
    GameDriver game;
    StartPlayer(game);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    gametest::ClickWidgetAt(game, map->mPageButton, map->mPageButton->x + 32, map->mPageButton->y + 32);
    game.Ticks(2);
    EXPECT_TRUE(map->mPageScrolling);
    EXPECT_FALSE(map->mPageButton->visible);
    ASSERT_TRUE(game.RunUntil([&] { return !map->mPageScrolling; }, 400));
    EXPECT_EQ(map->mRoomState, 1);
    EXPECT_EQ(map->mScrollX, 0.0f);
    EXPECT_TRUE(map->mPageButton->visible);
    EXPECT_EQ(map->mPageButton->x, map->mPageButtonPos[1].x);
}

namespace {

// A story map whose count-up lifts the player to 12th place with a brand
// of 30000 (`earned` of it new), starting once the map has been up for
// `wait` updates; the panels of the places below `firstOpen` are won.
Map* OpenClimbingMap(GameDriver& game, int earned, int firstOpen, int wait = 0) {
    StartPlayer(game, {{L"Level", 5}, {L"Brand_04", 30000}, {L"ServedBran_04", earned}});
    for (int i = 1; i < firstOpen; ++i)
        Player().SetInt(Quill::FormatWideString(L"Bonus_%02d", i), 1);
    Player().FillTempValues();
    Quill::Levels_Manager::Get()->mapVisited = true;
    game.Key(kKeyReturn);
    if (!RunTo(game, L"Map"))
        return nullptr;
    auto* map = dynamic_cast<Map*>(game.Stage().GetActors().back().GetWidget());
    if (map)
        map->mBrandFreezeTime = wait;
    return map;
}

} // namespace

// Reaching 12th place wins the eighth panel: its picture flies to the
// centre, the light swells, the map slides into the award room at the fast
// speed, the picture flies to its place, sparkles and gets its window, and
// the buttons come back. The flag unlocks survival in the main menu.
TEST(WorldMap, ClimbingToAPanelsPlaceRunsTheWholeCeremony) {
    GameDriver game;
    Map* map = OpenClimbingMap(game, 5000, 8, 600); // from 13th
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->mBonusExpected);
    EXPECT_TRUE(map->mPlayButton->disabled);
    EXPECT_TRUE(map->mAwardsButton->disabled);

    std::vector<int> steps;
    float slideBefore = 0, fastestSlide = 0, fastestScroll = 0;
    float scrollBefore = map->mScrollX;
    float scaleAtStep2 = -1;
    int lineTick = -1, lineAlpha = -1, lineMapTicks = -1;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (steps.empty() || steps.back() != map->mCeremonyStep) {
                steps.push_back(map->mCeremonyStep);
                if (map->mCeremonyStep == 3)
                    scaleAtStep2 = map->mLightBigAnim.scale;
            }
            if (map->mRoomMoving) {
                fastestSlide = std::max(fastestSlide, map->mRoomSlideY - slideBefore);
                fastestScroll = std::max(fastestScroll, std::fabs(map->mScrollX - scrollBefore));
            }
            slideBefore = map->mRoomSlideY;
            scrollBefore = map->mScrollX;
            if (lineTick < 0 &&
                CountSounds(game, PlayedSound::Line, Quill::TavyTalkingSystem::TALK_AWARD_SURVIVALMODE) > 0) {
                lineTick = game.Tick();
                lineAlpha = map->mCeremonyAlpha;
                lineMapTicks = map->mTicks;
            }
            return map->mCeremonyStep == 10;
        },
        3000));
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FLOAT_EQ(scaleAtStep2, 6.0f) << "the light swells to 6 before the room is entered";
    EXPECT_FLOAT_EQ(fastestSlide, 12.0f);
    EXPECT_FLOAT_EQ(fastestScroll, 12.0f);
    EXPECT_EQ(map->mRoomState, 2);
    EXPECT_FLOAT_EQ(map->mRoomSlideY, map->mScreenHeight);

    Map::sBonusPanel* panel = map->mBonuses[7];
    EXPECT_TRUE(panel->mWon);
    EXPECT_FALSE(panel->mWon && map->mBonuses[8]->mWon) << "the ninth place is not reached";
    EXPECT_EQ(map->mAwardIndex, 7);
    EXPECT_FALSE(panel->mEffectKeys.empty()) << "the lasting sparkle";
    EXPECT_EQ(map->mInfoIndex, 7);
    EXPECT_TRUE(map->mInfoWanted);
    EXPECT_FALSE(map->mInfoBonusNotWon);
    for (Quill::ButtonWidget* button : {map->mMainMenuButton, map->mPlayButton, map->mPageButton, map->mAwardsButton})
        EXPECT_FALSE(button->disabled);
    EXPECT_FALSE(map->mBonusExpected);
    EXPECT_EQ(CountSounds(game, PlayedSound::Effect, Quill::SFX_Map_Bonus_take), 1);

    // The award's line waits for the heroine to have faded in fully, and
    // for the map to have been up for 600 updates.
    ASSERT_GE(lineTick, 0);
    EXPECT_EQ(lineAlpha, 255);
    EXPECT_GE(lineMapTicks, 600);

    EXPECT_EQ(SavedInt(L"Bonus_08"), 1);
    EXPECT_EQ(SavedInt(L"Bonus_09"), -1);
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"MainMenu"));
    game.Ticks(60);
    ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kSurvivalId));
    EXPECT_NE(game.Find(StageRecord::Finish, L"MainMenu"), nullptr) << "survival is open";
}

// The award's window opens where the pointer has rested since before the
// ceremony, over Back: Back still takes the first click, pointer unmoved.
TEST(WorldMap, TheAwardsWindowOverBackLetsBackTakeTheClick) {
    GameDriver game;
    Map* map = OpenClimbingMap(game, 5000, 8); // from 13th
    ASSERT_NE(map, nullptr);
    const Quill::Rect& r = map->mPageButtonRects[2];
    const int x = map->mPageButtonPos[2].x + r.x + r.width / 2, y = map->mPageButtonPos[2].y + r.y + r.height / 2;
    game.MouseMove(x, y);
    ASSERT_TRUE(game.RunUntil([&] { return map->mCeremonyStep >= 10; }, 3000));
    game.Ticks(20);
    ASSERT_TRUE(map->mInfoWanted) << "the award's window is up";
    ASSERT_EQ(map->mPageButton->label, L"Back");
    ASSERT_EQ(map->mPageButton->x + map->mPageButton->width / 2, x);
    gametest::ClickWidgetAt(game, map->mPageButton, x, y);
    EXPECT_TRUE(game.RunUntil([&] { return map->mRoomState != 2; }, 300)) << "Back took no click";
}

// Two panels passed in one climb are both won; the rest of the ceremony is
// about the later one.
TEST(WorldMap, TwoPanelsPassedInOneClimbAreBothWon) {
    GameDriver game;
    Map* map = OpenClimbingMap(game, 10000, 7); // from 14th
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return map->mCeremonyStep >= 10; }, 3000));
    EXPECT_TRUE(map->mBonuses[6]->mWon);
    EXPECT_TRUE(map->mBonuses[7]->mWon);
    EXPECT_EQ(map->mAwardIndex, 7);
    EXPECT_EQ(map->mInfoIndex, 7);
    EXPECT_EQ(SavedInt(L"Bonus_07"), 1);
    EXPECT_EQ(SavedInt(L"Bonus_08"), 1);
}

// Three panels passed in one climb: their awards come while the first one's
// ceremony runs, which still ends and gives the buttons back.
TEST(WorldMap, ThreePanelsPassedInOneClimbEndTheirCeremonyWithTheButtonsBack) {
    GameDriver game;
    Map* map = OpenClimbingMap(game, 14000, 6); // from 15th
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return map->mCeremonyStep >= 10; }, 3000)) << "stuck at " << map->mCeremonyStep;
    for (int panel : {5, 6, 7})
        EXPECT_TRUE(map->mBonuses[size_t(panel)]->mWon) << panel;
    EXPECT_EQ(map->mAwardIndex, 7);
    for (Quill::ButtonWidget* button : {map->mMainMenuButton, map->mPlayButton, map->mPageButton, map->mAwardsButton})
        EXPECT_FALSE(button->disabled);
}

// Only one player holds the survival cup: winning it takes it from the
// others. A listed player whose file is missing or damaged is left alone,
// and the winner keeps his own values that were not saved yet.
TEST(WorldMap, WinningTheSurvivalCupTakesItFromTheOtherPlayers) {
    GameDriver game;
    StartPlayer(game, {{L"SMoney", 20000}, {L"SReachedMoney", 0}});
    ASSERT_TRUE(Player().SaveUser());
    auto addPlayer = [&](const wchar_t* name) {
        EXPECT_TRUE(Player().SelectUser(name));
        Player().SetInt(L"Bonus_Survival_01", 1);
        Player().SetInt(L"Bonus_Relax_01", 1);
        EXPECT_TRUE(Player().SaveUser());
        return Quill::WideToNarrow(Player().GetFileName(name)) + ".xml";
    };
    const std::string ann = addPlayer(L"Ann");
    const std::string cid = addPlayer(L"Cid");
    const std::string broken = game.ReadUserFile(cid) + " ";
    game.WriteUserFile(cid, broken);
    const std::string dan = addPlayer(L"Dan");
    std::remove(game.UserFilePath(dan).c_str());
    ASSERT_TRUE(Player().LoadUser(L"Player"));
    Player().SetInt(L"Unsaved", 7);
    Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return map->mSurvivalCupBonuses[0]->mWon; }, 600));
    EXPECT_EQ(Player().GetUserName(), L"Player");
    EXPECT_EQ(Player().GetInt(L"Unsaved", -1), 7);
    EXPECT_EQ(SavedInt(L"Bonus_Survival_01"), 1);

    std::map<std::wstring, int32_t> values;
    ASSERT_TRUE(Player().PeekIntegers(Player().GetFileName(L"Ann"), &values));
    EXPECT_EQ(values.count(L"Bonus_Survival_01"), 0u);
    EXPECT_EQ(values[L"Bonus_Relax_01"], 1) << "relax cups are kept";
    EXPECT_EQ(game.ReadUserFile(cid), broken);
    EXPECT_FALSE(std::ifstream(game.UserFilePath(dan)).good()) << "no file is made for a player without one";
}

// The Awards button during the count-up waits for it, hurried; the room is
// left by "Back" with two clicks, ending on the current stage's page.
TEST(WorldMap, TheAwardRoomWaitsForTheCountUpAndIsLeftByBack) {
    GameDriver game;
    Map* map = OpenClimbingMap(game, 5000, 20, 80); // every panel already won
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->mAwardsButton->disabled);
    game.Ticks(90); // past the fade that holds the mouse, into the count-up
    ASSERT_TRUE(map->mBrandCounting);
    gametest::ClickWidgetAt(game, map->mAwardsButton, map->mAwardsButton->x + 20, map->mAwardsButton->y + 20);
    game.Ticks(1);
    EXPECT_TRUE(map->mAwardsPending);
    EXPECT_EQ(map->mBrandCalcTime, 20);
    EXPECT_FALSE(map->mRoomMoving);
    ASSERT_TRUE(game.RunUntil([&] { return map->mRoomMoving; }, 200));
    EXPECT_FALSE(map->mBrandCounting) << "the room moves only once the count-up is over";
    float before = map->mScrollX, fastest = 0;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            fastest = std::max(fastest, std::fabs(map->mScrollX - before));
            before = map->mScrollX;
            return !map->mRoomMoving;
        },
        400));
    EXPECT_FLOAT_EQ(fastest, 6.0f);
    EXPECT_EQ(map->mRoomPhase, 2);
    EXPECT_EQ(map->mPageButton->label, L"Back");

    // Resting on a won panel opens its window; on one not won, the other text.
    map->mBonuses[18]->mWon = false;
    for (const auto& [index, notWon] : {std::pair{4, false}, std::pair{18, true}}) {
        const Quill::Rect r = map->RoomPanelRect(*map->mBonuses[size_t(index)]);
        game.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        game.Ticks(49);
        EXPECT_NE(map->mInfoIndex, index) << "not before 50 updates at rest";
        game.Ticks(4);
        EXPECT_EQ(map->mInfoIndex, index);
        EXPECT_EQ(map->mInfoBonusNotWon, notWon);
    }

    const int from = game.Tick();
    gametest::ClickWidgetAt(game, map->mPageButton, map->mPageButton->x + 10, map->mPageButton->y + 10);
    ASSERT_TRUE(game.RunUntil([&] { return map->mRoomState != 2 && !map->mRoomMoving && !map->mPageScrolling; }, 600));
    EXPECT_EQ(CountSounds(game, PlayedSound::Effect, Quill::SFX_Button_Click, from), 2);
    EXPECT_EQ(map->mRoomState, 0) << "stage 1 lies on the first page";
    EXPECT_EQ(map->mScrollX, map->mPageWidth);
    EXPECT_EQ(map->mRoomSlideY, 0.0f);
}

// The ceremony's first step: the won picture at the centre in the turning
// light, the heroine cheering. The trails behind the picture are random and
// kept out of the picture.
TEST(WorldMap, LooksDuringTheCeremonysLight) {
    GameDriver game;
    Map* map = OpenClimbingMap(game, 5000, 8);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return map->mCeremonyStep == 1 && map->mLightBigAnim.rotation < -0.5f; }, 2000));
    for (const Map::sFlyingItem& item : map->mFlyingItems)
        map->mParticles->SetEffectVisible(item.mEffectKey, false);
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("map_award_ceremony"));
}

// The award room with the first five panels won and the others in shadow.
TEST(WorldMap, LooksInTheAwardRoom) {
    GameDriver game;
    StartPlayer(game);
    for (int i = 1; i <= 5; ++i)
        Player().SetInt(Quill::FormatWideString(L"Bonus_%02d", i), 1);
    Player().SetInt(L"Bonus_Survival_01", 1);
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    game.Ticks(200);
    gametest::ClickWidgetAt(game, map->mAwardsButton, map->mAwardsButton->x + 20, map->mAwardsButton->y + 20);
    ASSERT_TRUE(game.RunUntil([&] { return map->mRoomPhase == 2 && !map->mRoomMoving; }, 600));
    game.MouseMove(790, 590);
    game.Ticks(60);
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("map_award_room"));
}

// At level 17 the first two stages are completed: their photos show, the
// third's does not, and the third stage's souvenir fades in from its covered
// look once the map has settled.
TEST(WorldMap, SouvenirsFollowTheStagesReached) {
    GameDriver game;
    StartPlayer(game, {{L"Level", 17}});
    Map* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->mSouvenirPhotoPos.size(), 8u);
    EXPECT_TRUE(map->mNewStageFading);
    int halfway = -1;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (halfway < 0 && map->mNewStageAlpha > 100 && map->mNewStageAlpha < 200)
                halfway = map->mNewStageAlpha;
            return !map->mNewStageFading;
        },
        600));
    EXPECT_GT(halfway, 0) << "the souvenir fades in gradually";
    EXPECT_EQ(map->mNewStageAlpha, 255);
    game.Frames(1);
    const gametest::Screenshot shot = game.TakeScreenshot();
    // The photo's white border, on all four sides of its picture: the new
    // stage's fireworks may light a point or two beside a missing photo.
    auto whitish = [&](const Map::PointF& photo) {
        for (const auto& [dx, dy] : {std::pair{4, 25}, {55, 25}, {30, 4}, {8, 40}}) {
            const uint32_t c = shot.At(int(photo.x) + dx, int(photo.y) + dy);
            if (((c >> 16) & 0xff) <= 200 || ((c >> 8) & 0xff) <= 200 || (c & 0xff) <= 200)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(whitish(map->mSouvenirPhotoPos[0]));
    EXPECT_TRUE(whitish(map->mSouvenirPhotoPos[1]));
    EXPECT_FALSE(whitish(map->mSouvenirPhotoPos[2])) << "stage 3 is not completed";
}

namespace {

// A player who has not seen the map tutorial, on the map of level 1.
Map* OpenMapForTutorial(GameDriver& game) {
    StartPlayer(game, {{L"MAP_Tutor_enabled", 0}});
    game.Key(kKeyReturn);
    if (!RunTo(game, L"Map"))
        return nullptr;
    return dynamic_cast<Map*>(game.Stage().GetActors().back().GetWidget());
}

int FinishCode(const GameDriver& game, int nth) {
    const StageRecord* record = game.Find(StageRecord::Finish, L"Tutorial", nth);
    return record ? record->code : 99;
}

} // namespace

// Every step in turn: Ok on the first, a click anywhere on the glow steps
// (on the box's place too, which only the first step has), and on the last
// a click beside the points does nothing while one on a point ends the
// tutorial and starts that level.
TEST(WorldMap, TheMapTutorialLeadsToTheFirstLevel) {
    GameDriver game;
    Map* map = OpenMapForTutorial(game);
    ASSERT_NE(map, nullptr);
    // Each step's panel, once in, is as large as its text and row.
    const auto fits = [&](Quill::TMap_tutorial* step) {
        ASSERT_TRUE(game.RunUntil([&] { return step->GetAnimator() && step->GetAnimator()->IsFinished(); }, 300));
        EXPECT_EQ(gametest::PanelFitFaults(*step), "") << "step " << step->mStep;
    };
    Quill::TMap_tutorial* tutorial = WaitForMapTutorialStep(game, 0);
    ASSERT_NE(tutorial, nullptr);
    fits(tutorial);
    const Quill::Rect box = tutorial->CheckBoxArea();
    game.Key(kKeyEscape);
    game.Ticks(5);
    EXPECT_EQ(game.Top(), L"Tutorial") << "Escape does not close it";
    gametest::ClickScreenAt(game, tutorial->mStartX + 20, tutorial->mStartY + 20);
    game.Ticks(5);
    EXPECT_EQ(game.Top(), L"Tutorial") << "the first step waits for Ok";
    gametest::ClickWidgetAt(game, tutorial->mYesButton, tutorial->mYesButton->x + 20, tutorial->mYesButton->y + 15);
    ASSERT_NE(tutorial = WaitForMapTutorialStep(game, 1), nullptr);
    fits(tutorial);
    EXPECT_EQ(FinishCode(game, 0), 15);
    gametest::ClickScreenAt(game, 400, 300);
    ASSERT_NE(tutorial = WaitForMapTutorialStep(game, 2), nullptr);
    fits(tutorial);
    EXPECT_EQ(FinishCode(game, 1), 15);
    gametest::ClickScreenAt(game, box.x + 10, box.y + box.height / 2); // where the first step's box was
    ASSERT_NE(tutorial = WaitForMapTutorialStep(game, 3), nullptr);
    fits(tutorial);
    EXPECT_EQ(FinishCode(game, 2), 15);
    EXPECT_EQ(Player().GetInt(L"SkipAll", 0), 0) << "the box's place does nothing after the first step";

    gametest::ClickScreenAt(game, 10, 10);
    game.Ticks(30);
    EXPECT_EQ(game.Top(), L"Tutorial") << "a click beside every point";
    const auto [x, y] = PointOnScreen(*map, 0);
    gametest::ClickScreenAt(game, x, y);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Pop, L"Map") != nullptr; }, 300));
    EXPECT_EQ(FinishCode(game, 3), -1);
    EXPECT_EQ(game.Find(StageRecord::Pop, L"Map")->code, Map::kLevelChosen);
    EXPECT_EQ(SavedInt(L"MAP_Tutor_enabled"), 1);
    EXPECT_EQ(game.Stage().selectedLevel, 1);
}

// The steps that point at something aim where it stands: a click at the
// point the arrow meets does what the step asks, Play on the second step
// and the newest level point on the last, each starting level 1. The
// glows pulse on what their steps are about: the Play button on the
// second step, the top three rows of the ranking on the third.
TEST(WorldMap, TheMapTutorialsArrowsAndGlowsMeetWhatTheyPointAt) {
    const auto holds = [](const Quill::Rect& area, int x, int y) {
        return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
    };
    for (const int step : {1, 2, 3}) {
        SCOPED_TRACE(step);
        GameDriver game;
        Map* map = OpenMapForTutorial(game);
        ASSERT_NE(map, nullptr);
        Quill::TMap_tutorial* tutorial = WaitForMapTutorialStep(game, 0);
        for (int answered = 0; answered < step; ++answered) {
            ASSERT_NE(tutorial, nullptr);
            gametest::ClickWidgetAt(game, tutorial->mYesButton, tutorial->mYesButton->x + 20,
                                    tutorial->mYesButton->y + 15);
            tutorial = WaitForMapTutorialStep(game, answered + 1);
        }
        ASSERT_NE(tutorial, nullptr);
        if (step == 1) {
            const Quill::ButtonWidget& play = *map->mPlayButton;
            const Quill::Rect glow = tutorial->GlowArea(1);
            EXPECT_TRUE(holds(glow, play.x, play.y) && holds(glow, play.x + play.width - 1, play.y + play.height - 1))
                << "the Play button at " << play.x << ", " << play.y << " lies in the glow";
        }
        if (step == 2) {
            const Quill::Rect glow = tutorial->GlowArea(0);
            const int numberX = map->mCompsLayout[0], scoreX = map->mCompsLayout[1];
            for (size_t row = 0; row < 4; ++row) {
                const int y = int(map->mComps[row].mY) + 6;
                EXPECT_EQ(holds(glow, numberX, y) && holds(glow, scoreX, y), row < 3) << "row " << row + 1;
            }
            continue;
        }
        const Quill::sTutorialStep& record = *tutorial->CurrentStep();
        const int x = record.arrowTargetX, y = record.arrowTargetY;
        const Quill::Rect panel = tutorial->DrawnPanel();
        const bool underWindow =
            x >= panel.x && x < panel.x + panel.width && y >= panel.y && y < panel.y + panel.height;
        EXPECT_FALSE(underWindow) << "the arrow points under its own window, at " << x << ", " << y;
        gametest::ClickScreenAt(game, x, y);
        ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::Pop, L"Map") != nullptr; }, 300))
            << "a click where the arrow points, at " << x << ", " << y << ", starts no level";
        EXPECT_EQ(game.Stage().selectedLevel, 1);
    }
}

// Where the first step draws its check box and its label: the box's
// centre, at the left of the panel's row, and the middle of the label as
// the window writes it.
std::vector<std::pair<int, int>> CheckBoxDrawnAt(Quill::TMap_tutorial& tutorial) {
    const Quill::Rect area = tutorial.CheckBoxArea();
    const int cel = tutorial.mTicksImage ? tutorial.mTicksImage->GetCelWidth() : 0;
    std::pair<int, int> label{-1, -1};
    gametest::TextBoxes texts;
    tutorial.Draw(&texts);
    for (const gametest::TextBox& box : texts.boxes)
        if (box.text == L"Skip tutorial")
            label = {box.x + box.w / 2, box.y + box.h / 2};
    return {{area.x + cel / 2, area.y + area.height / 2}, label};
}

// The box is ticked with a click on it or on its label, where they are
// drawn: with Ok the map tutorial ends there (no further step) and every
// tutorial is off for good; ticked twice it is as if untouched and the
// next step follows. The main-menu button leaves through the tutorial.
TEST(WorldMap, TheMapTutorialsSkipBoxTicksWhereItIsDrawn) {
    struct Case {
        int spot; // 0 the box, 1 its label
        int ticks;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << "spot " << c.spot << ", ticks " << c.ticks);
        GameDriver game;
        ASSERT_NE(OpenMapForTutorial(game), nullptr);
        Quill::TMap_tutorial* tutorial = WaitForMapTutorialStep(game, 0);
        ASSERT_NE(tutorial, nullptr);
        const auto [x, y] = CheckBoxDrawnAt(*tutorial)[size_t(c.spot)];
        for (int i = 0; i < c.ticks; ++i) {
            game.MouseMove(x, y);
            game.Ticks(2);
            EXPECT_TRUE(tutorial->mHover) << "the hand shows over " << x << ", " << y;
            gametest::ClickScreenAt(game, x, y);
            game.Ticks(2);
        }
        EXPECT_EQ(tutorial->mSkipAll, c.ticks % 2);
        gametest::ClickWidgetAt(game, tutorial->mYesButton, tutorial->mYesButton->x + 20, tutorial->mYesButton->y + 15);
        if (c.ticks % 2 == 1) {
            EXPECT_EQ(WaitForMapTutorialStep(game, 1), nullptr) << "the map tutorial goes on after the skip";
            EXPECT_EQ(game.Top(), L"Map");
            EXPECT_EQ(SavedInt(L"SkipAll"), 1);
            EXPECT_EQ(SavedInt(L"MAP_Tutor_enabled"), 1);
        } else {
            ASSERT_NE(WaitForMapTutorialStep(game, 1), nullptr) << "unticked, the tutorial goes on";
            EXPECT_EQ(SavedInt(L"SkipAll"), -1);
        }
    }
}

// The main-menu button leaves through the tutorial, which counts as seen.
TEST(WorldMap, TheMapTutorialsMainMenuButton) {
    GameDriver game;
    Map* map = OpenMapForTutorial(game);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(WaitForMapTutorialStep(game, 0), nullptr);
    gametest::ClickScreenAt(game, map->mMainMenuButton->x + 20, map->mMainMenuButton->y + 20);
    ASSERT_TRUE(RunTo(game, L"MainMenu"));
    EXPECT_EQ(SavedInt(L"SkipAll"), -1);
    EXPECT_EQ(Player().GetInt(L"MAP_Tutor_enabled", 0), 1) << "seen, once left through the main menu";
}

// The glow steps: the arrow at the Play button framed by its glow, then
// at the top of the ranking framed by the other glow.
TEST(WorldMap, LooksOnTheMapTutorialsGlowSteps) {
    GameDriver game;
    ASSERT_NE(OpenMapForTutorial(game), nullptr);
    Quill::TMap_tutorial* tutorial = WaitForMapTutorialStep(game, 0);
    for (const int step : {1, 2}) {
        ASSERT_NE(tutorial, nullptr);
        gametest::ClickWidgetAt(game, tutorial->mYesButton, tutorial->mYesButton->x + 20, tutorial->mYesButton->y + 15);
        ASSERT_NE(tutorial = WaitForMapTutorialStep(game, step), nullptr);
        game.MouseMove(420, 20);
        // The window has popped in and the glow is near its brightest.
        game.Ticks(30);
        ASSERT_TRUE(game.RunUntil([&] { return tutorial->mGlowAlpha >= 230; }, 300));
        game.Frames(1);
        EXPECT_TRUE(game.MatchesGolden("map_tutorial_step_" + std::to_string(step + 1)));
    }
}

TEST(WorldMap, LooksOnTheMapTutorialsFirstStep) {
    GameDriver game;
    ASSERT_NE(OpenMapForTutorial(game), nullptr);
    ASSERT_NE(WaitForMapTutorialStep(game, 0), nullptr);
    game.MouseMove(700, 300);
    game.Ticks(30);
    game.Frames(1);
    EXPECT_TRUE(game.MatchesGolden("map_tutorial_step_1"));
}
