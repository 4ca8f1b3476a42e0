// The single food makers of a running level: which makers a level and mode
// set up, the queue of ordered variants, the work at a maker and the item
// it leaves, the super button's filling, and items given back.
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using gametest::GameDriver;
using Quill::SingleFoodMaker;
using Quill::SingleFoodMaker_Manager;
using Quill::Staff;

namespace {

// The right location's codes in a level's code lists.
constexpr size_t kRight = 3;

// A manager on the right made for the first level with these codes.
std::unique_ptr<SingleFoodMaker_Manager> MakeMakers(GameDriver& game, int32_t placement, int32_t availability,
                                                    std::vector<int32_t> kinds = {0, 1, 2}) {
    // The codes and kinds are written into the loaded settings before Init, which builds the
    // makers from them. They stay there, so a later call in the same test overwrites them.
    Quill::sLevel& level = game.Registry().settings->levels[0];
    level.managerCodesA[kRight] = placement;
    level.managerCodesB[kRight] = availability;
    level.singleTypes = std::move(kinds);
    auto manager = std::make_unique<SingleFoodMaker_Manager>();
    manager->SetPosition(1);
    manager->Init();
    return manager;
}

// A worker of the manager standing at the maker's stand point already.
Staff* SingleFoodMakerWorkerAt(SingleFoodMaker_Manager& manager, SingleFoodMaker& maker, bool hero = false) {
    auto* member = new Staff();
    member->isHero = hero;
    member->personType = hero ? Staff::kHeroine : Staff::kMan;
    // The stand point is relative to the maker and depends on personType, so the type is set
    // first. Subtracting the anchor puts the worker's anchor, not its corner, on the point. A
    // routed worker then has no walk to make, and the maker's next Update can start the work.
    member->x = float(maker.GetStaffPointX(member->personType) - member->GetAnchorX()) + maker.x;
    member->y = float(maker.GetStaffPointY(member->personType) - member->GetAnchorY()) + maker.y;
    manager.staff.push_back(member);
    return member;
}

// Counts over the whole life of the driver, so an expected 1 also means that the effect did not
// play earlier in the test.
int SingleFoodMakerPlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == effect; }));
}

// A slot holds the id of an item, or -1 when empty, so the type has to be looked up through the
// scene.
int TypeIn(TGame& scene, const SingleFoodMaker& maker, int slot) {
    return scene.GetHandObjectType(maker.slots[size_t(slot)]);
}

// Placement and availability are read as five decimal digits from the left. The lists have one
// entry for each maker that is made, which can differ from the digit's place, since a 5 makes
// none.
struct CodeCase {
    int mode; // 0 story, 1 survival, 2 relax
    int32_t placement, availability;
    int perk;
    std::vector<int> levels; // one per maker made
    std::vector<bool> shown, offered;
};

