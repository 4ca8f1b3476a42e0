// The order counter on a running level: how the counter is built, the work
// at an order table (box, lift, hand-over to the worker), the bonus table's
// recharge, which table is taken, the workers' walks through the counter,
// the matching of items to orders and the serve or refusal at the order.
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/settings/TXML_params.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gametest::GameDriver;
using Quill::Article;
using Quill::Client;
using Quill::Client_Article;
using Quill::Client_Article_Manager;
using Quill::HandObject;
using Quill::Staff;

namespace {

// A story level in play with its banner over and no customers coming, and
// nobody at its counter: the first level's helper there is left out.
TGame* OrderTablesStartFloor(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene =
        gametest::StartStoryLevel(game, -10, [&] { game.Registry().settings->levels[0].startPersonnel = "01"; });
    if (!scene)
        return nullptr;
    scene->bannerRunning = false;
    game.Ticks(2);
    return scene;
}

// The counter built anew with these bonuses owned.
Client_Article_Manager& RebuildCounter(TGame& scene, const std::vector<int>& bonuses) {
    while (!scene.bonuses->bonuses.empty())
        scene.bonuses->Revoke(scene.bonuses->bonuses.front()->deviceIndex);
    for (int id : bonuses)
        scene.bonuses->Grant(id);
    scene.hoverDevice = scene.targetDevice = nullptr;
    delete scene.articles;
    scene.articles = new Client_Article_Manager();
    scene.articles->Init();
    scene.RefreshObjectList();
    return *scene.articles;
}

// A dish on the table, with its upgrades, heat and sauce.
int DishOn(TGame& scene, Article& table, int type, std::vector<bool> upgrades = {false, false, false}, bool hot = false,
           bool sauced = false) {
    const int id = scene.CreateHandObject('f', type);
    HandObject* item = scene.FindHandObject(id);
    item->upgrades = std::move(upgrades);
    item->hot = hot;
    item->sauced = sauced;
    table.PutItem(id);
    return id;
}

Staff* CounterWorker(TGame& scene, Article& table) {
    return scene.staff->AddStaff(&table, &scene.articles->staff);
}

// A customer standing at its order's first slot point with the order given.
Client* OrderTablesCustomerAt(TGame& scene, Client_Article& order, int dish, std::vector<int> extras = {}) {
    Client* client = scene.clients->SpawnClient();
    client->state = Client::kAtOrder;
    client->x = order.SlotX(0);
    client->y = order.SlotY(0);
    client->pathX.clear();
    client->pathY.clear();
    client->walking = false;
    client->atOrder = true;
    client->hasOrdered = true;
    client->mainDishes = {dish};
    client->extras = extras;
    client->waitingLevel = 0;
    client->targetIndex = order.deviceIndex;
    order.slots[0] = client->id;
    order.clientCount = 1;
    order.SetOrder(dish, {}, false, false);
    order.extras = extras;
    return client;
}

} // namespace

TEST(Counter, ThreeTablesWithoutBonusesAndTheBonusTableSqueezesTheOthersRight) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& plain = *scene->articles;
    ASSERT_EQ(plain.tables.size(), 3u);
    EXPECT_EQ(plain.CountOrders(), 3);
    EXPECT_FALSE(plain.HasFourTables());
    EXPECT_EQ(plain.FindBonusArticle(), nullptr);
    const std::vector<float> xs = {plain.tables[0]->x, plain.tables[1]->x, plain.tables[2]->x};
    const float zone0 = plain.zones[0]->x;
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_TRUE(plain.tables[c]->pickable);
        EXPECT_EQ(plain.tables[c]->pictures.size(), 2u);
        EXPECT_EQ(plain.tables[c]->pictures[0].Get(), plain.tablePictures[c].Get()) << "left, centre, right";
        EXPECT_EQ(plain.tables[c]->GetKind(), Quill::TDevice::kOrderTable);
    }

    // The counter works at the pace of the staff level.
    const Quill::TXML_params& settings = *game.Registry().settings;
    scene->staff->level = 2;
    plain.SetWorkTimes(false);
    for (const Article* table : plain.tables)
        EXPECT_EQ(table->workTime, settings.mFoodTakeTimes[1]);

    struct Case {
        std::vector<int> bonuses;
        int orders;
    };
    for (const Case& c : {Case{{9}, 4}, Case{{9, 10}, 5}})
        EXPECT_EQ(RebuildCounter(*scene, c.bonuses).CountOrders(), c.orders);

    Client_Article_Manager& four = RebuildCounter(*scene, {15});
    ASSERT_EQ(four.tables.size(), 4u);
    EXPECT_TRUE(four.HasFourTables());
    EXPECT_EQ(four.tableCount, 4);
    EXPECT_EQ(four.FindBonusArticle(), four.tables[3]);
    EXPECT_EQ(four.CountFreeArticles(), 3) << "the bonus table is no place to work";
    for (size_t c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(four.tables[c]->x, xs[c] + 28.0f);
    EXPECT_FLOAT_EQ(four.zones[0]->x, zone0 + 44.0f);
    // Workers fill the three ordinary tables; the bonus table is never free.
    for (int k = 0; k < 3; ++k) {
        Article* free = four.FindFreeArticle(true);
        ASSERT_NE(free, nullptr);
        EXPECT_NE(free, four.tables[3]);
        CounterWorker(*scene, *free);
    }
    EXPECT_EQ(four.FindFreeArticle(true), nullptr);
}

