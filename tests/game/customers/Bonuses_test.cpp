// The bonus manager: which profile keys create which bonuses and in what
// order, the queries, the one introduction per level with its blink, and
// the click zones.
#include "game/customers/TBonuses_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "support/game/FloorProbes.h"
#include "support/game/GameDriver.h"

#include <gtest/gtest.h>

#include <vector>

using floortest::StartFloor;
using gametest::GameDriver;
using Quill::TBonuses_manager;

namespace {

namespace Keys = GamePlay::ProfileKeys;

// Writes the ownership value straight into the current profile. The tests set it before a
// manager's Init, because Init builds the bonuses from these keys.
void Own(int keyNumber, int value) {
    GamePlay::Profile::Get()->SetInt(Keys::TwoDigitKey(Keys::kBonusPrefix, keyNumber), value);
}
// Ownership lives in the shared profile, so every key from 1 to 19 is zeroed. Otherwise a bonus
// left over from earlier steps would join the next manager's list.
void OwnNothing() {
    for (int key = 1; key <= 19; ++key)
        Own(key, 0);
}
// A missing key reads as 0, the same as a bonus that was never introduced.
int BonusesMet(int id) {
    return GamePlay::Profile::Get()->GetInt(Keys::NumberedKey(Keys::kBonusTutorialPrefix, id), 0);
}
void SetMet(int id, int value) {
    GamePlay::Profile::Get()->SetInt(Keys::NumberedKey(Keys::kBonusTutorialPrefix, id), value);
}

// Keeps the order of the manager's vector, which is the creation order, so a comparison checks the
// sequence as well as the set.
std::vector<int> Ids(const TBonuses_manager& manager) {
    std::vector<int> ids;
    for (const TBonuses_manager::sBonus* bonus : manager.bonuses)
        ids.push_back(bonus->deviceIndex);
    return ids;
}

} // namespace

TEST(Bonuses, EveryKeyCreatesItsBonusInTheFixedOrder) {
    GameDriver game;
    ASSERT_NE(StartFloor(game), nullptr);
    for (int key = 1; key <= 19; ++key)
        Own(key, 1);
    TBonuses_manager all;
    all.Init();
    // Key numbers and bonus ids are different numberings: key 6 makes id 0 and key 9 makes id 1.
    // The nineteen keys give ids 0 to 19 without 18, and the list is not sorted by id.
    EXPECT_EQ(Ids(all), (std::vector<int>{0, 1, 19, 2, 3, 4, 17, 9, 10, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}));
    ASSERT_EQ(all.zones.size(), 2u);
    EXPECT_EQ(all.zones[0]->deviceIndex, 1);
    EXPECT_FLOAT_EQ(all.zones[1]->x, 161.0f);
    EXPECT_EQ(all.zones[1]->frameWidth, 97);
    EXPECT_EQ(all.GetCandiesLevel(), 1);
    std::vector<Quill::Object*> board;
    all.CollectObjects(board);
    // Nineteen bonuses and two zones make 21 objects.
    ASSERT_EQ(board.size(), 21u);
    EXPECT_EQ(board.back(), all.zones[1]) << "bonuses first, then the zones";

    // A value of 2 creates the "not 0" bonuses only.
    OwnNothing();
    Own(1, 2);  // sauce: exactly 1
    Own(6, 2);  // coffee: not 0
    Own(18, 2); // bonus table: exactly 1
    Own(13, 0);
    TBonuses_manager some;
    some.Init();
    // Keys 1 and 18 also hold 2 but need exactly 1, so only key 6 passes and its bonus, id 0,
    // stands alone.
    EXPECT_EQ(Ids(some), std::vector<int>{0});
    EXPECT_TRUE(some.HasBonus(0));
    EXPECT_FALSE(some.HasBonus(4));
    EXPECT_EQ(some.GetSauce(), nullptr);
    EXPECT_EQ(some.GetCandiesLevel(), 0);
    EXPECT_TRUE(some.zones.empty());
    EXPECT_FALSE(some.IsBonusActive(0));
    // The flag is set by hand, so the query is checked without charging or clicking anything. An
    // id that is not owned answers false.
    some.bonuses[0]->active = true;
    EXPECT_TRUE(some.IsBonusActive(0));
    EXPECT_FALSE(some.IsBonusActive(1)) << "not owned";
    OwnNothing();
}