TEST(SingleFoodMaker_manager, TheModeTheCodesAndThePerksChooseTheMakers) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    using B = Quill::TBonuses_manager;
    // Take 55110 as an example: the two 5s make no maker, the two 1s make makers at level 1, and
    // the final 0 makes one at level 0. That gives three makers with the levels 1, 1, 0.
    const CodeCase cases[] = {
        // Three makers already: the fourth code is not read.
        {0, 12305, 11111, 0, {1, 2, 3}, {true, true, true}, {false, false, false}},
        // Code 0 is for sale when its upgrade digit is not 0, else out of order.
        {0, 55110, 11111, 0, {1, 1, 0}, {true, true, false}, {false, false, true}},
        {0, 55110, 11000, 0, {1, 1, 0}, {true, true, false}, {false, false, false}},
        // Code 4 is out of order; a digit past 5 is read as 0.
        {0, 40705, 11111, 0, {4, 0, 0}, {false, false, false}, {false, true, true}},
        // Upgrade digits 2-4 lower the level by one; perks raise a level-1 maker.
        {0, 33300, 23400, 0, {1, 2, 3}, {true, true, true}, {false, false, false}},
        {0, 11100, 11100, B::kFoodUpgrades3, {3, 3, 3}, {true, true, true}, {false, false, false}},
        {1, 0, 0, 0, {1, 1, 1}, {true, true, true}, {false, false, false}},
        {1, 0, 0, B::kFoodUpgrades2, {2, 2, 2}, {true, true, true}, {false, false, false}},
        {2, 0, 0, 0, {0, 0, 0}, {false, false, false}, {true, true, true}}, // relax without keys
    };
    // Mode and perk are set before the manager is made, because both affect the levels the makers
    // start with. The perk is revoked at the end of each round so that it does not raise the next
    // row's makers.
    for (const CodeCase& c : cases) {
        Quill::Levels_Manager::Get()->SetMode(c.mode);
        if (c.perk)
            scene->bonuses->Grant(c.perk);
        auto manager = MakeMakers(game, c.placement, c.availability);
        // The loop below indexes the makers by the expected list, so a wrong count has to stop the
        // test here.
        ASSERT_EQ(manager->makers.size(), c.levels.size()) << c.placement;
        for (size_t k = 0; k < c.levels.size(); ++k) {
            const SingleFoodMaker& maker = *manager->makers[k];
            EXPECT_EQ(maker.level, c.levels[k]) << c.mode << " " << c.placement << " maker " << k;
            EXPECT_EQ(maker.pickable, c.shown[k]) << c.mode << " " << c.placement << " maker " << k;
            EXPECT_EQ(manager->zones[k]->pickable, c.shown[k]) << c.mode << " " << c.placement << " maker " << k;
            EXPECT_EQ(maker.offered, c.offered[k]) << c.mode << " " << c.placement << " maker " << k;
            EXPECT_EQ(maker.foodKind, int(k)) << "the level's kinds by maker";
        }
        if (c.perk)
            scene->bonuses->Revoke(c.perk);
    }
    // The mode lives outside the managers and would carry over from the last row, which is relax.
    // The block below needs story mode for its codes to count.
    Quill::Levels_Manager::Get()->SetMode(0);

    // A level that names fewer kinds than makers makes fewer makers.
    auto few = MakeMakers(game, 11100, 11100, {4});
    ASSERT_EQ(few->makers.size(), 1u);
    EXPECT_EQ(few->makers[0]->foodKind, 4);
    // Item types are 100 + 3 * kind + variant, so kind 4 covers 112 to 114 and 113 is its second
    // variant. Type 100 belongs to kind 0, which no maker here has.
    EXPECT_EQ(few->FindMakerByFood(113), few->makers[0]);
    EXPECT_EQ(few->FindMakerByFood(100), nullptr);
}

TEST(SingleFoodMaker_manager, BuyingAMakerWithTheThirdPerkGivesLevelThree) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    scene->bonuses->Grant(Quill::TBonuses_manager::kFoodUpgrades3);
    // The first digit puts one maker on the floor. The second maker has placement 0 and
    // availability 1, so it is made at level 0 and offered for sale.
    auto manager = MakeMakers(game, 10000, 11000);
    SingleFoodMaker& maker = *manager->makers[1];
    ASSERT_TRUE(maker.offered);
    const int price = game.Registry().settings->upgradeSingleMakerCosts.front();
    scene->money = price + 5;
    // The button keeps its own affordable flag, so it has to be refreshed after the cash changes
    // and before Buy is called.
    manager->UpdatePurchaseButtons();
    ASSERT_TRUE(manager->purchaseButtons[1]->affordable);
    manager->purchaseButtons[1]->Buy();
    EXPECT_EQ(scene->money, 5);
    // Without the perk this would not show anything special: the maker jumps from level 0 straight
    // to 3 for the price of a single purchase.
    EXPECT_EQ(maker.level, 3);
    EXPECT_TRUE(maker.pickable);
    EXPECT_TRUE(manager->zones[1]->pickable);
    EXPECT_FALSE(maker.offered);
    EXPECT_EQ(SingleFoodMakerPlays(game, Quill::SFX_Upgrade1), 1);

    // Without the cash nothing is bought.
    manager->purchaseButtons[2]->affordable = false;
    // Only 5 is left from the first purchase. The flag is cleared by hand because the buttons have
    // not been refreshed since then.
    manager->purchaseButtons[2]->Buy();
    EXPECT_EQ(manager->makers[2]->level, 0);
    scene->bonuses->Revoke(Quill::TBonuses_manager::kFoodUpgrades3);
}

