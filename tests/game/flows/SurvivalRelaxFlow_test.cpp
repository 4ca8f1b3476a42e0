// Survival and relax from the main menu: a player who owns both modes'
// awards opens each mode's map and plays its first stage. In survival a
// won game leads straight to the next, harder one, which is lost as its
// customers go away unserved and the map comes back; in relax the pause
// menu's restart asks first, and a won game books the session and returns
// to the map. The same play twice goes through the same screens and leaves
// the same files (the customers walk at random: the ticks vary).
#include "game/customers/Client.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/flows/FlowSteps.h"
#include "game/map/statistics/Statistic.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/menus/PauseMenu.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "support/game/GameFixtures.h"
#include "support/game/PointerPlay.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;
using Quill::Levels_Manager;
using Quill::Statistic;

// The mode stays with the levels manager after the driver: the story again
// for the tests that follow.
struct ModeGuard {
    ~ModeGuard() { Levels_Manager::Get()->SetMode(Levels_Manager::kStory); }
};

// Whether the player's saved document holds the integer.
bool Saved(const GameDriver& game, const std::string& key, int value) {
    return game.ReadUserFile("1.xml").find("<Integer id=\"" + key + "\" value=\"" + std::to_string(value) + "\"/>") !=
           std::string::npos;
}

// The pointer over the map's point of that stage (1 first) and a click on
// it: the stage starts. The pointer looks around the point's picture for
// the spot that lights it.
::testing::AssertionResult ClickStage(GameDriver& game, Quill::Map& map, int stage) {
    const size_t index = size_t(stage - 1);
    if (index >= map.mMapPoints.size())
        return ::testing::AssertionFailure() << "no point for stage " << stage;
    const int cx = map.PointPageOffset(int(index)) + int(map.mMapPoints[index].mX);
    const int cy = int(map.mMapPoints[index].mY);
    for (int dy = 0; dy <= 40; dy = dy > 0 ? -dy : 8 - dy)
        for (int dx = 0; dx <= 40; dx = dx > 0 ? -dx : 8 - dx) {
            game.MouseMove(cx + dx, cy + dy);
            game.Ticks(1);
            if (map.mPointHovered && map.mHoverLevel == stage) {
                gametest::ClickScreenAt(game, cx + dx, cy + dy);
                game.Ticks(1);
                return ::testing::AssertionSuccess();
            }
        }
    return ::testing::AssertionFailure() << "stage " << stage << "'s point never lit";
}

// The window that introduces a newly owned bonus, closed with a click in
// it as each comes (one a level); false when one stays open.
bool CloseBonusWindows(GameDriver& game, TGame& scene) {
    while (game.RunUntil([&] { return scene.tutorialWindow && game.Top() == L"Tutorial"; }, 60)) {
        game.Ticks(30);
        const Quill::TGame_tutorial& window = *scene.tutorialWindow;
        gametest::ClickLevelAt(game, window.mStartX + 150, window.mStartY + 60);
        if (!game.RunUntil([&] { return game.Top() == L"Game"; }, 400))
            return false;
    }
    return true;
}

// From the main menu by the mode's button to its map, then stage 1 in play.
TGame* PlayStageOne(GameDriver& game, int buttonId) {
    if (!gametest::ClickMenuButton(game, buttonId))
        return nullptr;
    Quill::Map* map = MapOnTop(game);
    if (!map) {
        ADD_FAILURE() << "no map for the mode";
        return nullptr;
    }
    EXPECT_TRUE(map->mSurvRelax);
    EXPECT_EQ(map->mMapPoints.size(), 8u) << "one point per stage";
    if (!game.RunUntil([&] { return !map->mPlayButton->disabled; }, 3000) || !ClickStage(game, *map, 1))
        return nullptr;
    if (!game.RunUntil([&] { return game.Top() == L"Game" || game.Top() == L"Statistic"; }, 3000))
        return nullptr;
    TGame* scene = game.Registry().game;
    return scene && gametest::StartPlay(game, *scene) && CloseBonusWindows(game, *scene) ? scene : nullptr;
}

