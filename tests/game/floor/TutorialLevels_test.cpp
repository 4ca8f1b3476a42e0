// The tutorials of the later levels played through the whole game as a
// player plays them: the sauce lesson of level 2, the helper and topping
// lesson of level 3, the microwave lesson on the first level after the
// microwave is won, and the modes that run none.
#include "framework/util/StringUtil.h"
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/Recycler.h"
#include "game/devices/Stove.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/map/worldmap/Map.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/ScreenBoxes.h"
#include "support/game/TutorialSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::NextTutorialWindow;
using gametest::PlayTutorial;
using gametest::StageRecord;
using gametest::TutorialPlay;
using gametest::TutorialPushes;
using gametest::TutorialTargetPoint;
using Quill::TGame_tutorial;

namespace {

int ProfileInt(const std::wstring& key) {
    return GamePlay::Profile::Get()->GetInt(key, 0);
}

Quill::FoodUpgrade* FirstStation(const TGame& scene) {
    for (Quill::Device_manager* manager : scene.deviceManager->GetManagers())
        if (auto* stations = dynamic_cast<Quill::FoodUpgrade_manager*>(manager))
            return stations->GetStation(0);
    return nullptr;
}

std::vector<int> Steps(int count) {
    std::vector<int> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(i);
    return steps;
}

// Level 2 opened with its tutorial, the sauce owned.
TGame* StartSauceLevel(GameDriver& game) {
    TGame* scene = gametest::OpenStoryLevel(game, 2, {}, true, {{L"Bonus_01", 1}, {L"Bonus_tutorial_4", 0}});
    return scene && gametest::StartPlay(game, *scene) ? scene : nullptr;
}

// The sauce lesson: nothing shows until the first customer is in, then the
// player cooks at the second stove, takes the dish and sauces it; the
// bottle's click runs the step's set-up again before the sauce goes on.
TEST(TutorialLevels, TheSecondTutorialSaucesTheFirstDishAndIsRecorded) {
    GameDriver game;
    TGame* scene = StartSauceLevel(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetTutorialIndex(), 2);
    ASSERT_TRUE(scene->tutorialRunning);
    ASSERT_NE(scene->bonuses->GetSauce(), nullptr);

    // The dish carried to the bottle is the one that gets the sauce.
    int carried = -1;
    bool stayedWhileCooking = false, rightClickKept = false;
    bool saucedAtLastStep = false;
    const TutorialPlay play = PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        if (window.EffectiveIndex() == 3) {
            carried = scene->heldItemId;
            // A right click on the bottle sets the step up again but is
            // not passed on: the step stays and the dish stays plain.
            ASSERT_TRUE(game.RunUntil([&] { return window.mTargetsComputed && !window.mTargets.empty(); }, 600));
            const auto [x, y] = TutorialTargetPoint(*window.mTargets.front());
            gametest::ClickLevelAt(game, x, y, 2);
            game.Ticks(20);
            rightClickKept =
                scene->tutorialWindow == &window && scene->tutorialClickCount == 1 && scene->heldItemId == carried;
        }
        const Quill::HandObject* dish = scene->FindHandObject(carried);
        // While the stove cooks, a click on the window does not end the
        // step: the dish being ready does.
        if (window.EffectiveIndex() == 1) {
            gametest::ClickLevelAt(game, window.mStartX + 150, window.mStartY + 60);
            game.Ticks(20);
            stayedWhileCooking = scene->tutorialWindow == &window;
        }
        if (window.EffectiveIndex() == 4)
            saucedAtLastStep = dish && dish->sauced;
    });
    EXPECT_EQ(play.shown, Steps(5));
    EXPECT_TRUE(stayedWhileCooking);
    EXPECT_EQ(play.autoPressed, std::vector<int>{1}) << "the ready dish ends the waiting step";
    EXPECT_TRUE(play.finished);
    EXPECT_TRUE(rightClickKept);
    EXPECT_EQ(scene->tutorialClickCount, 2) << "each click on the bottle set the step up again";
    EXPECT_TRUE(saucedAtLastStep) << "the dish stands sauced in the bottle's place";
    EXPECT_EQ(ProfileInt(L"GAME_Tutor_enabled_2"), 1);
    EXPECT_EQ(ProfileInt(L"Bonus_tutorial_4"), 1) << "the lesson introduced the bottle";
    EXPECT_EQ(TutorialPushes(game), 6) << "five steps and the end";

    // The next visit runs none.
    ASSERT_TRUE(game.RunUntil([&] { return scene->tutorialWindowAnim == nullptr; }, 600));
    scene->InitTutorial();
    EXPECT_FALSE(scene->tutorialRunning);
}

} // namespace

