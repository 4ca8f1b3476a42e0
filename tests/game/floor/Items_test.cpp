// Carried items on the running floor: the item list and its lookups, the
// hot rule of a dish, the pick-up by a click and the flights to devices.
#include "game/devices/Stove.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/Staff.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using floortest::CountSound;
using floortest::Probe;
using floortest::ProbeKitchen;
using floortest::StartFloor;
using gametest::GameDriver;

namespace {

// Counts the frame updates the scene runs, to time flights.
class FrameCountingKitchen : public ProbeKitchen {
public:
    FrameCountingKitchen() : ProbeKitchen(floortest::kPlainKitchen) {}
    void UpdateF(float step) override {
        ++frames;
        lastStep = step;
    }
    int frames = 0;
    float lastStep = 0;
};

// Frames a flight of that length takes under the movers' law: the speed
// falls linearly from the top speed at the cap distance to the bottom
// speed at the target, and a mover within the bottom speed arrives.
int FramesToLand(float distance, float step, const Quill::TXML_params& s) {
    const float vmin = float(s.mMoverMinSpeed), vmax = float(s.mMoverMaxSpeed), cap = float(s.mMoverMaxDistance);
    const float divisor = cap / (vmax - vmin);
    for (int frames = 1; frames < 10000; ++frames) {
        if (distance <= vmin)
            return frames;
        distance = std::fabs(distance - step * (std::min(distance, cap) / divisor + vmin));
    }
    return -1;
}

TEST(Items, TheListMakesFindsAndDeletesItemsByKind) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    struct Case {
        char kind;
        int type, storedType;
        bool made;
    } cases[] = {{'f', 0, 0, true},  {'f', 101, 101, true}, {'p', 3, 0, true},   {'p', 2, 2, true},
                 {'d', 7, -1, true}, {'c', 5, -1, true},    {'f', -1, 0, false}, {'x', 0, 0, false}};
    int expectedId = scene->lastObjectId + 1;
    for (const Case& c : cases) {
        const int id = scene->CreateHandObject(c.kind, c.type);
        if (!c.made) {
            EXPECT_EQ(id, -1) << c.kind << c.type;
            continue;
        }
        EXPECT_EQ(id, expectedId++) << c.kind << c.type;
        EXPECT_EQ(scene->GetHandObjectKind(id), c.kind);
        EXPECT_EQ(scene->GetHandObjectType(id), c.storedType) << c.kind << c.type;
        Quill::HandObject* item = scene->FindHandObject(id);
        ASSERT_NE(item, nullptr);
        item->SetUsed();
        EXPECT_EQ(item->IsUsed(), c.kind == 'f' || c.kind == 'p') << "only food and staff are taken over";
    }
    EXPECT_EQ(scene->FindHandObject(9999), nullptr);
    EXPECT_EQ(scene->GetHandObjectKind(9999), 'N');
    EXPECT_EQ(scene->GetHandObjectType(9999), -1);
    scene->DeleteItem(9999);

    // Used and let go: the next tick deletes it, one item per tick.
    const size_t before = scene->items.size();
    for (Quill::HandObject* item : scene->items)
        if (item->IsUsed())
            item->SetDropped();
    game.Ticks(1);
    EXPECT_EQ(scene->items.size(), before - 1);
}

TEST(Items, ADeletedItemsEffectStopsAndNoLongerFollowsIt) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    const int id = scene->CreateHandObject('f', 0);
    Quill::HandObject* item = scene->FindHandObject(id);
    ASSERT_NE(item, nullptr);
    item->SetPosition(300, 200);
    const int key = item->StartEffect(-1);
    const Quill::TParticleManager::sEffect* effect = scene->particles->FindEffect(key);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->followedX, &item->effectX);

    scene->DeleteItem(id);
    EXPECT_EQ(scene->FindHandObject(id), nullptr);
    effect = scene->particles->FindEffect(key);
    if (effect) {
        EXPECT_EQ(effect->followedX, nullptr) << "the effect must not read the deleted item";
    }
    game.Frames(3); // a stale binding would read freed memory here
    EXPECT_EQ(scene->particles->FindEffect(key), nullptr) << "the stopped effect retires";
}

