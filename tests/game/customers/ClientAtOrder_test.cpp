// Customers at their order position and after: the menu book, thinking,
// dancing, serving, joy, the way to a table or out, eating, and the bonus
// order table's item.
#include "engine/sound/SoundFixtures.h"
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/Article.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <vector>

using gametest::GameDriver;
using Quill::Client;
using Quill::Client_Article;

namespace {

// The book's cels tick by tick with a cel delay of 3 frames (5 ticks): it
// opens (0-3), leafs 4-9 over and over until the loop is stopped, closes
// (10-15) and is put away.
TEST(MenuBook, OpensLeafsUntilStoppedThenClosesAndIsPutAway) {
    Client_Article order;
    order.menuFrameDelay = 3;
    EXPECT_EQ(order.GetMenuCloseTicks(), 18); // 6 closing cels x the delay
    order.UpdateMenuBookF();
    EXPECT_FALSE(order.menuAnimating); // no client yet
    order.clientId = 7;
    order.UpdateMenuBookF();
    ASSERT_TRUE(order.menuAnimating);

    std::vector<int> frames;
    auto run = [&](int cels) {
        for (int tick = 0; tick < 5 * cels; ++tick) {
            order.StepMenuBook();
            if (tick % 5 == 4)
                frames.push_back(order.menuFrame);
        }
    };
    run(12);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 5, 6}));
    frames.clear();
    order.StopMenuLoop();
    run(10);
    EXPECT_EQ(frames, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
    EXPECT_FALSE(order.menuAnimating);

    // A new client finds the book armed again.
    order.clientId = -1;
    order.UpdateMenuBookF();
    EXPECT_TRUE(order.menuLooping);
    EXPECT_TRUE(order.menuStartPending);
}

// A story level under way with no customers of its own and its banner over.
TGame* StartQuietFloor(GameDriver& game) {
    gametest::NoCustomers(game);
    TGame* scene = gametest::PlayStoryLevel(game, 2);
    if (scene)
        scene->bannerRunning = false;
    return scene;
}

// A customer sent to an order position and already standing on its slot
// point; it registers on its next tick.
Client* ClientAtOrderStandingAtOrder(TGame& scene, int position = 0) {
    scene.entranceBusy = false;
    Client* client = scene.clients->SpawnClient();
    client->GoToOrder(position);
    client->x = client->pathX.back();
    client->y = client->pathY.back();
    client->pathX.clear();
    client->pathY.clear();
    client->walking = false;
    return client;
}

// Registered and ordered: the order position knows it, nothing is thought.
Client* Ordered(TGame& scene, std::vector<int> dishes, std::vector<int> extras, int position = 0) {
    Client* client = ClientAtOrderStandingAtOrder(scene, position);
    client->Update();
    client->thinking = false;
    client->hasOrdered = true;
    client->mainDishes = std::move(dishes);
    client->extras = extras;
    Client_Article* order = scene.articles->GetOrder(position);
    order->mainDish = client->GetMainDish();
    order->extras = extras;
    return client;
}

// The scene's next customer table moved to (x, 330) and free; the first
// call takes every table, so only the tables stood here are free.
Quill::Table* StandTable(TGame& scene, float x) {
    std::vector<Quill::Table*>& tables = scene.tables->tables;
    size_t stood = 0;
    while (stood < tables.size() && tables[stood]->y == 330.0f)
        ++stood;
    if (stood == 0)
        for (Quill::Table* table : tables)
            table->isFree = false;
    if (stood >= tables.size())
        return nullptr;
    Quill::Table* table = tables[stood];
    table->x = x;
    table->y = 330.0f;
    table->isFree = true;
    return table;
}

Client_Article* OrderOf(TGame& scene, const Client& client) {
    return scene.articles->GetOrder(client.targetIndex);
}