namespace {

// The helper and topping lesson: the staff button hires a helper for the
// second stove, the player cooks there and sets the dish on the first
// topping station, carries the helper over to work it and takes the topped
// dish. The helper's arrival, the ready dish and the finished topping end
// the steps that wait for them. The level's money pays the hire with coins
// to spare, and the lesson's dish is what the customer waiting meanwhile
// ordered: set on the counter, it is carried to her and paid for.
TEST(TutorialLevels, TheThirdTutorialHiresAHelperAndToppingsTheDishItsCustomerOrdered) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 3, {}, true);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetTutorialIndex(), 3);
    ASSERT_TRUE(scene->tutorialRunning);
    ASSERT_GE(scene->money, scene->staff->GetHirePrice()) << "the level pays for the hire it teaches";

    bool toppedInHand = false;
    int moneyAfterHire = -1;
    const TutorialPlay play = PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        if (window.EffectiveIndex() == 1)
            moneyAfterHire = scene->money;
        if (window.EffectiveIndex() == 13) {
            const Quill::HandObject* dish = scene->FindHandObject(scene->heldItemId);
            toppedInHand = dish && !dish->upgrades.empty() && dish->upgrades[0];
        }
    });
    EXPECT_EQ(play.shown, Steps(14));
    EXPECT_EQ(play.autoPressed, (std::vector<int>{1, 5, 11}));
    EXPECT_TRUE(play.finished);
    EXPECT_TRUE(toppedInHand);
    EXPECT_GT(moneyAfterHire, 0) << "the hire took every coin";
    const Quill::FoodUpgrade* station = FirstStation(*scene);
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(station->HasStaff(false)) << "the helper stays at the station";
    EXPECT_EQ(ProfileInt(L"GAME_Tutor_enabled_3"), 1);
    ASSERT_TRUE(game.RunUntil([&] { return scene->tutorialWindowAnim == nullptr; }, 600));
    scene->InitTutorial();
    EXPECT_FALSE(scene->tutorialRunning);

    // The customer who waited through the lesson wants the dish in the hand.
    const Quill::HandObject* dish = scene->FindHandObject(scene->heldItemId);
    ASSERT_NE(dish, nullptr);
    const int dishType = dish->itemType;
    std::vector<int> dishUpgrades;
    for (size_t k = 0; k < dish->upgrades.size(); ++k)
        if (dish->upgrades[k])
            dishUpgrades.push_back(int(k));
    const int orderIndex = scene->articles->FindOrderOfClient(0);
    ASSERT_GE(orderIndex, 0) << "the first customer no longer waits";
    const Quill::Client_Article* waiting = scene->articles->GetOrder(orderIndex);
    EXPECT_EQ(waiting->mainDish, dishType);
    EXPECT_EQ(waiting->upgrades, dishUpgrades);
    Quill::Article* counter = scene->articles->FindEmptyArticle();
    ASSERT_NE(counter, nullptr);
    const int till = scene->money;
    gametest::ClickOn(game, *counter);
    const Quill::Client* first = scene->clients->GetClientById(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(game.RunUntil([&] { return first->GetMainDish() == -1 && scene->money > till; }, 3000))
        << "the lesson's dish was not served to her";
}

} // namespace