// With the microwave bonus a dish stays hot for its limit; in the last 300
// ticks the hot picture blinks every 15 ticks. Without it no dish is hot.
TEST(Items, AHotDishBlinksThroughItsLastStretchAndCoolsAtItsLimit) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->hasMicrowave = true;
    Quill::HandObject* dish = scene->FindHandObject(scene->CreateHandObject('f', 0));
    ASSERT_NE(dish, nullptr);
    ASSERT_TRUE(dish->hot);
    dish->hotLimit = 1000;
    dish->unplaced = false;
    std::vector<std::pair<int, int>> alphaChanges;
    int coolTick = -1;
    for (int tick = 1; tick <= 1100; ++tick) {
        const int alpha = dish->blinkAlpha;
        const bool wasHot = dish->hot;
        dish->TickFreshness();
        if (dish->blinkAlpha != alpha)
            alphaChanges.push_back({dish->hotTicks, dish->blinkAlpha});
        if (wasHot && !dish->hot)
            coolTick = tick;
    }
    ASSERT_GE(alphaChanges.size(), 4u);
    EXPECT_EQ(alphaChanges[0], (std::pair<int, int>{705, 165}));
    EXPECT_EQ(alphaChanges[1], (std::pair<int, int>{720, 75}));
    EXPECT_EQ(alphaChanges[2], (std::pair<int, int>{735, -15}));
    EXPECT_EQ(alphaChanges[3], (std::pair<int, int>{750, 75}));
    EXPECT_EQ(coolTick, 1000);

    // Served, it keeps its alpha for good.
    Quill::HandObject* served = scene->FindHandObject(scene->CreateHandObject('f', 1));
    served->hotLimit = 1000;
    served->unplaced = false;
    served->StopAging();
    EXPECT_EQ(served->blinkAlpha, 255);
    for (int tick = 0; tick < 1100; ++tick)
        served->TickFreshness();
    EXPECT_EQ(served->blinkAlpha, 255);

    scene->hasMicrowave = false;
    Quill::HandObject* plain = scene->FindHandObject(scene->CreateHandObject('f', 0));
    plain->unplaced = false;
    for (int tick = 0; tick < 2000; ++tick) {
        plain->TickFreshness();
        ASSERT_FALSE(plain->hot) << tick;
    }
}

// A dish laid on the first stove is taken by a click (its layers leave one
// after another) and sent to the second stove, where it lands on its next
// plate after the frames the movers' law gives for the distance.
TEST(Items, ADishTakenFromOneStoveFliesToTheNextAndLandsOnTime) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& settings = *scene->settings;
    ASSERT_NE(scene->managerPos2, nullptr);
    ASSERT_EQ(scene->managerPos2->GetType(), Quill::Device_manager::kStoves);
    auto* first = dynamic_cast<Quill::Stove*>(scene->managerPos2->GetDevice(0));
    auto* second = dynamic_cast<Quill::Stove*>(scene->managerPos2->GetDevice(1));
    ASSERT_TRUE(first && second);
    auto* counter = floortest::InstallKitchen(*scene, 1, new FrameCountingKitchen());
    const int id = scene->CreateHandObject('f', 0);
    first->PutItem(id);
    game.Ticks(2);

    Quill::HandObject* dish = scene->FindHandObject(id);
    ASSERT_NE(dish, nullptr);
    const int cx = int(dish->x) + dish->frameDx + dish->frameWidth / 2;
    const int cy = int(dish->y) + dish->frameDy + dish->frameHeight / 2;
    ASSERT_EQ(scene->FindObjectAt(cx, cy), dish);
    const size_t soundsBefore = game.Sounds().size();
    game.MouseMove(cx, cy);
    game.Ticks(1);
    gametest::ClickLevelAt(game, cx, cy);
    game.Ticks(1);
    EXPECT_EQ(scene->heldItemId, id);
    EXPECT_FALSE(first->HoldsItem(id)) << "taken off its plate";
    EXPECT_EQ(scene->targetDevice, first);
    EXPECT_EQ(CountSound(game, Quill::SFX_Burger_take, soundsBefore), 1);
    const int dt = settings.mFoodAnimDelay;
    EXPECT_EQ(scene->carryDelays, (std::vector<int>{dt, 2 * dt, 3 * dt}));
    const float step = float(settings.mFoodLayerHeight);
    ASSERT_EQ(scene->carryY.size(), 3u);
    EXPECT_FLOAT_EQ(scene->carryY[1], scene->carryY[0] - step);
    EXPECT_FLOAT_EQ(scene->carryY[2], scene->carryY[0] - 2 * step);

    // Sent to the second stove from where the pointer is.
    game.Ticks(60);
    const Quill::sPoint plate = second->GetLandingPoint(0);
    const Quill::sPoint first_ = second->itemPositions.empty() ? Quill::sPoint{} : second->itemPositions.front();
    const float toX = second->x + float(plate.x + first_.x), toY = second->y + float(plate.y + first_.y);
    const int sx = 600, sy = 200;
    floortest::RestPointer(*scene, sx, sy);
    scene->SendHandObjectToDevice(second);
    ASSERT_EQ(scene->heldItemId, -1);
    const Quill::TPointMover& mover = *scene->flightMovers.back();
    EXPECT_FLOAT_EQ(mover.targetX, toX);
    EXPECT_FLOAT_EQ(mover.targetY, toY);
    const float fromX = float(sx - dish->frameWidth / 2 - dish->frameDx);
    const float fromY = float(sy - dish->frameHeight / 2 - dish->frameDy);
    const int sentAt = counter->frames;
    const size_t putBefore = game.Sounds().size();
    ASSERT_TRUE(game.RunUntil([&] { return second->HoldsItem(id); }, 400));
    const int expected = FramesToLand(std::hypot(toX - fromX, toY - fromY), counter->lastStep, settings);
    EXPECT_GT(expected, 3);
    EXPECT_EQ(counter->frames - sentAt, expected) << "landed on the frame the distance gives";
    EXPECT_EQ(CountSound(game, Quill::SFX_Burger_put, putBefore), 1);
    EXPECT_TRUE(scene->flightItemIds.empty());
    game.Frames(1);
    EXPECT_TRUE(scene->flightMovers.empty()) << "the mover outlives its flight";
}

