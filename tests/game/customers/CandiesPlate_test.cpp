// The candies plate: taking it, eight candies that each take 4000 off a
// customer's waiting, the plate going home by itself with the last one,
// and the three ways of sending it home early.
#include "game/customers/Bonus_candies.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/shell/ProfileKeys.h"
#include "support/game/FloorProbes.h"
#include "support/game/GameDriver.h"
#include "support/game/PointerPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using gametest::GameDriver;
using Quill::Bonus_candies;
using Quill::TBonuses_manager;

namespace {

// Grants the plate after the floor has started, then refreshes the scene's object list so that the
// new device is in it. The result is null if the granted bonus is not a candies plate.
Bonus_candies* GrantPlate(TGame& scene) {
    auto* plate = dynamic_cast<Bonus_candies*>(scene.bonuses->Grant(TBonuses_manager::kCandies));
    scene.RefreshObjectList();
    return plate;
}

// Goes by the kind of the held item, 'c' for the plate. With an empty hand heldItemId is -1 and
// the answer is false.
bool Carried(const TGame& scene) {
    return scene.GetHandObjectKind(scene.heldItemId) == 'c';
}

} // namespace

TEST(CandiesPlate, EightCandiesThenThePlateGoesHomeEmptyAndStaysThere) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Bonus_candies* plate = GrantPlate(*scene);
    ASSERT_NE(plate, nullptr);
    floortest::RestPointer(*scene, 200, 210); // on the plate
    plate->OnMouseDown();
    ASSERT_TRUE(Carried(*scene));
    EXPECT_FALSE(plate->plateHome);
    // Counted while the plate is carried, so its item is included. That is why one less is
    // expected once it is home.
    const size_t items = scene->items.size();

    // This customer is never added to the scene. GiveCandy is called on it directly, so no pointer
    // position or hit test plays a part.
    Quill::Client customer;
    // Each candy takes 4000 off a level of 1500, which would give -2500 but stops at 0. Seven
    // candies leave one of the eight.
    for (int candy = 1; candy <= 7; ++candy) {
        customer.waitingLevel = 1500;
        plate->GiveCandy(&customer);
        EXPECT_EQ(customer.waitingLevel, 0) << "never below 0";
    }
    EXPECT_EQ(plate->charges, 1);
    EXPECT_TRUE(Carried(*scene)) << "still carried with a candy left";
    // The eighth candy shows the full amount: 9000 less 4000 is 5000. It also empties the plate.
    customer.waitingLevel = 9000;
    plate->GiveCandy(&customer);
    EXPECT_EQ(customer.waitingLevel, 5000);
    // The way home takes some ticks, so the result is waited for and not read at once.
    ASSERT_TRUE(game.RunUntil([&] { return plate->plateHome; }, 300)) << "the last candy sends it home";
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_EQ(scene->items.size(), items - 1) << "the carried plate's item is let go";

    plate->OnMouseDown();
    EXPECT_EQ(scene->heldItemId, -1) << "an empty plate cannot be taken";
    EXPECT_TRUE(plate->plateHome);
}

// While the hand's last pick-up is still settling it takes nothing: the
// plate stays home, leaves no item behind and is taken once it has settled.
TEST(CandiesPlate, APressWhileTheHandIsBusyLeavesThePlateHome) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Bonus_candies* plate = GrantPlate(*scene);
    ASSERT_NE(plate, nullptr);
    floortest::RestPointer(*scene, 200, 210);
    const int dish = scene->CreateHandObject('f', 0);
    const Quill::HandObject* item = scene->FindHandObject(dish);
    // Starts a pick-up of the dish from 40 units away. While carryTargetX has entries the hand
    // counts as busy.
    scene->StartCarryAnimation(item->x + 40.0f, item->y + 40.0f, dish);
    ASSERT_FALSE(scene->carryTargetX.empty());
    // Taken after the dish was made, so an item left behind by the refused press would show as one
    // too many.
    const size_t items = scene->items.size();
    plate->OnMouseDown();
    EXPECT_FALSE(Carried(*scene));
    EXPECT_TRUE(plate->plateHome);
    EXPECT_EQ(scene->items.size(), items);

    ASSERT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty(); }, 3000));
    floortest::RestPointer(*scene, 200, 210);
    plate->OnMouseDown();
    EXPECT_TRUE(Carried(*scene));
    EXPECT_FALSE(plate->plateHome);
}

