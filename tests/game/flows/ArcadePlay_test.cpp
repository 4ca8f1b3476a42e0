// Relax and survival games played through the pointer by a player who has
// earned both modes: the faults met in them, each shown by the play that
// found it.
#include "game/customers/Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/Recycler.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/menus/MainMenu.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/ArcadePlayer.h"
#include "support/game/GameDriver.h"
#include "support/game/MenuSteps.h"
#include "support/game/PointerPlay.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using gametest::GameDriver;
using gametest::LevelOutcome;
using gametest::Robot;

Quill::Stove_manager* Stoves(TGame& scene) {
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2})
        if (auto* stoves = dynamic_cast<Quill::Stove_manager*>(manager))
            return stoves;
    return nullptr;
}

// The robot at the main menu with a player who owns both modes.
class ArcadePlay : public ::testing::Test {
protected:
    // Profile values the player has besides those of a player who owns
    // both modes.
    virtual std::vector<std::pair<std::wstring, int>> PlayerValues() const { return {}; }

    void SetUp() override {
        ASSERT_TRUE(gametest::SaveArcadePlayer(PlayerValues()));
        driver = std::make_unique<GameDriver>(GameDriver::UserFiles::Keep);
        robot = std::make_unique<Robot>(*driver);
        ASSERT_TRUE(driver->Start());
        ASSERT_TRUE(driver->RunUntil([&] { return driver->Top() == L"MainMenu"; }, 3000));
    }

    // Relax's first stage entered from the menu and played by the robot for
    // a while; the game stays running.
    TGame* RelaxUnderway(int ticks) {
        if (auto entered = robot->EnterModeStage(GameScreens::MainMenu::kRelaxId, 1); !entered) {
            ADD_FAILURE() << entered.message();
            return nullptr;
        }
        LevelOutcome outcome;
        if (auto played = robot->PlayModeGame(outcome, ticks); !played) {
            ADD_FAILURE() << played.message();
            return nullptr;
        }
        TGame* scene = driver->Registry().game;
        if (!scene || driver->Top() != L"Game")
            ADD_FAILURE() << "the relax game is not running";
        return driver->Top() == L"Game" ? scene : nullptr;
    }

    // A click on the object where it is the first thing under the pointer.
    bool ClickOn(TGame& scene, const Quill::Object& object) {
        const int left = int(object.x) + object.frameDx, top = int(object.y) + object.frameDy;
        for (int y = top; y < top + object.frameHeight; y += 3)
            for (int x = left; x < left + object.frameWidth; x += 3) {
                const Quill::TDevice* found = scene.FindObjectAt(x, y);
                const auto* zone = dynamic_cast<const Quill::TDeviceZone*>(found);
                if (found != &object && !(zone && zone->device == &object))
                    continue;
                driver->MouseMove(x, y);
                driver->Ticks(2);
                const bool clicked = gametest::ClickLevelAt(*driver, x, y);
                driver->Ticks(2);
                return clicked;
            }
        return false;
    }

    std::unique_ptr<GameDriver> driver;
    std::unique_ptr<Robot> robot;
};

