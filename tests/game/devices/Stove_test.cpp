// The stoves of a running level: which slots a level fills, how long a run
// takes and where its portions stand, the queue of cooking orders and the
// purchase of a missing stove.
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using gametest::GameDriver;
using Quill::Staff;
using Quill::Stove;
using Quill::Stove_manager;

namespace {

// A story level in play with its banner over and the screen's fade-in
// done, so clicks reach the floor; level 1 builds its stoves at the bottom
// (position 2), slots 0 and 1 at level 1.
TGame* StartFloor(GameDriver& game) {
    TGame* scene = gametest::StartStoryLevel(game);
    if (!scene)
        return nullptr;
    game.MouseMove(10, 590);
    game.Ticks(120);
    return scene;
}

Stove_manager* Stoves(TGame& scene) {
    return dynamic_cast<Stove_manager*>(scene.managerPos2);
}

// A staff member of the manager already standing at the stove's stand
// point, sent there for the slot's order.
Staff* StoveWorkerAt(Stove_manager& manager, Stove& stove, bool hero = false) {
    auto* member = new Staff();
    member->isHero = hero;
    member->personType = hero ? Staff::kHeroine : Staff::kMan;
    member->x = float(stove.GetStaffPointX(member->personType) - member->GetAnchorX()) + stove.x;
    member->y = float(stove.GetStaffPointY(member->personType) - member->GetAnchorY()) + stove.y;
    manager.staff.push_back(member);
    stove.RouteStaff(member, stove.deviceIndex);
    return member;
}

int StovePlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == effect; }));
}

struct StoveStartCase {
    int mode; // 0 story, 1 survival, 2 relax
    int32_t code;
    int levels[3];
};

TEST(Stove_manager, TheGameModeAndTheLevelsPlacementCodeChooseTheStartLevels) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    const StoveStartCase cases[] = {
        {0, 12305, {1, 2, 3}}, {0, 15500, {1, 0, 0}}, // 5 is no level
        {0, 210, {0, 0, 2}},                          // a short code fills only the last slots
        {1, 12305, {1, 1, 1}}, {2, 12305, {1, 1, 0}}, // no "RStove_" values: the relax defaults
    };
    Quill::sLevel& level = game.Registry().settings->levels[0];
    for (const StoveStartCase& c : cases) {
        Quill::Levels_Manager::Get()->SetMode(c.mode);
        level.managerCodesA[0] = c.code; // bottom, the stoves' location
        Stove_manager manager;
        manager.SetPosition(2);
        manager.Init();
        for (int k = 0; k < 3; ++k) {
            const Stove* stove = manager.GetStove(k);
            EXPECT_EQ(stove->level, c.levels[k]) << c.mode << " " << c.code << " slot " << k;
            EXPECT_EQ(stove->pickable, c.levels[k] > 0) << c.mode << " " << c.code << " slot " << k;
            EXPECT_EQ(manager.zones[size_t(k)]->pickable, c.levels[k] > 0);
        }
        EXPECT_EQ(manager.GetBoughtCount(), std::max({1, c.levels[0], c.levels[1], c.levels[2]}));
    }
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(Stove_manager, ALevelNamingTooFewDishesLeavesTheSlotEmptyAndSaysSo) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::sLevel& level = game.Registry().settings->levels[0];
    level.managerCodesA[0] = 11100;
    level.stoveTypes = {2, 0};
    const size_t logBefore = game.Log().size();
    Stove_manager manager;
    manager.SetPosition(2);
    manager.Init();
    EXPECT_EQ(manager.GetStove(0)->foodType, 2);
    EXPECT_FALSE(manager.GetStove(2)->pickable);
    EXPECT_EQ(manager.GetDevice(2), nullptr);
    EXPECT_EQ(manager.CountShownDevices(), 2);
    EXPECT_NE(game.Log().find("names no dish for stove 3", logBefore), std::string::npos);
    manager.SetupUpgrades();
    EXPECT_FALSE(manager.GetStove(2)->offered) << "a slot without a dish is never sold";
}