TEST(CandiesPlate, AClickOnHomeAZoneOrElsewhereOrAReleaseSendsThePlateBack) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Bonus_candies* plate = GrantPlate(*scene);
    ASSERT_NE(plate, nullptr);
    // A zone made on its own, outside the manager's list, is enough, because its click acts on
    // whatever the scene's hand holds.
    TBonuses_manager::sZones zone;
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"click on the plate's home", [&] { plate->OnMouseDown(); }},
        {"release over the plate's home", [&] { plate->OnMouseUp(); }},
        {"click on a manager zone", [&] { zone.OnMouseDown(); }},
        {"click on the bare floor", [&] { gametest::ClickLevelAt(game, 20, 380); }},
    };
    Quill::Client customer;
    // Each round takes the plate, gives one candy and sends it back another way. Four rounds use
    // at most four of the eight candies, so the plate never goes home merely because it is empty.
    for (const auto& [name, send] : ways) {
        SCOPED_TRACE(name);
        floortest::RestPointer(*scene, 200, 210); // on the plate
        plate->OnMouseDown();
        ASSERT_TRUE(Carried(*scene));
        plate->GiveCandy(&customer);
        // Read after the candy and before the return, so the later comparison shows that going
        // home neither uses nor refills candies.
        const int left = plate->charges;
        send();
        ASSERT_TRUE(game.RunUntil([&] { return plate->plateHome; }, 300));
        EXPECT_EQ(scene->heldItemId, -1);
        EXPECT_EQ(plate->charges, left) << "the candies left stay";
        // The hand takes nothing new until its pick-up animation has settled.
        ASSERT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty(); }, 1500));
    }
}

// With the plate in the hand a click on a waiting customer's body, where it
// is drawn, gives a candy; a click just beside the body sends the plate home.
TEST(CandiesPlate, AClickOnAWaitingCustomersBodyGivesACandy) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Bonus_candies* plate = GrantPlate(*scene);
    ASSERT_NE(plate, nullptr);
    // Marks the entrance as free before the customer is spawned.
    scene->entranceBusy = false;
    Quill::Client* customer = scene->clients->SpawnClient();
    customer->GoToOrder(0);
    // Puts the customer straight at the end of its path to the order. The last point has to be
    // read before the path is cleared, since back() on an empty vector is undefined.
    customer->x = customer->pathX.back();
    customer->y = customer->pathY.back();
    customer->pathX.clear();
    customer->pathY.clear();
    customer->walking = false;
    // Enough patience to outlast the test, so the customer does not leave between the clicks.
    customer->patience = 1000000;
    ASSERT_TRUE(game.RunUntil([&] { return customer->IsWaiting(); }, 2000));
    customer->waitingLevel = 5000;
    // Measured only once the customer is waiting at its final place, because both click points are
    // derived from it.
    const Quill::Rect body = customer->BodyRect();
    ASSERT_GT(body.width, 0);
    ASSERT_GT(body.height, 0);

    struct Case {
        int x, y;
        bool candy;
    };
    // The first point is the middle of the body. The second lies at the same height, 2 past the
    // right edge, so only the horizontal position decides.
    for (const Case& c : {Case{body.x + body.width / 2, body.y + body.height / 2, true},
                          Case{body.x + body.width + 2, body.y + body.height / 2, false}}) {
        // Both conditions matter: the plate must be home to be taken, and a hand whose pick-up is
        // still settling would refuse it.
        ASSERT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty() && plate->plateHome; }, 1500));
        floortest::RestPointer(*scene, 200, 210);
        plate->OnMouseDown();
        ASSERT_TRUE(Carried(*scene));
        const int charges = plate->charges;
        game.MouseMove(c.x, c.y);
        // One tick lets the game take in the new pointer position before the press.
        game.Ticks(1);
        gametest::ClickLevelAt(game, c.x, c.y);
        game.Ticks(2);
        EXPECT_EQ(plate->charges, c.candy ? charges - 1 : charges) << c.x;
        if (c.candy) {
            EXPECT_LT(customer->waitingLevel, 5000);
            EXPECT_TRUE(Carried(*scene)) << "the plate stays in the hand";
            // After a candy the plate stays in the hand, so it is sent home here for the next case
            // to start from the same state.
            plate->ReturnPlate();
        } else {
            ASSERT_TRUE(game.RunUntil([&] { return plate->plateHome; }, 300)) << "beside the body: home";
        }
    }
}

