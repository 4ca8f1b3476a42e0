// Customers on a running level: the rules of their walk and mood, the
// spawn schedule, the hearts, the appetite on the street, the door and the
// way out.
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/shell/SoundEffects.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using gametest::GameDriver;
using Quill::Client;
using Quill::Clients_manager;

namespace {

TEST(ClientRules, MoodDepthFloorLineAndPatienceBar) {
    struct MoodCase {
        int waiting, patience, mood;
    };
    const MoodCase moods[] = {
        {-1, 300, Client::kGood},    {0, 300, Client::kGood},  {99, 300, Client::kGood}, {100, 300, Client::kMiddle},
        {199, 300, Client::kMiddle}, {200, 300, Client::kBad}, {0, 1, Client::kBad}, // (2 x 1) / 3 = 0
        {0, 0, Client::kBad},                                                        // patience below 1 counts as 1
    };
    for (const MoodCase& c : moods)
        EXPECT_EQ(Client::MoodOf(c.waiting, c.patience), c.mood) << c.waiting << " of " << c.patience;

    EXPECT_FLOAT_EQ(Client::DepthScale(50.0f), 0.625f);
    EXPECT_FLOAT_EQ(Client::DepthScale(145.0f), 0.625f + 0.0019736842f * 95.0f);
    EXPECT_NEAR(Client::DepthScale(240.0f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Client::DepthScale(300.0f), 1.0f);

    // The point of the line toward the exit (505, 95) at the floor line 133.
    EXPECT_FLOAT_EQ(Client::FloorLineX(300.0f, 200.0f, 133.0f, 505.0f, 95.0f),
                    300.0f - (200.0f - 133.0f) / (200.0f - 95.0f) * (300.0f - 505.0f));
    EXPECT_FLOAT_EQ(Client::FloorLineX(300.0f, 95.0f, 133.0f, 505.0f, 95.0f), 300.0f); // level with the exit

    struct BarCase {
        int waiting, patience, fill;
    };
    const BarCase bars[] = {{0, 300, 26}, {150, 300, 13}, {299, 300, 0}, {300, 300, 26},
                            {1, 300, 25}, {5, 0, 26},     {-1, 300, 26}}; // -1: not waiting yet
    for (const BarCase& c : bars)
        EXPECT_EQ(Client::PatienceBarFill(c.waiting, c.patience, 26), c.fill) << c.waiting << " of " << c.patience;
}

std::vector<int> DueTicks(Quill::SpawnSchedule schedule, int until) {
    std::vector<int> due;
    for (int t = 0; t <= until; ++t)
        if (schedule.Due(t))
            due.push_back(t);
    return due;
}

// Survival customers wait one step less every client_index_limit
// customers, never below the minimum.
TEST(ClientsManager, SurvivalPatienceStepsAndTheTypeChoice) {
    Clients_manager manager;
    manager.survival = {2, 50, 380};
    std::vector<int> patience;
    for (int i = 0; i < 7; ++i)
        patience.push_back(manager.SurvivalPatience(500));
    EXPECT_EQ(patience, (std::vector<int>{500, 450, 450, 400, 400, 380, 380}));

    // The least used type comes next; when every type is there three times, type 0.
    std::vector<std::unique_ptr<Client>> owned;
    auto add = [&](int type) {
        owned.push_back(std::make_unique<Client>());
        owned.back()->type = type;
        manager.clients.push_back(owned.back().get());
    };
    for (int type = 0; type < 10; ++type)
        if (type != 6)
            add(type);
    EXPECT_EQ(manager.ChooseClientType(), 6);
    add(6);
    for (int round = 0; round < 2; ++round)
        for (int type = 0; type < 10; ++type)
            if (type != 3 || round == 0)
                add(type);
    EXPECT_EQ(manager.ChooseClientType(), 3);
    add(3);
    EXPECT_EQ(manager.ChooseClientType(), 0);
    manager.clients.clear();
}

// After an interior purchase the comfort blinks: on three times for 50
// ticks with 50 off between, the first flip 20 ticks in; a preview holds it.
TEST(ClientsManager, TheComfortBlinkFlipsThreeTimesAndEnds) {
    Clients_manager manager;
    manager.blinkOn = true;
    std::vector<int> flips;
    bool phase = false;
    for (int tick = 1; tick <= 400; ++tick) {
        manager.Update();
        if (manager.blinkPhase != phase) {
            phase = manager.blinkPhase;
            flips.push_back(tick);
        }
    }
    EXPECT_EQ(flips, (std::vector<int>{20, 70, 120, 170, 220, 270}));
    EXPECT_FALSE(manager.blinkOn);

    manager.blinkOn = true;
    manager.ShowMoodHighlight();
    for (int tick = 0; tick < 100; ++tick)
        manager.Update();
    EXPECT_FALSE(manager.blinkPhase);
}

TEST(SpawnSchedule, StoryRepeatsTheCycleAndSurvivalHoldsItsLastTime) {
    Quill::SpawnSchedule story;
    story.times = {0, 5, 5, 12};
    EXPECT_EQ(DueTicks(story, 2400), (std::vector<int>{0, 500, 501, 1200, 1201, 1700, 1701, 2400}));
    Quill::SpawnSchedule survival = story;
    survival.holdLast = true;
    EXPECT_EQ(DueTicks(survival, 3600), (std::vector<int>{0, 500, 501, 1200, 2400, 3600}));
    EXPECT_TRUE(DueTicks(Quill::SpawnSchedule{}, 1000).empty());
}

// A story level in play with its banner over; customers of the shipped
// tables are cleared so each test sets up its own.
TGame* ClientsStartFloor(GameDriver& game) {
    TGame* scene = gametest::StartStoryLevel(game);
    if (!scene)
        return nullptr;
    game.Ticks(2);
    return scene;
}

// A customer standing where nothing moves it on: walked out to y 200,
// below the floor line, so only the waiting runs.
Client* WaitingClient(TGame& scene, int patience, int hearts) {
    Client* client = scene.clients->SpawnClient();
    client->state = Client::kWalkingOut;
    client->x = 300.0f;
    client->y = 200.0f;
    client->pathX.clear();
    client->pathY.clear();
    client->walking = false;
    client->patience = patience;
    client->heartCount = hearts;
    client->heartsLeft = hearts - 1;
    client->waitingLevel = -1;
    return client;
}

void Tick(Client& client, int ticks) {
    for (int i = 0; i < ticks; ++i)
        client.Update();
}

TEST(Clients, HeartsGoEachPatienceAndTheLastOneSendsTheCustomerAway) {
    GameDriver game;
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->entranceBusy = false;

    Client* patient = WaitingClient(*scene, 300, 4);
    Tick(*patient, 300);
    EXPECT_EQ(patient->waitingLevel, 299);
    EXPECT_EQ(patient->heartsLeft, 3);
    Tick(*patient, 1); // the first heart lasts patience + 1 ticks
    EXPECT_EQ(patient->heartsLeft, 2);
    EXPECT_EQ(patient->waitingLevel, 1);
    EXPECT_EQ(patient->GetMood(), Client::kGood);

    Client* oneHeart = WaitingClient(*scene, 50, 1);
    Tick(*oneHeart, 50);
    EXPECT_EQ(oneHeart->heartsLeft, 0);
    EXPECT_FALSE(oneHeart->walking);
    Tick(*oneHeart, 1);
    EXPECT_EQ(oneHeart->heartsLeft, -1);
    EXPECT_EQ(oneHeart->waitingLevel, 51);
    EXPECT_EQ(oneHeart->GetMood(), Client::kBad);
    EXPECT_TRUE(oneHeart->walking); // on its way out
    EXPECT_TRUE(oneHeart->takeAway);

    // Patience 1: bad from the first waiting tick; every later tick is a heart.
    Client* hasty = WaitingClient(*scene, 1, 3);
    Tick(*hasty, 1);
    EXPECT_EQ(hasty->GetMood(), Client::kBad);
    Tick(*hasty, 1);
    EXPECT_EQ(hasty->heartsLeft, 1);

    // Once the restaurant has closed, the heart a customer waits in is its
    // last: at its end it leaves angry, its spare hearts given up.
    Client* late = WaitingClient(*scene, 50, 4);
    scene->goalsComplete = true;
    Tick(*late, 51);
    EXPECT_EQ(late->heartsLeft, -1);
    EXPECT_EQ(late->GetMood(), Client::kBad);
    EXPECT_TRUE(late->walking);
    scene->goalsComplete = false;

    // An upgraded client floor lets one waiting tick in eleven go uncounted.
    scene->interior->floorPart->bought = true;
    Client* calm = WaitingClient(*scene, 1000, 4);
    calm->waitingLevel = 0;
    Tick(*calm, 110);
    EXPECT_EQ(calm->waitingLevel, 100);
}

TEST(Clients, AppetiteRisesEveryTenthTickAndSendsTheCustomerToTheQueue) {
    GameDriver game;
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    for (int32_t& value : game.Registry().settings->mClientHungryValues)
        value = 60;
    scene->smileLevel = 3;
    scene->entranceBusy = false;
    Client* client = scene->clients->SpawnClient();
    ASSERT_EQ(client->hunger, 90);
    const int queued = scene->clients->GetQueueLength();
    scene->updateCount = 1;
    for (int i = 0; i < 99; ++i, ++scene->updateCount)
        client->Update();
    EXPECT_EQ(client->hunger, 99);
    EXPECT_EQ(client->state, Client::kStrolling);

    // With the door taken it keeps strolling, full, and tries ten ticks later.
    scene->entranceBusy = true;
    scene->updateCount = 100;
    client->Update();
    EXPECT_EQ(client->hunger, 100);
    EXPECT_EQ(client->state, Client::kStrolling);
    scene->entranceBusy = false;
    scene->updateCount = 110;
    client->Update();
    EXPECT_EQ(client->state, Client::kQueued);
    EXPECT_EQ(scene->clients->GetQueueLength(), queued + 1);
    ASSERT_EQ(client->pathX.size(), 1u);
    EXPECT_FLOAT_EQ(client->pathX[0], scene->exitX - 50.0f);
    EXPECT_FLOAT_EQ(client->pathY[0], scene->exitY);
}

// A level whose goals are all met from the start: the closed sign goes up,
// and the customers strolling by walk on, hungry or not; none queues.
TEST(Clients, UnderTheClosedSignNobodyJoinsTheQueue) {
    GameDriver game;
    std::string levels = game.ReadDataFile("data/properties/levels.xml");
    const std::string quest = "<Quest moneyQuest=\"50\" smilesQuest=\"0\" clientsQuest=\"4\"";
    const size_t at = levels.find(quest);
    ASSERT_NE(at, std::string::npos);
    levels.replace(at, quest.size(), "<Quest moneyQuest=\"0\" smilesQuest=\"0\" clientsQuest=\"0\"");
    game.WriteDataFile("data/properties/levels.xml", levels);
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return scene->closedSign; }, 100));
    EXPECT_TRUE(scene->goalsComplete);
    for (int32_t& value : game.Registry().settings->mClientHungryValues)
        value = 99;
    int strolled = 0;
    const bool queued = game.RunUntil(
        [&] {
            for (const Client* c : scene->clients->clients) {
                if (!c)
                    continue;
                strolled += c->state == Client::kStrolling;
                if (c->state == Client::kQueued || c->state == Client::kAtDoor)
                    return true;
            }
            return scene->clients->GetQueueLength() > 0;
        },
        1500);
    EXPECT_FALSE(queued) << "a customer joined the queue under the closed sign";
    EXPECT_GT(strolled, 0) << "no customer came by";
}

