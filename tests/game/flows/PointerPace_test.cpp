// The robot's pointer at a person's pace against the running game: the
// decision time and the travel by Fitts's law pass in game time before the
// pointer is on its target, and a second click waits out the rest of its
// half second; the fast pace is there in a tick.
#include "engine/system/KMiscTools.h"
#include "support/game/GameDriver.h"
#include "support/game/PointerPace.h"

#include <gtest/gtest.h>

namespace {

using gametest::PointerPace;

TEST(PointerPace, ASkilledHandDecidesTravelsByFittsLawAndClicksTwiceASecondAtMost) {
    gametest::GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));

    PointerPace human(game, PointerPace::Kind::Skilled);
    // From the screen's middle (512, 384), 300 px to a target 40 px high:
    // 0.1 s + 0.15 s x log2(300 / 40 + 1) = 0.56 s; on the spot, 0.1 s.
    struct Travel {
        int x, y, width, height, ticks;
    };
    for (const Travel& travel : {Travel{812, 384, 60, 40, 56}, Travel{512, 384, 40, 40, 10},
                                 Travel{512, 84, 300, 300, 25}, Travel{100, 100, 4, 200, 115}})
        EXPECT_EQ(human.TravelTicks(travel.x, travel.y, travel.width, travel.height), travel.ticks)
            << "to " << travel.x << "," << travel.y;

    int start = game.Tick();
    human.Reach(812, 384, 60, 40);
    EXPECT_EQ(game.Tick() - start, PointerPace::kSkilledDecisionTicks + 56);
    EXPECT_EQ(KMiscTools::getMouseX(), 812);
    EXPECT_EQ(human.X(), 812);
    human.Click();
    // Decided and there again within 0.35 s: the hand rests until half a
    // second has passed since the click.
    start = game.Tick();
    human.Reach(812, 384, 60, 40);
    EXPECT_EQ(game.Tick() - start, PointerPace::kClickGapTicks);
    // A key waits only for the decision.
    start = game.Tick();
    human.Key(40);
    EXPECT_EQ(game.Tick() - start, PointerPace::kSkilledDecisionTicks);

    PointerPace fast(game);
    start = game.Tick();
    fast.Reach(100, 100, 4, 4);
    fast.Click();
    fast.Reach(900, 700, 4, 4);
    EXPECT_EQ(game.Tick() - start, 2);
    EXPECT_EQ(KMiscTools::getMouseX(), 900);
}

// The average hand decides in 0.6 s and wastes about one action in ten: a
// wasted one costs a decision, a travel and a click's rest of its own, and
// the action meant still follows in full.
TEST(PointerPace, AnAverageHandDecidesSlowerAndWastesOneActionInTen) {
    gametest::GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));

    PointerPace average(game, PointerPace::Kind::Average);
    constexpr int kActions = 200;
    int plain = 0, slower = 0;
    for (int i = 0; i < kActions; ++i) {
        // Back and forth between two far points, a click each time.
        const int x = i % 2 ? 700 : 100;
        const int before = average.Wasted();
        const int travel = average.TravelTicks(x, 300, 40, 40);
        const int start = game.Tick();
        average.Reach(x, 300, 40, 40);
        const int took = game.Tick() - start;
        average.Click();
        EXPECT_EQ(KMiscTools::getMouseX(), x);
        if (average.Wasted() == before) {
            EXPECT_EQ(took, PointerPace::kAverageDecisionTicks + travel) << "action " << i;
            ++plain;
        } else {
            EXPECT_GT(took, 2 * PointerPace::kAverageDecisionTicks + travel) << "action " << i;
            ++slower;
        }
    }
    EXPECT_EQ(plain + slower, kActions);
    EXPECT_GE(average.Wasted(), kActions / 20);
    EXPECT_LE(average.Wasted(), kActions / 5);
}

} // namespace
