// The passers-by of the level's street: the first group, the spawn ranges,
// one car each way, the stages a type walks in, client looks before and
// after the customers, the clown of the clown promotion and bad data.
#include "game/customers/Bonus_clown.h"
#include "game/customers/Client.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/Passer.h"
#include "game/customers/Passers_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "support/game/FloorProbes.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using floortest::StartFloor;
using gametest::GameDriver;
using Quill::Passer;
using Quill::Passers_manager;
using Quill::TBonuses_manager;

namespace {

constexpr int kCar = 2, kMan = 0;

std::vector<Quill::sPasserParams>& Types(GameDriver& game) {
    return game.Registry().settings->passers;
}

// The scene's own street, emptied, with nothing spawning by itself.
Passers_manager& Street(TGame& scene) {
    gametest::EmptyStreet(scene);
    return *scene.passers;
}

bool InDrawList(const TGame& scene, const Passer* passer) {
    return std::find(scene.figureList.begin(), scene.figureList.end(), passer) != scene.figureList.end();
}

} // namespace

// Two to five passers, of types seen in the stage that may come at the
// start or in customers' looks, each moved on by one to five steps of 133.
// With no type that may start, all of them wear customers' looks.
TEST(Passers, TheLevelOpensWithTwoToFivePassersSpreadAlongTheStreet) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    const int stage = Quill::Levels_Manager::Get()->GetStageOfLevel(-1);
    const auto mayStart = [&] {
        return size_t(std::count_if(Types(game).begin(), Types(game).end(), [&](const auto& t) {
            return t.freeze_time_a < 999990 && t.stages.find(std::to_wstring(stage)) != std::wstring::npos;
        }));
    };
    for (bool withTypes : {true, false}) {
        if (!withTypes)
            for (Quill::sPasserParams& type : Types(game))
                type.freeze_time_a = 999990;
        std::set<size_t> counts;
        for (int level = 0; level < 30; ++level) {
            Passers_manager street;
            street.Init();
            counts.insert(street.walking.size());
            EXPECT_EQ(street.keptPictures.size(), mayStart()) << "one picture per type that may start";
            // A third car walks instead as a pedestrian of any type, of
            // this stage or not.
            bool carEachWay[2] = {false, false};
            for (const Passer* p : street.walking)
                if (p->isCar && (p->direction == 0 || p->direction == 1))
                    carEachWay[p->direction] = true;
            for (const Passer* p : street.walking) {
                if (!p->clientLook) {
                    EXPECT_TRUE(withTypes);
                    if (!(carEachWay[0] && carEachWay[1])) {
                        EXPECT_LT(Types(game)[size_t(p->passerType)].freeze_time_a, 999990);
                        EXPECT_TRUE(Passers_manager::SeenInStage(p->passerType, stage));
                    }
                }
                if (p->pathX.empty())
                    continue; // a fast car already drove past
                const float start = p->direction == 1 ? 900.0f : -100.0f;
                const float steps = std::fabs(p->x - start) / p->speed;
                const float nearest = std::round(steps / 133.0f);
                EXPECT_TRUE(nearest >= 1 && nearest <= 5 && std::fabs(steps - nearest * 133.0f) < 0.5f) << steps;
            }
        }
        EXPECT_GE(*counts.begin(), 2u);
        EXPECT_LE(*counts.rbegin(), 5u);
    }
}

// A type spawns once its timer passes 5/3 of an interval drawn from its
// range: 5000-10000 frames are 8334 to 16667 ticks. A range from 999990 on
// keeps a type out of the level's first passers.
TEST(Passers, ATypeSpawnsWithinItsRangeAndTheClownsRangeNeverStarts) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::sPasserParams walker = Types(game)[kMan];
    walker.stages = L"12345678";
    walker.freeze_time_a = 5000;
    walker.freeze_time_b = 10000;
    Quill::sPasserParams never = walker;
    never.freeze_time_a = 999990;
    never.freeze_time_b = 999999;
    Types(game) = {walker, never};

    for (int level = 0; level < 20; ++level) {
        Passers_manager street;
        street.Init();
        for (const Passer* p : street.walking)
            EXPECT_NE(p->passerType, 1);
    }

    Passers_manager street;
    street.Init();
    std::vector<int> spawns;
    size_t seen = street.walking.size();
    for (int tick = 1; tick <= 70000; ++tick) {
        street.Update();
        for (; seen < street.walking.size(); ++seen) {
            EXPECT_EQ(street.walking[seen]->passerType, 0) << "the other type has not come yet";
            spawns.push_back(tick);
        }
    }
    ASSERT_GE(spawns.size(), 4u);
    int previous = 1; // the first tick draws the first interval
    for (int tick : spawns) {
        EXPECT_GE(tick - previous, 8334);
        EXPECT_LE(tick - previous, 16667);
        previous = tick;
    }
}

