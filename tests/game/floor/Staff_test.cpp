// The workers of a running level: who starts where, the heroine cooking
// an order at another stove, dispatch, picking a worker up and putting it
// down, the animation cycle and the coffee boost.
#include "game/customers/Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/SoundEffects.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using floortest::StartFloor;
using gametest::GameDriver;
using Quill::Staff;
using Quill::Staff_manager;
using Quill::Stove;
using Quill::Stove_manager;

namespace {

Stove_manager& Stoves(TGame& scene) {
    return *dynamic_cast<Stove_manager*>(scene.managerPos2);
}

int StaffPlays(const GameDriver& game, int effect) {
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

// The heroine made at a device switches it to her own work times: an order
// table to her take time, a single food maker to her making time.
TEST(Staff_manager, TheHeroineMadeAtATableOrAMakerWorksItOnHerOwnTimes) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Staff_manager& manager = *scene->staff;
    Quill::TXML_params& settings = *game.Registry().settings;
    settings.mSingleMakerTimes[0] = 200;
    settings.heroSingleMakerTimes[0] = 77;
    Quill::sLevel& level = settings.levels[0];
    level.managerCodesA[3] = level.managerCodesB[3] = 11100; // makers on the right
    level.singleTypes = {0, 1, 2};
    Quill::SingleFoodMaker_Manager makers;
    makers.SetPosition(1);
    makers.Init();
    ASSERT_FALSE(makers.makers.empty());
    Quill::SingleFoodMaker& maker = *makers.makers[0];
    maker.SetStaffWorkTime();
    ASSERT_GE(scene->articles->tables.size(), 1u);
    Quill::Article& table = *scene->articles->tables[0];
    const size_t step = size_t(manager.level - 1);

    ClearFloor(*scene);
    ASSERT_FALSE(manager.heroCreated);
    ASSERT_EQ(table.workTime, settings.mFoodTakeTimes[step]);
    ASSERT_NE(settings.mFoodTakeTimes[step], settings.heroFoodTakeTimes[step]);
    Staff* hero = manager.AddStaff(&table, &scene->articles->staff);
    ASSERT_TRUE(hero && hero->isHero);
    EXPECT_EQ(table.workTime, settings.heroFoodTakeTimes[step]);

    manager.RemoveStaffFromList(&table, &scene->articles->staff);
    ASSERT_EQ(maker.progressLimit, 200);
    hero = manager.AddStaff(&maker, &makers.staff);
    ASSERT_TRUE(hero && hero->isHero);
    EXPECT_EQ(maker.progressLimit, 77);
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
        {"0", 1, {}},         // nobody, not even the heroine
        {"01", 1, {0}},       // the heroine at stove 1
        {"02,01", 2, {1, 0}}, // then a worker at stove 1
        {"01,", 2, {0}},      // a trailing separator names no entry
        {"03", 1, {}},        // stove 3 is not on the floor at level 1
        {"00,31,0x", 3, {}},  // no position 0, no kind 3, no digit x
        {"24", 1, {}},        // order table 4: the counter has three
    };
    for (const Case& c : cases) {
        ClearFloor(*scene);
        scene->staff->AddStartingStaff(c.count, c.code);
        std::vector<int> slots;
        for (const Staff* s : stoves.staff)
            slots.push_back(s->device->deviceIndex);
        EXPECT_EQ(slots, c.slots) << c.code;
        EXPECT_EQ(scene->staffCount, int(c.slots.size())) << c.code;
        if (!stoves.staff.empty()) {
            EXPECT_TRUE(stoves.staff.front()->isHero) << c.code;
        }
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
    gametest::ClickLevelAt(game, ix, iy);
    game.Ticks(2);
    EXPECT_TRUE(hero.working);
    EXPECT_EQ(hero.device, &second);
    EXPECT_TRUE(hero.IsWalking());

    // Out of the row, along it and back in: while on an approach leg the
    // figure shows the device animation in step with the walk.
    // The frame is taken from where she stands before the frame's step.
    int approachFrames = 0, walkTicks = 0;
    std::set<int> shown;
    while (!second.busy && walkTicks < 2000) {
        const bool wasOnApproach = hero.body.onApproach && hero.body.facing == Quill::TBody::kApproach;
        const int expected = hero.GetApproachFrame();
        game.Frames(1);
        ++walkTicks;
        if (wasOnApproach && hero.body.onApproach) {
            ++approachFrames;
            shown.insert(hero.body.animFrame);
            EXPECT_EQ(hero.body.animFrame, expected);
            EXPECT_EQ(hero.GetAnimState(), Staff::kInOut);
        }
    }
    EXPECT_GE(shown.size(), 3u) << "the in-and-out cels advance with the walk";
    ASSERT_TRUE(second.busy) << "she never started cooking";
    EXPECT_GT(approachFrames, 2);
    EXPECT_FLOAT_EQ(hero.x, StandX(second, hero));
    EXPECT_FLOAT_EQ(hero.y, StandY(second, hero));
    EXPECT_EQ(second.progressLimit, limit) << "the heroine's own time";
    const int completions = StaffPlays(game, Quill::SFX_Stove_compl);
    game.Ticks(1);
    EXPECT_EQ(hero.GetAnimState(), Staff::kHidden) << "the stove draws its cook";
    int cookTicks = 1;
    while (second.plateItems.empty() && cookTicks < limit + 50) {
        game.Ticks(1);
        ++cookTicks;
    }
    EXPECT_EQ(cookTicks, limit + 1) << "the portion comes on the tick after the limit";
    ASSERT_EQ(second.plateItems.size(), 1u);
    EXPECT_EQ(StaffPlays(game, Quill::SFX_Stove_compl), completions + 1);
    EXPECT_FALSE(hero.working) << "released when the portion is done";
    EXPECT_FALSE(second.busy);
}

namespace {

// A point of the worker that the floor's hit test gives to the worker;
// (-1, -1) when the device in front covers all of it.
std::pair<int, int> PointOn(TGame& scene, Staff& member) {
    const int cx = int(member.x) + member.frameDx + member.frameWidth / 2;
    for (int y = int(member.y) + member.frameDy; y < int(member.y) + member.frameDy + member.frameHeight; ++y)
        if (scene.FindObjectAt(cx, y) == &member)
            return {cx, y};
    return {-1, -1};
}

} // namespace

TEST(Staff_manager, APickedUpWorkerIsPutDownAtAStoveOrGoesBackWhereItCameFrom) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& stoves = Stoves(*scene);
    Staff& hero = *stoves.staff.front();
    Stove& first = *stoves.GetStove(0);
    Stove& second = *stoves.GetStove(1);