// Work time 30: the box closes over the work, the lift takes the closed
// box up, and the worker leaves for its order with the item.
TEST(OrderTable, TheBoxClosesOverTheWorkThenLiftsAndTheWorkerTakesTheItem) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Article& table = *counter.tables[0];
    Client_Article& order = *counter.orders[1];
    Staff* worker = CounterWorker(*scene, table);
    table.SetWorkTime(30);
    const int dish = DishOn(*scene, table, 0);
    scene->FindHandObject(dish)->portions = 2;

    for (int round = 1; round <= 2; ++round) {
        order.carrier = worker;
        table.worker = worker;
        table.beingServed = true;
        table.OnStaffArrived(worker->deviceIndex);
        ASSERT_TRUE(table.working);
        for (int tick = 1; tick <= 30; ++tick) {
            table.UpdateWork();
            EXPECT_EQ(table.boxFrame, (tick * 8) / 30 > 7 ? 7 : (tick * 8) / 30) << "tick " << tick;
        }
        table.UpdateWork();
        EXPECT_FALSE(table.working) << "the 31st tick ends the work";
        EXPECT_TRUE(table.flying);
        EXPECT_EQ(table.boxFrame, 7);
        int lift = 0;
        while (table.flying && lift < 100) {
            EXPECT_EQ(table.boxFrame, 7);
            table.UpdateWork();
            ++lift;
        }
        // Six steps of 1.5 to -9, the first in the tick the work ended.
        EXPECT_EQ(lift, 5) << "the lift rises by its step to its end";
        EXPECT_EQ(worker->heldItem, dish);
        EXPECT_EQ(worker->device, &order) << "on its way to the order";
        EXPECT_EQ(worker->servingTable, &table);
        EXPECT_FALSE(table.beingServed);
        EXPECT_EQ(table.worker, nullptr);
        EXPECT_EQ(table.flyOffset, 0.0f);
        // Two portions: the first leaves the dish on the table for the next.
        EXPECT_EQ(table.heldItem, round == 1 ? dish : -1) << "round " << round;
        worker->heldItem = -1;
    }

    // A single food needs no box: taken on the tick after the arrival.
    const int juice = scene->CreateHandObject('f', 106);
    table.PutItem(juice);
    order.carrier = worker;
    table.OnStaffArrived(worker->deviceIndex);
    table.UpdateWork();
    EXPECT_FALSE(table.working);
    EXPECT_TRUE(table.flying);
    while (table.flying)
        table.UpdateWork();
    EXPECT_EQ(worker->heldItem, juice);
    EXPECT_TRUE(worker->carriesSingleFood);
    EXPECT_EQ(worker->singleFoodType, 106);

    // Without an order that sent the worker the item stays, the work ends.
    const int kept = DishOn(*scene, table, 0);
    order.carrier = nullptr;
    worker->heldItem = -1;
    table.SetWorkTime(0);
    table.OnStaffArrived(worker->deviceIndex);
    table.UpdateWork();
    EXPECT_TRUE(table.flying) << "a zero work time ends at once";
    for (int tick = 0; tick < 20 && table.flying; ++tick)
        table.UpdateWork();
    EXPECT_EQ(table.heldItem, kept);
    EXPECT_EQ(worker->heldItem, -1);
}