TEST(Stove, ALevelTwoStoveCooksFiveSecondsAndPutsItsPortionsOnThePlatesInTurn) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    ASSERT_EQ(settings.mStoveTimes[1], 500) << "the staff table's Time_1 of 5 seconds";
    Stove_manager& manager = *Stoves(*scene);
    Stove& stove = *manager.GetStove(0);
    stove.level = 2;

    for (int portion = 1; portion <= 2; ++portion) {
        Staff* worker = StoveWorkerAt(manager, stove);
        manager.QueueOrder(0);
        stove.Update(); // the worker stands here: the run starts
        EXPECT_TRUE(stove.busy);
        EXPECT_TRUE(worker->working);
        EXPECT_EQ(stove.progressLimit, 500);
        EXPECT_TRUE(manager.orderQueue.empty()) << "the stove took its order";
        for (int tick = 1; tick <= 500; ++tick)
            stove.Update();
        EXPECT_EQ(stove.plateItems.size(), size_t(portion - 1)) << "the counter must pass the limit";
        stove.Update();
        ASSERT_EQ(stove.plateItems.size(), size_t(portion));
        EXPECT_FALSE(stove.busy);
        const Quill::HandObject* dish = scene->FindHandObject(stove.plateItems.back());
        ASSERT_NE(dish, nullptr);
        EXPECT_EQ(dish->itemType, stove.foodType);
        const Quill::sPoint plate = settings.mStoveItemSlots[size_t(portion - 1)];
        EXPECT_FLOAT_EQ(dish->x, stove.x + float(plate.x + stove.itemPositions[0].x)) << "portion " << portion;
        EXPECT_FLOAT_EQ(dish->y, stove.y + float(plate.y + stove.itemPositions[0].y)) << "portion " << portion;
    }
    EXPECT_EQ(StovePlays(game, Quill::SFX_Stove_compl), 2);
}

TEST(Stove, WorkTimesFollowTheWorkerAndALevelPastTheTableTakesItsLastTime) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    Stove_manager& manager = *Stoves(*scene);
    Stove& stove = *manager.GetStove(0);

    stove.level = 3;
    StoveWorkerAt(manager, stove, true);
    manager.QueueOrder(0);
    stove.Update();
    EXPECT_EQ(stove.progressLimit, settings.heroStoveTimes[2]) << "the heroine works at her own pace";

    settings.mStoveTimes.resize(2);
    stove.SetStaffWorkTime();
    EXPECT_EQ(stove.progressLimit, settings.mStoveTimes[1]) << "level 3 with two times takes the last";

    // Coffee halfway through a 400-tick run to a 200-tick time keeps the
    // share of the work done.
    settings.mStoveTimes = {400, 400, 400};
    settings.mCoffeeTimes[0] = 200;
    stove.progressLimit = 400;
    stove.progress = 200;
    scene->bonuses->Grant(0, true);
    manager.RefreshWorkTimes(true);
    EXPECT_EQ(stove.progressLimit, 200);
    EXPECT_EQ(stove.progress, 100);
    scene->bonuses->Revoke(0);

    // A run rescaled from a limit of 0 keeps its counter.
    stove.progressLimit = 0;
    stove.progress = 50;
    stove.SetStaffWorkTime();
    EXPECT_EQ(stove.progressLimit, 400);
    EXPECT_EQ(stove.progress, 50);

    // A stove not bought keeps what it had.
    Stove& empty = *manager.GetStove(2);
    const int before = empty.progressLimit;
    settings.mStoveTimes = {1, 2, 3};
    empty.SetStaffWorkTime();
    EXPECT_EQ(empty.progressLimit, before);
}