// One car drives each way: the second takes the free direction whatever it
// drew, the third walks as a pedestrian type with that type's looks.
TEST(Passers, OneCarDrivesEachWayAndAThirdWalks) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Passers_manager& street = Street(*scene);
    street.AddPasser(kCar, false);
    ASSERT_EQ(street.walking.size(), 1u);
    Passer& east = *street.walking[0];
    east.direction = 0;
    EXPECT_TRUE(east.isCar);
    ASSERT_EQ(east.PictureCount(), 3u) << "both sides and the wheel";

    street.AddPasser(kCar, false);
    ASSERT_EQ(street.walking.size(), 2u);
    const Passer& west = *street.walking[1];
    EXPECT_TRUE(west.isCar);
    EXPECT_EQ(west.direction, 1);
    EXPECT_FLOAT_EQ(west.y, 39.0f);
    EXPECT_EQ(west.pathY, std::vector<float>{39.0f});
    EXPECT_EQ(west.pathX, std::vector<float>{-100.0f});

    street.AddPasser(kCar, false);
    ASSERT_EQ(street.walking.size(), 3u);
    const Passer& third = *street.walking[2];
    EXPECT_FALSE(third.isCar);
    ASSERT_GE(third.passerType, 0);
    const Quill::sPasserParams& type = Types(game)[size_t(third.passerType)];
    EXPECT_EQ(type.autoValue, 0);
    EXPECT_FLOAT_EQ(third.scale, float(type.scale));
    EXPECT_FLOAT_EQ(third.speed, float(type.move_speed));
    EXPECT_EQ(third.frameHeight, int(float(type.picRects[size_t(third.direction)].pic_hei) * float(type.scale)));
    EXPECT_EQ(third.PictureCount(), 2u);
    EXPECT_GE(third.y, 70.0f);
    EXPECT_LE(third.y, 75.0f);
}

// A type walks in a stage when the stage's number occurs in its text.
TEST(Passers, AStageCountsWhenItsNumberOccursInTheStagesText) {
    GameDriver game;
    ASSERT_NE(StartFloor(game), nullptr);
    Types(game)[kMan].stages = L"1,3,12";
    for (auto [stage, seen] : std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}, {4, false}})
        EXPECT_EQ(Passers_manager::SeenInStage(kMan, stage), seen) << stage;
    EXPECT_FALSE(Passers_manager::SeenInStage(-1, 1));
    EXPECT_FALSE(Passers_manager::SeenInStage(int(Types(game).size()), 1));
}

// Before the customers come the street wears one of the level's customer
// types; afterwards the least seen type, passers in those looks counted.
TEST(Passers, ClientLooksComeFromTheLevelThenFromTheLeastSeenType) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Passers_manager& street = Street(*scene);
    const std::vector<int32_t> levelTypes = scene->GetLevelClientTypes();
    ASSERT_FALSE(levelTypes.empty());

    scene->clientsReady = false;
    for (int n = 0; n < 20; ++n) {
        street.AddPasser(Passer::kClientLook, false);
        const Passer& p = *street.walking.back();
        EXPECT_TRUE(p.clientLook);
        EXPECT_FLOAT_EQ(p.scale, 0.65f);
        EXPECT_NE(std::find(levelTypes.begin(), levelTypes.end(), p.clientType), levelTypes.end()) << p.clientType;
        EXPECT_EQ(p.PictureCount(), 2u);
    }
    scene->clientsReady = true;
    // Only the types that come in the level's stage walk by.
    using Quill::Clients_manager;
    const int stage = Quill::Levels_Manager::Get()->GetStageOfLevel(-1);
    std::vector<int> coming;
    for (int t = 0; t < Clients_manager::kClientTypes; ++t)
        if (!Clients_manager::ComesNot(t, stage))
            coming.push_back(t);
    ASSERT_FALSE(coming.empty());
    for (int n = 0; n < 25; ++n) {
        int counts[Clients_manager::kClientTypes] = {};
        for (const Quill::Client* c : scene->clients->clients)
            if (c && c->type >= 0 && c->type < Clients_manager::kClientTypes)
                ++counts[c->type];
        for (const Passer* p : street.walking)
            if (p->clientLook)
                ++counts[p->clientType];
        int least = 1000;
        for (int t : coming)
            least = std::min(least, counts[t]);
        street.AddPasser(Passer::kClientLook, false);
        const Passer& p = *street.walking.back();
        EXPECT_NE(std::find(coming.begin(), coming.end(), p.clientType), coming.end()) << p.clientType;
        EXPECT_EQ(p.PictureCount(), 2u) << "a passer with no looks";
        // Every type seen three times or more: the first that comes.
        if (least < 3)
            EXPECT_EQ(counts[p.clientType], least);
        else
            EXPECT_EQ(p.clientType, coming.front());
    }
}

