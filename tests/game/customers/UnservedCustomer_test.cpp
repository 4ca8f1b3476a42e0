// Customers whose orders are never served, on the shipped level 11 played
// at a person's pace: each gives up once its patience is spent, and once
// the restaurant has closed the level does not wait out their hearts.
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "support/game/Robot.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using gametest::GameDriver;
using gametest::PointerPace;
using gametest::Robot;
using Quill::Client;
using Quill::Client_Article;

namespace {

// What the test saw of one customer.
struct Seen {
    int orderedAt = -1; // the tick its order was chosen
    int leftAt = -1;    // the tick it turned from the counter to go
    int patience = 0, hearts = 0;
    // Its wish.
    int dish = -1;
    std::vector<int> toppings;
    bool sauce = false, heated = false;
    bool waitingAtClosing = false;
    int heartsAtClosing = -1;
    bool served = false, angry = false;
};

// The customers served before the player misses one.
constexpr int kServedBeforeTheMiss = 3;

bool SameWish(const Client_Article& order, const Seen& seen) {
    return order.mainDish == seen.dish && order.upgrades == seen.toppings && order.wantsSauce == seen.sauce &&
           order.wantsHeated == seen.heated;
}

// The first customer to order once three have left served is never served,
// as if the player overlooked it, nor those who ask for the same while it
// waits. And the first customer to order once ten have left served asks
// for a dish the player does not make from then on: it, and any who ask
// for the same after it, still wait, unserved, when the goals are met (a
// dish made for one who asked before goes to that one, the more
// impatient). Each customer left waiting gives up as its patience runs
// out: the overlooked one after all its hearts, one still waiting at
// closing at the end of the heart it is in. The level then ends.
TEST(UnservedCustomers, GiveUpAsTheirPatienceRunsOutAndTheClosedLevelEnds) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 11);
    ASSERT_NE(scene, nullptr);
    Robot robot(game, PointerPace::Kind::Skilled);
    std::map<int, Seen> seen;
    int closedAt = -1, lastCallAt = -1, late = -1, missed = -1, served = 0;
    robot.LeaveUnserved([&](const Client_Article& order) {
        const auto it = seen.find(order.clientId);
        const bool ordered = it != seen.end() && it->second.orderedAt != -1;
        // Overlooked: a customer whose wish nobody else waiting shares, so
        // that no dish made for another reaches it; and any who ask for the
        // same while it waits.
        if (missed == -1 && served >= kServedBeforeTheMiss && order.mainDish != -1 && ordered &&
            std::none_of(seen.begin(), seen.end(), [&](const auto& other) {
                return other.first != order.clientId && other.second.orderedAt != -1 && other.second.leftAt == -1 &&
                       SameWish(order, other.second);
            }))
            missed = order.clientId;
        if (missed != -1 && ordered) {
            const Seen& overlooked = seen[missed];
            if (order.clientId == missed || (overlooked.leftAt == -1 && it->second.orderedAt >= overlooked.orderedAt &&
                                             SameWish(order, overlooked)))
                return true;
        }
        if (late == -1 || it == seen.end())
            return false;
        const Seen& lateOne = seen[late];
        return lateOne.leftAt == -1 && it->second.orderedAt >= lateOne.orderedAt && SameWish(order, lateOne);
    });
    robot.FollowFloor([&](TGame& floor) {
        served = floor.servedClients;
        if (lastCallAt == -1 && floor.servedClients >= 10)
            lastCallAt = game.Tick();
        const bool closing = closedAt == -1 && floor.closedSign;
        if (closing)
            closedAt = game.Tick();
        for (Client* client : floor.clients->clients) {
            if (!client)
                continue;
            const Client_Article* order = floor.articles->GetOrder(client->targetIndex);
            const bool atCounter = client->state == Client::kAtOrder && order && order->clientId == client->id;
            Seen& s = seen[client->id];
            if (s.orderedAt == -1 && atCounter && client->hasOrdered) {
                s.orderedAt = game.Tick();
                s.patience = client->patience;
                s.hearts = client->heartCount;
                s.dish = order->mainDish;
                s.toppings = order->upgrades;
                s.sauce = order->wantsSauce;
                s.heated = order->wantsHeated;
                if (late == -1 && lastCallAt != -1)
                    late = client->id;
            }
            if (closing && s.orderedAt != -1 && s.leftAt == -1 && !client->foodOnTheWay) {
                s.waitingAtClosing = true;
                s.heartsAtClosing = client->heartsLeft;
            }
            if (s.orderedAt != -1 && s.leftAt == -1 && client->state != Client::kAtOrder) {
                s.leftAt = game.Tick();
                s.served = client->mainDishes.empty();
                s.angry = client->GetMood() == Client::kBad;
            }
        }
    });
    ASSERT_TRUE(robot.PlayFloor(*scene, scene->silverTime + 60000)) << robot.FloorState(*scene);
    const int resultAt = game.Tick();
    ASSERT_NE(closedAt, -1);

    int lastLeft = closedAt;
    bool heartToSpare = false;
    for (const auto& [id, s] : seen) {
        if (!s.waitingAtClosing || s.served)
            continue;
        ASSERT_NE(s.leftAt, -1) << "customer " << id << " never left";
        EXPECT_TRUE(s.angry) << "customer " << id;
        // Closed, the restaurant lets a customer wait out the heart it is
        // in and no other.
        EXPECT_LE(s.leftAt - closedAt, s.patience + 50)
            << "customer " << id << " had " << s.heartsAtClosing << " hearts to spare at closing";
        heartToSpare = heartToSpare || s.heartsAtClosing > 0;
        lastLeft = std::max(lastLeft, s.leftAt);
    }

    // Before closing, an unserved customer waits each of its hearts out:
    // the first one a tick more than its patience, every later one a tick
    // less.
    ASSERT_NE(missed, -1) << "nobody ordered after the first customers were served";
    const Seen& overlooked = seen[missed];
    ASSERT_NE(overlooked.leftAt, -1);
    EXPECT_FALSE(overlooked.served);
    EXPECT_TRUE(overlooked.angry);
    if (!overlooked.waitingAtClosing) {
        EXPECT_LE(overlooked.leftAt - overlooked.orderedAt,
                  overlooked.hearts * overlooked.patience - overlooked.hearts + 2 + 50);
    }

    ASSERT_NE(late, -1) << "nobody ordered after the tenth customer served";
    EXPECT_TRUE(seen[late].waitingAtClosing && !seen[late].served) << "customer " << late << " was served";
    EXPECT_TRUE(heartToSpare) << "no customer left waiting at closing had a heart to spare";
    // The last one gone, the level ends: it walks out, the closing verdict
    // is read and the banner runs.
    EXPECT_LE(resultAt - lastLeft, 3000) << "closed at " << closedAt << ", the last unserved customer left at "
                                         << lastLeft;
}

} // namespace