// The thinking holds until 5/3 x the thinking time less the book's closing
// ticks; the book then stops leafing, and the order follows once the
// thinking animation has played out.
TEST(ClientAtOrder, ThinkingIsReleasedWhenTheBookMustCloseAndEndsInTheOrder) {
    GameDriver game;
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    Client* client = ClientAtOrderStandingAtOrder(*scene);
    client->thinkTime = 120;
    Client_Article* order = OrderOf(*scene, *client);
    ASSERT_NE(order, nullptr);
    const int delay = game.Registry().settings->thinkingMenuBook.delay;
    ASSERT_GT(delay, 0);
    EXPECT_EQ(order->GetMenuCloseTicks(), 6 * delay);

    game.Ticks(2);
    EXPECT_TRUE(client->atOrder);
    EXPECT_TRUE(client->thinking);
    EXPECT_EQ(order->clientId, client->id);
    EXPECT_TRUE(order->menuAnimating);
    EXPECT_FALSE(client->IsWaiting());

    const int release = (5 * 120 + 2) / 3 - 6 * delay; // the first tick with 200 - 6 x delay <= ticks
    ASSERT_TRUE(game.RunUntil([&] { return !client->thinkHold; }, 400));
    EXPECT_EQ(client->thinkTicks, release);
    EXPECT_FALSE(order->menuLooping);
    EXPECT_FALSE(client->hasOrdered);

    ASSERT_TRUE(game.RunUntil([&] { return client->hasOrdered; }, 200));
    EXPECT_FALSE(client->thinking);
    EXPECT_NE(client->GetMainDish(), -1);
    EXPECT_EQ(order->mainDish, client->GetMainDish());
    // The book closes and is put away.
    ASSERT_TRUE(game.RunUntil([&] { return !order->menuAnimating; }, 200));
    EXPECT_EQ(order->menuFrame, 0);
}

// With the music playing a customer dances as soon as it has registered and
// goes back to its order when the music ends; one still walking does not
// start dancing.
TEST(ClientAtOrder, CustomersDanceWhileTheMusicPlays) {
    GameDriver game;
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->bonuses->Grant(1, true);
    Client* arriving = ClientAtOrderStandingAtOrder(*scene, 0);
    arriving->Update();
    EXPECT_TRUE(arriving->atOrder);
    EXPECT_EQ(arriving->state, Client::kDancing);
    EXPECT_EQ(scene->articles->GetOrder(0)->clientId, arriving->id);

    scene->bonuses->Revoke(1);
    Client* walking = ClientAtOrderStandingAtOrder(*scene, 1);
    walking->walking = true;
    scene->clients->SetMusicPlaying(true);
    EXPECT_EQ(walking->state, Client::kAtOrder);
    EXPECT_EQ(walking->savedState, -1);

    scene->clients->SetMusicPlaying(false);
    EXPECT_EQ(arriving->state, Client::kAtOrder);
    EXPECT_EQ(arriving->savedState, -1);
    EXPECT_EQ(walking->state, Client::kAtOrder);
}

// Each serve removes what was served; the order is complete only when no
// dish and no extra is left. A pleased customer then shows its joy; an
// angry one leaves at once, freeing its slot, and the result says so.
TEST(ClientAtOrder, ServingEmptiesTheOrderAndTheLastItemBringsJoyOrADeparture) {
    GameDriver game;
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);

    Client* two = Ordered(*scene, {0, 1}, {101, 104}, 0);
    two->foodOnTheWay = true;
    EXPECT_FALSE(two->ReceiveItem('f', 0, false));
    EXPECT_EQ(two->mainDishes, std::vector<int>{1});
    EXPECT_FALSE(two->foodOnTheWay);
    EXPECT_FALSE(two->ReceiveItem('s', 1, false));
    EXPECT_EQ(two->extras, std::vector<int>{101});
    EXPECT_FALSE(two->ReceiveItem('f', 0, false));
    EXPECT_EQ(two->state, Client::kAtOrder);
    EXPECT_FALSE(two->ReceiveItem('s', 0, false));
    EXPECT_EQ(two->state, Client::kReacting);

    Client* angry = Ordered(*scene, {2}, {}, 1);
    angry->waitingLevel = angry->patience; // bad from two thirds on
    ASSERT_EQ(angry->GetMood(), Client::kBad);
    EXPECT_TRUE(angry->ReceiveItem('f', 0, false));
    EXPECT_EQ(angry->state, Client::kWalkingOut);
    EXPECT_EQ(scene->articles->FindOrderOfClient(angry->id), -1);
}