TEST(Bonuses, OneIntroductionPerLevelBlinksFiveTimes) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    OwnNothing();
    Own(6, 1); // coffee
    Own(9, 1); // gramophone
    Own(7, 1); // perk 5
    // These are the bonus ids behind keys 6, 9 and 7, in that order.
    for (int id : {0, 1, 5})
        SetMet(id, 0);

    // Each new manager stands for another level. The profile is all they share, so whatever one
    // records as met is what the next one skips.
    TBonuses_manager first;
    first.Init();
    first.Update();
    EXPECT_EQ(first.introducedId, 0) << "the first in creation order";
    EXPECT_TRUE(first.bonuses[0]->introduced);
    EXPECT_FALSE(first.bonuses[1]->introduced) << "the gramophone waits for the next level";
    EXPECT_EQ(BonusesMet(0), 1);
    EXPECT_EQ(BonusesMet(1), 0);
    EXPECT_EQ(BonusesMet(5), 0) << "nothing after the opened window is looked at";

    // 255 down to 0 and back takes 37 steps each way, one every second
    // tick: 148 ticks a blink, five blinks.
    int ticks = 1;
    int lowest = 255;
    // The count starts at 1 because the Update above was already the first tick of the blink. Five
    // blinks of 148 ticks therefore end at 740, and the bound of 2000 only keeps a blink that
    // never stops from hanging the test.
    while (first.blinking && ticks < 2000) {
        first.Update();
        lowest = std::min(lowest, first.blinkAlpha);
        ++ticks;
        if (ticks == 148) {
            EXPECT_EQ(first.blinkCount, 1) << "one blink done at tick 148";
        }
    }
    EXPECT_EQ(ticks, 5 * 148);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(first.blinkAlpha, 255);
    EXPECT_EQ(first.introducedId, 0) << "stays set after the blinking";

    // Id 0 is now recorded as met, so this manager passes over it and introduces id 1, which
    // leaves id 5 for the third.
    TBonuses_manager next;
    next.Init();
    next.Update();
    EXPECT_EQ(next.introducedId, 1);

    TBonuses_manager third;
    third.Init();
    third.Update();
    EXPECT_EQ(third.introducedId, 5) << "a perk is introduced too, once";
    EXPECT_EQ(BonusesMet(5), 1);

    // Met already: no blink. An in-game tutorial holds the level: recorded, no window.
    TBonuses_manager met;
    met.Init();
    met.Update();
    EXPECT_FALSE(met.blinking);
    EXPECT_EQ(met.introducedId, -1);
    for (int id : {0, 1, 5})
        SetMet(id, 0);
    // With a tutorial running no window opens, so nothing ends the pass early: a single Update
    // records all three ids, where the first manager recorded only one.
    scene->tutorialRunning = true;
    TBonuses_manager tutorial;
    tutorial.Init();
    tutorial.Update();
    EXPECT_FALSE(tutorial.windowShown);
    EXPECT_EQ(BonusesMet(0), 1);
    EXPECT_EQ(BonusesMet(1), 1);
    EXPECT_EQ(BonusesMet(5), 1);
    scene->tutorialRunning = false;
    OwnNothing();
}

TEST(Bonuses, AZoneSendsOnlyTheCarriedPlateHome) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    OwnNothing();
    Own(13, 1);
    Own(14, 1);
    // The scene's own manager is replaced because a zone reaches the plate through the scene. The
    // keys must be set before this Init.
    delete scene->bonuses;
    scene->bonuses = new TBonuses_manager();
    scene->bonuses->Init();
    ASSERT_EQ(scene->bonuses->zones.size(), 2u);

    // The plate's own click counts the presses that reach it.
    struct Plate : TBonuses_manager::sBonus {
        int presses = 0;
        void OnMouseDown() override { ++presses; }
    };
    Plate* plate = new Plate();
    plate->deviceIndex = TBonuses_manager::kCandies;
    // The manager holds plain pointers, so the real bonus in this slot is deleted before the
    // counting plate takes its place. The plate carries the candies id set above.
    delete scene->bonuses->bonuses[1];
    scene->bonuses->bonuses[1] = plate;

    // Each zone is pressed three times: with an empty hand, with an item of kind 'd' and with one
    // of kind 'c'. Only the last may reach the plate.
    for (TBonuses_manager::sZones* zone : scene->bonuses->zones) {
        scene->heldItemId = -1;
        zone->OnMouseDown();
        scene->heldItemId = scene->CreateHandObject('d', 0);
        zone->OnMouseDown();
        EXPECT_EQ(plate->presses, 0) << "empty hand or another item";
        // The item is deleted while its id is still in heldItemId; the next line overwrites that
        // id.
        scene->DeleteItem(scene->heldItemId);
        scene->heldItemId = scene->CreateHandObject('c', 0);
        zone->OnMouseDown();
        EXPECT_EQ(plate->presses, 1);
        scene->DeleteItem(scene->heldItemId);
        scene->heldItemId = -1;
        // Back to zero, since the next zone is expected to bring the count to exactly 1 again.
        plate->presses = 0;
    }
    OwnNothing();
}