TEST(SingleFoodMaker_manager, TheQueueHoldsOneEntryPerButtonAndCancelsByMakerOrButton) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto manager = MakeMakers(game, 11100, 11100);
    SingleFoodMaker& first = *manager->makers[0];
    const SingleFoodMaker::sButtons& button = *first.buttons[1];
    // One pixel inside the top left corner of the button's area, taken from its position plus the
    // frame offset.
    const int bx = int(button.x) + button.frameDx + 1, by = int(button.y) + button.frameDy + 1;
    first.ClickButtonAt(bx, by);
    first.ClickButtonAt(bx, by);
    // The two queues run in parallel: the same index in both describes one order, here maker 0
    // with variant 1. The second click finds that pair already queued and adds nothing.
    EXPECT_EQ(manager->queueMakers, (std::vector<int32_t>{0}));
    EXPECT_EQ(manager->queueVariants, (std::vector<int32_t>{1}));
    EXPECT_EQ(first.FindButtonAt(bx, by), 1);
    EXPECT_EQ(first.FindButtonAt(int(first.x) - 50, by), -1);

    // The maker's two orders first in the queue, another maker's last.
    manager->QueueOrder(0, 2);
    manager->QueueOrder(1, 0);
    // The queue is now (0,1), (0,2), (1,0). Two neighbouring entries have to go, which would fail
    // if the removal skipped the entry that moves up after an erase.
    manager->CancelMakerOrders(0);
    EXPECT_EQ(manager->queueMakers, (std::vector<int32_t>{1}));

    // A right click over a button cancels only that button's order.
    manager->QueueOrder(0, 0);
    manager->QueueOrder(0, 2);
    const SingleFoodMaker::sButtons& third = *first.buttons[2];
    // The cancel call gets only the maker and takes the button from the scene's pointer position.
    // Of (1,0), (0,0), (0,2) it must remove just the last, since the pointer is over the third
    // button.
    scene->mouseX = int(third.x) + third.frameDx + 1;
    scene->mouseY = int(third.y) + third.frameDy + 1;
    manager->CancelQueuedOrders(0);
    EXPECT_EQ(manager->queueMakers, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(manager->queueVariants, (std::vector<int32_t>{0, 0}));
    manager->ClearQueuedOrders();
    EXPECT_TRUE(manager->queueMakers.empty());
}

TEST(SingleFoodMaker, AWorkerTakesTheMakersOldestOrderWithAFreeSlotAndLeavesTheItemThere) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    // Times are listed by level starting at 1, so entry 1 is the time of the level-2 maker used
    // below.
    settings.mSingleMakerTimes[1] = 300;
    auto manager = MakeMakers(game, 12000, 11000, {0, 5});
    SingleFoodMaker& maker = *manager->makers[1];
    ASSERT_EQ(maker.level, 2);
    // Variant 0 of kind 5 is item type 115. Each variant has its own slot, so this item blocks
    // only orders for variant 0.
    maker.slots[0] = scene->CreateHandObject('f', maker.ItemType(0));
    manager->QueueOrder(0, 1); // another maker's order
    manager->QueueOrder(1, 0); // its slot is full
    // The queue is now (0,1), (1,0), (1,2). Maker 1 has to pass over the first two entries and
    // take the third, although it is the newest.
    manager->QueueOrder(1, 2);
    Staff* worker = SingleFoodMakerWorkerAt(*manager, maker);
    maker.RouteStaff(worker, 2);
    maker.Update();
    ASSERT_TRUE(maker.busy);
    EXPECT_TRUE(worker->working);
    // The order is stored as variant + 3 * kind, here 17, which is the finished item's type
    // without the 100.
    EXPECT_EQ(maker.order, 2 + 3 * 5);
    EXPECT_EQ(maker.progressLimit, 300);
    EXPECT_EQ(maker.progressOffsetX, settings.simpleMakerScales[2].x);
    EXPECT_EQ(maker.loopStart, settings.simpleMakerAnims[1].cycle_frame[0]);
    // Only the entry that was taken leaves the queue. The two passed over keep their order, in
    // both lists.
    EXPECT_EQ(manager->queueMakers, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(manager->queueVariants, (std::vector<int32_t>{1, 0}));

    // After 300 updates the counter has only reached the limit. Work ends when it passes the
    // limit, so the update after the loop is the one that finishes.
    for (int tick = 1; tick <= 300; ++tick)
        maker.Update();
    EXPECT_TRUE(maker.busy);
    maker.Update();
    EXPECT_FALSE(maker.busy);
    // The item lands in the slot of its variant: type 117 in slot 2.
    EXPECT_EQ(TypeIn(*scene, maker, 2), 100 + 3 * 5 + 2);
    EXPECT_EQ(maker.order, -1);
    EXPECT_EQ(SingleFoodMakerPlays(game, Quill::SFX_SimpleFood_cocktail_done), 1);

    // Taking the item out frees its slot and marks it.
    const int made = maker.slots[2];
    // The id was saved first because this call empties the slot. The removed id stays in
    // lastRemovedId until ClearTakenMarks resets it to -1.
    maker.RemoveItem(made);
    EXPECT_EQ(maker.slots[2], -1);
    EXPECT_EQ(maker.lastRemovedId, made);
    manager->ClearTakenMarks();
    EXPECT_EQ(maker.lastRemovedId, -1);
}

