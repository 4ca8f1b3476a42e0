// The food-upgrade stations of a running level: which dishes a station
// takes, how long the work lasts and what the finished dish carries, and
// which slots a level fills, offers or closes.
#include "game/customers/TBonuses_manager.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using Quill::FoodUpgrade;
using Quill::FoodUpgrade_manager;
using Quill::Staff;

namespace {

// The left location's codes of the first level: placement and
// availability.
constexpr size_t kLeft = 1;

// A manager on the left made for a story level with these codes.
std::unique_ptr<FoodUpgrade_manager> MakeStations(GameDriver& game, int32_t placement, int32_t availability,
                                                  int position = 0) {
    Quill::sLevel& level = game.Registry().settings->levels[0];
    level.managerCodesA[kLeft] = placement;
    level.managerCodesA[0] = placement; // the bottom, for a manager there
    level.managerCodesB[kLeft] = availability;
    level.managerCodesB[0] = 0;
    level.fuTypes = {0, 1, 2};
    auto manager = std::make_unique<FoodUpgrade_manager>();
    manager->SetPosition(position);
    manager->Init();
    return manager;
}

// A worker of the manager standing at the station's stand point already.
Staff* WorkerAt(FoodUpgrade_manager& manager, FoodUpgrade& station, bool hero = false) {
    auto* member = new Staff();
    member->isHero = hero;
    member->personType = hero ? Staff::kHeroine : Staff::kMan;
    member->x = float(station.GetStaffPointX(member->personType) - member->GetAnchorX()) + station.x;
    member->y = float(station.GetStaffPointY(member->personType) - member->GetAnchorY()) + station.y;
    manager.staff.push_back(member);
    station.RouteStaff(member);
    return member;
}

int Plays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == effect; }));
}

int Dish(TGame& scene, int type, std::initializer_list<int> upgrades = {}) {
    const int id = scene.CreateHandObject('f', type);
    Quill::HandObject* dish = scene.FindHandObject(id);
    for (int u : upgrades) {
        if (dish->upgrades.size() <= size_t(u))
            dish->upgrades.resize(size_t(u) + 1, false);
        dish->upgrades[size_t(u)] = true;
    }
    return id;
}

TEST(FoodUpgrade, ALevelTwoStationWorksItsTimeAndTheDishCarriesTheSlotsUpgrade) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    game.Registry().settings->mFoodUpgradeTimes[1] = 500; // Time_1 of 5 seconds
    auto manager = MakeStations(game, 12300, 0);
    FoodUpgrade& station = *manager->GetStation(1);
    ASSERT_EQ(station.level, 2);
    Staff* worker = WorkerAt(*manager, station);
    const int dish = Dish(*scene, 0);
    station.PutItem(dish);
    EXPECT_FALSE(station.CanAccept()) << "a dish waits for its work";

    station.Update(); // the worker stands here: the work starts
    ASSERT_TRUE(station.busy);
    EXPECT_TRUE(worker->working);
    EXPECT_EQ(station.progressLimit, 500);
    EXPECT_EQ(station.workEndFrame, game.Registry().settings->foodsUpgradeAnims[1].cycle_frame[0]);

    // While it works, a carried dish does not light it up.
    scene->heldItemId = Dish(*scene, 1);
    station.OnMouseOver();
    EXPECT_FALSE(station.highlighted);
    scene->heldItemId = -1;

    for (int tick = 1; tick <= 500; ++tick)
        station.Update();
    EXPECT_TRUE(station.busy) << "the counter must pass the limit";
    station.Update();
    EXPECT_FALSE(station.busy);
    EXPECT_TRUE(scene->FindHandObject(dish)->HasUpgrade(1));
    EXPECT_FALSE(scene->FindHandObject(dish)->HasUpgrade(2)) << "the kind chooses no upgrade";
    EXPECT_TRUE(station.CanAccept()) << "the finished dish waits to be taken";
    EXPECT_EQ(Plays(game, Quill::SFX_FoodUpg_compl), 1);
}