TEST(Stove, AWorkerWhoseOrderWasCancelledGoesWithoutCooking) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& manager = *Stoves(*scene);
    Stove& stove = *manager.GetStove(1);
    Staff* worker = StoveWorkerAt(manager, stove);
    manager.QueueOrder(1);
    manager.CancelQueuedOrders(1);
    stove.Update();
    EXPECT_FALSE(stove.busy);
    EXPECT_FALSE(worker->working);
    EXPECT_EQ(stove.worker, nullptr);
}

TEST(Stove, PlatesHoldNoMorePortionsThanTheyHavePlatesAndTheLastPlateTakesTheRest) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    Stove_manager& manager = *Stoves(*scene);
    settings.mStoveCapacity = 5;
    EXPECT_EQ(manager.PlateCapacity(), 3) << "five portions asked, three plates";

    // The super button puts portions out at once; a fourth (a start item
    // ignores the capacity) stands on the last plate.
    Stove& stove = *manager.GetStove(0);
    stove.CompleteCooking();
    ASSERT_EQ(stove.plateItems.size(), 2u) << "an idle, empty stove gets two portions";
    const int extra = scene->CreateHandObject('f', stove.foodType);
    stove.PutItem(scene->CreateHandObject('f', stove.foodType));
    stove.PutItem(extra);
    EXPECT_EQ(stove.GetLandingPoint(0).x, settings.mStoveItemSlots[2].x);
    EXPECT_TRUE(stove.HoldsItem(extra));
    stove.RemoveItem(extra);
    stove.RemoveItem(extra);
    EXPECT_FALSE(stove.HoldsItem(extra));
    EXPECT_EQ(stove.plateItems.size(), 3u);
}

TEST(Stove_manager, AnOrderIsQueuedOnceAndOnlyWhileThePlatesHaveRoom) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& manager = *Stoves(*scene);
    Stove& stove = *manager.GetStove(0);
    // The heroine who starts at stove 1 leaves the floor.
    scene->staff->RemoveStaffFromList(&stove, &manager.staff);
    scene->RefreshObjectList();

    // A double click on the dish icon queues one order, and with nobody to
    // send it waits.
    const int ix = int(stove.x) + stove.icons[0]->offsetX + 30, iy = int(stove.y) + stove.icons[0]->offsetY + 30;
    ASSERT_TRUE(stove.IsOverIcon(ix, iy));
    game.MouseMove(ix, iy);
    game.Ticks(1);
    game.DoubleClick(ix, iy);
    game.Ticks(3);
    gametest::ClickLevelAt(game, ix, iy);
    game.Ticks(3);
    EXPECT_EQ(manager.orderQueue, std::vector<int32_t>{0});
    EXPECT_EQ(manager.staff.size(), 0u);
    game.Ticks(20);
    EXPECT_EQ(manager.orderQueue, std::vector<int32_t>{0}) << "no staff: the order waits";

    // A right click on the stove cancels its own order only.
    manager.QueueOrder(1);
    gametest::ClickLevelAt(game, int(stove.x) + 10, int(stove.y) + 20, 2);
    game.Ticks(2);
    EXPECT_EQ(manager.orderQueue, std::vector<int32_t>{1});
    manager.CancelQueuedOrders(1);

    // Food Num 3: two portions on the plates and one dish flying anywhere
    // leave no room.
    stove.PutItem(scene->CreateHandObject('f', stove.foodType));
    stove.PutItem(scene->CreateHandObject('f', stove.foodType));
    scene->heldItemId = scene->CreateHandObject('f', 1);
    scene->SendHandObjectToDevice(manager.GetStove(1));
    ASSERT_EQ(scene->CountFlyingItems(), 1);
    manager.QueueOrder(0);
    EXPECT_TRUE(manager.orderQueue.empty());
}