// One click with the plate treats every customer waiting or dancing at its
// order under the point: by its figure, by its mood bubble or by its order.
// A customer strolling under the point gets nothing; a click on nobody
// sends the plate home.
TEST(CandiesPlate, OneClickTreatsEveryWaitingOrDancingCustomerUnderIt) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Bonus_candies* plate = GrantPlate(*scene);
    ASSERT_NE(plate, nullptr);
    std::vector<Quill::Client*> at;
    // The index in the list equals the order number, which the expected results below rely on. The
    // entrance is marked free before every spawn.
    for (int order = 0; order < 3; ++order) {
        scene->entranceBusy = false;
        Quill::Client* customer = scene->clients->SpawnClient();
        ASSERT_NE(customer, nullptr);
        customer->GoToOrder(order);
        customer->x = customer->pathX.back();
        customer->y = customer->pathY.back();
        customer->pathX.clear();
        customer->pathY.clear();
        customer->walking = false;
        customer->patience = 1000000;
        at.push_back(customer);
    }
    // Moving the customers is not enough; they need some ticks before they count as waiting, and
    // the music should find them in that state.
    ASSERT_TRUE(game.RunUntil(
        [&] { return std::all_of(at.begin(), at.end(), [](const Quill::Client* c) { return c->IsWaiting(); }); },
        3000));
    // The second dances, standing close beside the first; a stroller
    // passes in front of the first.
    scene->clients->SetMusicPlaying(true);
    ASSERT_TRUE(at[1]->IsInState(Quill::Client::kDancing));
    // A shift of 20 makes the two figures overlap while a strip at the left of the first stays
    // clear, which gives one point for a single customer and one for both.
    at[1]->x = at[0]->x + 20;
    scene->entranceBusy = false;
    Quill::Client* stroller = scene->clients->SpawnClient();
    ASSERT_NE(stroller, nullptr);
    // The stroller is never sent to an order. With its path cleared it stays where it is put,
    // under the same points as the first customer.
    stroller->x = at[0]->x;
    stroller->y = at[0]->y + 1;
    stroller->pathX.clear();
    stroller->pathY.clear();
    stroller->walking = false;
    // Lets the new positions be drawn before the rectangles are read; every click point below
    // comes from them.
    game.Frames(2);
    const Quill::Rect first = at[0]->BodyRect(), second = at[1]->BodyRect(), zone = at[0]->MoodZone();
    // Order 2 belongs to the third customer, who stands apart from the overlapping pair.
    const Quill::Client_Article* order = scene->articles->GetOrder(2);
    ASSERT_NE(order, nullptr);
    ASSERT_GT(order->frameWidth, 0);

    struct Case {
        const char* what;
        int x, y;
        std::vector<bool> treated; // the three at their orders
    };
    // The cases use 1, 2, 1, 1 and 0 candies, five of the eight in all, so the plate never runs
    // out and goes home for that reason.
    const Case cases[] = {
        {"the first's figure, clear of the second", first.x + 4, first.y + first.height / 2, {true, false, false}},
        {"where the two figures overlap", second.x + 2, second.y + second.height / 2, {true, true, false}},
        {"the first's mood bubble, left of the second's", zone.x + 5, zone.y + zone.height / 2, {true, false, false}},
        {"the third's order",
         int(order->x) + order->frameDx + order->frameWidth / 2,
         int(order->y) + order->frameDy + order->frameHeight / 2,
         {false, false, true}},
        {"nobody", 790, 590, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty() && plate->plateHome; }, 1500));
        floortest::RestPointer(*scene, 200, 210);
        plate->OnMouseDown();
        ASSERT_TRUE(Carried(*scene));
        // Reset for every case, so a level below 5000 can only come from this click. A candy
        // brings it down to about 1000.
        for (Quill::Client* customer : at)
            customer->waitingLevel = 5000;
        stroller->waitingLevel = 5000;
        const int charges = plate->charges;
        game.MouseMove(c.x, c.y);
        game.Ticks(1);
        gametest::ClickLevelAt(game, c.x, c.y);
        game.Ticks(2);
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_EQ(at[i]->waitingLevel < 5000, c.treated[i]) << "customer " << i;
        // The stroller was under several of these points, yet its level must not have moved at
        // all.
        EXPECT_EQ(stroller->waitingLevel, 5000);
        const int count = int(std::count(c.treated.begin(), c.treated.end(), true));
        // The charge falls once for each customer treated, not once for each click: the overlap
        // costs two.
        EXPECT_EQ(charges - plate->charges, count) << "one candy each";
        if (count > 0) {
            EXPECT_TRUE(Carried(*scene)) << "the plate stays in the hand";
            plate->ReturnPlate();
        } else {
            EXPECT_FALSE(Carried(*scene)) << "the plate goes home";
        }
    }
}