// A dish thrown into the bin is deleted on the scene's next tick; the
// floor's list of things under the pointer must let go of it at once, or a
// click before the list is next rebuilt (the clean-up verdict lets a held
// worker go with one) reads the freed dish.
TEST_F(ArcadePlay, ADishThrownAwayLeavesTheFloorsPointerListWithItsDeletion) {
    TGame* scene = RelaxUnderway(1000);
    ASSERT_NE(scene, nullptr);
    GameDriver& game = *driver;
    Quill::Stove_manager* stoves = Stoves(*scene);
    ASSERT_NE(stoves, nullptr);
    // A dish on a stove's plate: one the robot made ahead, or one cooked now.
    const auto plated = [&]() -> int {
        for (const Quill::Stove* stove : stoves->stoves)
            if (stove && stove->pickable && !stove->plateItems.empty())
                return stove->plateItems.front();
        return -1;
    };
    if (plated() == -1) {
        for (const Quill::Stove* stove : stoves->stoves)
            if (stove && stove->pickable && gametest::ClickStoveIcon(game, *stove))
                break;
        ASSERT_TRUE(game.RunUntil([&] { return plated() != -1; }, 3000)) << "no dish was cooked";
    }
    const int dish = plated();
    ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, dish));
    const Quill::Object* thrown = scene->FindHandObject(dish);
    const Quill::Recycler& bin = *scene->recycler;
    game.MouseMove(gametest::CentreX(bin), gametest::CentreY(bin));
    game.Ticks(1);
    ASSERT_TRUE(gametest::ClickLevelAt(game, gametest::CentreX(bin), gametest::CentreY(bin)));
    // Checked after every pass of the game's loop: the tick that deletes the
    // dish runs apart from the frame that rebuilds the list.
    ASSERT_TRUE(game.RunUntil([&] { return scene->FindHandObject(dish) == nullptr; }, 300)) << "the bin kept the dish";
    const auto& list = scene->objectList;
    EXPECT_EQ(std::find(list.begin(), list.end(), thrown), list.end())
        << "the deleted dish is still in the floor's pointer list";
}

// A worker of the order tables who is taking a dish to a customer stands
// at the customer's order place, not at a table: leaving relax then must
// still keep her for the next game.
TEST_F(ArcadePlay, AnOrderTableWorkerOnHerWayToACustomerIsKeptForTheNextRelaxGame) {
    // Nobody stands at the order tables: the robot cooks, puts a dish on an
    // order table and, serving alone, takes the heroine there, where she
    // takes the dish to its customer: her place is then the customer's
    // order place, and the game is left just then.
    TGame* scene = RelaxUnderway(1500);
    ASSERT_NE(scene, nullptr);
    const std::vector<Quill::Staff*>& counter = *scene->articles->GetStaffList(0);
    const auto onHerWay = [&] {
        return counter.size() == 1 && counter.front()->device &&
               !dynamic_cast<const Quill::Article*>(counter.front()->device);
    };
    for (int more = 0; more < 300 && !onHerWay(); ++more)
        (void)robot->PlayFloor(*scene, 10);
    ASSERT_TRUE(onHerWay()) << "nobody took a dish to a customer from the order tables";
    ASSERT_TRUE(robot->LeaveModeGame());

    scene = RelaxUnderway(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->articles->GetStaffList(0)->size(), 1u) << "the order tables' worker came back";
}

// A player who owns the coffee machine and has not met it yet.
class ArcadeNewBonus : public ArcadePlay {
protected:
    std::vector<std::pair<std::wstring, int>> PlayerValues() const override {
        return {{L"Bonus_06", 1}, {L"Bonus_tutorial_0", 0}};
    }
};

// The window introducing a new bonus opens as the game fades in: it takes
// the player's click on its button as soon as it shows, while the fade is
// still lifting.
TEST_F(ArcadeNewBonus, TheBonusWindowAtAnArcadeGamesStartTakesTheFirstClickOnIt) {
    ASSERT_TRUE(robot->EnterModeStage(GameScreens::MainMenu::kSurvivalId, 1));
    GameDriver& game = *driver;
    Quill::TGame_tutorial* window = nullptr;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            TGame* scene = game.Registry().game;
            window = scene && game.Top() == L"Tutorial" ? scene->tutorialWindow : nullptr;
            return window && window->IsBonusWindow();
        },
        600))
        << "no bonus window at the game's start";
    // Once it has come in fully, its button drawn and enabled, the player
    // clicks it.
    const Quill::Widget* button = window->mYesButton;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const Quill::TKeyframeAnimator* shown = window->GetAnimator();
            return button->visible && !button->disabled && shown && shown->GetFirstChannelValue() >= 255;
        },
        200));
    const int x = button->x + button->width / 2, y = button->y + button->height / 2;
    game.MouseMove(x, y);
    game.Ticks(1);
    game.Click(x, y);
    EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 200)) << "the window stays after the click";
}

} // namespace