namespace {

// The microwave lesson comes on the first story level played with the
// microwave owned: a dish cooked, left to go cold on the centre table,
// warmed in the microwave. Its last record marks the lesson done, and the
// end is stored under the lesson's own number.
TEST(TutorialLevels, TheMicrowaveLessonRunsOnTheNextLevelAndIsStoredUnderItsOwnNumber) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 9, {}, true, {{L"Bonus_05", 1}, {L"GAME_Tutor_enabled_8", 0}});
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->bonuses->HasBonus(Quill::TBonuses_manager::kMicrowave));
    ASSERT_EQ(scene->GetTutorialIndex(), 5);
    ASSERT_TRUE(scene->tutorialRunning);

    // The player waits for the dish on the centre table to go cold before
    // taking it to the microwave, which warms it up again.
    bool cooled = false, warmed = false, doneBeforeLastRecord = true;
    const TutorialPlay play = PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
        if (window.EffectiveIndex() == 5) {
            cooled = game.RunUntil(
                [&] {
                    const Quill::HandObject* dish = scene->FindHandObject(scene->centerTable->heldItem);
                    return dish && !dish->hot;
                },
                3000);
        }
        if (window.EffectiveIndex() == 8)
            doneBeforeLastRecord = scene->bonusTutorialDone;
        if (window.EffectiveIndex() == 9)
            warmed = game.RunUntil(
                [&] {
                    const Quill::HandObject* dish = scene->FindHandObject(scene->bonuses->GetMicrowave()->heldItem);
                    return dish && dish->hot;
                },
                3000);
    });
    EXPECT_EQ(play.shown, Steps(10));
    EXPECT_EQ(play.autoPressed.front(), 1) << "the ready dish ends the waiting step";
    EXPECT_TRUE(cooled);
    EXPECT_TRUE(warmed);
    EXPECT_FALSE(doneBeforeLastRecord);
    EXPECT_TRUE(play.finished);
    EXPECT_TRUE(scene->bonusTutorialDone);
    EXPECT_EQ(ProfileInt(L"GAME_Tutor_enabled_8"), 1);
    EXPECT_EQ(ProfileInt(L"GAME_Tutor_enabled_9"), 0);

    // A later level's scene starts with the lesson not marked: the stored
    // end keeps it from running again.
    ASSERT_TRUE(game.RunUntil([&] { return scene->tutorialWindowAnim == nullptr; }, 600));
    scene->bonusTutorialDone = false;
    scene->InitTutorial();
    EXPECT_FALSE(scene->tutorialRunning);
}

// The lesson as an eager player meets it, with the counter bonuses the
// campaign has given by then, which move the microwave along the counter:
// a click on the dish while it is still hot leaves the step waiting (the
// microwave would refuse a hot dish), the cold dish moves it on, and the
// window asking for the microwave leaves the microwave in view with its
// arrow aimed at it; the microwave's click moves the lesson on.
TEST(TutorialLevels, TheMicrowaveLessonTakesTheDishColdAndShowsTheMicrowaveItAsksFor) {
    const struct {
        const char* owned;
        bool sauce, coffee;
    } cases[] = {{"the microwave alone", false, false},
                 {"the sauce too", true, false},
                 {"the sauce and the coffee machine too", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned);
        GameDriver game;
        TGame* scene = gametest::StartStoryLevel(
            game, 9,
            [&] {
                GamePlay::Profile* profile = GamePlay::Profile::Get();
                profile->SetInt(L"Bonus_05", 1);
                profile->SetInt(L"Bonus_01", c.sauce ? 1 : 0);
                profile->SetInt(L"Bonus_06", c.coffee ? 1 : 0);
                profile->SetInt(L"GAME_Tutor_enabled_8", 0);
            },
            true);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->GetTutorialIndex(), 5);
        Quill::TDevice* microwave = scene->bonuses->GetMicrowave();
        ASSERT_NE(microwave, nullptr);

        bool hotClickWaited = false, microwaveInView = false, arrowAtMicrowave = false, warmed = false;
        const TutorialPlay play = PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
            const int index = window.EffectiveIndex();
            if (index == 5) {
                ASSERT_TRUE(game.RunUntil(
                    [&] { return window.mTargetsComputed && !window.mTargets.empty() && scene->carryTargetX.empty(); },
                    600));
                const Quill::TDevice* dish = window.mTargets.front();
                ASSERT_TRUE(scene->FindHandObject(scene->centerTable->heldItem) == dish);
                ASSERT_TRUE(static_cast<const Quill::HandObject*>(dish)->hot) << "the eager click needs a hot dish";
                const int pushes = TutorialPushes(game);
                const auto [x, y] = TutorialTargetPoint(*dish);
                ASSERT_TRUE(gametest::ClickWidgetAt(game, &window, x, y));
                game.Ticks(100);
                hotClickWaited = TutorialPushes(game) == pushes && scene->tutorialWindow == &window &&
                                 scene->FindHandObject(scene->centerTable->heldItem) == dish;
                // The window is gone when the click moved the lesson on.
                if (!hotClickWaited)
                    return;
                // Now the dish cools and the player takes it.
                game.RunUntil([&] { return !static_cast<const Quill::HandObject*>(dish)->hot; }, 3000);
            }
            if (index == 6) {
                // Read once the window has come to rest at its place.
                ASSERT_TRUE(game.RunUntil([&] { return window.mTargetsComputed; }, 600));
                const auto [x, y] = TutorialTargetPoint(*microwave);
                microwaveInView =
                    !gametest::UnderDialogPicture(window, x, y) && !gametest::UnderTutorialPicture(*scene, x, y);
                const Quill::sGameTutorialStep* step = window.EffectiveStep();
                const int left = int(microwave->x) + microwave->frameDx, top = int(microwave->y) + microwave->frameDy;
                arrowAtMicrowave = step && step->arrowX >= left && step->arrowX < left + microwave->frameWidth &&
                                   step->arrowY >= top && step->arrowY < top + microwave->frameHeight;
            }
            if (index == 9)
                warmed = game.RunUntil(
                    [&] {
                        const Quill::HandObject* dish = scene->FindHandObject(microwave->heldItem);
                        return dish && dish->hot;
                    },
                    3000);
        });
        EXPECT_TRUE(hotClickWaited) << "a click on the hot dish moved the lesson on";
        EXPECT_TRUE(microwaveInView) << "the window asking for the microwave covers it";
        EXPECT_TRUE(arrowAtMicrowave) << "the arrow of the step aims beside the microwave";
        EXPECT_EQ(play.shown, Steps(10));
        EXPECT_TRUE(warmed);
        EXPECT_TRUE(play.finished);
    }
}

} // namespace

