// The order bubble: the dish stacked in full steps (dishes up to 4) or half
// steps (5 to 99) with its upgrades, sauce and hot icons, the extras beside
// it, the tick, and the menu book's page timing.
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "support/game/FloorProbes.h"
#include "support/game/GameDriver.h"
#include "support/game/GameFixtures.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using floortest::StartFloor;
using gametest::GameDriver;
using Quill::Client;
using Quill::Client_Article;

namespace {

// The fixture dish of type 7: flat bars in one colour per layer, so the
// picture shows where each layer lands.
void WriteHalfStepDish(GameDriver& game) {
    const uint32_t upgrades[3] = {0x3fbf3f, 0xbf3fbf, 0x3f3fff};
    game.WriteDataFile("data/foods/bottom/bottom_8.png", gametest::SolidPng(44, 10, 0x8b4513));
    game.WriteDataFile("data/foods/meat/foods_8.png", gametest::SolidPng(44, 10, 0xff3f3f));
    game.WriteDataFile("data/foods/top/top_8.png", gametest::SolidPng(44, 10, 0xffd700));
    for (int k = 1; k <= 3; ++k)
        game.WriteDataFile("data/foods/upgrade/foods_upg_8_" + std::to_string(k) + ".png",
                           gametest::SolidPng(44, 10, upgrades[k - 1]));
}

// Story level 1 with no customer coming in.
TGame* QuietFloor(GameDriver& game) {
    gametest::NoCustomers(game);
    return StartFloor(game);
}

// A customer standing at the order position, frozen there: it has ordered
// and does not wait, so nothing but the bubble moves.
Client* CustomerAt(TGame& scene, Client_Article& order) {
    scene.entranceBusy = false;
    Client* client = scene.clients->SpawnClient();
    if (!client)
        return nullptr;
    client->state = Client::kAtOrder;
    client->atOrder = true;
    client->hasOrdered = true;
    client->foodOnTheWay = true;
    client->pathX.clear();
    client->pathY.clear();
    client->walking = false;
    client->x = order.SlotX(0);
    client->y = order.SlotY(0);
    client->scale = 1.0f;
    client->mainDishes.clear();
    order.clientId = client->id;
    order.bubbleOpen = true;
    return client;
}

} // namespace

// Order 1: the full-step dish of type 2 with upgrades 0 and 2, sauced and
// hot; order 2: the half-step fixture dish of type 7, the same wishes;
// order 3: a dish with two extras beside it and the tick of a partial serve.
TEST(OrderBubble, DishesStackInFullAndHalfStepsWithTheirExtras) {
    GameDriver game;
    WriteHalfStepDish(game);
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    scene->clockRunning = false;
    game.Registry().settings->mClientTypeChoice = 1;
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_NE(stoves, nullptr);
    ASSERT_GE(stoves->stoves.size(), 3u);
    ASSERT_GE(scene->articles->CountOrders(), 3);

    // Stove 2 cooks the fixture dish.
    Quill::Stove& fixture = *stoves->stoves[2];
    fixture.foodType = 7;
    fixture.bottomPictures = {Quill::DevicePicture("data/foods/bottom/bottom_8")};
    fixture.meatPictures = {Quill::DevicePicture("data/foods/meat/foods_8")};
    fixture.topPictures = {Quill::DevicePicture("data/foods/top/top_8")};
    fixture.upgradePictures.clear();
    for (int k = 1; k <= 3; ++k)
        fixture.upgradePictures.push_back(Quill::DevicePicture("data/foods/upgrade/foods_upg_8_" + std::to_string(k)));

    struct Wish {
        int dish, stove;
        std::vector<int> upgrades, extras;
        bool sauce, hot, tick;
    };
    const Wish wishes[3] = {
        {2, 1, {0, 2}, {}, true, true, false},
        {7, 2, {0, 2}, {}, true, true, false},
        {0, 0, {}, {100, 104}, false, false, true},
    };
    for (int i = 0; i < 3; ++i) {
        Client_Article& order = *scene->articles->GetOrder(i);
        Client* client = CustomerAt(*scene, order);
        ASSERT_NE(client, nullptr);
        const Wish& w = wishes[i];
        client->mainDishes = {w.dish};
        client->upgrades = w.upgrades;
        client->extras = w.extras;
        order.SetOrder(w.dish, w.upgrades, w.hot, w.sauce);
        order.stoveIndex = w.stove; // stove 1 stands in for the type-2 stove the level lacks
        order.extras = w.extras;
        order.tickShown = w.tick;
    }
    EXPECT_EQ(Client_Article::FindStoveOf(7), 2);
    game.MouseMove(790, 590);
    game.Ticks(120);
    EXPECT_TRUE(scene->articles->GetOrder(2)->extrasAnims[1]->finished) << "the extras popped up in turn";
    EXPECT_TRUE(game.MatchesGolden("order_bubbles"));

    // While the upgrade buy window is open, neither the customers nor their
    // order bubbles show: every pixel they add to the empty floor is gone.
    // The floor holds still, as under a dialog, so that only they change.
    scene->resultState = 'p';
    scene->stopped = true;
    game.Frames(2);
    const gametest::Screenshot shown = game.TakeScreenshot();
    scene->buyWindowOpen = true;
    game.Frames(2);
    const gametest::Screenshot hidden = game.TakeScreenshot();
    scene->buyWindowOpen = false;
    for (int i = 0; i < 3; ++i) {
        Client_Article& order = *scene->articles->GetOrder(i);
        scene->clients->GetClientById(order.clientId)->state = Client::kGone;
        order.clientId = -1;
    }
    game.Frames(2);
    const gametest::Screenshot empty = game.TakeScreenshot();
    int added = 0, left = 0;
    for (int y = 0; y < empty.height; ++y)
        for (int x = 0; x < empty.width; ++x)
            if (shown.At(x, y) != empty.At(x, y)) {
                ++added;
                left += hidden.At(x, y) != empty.At(x, y);
            }
    EXPECT_GT(added, 1000);
    EXPECT_EQ(left, 0);
}