    const auto [hx, hy] = PointOn(*scene, hero);
    ASSERT_NE(hx, -1) << "some of her shows above the stove";
    game.MouseMove(hx, hy);
    game.Ticks(2);
    gametest::ClickLevelAt(game, hx, hy);
    game.Ticks(2);
    EXPECT_EQ(StaffPlays(game, Quill::SFX_Staff_2_select), 1);
    EXPECT_TRUE(hero.pickedUp);
    EXPECT_FALSE(hero.pickable);
    EXPECT_TRUE(scene->IsHoldingStaff());
    EXPECT_EQ(scene->staff->heldStaff, &hero);
    EXPECT_EQ(first.personType, Staff::kHeroine);
    EXPECT_EQ(scene->targetDevice, &first) << "where she goes back to";

    // Put down at the other stove: the same kind of place keeps the worker.
    game.MouseMove(int(second.x) + 10, int(second.y) + 20);
    game.Ticks(2);
    gametest::ClickLevelAt(game, int(second.x) + 10, int(second.y) + 20);
    ASSERT_TRUE(game.RunUntil([&] { return !hero.pickedUp; }, 600));
    EXPECT_EQ(stoves.staff.size(), 1u);
    EXPECT_EQ(stoves.staff.front(), &hero);
    EXPECT_EQ(hero.device, &second);
    EXPECT_FLOAT_EQ(hero.x, StandX(second, hero));
    EXPECT_FLOAT_EQ(hero.y, StandY(second, hero));
    EXPECT_TRUE(hero.pickable);
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_EQ(scene->staff->heldStaff, nullptr);
    EXPECT_GE(StaffPlays(game, Quill::SFX_Staff_2_deselect), 1);