// A point of the floor that the level's hit test gives to the object (or
// to a click zone of it); (-1, -1) when none does.
std::pair<int, int> PointOn(TGame& scene, const Quill::Object& object) {
    const auto hits = [&](int x, int y) {
        const Quill::TDevice* found = scene.FindObjectAt(x, y);
        const auto* zone = dynamic_cast<const Quill::TDeviceZone*>(found);
        return found == &object || (zone && zone->device == &object);
    };
    const int left = int(object.x) + object.frameDx, top = int(object.y) + object.frameDy;
    for (int y = top; y < top + object.frameHeight; y += 2)
        for (int x = left; x < left + object.frameWidth; x += 2)
            if (hits(x, y))
                return {x, y};
    return {-1, -1};
}

// A click there with the pointer resting on it first.
void ClickFloor(GameDriver& game, std::pair<int, int> at) {
    game.MouseMove(at.first, at.second);
    game.Ticks(2);
    gametest::ClickLevelAt(game, at.first, at.second);
    game.Ticks(2);
}

// The result screen on top once its rows have come in, within `ticks`.
Statistic* ResultScreen(GameDriver& game, int ticks = 20000) {
    if (!game.RunUntil(
            [&] {
                // A clean-up verdict may come first; Return answers it.
                if (game.Top() == L"Achievement")
                    game.Key(kKeyReturn);
                return game.Top() == L"Statistic";
            },
            ticks))
        return nullptr;
    game.Ticks(20);
    return gametest::TopScreen<Statistic>(game);
}

// The main menu with the player confirmed, who owns the two awards that
// open the modes and has seen the map's and the result screen's tutorials
// in the campaign; false when the menu did not come.
bool ArcadePlayerAtMenu(GameDriver& game) {
    if (!gametest::SavePlayer(
            game, {{L"Bonus_08", 1}, {L"Bonus_16", 1}, {L"MAP_Tutor_enabled", 1}, {L"StatisticTutor", 1}}) ||
        !gametest::StartToMainMenu(game))
        return false;
    game.Ticks(1);
    return true;
}

// The longest a survival game nobody serves takes to be lost, and a relax
// game the robot plays takes to reach its money goal, in ticks.
constexpr int kSurvivalLossTicks = 60000, kRelaxTicks = 90000;

struct ArcadeRun {
    std::wstring trace;
    std::map<std::string, std::string> files;
    int status = -1;
};