namespace {

// Relax and survival run no level tutorial, whatever the profile says of
// them; a newly owned bonus is still introduced by its window.
TEST(TutorialLevels, ArcadeModesRunNoTutorialButIntroduceANewBonus) {
    const struct {
        int mode;
        int tutorialIndex;
    } cases[] = {{Quill::Levels_Manager::kRelax, 100}, {Quill::Levels_Manager::kSurvival, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GameDriver game;
        TGame* scene = gametest::OpenStoryLevel(game, 1, [&] { Quill::Levels_Manager::Get()->SetMode(c.mode); }, true,
                                                {{L"Bonus_01", 1}, {L"Bonus_tutorial_4", 0}});
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetTutorialIndex(), c.tutorialIndex);
        EXPECT_FALSE(scene->tutorialRunning);

        // No tutorial runs here, so only the bonus window can come.
        ASSERT_TRUE(game.RunUntil([&] { return scene->tutorialWindow && game.Top() == L"Tutorial"; }, 3000));
        TGame_tutorial* window = scene->tutorialWindow;
        EXPECT_TRUE(window->IsBonusWindow());
        EXPECT_EQ(window->TextKey(), L"IDS_GAME_BONUS_WINDOW_4");
        ASSERT_TRUE(game.RunUntil([&] { return window->GetAnimator() && window->GetAnimator()->IsFinished(); }, 400));
        ASSERT_TRUE(game.RunUntil([&] { return !gametest::Fading(game); }, 400));
        gametest::ClickLevelAt(game, window->mStartX + 150, window->mStartY + 60);
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Game"; }, 400));
        EXPECT_EQ(game.Find(StageRecord::Finish, L"Tutorial")->code, 15);
        game.Ticks(600);
        EXPECT_EQ(TutorialPushes(game), 1) << "no tutorial step follows";
        EXPECT_FALSE(scene->tutorialRunning);
        EXPECT_EQ(ProfileInt(L"Relax_Tutor_enabled"), 0);
        EXPECT_EQ(ProfileInt(L"GAME_Tutor_enabled_1"), 0);
    }
}

} // namespace