    // Taken up again and dropped on the bare floor: she walks back to the
    // stove she was taken from.
    const auto [sx, sy] = PointOn(*scene, hero);
    ASSERT_NE(sx, -1);
    game.MouseMove(sx, sy);
    game.Ticks(2);
    gametest::ClickLevelAt(game, sx, sy);
    game.Ticks(2);
    ASSERT_TRUE(hero.pickedUp);
    // A spot of bare floor between the customer tables.
    int bareX = -1, bareY = -1;
    for (int y = 140; y < 230 && bareX == -1; y += 6)
        for (int x = 230; x < 560 && bareX == -1; x += 6)
            if (!scene->FindObjectAt(x, y))
                bareX = x, bareY = y;
    ASSERT_NE(bareX, -1);
    game.MouseMove(bareX, bareY);
    game.Ticks(2);
    gametest::ClickLevelAt(game, bareX, bareY);
    ASSERT_TRUE(game.RunUntil([&] { return !hero.pickedUp; }, 600));
    EXPECT_EQ(hero.device, &second);
    EXPECT_EQ(scene->heldItemId, -1);

    // While anything flies a click on a worker is ignored.
    scene->flightTargets.push_back(&first);
    hero.OnMouseDown();
    scene->flightTargets.pop_back();
    EXPECT_FALSE(hero.pickedUp);

    // Put down where another worker stands and the flight went there too:
    // she goes back to the stove she was taken from, visible again.
    first.personType = Staff::kMan;
    Staff* man = scene->staff->AddStaff(&first, &stoves.staff);
    ASSERT_NE(man, nullptr);
    EXPECT_FALSE(man->isHero);
    EXPECT_EQ(man->personType, Staff::kMan);
    scene->heldItemId = scene->CreateHandObject('p', hero.personType);
    scene->staff->heldStaff = &hero;
    scene->staff->HideStaffAtDevice(&second);
    ASSERT_TRUE(hero.pickedUp);
    scene->targetDevice = &first;
    scene->staff->AssignCarriedStaff(&first);
    EXPECT_FALSE(hero.pickedUp);
    EXPECT_TRUE(hero.pickable);
    EXPECT_EQ(hero.device, &second);
    EXPECT_EQ(scene->staff->heldStaff, nullptr);
    EXPECT_EQ(scene->heldItemId, -1);

    // A worker in the hand shows its standing picture and its glow.
    const int id = scene->CreateHandObject('p', Staff::kMan);
    const Quill::HandObject* item = scene->FindHandObject(id);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->pictures.size(), 1u);
    EXPECT_NE(item->pictures.front().Get(), nullptr);
    EXPECT_NE(item->glowPicture.Get(), nullptr);

    // Taking a dish: the last portion clears the caller's id; an id that
    // names nothing leaves the worker holding nothing.
    const int dish = scene->CreateHandObject('f', 1);
    int taken = dish;
    EXPECT_NE(hero.TakeItem(taken), nullptr);
    EXPECT_EQ(taken, -1);
    EXPECT_EQ(hero.heldItem, dish);
    int none = 987654;
    EXPECT_EQ(hero.TakeItem(none), nullptr);
    EXPECT_EQ(none, -1);
    EXPECT_EQ(hero.heldItem, -1);
}

TEST(Staff_manager, PersonTypesComeWithoutRepeatAndTheNearestIdleWorkerIsSent) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Staff_manager& manager = *scene->staff;
    std::set<int> drawn;
    for (int k = 0; k < 3; ++k)
        drawn.insert(manager.TakePersonType());
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    const int fourth = manager.TakePersonType();
    EXPECT_TRUE(fourth >= 0 && fourth <= 2);
    EXPECT_EQ(manager.personTypePool.size(), 2u);

    // The heroine at stove 1 and a drawn worker at stove 2: each stove gets
    // the one standing nearest.
    Stove_manager& stoves = Stoves(*scene);
    Stove& first = *stoves.GetStove(0);
    Stove& second = *stoves.GetStove(1);
    second.personType = -1;
    Staff* other = manager.AddStaff(&second, &stoves.staff);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->personType, Staff::kHeroine);
    EXPECT_EQ(other->deviceIndex, 1) << "one past the highest number in the list";
    Staff* hero = stoves.staff.front();
    EXPECT_EQ(manager.SendStaffToDevice(&second), other);
    EXPECT_TRUE(other->working);
    EXPECT_EQ(manager.SendStaffToDevice(&first), hero);
    EXPECT_EQ(manager.SendStaffToDevice(&first), nullptr) << "nobody idle is left";
    manager.ReleaseStaffAtDevice(&first);
    EXPECT_FALSE(hero->working);
    EXPECT_TRUE(other->working);
}