// The joy plays to its end; the customer then leaves (every table is
// taken) with its food, and its order position is free for the next one.
TEST(ClientAtOrder, AfterItsJoyTheCustomerGoesAndFreesItsOrderPosition) {
    GameDriver game;
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    for (Quill::Table* table : scene->tables->tables)
        table->isFree = false;
    Client* client = Ordered(*scene, {0}, {}, 0);
    ASSERT_FALSE(client->ReceiveItem('f', 0, false));
    ASSERT_EQ(client->state, Client::kReacting);
    Client_Article* order = OrderOf(*scene, *client);
    EXPECT_EQ(scene->articles->FindFreeOrderPosition(), 1);

    ASSERT_TRUE(game.RunUntil([&] { return client->state != Client::kReacting; }, 600));
    EXPECT_EQ(client->state, Client::kWalkingOut);
    EXPECT_TRUE(client->takeAway);
    EXPECT_EQ(order->clientId, -1);
    EXPECT_EQ(order->clientCount, 0);
    EXPECT_EQ(scene->articles->FindFreeOrderPosition(), 0);
}

// Who sits down: only a customer with a good or middle mood that takes
// nothing away while the level runs, and only at a free table.
TEST(ClientAtOrder, ACustomerSitsOnlyAtAFreeTableAndNotWhenItLeavesAnyway) {
    GameDriver game;
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::Table* table = StandTable(*scene, 300.0f);

    struct Case {
        const char* what;
        bool takeAway, goalsComplete, tableFree, angry;
        bool result;
        int state;
    };
    const Case cases[] = {
        {"takes its food away", true, false, true, false, true, Client::kWalkingOut},
        {"goals complete", false, true, true, false, true, Client::kWalkingOut},
        {"no free table", false, false, false, false, false, Client::kWalkingOut},
        {"angry", false, false, true, true, false, Client::kWalkingOut},
        {"sits down", false, false, true, false, true, Client::kEating},
    };
    for (const Case& c : cases) {
        Client* client = Ordered(*scene, {}, {}, 0);
        client->takeAway = c.takeAway;
        scene->goalsComplete = c.goalsComplete;
        table->isFree = c.tableFree;
        client->waitingLevel = c.angry ? client->patience : 0;
        EXPECT_EQ(client->GoToTableOrLeave(), c.result) << c.what;
        EXPECT_EQ(client->state, c.state) << c.what;
        client->FreeOrderSlot('a', 0);
        OrderOf(*scene, *client)->Clear();
        if (c.state != Client::kEating)
            continue;
        EXPECT_FALSE(table->isFree);
        EXPECT_EQ(client->tableIndex, 0);
        EXPECT_TRUE(client->tableSide == 0 || client->tableSide == 2);
        EXPECT_EQ(table->slots[size_t(client->tableSide)], client->id);
        // Straight to the foot point of its side, the last 20 pixels upwards.
        const auto& feet = client->tableSide == 0 ? game.Registry().settings->mClientTableFeet1
                                                  : game.Registry().settings->mClientTableFeet3;
        const Quill::sPoint foot = feet[size_t(client->type)][0];
        EXPECT_EQ(client->pathX, (std::vector<float>{300.0f + foot.x, 300.0f + foot.x}));
        EXPECT_EQ(client->pathY, (std::vector<float>{350.0f + foot.y, 330.0f + foot.y}));
    }
    scene->goalsComplete = false;
}