// Two customers reach the queue point with every order position taken.
TEST(Clients, TheFirstWaitsAtTheDoorUntilTheFiveHundredAndFirstTickTheSecondLeavesAtOnce) {
    GameDriver game;
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->entranceBusy = false;
    for (Quill::Client_Article* order : scene->articles->orders)
        order->clientCount = 1;
    auto atQueue = [&] {
        Client* client = scene->clients->SpawnClient();
        client->state = Client::kQueued;
        client->x = scene->exitX - 50.0f;
        client->y = scene->exitY;
        client->pathX.clear();
        client->pathY.clear();
        client->walking = false;
        return client;
    };
    Client* first = atQueue();
    Client* second = atQueue();
    first->Update();
    EXPECT_EQ(first->state, Client::kAtDoor);
    EXPECT_TRUE(scene->entranceBusy);
    second->Update();
    EXPECT_EQ(second->state, Client::kToExit);
    EXPECT_TRUE(second->walking);

    Tick(*first, 500);
    EXPECT_EQ(first->state, Client::kAtDoor);
    Tick(*first, 1);
    EXPECT_EQ(first->state, Client::kToExit);
    EXPECT_FALSE(scene->entranceBusy);
    EXPECT_FALSE(first->walking);
    Tick(*first, 1); // straight to its point off the screen
    EXPECT_EQ(first->state, Client::kOffScreen);
    EXPECT_TRUE(first->walking);

    // When the restaurant closes, the one at the door goes as the queue does.
    Client* third = atQueue();
    third->Update();
    ASSERT_EQ(third->state, Client::kAtDoor);
    const int queue = scene->clients->GetQueueLength();
    scene->goalsComplete = true;
    third->Update();
    EXPECT_EQ(third->state, Client::kToExit);
    EXPECT_FALSE(scene->entranceBusy);
    EXPECT_EQ(scene->clients->GetQueueLength(), queue - 1);
}