ArcadeRun PlayBothModes() {
    ArcadeRun run;
    GameDriver game;
    if (!ArcadePlayerAtMenu(game)) {
        ADD_FAILURE() << "no main menu";
        return run;
    }

    // --- Survival: stage 1, lost as nobody serves its customers: each
    // who gives up takes a smile, and one who leaves unserved with none
    // left ends the game. (Its win asks for fifty staff at work, which no
    // floor holds, so play does not reach it.)
    TGame* scene = PlayStageOne(game, GameScreens::MainMenu::kSurvivalId);
    if (!scene) {
        ADD_FAILURE() << "no survival game";
        return run;
    }
    EXPECT_TRUE(Levels_Manager::Get()->IsSurvival());
    EXPECT_EQ(scene->survivalDifficulty, 0);
    EXPECT_GT(scene->staffCount, 0) << "the start staff are at work";
    EXPECT_GT(scene->smiles, 0);
    EXPECT_EQ(scene->GetTutorialIndex(), -1);
    Statistic* result = ResultScreen(game, kSurvivalLossTicks);
    if (!result) {
        ADD_FAILURE() << "the unserved survival game never ended";
        return run;
    }
    EXPECT_EQ(result->mResultLetter, 'l');
    EXPECT_EQ(scene->smiles, 0);
    EXPECT_EQ(scene->servedClients, 0);
    EXPECT_EQ(Player().GetInt(L"S_Difficult_Level", -1), 0) << "a lost game starts survival over";
    game.Key(kKeyReturn);                                                            // hurries the rows
    EXPECT_TRUE(gametest::ClickButton(game, [&] { return result->mSecondButton; })); // the map
    Quill::Map* map = MapOnTop(game);
    if (!map) {
        ADD_FAILURE() << "no map after the lost survival game";
        return run;
    }
    EXPECT_TRUE(Levels_Manager::Get()->IsSurvival());
    EXPECT_TRUE(map->mSurvRelax);
    EXPECT_EQ(Levels_Manager::Get()->GetStageOfLevel(-1), 1) << "stage 1 stays picked";
    for (const char* key : {"S_Difficult_Level", "STotal_coins"})
        EXPECT_TRUE(Saved(game, key, 0)) << key;
    EXPECT_TRUE(MapToMainMenu(game));

    // --- Relax: stage 1, restarted after the confirmation, then won.
    scene = PlayStageOne(game, GameScreens::MainMenu::kRelaxId);
    if (!scene) {
        ADD_FAILURE() << "no relax game";
        return run;
    }
    EXPECT_TRUE(Levels_Manager::Get()->IsRelax());
    EXPECT_EQ(scene->GetTutorialIndex(), 100);
    EXPECT_FALSE(scene->tutorialRunning) << "relax runs no tutorial";
    EXPECT_FALSE(scene->IsTutorialActive());
    game.Key(kKeyEscape);
    if (!RunTo(game, L"PauseMenu", 100)) {
        ADD_FAILURE() << "no pause menu";
        return run;
    }
    auto* pause = gametest::TopScreen<Quill::PauseMenu>(game);
    game.Ticks(60);
    EXPECT_TRUE(gametest::ClickButton(game, [&] { return pause->GetButton(Quill::PauseMenu::kRestartId); }));
    EXPECT_TRUE(RunTo(game, L"Relax_sure", 100));
    EXPECT_TRUE(gametest::AnswerDialog(game, true));
    if (!game.RunUntil([&] { return game.Registry().game && game.Registry().game != scene; }, 3000)) {
        ADD_FAILURE() << "the relax game did not start again";
        return run;
    }
    scene = game.Registry().game;
    if (!gametest::StartPlay(game, *scene) || !CloseBonusWindows(game, *scene)) {
        ADD_FAILURE() << "the restarted relax game did not begin";
        return run;
    }
    EXPECT_EQ(Player().GetInt(L"RMoney", -1), 0);
    // The heroine taken from her stove and put down at the first order
    // table, where she serves the counter.
    if (!scene->managerPos2 || scene->managerPos2->staff.empty() || !scene->articles) {
        ADD_FAILURE() << "nobody at the stoves";
        return run;
    }
    Quill::Staff* hero = scene->managerPos2->staff.front();
    EXPECT_TRUE(hero->isHero);
    Quill::TDevice* firstTable = scene->articles->GetDevice(0);
    ClickFloor(game, PointOn(*scene, *hero));
    EXPECT_TRUE(hero->pickedUp);
    ClickFloor(game, PointOn(*scene, *firstTable));
    const std::vector<Quill::Staff*>& counter = *scene->articles->GetStaffList(0);
    EXPECT_TRUE(game.RunUntil([&] { return counter.size() == 1 && counter.front()->device == firstTable; }, 600))
        << "she stands at the order table";
    // The rest of the game played to its money goal.
    gametest::Robot robot(game);
    EXPECT_TRUE(robot.PlayFloor(*scene, kRelaxTicks)) << robot.FloorState(*scene);
    const int cash = scene->money;
    const int atFirstTable = int(counter.size());
    result = ResultScreen(game);
    if (!result) {
        ADD_FAILURE() << "no result screen after the relax win";
        return run;
    }
    EXPECT_EQ(result->mResultLetter, 'U');
    game.Key(kKeyReturn); // hurries the rows
    game.Key(kKeyReturn); // back to the map
    map = MapOnTop(game);
    if (!map) {
        ADD_FAILURE() << "no map after the relax game";
        return run;
    }
    EXPECT_TRUE(Levels_Manager::Get()->IsRelax());
    EXPECT_EQ(Player().GetInt(L"RMoney", -1), cash);
    EXPECT_TRUE(Saved(game, "RMoney", cash));
    EXPECT_TRUE(Saved(game, "RArticle_Personnels_1", atFirstTable)) << "the order tables' workers are kept";
    EXPECT_EQ(map->mBrandTotal, cash) << "the player's row shows the relax record";

    EXPECT_TRUE(MapToMainMenu(game));
    run.status = QuitGame(game);
    run.trace = ScreenLog(game);
    run.files = UserFiles(game);
    return run;
}

