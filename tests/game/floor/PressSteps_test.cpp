// The steps of a press on the running floor, played with the pointer on
// shipped levels: what a press on the task board leaves behind, the sauce
// bottle and the microwave as the target of an empty hand, the clown's
// worker and the heroine the clown refuses, a dish those two turn down,
// the candies plate sent home by a right click, and the sauce bottle
// clicked where it shows beside the heroine standing in front of it.
#include "game/customers/Bonus_candies.h"
#include "game/customers/Bonus_clown.h"
#include "game/customers/Bonus_microwave.h"
#include "game/customers/Bonus_sauce.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Task_dialog.h"
#include "game/shell/SoundEffects.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using floortest::CountSound;
using gametest::ClickAt;
using gametest::ClickOn;
using gametest::GameDriver;
using Quill::HandObject;
using Quill::Staff;
using Quill::TBonuses_manager;
using Quill::TDevice;

namespace {

// Helpers of this file, apart from those of the files it shares a unit with.
namespace presssteps {

namespace BonusKey = gametest::BonusKey;

// A full kitchen with the heroine at the first stove and a worker of each
// kind beside her.
constexpr int kFullKitchen = 35;
// Floor that no object covers, between the counter and the dining room.
constexpr int kBareX = 600, kBareY = 250;

// The level in play with those bonuses and no customers, the pointer away.
TGame* Start(GameDriver& game, int level, std::initializer_list<int> bonusKeys) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, level, {}, false, gametest::OwnedBonuses(bonusKeys));
    if (scene) {
        game.MouseMove(kBareX, kBareY);
        game.Ticks(2);
    }
    return scene;
}

Quill::Stove* StoveOf(TGame& scene, int slot) {
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene.managerPos2);
    return stoves ? stoves->GetStove(slot) : nullptr;
}

// A dish cooked at the stove from its first icon, taken into the hand.
// Use with ASSERT_NO_FATAL_FAILURE.
void CookAndTake(GameDriver& game, TGame& scene, int slot, int* dish) {
    Quill::Stove* stove = StoveOf(scene, slot);
    ASSERT_NE(stove, nullptr);
    ASSERT_TRUE(gametest::ClickStoveIcon(game, *stove));
    ASSERT_TRUE(game.RunUntil([&] { return !stove->plateItems.empty() && !stove->busy; }, 3000));
    *dish = stove->plateItems.front();
    ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, scene, *dish));
}

// The worker of that person type, or null.
Staff* WorkerOfType(TGame& scene, int type) {
    for (Quill::Object* o : scene.objectList)
        if (auto* member = dynamic_cast<Staff*>(o); member && member->personType == type && !member->pickedUp)
            return member;
    return nullptr;
}

} // namespace presssteps

using namespace presssteps;

// A press on the task board opens its window, which takes the release:
// the floor keeps no button held, so a dish in the hand goes on following
// the pointer once the window is closed.
TEST(PressSteps, APressOnTheTaskBoardHoldsNoButtonOnTheFloor) {
    GameDriver game;
    TGame* scene = Start(game, 2, {BonusKey::kSauce});
    ASSERT_NE(scene, nullptr);
    int dish = -1;
    ASSERT_NO_FATAL_FAILURE(CookAndTake(game, *scene, 0, &dish));
    ClickAt(game, 83, 520);
    ASSERT_NE(scene->widget->taskDialog, nullptr) << "the task board's window";
    EXPECT_EQ(scene->handMode, 'n');
    const Quill::Task_dialog* dialog = scene->widget->taskDialog;
    ASSERT_TRUE(game.RunUntil([&] { return dialog->okButton->visible; }, 1000));
    const auto* ok = dialog->okButton;
    gametest::ClickWidgetAt(game, ok, ok->x + ok->width / 2, ok->y + ok->height / 2);
    game.Ticks(2);
    ASSERT_EQ(scene->widget->taskDialog, nullptr);
    game.MouseMove(kBareX, kBareY);
    game.Ticks(2);
    const HandObject* held = scene->FindHandObject(dish);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(scene->heldItemId, dish);
    EXPECT_EQ(int(held->x), kBareX) << "the dish stays where the board was pressed";
    EXPECT_EQ(int(held->y), kBareY);
}

// With an empty hand the sauce bottle and the microwave become the target
// as the order and centre tables do.
TEST(PressSteps, WithAnEmptyHandTheSauceAndTheMicrowaveBecomeTheTarget) {
    GameDriver game;
    TGame* scene = Start(game, kFullKitchen, {BonusKey::kSauce, BonusKey::kMicrowave});
    ASSERT_NE(scene, nullptr);
    const std::vector<TDevice*> counter = {scene->bonuses->GetSauce(), scene->bonuses->GetMicrowave(),
                                           scene->centerTable};
    for (TDevice* device : counter) {
        ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *device));
        EXPECT_EQ(scene->targetDevice, device);
        EXPECT_EQ(scene->heldItemId, -1);
    }
}