TEST(Staff_manager, CoffeeFreePlacesHirePricesAndSavedRelaxStaff) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    Staff_manager& manager = *scene->staff;
    Stove_manager& stoves = Stoves(*scene);
    Staff& hero = *stoves.staff.front();
    Stove& second = *stoves.GetStove(1);

    // Two stoves and three order tables on the floor, one worker: four free
    // places; a second worker at the stove takes one.
    EXPECT_EQ(manager.CountFreePlaces(), 4);
    second.personType = Staff::kWoman;
    Staff* woman = manager.AddStaff(&second, &stoves.staff);
    EXPECT_EQ(manager.CountFreePlaces(), 3);
    manager.hiresInProgress = 1;
    EXPECT_EQ(manager.CountPlacesForHire(), 2) << "a paid hire takes its place already";
    manager.hiresInProgress = 0;

    settings.mStaffHirePrices = {100, 200};
    manager.hiredCount = 1;
    EXPECT_EQ(manager.GetHirePrice(), 200);
    manager.hiredCount = 2;
    EXPECT_EQ(manager.GetHirePrice(), 0);

    manager.SetCoffeeBoost(true);
    for (const Staff* s : {&hero, woman}) {
        EXPECT_FLOAT_EQ(s->body.speed, float(settings.mStaffBonusSpeed));
        EXPECT_EQ(s->actionDelay, settings.mArticleActionBonusDelay);
        EXPECT_TRUE(s->coffeeIconPlaying);
    }
    hero.WalkToDevice(&second);
    EXPECT_FLOAT_EQ(hero.body.speed, float(settings.heroSpeedBonus)) << "her own bonus speed from her next walk";
    for (const Quill::Article* table : scene->articles->tables)
        EXPECT_EQ(table->workTime, settings.mFoodTakeBonusTime) << "the counter works on the coffee time";
    manager.SetCoffeeBoost(false);
    EXPECT_FLOAT_EQ(woman->body.speed, float(settings.mStaffSpeeds[0]));
    EXPECT_EQ(woman->actionDelay, settings.mArticleActionDelay);
    for (const Quill::Article* table : scene->articles->tables)
        EXPECT_EQ(table->workTime, settings.mFoodTakeTimes[0]) << "and back on the staff level's";

    // Relax: the saved stove key places the heroine there; with nothing
    // saved, the relax start staff.
    Quill::Levels_Manager::Get()->SetMode(2);
    ClearFloor(*scene);
    GamePlay::Profile::Get()->SetInt(L"RStove_Personnels_2", 1);
    manager.LoadSavedStaff();
    ASSERT_EQ(stoves.staff.size(), 1u);
    EXPECT_TRUE(stoves.staff.front()->isHero);
    EXPECT_EQ(stoves.staff.front()->device, &second);
    EXPECT_EQ(scene->staffCount, 1);
    ClearFloor(*scene);
    GamePlay::Profile::Get()->SetInt(L"RStove_Personnels_2", 0);
    scene->relaxStartStaff.stoves = 2;
    manager.LoadSavedStaff();
    EXPECT_EQ(stoves.staff.size(), 2u);
    EXPECT_EQ(scene->staffCount, 2);
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(Staff, TheAnimationStateAndCycleFollowTheFigure) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& stoves = Stoves(*scene);
    Staff& hero = *stoves.staff.front();

    // A standing figure rests 10 calls, starts a cycle on the 11th and
    // shows each cel for 10 calls.
    hero.ResetCycle();
    for (int k = 0; k < 10; ++k)
        hero.UpdateF(1.0f);
    EXPECT_FALSE(hero.animating);
    hero.UpdateF(1.0f);
    EXPECT_TRUE(hero.animating);
    EXPECT_EQ(hero.body.animFrame, 0);
    int calls = 0;
    while (hero.body.animFrame == 0 && calls < 50) {
        hero.UpdateF(1.0f);
        ++calls;
    }
    EXPECT_EQ(calls, 9) << "the ticks pass 6 x 5/3 on the 10th";

    struct StateCase {
        const char* what;
        int facing;
        bool working, highlighted, goals, onApproach;
        int mode;
        std::vector<int> values;
        int state;
    };
    const StateCase cases[] = {
        {"idle", 27, false, false, false, false, 36, {}, Staff::kStanding},
        {"hovered greets", 27, false, true, false, false, 36, {}, Staff::kGreet},
        {"joy even hovered", 27, false, true, true, false, 36, {}, Staff::kJoy},
        {"working at a stove", 27, true, false, false, false, 36, {}, Staff::kHidden},
        {"arrived at a table from behind", 20, false, false, false, false, 30, {12}, Staff::kBack},
        {"arrived, mode 32", 20, false, false, false, false, 32, {}, Staff::kBack},
        {"arrived, mode 34", 20, false, false, false, false, 34, {12}, Staff::kStanding},
        {"on the approach", 20, false, false, false, true, 28, {0}, Staff::kInOut},
        {"walking up", 3, false, false, false, false, 36, {}, Staff::kWalkUp},
        {"facing 21", 21, false, false, false, false, 36, {}, Staff::kHidden},
    };
    for (const StateCase& c : cases) {
        hero.body.facing = c.facing;
        hero.working = c.working;
        hero.highlighted = c.highlighted;
        scene->goalsReached = c.goals;
        hero.body.onApproach = c.onApproach;
        hero.body.approachMode = c.mode;
        hero.body.approachValues = c.values;
        EXPECT_EQ(hero.GetAnimState(), c.state) << c.what;
    }
    hero.body.facing = 3;
    hero.heldItem = 0;
    EXPECT_EQ(hero.GetAnimState(), 5) << "carrying up";
    EXPECT_EQ(hero.GetCarryState(), 5);
    hero.heldItem = -1;
    scene->goalsReached = false;
    hero.highlighted = hero.working = false;

    // Modes 34 and 35 point past the device animations: the standing
    // picture is drawn.
    hero.body.approachMode = 34;
    EXPECT_EQ(hero.SelectAnimation(Staff::kInOut), hero.standPicture.Get());
    hero.body.approachMode = 36;
    EXPECT_EQ(hero.SelectAnimation(Staff::kHidden), nullptr);
    EXPECT_EQ(hero.frameWidth, 0);
    EXPECT_FALSE(hero.SelectAnimation(Staff::kWalkLeft) == nullptr);
    EXPECT_TRUE(hero.mirrored);
    hero.mirrored = false;

    // A level 1 man's food-upgrade walk-in has the grid the game fixes; at
    // level 3 the settings' grid.
    Stove& second = *stoves.GetStove(1);
    second.personType = Staff::kMan;
    Staff& man = *scene->staff->AddStaff(&second, &stoves.staff);
    ASSERT_NE(man.deviceAnims[4].Get(), nullptr);
    EXPECT_EQ(man.deviceAnims[4].Get()->GetRows(), 3);
    EXPECT_EQ(man.deviceAnims[4].Get()->GetCols(), 5);
    man.LoadAnimations(3);
    const Quill::sGrid in3 = game.Registry().settings->mInOutFrameGrids[Quill::InOutDevice::FoodUpgrade][0][2][0];
    EXPECT_EQ(man.deviceAnims[4].Get()->GetRows(), in3.rows);
    EXPECT_EQ(man.deviceAnims[4].Get()->GetCols(), in3.cols);
    ASSERT_NE(hero.walkPictures[Staff::kSlotRight].Get(), nullptr);
    EXPECT_EQ(hero.walkPictures[Staff::kSlotRight].Get()->GetRows(), 4) << "her walk to the right is 4 x 4";

    // Half way along a 12-cel approach the figure shows cel 5; a leg of no
    // length shows the first.
    man.deviceAnims[0].Get()->SetRows(3);
    man.deviceAnims[0].Get()->SetCols(4);
    man.body.approachMode = 28;
    man.body.approachValues = {0};
    man.body.approachX = {man.x + 10};
    man.body.approachY = {man.y};
    man.body.approachLengths = {20};
    EXPECT_EQ(man.GetApproachFrame(), 5);
    man.body.approachLengths = {0};
    EXPECT_EQ(man.GetApproachFrame(), 0);

    // A level with no pictures: each missing one is named in the log and
    // the figure draws nothing, standing or on its way in.
    man.LoadAnimations(4);
    EXPECT_EQ(man.standPicture.Get(), nullptr);
    EXPECT_EQ(man.deviceAnims.size(), size_t(Staff::kDeviceAnims));
    EXPECT_NE(game.Log().find("missing figure picture data/staff_man_4/b_stand"), std::string::npos);
    man.body.approachLengths = {20};
    EXPECT_EQ(man.GetApproachFrame(), 0);
    man.body.onApproach = true;
    man.body.facing = 20;
    game.Frames(2);
    man.body.onApproach = false;
    man.body.approachX.clear();
    man.body.approachY.clear();
    game.Frames(2);
}

