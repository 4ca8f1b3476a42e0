// The sauce station and the microwave on the running floor: where they
// stand for each set of owned counter bonuses, saucing a dish, heating a
// cold dish into a new hot one, the dishes they refuse, and the exchange
// of a cold dish for the hot one inside.
#include "game/customers/Bonus_microwave.h"
#include "game/customers/Bonus_sauce.h"
#include "game/customers/TBonuses_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "support/game/FloorProbes.h"
#include "support/game/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using floortest::StartFloor;
using gametest::GameDriver;
using gametest::PlayedSound;
using Quill::Bonus_microwave;
using Quill::Bonus_sauce;
using Quill::HandObject;
using Quill::TBonuses_manager;

namespace {

namespace Keys = GamePlay::ProfileKeys;

void CounterBonusesOwn(int keyNumber, int value) {
    GamePlay::Profile::Get()->SetInt(Keys::TwoDigitKey(Keys::kBonusPrefix, keyNumber), value);
}

// A cold dish of that type in the hand, with its first upgrade and sauce
// when asked.
HandObject* ColdDishInHand(TGame& scene, int type, bool upgraded, bool sauced) {
    const int id = scene.CreateHandObject('f', type);
    HandObject* dish = scene.FindHandObject(id);
    if (!dish)
        return nullptr;
    dish->hot = false;
    dish->sauced = sauced;
    if (upgraded && !dish->upgrades.empty())
        dish->upgrades[0] = true;
    scene.heldItemId = id;
    return dish;
}

// The manager makes the microwave's own class; it joins the board.
Bonus_microwave* GrantMicrowave(TGame& scene) {
    auto* microwave = dynamic_cast<Bonus_microwave*>(scene.bonuses->Grant(TBonuses_manager::kMicrowave));
    scene.RefreshObjectList();
    return microwave;
}

} // namespace

// Key numbers: 1 sauce, 5 microwave, 6 coffee machine.
TEST(CounterBonuses, StationsCloseUpToTheRightForTheBonusesThatAreMissing) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    const int sauceX = scene->settings->bonusSauce.place.x;
    const int microwaveX = scene->settings->bonusMicrowave.place.x;
    struct Case {
        int microwave, coffee, sauceShift, microwaveShift;
        bool centreTable;
    };
    const Case cases[] = {
        {0, 1, 70, 0, true},  // no microwave: the sauce takes its place
        {0, 0, 70, 50, false},
        {1, 0, 50, 50, false}, // microwave, no coffee machine
        {1, 1, 0, 0, true},    // all three
        {2, 2, 0, 0, true},    // any value but 0 counts as owned for the places
    };
    for (const Case& c : cases) {
        CounterBonusesOwn(1, 1);
        CounterBonusesOwn(5, c.microwave);
        CounterBonusesOwn(6, c.coffee);
        Bonus_sauce sauce;
        sauce.Init();
        Bonus_microwave microwave;
        microwave.Init();
        SCOPED_TRACE(testing::Message() << "microwave " << c.microwave << ", coffee " << c.coffee);
        EXPECT_FLOAT_EQ(sauce.x, float(sauceX + c.sauceShift));
        EXPECT_FLOAT_EQ(microwave.x, float(microwaveX + c.microwaveShift));
        EXPECT_EQ(Quill::CounterBonuses::OwnsCoffee(), c.centreTable);
        EXPECT_EQ(sauce.deviceIndex, TBonuses_manager::kSauce);
        EXPECT_EQ(microwave.deviceIndex, TBonuses_manager::kMicrowave);
        EXPECT_EQ(microwave.drawLayer, 1);
        EXPECT_EQ(sauce.drawLayer, scene->settings->bonusSauce.place.priority);
    }
}

TEST(CounterBonuses, AClickOnTheSauceStationSaucesTheDishAndSetsItDownThere) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* sauce = dynamic_cast<Bonus_sauce*>(scene->bonuses->Grant(TBonuses_manager::kSauce));
    ASSERT_NE(sauce, nullptr) << "the manager makes the station's own class";
    scene->RefreshObjectList();
    for (bool alreadySauced : {false, true}) {
        HandObject* dish = ColdDishInHand(*scene, 1, false, alreadySauced);
        ASSERT_NE(dish, nullptr);
        const int id = dish->id;
        floortest::RestPointer(*scene, 300, 300);
        sauce->OnMouseDown();
        EXPECT_TRUE(dish->sauced);
        EXPECT_EQ(scene->heldItemId, -1);
        ASSERT_TRUE(game.RunUntil([&] { return sauce->heldItem == id; }, 300)) << "the dish lands on the station";
        EXPECT_EQ(Quill::HandObject::FindHolder(id), sauce) << "it can be picked up from there";
        scene->TakeItemFromHolder(id);
        EXPECT_EQ(sauce->heldItem, -1);
        scene->DeleteItem(id);
        scene->RefreshObjectList();
    }

    // A single food and a station already holding a dish are left alone.
    const int fries = scene->CreateHandObject('f', 100);
    scene->heldItemId = fries;
    sauce->OnMouseOver();
    EXPECT_FALSE(sauce->highlighted);
    sauce->OnMouseDown();
    EXPECT_EQ(scene->heldItemId, fries);
    EXPECT_FALSE(scene->FindHandObject(fries)->sauced);
}