namespace {

// The campaign gives the sauce before its lesson: the first level won, the
// map's count-up passes the last café and awards the first panel, and the
// second level starts with the bottle on the floor and its tutorial.
TEST(TutorialLevels, WinningTheFirstLevelAwardsTheSauceForTheSecondLevelsLesson) {
    GameDriver game;
    gametest::NoCustomers(game);
    // The player came to the first level through the map's tutorial.
    TGame* scene =
        gametest::StartStoryLevel(game, -10, {}, false, {{L"GAME_Tutor_enabled_2", 0}, {L"Bonus_tutorial_4", 0}});
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 1);
    EXPECT_EQ(ProfileInt(L"Bonus_01"), 0);
    // The slowest win: no cup, no smiles, the level's own score only.
    scene->levelTime = 1000000;
    for (size_t i = 0; i < scene->tasks->Count(); ++i)
        *scene->tasks->currents[i] = scene->tasks->Target(i);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Achievement"; }, 300));
    game.Key(7);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Statistic"; }, 3000));
    game.Key(7);
    game.Key(7);

    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 3000));
    auto* map = dynamic_cast<Quill::Map*>(game.Stage().GetActors().back().GetWidget());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return map->mCeremonyStep >= 10; }, 4000)) << "step " << map->mCeremonyStep;
    EXPECT_TRUE(map->mBonuses[0]->mWon);
    EXPECT_EQ(ProfileInt(L"Bonus_01"), 1);
    EXPECT_EQ(map->mPlayerPlace, 19);

    // The ceremony ends in the award room: back to the map, then Play.
    gametest::ClickWidgetAt(game, map->mPageButton, map->mPageButton->x + 10, map->mPageButton->y + 10);
    ASSERT_TRUE(game.RunUntil([&] { return map->mRoomState != 2 && !map->mRoomMoving && !map->mPageScrolling; }, 600));
    gametest::ClickWidgetAt(game, map->mPlayButton, map->mPlayButton->x + 20, map->mPlayButton->y + 20);
    ASSERT_TRUE(game.RunUntil([&] { return game.Registry().game != nullptr && game.Top() != L"Map"; }, 3000));
    TGame* second = game.Registry().game;
    ASSERT_TRUE(gametest::StartPlay(game, *second));
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 2);
    EXPECT_NE(second->bonuses->GetSauce(), nullptr);
    EXPECT_EQ(second->GetTutorialIndex(), 2);
    EXPECT_TRUE(second->tutorialRunning);
    TGame_tutorial* window = NextTutorialWindow(game, *second, 600);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TextKey(), L"IDS_GAME_TUTOR2_STEP_0");
}

} // namespace

