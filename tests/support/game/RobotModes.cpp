// The robot in survival and relax: from the main menu by the mode's button
// to the mode's map, a stage's point clicked there, and one game played to
// its result screen.
#include "support/game/Robot.h"

#include "framework/app/QuillAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/devices/Inter_upg_Window.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/statistics/Statistic.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/map/tutorials/TMap_tutorial.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PauseMenu.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TMyDialog.h"
#include "support/game/MenuSteps.h"
#include "support/game/PointerPlay.h"
#include "support/game/RobotTrace.h"
#include "support/game/TutorialSteps.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace gametest {

namespace {

constexpr int kKeyEscape = 24;

} // namespace

::testing::AssertionResult Robot::EnterModeStage(int menuButtonId, int stage) {
    auto* menu = TopScreen<GameScreens::MainMenu>(game);
    if (!menu)
        return ::testing::AssertionFailure() << "no main menu on top";
    if (auto pressed = Press(menu->GetButton(menuButtonId), "the mode's button"); !pressed)
        return pressed;
    if (!game.RunUntil([&] { return game.Top() == L"Map" || game.Top() == L"AccountsStart"; }, 3000))
        return ::testing::AssertionFailure() << "the mode's button leads to " << Narrow(game.Top());
    if (game.Top() == L"AccountsStart") {
        // A player who has not confirmed a name yet types one first.
        game.Ticks(40);
        game.Type(L"ROBOT");
        pace.Key(kKeyReturn);
        if (!game.RunUntil([&] { return game.Top() == L"Map"; }, 3000))
            return ::testing::AssertionFailure() << "no mode map after the name (" << Narrow(game.Top()) << ")";
    }
    auto* map = TopScreen<Quill::Map>(game);
    if (!map || !map->mSurvRelax)
        return ::testing::AssertionFailure() << "the mode's map is not on top";
    if (stage < 1 || size_t(stage) > map->mMapPoints.size())
        return ::testing::AssertionFailure() << "the mode's map has no point for stage " << stage;
    const size_t index = size_t(stage - 1);
    const int cx = map->PointPageOffset(int(index)) + int(map->mMapPoints[index].mX);
    const int cy = int(map->mMapPoints[index].mY);
    // A level's own windows (a bonus, a tip) may come over it at once.
    const auto started = [&] { return game.Registry().game != nullptr; };
    // A player new to the mode's map meets its tutorial first: each window
    // answered as it asks, Ok or the stage's point.
    for (int answered = 0; answered < 10; ++answered) {
        // The map is read only while it is on top: a point's click ends it.
        game.RunUntil(
            [&] {
                return started() || game.Top() == L"Tutorial" || (game.Top() == L"Map" && !map->mPlayButton->disabled);
            },
            3000);
        game.Ticks(60); // a tutorial comes a moment after the map calms down
        if (started() || (game.Top() != L"Map" && game.Top() != L"Tutorial"))
            break;
        auto* tutorial = game.Top() == L"Tutorial" ? TopScreen<Quill::TMap_tutorial>(game) : nullptr;
        if (!tutorial)
            break;
        if (auto stepped = AnswerMapTutorialStep(*tutorial, *map, int(index)); !stepped)
            return stepped;
        game.RunUntil(started, 100);
    }
    // The tutorial's own click on the point may have started the game: the
    // map is gone then.
    game.RunUntil([&] { return started() || game.Top() == L"Map"; }, 3000);
    if (started())
        return ::testing::AssertionSuccess();
    // The map takes a point's click once it is calm; the pointer looks
    // around the point's picture for the spot that lights it.
    if (!game.RunUntil([&] { return game.Top() == L"Map" && !map->mPlayButton->disabled; }, 3000))
        return ::testing::AssertionFailure() << "the mode's map never calms down (" << Narrow(game.Top()) << " on top)";
    for (int dy = 0; dy <= 40; dy = dy > 0 ? -dy : 8 - dy)
        for (int dx = 0; dx <= 40; dx = dx > 0 ? -dx : 8 - dx) {
            pace.Reach(cx + dx, cy + dy, kMapPointSide, kMapPointSide);
            if (!map->mPointHovered || map->mHoverLevel != stage)
                continue;
            pace.Click();
            if (!game.RunUntil(started, 3000))
                return ::testing::AssertionFailure() << "stage " << stage << "'s point starts no game";
            return ::testing::AssertionSuccess();
        }
    return ::testing::AssertionFailure() << "stage " << stage << "'s point never lights under the pointer ("
                                         << Narrow(game.Top()) << " on top)";
}