// Under a tutorial only a dish that goes in moves the step on: a hot dish
// is refused and the step stays.
TEST(CounterBonuses, TheMicrowaveMovesATutorialOnOnlyForADishItTakes) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1, {}, true);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->IsTutorialActive());
    Bonus_microwave* microwave = GrantMicrowave(*scene);
    ASSERT_NE(microwave, nullptr);
    game.Ticks(2);
    ASSERT_TRUE(microwave->charged);
    HandObject* dish = ColdDishInHand(*scene, 1, false, false);
    ASSERT_NE(dish, nullptr);
    dish->hot = true;
    const int step = scene->tutorialStep;
    microwave->OnMouseDown();
    EXPECT_FALSE(microwave->busy);
    EXPECT_EQ(scene->tutorialStep, step) << "a refused dish moved the tutorial on";

    dish->hot = false;
    microwave->OnMouseDown();
    EXPECT_TRUE(microwave->busy);
    EXPECT_GT(scene->tutorialStep, step);
}

TEST(CounterBonuses, TheMicrowaveTurnsAColdDishIntoAHotOneOnThe201stTick) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Bonus_microwave* microwave = GrantMicrowave(*scene);
    ASSERT_NE(microwave, nullptr);
    game.Ticks(2); // charged one tick after set-up
    ASSERT_TRUE(microwave->charged);

    HandObject* dish = ColdDishInHand(*scene, 2, true, true);
    ASSERT_NE(dish, nullptr);
    const int putIn = dish->id;
    const std::vector<bool> upgrades = dish->upgrades;
    microwave->OnMouseOver();
    EXPECT_TRUE(microwave->highlighted);
    EXPECT_EQ(scene->hoverDevice, microwave);
    microwave->OnMouseDown();
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_TRUE(microwave->busy);
    EXPECT_TRUE(microwave->active);
    EXPECT_FALSE(microwave->highlighted);
    EXPECT_EQ(scene->CountLeftoverFood(), 1) << "a heating dish is food left at closing";
    game.Ticks(200);
    EXPECT_EQ(scene->FindHandObject(putIn), nullptr) << "the dish put in is used up";
    EXPECT_EQ(microwave->heldItem, -1) << "still heating after 200 ticks";
    EXPECT_TRUE(microwave->active);
    game.Ticks(1);
    ASSERT_NE(microwave->heldItem, -1);
    EXPECT_FALSE(microwave->active);
    EXPECT_FALSE(microwave->busy);
    const HandObject* hot = scene->FindHandObject(microwave->heldItem);
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->itemType, 2);
    EXPECT_TRUE(hot->hot);
    EXPECT_TRUE(hot->sauced);
    EXPECT_TRUE(hot->microwaved);
    EXPECT_EQ(hot->upgrades, upgrades);
    EXPECT_FALSE(hot->unplaced) << "it cools from now on";

    // Each heating replays the same two loaded sounds.
    std::vector<int> played;
    for (const PlayedSound& s : game.Sounds())
        if (s.id == -1 && s.slot != -1)
            played.push_back(s.slot);
    EXPECT_EQ(std::count(played.begin(), played.end(), microwave->ProcessSoundId()), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), microwave->EndSoundId()), 1);

    // A hot dish is refused, and so is any dish while one waits inside.
    for (bool hotDish : {true, false}) {
        HandObject* other = ColdDishInHand(*scene, 0, false, false);
        other->hot = hotDish;
        microwave->OnMouseOver();
        microwave->OnMouseDown();
        EXPECT_EQ(scene->heldItemId, other->id);
        EXPECT_FALSE(microwave->busy);
        EXPECT_FALSE(microwave->highlighted);
        scene->heldItemId = -1;
        scene->DeleteItem(other->id);
        scene->RefreshObjectList();
    }
}

TEST(CounterBonuses, AColdDishExchangedForTheHotOneInsideHeatsInItsPlace) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Bonus_microwave* microwave = GrantMicrowave(*scene);
    ASSERT_NE(microwave, nullptr);
    const int hotId = scene->CreateHandObject('f', 1);
    microwave->PutItem(hotId);
    HandObject* cold = ColdDishInHand(*scene, 3, false, true);
    const int coldId = cold->id;
    floortest::RestPointer(*scene, 300, 300);

    scene->FindHandObject(hotId)->OnMouseDown();
    EXPECT_EQ(scene->heldItemId, hotId) << "the hot dish comes out into the hand";
    EXPECT_EQ(microwave->heldItem, -1);
    EXPECT_TRUE(microwave->busy);
    EXPECT_EQ(microwave->storedType, 3);
    EXPECT_TRUE(microwave->storedSauce);
    game.Ticks(2);
    EXPECT_EQ(scene->FindHandObject(coldId), nullptr) << "the swapped-in dish is used up, not left behind";
    ASSERT_TRUE(game.RunUntil([&] { return microwave->heldItem != -1; }, 260));
    EXPECT_EQ(scene->GetHandObjectType(microwave->heldItem), 3);
}