// The worker taken from the clown goes back there from a press on bare
// floor; the heroine, whom the clown never takes, stays in the hand after
// a press on it and goes back to her own stove.
TEST(PressSteps, TheClownsWorkerGoesBackThereAndTheHeroineItRefusesToHerStove) {
    GameDriver game;
    TGame* scene = Start(game, kFullKitchen, {BonusKey::kClown});
    ASSERT_NE(scene, nullptr);
    Quill::Bonus_clown* clown = scene->bonuses->GetClown();
    ASSERT_NE(clown, nullptr);
    Staff* worker = WorkerOfType(*scene, Staff::kMan);
    ASSERT_NE(worker, nullptr);
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *worker));
    ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'p');
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *clown));
    ASSERT_TRUE(game.RunUntil([&] { return clown->Staffed(); }, 3000)) << "the worker never took the post";
    EXPECT_TRUE(scene->bonuses->IsBonusActive(TBonuses_manager::kClown));

    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *clown));
    ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'p') << "the clown gives its worker up";
    EXPECT_FALSE(scene->bonuses->IsBonusActive(TBonuses_manager::kClown));
    EXPECT_EQ(scene->targetDevice, clown);
    ClickAt(game, kBareX, kBareY);
    EXPECT_TRUE(game.RunUntil([&] { return clown->Staffed(); }, 3000)) << "the worker did not go back to the clown";

    Staff* heroine = WorkerOfType(*scene, Staff::kHeroine);
    ASSERT_NE(heroine, nullptr);
    TDevice* stove = heroine->device;
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *heroine));
    ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'p');
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *clown));
    EXPECT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'p') << "the heroine stays in the hand";
    EXPECT_EQ(scene->targetDevice, stove);
    ClickAt(game, kBareX, kBareY);
    EXPECT_TRUE(game.RunUntil(
        [&] {
            Staff* back = WorkerOfType(*scene, Staff::kHeroine);
            return scene->heldItemId == -1 && back && back->device == stove && !back->IsWalking();
        },
        3000))
        << "the heroine did not go back to her stove";
    EXPECT_EQ(clown->staff.size(), 1u) << "the clown took nobody else";
}

// A dish the sauce bottle or the microwave turns down stays in the hand
// without a sound; a stove turning it down sounds, and so does the bottle
// pressed with a single food, which is never its to take.
TEST(PressSteps, ADishTheSauceOrTheMicrowaveTurnsDownStaysInTheHandSilently) {
    GameDriver game;
    TGame* scene = Start(game, kFullKitchen, {BonusKey::kSauce, BonusKey::kMicrowave});
    ASSERT_NE(scene, nullptr);
    TDevice* sauce = scene->bonuses->GetSauce();
    TDevice* microwave = scene->bonuses->GetMicrowave();
    int first = -1, second = -1;
    ASSERT_NO_FATAL_FAILURE(CookAndTake(game, *scene, 0, &first));
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *sauce));
    ASSERT_TRUE(game.RunUntil([&] { return sauce->heldItem == first; }, 1000)) << "the bottle took the first dish";
    ASSERT_NO_FATAL_FAILURE(CookAndTake(game, *scene, 1, &second));
    struct Case {
        const char* what;
        TDevice* device;
        int x, y;
        int sounds;
    } cases[] = {
        {"the bottle, which holds a dish", sauce, 0, 0, 0},
        {"the microwave, with a dish still hot", microwave, 0, 0, 0},
        {"the third stove", StoveOf(*scene, 2), 0, 0, 1},
    };
    for (Case& c : cases) {
        if (c.device) {
            ASSERT_TRUE(gametest::PointWhereItShows(*scene, *c.device, &c.x, &c.y)) << c.what;
        }
        const size_t from = game.Sounds().size();
        ClickAt(game, c.x, c.y);
        EXPECT_EQ(scene->heldItemId, second) << c.what;
        EXPECT_EQ(CountSound(game, Quill::SFX_Food_fly, from) > 0 ? 1 : 0, c.sounds) << c.what;
    }

    // A single food from the first maker, made by the heroine put there.
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *scene->articles->GetDevice(0)));
    ASSERT_TRUE(game.RunUntil([&] { return scene->heldItemId == -1 && scene->flightTargets.empty(); }, 1000));
    auto* maker = dynamic_cast<Quill::SingleFoodMaker*>(scene->managerPos1->GetDevice(0));
    ASSERT_NE(maker, nullptr);
    Staff* heroine = WorkerOfType(*scene, Staff::kHeroine);
    ASSERT_NE(heroine, nullptr);
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *heroine));
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *maker));
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const Staff* there = WorkerOfType(*scene, Staff::kHeroine);
            return scene->heldItemId == -1 && there && there->device == maker && !there->IsWalking();
        },
        3000));
    const auto& button = maker->buttons.front();
    ClickAt(game, int(button->x) + button->frameWidth / 2, int(button->y) + button->frameHeight / 2);
    int single = -1;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (int id : maker->slots)
                if (id != -1 && !maker->busy)
                    single = id;
            return single != -1;
        },
        3000))
        << "the maker made nothing";
    ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, single));
    int x = 0, y = 0;
    ASSERT_TRUE(gametest::PointWhereItShows(*scene, *sauce, &x, &y));
    const size_t from = game.Sounds().size();
    ClickAt(game, x, y);
    EXPECT_EQ(scene->heldItemId, single);
    EXPECT_GT(CountSound(game, Quill::SFX_Food_fly, from), 0) << "a single food on the bottle";
}