TEST(Staff, TheFourFiguresStandWalkAndGreetInOneStyle) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& stoves = Stoves(*scene);
    Stove& stove = *stoves.GetStove(1);
    ClearFloor(*scene);
    // Columns: the heroine, the man at level 1, the woman at 2, the blonde
    // at 3; rows: standing, walking right, greeting.
    const int types[4] = {Staff::kHeroine, Staff::kMan, Staff::kWoman, Staff::kBlonde};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row) {
            Staff* s = types[column] == Staff::kHeroine ? new Quill::Hero() : new Staff();
            s->personType = types[column];
            s->isHero = types[column] == Staff::kHeroine;
            scene->staff->level = column == 0 ? 1 : column;
            s->Init(Staff_manager::NextIndex(stoves.staff), &stove);
            stoves.staff.push_back(s);
            s->x = float(150 + column * 150);
            s->y = float(90 + row * 115);
            s->body.animFrame = 3;
            if (row == 1) {
                s->body.facing = Staff::kWalkRight;
                s->body.walking = true;
            } else if (row == 2) {
                s->greeting = true;
            }
        }
    scene->staff->level = 1;
    scene->resultState = 'p'; // held as a dialog holds it
    scene->stopped = true;    // the figures hold their frame
    gametest::EmptyStreet(*scene);
    scene->RefreshObjectList();
    game.Frames(2);
    EXPECT_TRUE(game.MatchesGolden("staff_figures"));
}

