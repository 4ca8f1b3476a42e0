// How often the game draws while the player rests, counted in updates on
// the virtual clock with the real game's pacing on: the main menu and the
// map, reached by play, are drawn at their moving parts' rate (every 80 ms
// of updates) and not after every update; input is drawn at once and every
// update after it for a second, then the screen slows down again.
#include "game/flows/FlowSteps.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;

// Frames drawn over the next `ticks` updates.
int DrawsOver(GameDriver& game, int ticks) {
    const int before = game.Draws();
    game.Ticks(ticks);
    return game.Draws() - before;
}

// Two seconds of updates (200) at rest, the pointer moved and the second
// after it, then two seconds more once that second has passed.
struct Pace {
    int atRest = 0, inputTick = 0, afterInput = 0, restAgain = 0;
};

Pace MeasurePace(GameDriver& game, int x, int y) {
    game.Ticks(150); // what moved in comes to rest, and no input for a second
    Pace pace;
    pace.atRest = DrawsOver(game, 200);
    game.MouseMove(x, y);
    pace.inputTick = DrawsOver(game, 1);
    pace.afterInput = DrawsOver(game, 99);
    game.Ticks(20);
    pace.restAgain = DrawsOver(game, 200);
    return pace;
}

void ExpectPace(const Pace& pace, const char* screen) {
    SCOPED_TRACE(screen);
    EXPECT_EQ(pace.atRest, 25) << "a frame every 80 ms of updates while the player rests";
    EXPECT_EQ(pace.inputTick, 1) << "the pointer's move is drawn at the next update";
    EXPECT_EQ(pace.afterInput, 99) << "every update is drawn for a second after input";
    EXPECT_EQ(pace.restAgain, 25);
}

TEST(FramePace, MenuAndMapAtRestAreDrawnAtTheirPaceAndInputAtOnce) {
    GameDriver game;
    ASSERT_TRUE(game.Start());
    game.PaceFrames(true);
    ASSERT_TRUE(RunTo(game, L"MainMenu", 2000));
    ExpectPace(MeasurePace(game, 300, 200), "the main menu");

    // Play as a new player: the offered name kept, the comics skipped.
    ASSERT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId));
    ASSERT_TRUE(RunTo(game, L"AccountsStart", 300));
    game.Ticks(40);
    game.Key(kKeyReturn);
    ASSERT_TRUE(RunTo(game, L"Comics"));
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"Map", 3000));
    // The map's tutorial comes over it shortly after; the map moves on
    // under its first window.
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Tutorial"; }, 300));
    ExpectPace(MeasurePace(game, 500, 150), "the map");
}

} // namespace
