// The pointer on the running floor: which object a press reaches, the drop
// of a dragged dish, the pointer's bounds, right clicks and the kitchen's
// queues.
#include "game/floor/FloorStandIns.h"
#include "game/shell/SoundEffects.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

using floortest::CountSound;
using floortest::Probe;
using floortest::ProbeKitchen;
using floortest::ProbeStoves;
using floortest::StartFloor;
using gametest::GameDriver;

namespace {

// An empty stretch of the level-one floor.
constexpr int kFreeX = 330, kFreeY = 250;

void PressAt(GameDriver& game, int x, int y, int button = 1) {
    game.MouseMove(x, y);
    game.Ticks(1);
    if (gametest::ClickLevelAt(game, x, y, button))
        game.Ticks(1);
}

struct LayerCase {
    const char* what;
    int firstLayer, secondLayer, secondWidth;
    int clicked; // 0 the first probe, 1 the second
};

// Two probes overlap at the point; the second sorts after the first on the
// floor, so the hit test meets the first one first.
const LayerCase kLayers[] = {
    {"equal layers: the first collected", 5, 5, 40, 0},
    {"a higher layer wins", 5, 6, 40, 1},
    {"a higher layer wins when collected first", 6, 5, 40, 0},
    {"an object without width is never hit", 5, 9, 0, 0},
};

TEST(FloorInput, APressReachesTheTopmostPickableObjectUnderIt) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->FindObjectAt(kFreeX, kFreeY), nullptr) << "the probes need an empty stretch of floor";
    for (const LayerCase& c : kLayers) {
        ProbeKitchen* kitchen = floortest::InstallKitchen(*scene, 2);
        Probe* first = kitchen->Add(kFreeX - 20, kFreeY - 10, c.firstLayer);
        Probe* second = kitchen->Add(kFreeX - 10, kFreeY - 10, c.secondLayer);
        second->frameWidth = c.secondWidth;
        second->depthOffset = 1;
        scene->RefreshObjectList();
        PressAt(game, kFreeX, kFreeY);
        EXPECT_EQ(first->clicks, c.clicked == 0 ? 1 : 0) << c.what;
        EXPECT_EQ(second->clicks, c.clicked == 1 ? 1 : 0) << c.what;
    }
}

// A dish pressed on one device and released more than 40 pixels away over
// an empty device is a press there.
TEST(FloorInput, ADishReleasedFarEnoughOverAnEmptyDeviceIsAPressThere) {
    for (int distance : {40, 41}) {
        GameDriver game;
        TGame* scene = StartFloor(game);
        ASSERT_NE(scene, nullptr);
        ProbeKitchen* kitchen = floortest::InstallKitchen(*scene, 2);
        Probe* from = kitchen->Add(kFreeX - 40, kFreeY - 10);
        Probe* onto = kitchen->Add(kFreeX + 1, kFreeY - 10);
        from->acceptsItems = onto->acceptsItems = false;
        scene->RefreshObjectList();
        scene->heldItemId = scene->CreateHandObject('f', 0);
        const int pressX = kFreeX - 35, releaseX = pressX + distance;

        game.MouseMove(pressX, kFreeY);
        game.Ticks(1);
        game.MouseDown(pressX, kFreeY);
        game.Ticks(1);
        ASSERT_EQ(from->clicks, 1);
        game.MouseMove(releaseX, kFreeY);
        game.Ticks(1);
        ASSERT_TRUE(scene->dragged) << "a move with the button down is a drag";
        const size_t sounds = game.Sounds().size();
        game.MouseUp(releaseX, kFreeY);
        game.Ticks(1);
        EXPECT_EQ(onto->clicks, distance > 40 ? 1 : 0) << distance;
        EXPECT_EQ(CountSound(game, Quill::SFX_Food_fly, sounds), distance > 40 ? 1 : 0)
            << "a device that does not take the dish lets it fly back";
        EXPECT_EQ(scene->handMode, 'n');
    }
}

TEST(FloorInput, MovesStayOnTheScreenWhileDragsDoNot) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    struct Case {
        int x, mouseX;
    } moves[] = {{-5, 0}, {900, 800}, {400, 400}, {0, 0}, {800, 800}};
    for (const Case& c : moves) {
        scene->widget->MouseMove(c.x, 300);
        EXPECT_EQ(scene->mouseX, c.mouseX) << c.x;
    }
    scene->widget->MouseDrag(900, 300);
    EXPECT_EQ(scene->dragX, 900);
    scene->widget->MouseDrag(-5, 300);
    EXPECT_EQ(scene->dragX, -5);
}

