// How often the game draws and wakes while the player rests, counted in
// updates on the virtual clock with the real game's pacing on: the main
// menu and the map, reached by play, are drawn at their moving parts' rate
// (every 80 ms of updates) and not after every update, and between two such
// frames the loop waits once instead of once per update; input is drawn at
// once and every update after it for a second, then the screen slows down
// again.
//
// The driver's own schedule leaves out the frames no one looks at: what a
// test reads after a wait, and the course of the game, are those of a run
// that draws every frame.
#include "TestPaths.h"
#include "game/flows/FlowSteps.h"
#include "platform/desktop/Input.h"
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace flows;

// Frames drawn over the next `ticks` updates.
int DrawsOver(GameDriver& game, int ticks) {
    const int before = game.Draws();
    game.Ticks(ticks);
    return game.Draws() - before;
}

// Frames drawn and waits made (passes after which the clock had moved: only
// a wait moves the virtual clock) over the next `ticks` updates.
struct Rest {
    int draws = 0, waits = 0;
};
Rest RestOver(GameDriver& game, int ticks) {
    Rest rest;
    const int draws = game.Draws(), end = game.Tick() + ticks;
    uint64_t clock = plat::counterNow();
    game.RunUntil(
        [&] {
            const uint64_t now = plat::counterNow();
            rest.waits += now != clock ? 1 : 0;
            clock = now;
            return game.Tick() >= end;
        },
        ticks + 1);
    rest.draws = game.Draws() - draws;
    return rest;
}

// Two seconds of updates (200) at rest, the pointer moved and drawn, the
// second after that frame, then two seconds more once that second has
// passed.
struct Pace {
    Rest atRest, restAgain;
    int inputDrawn = 0;   // 1 when the move was drawn before any wait
    int ticksToInput = 0; // updates run before the move's frame
    int afterInput = 0;
};

Pace MeasurePace(GameDriver& game, int x, int y) {
    game.Ticks(150); // what moved in comes to rest, and no input for a second
    Pace pace;
    pace.atRest = RestOver(game, 200);
    game.MouseMove(x, y);
    // The move is drawn at once: after the updates already owed, with no
    // wait on the way.
    const int draws = game.Draws(), tick = game.Tick();
    const uint64_t clock = plat::counterNow();
    game.RunUntil([&] { return game.Draws() > draws || plat::counterNow() != clock; }, 20);
    pace.inputDrawn = game.Draws() - draws;
    pace.ticksToInput = game.Tick() - tick;
    // A hundred updates from the move's frame: each is drawn, the last one's
    // frame coming after the count stops (it stops at an update).
    pace.afterInput = DrawsOver(game, 100);
    game.Ticks(19);
    pace.restAgain = RestOver(game, 200);
    return pace;
}