TEST(SingleFoodMaker, WorkUnderWayKeepsItsShareWhenItsTimeChanges) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    settings.mSingleMakerTimes[0] = 200;
    settings.heroSingleMakerTimes[0] = 100;
    auto manager = MakeMakers(game, 11100, 11100);
    SingleFoodMaker& maker = *manager->makers[0];
    maker.SetStaffWorkTime();
    ASSERT_EQ(maker.progressLimit, 200);
    maker.progress = 50;
    // Half the time means half the counter: 50 of 200 becomes 25 of 100, so a quarter of the work
    // is still done.
    maker.SetHeroWorkTime();
    EXPECT_EQ(maker.progressLimit, 100);
    EXPECT_EQ(maker.progress, 25);

    // The coffee bonus has its own time.
    scene->bonuses->Grant(Quill::TBonuses_manager::kCoffee, true);
    // Granting the bonus is followed by a refresh, which makes the manager's makers take up the
    // new time. Single food makers use entry 2 of the coffee times.
    manager->RefreshWorkTimes(true);
    EXPECT_EQ(maker.progressLimit, settings.mCoffeeTimes[2]);
    scene->bonuses->Revoke(Quill::TBonuses_manager::kCoffee);
}

TEST(SingleFoodMaker, AKindWithoutSoundsStillMakesItsItem) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto manager = MakeMakers(game, 10000, 10000, {8});
    SingleFoodMaker& maker = *manager->makers[0];
    // Sounds may have been recorded while the level started, so the check at the end compares with
    // this count and not with zero.
    const size_t sounds = game.Sounds().size();
    manager->QueueOrder(0, 1);
    // The slot passed here is 0 while the queued order is for variant 1. The item still ends up in
    // slot 1, because the maker reads the queue when the work starts.
    maker.RouteStaff(SingleFoodMakerWorkerAt(*manager, maker), 0);
    maker.Update();
    ASSERT_TRUE(maker.busy);
    // Puts the counter at the limit, so that a single update passes it and the work ends without
    // running its full time.
    maker.progress = maker.progressLimit;
    maker.Update();
    EXPECT_EQ(TypeIn(*scene, maker, 1), 100 + 3 * 8 + 1);
    EXPECT_EQ(game.Sounds().size(), sounds);
}

TEST(SingleFoodMaker, FillingSlotsDuringWorkEndsTheWorkWithoutASecondItem) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto manager = MakeMakers(game, 10000, 10000, {3});
    SingleFoodMaker& maker = *manager->makers[0];
    // Kind 3 covers types 109 to 111, so this is a 111 in slot 2. It must survive the filling
    // below, while slots 0 and 1 are free.
    maker.slots[2] = scene->CreateHandObject('f', maker.ItemType(2));
    const int lying = maker.slots[2];
    manager->QueueOrder(0, 0);
    maker.RouteStaff(SingleFoodMakerWorkerAt(*manager, maker), 0);
    maker.Update();
    ASSERT_TRUE(maker.busy);

    // Slot 0 is being worked on and slot 1 is merely empty, and both get an item at once. The
    // counter jumps to the limit, so the next update ends the work.
    maker.FillSlots(maker.foodKind);
    EXPECT_EQ(maker.progress, maker.progressLimit);
    EXPECT_EQ(TypeIn(*scene, maker, 0), maker.ItemType(0));
    EXPECT_EQ(TypeIn(*scene, maker, 1), maker.ItemType(1));
    EXPECT_EQ(maker.slots[2], lying);
    const int filled = maker.slots[0];
    // Asking for an id uses one up. If the update between the two calls makes no object, the
    // second id is exactly one higher than the first.
    const int nextId = scene->NewObjectId();
    maker.Update();
    EXPECT_FALSE(maker.busy);
    EXPECT_EQ(maker.slots[0], filled) << "the slot keeps the item the button put there";
    EXPECT_EQ(scene->NewObjectId(), nextId + 1) << "no second item is made";
    // The finishing sound belongs to the whole sequence: filling and ending the work together play
    // it once.
    EXPECT_EQ(SingleFoodMakerPlays(game, Quill::SFX_SimpleFood_potato_done), 1);
}