TEST(Clients, ALeavingCustomerCrossesTheFloorLineThenTheExitThenGoes) {
    GameDriver game;
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client* client = WaitingClient(*scene, 1000, 4);
    scene->entranceBusy = true; // no new customers meanwhile
    client->state = Client::kAtOrder;
    client->mainDishes.clear();
    const int id = client->id;
    const int served = scene->servedClients;
    client->Leave('x');
    ASSERT_EQ(client->pathY.size(), 1u);
    EXPECT_FLOAT_EQ(client->pathY[0], scene->floorLineY);
    EXPECT_FLOAT_EQ(client->pathX[0], Client::FloorLineX(300.0f, 200.0f, 133.0f, 505.0f, 95.0f));

    std::vector<int> states{client->state};
    ASSERT_TRUE(game.RunUntil(
        [&] {
            Client* c = scene->clients->GetClientById(id);
            if (!c)
                return true;
            if (c->state != states.back())
                states.push_back(c->state);
            return false;
        },
        3000));
    EXPECT_EQ(states, (std::vector<int>{10, 5, 9, 8}));
    EXPECT_EQ(scene->servedClients, served + 1);
}

std::string Workbook(const std::string& rows) {
    return "<?xml version=\"1.0\"?><Workbook><ss:Worksheet><Table>"
           "<Row><Cell><Data>Level</Data></Cell></Row>" +
           rows + "</Table></ss:Worksheet></Workbook>";
}