// On a level started with the candies plate owned, with real customers: a
// candy click goes on as any click after the candy. On an order it is a
// press on that order (the drag starts from it) and the hand waits its
// hold delay again. A double click on a customer standing clear of every
// device is two presses and the double click: a candy for each press.
TEST(CandiesPlate, ACandyClickGoesOnAsAnyClick) {
    GameDriver game;
    namespace Keys = GamePlay::ProfileKeys;
    // The plate is owned and already marked as introduced, so no introduction gets in the way of
    // the clicks.
    TGame* scene =
        gametest::StartStoryLevel(game, -10, {}, false,
                                  {{Keys::TwoDigitKey(Keys::kBonusPrefix, 13), 1},
                                   {Keys::NumberedKey(Keys::kBonusTutorialPrefix, TBonuses_manager::kCandies), 1}});
    ASSERT_NE(scene, nullptr);
    Bonus_candies* plate = scene->bonuses->GetCandies();
    ASSERT_NE(plate, nullptr);
    Quill::Client* customer = nullptr;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // The search does not stop at the first match, so if several customers are waiting the
            // last in the list is used.
            for (Quill::Client* client : scene->clients->clients)
                if (client && client->IsInState(Quill::Client::kAtOrder) && client->IsWaiting())
                    customer = client;
            return customer != nullptr;
        },
        6000));
    const Quill::Client_Article* order = scene->articles->GetOrder(scene->articles->FindOrderOfClient(customer->id));
    ASSERT_NE(order, nullptr);
    // A failed ASSERT leaves only this lambda. The callers therefore wrap it in
    // ASSERT_NO_FATAL_FAILURE, so that the test stops as well.
    const auto takePlate = [&] {
        ASSERT_TRUE(game.RunUntil([&] { return scene->carryTargetX.empty() && plate->plateHome; }, 1500));
        gametest::ClickOn(game, *plate);
        ASSERT_TRUE(Carried(*scene));
        EXPECT_EQ(scene->targetDevice, plate) << "the click on the plate chose it";
        ASSERT_TRUE(game.RunUntil([&] { return scene->cursorReady; }, 300)) << "the hold delay ends";
    };

    ASSERT_NO_FATAL_FAILURE(takePlate());
    const int ox = gametest::CentreX(*order), oy = gametest::CentreY(*order);
    // Makes sure no device covers the centre of the order, or the click would land on something
    // else.
    ASSERT_EQ(scene->FindObjectAt(ox, oy), order);
    game.MouseMove(ox, oy);
    game.Ticks(1);
    // The hold delay must be over before the click; only then does a false value afterwards prove
    // that the press started it again.
    ASSERT_TRUE(scene->cursorReady);
    ASSERT_TRUE(gametest::ClickLevelAt(game, ox, oy));
    game.Ticks(1);
    EXPECT_EQ(plate->charges, Bonus_candies::kCapacity - 1) << "the order's customer got its candy";
    EXPECT_TRUE(Carried(*scene));
    EXPECT_FALSE(scene->cursorReady) << "the press starts the hold delay";
    EXPECT_EQ(scene->downX, ox) << "a press on the order";
    EXPECT_EQ(scene->downY, oy);
    // The plate goes back with seven candies, and the second half takes it again from home.
    plate->ReturnPlate();

    ASSERT_NO_FATAL_FAILURE(takePlate());
    const Quill::Rect body = customer->BodyRect();
    int bx = -1, by = body.y + body.height / 2;
    // Walks along the middle height of the body from its left edge and keeps the first x where no
    // device lies. If there is none, bx stays at -1 and the check below reports it.
    for (int x = body.x; x < body.x + body.width && bx < 0; ++x)
        if (!scene->FindObjectAt(x, by))
            bx = x;
    ASSERT_GE(bx, 0) << "no part of the body clear of the devices";
    const int charges = plate->charges;
    game.MouseMove(bx, by);
    game.Ticks(1);
    game.DoubleClick(bx, by);
    game.Ticks(2);
    // Counted against the charges read just before, so the candy already given on the order does
    // not matter: seven become five.
    EXPECT_EQ(charges - plate->charges, 2) << "a candy for each press, none for the double click";
    EXPECT_TRUE(Carried(*scene));
}