// A passer off the far side leaves the street and the draw list and is
// deleted; a picture grid of 0 reads as one cel.
TEST(Passers, AFinishedPasserIsDeletedAndAZeroGridReadsOne) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Types(game)[kMan].cols = 0;
    Types(game)[kMan].rows = 0;
    Passers_manager& street = Street(*scene);
    street.AddPasser(kMan, false);
    ASSERT_EQ(street.walking.size(), 1u);
    Passer* walker = street.walking[0];
    EXPECT_EQ(walker->PictureCols(0), 1);
    scene->RebuildDrawList();
    EXPECT_TRUE(InDrawList(*scene, walker));
    for (int frame = 0; frame < 200; ++frame)
        walker->UpdateF(1.0f);
    EXPECT_EQ(walker->frame, 0) << "one cel: the frame stays";
    game.Frames(3);
    street.UpdateF(1e6f);
    EXPECT_TRUE(walker->finished);
    street.UpdateF(1.0f);
    EXPECT_TRUE(street.walking.empty());
    EXPECT_FALSE(InDrawList(*scene, walker));
}

// Bad data neither hangs nor fails: with only cars the third car has no
// type to walk as and is dropped; without type 9 no clown comes.
TEST(Passers, OnlyCarsOrNoClownTypeBringNobodyAndSaySo) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    for (Quill::sPasserParams& type : Types(game))
        type.autoValue = 1;
    Passers_manager& street = Street(*scene);
    for (int n = 0; n < 3; ++n)
        street.AddPasser(kMan, false);
    EXPECT_EQ(street.walking.size(), 2u);
    EXPECT_NE(game.Log().find("dropped: no pedestrian type"), std::string::npos);

    Types(game).resize(9);
    Passers_manager bare;
    bare.Init();
    for (int tick = 0; tick < 2000; ++tick)
        bare.Update();
    Quill::Bonus_clown* clown = dynamic_cast<Quill::Bonus_clown*>(scene->bonuses->Grant(TBonuses_manager::kClown));
    ASSERT_NE(clown, nullptr);
    clown->SpawnClownPasser();
    EXPECT_EQ(street.FindClown(), nullptr);
    EXPECT_NE(game.Log().find("no passer type 9 for the clown"), std::string::npos);
}