std::string TimesRow(int level, const std::vector<int>& times) {
    std::string row = "<Row><Cell><Data>" + std::to_string(level) + "</Data></Cell>";
    for (int t : times)
        row += "<Cell><Data>" + std::to_string(t) + "</Data></Cell>";
    return row + "</Row>";
}

// The level's customers come on the fixture's schedule, queue, fill the
// three order positions, and the next one waits at the door until it gives up.
TEST(Clients, CustomersComeOnTimeFillTheOrderPositionsAndTheNextWaitsAtTheDoor) {
    GameDriver game;
    game.WriteDataFile("data/properties/clients.xml", Workbook(TimesRow(1, {0, 1, 2, 3}) + TimesRow(2, {50})));
    game.WriteDataFile("data/properties/orders.xml", "<Orders><Level_1 o_1=\"1000\"/></Orders>");
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Clients_manager& clients = *scene->clients;
    EXPECT_EQ(clients.schedule.times, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(clients.orderStrings, std::vector<std::string>{"1000"});
    for (int32_t& value : game.Registry().settings->mClientHungryValues)
        value = 99;
    scene->clockRunning = true;

    // The first came at time 0 while the level started.
    std::vector<int32_t> spawnTimes;
    for (int tick = 0, seen = 0; tick < 1000 && spawnTimes.size() < 4; ++tick) {
        for (; seen < clients.nextClientId; ++seen)
            spawnTimes.push_back(scene->levelTime);
        game.Ticks(1);
    }
    EXPECT_EQ(spawnTimes, (std::vector<int32_t>{0, 100, 200, 300}));
    clients.schedule.times = {100000}; // no one else comes
    clients.schedule.index = 0;
    auto atDoor = [&]() -> const Client* {
        for (const Client* c : clients.clients)
            if (c && c->state == Client::kAtDoor)
                return c;
        return nullptr;
    };
    ASSERT_TRUE(game.RunUntil([&] { return atDoor() != nullptr; }, 3000));
    const Client* door = atDoor();
    int ordering = 0;
    for (const Client* c : clients.clients)
        ordering += c && c->state == Client::kAtOrder;
    EXPECT_EQ(ordering, 3);
    EXPECT_EQ(scene->articles->FindFreeOrderPosition(), -1);
    EXPECT_TRUE(scene->entranceBusy);
    ASSERT_TRUE(game.RunUntil([&] { return door->state != Client::kAtDoor; }, 600));
    EXPECT_EQ(door->doorWaitTicks, 501);
    EXPECT_EQ(door->state, Client::kToExit);
}

// A customer reaching its order position studies the menu, then orders from
// the level's order string what the kitchen cooks, hands the order to its
// position and starts the level's clock.
TEST(Clients, ACustomerAtItsOrderPositionOrdersWhatTheKitchenCooks) {
    GameDriver game;
    game.WriteDataFile("data/properties/clients.xml", Workbook(TimesRow(1, {0}) + TimesRow(2, {50})));
    game.WriteDataFile("data/properties/orders.xml", "<Orders><Level_1 o_1=\"1000,s99\"/></Orders>");
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Clients_manager& clients = *scene->clients;
    for (int32_t& value : game.Registry().settings->mClientHungryValues)
        value = 99;
    const std::vector<int32_t> foods = scene->deviceManager->GetStoveFoods();
    ASSERT_FALSE(foods.empty());
    const bool cooksFirst = std::find(foods.begin(), foods.end(), 0) != foods.end();

    auto ordered = [&]() -> const Client* {
        for (const Client* c : clients.clients)
            if (c && c->hasOrdered)
                return c;
        return nullptr;
    };
    // On the way it registers, thinks and leafs through the menu book,
    // which is closing by the time the order comes.
    std::set<int> thought, leafed;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (const Client* c : clients.clients) {
                const Quill::Client_Article* order = c ? scene->articles->GetOrder(c->targetIndex) : nullptr;
                if (!order || !c->thinking || order->clientId != c->id)
                    continue;
                thought.insert(c->id);
                if (order->menuAnimating && order->menuLooping && order->menuFrame >= 4)
                    leafed.insert(c->id);
            }
            return ordered() != nullptr;
        },
        3000));
    const Client* customer = ordered();
    EXPECT_EQ(thought.count(customer->id), 1u);
    EXPECT_EQ(leafed.count(customer->id), 1u);
    EXPECT_FALSE(scene->articles->GetOrder(customer->targetIndex)->menuLooping);
    EXPECT_EQ(customer->state, Client::kAtOrder);
    EXPECT_TRUE(scene->clockRunning);
    // The extra of a kind no maker offers is dropped; the dish stays when a
    // stove cooks it, otherwise a stove's own dish replaces it.
    EXPECT_TRUE(customer->extras.empty());
    ASSERT_EQ(customer->mainDishes.size(), 1u);
    if (cooksFirst) {
        EXPECT_EQ(customer->GetMainDish(), 0);
    }
    EXPECT_NE(std::find(foods.begin(), foods.end(), customer->GetMainDish()), foods.end());
    const Quill::Client_Article* order = scene->articles->GetOrder(scene->articles->FindOrderOfClient(customer->id));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->mainDish, customer->GetMainDish());
    EXPECT_NE(order->stoveIndex, -1);
    EXPECT_EQ(order->stoveIndex, Quill::Client_Article::FindStoveOf(order->mainDish));
    EXPECT_FALSE(order->wantsSauce);
}