TEST(OrderTable, TheBonusTableIsReadyAtOnceAndAgain2050TicksAfterAUse) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = RebuildCounter(*scene, {15});
    Article& bonus = *counter.FindBonusArticle();
    EXPECT_FALSE(bonus.ready);
    bonus.UpdateWork();
    EXPECT_TRUE(bonus.ready) << "a new bonus table is ready at its first tick";
    EXPECT_EQ(bonus.pictureIndex, 0);

    // A use: the work ends in tick 0.
    DishOn(*scene, bonus, 0);
    bonus.claimed = true;
    bonus.working = true;
    bonus.workCounter = bonus.workTime;
    int readyAt = -1;
    for (int tick = 0; tick <= 2100 && readyAt == -1; ++tick) {
        bonus.UpdateWork();
        if (tick == 0) {
            EXPECT_TRUE(bonus.busy) << "the bar empties first";
            EXPECT_EQ(bonus.pictureIndex, 1);
        }
        if (tick == 49) {
            EXPECT_TRUE(bonus.busy);
        }
        if (tick == 50) {
            EXPECT_FALSE(bonus.busy) << "then fills during the wait";
            EXPECT_EQ(bonus.waitCounter, 1);
        }
        if (bonus.ready)
            readyAt = tick;
    }
    EXPECT_EQ(readyAt, 2050);
    EXPECT_FALSE(bonus.claimed);
    EXPECT_EQ(bonus.pictureIndex, 0);
}

// A bonus table that is not ready refuses food without a tutorial click and
// does not light up under it.
TEST(OrderTable, ANotReadyBonusTableRefusesFoodAndStaysDark) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = RebuildCounter(*scene, {15});
    Article& bonus = *counter.FindBonusArticle();
    Article& plain = *counter.tables[0];
    scene->heldItemId = scene->CreateHandObject('f', 0);
    bonus.highlighted = true;
    bonus.OnMouseOver();
    EXPECT_FALSE(bonus.highlighted);
    bonus.OnMouseDown();
    EXPECT_EQ(scene->CountFlyingItems(), 0);
    EXPECT_FALSE(bonus.tutorialClick);
    EXPECT_NE(scene->heldItemId, -1) << "the food stays in the hand";

    plain.OnMouseOver();
    EXPECT_TRUE(plain.highlighted);
    EXPECT_EQ(scene->hoverDevice, &plain);
    plain.OnMouseDown();
    EXPECT_EQ(scene->CountFlyingItems(), 1);
    EXPECT_TRUE(plain.tutorialClick);

    // A click on a table's zone is a click on the table.
    scene->heldItemId = scene->CreateHandObject('f', 0);
    counter.zones[1]->OnMouseDown();
    ASSERT_EQ(scene->CountFlyingItems(), 2);
    EXPECT_EQ(scene->flightTargets.back(), counter.tables[1]);
}

// A worker from the hand goes to the table clicked, or to the first free
// one when that table is taken; with the bonus table and three workers at
// the counter no table takes another.
TEST(OrderTable, AWorkerFromTheHandGoesToTheTableClickedOrTheFirstFreeOne) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Staff* a = CounterWorker(*scene, *counter.tables[0]);
    Staff* b = CounterWorker(*scene, *counter.tables[2]);
    scene->RefreshObjectList();
    b->OnMouseDown();
    ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'p');
    counter.tables[0]->OnMouseDown();
    ASSERT_EQ(scene->flightTargets.size(), 1u);
    EXPECT_EQ(scene->flightTargets.back(), counter.tables[1]) << "table 1 is taken by its worker";
    EXPECT_EQ(counter.tables[1]->handSentStaff, b);
    EXPECT_EQ(counter.FindFreeArticle(true), counter.tables[2]) << "a table awaiting a worker is not free";
    ASSERT_TRUE(game.RunUntil([&] { return scene->flightTargets.empty(); }, 1000));
    game.Ticks(1);
    EXPECT_EQ(counter.tables[1]->handSentStaff, nullptr);
    EXPECT_EQ(b->device, counter.tables[1]);
    (void)a;

    Client_Article_Manager& four = RebuildCounter(*scene, {15});
    for (int k = 0; k < 3; ++k)
        CounterWorker(*scene, *four.tables[size_t(k)]);
    scene->RefreshObjectList();
    four.staff.front()->OnMouseDown();
    ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'p');
    four.tables[1]->OnMouseOver();
    four.tables[1]->OnMouseDown();
    EXPECT_FALSE(four.tables[1]->highlighted);
    EXPECT_TRUE(scene->flightTargets.empty()) << "three workers at a four-table counter: clicks do nothing";
    four.tables[0]->OnMouseUp();
    EXPECT_EQ(scene->flightTargets.size(), 1u) << "a release still sends the worker";
}

