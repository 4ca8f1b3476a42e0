// The hand-over at the counter as the player meets it, through the pointer:
// any order table serves the customer who ordered the dish, wherever she
// queues; with nobody at the counter a dish waits there with its bell until
// a worker (here Tavi) is sent there; a dish nobody ordered shows its
// question mark; and the right clicks that move a dish to the counter and
// throw one away from it.
#include "framework/graphics/Graphics.h"
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"
#include "support/game/ScreenBoxes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using gametest::GameDriver;
using Quill::Article;
using Quill::Client;

namespace {

constexpr int kRightButton = 2;

// The pictures a draw put down, with their places.
class HandOverPictures : public Quill::Graphics {
public:
    void DrawImage(Quill::QuillImage* image, int x, int y) override { placed.push_back({image, x, y}); }
    bool Shows(const Quill::QuillImage* image, const Article& table) const {
        for (const Placed& p : placed)
            if (p.image == image && gametest::ObjectBox(table).Contains(p.x, p.y))
                return true;
        return false;
    }
    struct Placed {
        Quill::QuillImage* image;
        int x, y;
    };
    std::vector<Placed> placed;
};

// Which mark the table shows as the scene draws it: 'b' its bell, '?' its
// question mark, '-' neither.
char MarkShown(TGame& scene, const Article& table) {
    HandOverPictures drawn;
    scene.Draw(&drawn);
    const bool bell = drawn.Shows(table.nobodyAtCounterMark.Get(), table);
    const bool question = drawn.Shows(table.nobodyOrderedMark.Get(), table);
    return bell && question ? 'x' : bell ? 'b' : question ? '?' : '-';
}

Quill::Stove* HandOverStove(TGame& scene, int slot) {
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene.managerPos2);
    return stoves ? stoves->GetStove(slot) : nullptr;
}

Quill::Staff* Heroine(TGame& scene) {
    for (const std::vector<Quill::Staff*>* list : scene.staff->GetAllStaffLists())
        if (list)
            for (Quill::Staff* member : *list)
                if (member->isHero)
                    return member;
    return nullptr;
}

// The first customer to order, once she has; null when none did in time.
Client* FirstToOrder(GameDriver& game, TGame& scene) {
    Client* found = nullptr;
    game.RunUntil(
        [&] {
            for (Client* c : scene.clients->clients)
                if (c && c->hasOrdered && c->GetMainDish() >= 0 && scene.articles->FindOrderOfClient(c->id) >= 0)
                    found = c;
            return found != nullptr;
        },
        6000);
    return found;
}

// Cooks the dish at the stove that makes it, clicking the stove's button,
// and picks it up once it lies on the stove's plate. Returns its id, -1
// when it did not come.
int CookAndTake(GameDriver& game, TGame& scene, int stoveSlot) {
    Quill::Stove* stove = HandOverStove(scene, stoveSlot);
    const int dish = stove ? gametest::CookAt(game, *stove) : -1;
    if (dish < 0)
        return -1;
    gametest::PickUp(game, scene, dish);
    return scene.heldItemId == dish ? dish : -1;
}

// The worker of that kind (the heroine or not) standing at the device and
// done walking there; null when none.
Quill::Staff* WorkerAt(TGame& scene, const Quill::TDevice& device, bool hero) {
    for (const std::vector<Quill::Staff*>* list : scene.staff->GetAllStaffLists())
        if (list)
            for (Quill::Staff* member : *list)
                if (member->device == &device && member->isHero == hero && !member->pickedUp && !member->body.walking)
                    return member;
    return nullptr;
}

// Carries a worker to the device with two clicks, as a player does (the
// first where its figure shows, in front of any other), and waits until one
// of its kind stands there: a worker put at another kind of place is made
// anew there.
bool SendWorker(GameDriver& game, TGame& scene, Quill::Staff& worker, const Quill::TDevice& to) {
    const bool hero = worker.isHero;
    if (!game.RunUntil([&] { return !worker.working && !worker.body.walking && scene.carryTargetX.empty(); }, 3000))
        return false;
    // Where the worker shows: a point of its figure that nobody stands over.
    int px = -1, py = -1;
    const gametest::ScreenBox figure = gametest::ObjectBox(worker);
    for (int y = figure.y + figure.h / 2; y < figure.y + figure.h && px < 0; y += 4)
        for (int x = figure.x + 4; x < figure.x + figure.w - 4 && px < 0; x += 4)
            if (scene.FindObjectAt(x, y) == &worker) {
                px = x;
                py = y;
            }
    if (px < 0)
        return false;
    gametest::ClickAt(game, px, py);
    if (!game.RunUntil(
            [&] { return scene.IsHoldingStaff() && scene.staff->heldStaff == &worker && scene.carryTargetX.empty(); },
            300))
        return false;
    gametest::ClickOn(game, to);
    return game.RunUntil([&] { return !scene.IsHoldingStaff() && WorkerAt(scene, to, hero); }, 3000);
}

} // namespace