void ExpectPace(const Pace& pace, const char* screen) {
    SCOPED_TRACE(screen);
    EXPECT_EQ(pace.atRest.draws, 25) << "a frame every 80 ms of updates while the player rests";
    EXPECT_LE(pace.atRest.waits, 26) << "one wait from one resting frame to the next, not one per update";
    EXPECT_GE(pace.atRest.waits, 24);
    EXPECT_EQ(pace.inputDrawn, 1) << "the pointer's move is drawn before the loop waits again";
    EXPECT_LE(pace.ticksToInput, 8) << "at most the updates owed for the 80 ms since the last frame";
    EXPECT_EQ(pace.afterInput, 99) << "every update is drawn for a second after the input's frame";
    EXPECT_EQ(pace.restAgain.draws, 25);
    EXPECT_LE(pace.restAgain.waits, 26);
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

// A new player's first start, timed as the settings it ships with say (not
// by the driver's own clock): from the first frame on, the logos, the title
// and the menu never run ahead of the clock. Paced by presents that do not
// wait for the display, the loop ran several times faster than real time
// for its first three seconds, and the logos flashed by unseen.
TEST(FramePace, AFirstStartNeverRunsAheadOfTheClock) {
    GameDriver game;
    game.KeepSettingsTiming(true);
    ASSERT_TRUE(game.Start());
    const uint64_t start = plat::counterNow();
    const auto elapsedMs = [&] { return int((plat::counterNow() - start) * 1000 / plat::counterFrequency()); };
    int ahead = 0, atTick = 0;
    const bool atMenu = game.RunUntil(
        [&] {
            const int gameMs = game.Tick() * 10;
            if (gameMs - elapsedMs() > ahead) {
                ahead = gameMs - elapsedMs();
                atTick = game.Tick();
            }
            return game.Top() == L"MainMenu";
        },
        2000);
    EXPECT_TRUE(atMenu);
    EXPECT_LE(ahead, 20) << "the game ran " << ahead << " ms ahead of the clock at update " << atTick;
}

// Where a new player's first minutes stand at each point a test may look:
// the update, the frames presented, and the picture.
struct PaceCheckpoint {
    std::string where;
    int tick = 0, presents = 0;
    gametest::Screenshot picture;
};

struct PaceOpening {
    std::vector<PaceCheckpoint> checkpoints;
};

// The main menu, the name asked for, the comics (drawn as they run), the
// map and its tutorial, with pointer moves, keys and clicks between waits
// of every kind.
PaceOpening PlayOpeningDrawing(bool everyFrame) {
    PaceOpening run;
    GameDriver game;
    // The pointer rests on the window's corner at both starts (the desktop
    // keeps it where the last run left it).
    plat::desktop::setCursorClientPosition(0, 0);
    if (!game.Start()) {
        ADD_FAILURE() << "no start";
        return run;
    }
    game.DrawAllFrames(everyFrame);
    const auto look = [&](const char* where) {
        run.checkpoints.push_back(PaceCheckpoint{where, game.Tick(), game.Presents(), game.TakeScreenshot()});
    };
    EXPECT_TRUE(RunTo(game, L"MainMenu", 2000));
    game.Ticks(123);
    look("the main menu");
    game.MouseMove(300, 200);
    game.Frames(7);
    look("the pointer over the menu");
    EXPECT_TRUE(gametest::ClickMenuButton(game, GameScreens::MainMenu::kPlayId));
    EXPECT_TRUE(RunTo(game, L"AccountsStart", 300));
    game.Ticks(40);
    look("the name asked for");
    game.Key(kKeyReturn);
    EXPECT_TRUE(RunTo(game, L"Comics"));
    game.Ticks(150);
    look("the comics");
    game.Frames(25);
    look("the comics later");
    game.Key(kKeyEscape);
    EXPECT_TRUE(RunTo(game, L"Map", 3000));
    game.Ticks(30);
    look("the map");
    EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"Tutorial"; }, 300));
    game.Ticks(77);
    look("the map's tutorial");
    return run;
}

TEST(FramePace, FramesLeftUndrawnChangeNeitherThePlayNorAPictureReadAfterAWait) {
    const PaceOpening all = PlayOpeningDrawing(true);
    const PaceOpening sparse = PlayOpeningDrawing(false);
    ASSERT_EQ(all.checkpoints.size(), sparse.checkpoints.size());
    for (size_t i = 0; i < all.checkpoints.size(); ++i) {
        const PaceCheckpoint& a = all.checkpoints[i];
        const PaceCheckpoint& b = sparse.checkpoints[i];
        SCOPED_TRACE(a.where);
        EXPECT_EQ(a.tick, b.tick);
        EXPECT_EQ(a.presents, b.presents);
        if (a.picture.pixels != b.picture.pixels) {
            const std::string path = std::string(QUILL_TEST_BIN) + "/frame_pace_" + std::to_string(i);
            GameDriver::SavePng(a.picture, path + "_all.png");
            GameDriver::SavePng(b.picture, path + "_sparse.png");
            ADD_FAILURE() << "the picture differs: " << path << "_*.png";
        }
    }
}

} // namespace