// From order position 3 the way to table 1 goes round the table's front.
TEST(ClientAtOrder, FromAnOuterOrderPositionTheWayRoundsTheMiddleTable) {
    GameDriver game;
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    while (scene->articles->CountOrders() < 4) {
        auto* order = new Client_Article();
        order->Setup(scene->articles->CountOrders());
        scene->articles->orders.push_back(order);
    }
    StandTable(*scene, 200.0f)->isFree = false;
    StandTable(*scene, 400.0f);
    Client* client = Ordered(*scene, {}, {}, 3);
    client->takeAway = false;
    client->waitingLevel = 0;
    ASSERT_TRUE(client->GoToTableOrLeave());
    ASSERT_EQ(client->tableIndex, 1);
    ASSERT_EQ(client->pathY.size(), 3u);
    EXPECT_FLOAT_EQ(client->pathY[0] - client->pathY[2], 60.0f);
}

// A meal lasts 5/3 x the eating time: on the first tick past it the table
// is free again and the customer walks out between the tables, counted as
// served once it has gone.
TEST(ClientAtOrder, TheMealEndsOnTheFirstTickPastItsTimeAndFreesTheTable) {
    GameDriver game;
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::Table* table = StandTable(*scene, 300.0f);
    Client* client = Ordered(*scene, {}, {}, 0);
    client->takeAway = false;
    client->waitingLevel = 0;
    ASSERT_TRUE(client->GoToTableOrLeave());
    client->FreeOrderSlot('a', 0);
    OrderOf(*scene, *client)->Clear();
    client->x = client->pathX.back();
    client->y = client->pathY.back();
    client->pathX.clear();
    client->pathY.clear();
    client->walking = false;
    client->eatTime = 30; // 50 ticks
    table->hasTip = true;

    client->Update();
    EXPECT_TRUE(client->seated);
    EXPECT_TRUE(table->isEating);
    EXPECT_FALSE(table->hasTip);
    EXPECT_EQ(table->chairSide, client->tableSide == 0 ? 1 : 3);
    EXPECT_EQ(table->eaterPicture.Get(), client->eatingHand.Get());
    EXPECT_NE(table->eaterPicture.Get(), nullptr);
    for (int tick = 1; tick < 50; ++tick)
        client->Update();
    EXPECT_EQ(client->state, Client::kEating);
    EXPECT_EQ(client->eatTicks, 50);
    client->Update();
    EXPECT_EQ(client->state, Client::kWalkingOut);
    EXPECT_FALSE(client->seated);
    EXPECT_TRUE(table->isFree);
    EXPECT_FALSE(table->isEating);
    EXPECT_EQ(client->mainDishes, std::vector<int>{-2});
    const float middle = client->x < 500.0f ? 400.0f : 560.0f;
    EXPECT_EQ(client->pathX, (std::vector<float>{client->x, middle, 510.0f}));
    EXPECT_EQ(client->pathY, (std::vector<float>{140.0f, 140.0f, 127.0f}));

    const int served = scene->servedClients;
    const int id = client->id;
    ASSERT_TRUE(game.RunUntil([&] { return scene->clients->GetClientById(id) == nullptr; }, 3000));
    EXPECT_EQ(scene->servedClients, served + 1);
}

// The counter with a bonus table holding a finished item: the most
// impatient waiting customer takes it as its order, and the table's sound
// plays on the one sample id the level keeps for it.
struct BonusCounter {
    explicit BonusCounter(TGame& scene) : scene(scene) {
        // The bonus table is the perk of profile key 18.
        GamePlay::Profile::Get()->SetInt(GamePlay::ProfileKeys::TwoDigitKey(GamePlay::ProfileKeys::kBonusPrefix, 18), 1);
        scene.hoverDevice = scene.targetDevice = nullptr;
        delete scene.bonuses;
        scene.bonuses = new Quill::TBonuses_manager();
        scene.bonuses->Init();
        delete scene.articles;
        scene.articles = new Quill::Client_Article_Manager();
        scene.articles->Init();
        scene.RefreshObjectList();
        bonus = scene.articles->FindBonusArticle();
    }
    void Lay(int itemType) {
        bonus->heldItem = scene.CreateHandObject('f', itemType);
        bonus->ready = true;
        bonus->claimed = false;
    }
    TGame& scene;
    Quill::Article* bonus = nullptr;
};