// Each type standing at the counter with its bubble: the first five in a
// good mood with a full bar, the last five worried (half the bar spent) or
// angry (three quarters spent), in their poses; the faces that popped out
// as their moods soured have faded.
TEST(ClientPictures, EachTypeWithItsBubble) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->clockRunning = false;
    Quill::TXML_params& settings = *game.Registry().settings;
    // A stage lets some types come and not others: here every type comes
    // in its everyday looks.
    for (std::vector<std::string>& looks : settings.mClientStageFolders)
        looks.assign(looks.size(), "a");
    for (int type = 0; type < 10; ++type) {
        settings.mClientTypeChoice = type + 1;
        scene->entranceBusy = false;
        Client* client = scene->clients->SpawnClient();
        ASSERT_NE(client, nullptr);
        ASSERT_EQ(client->type, type);
        client->state = Client::kAtOrder;
        client->atOrder = true;
        client->foodOnTheWay = true; // no waiting, so the bars stay as set
        client->pathX.clear();
        client->pathY.clear();
        client->walking = false;
        client->x = 90.0f + 150.0f * float(type % 5);
        client->y = type < 5 ? 260.0f : 440.0f;
        client->scale = 1.0f;
        client->patience = 300;
        client->waitingLevel = type < 5 ? 0 : type % 2 == 1 ? 150 : 225;
    }
    game.MouseMove(790, 590);
    game.Ticks(120);
    EXPECT_TRUE(game.MatchesGolden("customers_types"));
}

int ClientsPlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const gametest::PlayedSound& s) { return s.id == effect; }));
}

// Two hearts left: a good mood gives three smiles and its sound, a middle
// one two, a bad one two and takes one back with the anti-smile sound.
TEST(Clients, SmilesOnLeavingFollowTheHeartsLeftAndTheMood) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->smileLimit = 1000;
    struct Case {
        int waiting, smiles, smileSounds, antiSounds;
    };
    const Case cases[] = {{0, 3, 1, 0}, {150, 2, 0, 0}, {250, 1, 0, 1}};
    for (const Case& c : cases) {
        Client* client = WaitingClient(*scene, 300, 4);
        client->heartsLeft = 2;
        client->waitingLevel = c.waiting;
        const int before = scene->smiles;
        const int smileSounds = ClientsPlays(game, Quill::SFX_Smile), antiSounds = ClientsPlays(game, Quill::SFX_Anti_smile);
        client->smilesPending = client->settlePending = true;
        client->SettleOnLeave();
        EXPECT_EQ(scene->smiles - before, c.smiles) << c.waiting;
        EXPECT_EQ(ClientsPlays(game, Quill::SFX_Smile) - smileSounds, c.smileSounds) << c.waiting;
        EXPECT_EQ(ClientsPlays(game, Quill::SFX_Anti_smile) - antiSounds, c.antiSounds) << c.waiting;
        EXPECT_EQ(scene->badMoodLeft, c.antiSounds == 1) << c.waiting;
    }
}