// A right click on a kitchen device cancels the orders queued there through
// that device's own manager, wherever it stands; on empty floor every
// kitchen's queues are emptied.
TEST(FloorInput, ARightClickCancelsThroughTheClickedDevicesOwnManager) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* left = floortest::InstallKitchen(*scene, 0, new ProbeStoves(Quill::Device_manager::kStoves));
    auto* bottom = floortest::InstallKitchen(*scene, 2, new ProbeStoves(Quill::Device_manager::kStoves));
    ProbeKitchen* right = floortest::InstallKitchen(*scene, 1, Quill::Device_manager::kFoodUpgrades);
    left->Add(500, 500);
    Probe* stove = left->Add(kFreeX - 20, kFreeY - 10);
    bottom->Add(600, 500);
    Probe* station = right->Add(kFreeX + 60, kFreeY - 10);
    scene->RefreshObjectList();

    PressAt(game, kFreeX, kFreeY, 2);
    EXPECT_EQ(left->cancelled, (std::vector<int>{1}));
    EXPECT_TRUE(bottom->cancelled.empty()) << "not the manager at the stoves' usual place";
    EXPECT_EQ(stove->clicks, 0) << "a right click is no press";
    EXPECT_EQ(left->queueClears + bottom->queueClears + right->queueClears, 0);

    PressAt(game, kFreeX + 70, kFreeY, 2);
    EXPECT_TRUE(right->cancelled.empty()) << "a station keeps no orders to cancel";
    EXPECT_EQ(right->queueClears, 1) << "anything else empties every queue";
    EXPECT_EQ(station->clicks, 0);

    PressAt(game, kFreeX, kFreeY + 100, 2);
    EXPECT_EQ(left->queueClears, 2);
    EXPECT_EQ(bottom->queueClears, 2);
    EXPECT_EQ(right->queueClears, 2);
}

// A left press on a busy stove queues an order there; a free one with an
// empty hand becomes the target of what comes next.
TEST(FloorInput, APressOnAStoveQueuesWhenBusyAndTargetsWhenFree) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* kitchen = floortest::InstallKitchen(*scene, 0, new ProbeStoves(Quill::Device_manager::kStoves));
    Probe* idle = kitchen->Add(kFreeX - 60, kFreeY - 10);
    Probe* busy = kitchen->Add(kFreeX - 10, kFreeY - 10);
    busy->busy = true;
    scene->RefreshObjectList();
    PressAt(game, kFreeX, kFreeY);
    EXPECT_EQ(kitchen->queued, (std::vector<int>{1}));
    EXPECT_EQ(busy->clicks, 0) << "a busy device hears no press";
    PressAt(game, kFreeX - 50, kFreeY);
    EXPECT_EQ(scene->targetDevice, idle);
}

TEST(FloorInput, AStaffMemberInTheHandWithNoTargetGoesNowhere) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    const int worker = scene->CreateHandObject('p', 1);
    scene->heldItemId = worker;
    scene->targetDevice = nullptr;
    game.MouseMove(kFreeX, kFreeY);
    game.Ticks(1);
    game.MouseDown(kFreeX, kFreeY);
    game.MouseMove(kFreeX + 80, kFreeY);
    game.Ticks(1);
    game.MouseUp(kFreeX + 80, kFreeY);
    game.Ticks(2);
    EXPECT_EQ(scene->heldItemId, worker);
    EXPECT_TRUE(scene->flightItemIds.empty());
}

// Finishing all work walks every kitchen, whatever its position: busy
// devices on the floor complete on their next tick, the rest stay.
TEST(FloorInput, CompletingAllWorkFinishesEveryBusyKitchenDevice) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->resultState = 'p'; // held as a dialog holds it
    scene->stopped = true;
    ProbeKitchen* left = floortest::InstallKitchen(*scene, 0, Quill::Device_manager::kSingleFoodMakers);
    auto* right = floortest::InstallKitchen(*scene, 1, new ProbeStoves(Quill::Device_manager::kStoves));
    Probe* working = left->Add(10, 10);
    Probe* hidden = right->Add(20, 10);
    Probe* idle = right->Add(30, 10);
    for (Probe* p : {working, hidden, idle}) {
        p->progress = 3;
        p->progressLimit = 50;
        p->busy = true;
    }
    hidden->pickable = false;
    idle->busy = false;
    scene->CompleteAllWork();
    EXPECT_EQ(working->progress, 50);
    EXPECT_EQ(hidden->progress, 3);
    EXPECT_EQ(idle->progress, 3);
    EXPECT_EQ(left->queueClears, 1);
    EXPECT_EQ(right->queueClears, 1);
}

} // namespace