namespace {

// What a lesson's step shows with its arrow.
enum class Shown { OrderTable, DishOnStove, Recycler, CoinsPanel, GoalsBoard, Station, Heroine };

// Whether the tip of the step's arrow lies on that thing as the level
// stands now.
bool ArrowOn(TGame& scene, const TGame_tutorial& window, Shown shown) {
    const Quill::sGameTutorialStep* step = window.EffectiveStep();
    if (!step)
        return false;
    const int x = step->arrowX, y = step->arrowY;
    const auto onAny = [&](auto&& objects) {
        return std::any_of(objects.begin(), objects.end(),
                           [&](const Quill::Object* o) { return o && gametest::ObjectBox(*o).Contains(x, y); });
    };
    const Quill::TXML_params& settings = *Quill::TInstances::Get()->settings;
    switch (shown) {
    case Shown::OrderTable:
        return onAny(scene.articles->tables);
    case Shown::DishOnStove: {
        std::vector<const Quill::Object*> dishes;
        for (const Quill::TDevice* target : window.mTargets)
            if (const auto* dish = dynamic_cast<const Quill::HandObject*>(target))
                if (dynamic_cast<const Quill::Stove*>(Quill::HandObject::FindHolder(dish->id)))
                    dishes.push_back(dish);
        return onAny(dishes);
    }
    case Shown::Recycler:
        return gametest::ObjectBox(*scene.recycler).Contains(x, y);
    case Shown::CoinsPanel:
        // The cash's inset beside its coin, on the wall's signboard.
        return x >= settings.mMoneyX && x < settings.mMoneyX + 92 && y >= settings.mMoneyY && y < settings.mMoneyY + 30;
    case Shown::GoalsBoard: {
        const Quill::sPicPlace& board = settings.mTaskBoard;
        return gametest::ScreenBox{board.x, board.y, board.pic_wid, board.pic_hei, ""}.Contains(x, y);
    }
    case Shown::Station: {
        auto* stations = dynamic_cast<Quill::FoodUpgrade_manager*>(scene.managerPos0);
        return stations && stations->GetStation(0) && gametest::ObjectBox(*stations->GetStation(0)).Contains(x, y);
    }
    case Shown::Heroine:
        for (const std::vector<Quill::Staff*>* list : scene.staff->GetAllStaffLists())
            for (const Quill::Staff* member : list ? *list : std::vector<Quill::Staff*>{})
                if (member->isHero && gametest::ObjectBox(*member).Contains(x, y))
                    return true;
        return false;
    }
    return false;
}

struct TaughtRule {
    int level;
    const wchar_t* key;
    const wchar_t* words; // what the step's text says of the rule
    Shown shown;
    const char* rule;
};

const TaughtRule kTaughtRules[] = {
    {1, L"IDS_GAME_TUTOR_STEP_7", L"Any order table will do", Shown::OrderTable,
     "the helper at the counter hands a dish from any order table to whoever ordered it"},
    {1, L"IDS_GAME_TUTOR_STEP_13", L"right click sends it straight to a free order table", Shown::DishOnStove,
     "a right click on a stove's dish"},
    {1, L"IDS_GAME_TUTOR_STEP_18", L"for 2 coins", Shown::Recycler, "the recycler's fee"},
    {1, L"IDS_GAME_TUTOR_STEP_20", L"off the coin goal", Shown::CoinsPanel, "spending lowers the coin goal"},
    {1, L"IDS_GAME_TUTOR_STEP_22", L"point at one to see what it counts", Shown::GoalsBoard,
     "pointing at a goal says what it counts"},
    {3, L"IDS_GAME_TUTOR3_STEP_13", L"right click on a dish at a station", Shown::Station,
     "a right click on a station's dish"},
    {4, L"IDS_GAME_TUTOR4_STEP_0", L"With nobody there, a dish waits", Shown::OrderTable,
     "nobody at the counter: the dish waits and shows a bell"},
    {4, L"IDS_GAME_TUTOR4_STEP_1", L"click an order table", Shown::Heroine, "sending Tavi to the counter"},
    {4, L"IDS_GAME_TUTOR4_STEP_2", L"right click on it throws it away, for 2 coins", Shown::OrderTable,
     "a right click on an order table's dish"},
};

// The first story level that starts with nobody at the counter (no entry of
// the counter's kind, 2, among its start staff); 0 when every level has
// someone there.
int FirstLevelWithNobodyAtTheCounter(const Quill::TXML_params& settings) {
    for (size_t i = 0; i < settings.levels.size(); ++i) {
        const std::string& code = settings.levels[i].startPersonnel;
        bool counter = false;
        for (size_t at = 0; at + 1 < code.size(); at += 3)
            counter = counter || code[at] == '2';
        if (!counter)
            return int(i) + 1;
    }
    return 0;
}

// Each rule a level needs is taught on a lesson's step by the first level
// that needs it, in words that say it, the step's arrow on the thing the
// rule is about. The levels come from the level data: the first level has
// a money goal and the recycler, the counter lesson comes no later than the
// first level that starts with nobody at the counter, the helper lesson is
// the first with a topping station.
TEST(TutorialLevels, EachRuleALevelNeedsIsTaughtByItsFirstLevelPointingAtItsThing) {
    std::map<std::wstring, bool> pointed;
    std::map<std::wstring, std::wstring> said;
    for (int level : {1, 3, 4}) {
        SCOPED_TRACE(level);
        GameDriver game;
        TGame* scene = gametest::StartStoryLevel(game, level, {}, true);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->tutorialRunning);
        const Quill::TXML_params& settings = *game.Registry().settings;
        if (level == 1) {
            EXPECT_GT(scene->Level().moneyQuest, 0) << "the first level asks for coins";
            EXPECT_NE(scene->recycler, nullptr) << "the first level has the recycler and its fee";
        }
        if (level == 3) {
            auto* stations = dynamic_cast<Quill::FoodUpgrade_manager*>(scene->managerPos0);
            ASSERT_TRUE(stations && stations->GetStation(0) && stations->GetStation(0)->pickable);
        }
        if (level == 4) {
            const int first = FirstLevelWithNobodyAtTheCounter(settings);
            EXPECT_TRUE(first == 0 || first >= level) << "level " << first << " starts with nobody at the counter";
        }
        const gametest::TutorialPlay play = gametest::PlayTutorial(game, *scene, [&](const TGame_tutorial& window) {
            const std::wstring key = window.TextKey();
            for (const TaughtRule& rule : kTaughtRules)
                if (rule.level == level && key == rule.key) {
                    game.RunUntil([&] { return scene->tutorialWindow != &window || window.mTargetsComputed; }, 1000);
                    if (scene->tutorialWindow == &window)
                        pointed[key] = ArrowOn(*scene, window, rule.shown);
                    said[key] = Quill::menus::Text(rule.key);
                }
        });
        EXPECT_TRUE(play.finished);
    }
    for (const TaughtRule& rule : kTaughtRules) {
        SCOPED_TRACE(rule.rule);
        ASSERT_TRUE(pointed.count(rule.key)) << "its step did not show on level " << rule.level;
        EXPECT_NE(said[rule.key].find(rule.words), std::wstring::npos) << Quill::WideToNarrow(said[rule.key]);
        EXPECT_TRUE(pointed[rule.key]) << "its step's arrow is not on the thing";
    }
}

} // namespace