namespace {

// An order table standing on the floor, with a stand point for each
// person type; a busy table takes nothing more.
class ProbeTable : public Quill::TDevice {
public:
    ProbeTable(float px, float py) {
        SetZoneSize(kOrderTable);
        x = px;
        y = py;
        drawLayer = 40;
        for (auto& point : staffPoints)
            point = {30, 20};
    }
    bool CanAccept() override { return !busy; }
    bool busy = false;
};

} // namespace

TEST(Staff_manager, OrderTablesTakeWorkersByCodeAndAMoveToAnotherKindMakesANewOne) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Stove_manager& stoves = Stoves(*scene);
    Staff_manager& manager = *scene->staff;
    ASSERT_GE(scene->articles->tables.size(), 2u);
    Quill::TDevice& tableA = *scene->articles->tables[0];
    Quill::TDevice& tableB = *scene->articles->tables[1];
    std::vector<Staff*>& atTables = scene->articles->staff;

    ClearFloor(*scene);
    manager.AddStartingStaff(2, "01,22");
    ASSERT_EQ(stoves.staff.size(), 1u);
    EXPECT_TRUE(stoves.staff.front()->isHero);
    ASSERT_EQ(atTables.size(), 1u);
    EXPECT_FALSE(atTables.front()->isHero);
    EXPECT_EQ(atTables.front()->device, &tableB);
    EXPECT_FLOAT_EQ(atTables.front()->x, StandX(tableB, *atTables.front()));
    EXPECT_EQ(atTables.front()->drawLayer, tableB.drawLayer - 1);
    // Two stoves and three tables, two workers: three free places.
    EXPECT_EQ(manager.CountFreePlaces(), 3);
    EXPECT_EQ(scene->articles->FindFreeArticle(), &tableA);

    // The heroine put down at the taken table 2 with her flight gone to
    // table 1: she is retired from the stove and made anew at table 1.
    Staff* hero = stoves.staff.front();
    scene->heldItemId = scene->CreateHandObject('p', hero->personType);
    manager.heldStaff = hero;
    manager.HideStaffAtDevice(hero->device);
    scene->targetDevice = &tableA;
    manager.AssignCarriedStaff(&tableB);
    EXPECT_TRUE(stoves.staff.empty());
    ASSERT_EQ(atTables.size(), 2u);
    Staff* newHero = atTables.back();
    EXPECT_NE(newHero, hero);
    EXPECT_TRUE(newHero->isHero);
    EXPECT_EQ(newHero->device, &tableA);
    EXPECT_EQ(newHero->deviceIndex, atTables.front()->deviceIndex + 1);
    EXPECT_TRUE(manager.heroCreated);
    ASSERT_FALSE(manager.retired.empty());
    EXPECT_EQ(manager.retired.back().get(), hero);
    EXPECT_EQ(manager.CountFreePlaces(), 3) << "still two workers";

    // Automatic placement fills the kitchen first: stove 1 takes the next.
    manager.AddStartingStaff(1, "");
    ASSERT_EQ(stoves.staff.size(), 1u);
    EXPECT_EQ(stoves.staff.front()->device, stoves.GetStove(0));
    EXPECT_FALSE(stoves.staff.front()->isHero);
}