TEST(OrderTable, IsTakenByTheWorkersAtTheCounter) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Article& a = *counter.tables[0];
    Article& b = *counter.tables[1];
    Article& c = *counter.tables[2];
    EXPECT_FALSE(a.IsTaken(false)) << "nobody at the counter";
    a.worker = scene->staff->AddStaff(&b, &counter.staff);
    EXPECT_TRUE(a.IsTaken(true)) << "a worker is bound for it";
    a.worker = nullptr;
    EXPECT_FALSE(a.IsTaken(false));
    EXPECT_TRUE(b.IsTaken(false)) << "its worker stands there";
    counter.staff.back()->pickedUp = true;
    EXPECT_FALSE(b.IsTaken(false)) << "the worker is in the hand";
    counter.staff.back()->pickedUp = false;
    CounterWorker(*scene, c);
    CounterWorker(*scene, c);
    EXPECT_TRUE(a.IsTaken(false)) << "three workers: the counter is full";
    EXPECT_FALSE(a.IsTaken(true)) << "unless the limit is ignored";
    EXPECT_EQ(counter.FindFreeArticle(true), &a);
    a.handSentStaff = counter.staff.front();
    EXPECT_EQ(counter.FindFreeArticle(true), nullptr) << "a worker from the hand is on its way";
}

TEST(Counter, AWorkerSteppingThroughTheCounterGetsAStepOutAndAStepIn) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Staff* worker = CounterWorker(*scene, *counter.tables[0]);
    constexpr float tx = 400, ty = 300;
    struct Case {
        const char* what;
        float dx, dy; // where the worker stands, from the target
        int state;
        float ax, ay, bx, by; // first point from the start, path point from the target
        int first, second;
    };
    const Case cases[] = {
        {"down and right", -100, -50, 29, 25, 20, -25, -20, 12, 16},
        {"down and left", 100, -50, 31, -25, 20, 25, -20, 12, 16},
        {"down and near, target right", -10, -50, 29, 0, 20, 0, -20, 12, 16},
        {"up and left", 100, 50, 31, -25, -20, 25, 20, 16, 12},
        {"up and near, target left", 10, 50, 31, 0, -20, 0, 20, 16, 12},
        {"level and right", -100, 0, 29, 25, -20, -25, -20, 16, 16},
        {"level and near", 20, 5, 34, 0, -20, 0, -20, 16, 16},
    };
    for (const Case& c : cases) {
        worker->x = tx + c.dx;
        worker->y = ty + c.dy;
        worker->body.pathX = {tx};
        worker->body.pathY = {ty};
        worker->body.approachX.clear();
        worker->body.approachY.clear();
        counter.PlanStaffWalk(worker);
        const Quill::TBody& body = worker->body;
        EXPECT_EQ(body.approachMode, c.state) << c.what;
        ASSERT_EQ(body.approachX.size(), 2u) << c.what;
        EXPECT_FLOAT_EQ(body.approachX[0], worker->x + c.ax) << c.what;
        EXPECT_FLOAT_EQ(body.approachY[0], worker->y + c.ay) << c.what;
        EXPECT_EQ(body.pathX, std::vector<float>{tx + c.bx}) << c.what;
        EXPECT_EQ(body.pathY, std::vector<float>{ty + c.by}) << c.what;
        EXPECT_FLOAT_EQ(body.approachX[1], tx) << c.what;
        EXPECT_FLOAT_EQ(body.approachY[1], ty) << c.what;
        EXPECT_EQ(body.approachValues, (std::vector<int>{c.first, c.second})) << c.what;
        EXPECT_TRUE(body.onApproach) << c.what;
    }
    // Standing on the target already: the walk is left as the one point.
    worker->x = tx;
    worker->y = ty;
    worker->body.pathX = {tx};
    worker->body.pathY = {ty};
    worker->body.approachX.clear();
    worker->body.onApproach = false;
    counter.PlanStaffWalk(worker);
    EXPECT_TRUE(worker->body.approachX.empty());
    EXPECT_FALSE(worker->body.onApproach);
    EXPECT_EQ(worker->body.pathX.size(), 1u);
}