int SamplesHolding(const std::wstring& path) {
    Quill::SoundManager* sounds = Quill::GetApp()->GetSoundManager();
    int holding = 0;
    for (int id = 0; id < Quill::SoundManager::kSampleCount; ++id)
        holding += sounds->GetSampleSound(id) && sounds->GetSamplePath(id) == path;
    return holding;
}

TEST(ClientAtOrder, TheMostImpatientCustomerTakesTheBonusTablesItem) {
    GameDriver game;
    game.WriteDataFile("data/sounds/super_article.wav", soundtest::makeWav(soundtest::tone(4410, 1, 880, 8000), 1));
    TGame* scene = StartQuietFloor(game);
    ASSERT_NE(scene, nullptr);
    BonusCounter counter(*scene);
    ASSERT_NE(counter.bonus, nullptr);
    // Sample ids are reused: only the plays from here on are this sound's.
    const size_t soundsBefore = game.Sounds().size();

    // A dish for a customer that ordered only extras replaces its first extra.
    Client* extrasOnly = Ordered(*scene, {}, {101, 104}, 0);
    Client* calmer = Ordered(*scene, {3}, {}, 1);
    extrasOnly->waitingLevel = 40;
    calmer->waitingLevel = 10;
    counter.Lay(2);
    Quill::HandObject* dish = scene->FindHandObject(counter.bonus->heldItem);
    dish->upgrades = {true, false, true};
    dish->sauced = true;
    dish->hot = false;
    calmer->TakeBonusTableItem();
    EXPECT_FALSE(counter.bonus->claimed); // not the most impatient
    extrasOnly->TakeBonusTableItem();
    EXPECT_TRUE(counter.bonus->claimed);
    EXPECT_EQ(extrasOnly->mainDishes, std::vector<int>{2});
    EXPECT_EQ(extrasOnly->upgrades, (std::vector<int>{0, 2}));
    EXPECT_EQ(extrasOnly->extras, std::vector<int>{104});
    const Client_Article* order = OrderOf(*scene, *extrasOnly);
    EXPECT_EQ(order->mainDish, 2);
    EXPECT_EQ(order->extras, std::vector<int>{104});
    EXPECT_TRUE(order->wantsSauce);
    EXPECT_FALSE(order->wantsHeated);
    const int sample = scene->clients->bonusTableSample;
    ASSERT_NE(sample, -1);

    // A single food for a customer that ordered only a dish replaces the
    // dish. The sound, still loaded, plays again on its id.
    game.Ticks(1);
    counter.Lay(107);
    extrasOnly->waitingLevel = 0;
    calmer->waitingLevel = 50;
    calmer->TakeBonusTableItem();
    EXPECT_TRUE(calmer->mainDishes.empty());
    EXPECT_EQ(calmer->extras, std::vector<int>{107});
    EXPECT_EQ(OrderOf(*scene, *calmer)->mainDish, -1);
    EXPECT_EQ(OrderOf(*scene, *calmer)->extras, std::vector<int>{107});
    EXPECT_EQ(scene->clients->bonusTableSample, sample);
    int plays = 0;
    for (size_t i = soundsBefore; i < game.Sounds().size(); ++i)
        plays += game.Sounds()[i].kind == gametest::PlayedSound::Effect && game.Sounds()[i].slot == sample;
    EXPECT_EQ(plays, 2);

    // Once played out the sound manager lets the sample go; the level then
    // holds no id for it.
    game.Ticks(100);
    EXPECT_EQ(SamplesHolding(L"data/sounds/super_article"), 0);
}

} // namespace