TEST(SingleFoodMaker, OnlyAnItemOfTheMakersKindForAFreeSlotIsPutBack) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto manager = MakeMakers(game, 10000, 10000, {1});
    SingleFoodMaker& maker = *manager->makers[0];

    scene->heldItemId = scene->CreateHandObject('f', maker.ItemType(1));
    const int own = scene->heldItemId;
    // With -1 the maker takes the item in the hand. Its type picks the slot: 104 is variant 1 of
    // kind 1, so it goes to slot 1 and the hand is emptied.
    maker.PutItem(-1);
    EXPECT_EQ(maker.slots[1], own);
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_TRUE(maker.HoldsItem(own));

    // The maker's kind 1 covers types 103 to 105. The first case has the right kind but slot 1 is
    // taken, 100 belongs to kind 0, and 2 lies below the range of single foods.
    const struct {
        int type;
        const char* what;
    } refused[] = {{maker.ItemType(1), "a full slot"}, {100, "another kind"}, {2, "a layered dish"}};
    for (const auto& r : refused) {
        scene->heldItemId = scene->CreateHandObject('f', r.type);
        const int held = scene->heldItemId;
        maker.PutItem(-1);
        // A refused item has to stay in the hand under the same id, so the player does not lose
        // it.
        EXPECT_EQ(scene->heldItemId, held) << r.what;
        EXPECT_EQ(maker.slots[1], own) << r.what;
        EXPECT_FALSE(maker.HoldsItem(held)) << r.what;
    }
    scene->heldItemId = -1;
}

TEST(SingleFoodMaker_manager, NoWorkerIsSentWhileAnItemFlies) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    scene->tutorialRunning = false;
    auto manager = MakeMakers(game, 10000, 10000);
    // Listed in the kitchen, so that the staff manager finds its makers.
    scene->deviceManager->managers.push_back(manager.get());
    SingleFoodMaker& maker = *manager->makers[0];
    Staff* member = scene->staff->AddStaff(&maker, &manager->staff);
    ASSERT_NE(member, nullptr);
    // Makes sure the member is idle, so that only the flying item can keep it from being sent.
    member->working = false;
    manager->QueueOrder(0, 0);

    scene->flightTargets.push_back(&maker); // an item on its way somewhere
    // The order is not dropped while the item flies: it stays queued, and the same call sends the
    // worker once the flight list is empty.
    manager->Update();
    EXPECT_EQ(maker.worker, nullptr);
    scene->flightTargets.clear();
    manager->Update();
    EXPECT_EQ(maker.worker, member);
    // The test owns this manager and destroys it on return, before the game goes. Left in the
    // list, it would be a dangling pointer for the scene.
    scene->deviceManager->managers.pop_back();
}

} // namespace