// Which table an order fetches from and which order an item goes to.
TEST(Counter, ItemsMatchOrdersByDishUpgradesHeatAndSauce) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Article& table = *counter.tables[0];
    struct Case {
        const char* what;
        std::vector<int> wanted;
        bool wantsHot, wantsSauce;
        std::vector<bool> applied;
        bool hot, sauced;
        bool fits;
    };
    const Case cases[] = {
        {"upgrades 0 and 2", {0, 2}, false, false, {true, false, true}, false, false, true},
        {"one upgrade too many", {0, 2}, false, false, {true, true, true}, false, false, false},
        {"one upgrade short", {0, 2}, false, false, {true, false, false}, false, false, false},
        {"hot without the wish", {}, false, false, {false, false, false}, true, false, true},
        {"cold with the wish", {}, true, false, {false, false, false}, false, false, false},
        {"no sauce on a sauce wish", {}, false, true, {false, false, false}, false, false, false},
        {"sauce without the wish", {}, false, false, {false, false, false}, false, true, false},
    };
    Client_Article& order = *counter.orders[0];
    Client* client = OrderTablesCustomerAt(*scene, order, 2);
    for (const Case& c : cases) {
        table.heldItem = -1;
        const int dish = DishOn(*scene, table, 2, c.applied, c.hot, c.sauced);
        order.upgrades = c.wanted;
        order.wantsHeated = c.wantsHot;
        order.wantsSauce = c.wantsSauce;
        EXPECT_EQ(counter.FindTableForOrder(2, c.wanted, {}, c.wantsHot, c.wantsSauce) == &table, c.fits) << c.what;
        EXPECT_EQ(counter.ChooseOrderForItem(dish) == &order, c.fits) << c.what;
        scene->DeleteItem(dish);
    }
    (void)client;
}

// Two orders fitting the same dish: the longer wait wins, the earlier on a
// tie, and a hot dish goes first to an order that wants it hot; a fitting
// bonus table goes before an ordinary one.
TEST(Counter, TheLongestWaitGetsTheItemAndTheBonusTableComesFirst) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = RebuildCounter(*scene, {15});
    Client_Article& first = *counter.orders[0];
    Client_Article& second = *counter.orders[1];
    Client* a = OrderTablesCustomerAt(*scene, first, 1);
    Client* b = OrderTablesCustomerAt(*scene, second, 1);
    const int dish = DishOn(*scene, *counter.tables[0], 1, {false, false, false}, true);
    struct Case {
        int waitA, waitB;
        bool hotB;
        const Client_Article* chosen;
    };
    for (const Case& c : {Case{10, 20, false, &second}, Case{20, 10, false, &first}, Case{15, 15, false, &first},
                          Case{30, 10, true, &second}}) {
        a->waitingLevel = c.waitA;
        b->waitingLevel = c.waitB;
        second.wantsHeated = c.hotB;
        EXPECT_EQ(counter.ChooseOrderForItem(dish), c.chosen) << c.waitA << " vs " << c.waitB;
    }
    EXPECT_EQ(counter.FindTableForOrder(1, {}, {}, false, false), counter.tables[0]);
    DishOn(*scene, *counter.FindBonusArticle(), 1, {false, false, false}, true);
    EXPECT_EQ(counter.FindTableForOrder(1, {}, {}, false, false), counter.FindBonusArticle());
    counter.tables[0]->beingServed = true;
    counter.FindBonusArticle()->beingServed = true;
    EXPECT_EQ(counter.FindTableForOrder(1, {}, {}, false, false), nullptr) << "tables being served are skipped";
}

namespace {

// A customer who waits long before losing a heart.
Client* PatientCustomerAt(TGame& scene, Client_Article& order, int dish, std::vector<int> extras = {}) {
    Client* client = OrderTablesCustomerAt(scene, order, dish, std::move(extras));
    client->patience = 100000;
    client->heartCount = 4;
    client->heartsLeft = 3;
    return client;
}

} // namespace

// An order finds its dish on a table and sends the counter worker, who
// boxes it, brings it, serves it and walks back; the coin pays the bill.
TEST(Serving, TheWorkerFetchesTheDishServesItAndTheCoinPaysTheBill) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Article& table = *counter.tables[0];
    Client_Article& order = *counter.orders[2];
    Staff* worker = CounterWorker(*scene, table);
    Client* client = PatientCustomerAt(*scene, order, 0);
    const int dish = DishOn(*scene, table, 0);
    const int price = Quill::GetFoodPrice(dish);
    ASSERT_GT(price, 0);

    counter.Update();
    EXPECT_EQ(order.carrier, worker);
    EXPECT_EQ(table.worker, worker);
    EXPECT_TRUE(table.beingServed);
    EXPECT_TRUE(client->foodOnTheWay) << "the wait stops while the food comes";
    EXPECT_FALSE(scene->FindHandObject(dish)->pickable);

    const int money = scene->money;
    ASSERT_TRUE(game.RunUntil([&] { return order.mainDish == -1; }, 3000));
    EXPECT_TRUE(client->mainDishes.empty());
    EXPECT_FALSE(client->foodOnTheWay);
    EXPECT_EQ(client->bill, price);
    EXPECT_EQ(order.carrier, nullptr);
    EXPECT_EQ(worker->heldItem, -1);
    EXPECT_FALSE(worker->working);
    EXPECT_EQ(table.heldItem, -1);
    ASSERT_TRUE(game.RunUntil([&] { return !client->coinFlying; }, 1000));
    EXPECT_EQ(scene->money, money + price);
    EXPECT_EQ(scene->FindHandObject(dish), nullptr) << "the served dish is gone";
    ASSERT_TRUE(game.RunUntil([&] { return worker->device == &table && !worker->IsWalking(); }, 2000))
        << "the worker walks back to its table";
}

