// The super button: its gauge's charge times, its half-ring gauge, and a
// press finishing the bottom place's stoves and filling the right place's
// makers that stand on the floor.
#include "game/customers/Bonus_button.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TGame.h"
#include "support/game/FloorProbes.h"
#include "support/game/GameDriver.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using gametest::PlayedSound;
using Quill::Bonus_button;

namespace {

// Counts the log entries with id -1 whose slot is the given sample. Entries stay in the log from
// one press to the next, so a test that presses repeatedly subtracts a count taken beforehand.
int SuperButtonPlays(const GameDriver& game, int sample) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const PlayedSound& s) { return s.id == -1 && s.slot == sample; }));
}

// One Update stands for one tick. The button is stepped by hand, and the game itself does not run
// in between.
void Charge(Bonus_button& button, int ticks) {
    for (int i = 0; i < ticks; ++i)
        button.Update();
}

} // namespace

// The gauge is full at 12000 units: the first charge adds 2 per update and needs 6000 updates,
// later ones add 1 and need 12000.
TEST(SuperButton, TheFirstChargeTakes6000TicksTheNext12000) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    struct Case {
        const char* name;
        int firstTicks;     // updates before the first press
        int secondTicks;    // updates until the second press is allowed
    };
    // Pressed on the tick the gauge fills, the first charge is not over
    // yet, so the next one runs at double speed too.
    const Case cases[] = {{"pressed on the filling tick", 6000, 6000}, {"pressed a tick later", 6001, 12000}};
    for (const Case& c : cases) {
        // Each case needs a new button, as the double speed belongs to its first charge, but the
        // sound log is shared by both cases, hence the count taken before.
        SCOPED_TRACE(c.name);
        Bonus_button button;
        button.Init();
        const int before = SuperButtonPlays(game, button.PressSoundId());
        Charge(button, 5999);
        button.OnMouseDown();
        EXPECT_FALSE(button.active) << "not full after 5999 ticks";
        // One update more in the first case, two in the second. This fills the gauge only if the
        // refused press at 5999 left the charge untouched.
        Charge(button, c.firstTicks - 5999);
        button.OnMouseDown();
        ASSERT_TRUE(button.active);
        EXPECT_EQ(button.charge, 0);
        EXPECT_EQ(SuperButtonPlays(game, button.PressSoundId()) - before, 1);
        Charge(button, c.secondTicks - 1);
        button.OnMouseDown();
        // The sound count tells whether the second press was taken, since active was already seen
        // true after the first.
        EXPECT_EQ(SuperButtonPlays(game, button.PressSoundId()) - before, 1) << "one tick short";
        button.Update();
        button.OnMouseDown();
        EXPECT_EQ(SuperButtonPlays(game, button.PressSoundId()) - before, 2);
    }
}

TEST(SuperButton, TheGaugeTurnsItsSecondHalfFromHalfway) {
    GameDriver game;
    ASSERT_NE(floortest::StartFloor(game), nullptr);
    Bonus_button button;
    button.Init();
    Charge(button, 2999); // 5998 at double speed
    button.Update();
    EXPECT_EQ(button.progress, 6000);
    EXPECT_TRUE(button.halfFull);
    EXPECT_FALSE(button.full);
    // 6000 of 12000 units is half of the 360 degree turn, so one unit is 0.03 degrees.
    EXPECT_FLOAT_EQ(button.gaugeAngle, 180.0f);
    // Back to just below half, at single speed: the update brings charge from 5998 to 5999, and
    // progress must match it. halfFull has to drop again, so it follows the gauge and does not
    // stay set.
    button.progress = 5999;
    button.charge = 5998;
    button.firstChargeDone = true;
    button.Update();
    EXPECT_EQ(button.progress, 5999);
    EXPECT_FALSE(button.halfFull);
    // 5999 * 0.03 = 179.97. The tolerance is smaller than one unit's 0.03, so a gauge one unit off
    // fails.
    EXPECT_NEAR(button.gaugeAngle, 179.97f, 0.005f);
}

TEST(SuperButton, APressFinishesTheShownStovesAndNothingWithAnItemInTheHand) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_NE(stoves, nullptr);
    ASSERT_GE(stoves->stoves.size(), 2u);
    Quill::Stove* shown = stoves->stoves[0];
    Quill::Stove* hidden = stoves->stoves[1];
    hidden->pickable = false; // not bought
    ASSERT_TRUE(shown->pickable);
    ASSERT_TRUE(shown->plateItems.empty());

    Bonus_button button;
    button.Init();
    Charge(button, 6000);
    scene->heldItemId = scene->CreateHandObject('f', 0);
    button.OnMouseDown();
    EXPECT_FALSE(button.active);
    EXPECT_EQ(SuperButtonPlays(game, button.PressSoundId()), 0);
    // The item is deleted while heldItemId still names it; only then is the hand marked empty.
    scene->DeleteItem(scene->heldItemId);
    scene->heldItemId = -1;
    scene->RefreshObjectList();

    // No recharging here: the press refused with a full hand must have kept the gauge full.
    button.OnMouseDown();
    EXPECT_TRUE(button.active);
    EXPECT_EQ(shown->plateItems.size(), shown->foodType < 5 ? 2u : 1u);
    EXPECT_TRUE(hidden->plateItems.empty());
}

TEST(SuperButton, APressFillsTheEmptySlotsOfTheRightPlacesShownMakers) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, -10, [&] {
        Quill::sLevel& level = game.Registry().settings->levels[0];
        level.managerCodesA[3] = 11000; // the right place: two makers on the floor, a third not
        level.managerCodesB[3] = 0;
        level.singleTypes = {0, 4, 7};
    });
    ASSERT_NE(scene, nullptr);
    auto* makers = dynamic_cast<Quill::SingleFoodMaker_Manager*>(scene->managerPos1);
    ASSERT_NE(makers, nullptr);
    ASSERT_EQ(makers->makers.size(), 3u);
    Quill::SingleFoodMaker& full = *makers->makers[0];
    Quill::SingleFoodMaker& empty = *makers->makers[1];
    Quill::SingleFoodMaker& hidden = *makers->makers[2];
    ASSERT_TRUE(full.pickable && empty.pickable && !hidden.pickable);
    // Despite its name, this maker starts with only its middle slot taken, so the press has slots
    // 0 and 2 left to fill.
    const int lying = scene->CreateHandObject('f', full.ItemType(1));
    full.slots[1] = lying;

    Bonus_button button;
    button.Init();
    Charge(button, 6000);
    button.OnMouseDown();
    ASSERT_TRUE(button.active);
    for (int v = 0; v < 3; ++v) {
        // An item's type is 100 + 3 * maker type + slot: maker type 4 gives 112, 113 and 114, and
        // type 0 gives 100 to 102.
        EXPECT_EQ(scene->GetHandObjectType(empty.slots[size_t(v)]), 100 + 3 * 4 + v);
        EXPECT_EQ(hidden.slots[size_t(v)], -1);
    }
    // Compares the item id, not its type: a new item of the same type put in its place would fail.
    EXPECT_EQ(full.slots[1], lying);
    EXPECT_EQ(scene->GetHandObjectType(full.slots[0]), 100);
    EXPECT_EQ(scene->GetHandObjectType(full.slots[2]), 102);
}