namespace {

// Puts a heading row before the given rows, so callers pass only data rows.
std::string Workbook(const std::string& rows) {
    return "<?xml version=\"1.0\"?><Workbook><ss:Worksheet><Table>"
           "<Row><Cell><Data>Level</Data></Cell></Row>" +
           rows + "</Table></ss:Worksheet></Workbook>";
}

int CentreX(const Quill::TDevice& d) {
    return int(d.x) + d.frameDx + d.frameWidth / 2;
}

int CentreY(const Quill::TDevice& d) {
    return int(d.y) + d.frameDy + d.frameHeight / 2;
}

using gametest::ClickAt;

// A customer wanting the first ice cream: the player orders it at the
// maker, a worker of the right place walks over and makes it, the player
// carries it to the order table, and the served customer eats at a table
// and leaves a tip that a click pays into the cash.
TEST(SingleFoodMaker, AnOrderedIceCreamIsMadeCarriedServedEatenAndTipped) {
    GameDriver game;
    // Both data files have to be in place before the level starts, because the customers and their
    // orders come from them.
    game.WriteDataFile("data/properties/clients.xml",
                       Workbook("<Row><Cell><Data>1</Data></Cell><Cell><Data>0</Data></Cell>"
                                "<Cell><Data>9999</Data></Cell></Row>")); // one customer, the next much later
    game.WriteDataFile("data/properties/orders.xml", "<Orders><Level_1 o_1=\"s11\"/></Orders>");
    TGame* scene = gametest::StartStoryLevel(game, -10, [&] {
        Quill::sLevel& level = game.Registry().settings->levels[0];
        // Changed inside the start callback, so that the scene's own makers are built with these
        // codes instead of the ones the level was loaded with.
        level.managerCodesA[kRight] = 11000; // two makers on the floor
        level.managerCodesB[kRight] = 0;
        level.singleTypes = {0, 1, 2};
    });
    ASSERT_NE(scene, nullptr);
    scene->tutorialRunning = false;
    Quill::TXML_params& settings = *game.Registry().settings;
    // Short work and no percentage keep the outcome exact: the tip at the end has to equal
    // mTipValue alone.
    settings.mSingleMakerTimes[0] = 100;
    settings.mTipPercent = 0;
    for (int32_t& value : settings.mClientHungryValues)
        value = 99;
    GamePlay::Profile::Get()->SetInt(L"Tips_tutorial", 1);
    auto* makers = dynamic_cast<SingleFoodMaker_Manager*>(scene->managerPos1);
    ASSERT_NE(makers, nullptr);
    // Two makers are on the floor, but the third digit 0 still makes one at level 0, so the list
    // has three entries.
    ASSERT_EQ(makers->makers.size(), 3u);
    SingleFoodMaker& maker = *makers->makers[0];
    // The worker belongs to the second maker, so it has a walk to make.
    Staff* worker = scene->staff->AddStaff(makers->makers[1], &makers->staff);
    ASSERT_NE(worker, nullptr);
    // And one serves at the order tables.
    Staff* server = scene->staff->AddStaff(scene->articles->GetDevice(0), scene->articles->GetStaffList(0));
    ASSERT_NE(server, nullptr);
    // The staff joined after the level was set up, so animations, work times and the scene's
    // object list have to be brought up to date by hand.
    makers->ReloadCookAnimations();
    makers->RefreshWorkTimes(false);
    scene->RefreshObjectList();

    // The customer has to arrive first. The wait ends when the order asks for exactly one extra of
    // type 100, variant 0 of kind 0.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            const Quill::Client_Article* order = scene->articles->GetOrder(0);
            return order && order->extras == std::vector<int>{100};
        },
        3000));

    const SingleFoodMaker::sButtons& button = *maker.buttons[0];
    // Goes through a real click on the button, so the path from pointer to queue is covered as
    // well.
    ClickAt(game, CentreX(button), CentreY(button));
    ASSERT_EQ(makers->queueMakers, (std::vector<int32_t>{0}));
    ASSERT_EQ(makers->queueVariants, (std::vector<int32_t>{0}));

    bool walked = false, steppedIn = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // Walking and stepping in are over by the time the maker is busy, so both are
            // remembered on the way and not checked afterwards.
            walked = walked || worker->body.walking;
            steppedIn = steppedIn || worker->body.onApproach;
            return maker.busy;
        },
        1000));
    EXPECT_TRUE(walked);
    EXPECT_TRUE(steppedIn);
    // The worker started at the second maker, so its device must have changed to the one with the
    // order.
    EXPECT_EQ(worker->device, &maker);
    EXPECT_TRUE(worker->working);
    EXPECT_TRUE(maker.animating);
    ASSERT_TRUE(game.RunUntil([&] { return maker.slots[0] != -1; }, 400));
    EXPECT_EQ(scene->GetHandObjectType(maker.slots[0]), 100);
    EXPECT_FALSE(worker->working);

    game.Ticks(2);
    // The id is kept because picking the item up sets the slot back to -1.
    const int ice = maker.slots[0];
    Quill::HandObject* item = scene->FindHandObject(ice);
    ASSERT_NE(item, nullptr);
    ClickAt(game, CentreX(*item), CentreY(*item));
    ASSERT_EQ(scene->heldItemId, ice);
    EXPECT_EQ(maker.slots[0], -1);

    Quill::Client* client = scene->clients->GetClientById(scene->articles->GetOrder(0)->clientId);
    ASSERT_NE(client, nullptr);
    // The tip is left at a table, so this customer must not be one who takes the food away.
    client->takeAway = false; // eats in
    const Quill::TDevice& counter = *scene->articles->GetDevice(0);
    ClickAt(game, CentreX(counter), CentreY(counter));
    // Serving an extra removes it from the customer's list, so an empty list means that the order
    // is complete.
    ASSERT_TRUE(game.RunUntil([&] { return client->extras.empty(); }, 3000)) << "served";
    ASSERT_TRUE(game.RunUntil([&] { return client->seated; }, 3000));
    EXPECT_TRUE(client->tableSide == 0 || client->tableSide == 2);
    const Quill::Table& table = *scene->tables->GetTable(client->tableIndex);
    EXPECT_TRUE(table.isEating);
    ASSERT_TRUE(game.RunUntil([&] { return !client->seated; }, 6000));
    ASSERT_TRUE(table.hasTip);

    // Read only after the meal, so that the difference holds just what comes in from here on.
    const int cash = scene->money;
    // The tip is collected by clicking the table's zone, which has the same index as the table.
    const Quill::Tables_manager::sZones& zone = *scene->tables->zones[size_t(client->tableIndex)];
    ClickAt(game, CentreX(zone), CentreY(zone));
    ASSERT_TRUE(game.RunUntil([&] { return scene->money > cash; }, 1000));
    EXPECT_EQ(scene->money - cash, settings.mTipValue);
}

