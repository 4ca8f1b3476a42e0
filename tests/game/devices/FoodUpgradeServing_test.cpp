// A topped dish from the stove to the customer, played with the pointer:
// the customer orders the dish with the first topping, the heroine cooks
// it, sets it on the first topping station, the station's worker tops it,
// the heroine takes it to the counter and the counter worker serves it;
// the bill is the dish's price plus the topping's, and the customer who
// leaves served counts toward the level's goal.
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/Tasks_manager.h"
#include "game/settings/TXML_params.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <string>

using gametest::ClickOn;
using gametest::GameDriver;
using gametest::PickUp;
using Quill::Client;

namespace {

// Replaces the first occurrence of `from` in the text; false when absent.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

TEST(FoodUpgradeServing, TheToppedDishIsCookedToppedServedAndPaidWithItsTopping) {
    GameDriver game;
    // One customer on the first level, ordering dish 1 with the first topping.
    game.WriteDataFile("data/properties/clients.xml",
                       "<?xml version=\"1.0\"?><Workbook><ss:Worksheet><Table>"
                       "<Row><Cell><Data>Level</Data></Cell></Row>"
                       "<Row><Cell><Data>1</Data></Cell><Cell><Data>0</Data></Cell></Row>"
                       "<Row><Cell><Data>2</Data></Cell><Cell><Data>50</Data></Cell></Row>"
                       "</Table></ss:Worksheet></Workbook>");
    game.WriteDataFile("data/properties/orders.xml", "<Orders><Level_1 o_1=\"1100\"/></Orders>");
    // The first level with the first topping station open on the left, a
    // worker there and one at the first order table besides the heroine.
    std::string levels = game.ReadDataFile("data/properties/levels.xml");
    ASSERT_TRUE(ReplaceOnce(levels, "left=\"0000000000\"", "left=\"1100000000\""));
    ASSERT_TRUE(ReplaceOnce(levels, "<StartPersonnel value=\"01,21\"/>", "<StartPersonnel value=\"01,11,21\"/>"));
    game.WriteDataFile("data/properties/levels.xml", levels);

    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->Level().deviceLocation, L"102");
    auto* stations = dynamic_cast<Quill::FoodUpgrade_manager*>(scene->managerPos0);
    ASSERT_NE(stations, nullptr) << "the topping stations stand on the left";
    Quill::FoodUpgrade& station = *stations->GetStation(0);
    ASSERT_TRUE(station.pickable);
    ASSERT_EQ(stations->staff.size(), 1u);
    Quill::Client_Article_Manager& counter = *scene->articles;
    ASSERT_EQ(scene->staff->ListOf(counter.tables[0])->size(), 1u);
    Quill::Article& table = *counter.tables[1];

    for (int32_t& value : game.Registry().settings->mClientHungryValues)
        value = 99;
    game.MouseMove(10, 590);
    auto ordered = [&]() -> Client* {
        for (Client* c : scene->clients->clients)
            if (c && c->hasOrdered)
                return c;
        return nullptr;
    };
    ASSERT_TRUE(game.RunUntil([&] { return ordered() != nullptr; }, 4000));
    Client* customer = ordered();
    customer->patience = 100000; // time enough for the cooking and topping
    ASSERT_EQ(customer->GetMainDish(), 0);
    Quill::Client_Article& order = *counter.GetOrder(counter.FindOrderOfClient(customer->id));
    EXPECT_EQ(order.mainDish, 0);
    EXPECT_EQ(order.upgrades, std::vector<int>{0}) << "the first topping is wanted";

    // The heroine cooks the dish.
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_NE(stoves, nullptr);
    Quill::Stove* stove = stoves->GetStove(order.stoveIndex);
    ASSERT_NE(stove, nullptr);
    ASSERT_TRUE(gametest::ClickStoveIcon(game, *stove));
    ASSERT_TRUE(game.RunUntil([&] { return !stove->plateItems.empty(); }, 3000));
    const int cooked = stove->plateItems.front();
    game.Ticks(30);

    // Untopped, the counter has no order for it.
    EXPECT_EQ(counter.FindTableForOrder(0, {}, {}, false, false), nullptr);

    // Picked up and set on the first topping station; its worker comes. The
    // dish is in the hand within a fifth of a second, ready for the next.
    ASSERT_NO_FATAL_FAILURE(PickUp(game, *scene, cooked));
    EXPECT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty(); }, 20)) << "the pick-up drags on";
    ClickOn(game, station);
    ASSERT_TRUE(game.RunUntil([&] { return station.heldItem == cooked; }, 300));
    ASSERT_TRUE(game.RunUntil([&] { return station.busy; }, 2000)) << "the station's worker starts";
    EXPECT_TRUE(stations->staff.front()->working);
    ASSERT_TRUE(game.RunUntil([&] { return !station.busy; }, station.progressLimit + 50));
    ASSERT_TRUE(scene->FindHandObject(cooked)->HasUpgrade(0));
    game.Ticks(30);

    // Taken from the station to the second order table: the counter worker
    // serves it.
    ASSERT_NO_FATAL_FAILURE(PickUp(game, *scene, cooked));
    ClickOn(game, table);
    ASSERT_TRUE(game.RunUntil([&] { return station.heldItem == -1 && (table.heldItem == cooked || table.working); },
                              300));

    const Quill::TXML_params& settings = *game.Registry().settings;
    const int price = settings.mFoodPrices[0] + settings.mFoodUpgradePrices[0];
    EXPECT_EQ(Quill::GetFoodPrice(cooked), price);
    const int money = scene->money;
    ASSERT_TRUE(game.RunUntil([&] { return customer->mainDishes.empty(); }, 4000));
    EXPECT_EQ(order.mainDish, -1);
    EXPECT_EQ(customer->bill, price);
    ASSERT_TRUE(game.RunUntil([&] { return !customer->coinFlying; }, 1000));
    EXPECT_EQ(scene->money, money + price);

    // Once the served customer has gone, the level's "serve customers" goal
    // counts her.
    const size_t served = [&] {
        for (size_t i = 0; i < scene->tasks->Count(); ++i)
            if (scene->tasks->Kind(i) == 'c')
                return i;
        return scene->tasks->Count();
    }();
    ASSERT_LT(served, scene->tasks->Count());
    EXPECT_EQ(scene->tasks->Current(served), 0);
    const int id = customer->id;
    ASSERT_TRUE(game.RunUntil([&] { return scene->clients->GetClientById(id) == nullptr; }, 6000));
    EXPECT_EQ(scene->tasks->Current(served), 1);
}

} // namespace