TEST(FoodUpgrade, AStationTakesOnlyDishesThatLackItsUpgrade) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto manager = MakeStations(game, 11100, 0);
    const struct {
        int type;
        std::initializer_list<int> upgrades;
        bool taken[3];
    } cases[] = {
        {2, {0}, {false, true, true}},    // a plain dish takes one upgrade from each station
        {7, {1}, {false, false, false}},  // a special dish takes one upgrade at most
        {7, {}, {true, true, true}},      //
        {104, {}, {false, false, false}}, // single foods never
    };
    for (const auto& c : cases) {
        const int id = Dish(*scene, c.type, c.upgrades);
        for (int k = 0; k < 3; ++k) {
            FoodUpgrade& station = *manager->GetStation(k);
            EXPECT_EQ(station.Takes(scene->FindHandObject(id)), c.taken[k]) << c.type << " at slot " << k;
            station.highlighted = false;
            scene->heldItemId = id;
            station.OnMouseOver();
            EXPECT_EQ(station.highlighted, c.taken[k]) << c.type << " at slot " << k;
        }
    }
    scene->heldItemId = -1;
}

TEST(FoodUpgrade, WorkTimesFollowTheCoffeeTheHeroineAndTheDish) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Quill::TXML_params& settings = *game.Registry().settings;
    settings.mFoodUpgradeTimes[0] = 400;
    settings.mCoffeeTimes[1] = 200;
    auto manager = MakeStations(game, 11100, 0);
    FoodUpgrade& station = *manager->GetStation(0);

    // Coffee halfway through a run keeps its share of the work.
    station.SetStaffWorkTime();
    station.progress = 200;
    scene->bonuses->Grant(Quill::TBonuses_manager::kCoffee, true);
    manager->RefreshWorkTimes(true);
    EXPECT_EQ(station.progressLimit, 200);
    EXPECT_EQ(station.progress, 100);
    scene->bonuses->Revoke(Quill::TBonuses_manager::kCoffee);
    station.progress = 0;

    // The heroine stops her work animation on frame 4.
    Staff* hero = WorkerAt(*manager, station, true);
    station.PutItem(Dish(*scene, 0));
    station.Update();
    ASSERT_TRUE(station.busy);
    EXPECT_EQ(station.workEndFrame, 4);
    EXPECT_TRUE(hero->working);

    // A worker arriving at a station whose dish was taken meanwhile is let
    // go and the station stays idle.
    FoodUpgrade& second = *manager->GetStation(1);
    Staff* late = WorkerAt(*manager, second);
    late->working = true;
    second.Update();
    EXPECT_FALSE(late->working);
    EXPECT_FALSE(second.busy);

    // A dish laid out at level start calls nobody.
    FoodUpgrade& third = *manager->GetStation(2);
    const int laid = Dish(*scene, 0);
    scene->FindHandObject(laid)->presetMark = 3;
    third.PutItem(laid);
    manager->Update();
    EXPECT_EQ(third.worker, nullptr);
    EXPECT_FALSE(third.busy);
}

struct ManagerCase {
    int mode; // 0 story, 1 survival, 2 relax
    int32_t placement, availability;
    int perk; // 0 none, else the perk bonus id
    int levels[3];
    bool offered[3];
    int purchaseLevel;
};