TEST(Items, AShortFlightLandsAtOnceAndASingleFoodLandsBesideTheItemPoint) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    ProbeKitchen* kitchen = floortest::InstallKitchen(*scene, 2);
    Probe* device = kitchen->Add(300, 420);

    // Sent from right over the device's item point.
    const int id = scene->CreateHandObject('f', 0);
    Quill::HandObject* dish = scene->FindHandObject(id);
    dish->frameWidth = 40;
    dish->frameHeight = 20;
    floortest::RestPointer(*scene, 300 + 20 + 2, 420 + 10 + 2);
    scene->heldItemId = id;
    scene->SendHandObjectToDevice(device);
    game.Frames(1);
    EXPECT_EQ(device->received, (std::vector<int>{id})) << "within the bottom speed it arrives on the first frame";

    const int food = scene->CreateHandObject('f', 104);
    scene->heldItemId = food;
    scene->SendHandObjectToDevice(device);
    EXPECT_FLOAT_EQ(scene->flightMovers.back()->targetX, 300 + 14);
    EXPECT_FLOAT_EQ(scene->flightMovers.back()->targetY, 420 - 7);

    // Nothing in the hand: nothing flies.
    const size_t movers = scene->flightMovers.size();
    scene->SendHandObjectToDevice(device);
    EXPECT_EQ(scene->flightMovers.size(), movers);
}

// A dish sent while a staff member is still on the way arrives as a dish,
// and the staff member's flight ends as a staff flight.
TEST(Items, EachFlightArrivesByItsOwnKind) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    ProbeKitchen* kitchen = floortest::InstallKitchen(*scene, 2);
    Probe* post = kitchen->Add(100, 420);
    Probe* plate = kitchen->Add(600, 420);
    post->staffPoints[1] = {40, 60};
    floortest::RestPointer(*scene, 400, 300);

    // The staff member in the hand walks to the stand point of its own type.
    Quill::Staff member;
    member.personType = Quill::Staff::kWoman;
    scene->staff->heldStaff = &member;
    const int worker = scene->CreateHandObject('p', 0);
    scene->heldItemId = worker;
    scene->SendHandObjectToDevice(post);
    ASSERT_EQ(scene->flightStaff, (std::vector<Quill::Staff*>{&member}));
    EXPECT_FLOAT_EQ(scene->flightMovers.back()->targetX, 100 + 40 - member.GetAnchorX());
    EXPECT_FLOAT_EQ(scene->flightMovers.back()->targetY, 420 + 60 - member.GetAnchorY());
    const int dish = scene->CreateHandObject('f', 0);
    scene->heldItemId = dish;
    scene->SendHandObjectToDevice(plate);
    EXPECT_EQ(scene->flightKinds, (std::vector<char>{'p', 'f'}));

    ASSERT_TRUE(game.RunUntil([&] { return scene->flightItemIds.empty(); }, 600));
    EXPECT_EQ(plate->received, (std::vector<int>{dish}));
    EXPECT_TRUE(post->received.empty()) << "a staff member is posted, not put down as an item";
    game.Ticks(2);
    EXPECT_EQ(scene->FindHandObject(worker), nullptr) << "the staff item goes once the walk is handed over";
    EXPECT_NE(scene->FindHandObject(dish), nullptr);
    EXPECT_TRUE(scene->flightStaff.empty());
    scene->staff->heldStaff = nullptr;
}

} // namespace