// A customer who ordered two dishes is served them one after the other: once
// the first is served, the order asks for the second, the dish the bubble
// now shows, and a worker brings it.
TEST(Serving, ASecondDishIsAskedForOnceTheFirstIsServed) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Article& table = *counter.tables[0];
    Client_Article& order = *counter.orders[1];
    CounterWorker(*scene, table);
    Client* client = PatientCustomerAt(*scene, order, 0);
    client->mainDishes = {0, 1};
    DishOn(*scene, table, 0);
    counter.Update();
    ASSERT_TRUE(game.RunUntil([&] { return client->mainDishes.size() == 1; }, 3000));
    EXPECT_EQ(order.mainDish, 1) << "the order asks for the dish the bubble shows";
    EXPECT_EQ(order.clientId, client->id);

    const int second = DishOn(*scene, *counter.tables[1], 1);
    EXPECT_EQ(counter.ChooseOrderForItem(second), &order);
    ASSERT_TRUE(game.RunUntil([&] { return client->mainDishes.empty(); }, 3000)) << "the second dish is brought";
    EXPECT_EQ(order.mainDish, -1);
    EXPECT_TRUE(game.RunUntil([&] { return scene->FindHandObject(second) == nullptr; }, 1000))
        << "the served dish is gone";
}

// A customer who stepped away refuses: the dish goes back with its portion,
// the order forgets the customer, who waits again and in the end gives up.
TEST(Serving, ARefusedDishGoesBackAndTheCustomerWaitsThenGivesUp) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = *scene->articles;
    Article& table = *counter.tables[1];
    Client_Article& order = *counter.orders[0];
    Staff* worker = CounterWorker(*scene, table);
    Client* client = PatientCustomerAt(*scene, order, 0, {103});
    const int dish = DishOn(*scene, table, 0);
    counter.Update();
    ASSERT_EQ(order.carrier, worker);
    client->x += 3.0f; // more than 2 pixels off the slot point
    ASSERT_TRUE(game.RunUntil([&] { return order.carrier == nullptr; }, 3000));
    EXPECT_EQ(table.heldItem, dish);
    EXPECT_EQ(scene->FindHandObject(dish)->portions, 1);
    EXPECT_TRUE(scene->FindHandObject(dish)->pickable);
    EXPECT_EQ(order.clientId, -1);
    EXPECT_EQ(order.mainDish, -1);
    EXPECT_EQ(order.extras, std::vector<int>{103}) << "the extras stay";
    EXPECT_EQ(order.slots[0], client->id) << "the customer still holds its place";
    EXPECT_FALSE(client->foodOnTheWay);
    EXPECT_EQ(worker->heldItem, -1);

    const int level = client->waitingLevel;
    game.Ticks(20);
    EXPECT_GT(client->waitingLevel, level) << "waiting again";
    EXPECT_EQ(order.carrier, nullptr) << "an order without its customer fetches nothing";
    client->patience = 5;
    client->heartsLeft = 0;
    ASSERT_TRUE(game.RunUntil([&] { return client->state != Client::kAtOrder; }, 200));
    EXPECT_EQ(order.slots[0], -1);
    EXPECT_EQ(order.clientCount, 0);
    EXPECT_EQ(counter.FindFreeOrderPosition(), 0);
}