TEST(SurvivalRelaxFlow, BothModesFromTheMenuToTheirMapsAndBack) {
    ModeGuard mode;
    const ArcadeRun run = PlayBothModes();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(run.status, 0);

    const ArcadeRun again = PlayBothModes();
    EXPECT_EQ(again.trace, run.trace);
    EXPECT_EQ(again.files, run.files);
}

} // namespace

namespace {

// A survival game from its first extra ordered: a button pressed on a
// maker, the extra made by the one who works the makers, then taken.
TEST(SurvivalRelaxFlow, ASurvivalExtraOrderedAtItsMakerIsMadeAndTaken) {
    ModeGuard mode;
    GameDriver game;
    ASSERT_TRUE(ArcadePlayerAtMenu(game));
    TGame* scene = PlayStageOne(game, GameScreens::MainMenu::kSurvivalId);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->managerPos1, nullptr);
    Quill::SingleFoodMaker* maker = nullptr;
    for (int slot = 0; !maker && slot < 3; ++slot)
        if (auto* found = dynamic_cast<Quill::SingleFoodMaker*>(scene->managerPos1->GetDevice(slot));
            found && found->pickable && !found->buttons.empty())
            maker = found;
    ASSERT_NE(maker, nullptr) << "survival shows its makers";

    const auto& button = *maker->buttons.front();
    const int bx = int(button.x) + button.frameDx + button.frameWidth / 2;
    const int by = int(button.y) + button.frameDy + button.frameHeight / 2;
    const Quill::TDevice* hit = scene->FindObjectAt(bx, by);
    const auto* zone = dynamic_cast<const Quill::TDeviceZone*>(hit);
    ASSERT_TRUE(hit == maker || (zone && zone->device == maker)) << "the button is the first thing under the pointer";
    ClickFloor(game, {bx, by});
    ASSERT_TRUE(game.RunUntil([&] { return maker->slots.front() != -1; }, 3000)) << "nobody made the extra";
    game.Ticks(10);

    const int extra = maker->slots.front();
    Quill::HandObject* item = scene->FindHandObject(extra);
    ASSERT_NE(item, nullptr);
    const std::pair<int, int> at = PointOn(*scene, *item);
    ASSERT_NE(at.first, -1) << "the extra shows on its maker";
    ClickFloor(game, at);
    EXPECT_TRUE(game.RunUntil([&] { return scene->heldItemId == extra; }, 100)) << "the extra stays on its maker";
}

// Survival keeps its customers coming for the whole game, not only while
// the first row of its table lasts.
TEST(SurvivalRelaxFlow, SurvivalCustomersKeepComingAllGame) {
    ModeGuard mode;
    GameDriver game;
    ASSERT_TRUE(ArcadePlayerAtMenu(game));
    TGame* scene = PlayStageOne(game, GameScreens::MainMenu::kSurvivalId);
    ASSERT_NE(scene, nullptr);
    gametest::Robot robot(game);
    robot.PlayFloor(*scene, 13000);
    ASSERT_EQ(game.Registry().game, scene);
    ASSERT_NE(scene->resultState, 'l') << robot.FloorState(*scene);
    const int before = scene->clients->nextClientId;
    robot.PlayFloor(*scene, 4000);
    ASSERT_EQ(game.Registry().game, scene);
    // A customer every 11 s, less while the queue is full: at least two in
    // 40 s (the fault left the street empty for a minute and a half).
    EXPECT_GE(scene->clients->nextClientId - before, 2) << "40 s with hardly a new customer";
}

} // namespace