// A dish is its meat, plus sauce and heat, plus the walls once upgraded;
// the level's kitchen has no topping station or maker on the floor, so
// toppings add nothing and a single food has no price.
TEST(Clients, APriceAddsTheDishsExtrasAndTheWalls) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& settings = *game.Registry().settings;
    const int dish = scene->CreateHandObject('f', 2);
    Quill::HandObject* item = scene->FindHandObject(dish);
    ASSERT_NE(item, nullptr);
    item->upgrades = {true, false, true};
    item->sauced = true;
    item->hot = true;
    const int plain = settings.mFoodPrices[2] + settings.mSaucePrice + settings.mHotMeatPrice;
    EXPECT_EQ(Quill::GetFoodPrice(dish), plain);
    scene->interior->wallsPart->bought = true;
    EXPECT_EQ(Quill::GetFoodPrice(dish), plain + settings.mWallPrice);
    item->hot = item->sauced = false;
    EXPECT_EQ(Quill::GetFoodPrice(dish), settings.mFoodPrices[2] + settings.mWallPrice);
    EXPECT_EQ(Quill::GetFoodPrice(scene->CreateHandObject('f', 107)), 0);
    EXPECT_EQ(Quill::GetFoodPrice(-1), 0);
}

// The bill is paid when its coin lands; a customer gone while its smile
// still flies takes the smile's effect down with it.
TEST(Clients, TheBillIsPaidOnTheCoinsLandingAndAGoneCustomersSmileStops) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    Client* client = WaitingClient(*scene, 300, 4);
    client->waitingLevel = 0;
    client->bill = 17;
    const int money = scene->money;
    const int coinSounds = ClientsPlays(game, Quill::SFX_Money_fly);
    client->LaunchCoin(300, 250);
    ASSERT_TRUE(client->coinFlying);
    ASSERT_TRUE(game.RunUntil([&] { return !client->coinFlying; }, 1000));
    EXPECT_EQ(scene->money, money + 17);
    EXPECT_EQ(ClientsPlays(game, Quill::SFX_Money_fly) - coinSounds, 1);

    client->LaunchMoodSmile();
    ASSERT_EQ(client->flyingSmiles.size(), 1u);
    const int id = client->id;
    client->state = Client::kGone;
    ASSERT_TRUE(game.RunUntil([&] { return scene->clients->GetClientById(id) == nullptr; }, 10));
    game.Ticks(60); // the particles run on without reading the freed mover
}

int SamplesInUse() {
    Quill::SoundManager* sounds = Quill::GetApp()->GetSoundManager();
    int used = 0;
    for (int id = 0; id < Quill::SoundManager::kSampleCount; ++id)
        used += sounds->GetSampleSound(id) != nullptr;
    return used;
}

// Every voice line is a sample of its own: once the lines have ended and
// been pruned, two hundred of them leave no sample behind.
TEST(Clients, VoiceLinesReleaseTheirSamplesOnceEnded) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = ClientsStartFloor(game);
    ASSERT_NE(scene, nullptr);
    game.Registry().settings->mClientVoiceLimit = 1000;
    Clients_manager& clients = *scene->clients;
    // The level's start sounds play out first.
    game.Ticks(600);
    const int atStart = SamplesInUse();
    int lines = 0;
    for (int call = 0; lines < 200 && call < 5000; ++call) {
        const size_t before = clients.clientVoices.size();
        clients.PlayClientVoice(call % 10, call % 6);
        lines += clients.clientVoices.size() > before;
        if (call % 20 == 0)
            game.Ticks(1);
    }
    ASSERT_EQ(lines, 200);
    ASSERT_TRUE(game.RunUntil([&] { return clients.IsQuiet(); }, 3000));
    EXPECT_EQ(SamplesInUse(), atStart);
}

} // namespace