// An extra ordered twice is served once per delivery, the first place
// first; a worker that has served waits for a next delivery only when one
// of the first three orders has food on a table.
TEST(Serving, AServedExtraTakesTheFirstPlaceAndTheNextJobComesFromTheFirstThreeOrders) {
    GameDriver game;
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article_Manager& counter = RebuildCounter(*scene, {9, 10});
    ASSERT_EQ(counter.CountOrders(), 5);
    Article& table = *counter.tables[0];
    Staff* worker = CounterWorker(*scene, table);
    Client_Article& order = *counter.orders[0];
    Client* client = PatientCustomerAt(*scene, order, -1, {103, 104, 103});
    EXPECT_EQ(counter.FindTableForOrder(-1, {}, order.extras, false, false), nullptr);
    const int juice = scene->CreateHandObject('f', 103);
    table.PutItem(juice);
    EXPECT_EQ(counter.FindTableForOrder(-1, {}, order.extras, false, false), &table);
    table.heldItem = -1;

    struct Case {
        int orderWithFood; // an order elsewhere whose dish lies on table 2
        bool waits;
    };
    for (const Case& c : {Case{4, false}, Case{2, true}}) {
        const int item = scene->CreateHandObject('f', 103);
        Client_Article& other = *counter.orders[size_t(c.orderWithFood)];
        Client* waiting = PatientCustomerAt(*scene, other, 1);
        const int food = DishOn(*scene, *counter.tables[1], 1);
        worker->heldItem = item;
        worker->singleFoodType = 103;
        worker->carriesSingleFood = true;
        worker->servingTable = &table;
        order.carrier = worker;
        order.OnStaffArrived(worker->deviceIndex);
        order.Serve();
        EXPECT_EQ(order.pendingStaff == worker, c.waits) << "food for order " << c.orderWithFood;
        EXPECT_EQ(worker->heldItem, -1);
        EXPECT_FALSE(worker->carriesSingleFood);
        order.pendingStaff = nullptr;
        scene->DeleteItem(food);
        counter.tables[1]->heldItem = -1;
        other.FreeClient(waiting->id);
    }
    EXPECT_EQ(order.extras, std::vector<int>{104}) << "each delivery took the first 103";
    EXPECT_EQ(client->extras, std::vector<int>{104});
}

namespace {

std::string OrderTablesWorkbook(const std::string& rows) {
    return "<?xml version=\"1.0\"?><Workbook><ss:Worksheet><Table>"
           "<Row><Cell><Data>Level</Data></Cell></Row>" +
           rows + "</Table></ss:Worksheet></Workbook>";
}

using gametest::ClickAt;

using gametest::CentreX;
using gametest::CentreY;

} // namespace

// The whole round at the counter, played with the pointer: a customer
// comes and orders, the heroine cooks the dish and puts it on an order
// table, the counter worker boxes it, lifts it, carries it over and serves
// it, and the coin brings the dish's price into the cash.
TEST(Serving, ACustomerOrdersTheHeroineCooksAndTheCounterWorkerServes) {
    GameDriver game;
    game.WriteDataFile("data/properties/clients.xml",
                       OrderTablesWorkbook("<Row><Cell><Data>1</Data></Cell><Cell><Data>0</Data></Cell></Row>"
                                "<Row><Cell><Data>2</Data></Cell><Cell><Data>50</Data></Cell></Row>"));
    game.WriteDataFile("data/properties/orders.xml", "<Orders><Level_1 o_1=\"1000\"/></Orders>");
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    scene->bannerRunning = false;
    game.MouseMove(10, 590);
    game.Ticks(120);
    for (int32_t& value : game.Registry().settings->mClientHungryValues)
        value = 99;
    Client_Article_Manager& counter = *scene->articles;
    Article& table = *counter.tables[1];
    // The first level's own helper stands at the counter.
    ASSERT_EQ(counter.staff.size(), 1u);
    Staff* worker = counter.staff.front();
    ASSERT_FALSE(worker->isHero);

    auto ordered = [&]() -> Client* {
        for (Client* c : scene->clients->clients)
            if (c && c->hasOrdered)
                return c;
        return nullptr;
    };
    // It studies the menu book before it orders.
    bool leafed = false;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (Client_Article* o : counter.orders)
                leafed = leafed || (o->menuAnimating && o->menuFrame >= o->menuLoopStart);
            return ordered() != nullptr;
        },
        3000));
    EXPECT_TRUE(leafed) << "the book was open before the order";
    Client* customer = ordered();
    customer->patience = 100000; // time enough for the cooking
    const int dish = customer->GetMainDish();
    Client_Article& order = *counter.GetOrder(counter.FindOrderOfClient(customer->id));
    EXPECT_EQ(order.clientId, customer->id);
    EXPECT_EQ(order.mainDish, dish);

    // The heroine cooks the dish at the stove that makes it.
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_NE(stoves, nullptr);
    Quill::Stove* stove = stoves->GetStove(order.stoveIndex);
    ASSERT_NE(stove, nullptr);
    const int ix = int(stove->x) + stove->icons[0]->offsetX + 30, iy = int(stove->y) + stove->icons[0]->offsetY + 30;
    ASSERT_TRUE(stove->IsOverIcon(ix, iy));
    ClickAt(game, ix, iy);
    ASSERT_TRUE(game.RunUntil([&] { return !stove->plateItems.empty(); }, 3000));
    const int cooked = stove->plateItems.front();
    game.Ticks(30);

    // Picked up from the plate and put on the second order table.
    const HandObject* food = scene->FindHandObject(cooked);
    ASSERT_NE(food, nullptr);
    ClickAt(game, CentreX(*food), CentreY(*food));
    ASSERT_EQ(scene->heldItemId, cooked);
    ClickAt(game, CentreX(table), CentreY(table));
    ASSERT_TRUE(game.RunUntil([&] { return table.heldItem == cooked || table.working; }, 300));

    // The worker comes, works behind the closing box, and lifts it.
    ASSERT_TRUE(game.RunUntil([&] { return table.working; }, 2000));
    EXPECT_EQ(table.workerIndex, worker->deviceIndex);
    std::vector<int> frames;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (frames.empty() || frames.back() != table.boxFrame)
                frames.push_back(table.boxFrame);
            return table.flying;
        },
        2000));
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 7) << "the box closed";
    ASSERT_TRUE(game.RunUntil([&] { return worker->heldItem == cooked; }, 200));
    EXPECT_EQ(table.heldItem, -1);

    // Carried to the order and served; the coin pays the price.
    const int money = scene->money;
    const int price = Quill::GetFoodPrice(cooked);
    EXPECT_EQ(price, game.Registry().settings->mFoodPrices[size_t(dish)]);
    ASSERT_TRUE(game.RunUntil([&] { return customer->mainDishes.empty(); }, 3000));
    EXPECT_EQ(order.mainDish, -1);
    EXPECT_EQ(customer->bill, price);
    EXPECT_EQ(customer->state, Client::kReacting) << "served in a good mood: joy";
    ASSERT_TRUE(game.RunUntil([&] { return !customer->coinFlying; }, 1000));
    EXPECT_EQ(scene->money, money + price);

    // After its joy it leaves (no customer table stands) and frees the order.
    const int id = customer->id;
    ASSERT_TRUE(game.RunUntil([&] { return order.clientId == -1; }, 2000));
    ASSERT_TRUE(game.RunUntil([&] { return scene->clients->GetClientById(id) == nullptr; }, 3000));
}