::testing::AssertionResult Robot::PlayModeGame(LevelOutcome& outcome, int maxTicks) {
    outcome = LevelOutcome{};
    // The intro of an arcade game closes by itself.
    if (!game.RunUntil([&] { return game.Registry().game != nullptr; }, 3000))
        return ::testing::AssertionFailure() << "no game screen (" << Narrow(game.Top()) << ")";
    TGame& scene = *game.Registry().game;
    outcome.level = scene.survivalDifficulty;
    failure.clear();
    auto played = CloseBonusWindows(scene) ? PlayFloor(scene, maxTicks) : ::testing::AssertionFailure() << failure;
    // A game still running when the time given to it is over is one the
    // player stops: not a failure of the game.
    const bool unfinished = !played && failure.empty() && game.Registry().game == &scene && !scene.stopped;
    if (unfinished)
        played = ::testing::AssertionSuccess();
    outcome.secondsUsed = scene.levelTime / 100;
    outcome.money = scene.money;
    outcome.totalMoney = scene.reachedMoney;
    outcome.score = scene.smiles;
    std::ostringstream goals;
    for (size_t i = 0; scene.tasks && i < scene.tasks->Count(); ++i)
        goals << (i ? ", " : "") << scene.tasks->Kind(i) << " " << scene.tasks->Current(i) << "/"
              << scene.tasks->Target(i);
    outcome.goals = goals.str();
    if (!played) {
        outcome.failure = played.message();
        return ::testing::AssertionFailure() << outcome.Describe();
    }
    if (unfinished)
        return ::testing::AssertionSuccess();
    if (!game.RunUntil([&] { return game.Top() == L"Statistic"; }, 3000)) {
        outcome.failure = "no result screen";
        return ::testing::AssertionFailure() << outcome.Describe();
    }
    outcome.cup = scene.resultState;
    outcome.won = outcome.cup == 'U';
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Robot::LeaveModeGame() {
    if (game.Top() == L"Game") {
        pace.Key(kKeyEscape);
        if (!game.RunUntil([&] { return game.Top() == L"PauseMenu"; }, 300))
            return ::testing::AssertionFailure() << "Escape opens no pause menu";
        auto* pause = TopScreen<Quill::PauseMenu>(game);
        if (auto pressed = Press(pause->GetButton(Quill::PauseMenu::kExitId), "the pause menu's Exit"); !pressed)
            return pressed;
        if (!game.RunUntil([&] { return game.Top() == L"PauseMenu_Sure"; }, 300))
            return ::testing::AssertionFailure() << "Exit asks nothing (" << Narrow(game.Top()) << ")";
        if (auto pressed = Press(TopScreen<Quill::TMyDialog>(game)->mYesButton, "Yes"); !pressed)
            return pressed;
    } else if (auto* result = TopScreen<Quill::Statistic>(game)) {
        // Return hurries the rows in; the map's button is the second of a
        // lost game and the only one of a relax game.
        game.Ticks(100);
        pace.Key(kKeyReturn);
        game.Ticks(20);
        Quill::Widget* toMap = result->mResultLetter == 'l' ? result->mSecondButton : result->mFirstButton;
        if (auto pressed = Press(toMap, "the result screen's map button"); !pressed)
            return pressed;
    } else {
        return ::testing::AssertionFailure() << "neither a game nor its result on top (" << Narrow(game.Top()) << ")";
    }
    if (!game.RunUntil([&] { return game.Top() == L"Map" || game.Top() == L"MainMenu"; }, 3000))
        return ::testing::AssertionFailure() << "no map after the game (" << Narrow(game.Top()) << ")";
    if (game.Top() == L"Map") {
        auto* map = TopScreen<Quill::Map>(game);
        // An award won on the way holds the buttons until its ceremony ends.
        game.RunUntil([&] { return !map->mMainMenuButton->disabled; }, 3000);
        if (auto pressed = Press(map->mMainMenuButton, "the map's Main menu", 3000); !pressed)
            return pressed;
    }
    if (!game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000))
        return ::testing::AssertionFailure() << "no main menu after the map (" << Narrow(game.Top()) << ")";
    return ::testing::AssertionSuccess();
}

bool Robot::CloseBonusWindows(TGame& scene) {
    // A game that opens on the room's interior window takes a design first.
    game.Ticks(30);
    if (scene.interiorWindow &&
        game.App()->GetWidgetManager()->GetDialog(Quill::Inter_upg_Window::kId) == scene.interiorWindow &&
        !ChooseInterior(*scene.interiorWindow))
        return false;
    while (game.RunUntil([&] { return scene.tutorialWindow && game.Top() == L"Tutorial"; }, 60)) {
        game.Ticks(30);
        const Quill::TGame_tutorial& window = *scene.tutorialWindow;
        Trace(game, "bonus window: Ok");
        const auto [textX, textY] = TutorialTextPoint(window);
        pace.Reach(textX, textY, kWindowPictureWidth, kWindowPictureHeight);
        pace.Click();
        if (!game.RunUntil([&] { return game.Top() == L"Game"; }, 400)) {
            failure = "a bonus window at the game's start stays open after a click in it";
            return false;
        }
    }
    return true;
}

} // namespace gametest