// The clown starts under the middle of the sign's glow, walks to one end of
// its stretch, turns and walks to the other; stopped it stands where it is.
TEST(Passers, TheClownWalksBetweenItsTwoPointsUntilStoppedOrRemoved) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::Bonus_clown* clown = dynamic_cast<Quill::Bonus_clown*>(scene->bonuses->Grant(TBonuses_manager::kClown));
    ASSERT_NE(clown, nullptr);
    const Quill::QuillImage* glow = clown->signGlowPicture.Get();
    ASSERT_NE(glow, nullptr);
    Passers_manager& street = Street(*scene);
    clown->SpawnClownPasser();
    Passer* walker = street.FindClown();
    ASSERT_NE(walker, nullptr);
    EXPECT_FLOAT_EQ(walker->x, float(474 + glow->GetWidth() / 2));
    EXPECT_FLOAT_EQ(walker->y, float(5 + glow->GetHeight()));
    EXPECT_FLOAT_EQ(walker->scale, 1.0f);
    EXPECT_TRUE(InDrawList(*scene, walker));

    const auto target = [](int direction) {
        return direction == 1 ? std::vector<float>{300.0f} : std::vector<float>{657.0f};
    };
    EXPECT_EQ(walker->pathX, target(walker->direction));
    EXPECT_EQ(walker->pathY, std::vector<float>{80.0f});
    int turns = 0;
    for (int frame = 0; frame < 5000 && turns < 3; ++frame) {
        const int before = walker->direction;
        walker->UpdateF(1.0f);
        if (walker->direction != before) {
            ++turns;
            EXPECT_FLOAT_EQ(walker->x, before == 1 ? 300.0f : 657.0f);
            EXPECT_FLOAT_EQ(walker->y, 80.0f);
            EXPECT_EQ(walker->pathX, target(walker->direction));
        }
    }
    EXPECT_EQ(turns, 3);
    EXPECT_FALSE(walker->finished);

    street.SetClownWalking(false);
    const float x = walker->x;
    for (int frame = 0; frame < 50; ++frame)
        street.UpdateF(1.0f);
    EXPECT_FLOAT_EQ(walker->x, x);
    EXPECT_FALSE(walker->walkingOn);
    street.SetClownWalking(true);
    street.UpdateF(1.0f);
    EXPECT_NE(walker->x, x) << "walks on from where it stood";

    clown->RemoveClownPasser();
    EXPECT_EQ(street.FindClown(), nullptr);
    EXPECT_TRUE(street.walking.empty());
    EXPECT_FALSE(InDrawList(*scene, walker));
}

// The running level: in every stretch of it passers walk the street, new
// ones come as others leave, and their number stays small.
TEST(Passers, PassersWalkTheStreetThroughoutALevel) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    constexpr int kStretches = 3, kSamples = 10;
    size_t most = 0;
    std::vector<const Passer*> lastSeen;
    for (int stretch = 0; stretch < kStretches; ++stretch) {
        int moving = 0, newcomers = 0;
        // Spawns are minutes apart at random: one walking type is made due
        // now, so that each stretch sees somebody new whatever the draws.
        Passers_manager& street = *scene->passers;
        for (size_t t = 0; t < street.intervals.size(); ++t)
            if (street.intervals[t] > 0 && street.intervals[t] < 999990) { // not the clown's
                street.timers[t] = 2 * street.intervals[t] + 1;
                break;
            }
        for (int sample = 0; sample < kSamples; ++sample) {
            std::vector<float> before;
            for (const Passer* p : scene->passers->walking)
                before.push_back(p->x);
            game.Ticks(120);
            const std::vector<Passer*>& walking = scene->passers->walking;
            most = std::max(most, walking.size());
            for (size_t i = 0; i < walking.size(); ++i) {
                EXPECT_TRUE(InDrawList(*scene, walking[i]));
                if (std::find(lastSeen.begin(), lastSeen.end(), walking[i]) == lastSeen.end())
                    ++newcomers;
            }
            if (!walking.empty() && (before.size() != walking.size() || before[0] != walking[0]->x))
                ++moving;
            lastSeen.assign(walking.begin(), walking.end());
        }
        EXPECT_GT(moving, 0) << "stretch " << stretch;
        EXPECT_GT(newcomers, 0) << "stretch " << stretch;
    }
    EXPECT_LE(most, 20u);
}