// The table's picture and cost icon, and the box over a dish: closing in
// front of it while the worker works, rising with the lift.
TEST(OrderTable, TheBoxClosesInFrontOfTheDishAndRisesWithTheLift) {
    constexpr uint32_t kTable = 0x30A040, kBack = 0x2030C0, kFront = 0xC03020, kIcon = 0xE0D010;
    GameDriver game;
    game.WriteDataFile("data/articles/order_table_left.png", gametest::SolidPng(104, 56, kTable));
    game.WriteDataFile("data/articles/other_b.png", gametest::SolidPng(160, 80, kBack));
    game.WriteDataFile("data/articles/other_t.png", gametest::SolidPng(160, 80, kFront));
    game.WriteDataFile("data/articles/cost_ico.png", gametest::SolidPng(10, 10, kIcon));
    TGame* scene = OrderTablesStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Article& table = *scene->articles->tables[0];
    ASSERT_FLOAT_EQ(table.x, 226.0f);
    ASSERT_FLOAT_EQ(table.y, 308.0f);
    game.MouseMove(790, 590);
    game.Ticks(120);       // the screen's fade-in
    scene->stopped = true; // nothing moves but what the test sets
    scene->resultState = 'p';
    game.Frames(2);
    gametest::Screenshot shot = game.TakeScreenshot();
    EXPECT_EQ(shot.At(230, 360), kTable);
    // The coin stands before the price, on the table's front under the dish.
    bool coinOnFront = false;
    for (int py = 330; py < 364 && !coinOnFront; ++py)
        for (int px = 226; px < 330 && !coinOnFront; ++px)
            coinOnFront = shot.At(px, py) == kIcon;
    EXPECT_TRUE(coinOnFront) << "the cost icon on the table's front";

    // Item point (52, 22), box cels 40 x 40 centred on it, box dy -4: the
    // front covers (258, 306) to (297, 345) while the work runs.
    DishOn(*scene, table, 0);
    table.working = true;
    table.boxFrame = 3;
    game.Frames(2);
    shot = game.TakeScreenshot();
    EXPECT_EQ(shot.At(277, 325), kFront);
    EXPECT_NE(shot.At(277, 302), kFront);
    table.working = false;
    table.flying = true;
    table.flyOffset = -4.5f;
    game.Frames(2);
    shot = game.TakeScreenshot();
    EXPECT_EQ(shot.At(277, 302), kFront) << "lifted 4.5 pixels";
    EXPECT_NE(shot.At(277, 343), kFront);
}
