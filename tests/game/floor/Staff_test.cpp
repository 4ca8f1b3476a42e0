// The workers of a running level: who starts where, the heroine cooking
// an order at another stove, dispatch, picking a worker up and putting it
// down, the animation cycle and the coffee boost.
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/shell/SoundEffects.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using gametest::GameDriver;
using Quill::Staff;
using Quill::Staff_manager;
using Quill::Stove;
using Quill::Stove_manager;

namespace {

// Story level 1 in play, its banner over, the pointer out of the way.
TGame* StartFloor(GameDriver& game) {
    TGame* scene = gametest::StartStoryLevel(game);
    if (!scene)
        return nullptr;
    gametest::StartPlay(*scene);
    scene->bannerRunning = false;
    game.MouseMove(10, 590);
    game.Ticks(120);
    return scene;
}

Stove_manager& Stoves(TGame& scene) {
    return *dynamic_cast<Stove_manager*>(scene.managerPos2);
}

int Plays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == effect; }));
}

float StandX(const Quill::TDevice& d, const Staff& s) {
    return float(d.GetStaffPointX(s.personType) - s.GetAnchorX()) + d.x;
}
float StandY(const Quill::TDevice& d, const Staff& s) {
    return float(d.GetStaffPointY(s.personType) - s.GetAnchorY()) + d.y;
}

// Takes every worker off the floor (retired, as a move would).
void ClearFloor(TGame& scene) {
    Stove_manager& stoves = Stoves(scene);
    while (!stoves.staff.empty())
        scene.staff->RemoveStaffFromList(stoves.staff.front()->device, &stoves.staff);
    scene.staffCount = 0;
}

} // namespace

TEST(Staff_manager, TheHeroineStartsAtStoveOneWorkingOnHerOwnTimes) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->Level().startPersonnel, "01");
    Stove_manager& stoves = Stoves(*scene);
    ASSERT_EQ(stoves.staff.size(), 1u);
    Staff& hero = *stoves.staff.front();
    Stove& stove = *stoves.GetStove(0);
    EXPECT_TRUE(hero.isHero);
    EXPECT_NE(dynamic_cast<Quill::Hero*>(&hero), nullptr);
    EXPECT_EQ(hero.personType, Staff::kHeroine);
    EXPECT_EQ(hero.device, &stove);
    EXPECT_FLOAT_EQ(hero.x, StandX(stove, hero));
    EXPECT_FLOAT_EQ(hero.y, StandY(stove, hero));
    EXPECT_EQ(hero.drawLayer, stove.drawLayer - 1);
    EXPECT_EQ(stove.progressLimit, game.Registry().settings->heroStoveTimes[0]);
    EXPECT_EQ(scene->staffCount, 1);
    EXPECT_EQ(scene->staff->hiredCount, 1);
    EXPECT_NE(std::find(scene->objectList.begin(), scene->objectList.end(), &hero), scene->objectList.end());
}

TEST(Staff_manager, PlacementCodesPlaceOnlyWhereAnEntryNamesADeviceInUse) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& stoves = Stoves(*scene);
    struct Case {
        const char* code;
        int count;
        std::vector<int> slots; // stove slot of each worker placed, the heroine first
    };
    const Case cases[] = {
        {"0", 1, {}},                 // nobody, not even the heroine
        {"01", 1, {0}},               // the heroine at stove 1
        {"02,01", 2, {1, 0}},         // then a worker at stove 1
        {"01,", 2, {0}},              // a trailing separator names no entry
        {"03", 1, {}},                // stove 3 is not on the floor at level 1
        {"00,31,0x", 3, {}},          // no position 0, no kind 3, no digit x
        {"21", 1, {}},                // order table 1: none stands yet
    };
    for (const Case& c : cases) {
        ClearFloor(*scene);
        scene->staff->AddStartingStaff(c.count, c.code);
        std::vector<int> slots;
        for (const Staff* s : stoves.staff)
            slots.push_back(s->device->deviceIndex);
        EXPECT_EQ(slots, c.slots) << c.code;
        EXPECT_EQ(scene->staffCount, int(c.slots.size())) << c.code;
        if (!stoves.staff.empty())
            EXPECT_TRUE(stoves.staff.front()->isHero) << c.code;
        for (size_t k = 1; k < stoves.staff.size(); ++k)
            EXPECT_FALSE(stoves.staff[k]->isHero) << c.code;
    }
}

TEST(Staff_manager, TheHeroineWalksToAnotherStoveCooksTheOrderAndIsReleased) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& stoves = Stoves(*scene);
    ASSERT_EQ(stoves.staff.size(), 1u);
    Staff& hero = *stoves.staff.front();
    Stove& second = *stoves.GetStove(1);
    ASSERT_NE(&second, nullptr);
    const int limit = game.Registry().settings->heroStoveTimes[0];

    const int ix = int(second.x) + second.icons[0]->offsetX + 30, iy = int(second.y) + second.icons[0]->offsetY + 30;
    ASSERT_TRUE(second.IsOverIcon(ix, iy));
    game.MouseMove(ix, iy);
    game.Ticks(1);
    game.Click(ix, iy);
    game.Ticks(2);
    EXPECT_TRUE(hero.working);
    EXPECT_EQ(hero.device, &second);
    EXPECT_TRUE(hero.IsWalking());

    // Out of the row, along it and back in: while on an approach leg the
    // figure shows the device animation in step with the walk.
    int approachFrames = 0, walkTicks = 0;
    while (!second.busy && walkTicks < 2000) {
        game.Ticks(1);
        ++walkTicks;
        if (hero.body.onApproach && hero.body.facing == Quill::TBody::kApproach) {
            ++approachFrames;
            EXPECT_EQ(hero.body.animFrame, hero.GetApproachFrame());
            EXPECT_EQ(hero.GetAnimState(), Staff::kInOut);
        }
    }
    ASSERT_TRUE(second.busy) << "she never started cooking";
    EXPECT_GT(approachFrames, 2);
    EXPECT_FLOAT_EQ(hero.x, StandX(second, hero));
    EXPECT_FLOAT_EQ(hero.y, StandY(second, hero));
    EXPECT_EQ(second.progressLimit, limit) << "the heroine's own time";
    const int completions = Plays(game, Quill::SFX_Stove_compl);
    game.Ticks(1);
    EXPECT_EQ(hero.GetAnimState(), Staff::kHidden) << "the stove draws its cook";
    int cookTicks = 1;
    while (second.plateItems.empty() && cookTicks < limit + 50) {
        game.Ticks(1);
        ++cookTicks;
    }
    EXPECT_EQ(cookTicks, limit + 1) << "the portion comes on the tick after the limit";
    ASSERT_EQ(second.plateItems.size(), 1u);
    EXPECT_EQ(Plays(game, Quill::SFX_Stove_compl), completions + 1);
    EXPECT_FALSE(hero.working) << "released when the portion is done";
    EXPECT_FALSE(second.busy);
}