// A dish set on the order table farthest from the customer who ordered it
// is carried to her by the helper at the counter: the tables do not belong
// to queue places. While the helper is there and the customer waits for it,
// the dish shows no mark.
TEST(CounterHandOver, AnyOrderTableServesTheCustomerWhoOrderedTheDish) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->articles->staff.empty()) << "the first level has a helper at the counter";
    Client* customer = FirstToOrder(game, *scene);
    ASSERT_NE(customer, nullptr);
    const Quill::Client_Article& order = *scene->articles->GetOrder(scene->articles->FindOrderOfClient(customer->id));
    // The table farthest from her place.
    Article* far = nullptr;
    for (Article* table : scene->articles->tables)
        if (table->pickable && !table->bonusMode &&
            (!far ||
             std::abs(gametest::CentreX(*table) - int(order.x)) > std::abs(gametest::CentreX(*far) - int(order.x))))
            far = table;
    ASSERT_NE(far, nullptr);
    ASSERT_GT(std::abs(gametest::CentreX(*far) - int(order.x)), 100) << "no table stands away from her place";
    const int dish = CookAndTake(game, *scene, order.stoveIndex);
    ASSERT_GE(dish, 0);
    gametest::ClickOn(game, *far);
    ASSERT_TRUE(game.RunUntil([&] { return far->heldItem == dish || far->working; }, 300));
    EXPECT_EQ(MarkShown(*scene, *far), '-');
    EXPECT_TRUE(game.RunUntil([&] { return customer->GetMainDish() == -1; }, 3000))
        << "the dish on a table away from her place was not handed to her";
}

// With nobody at the counter (its helper carried off to the other stove) a
// dish on an order table waits and shows its bell; Tavi, picked up and put
// on an order table, goes to the counter and hands it over.
TEST(CounterHandOver, WithNobodyAtTheCounterADishWaitsWithItsBellUntilTaviIsSentThere) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->articles->staff.size(), 1u);
    Quill::Staff& helper = *scene->articles->staff.front();
    // The stove Tavi does not stand at.
    Quill::Stove* idle = nullptr;
    for (Quill::Stove* stove : dynamic_cast<Quill::Stove_manager*>(scene->managerPos2)->stoves)
        if (stove && stove->pickable && !stove->HasStaff(true))
            idle = stove;
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(SendWorker(game, *scene, helper, *idle)) << "the helper did not go to the other stove";
    ASSERT_TRUE(scene->articles->staff.empty()) << "someone still stands at the counter";

    Client* customer = FirstToOrder(game, *scene);
    ASSERT_NE(customer, nullptr);
    const Quill::Client_Article& order = *scene->articles->GetOrder(scene->articles->FindOrderOfClient(customer->id));
    const int dish = CookAndTake(game, *scene, order.stoveIndex);
    ASSERT_GE(dish, 0);
    Article& table = *scene->articles->tables.front();
    gametest::ClickOn(game, table);
    ASSERT_TRUE(game.RunUntil([&] { return table.heldItem == dish && scene->carryTargetX.empty(); }, 300));
    game.Ticks(300);
    EXPECT_EQ(customer->GetMainDish(), order.mainDish) << "handed over with nobody at the counter";
    EXPECT_EQ(table.PendingHandOver(), Article::HandOver::NobodyAtCounter);
    EXPECT_EQ(MarkShown(*scene, table), 'b');

    Quill::Staff* tavi = Heroine(*scene);
    ASSERT_NE(tavi, nullptr);
    ASSERT_TRUE(SendWorker(game, *scene, *tavi, *scene->articles->tables.back())) << "Tavi did not go to the counter";
    EXPECT_TRUE(game.RunUntil([&] { return customer->GetMainDish() == -1; }, 3000))
        << "Tavi at the counter did not hand the dish over";
}

// A right click on a ready dish on a stove sends it to a free order table;
// nobody ordered it, and it shows its question mark there. A right click on
// it there throws it into the recycler for the recycler's fee. A right
// click while holding a dish puts it on a free order table too.
TEST(CounterHandOver, RightClicksSendADishToTheCounterAndThrowItAwayFromThere) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game, 2);
    ASSERT_NE(scene, nullptr);
    game.Ticks(120);
    const int fee = game.Registry().settings->mRecycleFee;
    Quill::Stove* stove = HandOverStove(*scene, 0);
    ASSERT_NE(stove, nullptr);
    const int dish = gametest::CookAt(game, *stove);
    ASSERT_GE(dish, 0);
    const Quill::HandObject* food = scene->FindHandObject(dish);
    ASSERT_NE(food, nullptr);
    gametest::ClickLevelAt(game, gametest::CentreX(*food), gametest::CentreY(*food), kRightButton);
    Article* table = nullptr;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            for (Article* t : scene->articles->tables)
                if (t->heldItem == dish)
                    table = t;
            return table && scene->carryTargetX.empty();
        },
        600))
        << "the right click did not send the dish to an order table";
    EXPECT_EQ(table->PendingHandOver(), Article::HandOver::NobodyOrdered);
    EXPECT_EQ(MarkShown(*scene, *table), '?');

    const int cash = scene->money;
    ASSERT_GE(cash, fee);
    food = scene->FindHandObject(dish);
    ASSERT_NE(food, nullptr);
    gametest::ClickLevelAt(game, gametest::CentreX(*food), gametest::CentreY(*food), kRightButton);
    ASSERT_TRUE(game.RunUntil([&] { return table->heldItem == -1 && scene->carryTargetX.empty(); }, 600));
    game.Ticks(60);
    EXPECT_EQ(scene->money, cash - fee) << "the throw cost other than the recycler's fee";
    EXPECT_EQ(scene->FindHandObject(dish), nullptr) << "the dish was not thrown away";
    EXPECT_EQ(MarkShown(*scene, *table), '-');

    // Held, a dish goes to a free order table with a right click anywhere.
    const int second = CookAndTake(game, *scene, 0);
    ASSERT_GE(second, 0);
    gametest::ClickLevelAt(game, 400, 200, kRightButton);
    EXPECT_TRUE(game.RunUntil(
        [&] {
            for (const Article* t : scene->articles->tables)
                if (t->heldItem == second)
                    return true;
            return false;
        },
        600))
        << "the held dish did not go to an order table";
}
