// The centre table of a running level: one parked dish, and its place on
// the counter beside the bonus stations the player owns.
#include "game/devices/FoodCenterTable.h"
#include "game/floor/HandObject.h"
#include "game/shell/Profile.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"

#include <gtest/gtest.h>

using gametest::GameDriver;

namespace {

// Writes the three ownership values to the shared profile, 1 for owned and 0 for not; the level
// moves the table on its following ticks.
void Own(int sauce, int microwave, int coffee) {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(L"Bonus_01", sauce);
    profile->SetInt(L"Bonus_05", microwave);
    profile->SetInt(L"Bonus_06", coffee);
}

TEST(FoodCenterTable, TheStationsOwnedMoveTheTableAlongTheCounter) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    const struct {
        int sauce, microwave, coffee;
        float x;
    } cases[] = {
        {0, 1, 1, 410}, // the sauce station decides first
        {1, 0, 1, 430},
        {1, 1, 0, 410},
        {1, 1, 1, 360},
    };
    for (const auto& c : cases) {
        Own(c.sauce, c.microwave, c.coffee);
        // The table's place is worked out while the level runs, so the new values show only after
        // ticks.
        game.Ticks(2);
        // The three flags print side by side on a failure, so 101 means that only the microwave is
        // missing.
        EXPECT_EQ(scene->centerTable->x, c.x) << c.sauce << c.microwave << c.coffee;
        EXPECT_EQ(scene->centerTable->y, 390.0f);
    }
    Own(0, 0, 0);
}

TEST(FoodCenterTable, HoldsOneDishAndEachDishPutStepsTheTutorial) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::FoodCenterTable& table = *scene->centerTable;
    // The click point is the middle of the table's frame: its position, plus the frame's offset,
    // plus half the frame's size.
    const int px = int(table.x) + table.frameDx + table.frameWidth / 2;
    const int py = int(table.y) + table.frameDy + table.frameHeight / 2;

    // Nothing but a dish is taken.
    const int plate = floortest::Hold(*scene, 'c', 0);
    gametest::ClickLevelAt(game, px, py);
    // As long a wait as the accepted dish gets below, so a plate on its way to the table would
    // have landed by now.
    game.Ticks(60);
    EXPECT_EQ(table.heldItem, -1);
    EXPECT_EQ(scene->heldItemId, plate);

    const int first = floortest::Hold(*scene, 'f', 0);
    game.MouseMove(px + 2, py);
    game.Ticks(1);
    EXPECT_TRUE(table.highlighted);
    gametest::ClickLevelAt(game, px, py);
    // One tick is enough to empty the hand, but the table's heldItem is checked only after the
    // flight has had its 60 ticks.
    game.Ticks(1);
    EXPECT_EQ(scene->heldItemId, -1) << "the dish flies to the table";
    game.Ticks(60);
    ASSERT_EQ(table.heldItem, first);

    const int second = floortest::Hold(*scene, 'f', 1);
    game.MouseMove(px - 2, py);
    game.Ticks(1);
    EXPECT_FALSE(table.highlighted) << "a full table takes no second dish";
    // Called directly rather than through a click, so the refusal is shown to come from the
    // table's own handler.
    table.OnMouseDown();
    game.Ticks(60);
    EXPECT_EQ(table.heldItem, first);
    EXPECT_EQ(scene->heldItemId, second);

    // Inside a tutorial every dish put advances it one step.
    table.RemoveItem(12345);
    EXPECT_EQ(table.heldItem, -1) << "emptied whatever the id";
    scene->tutorialRunning = true;
    ASSERT_TRUE(scene->IsTutorialActive());
    // Starts the count from a known step, so that a single put must leave exactly 1.
    scene->tutorialStep = 0;
    // With -1 the table takes what the hand holds, here the second dish refused earlier; both
    // sides change at once, with no ticks for a flight.
    table.PutItem(-1);
    EXPECT_EQ(table.heldItem, second);
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_EQ(scene->tutorialStep, 1);
    scene->tutorialRunning = false;
}

} // namespace