TEST(Staff_manager, AWorkerWhoseBusyTableHasTheAskingNumberGoesBeforeANearerOne) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Staff_manager& manager = *scene->staff;
    // Tables 1 and 2 far apart; the order asking stands beside table 1 and
    // carries the number of the case.
    ProbeTable near(200, 200), far(600, 200), order(240, 200);
    near.deviceIndex = 0;
    far.deviceIndex = 1;
    std::vector<Staff*>& atTables = scene->articles->staff;
    ClearFloor(*scene);
    Staff* atNear = manager.AddStaff(&near, &atTables);
    Staff* atFar = manager.AddStaff(&far, &atTables);
    ASSERT_EQ(atTables, (std::vector<Staff*>{atNear, atFar}));

    struct Case {
        const char* what;
        bool nearBusy, farBusy;
        int asking;
        Staff* sent;
    };
    const Case cases[] = {
        {"both free: the nearest", false, false, 1, atNear},
        {"table 2 busy, asked as 2: its worker, farther and later in the list", false, true, 1, atFar},
        {"table 1 busy, asked as 2: its worker stays, the free one comes", true, false, 1, atFar},
        {"table 2 busy, asked as 1: its worker stays", false, true, 0, atNear},
        {"both busy, asked as 1: table 1's worker", true, true, 0, atNear},
        {"both busy, asked as 3: nobody", true, true, 2, nullptr},
    };
    for (const Case& c : cases) {
        for (auto [worker, table] : {std::pair{atNear, &near}, std::pair{atFar, &far}}) {
            worker->PlaceAtDevice(table);
            worker->working = worker->body.walking = false;
            worker->body.pathX.clear();
            worker->body.pathY.clear();
        }
        near.busy = c.nearBusy;
        far.busy = c.farBusy;
        order.deviceIndex = c.asking;
        Staff* sent = manager.SendStaffToDevice(&order);
        EXPECT_EQ(sent, c.sent) << c.what;
        if (sent) {
            EXPECT_TRUE(sent->working) << c.what;
            EXPECT_TRUE(sent->body.walking) << c.what;
            EXPECT_EQ(sent->device, &order) << c.what;
        }
    }
    // The workers leave the probe tables before these go.
    for (Staff* member : atTables)
        member->device = nullptr;
}

TEST(Staff, AnItemCarriedUpIsDrawnBehindTheBodyAndCarriedDownInFront) {
    // Test pictures of one colour: every cel of the heroine's carrying walks
    // is body-coloured; the single food (type 101) is a bar wider than any
    // cel, so part of it shows beside the body whichever way it is drawn.
    constexpr uint32_t kBody = 0xD02020, kItem = 0x2040E0;
    GameDriver game;
    game.WriteDataFile("data/hero/walk_food_r.png", gametest::SolidPng(480, 480, kBody));
    game.WriteDataFile("data/hero/walk_b.png", gametest::SolidPng(480, 480, kBody));
    game.WriteDataFile("data/singlefoodmaker/sfood_2.png", gametest::SolidPng(600, 8, kItem));
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Staff& hero = *Stoves(*scene).staff.front();
    hero.x = 300;
    hero.y = 200;
    hero.depthOffset = 5000; // over the rest of the floor
    hero.heldItem = scene->CreateHandObject('f', 101);
    hero.body.walking = true;
    scene->resultState = 'p'; // held as a dialog holds it
    scene->stopped = true;    // she holds her place and frame
    scene->RefreshObjectList();

    struct Case {
        const char* what;
        int facing;
        uint32_t atHand;
    };
    const Case cases[] = {
        {"walking up, away from the viewer", Staff::kWalkUp, kBody},
        {"walking down, toward the viewer", Staff::kWalkDown, kItem},
    };
    for (const Case& c : cases) {
        hero.body.facing = c.facing;
        const int state = hero.GetAnimState();
        ASSERT_NE(hero.SelectAnimation(state), nullptr) << c.what;
        const Quill::sPoint h = hero.GetSingleFoodHandPoint(state);
        const int handX = int(float(hero.frameDx) + hero.x + float(h.x) * hero.scale);
        const int handY = int(float(hero.frameDy) + hero.y + float(h.y) * hero.scale);
        const int bodyRight = int(hero.x + float(480 / hero.columns) * hero.scale);
        ASSERT_GT(handX, int(hero.x)) << c.what;
        ASSERT_LT(handX, bodyRight - 2) << c.what;
        ASSERT_LT(bodyRight + 4, handX + 300) << c.what;
        const int bodyBottom = int(hero.y + float(480 / hero.rows) * hero.scale);
        ASSERT_GT(handY, int(hero.y) + 8) << c.what;
        ASSERT_LT(handY, bodyBottom) << c.what;
        game.Frames(2);
        const gametest::Screenshot shot = game.TakeScreenshot();
        EXPECT_EQ(shot.At(handX, handY), c.atHand) << c.what;
        EXPECT_EQ(shot.At(bodyRight + 4, handY), kItem) << c.what << ": the item is drawn";
        EXPECT_EQ(shot.At(handX, int(hero.y) + 2), kBody) << c.what << ": the body is drawn";
    }
}

