// A customer whose order serves a sell goal asks for the goal's dish as the
// goal counts it: level 27 sells dish 3 topped with the first topping, and
// an order that leaves the topping to chance takes the goal's topping.
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(SellGoalOrders, AnOrderServingATopSellGoalAsksForItsTopping) {
    gametest::GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, 27, [&] {
        // Every order left to chance serves the goal.
        game.Registry().settings->tasksOrderFromTaskProbability = 100;
    });
    ASSERT_NE(scene, nullptr);
    // The level's orders leave the first topping to chance in most of its
    // patterns: one of the first customers asks for it.
    std::vector<int> dishes;
    const bool topped = game.RunUntil(
        [&] {
            for (const Quill::Client_Article* order : scene->articles->orders)
                if (order->clientId != -1 && order->mainDish != -1) {
                    if (std::find(dishes.begin(), dishes.end(), order->mainDish) == dishes.end())
                        dishes.push_back(order->mainDish);
                    if (order->upgrades == std::vector<int>{0})
                        return true;
                }
            return false;
        },
        8000);
    EXPECT_TRUE(topped) << "no order asked for the sell goal's topping";
    EXPECT_EQ(dishes, std::vector<int>{2});
}

} // namespace