TEST(Stove_manager, AMissingStoveIsOfferedAndBoughtAtTheLevelItsPerkGives) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    settings.levels[0].managerCodesB[0] = 11100; // all three slots may be had
    Stove_manager& manager = *Stoves(*scene);
    scene->bonuses->Grant(7);
    manager.SetupUpgrades();
    EXPECT_EQ(manager.GetBoughtCount(), 2);
    EXPECT_EQ(manager.GetStove(0)->level, 2) << "the perk raises the stoves on the floor";
    Stove& missing = *manager.GetStove(2);
    EXPECT_TRUE(missing.offered);
    EXPECT_EQ(scene->GetUpgradePrice('s', 2), settings.upgradeStoveCosts[0]);

    Stove_manager::sUpgrade& button = *manager.purchaseButtons[2];
    scene->money = settings.upgradeStoveCosts[0] - 1;
    manager.UpdatePurchaseButtons();
    button.Buy();
    EXPECT_EQ(missing.level, 0) << "not affordable";
    scene->money = 1000;
    manager.UpdatePurchaseButtons();
    button.Buy();
    EXPECT_EQ(missing.level, 2);
    EXPECT_TRUE(missing.pickable);
    EXPECT_TRUE(manager.zones[2]->pickable);
    EXPECT_FALSE(missing.offered);
    EXPECT_EQ(scene->money, 1000 - settings.upgradeStoveCosts[0]);
    EXPECT_EQ(StovePlays(game, Quill::SFX_Upgrade1), 1);
}

// A worker sent from elsewhere steps out of its row, walks along it and
// steps back in at the stand point; the body's walk brings it there.
TEST(Stove, ARoutedWorkerWalksOutAlongAndBackIntoTheStovesRow) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& manager = *Stoves(*scene);
    Stove& stove = *manager.GetStove(1);
    auto* member = new Staff();
    manager.staff.push_back(member);
    member->personType = Staff::kWoman;
    member->x = stove.x - 200;
    member->y = stove.y + 8;
    const float sx = member->x, sy = member->y;
    member->body.x = sx;
    member->body.y = sy;
    member->body.speed = 2.0f;
    stove.RouteStaff(member, 1);

    const float tx = float(stove.GetStaffPointX(1) - member->GetAnchorX()) + stove.x;
    const float ty = float(stove.GetStaffPointY(1) - member->GetAnchorY()) + stove.y;
    const float dx = float(stove.inOutDx), dy = float(stove.inOutDy);
    ASSERT_NE(dx, 0.0f);
    ASSERT_NE(dy, 0.0f);
    const Quill::TBody& body = member->body;
    EXPECT_EQ(stove.worker, member);
    EXPECT_EQ(stove.pendingSlot, 1);
    EXPECT_TRUE(body.walking);
    EXPECT_TRUE(body.onApproach);
    EXPECT_EQ(body.approachMode, 29) << "the stand point lies to the right";
    EXPECT_EQ(body.approachX, (std::vector<float>{sx + dx, tx}));
    EXPECT_EQ(body.approachY, (std::vector<float>{sy - dy, ty}));
    EXPECT_EQ(body.approachValues, (std::vector<int>{0, 0}));
    EXPECT_EQ(body.pathX, (std::vector<float>{tx - dx}));
    EXPECT_EQ(body.pathY, (std::vector<float>{ty - dy}));
    EXPECT_FLOAT_EQ(body.approachLengths[0], std::hypot(dx, dy));
    EXPECT_FLOAT_EQ(body.approachLengths[1], std::hypot(dx, dy));

    member->body.keepList = true;
    for (int step = 0; step < 1000 && member->IsWalking(); ++step)
        member->body.UpdatePath(1.0f);
    EXPECT_FALSE(member->IsWalking());
    EXPECT_FLOAT_EQ(body.x, tx);
    EXPECT_FLOAT_EQ(body.y, ty);

    // Already on the stand point: one point to stand on, no walk.
    member->x = tx;
    member->y = ty;
    stove.RouteStaff(member, 1);
    EXPECT_FALSE(body.onApproach);
    EXPECT_EQ(body.pathX, (std::vector<float>{tx}));
}

} // namespace