TEST(FoodUpgrade_manager, TheModeTheCodesAndThePerksChooseTheStations) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    using B = Quill::TBonuses_manager;
    const ManagerCase cases[] = {
        {0, 12300, 0, 0, {1, 2, 3}, {false, false, false}, 3},
        {0, 10000, 0, 0, {1, 0, 0}, {false, false, false}, 1}, // two out-of-order signs
        {0, 10000, 1000, 0, {1, 0, 0}, {false, true, false}, 1},
        {0, 11100, 31100, 0, {2, 1, 1}, {false, false, false}, 1},
        {0, 11100, 11100, B::kFoodUpgrades2, {2, 2, 2}, {false, false, false}, 2},
        {1, 0, 0, 0, {1, 1, 1}, {false, false, false}, 1},
        {1, 0, 0, B::kFoodUpgrades3, {3, 3, 3}, {false, false, false}, 3},
        {2, 0, 0, 0, {0, 0, 0}, {true, true, true}, 1}, // relax without keys
    };
    for (const ManagerCase& c : cases) {
        Quill::Levels_Manager::Get()->SetMode(c.mode);
        if (c.perk)
            scene->bonuses->Grant(c.perk);
        auto manager = MakeStations(game, c.placement, c.availability);
        for (int k = 0; k < 3; ++k) {
            const FoodUpgrade& station = *manager->GetStation(k);
            EXPECT_EQ(station.level, c.levels[k]) << c.mode << " " << c.placement << " slot " << k;
            EXPECT_EQ(station.pickable, c.levels[k] > 0) << c.mode << " " << c.placement << " slot " << k;
            EXPECT_EQ(station.offered, c.offered[k]) << c.mode << " " << c.placement << " slot " << k;
        }
        EXPECT_EQ(manager->GetBoughtCount(), c.purchaseLevel) << c.mode << " " << c.placement;
        if (c.perk)
            scene->bonuses->Revoke(c.perk);
    }
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(FoodUpgrade_manager, AStationAtTheBottomReadsItsOfferFromTheLeftAndABuyCostsTheFirstPrice) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto manager = MakeStations(game, 10000, 1000, 2);
    FoodUpgrade& station = *manager->GetStation(1);
    ASSERT_TRUE(station.offered);
    const int price = game.Registry().settings->upgradeFoodUpgCosts.front();
    scene->money = price + 5;
    manager->purchaseButtons[1]->affordable = true;
    manager->purchaseButtons[1]->Buy();
    EXPECT_EQ(scene->money, 5);
    EXPECT_TRUE(station.pickable);
    EXPECT_TRUE(manager->zones[1]->pickable);
    EXPECT_FALSE(station.offered);
    EXPECT_EQ(station.level, manager->purchaseLevel);

    // Without the cash the button does nothing.
    manager->purchaseButtons[2]->affordable = false;
    manager->purchaseButtons[2]->Buy();
    EXPECT_EQ(scene->money, 5);
}

} // namespace

namespace {

// The first level with three level-1 topping stations on the left and no
// customers, started and in play.
TEST(FoodUpgrade, OnTheFloorADishSetOnAStationIsWorkedOnAndCarriesItsTopping) {
    GameDriver game;
    gametest::NoCustomers(game);
    std::string levels = game.ReadDataFile("data/properties/levels.xml");
    const std::string closed = "left=\"0000000000\"";
    ASSERT_NE(levels.find(closed), std::string::npos);
    levels.replace(levels.find(closed), closed.size(), "left=\"1010100000\"");
    game.WriteDataFile("data/properties/levels.xml", levels);
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    scene->bannerRunning = false;
    game.MouseMove(400, 200);
    game.Ticks(120);
    auto* manager = dynamic_cast<FoodUpgrade_manager*>(scene->managerPos0);
    ASSERT_NE(manager, nullptr);
    FoodUpgrade& station = *manager->GetStation(0);
    ASSERT_TRUE(station.pickable);
    ASSERT_EQ(station.level, 1);

    // The dish in the hand lies behind the devices, as a picked-up one does.
    const int dish = Dish(*scene, 0);
    scene->FindHandObject(dish)->drawLayer = -1;
    scene->heldItemId = dish;
    const int px = int(station.x) + station.frameWidth / 2, py = int(station.y) + station.frameHeight / 2;
    gametest::ClickLevelAt(game, px, py);
    game.Ticks(60);
    ASSERT_EQ(station.heldItem, dish);
    EXPECT_FALSE(station.CanAccept());

    WorkerAt(*manager, station);
    game.Ticks(2);
    ASSERT_TRUE(station.busy);
    const int limit = station.progressLimit;
    EXPECT_EQ(limit, int(game.Registry().settings->mFoodUpgradeTimes[0]));
    game.MouseMove(400, 200);
    game.Ticks(40);
    EXPECT_TRUE(game.MatchesGolden("food_upgrade_working"));
    game.Ticks(limit);
    EXPECT_FALSE(station.busy);
    EXPECT_TRUE(scene->FindHandObject(dish)->HasUpgrade(0));
    EXPECT_EQ(Plays(game, Quill::SFX_FoodUpg_compl), 1);
}

} // namespace