// A worker carries a layered dish packed as the order table packed it: the
// last cel of the wrap's front (the big wrap above type 3) drawn over the
// dish at seven tenths of its size, its top-left corner at the hand point
// less half the dish picture, moved by the wrap offset, all scaled about
// the hand point.
TEST(Staff, ALayeredDishIsCarriedInTheLastCelOfItsWrapAtTheHand) {
    constexpr uint32_t kBody = 0xD02020, kOpen = 0x808080, kClosed = 0x20C040, kBigClosed = 0xE0C020;
    // Boxes of 4 x 2 cels of 20 x 20: only the last cel has its own colour.
    const auto box = [](uint32_t closed) {
        return gametest::PicturePng(80, 40, [=](int x, int y) { return x >= 60 && y >= 20 ? closed : kOpen; });
    };
    GameDriver game;
    game.WriteDataFile("data/hero/walk_food_r.png", gametest::SolidPng(480, 480, kBody));
    game.WriteDataFile("data/articles/other_t.png", box(kClosed));
    game.WriteDataFile("data/articles/special_t.png", box(kBigClosed));
    for (const char* meat : {"4", "6"}) // types 3 and 5
        game.WriteDataFile(std::string("data/foods/meat/foods_") + meat + ".png", gametest::SolidPng(20, 4, kOpen));
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Staff& hero = *Stoves(*scene).staff.front();
    hero.x = 300;
    hero.y = 200;
    hero.depthOffset = 5000;
    hero.body.walking = true;
    hero.body.facing = Staff::kWalkDown;
    scene->resultState = 'p';
    scene->stopped = true;
    const Quill::TXML_params& settings = *game.Registry().settings;

    struct Case {
        int type;
        uint32_t closed;
    };
    for (const Case c : {Case{3, kClosed}, Case{5, kBigClosed}}) {
        SCOPED_TRACE(c.type);
        hero.heldItem = scene->CreateHandObject('f', c.type);
        scene->RefreshObjectList();
        const Quill::HandObject* dish = scene->FindHandObject(hero.heldItem);
        ASSERT_TRUE(dish && !dish->pictures.empty() && dish->pictures.front().Get());
        const Quill::QuillImage& food = *dish->pictures.front().Get();
        const int state = hero.GetAnimState();
        ASSERT_NE(hero.SelectAnimation(state), nullptr);
        const Quill::sPoint h = hero.GetHandPoint(state);
        // Seven tenths of each length, as the carrier scales them.
        const auto scaled = [](int length) { return int(float(length) * 0.7f); };
        const int left = int(float(hero.frameDx) + hero.x + float(h.x) * hero.scale) +
                         scaled(settings.mFoodBoxDX - food.GetWidth() / std::max(food.GetCols(), 1) / 2);
        const int top = int(float(hero.frameDy) + hero.y + float(h.y) * hero.scale) +
                        scaled(settings.mFoodBoxDY - food.GetHeight() / std::max(food.GetRows(), 1) / 2);
        const int side = scaled(20);
        game.Frames(2);
        const gametest::Screenshot shot = game.TakeScreenshot();
        EXPECT_EQ(shot.At(left + 1, top + 1), c.closed);
        EXPECT_EQ(shot.At(left + side - 2, top + side - 2), c.closed);
        EXPECT_NE(shot.At(left - 2, top + side / 2), c.closed);
        EXPECT_NE(shot.At(left + side / 2, top - 2), c.closed);
        EXPECT_NE(shot.At(left + side + 1, top + side / 2), c.closed);
    }
}