// The makers' looks: the first at work with its worker, its gauge over the
// slot being made and two ready items beside it; a queued order waits with
// its numbered tick on the second maker's third button.
TEST(SingleFoodMaker, AWorkingMakerWithItemsGaugeAndAQueuedTick) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, -10, [&] {
        Quill::sLevel& level = game.Registry().settings->levels[0];
        level.managerCodesA[kRight] = 11100;
        level.managerCodesB[kRight] = 11100;
        level.singleTypes = {0, 1, 2};
    });
    ASSERT_NE(scene, nullptr);
    scene->bannerRunning = false;
    scene->tutorialRunning = false;
    // Long enough that the maker is still working after the 300 ticks below, which the picture
    // needs.
    game.Registry().settings->mSingleMakerTimes[0] = 1000;
    auto* makers = dynamic_cast<SingleFoodMaker_Manager*>(scene->managerPos1);
    ASSERT_NE(makers, nullptr);
    ASSERT_EQ(makers->makers.size(), 3u);
    SingleFoodMaker& maker = *makers->makers[0];
    // The makers were built before the time was changed, so the first one has to read it again.
    maker.SetStaffWorkTime();
    // Variants 1 and 2 fill the slots beside the one to be made. Slot 0 stays free, or the order
    // for variant 0 could not start.
    for (int v : {1, 2})
        maker.PutItem(scene->CreateHandObject('f', maker.ItemType(v)));
    ASSERT_NE(scene->staff->AddStaff(&maker, &makers->staff), nullptr);
    makers->ReloadCookAnimations();
    scene->RefreshObjectList();
    game.MouseMove(400, 200);
    game.Ticks(60);

    makers->QueueOrder(0, 0);
    makers->QueueOrder(1, 2); // nobody works there: it stays queued
    game.Ticks(300);
    ASSERT_TRUE(maker.busy);
    // The first maker's order left the queue when its work began, so only the second maker's
    // waits, and its tick is the one in the picture.
    EXPECT_EQ(makers->queueMakers, (std::vector<int32_t>{1}));
    EXPECT_TRUE(game.MatchesGolden("single_food_maker_working"));

    // A right click on the ticked button takes its order back.
    const SingleFoodMaker::sButtons& ticked = *makers->makers[1]->buttons[2];
    const int tx = int(ticked.x) + ticked.frameDx + ticked.frameWidth / 2;
    const int ty = int(ticked.y) + ticked.frameDy + ticked.frameHeight / 2;
    // Which order is cancelled depends on the button under the pointer, so the pointer is moved
    // there and given a tick before the right click.
    game.MouseMove(tx, ty);
    game.Ticks(1);
    gametest::ClickLevelAt(game, tx, ty, 2);
    game.Ticks(2);
    EXPECT_TRUE(makers->queueMakers.empty());
}

} // namespace