// The clown promotion: the sign lights under a carried worker, stays while
// he walks there and goes once he has arrived and the clown walks; picking
// him up ends the promotion at once, putting him back lets the clown walk on.
TEST(Bonus_clown, ASignInvitesAWorkerWhoSendsTheClownWalking) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* clown = dynamic_cast<Quill::Bonus_clown*>(scene->bonuses->Grant(TBonuses_manager::kClown));
    ASSERT_NE(clown, nullptr);
    scene->RefreshObjectList();
    EXPECT_EQ(clown->drawLayer, 51);
    EXPECT_EQ(clown->GetStaffPointX(Quill::Staff::kHeroine), -1);
    Passers_manager& street = Street(*scene);

    auto& stoves = *dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    Quill::TDevice* stove = stoves.GetDevice(1);
    ASSERT_NE(stove, nullptr);
    stove->personType = Quill::Staff::kMan;
    Quill::Staff* man = scene->staff->AddStaff(stove, &stoves.staff);
    ASSERT_NE(man, nullptr);
    ASSERT_FALSE(man->isHero);
    scene->heldItemId = scene->CreateHandObject('p', man->personType);
    scene->staff->heldStaff = man;
    scene->staff->HideStaffAtDevice(stove);
    scene->targetDevice = stove;

    const int cx = int(clown->x) + 50, cy = int(clown->y) + 40;
    game.MouseMove(cx, cy);
    game.Frames(1);
    EXPECT_EQ(clown->signAlpha, 200);
    game.MouseMove(300, 400);
    game.Frames(1);
    EXPECT_EQ(clown->signAlpha, 150);
    game.MouseMove(cx, cy);
    game.Frames(1);
    gametest::ClickLevelAt(game, cx, cy);
    game.Frames(1);
    EXPECT_TRUE(clown->active);
    EXPECT_FALSE(clown->HasQueue()) << "the sign stays while he walks";
    EXPECT_EQ(street.FindClown(), nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return clown->HasQueue(); }, 600));
    Passer* walker = street.FindClown();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->walkingOn);
    ASSERT_EQ(clown->staff.size(), 1u);
    Quill::Staff* posted = clown->staff.back();
    EXPECT_EQ(posted->personType, Quill::Staff::kMan);
    EXPECT_EQ(scene->heldItemId, -1);

    // Picked up: no clown tips from this moment, the clown stands unseen.
    game.MouseMove(cx, cy);
    game.Frames(1);
    gametest::ClickLevelAt(game, cx, cy);
    game.Frames(1);
    EXPECT_FALSE(scene->bonuses->IsBonusActive(TBonuses_manager::kClown));
    EXPECT_TRUE(posted->pickedUp);
    EXPECT_FALSE(walker->walkingOn);
    // Put back: the same clown walks on.
    game.Frames(2);
    gametest::ClickLevelAt(game, cx, cy);
    ASSERT_TRUE(game.RunUntil([&] { return !posted->pickedUp; }, 600));
    EXPECT_EQ(street.FindClown(), walker);
    EXPECT_TRUE(walker->walkingOn);
    EXPECT_TRUE(clown->HasQueue());

    // Posted elsewhere: the clown leaves the street.
    game.Frames(2);
    gametest::ClickLevelAt(game, cx, cy);
    game.Frames(1);
    ASSERT_TRUE(posted->pickedUp);
    scene->targetDevice = stove;
    scene->staff->AssignCarriedStaff(stove);
    EXPECT_EQ(street.FindClown(), nullptr);
    EXPECT_TRUE(clown->staff.empty());
}

// A relax session keeps the clown's worker from one level to the next: the
// record says whether the clown was at work, and the next level posts a
// worker there again, the clown on the street, without counting him.
TEST(Bonus_clown, ARelaxSessionKeepsTheClownPosted) {
    GameDriver game;
    TGame* scene = StartFloor(game);
    ASSERT_NE(scene, nullptr);
    auto* clown = dynamic_cast<Quill::Bonus_clown*>(scene->bonuses->Grant(TBonuses_manager::kClown));
    ASSERT_NE(clown, nullptr);
    Passers_manager& street = Street(*scene);
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    Quill::Levels_Manager::Get()->SetMode(2);

    scene->SaveRelaxSession();
    EXPECT_EQ(profile->GetInt(L"RClown", -1), 0) << "nobody at the clown";
    clown->active = true;
    scene->SaveRelaxSession();
    EXPECT_EQ(profile->GetInt(L"RClown", -1), 1);

    clown->active = false;
    profile->SetInt(L"RClown", 0);
    scene->staff->LoadSavedStaff();
    const int counted = scene->staffCount;
    ASSERT_FALSE(clown->Staffed());
    ASSERT_EQ(street.FindClown(), nullptr);
    profile->SetInt(L"RClown", 1);
    scene->staff->LoadSavedStaff();
    EXPECT_TRUE(clown->Staffed());
    EXPECT_TRUE(scene->bonuses->IsBonusActive(TBonuses_manager::kClown));
    EXPECT_NE(street.FindClown(), nullptr);
    ASSERT_EQ(clown->staff.size(), 1u);
    EXPECT_FALSE(clown->staff.front()->isHero) << "the heroine stays in the kitchen";
    EXPECT_EQ(scene->staffCount, counted) << "the clown's worker is not counted";

    // A second load finds him there and posts nobody else.
    scene->staff->LoadSavedStaff();
    EXPECT_EQ(clown->staff.size(), 1u);
    Quill::Levels_Manager::Get()->SetMode(0);
}