namespace {

bool DishRectsMeet(const Quill::Rect& a, const Quill::Rect& b) {
    const Quill::Rect common = a.Intersection(b);
    return common.width > 0 && common.height > 0;
}

// The mood bubble's body and its patience bar stay off the dish.
void ExpectDishClear(const Quill::Rect& dish, const Quill::Rect& bubble, const Quill::Rect& bar,
                     const std::string& who) {
    ASSERT_GT(dish.height, 0) << who;
    EXPECT_FALSE(DishRectsMeet(dish, bubble)) << who << ": the mood bubble covers the dish, its top at y " << bubble.y
                                              << ", the dish down to y " << dish.y + dish.height;
    EXPECT_FALSE(DishRectsMeet(dish, bar)) << who << ": the patience bar covers the dish";
}

} // namespace

// The customers of a stage-7 level as they come and order (the tallest
// customers come in that stage), and every customer type standing at their
// orders: the dish in the order bubble, even stacked over three toppings,
// stays clear of the mood bubble under it and of its patience bar.
TEST(OrderBubble, TheOrderedDishStaysClearOfTheMoodBubbleAndItsBar) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 49);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& settings = *game.Registry().settings;
    const Quill::sPoint heart = settings.clientSmilePoints.at(0);
    const auto& stand = settings.mClientAnims[Quill::ClientAnim::stand].rect;
    std::vector<int> checked;
    const bool ordered = game.RunUntil(
        [&] {
            for (const Client_Article* order : scene->articles->orders) {
                const Client* client = order->clientId == -1 ? nullptr : scene->clients->GetClientById(order->clientId);
                if (!client || client->walking || !order->bubbleOpen || client->GetMainDish() == -1 ||
                    std::find(checked.begin(), checked.end(), client->id) != checked.end())
                    continue;
                checked.push_back(client->id);
                const bool withExtras = !client->extras.empty();
                ExpectDishClear(order->DishArea(int(client->GetUpgrades().size()), withExtras), client->MoodZone(),
                                client->PatienceBarArea(), "customer of type " + std::to_string(client->type));
                for (size_t type = 0; type < stand.size(); ++type) {
                    const Quill::sPoint corner =
                        Client::MoodCorner(stand[type], order->SlotX(0), order->SlotY(0), heart);
                    for (bool extras : {false, true})
                        ExpectDishClear(order->DishArea(3, extras), Client::MoodZoneAt(corner),
                                        Client::PatienceBarAt(corner, 26), "type " + std::to_string(type));
                }
            }
            return checked.size() >= 3;
        },
        12000);
    EXPECT_TRUE(ordered) << "only " << checked.size() << " customers ordered";
}

// A type past the single foods' pictures draws nothing and says so once.
TEST(OrderBubble, AnExtraWithoutAPictureIsSkippedAndLogged) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article& order = *scene->articles->GetOrder(0);
    Client* client = CustomerAt(*scene, order);
    ASSERT_NE(client, nullptr);
    client->extras = {100, 130};
    order.extras = client->extras;
    game.Ticks(30);
    EXPECT_EQ(gametest::CountOf(game.Log(), "no picture for extra type 130"), 1);
}

// Frames 0-3 open the book, 4-9 repeat until the loop stops, 10-15 close
// it; a frame lasts until 5/3 x delay ticks have passed.
TEST(OrderBubble, TheMenuBookOpensLeafsAndClosesOnItsDelay) {
    GameDriver game;
    TGame* scene = QuietFloor(game);
    ASSERT_NE(scene, nullptr);
    Client_Article& order = *scene->articles->GetOrder(0);
    order.menuFrameDelay = 6;
    EXPECT_EQ(order.GetMenuCloseTicks(), 36);
    int perFrame = 1;
    while (float(perFrame) < game.Registry().frameFactor * 6.0f)
        ++perFrame;
    order.menuAnimating = true;
    order.menuFrame = 0;
    order.menuTicks = 0;
    order.menuLooping = true;
    std::vector<int> frames;
    for (int tick = 1; tick <= 20 * perFrame; ++tick) {
        order.StepMenuBook();
        if (tick % perFrame == 0)
            frames.push_back(order.menuFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 5, 6, 7, 8, 9, 4, 5, 6, 7, 8}));
    order.StopMenuLoop();
    int ticks = 0;
    while (order.menuAnimating && ticks < 1000) {
        order.StepMenuBook();
        ++ticks;
    }
    EXPECT_EQ(ticks, 8 * perFrame) << "frames 9 to 15, then back to 0";
    EXPECT_EQ(order.menuFrame, 0);
}
