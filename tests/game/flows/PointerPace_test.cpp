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

TEST(PointerPace, AHumanHandDecidesTravelsByFittsLawAndClicksTwiceASecondAtMost) {
    gametest::GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));

    PointerPace human(game, PointerPace::Kind::Human);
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
    EXPECT_EQ(game.Tick() - start, PointerPace::kDecisionTicks + 56);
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
    EXPECT_EQ(game.Tick() - start, PointerPace::kDecisionTicks);

    PointerPace fast(game);
    start = game.Tick();
    fast.Reach(100, 100, 4, 4);
    fast.Click();
    fast.Reach(900, 700, 4, 4);
    EXPECT_EQ(game.Tick() - start, 2);
    EXPECT_EQ(KMiscTools::getMouseX(), 900);
}

} // namespace