// A right press while the candies plate is carried sends it home.
TEST(PressSteps, ARightPressSendsTheCarriedCandiesPlateHome) {
    GameDriver game;
    TGame* scene = Start(game, kFullKitchen, {BonusKey::kCandies});
    ASSERT_NE(scene, nullptr);
    Quill::Bonus_candies* plate = scene->bonuses->GetCandies();
    ASSERT_NE(plate, nullptr);
    ASSERT_NO_FATAL_FAILURE(gametest::ClickWhereItShows(game, *scene, *plate));
    ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'c');
    ASSERT_FALSE(plate->plateHome);
    game.MouseMove(kBareX, kBareY);
    game.Ticks(1);
    ASSERT_TRUE(gametest::ClickLevelAt(game, kBareX, kBareY, 2));
    EXPECT_TRUE(game.RunUntil([&] { return plate->plateHome && scene->heldItemId == -1; }, 1000));
    EXPECT_EQ(plate->charges, 8) << "no candy was given";
}

// The heroine at the first stove stands in front of the sauce bottle and
// hides its foot. Where the bottle shows beside her, the dish in the hand
// shows on its tray and a click sauces it; a click on her leaves the dish
// in the hand.
TEST(PressSteps, TheBottleTakesTheDishWhereItShowsBesideTheHeroineInFrontOfIt) {
    GameDriver game;
    TGame* scene = Start(game, 2, {BonusKey::kSauce});
    ASSERT_NE(scene, nullptr);
    auto* sauce = dynamic_cast<Quill::Bonus_sauce*>(scene->bonuses->GetSauce());
    ASSERT_NE(sauce, nullptr);
    int dish = -1;
    ASSERT_NO_FATAL_FAILURE(CookAndTake(game, *scene, 0, &dish));
    Staff* heroine = WorkerOfType(*scene, Staff::kHeroine);
    ASSERT_NE(heroine, nullptr);
    ASSERT_EQ(heroine->device, StoveOf(*scene, 0));
    // Points in both frames: the bottle's lower half, where she stands.
    int onHer[2] = {-1, -1}, onBottle[2] = {-1, -1};
    const int top = int(heroine->y) + heroine->frameDy;
    for (int y = std::max(top, int(sauce->y) + sauce->frameHeight / 2); y < int(sauce->y) + sauce->frameHeight; ++y)
        for (int x = int(sauce->x); x < int(sauce->x) + sauce->frameWidth; ++x) {
            if (x < int(heroine->x) || x >= int(heroine->x) + heroine->frameWidth)
                continue;
            const TDevice* hit = scene->FindObjectAt(x, y);
            int* point = hit == heroine ? onHer : hit == sauce ? onBottle : nullptr;
            if (point && point[0] < 0) {
                point[0] = x;
                point[1] = y;
            }
        }
    ASSERT_GE(onHer[0], 0) << "she covers no part of the bottle";
    ASSERT_GE(onBottle[0], 0) << "the bottle shows nowhere in her frame";

    game.MouseMove(onHer[0], onHer[1]);
    game.Ticks(2);
    EXPECT_EQ(scene->hoverDevice, nullptr) << "over her the dish shows on no device";
    ClickAt(game, onHer[0], onHer[1]);
    EXPECT_EQ(scene->heldItemId, dish);
    const HandObject* item = scene->FindHandObject(dish);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->sauced);

    game.MouseMove(onBottle[0], onBottle[1]);
    game.Ticks(2);
    EXPECT_EQ(scene->hoverDevice, sauce) << "the dish shows on the bottle's tray";
    // Moved on over bare floor, the dish leaves the tray for the pointer.
    game.MouseMove(kBareX, kBareY);
    game.Ticks(2);
    EXPECT_EQ(scene->hoverDevice, nullptr);
    EXPECT_EQ(int(item->x), kBareX);
    EXPECT_EQ(int(item->y), kBareY);
    game.MouseMove(onBottle[0], onBottle[1]);
    game.Ticks(2);
    ClickAt(game, onBottle[0], onBottle[1]);
    EXPECT_TRUE(item->sauced);
    EXPECT_TRUE(game.RunUntil([&] { return sauce->heldItem == dish; }, 1000)) << "the dish lands on the bottle";
}

} // namespace
