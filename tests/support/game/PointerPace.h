#pragma once

// How fast the robot works the pointer and the keys, in one place: every
// click and key of the robot goes through here.
//
// The fast pace moves the pointer straight onto its target and clicks a
// tick later: for tests that only need to reach a screen or a level.
//
// The paces of a person, skilled and average: before each action a
// decision time (0.25 s skilled, 0.6 s average); then the pointer travels
// from where it is to the target in the time Fitts's law gives,
// T = 0.1 s + 0.15 s x log2(D / W + 1) (D the distance, W the target's
// smaller side on screen), through a motion event every update as a real
// mouse reports its way, on a smooth start and stop; and never more than
// two clicks a second. The average player wastes one action in ten: before
// the action meant, a click lands on an empty spot, after its own decision
// and travel (its click is not sent: an empty spot takes none, and one the
// robot cannot prove empty might). Which actions are wasted is drawn from
// the game's seed. The game runs all the while, so what the robot decided
// on may be gone when the pointer arrives: the caller checks the target
// again before the click, as a person looks.
//
//     PointerPace pace(game, PointerPace::Kind::Average);
//     pace.Reach(x, y, width, height);
//     if (still there)
//         pace.Click();

#include "support/game/GameDriver.h"

#include <random>

namespace gametest {

class PointerPace {
public:
    enum class Kind { Fast, Skilled, Average };
    // In updates of 10 ms.
    static constexpr int kSkilledDecisionTicks = 25;
    static constexpr int kAverageDecisionTicks = 60;
    static constexpr int kClickGapTicks = 50;
    // One pointer action in this many is wasted at the average pace.
    static constexpr int kActionsPerWaste = 10;

    explicit PointerPace(GameDriver& game, Kind kind = Kind::Fast);
    PointerPace(const PointerPace&) = delete;
    PointerPace& operator=(const PointerPace&) = delete;

    Kind GetKind() const { return kind; }
    // A person's pace (skilled or average), not the fast one.
    bool PersonsPace() const { return kind != Kind::Fast; }
    int DecisionTicks() const;
    // The actions wasted so far.
    int Wasted() const { return wasted; }
    // The pace named "skilled" or "average" (anything else: average).
    static Kind Named(const char* name);
    // The updates the pointer takes from where it is to (x, y) on a target
    // of that size, by Fitts's law (a person's pace).
    int TravelTicks(int x, int y, int width, int height) const;
    // The pointer taken to (x, y) on a target of that size (its box on
    // screen). At a person's pace: the decision time, the travel, and a rest
    // there until a click is allowed. The pointer's last move is an input
    // whose frame is drawn; the game has run an update since.
    void Reach(int x, int y, int width, int height);
    // A click (1 left, 2 right) where the pointer is; the game handles it at
    // its next pass.
    void Click(int button = 1);
    // A key pressed and released, after the decision time.
    void Key(int key);
    // Where the pointer is, in game coordinates.
    int X() const { return pointerX; }
    int Y() const { return pointerY; }

private:
    GameDriver& game;
    const Kind kind;
    // The pointer is taken to start in the middle of the screen; a click
    // long ago allows the next at once.
    int pointerX = 512, pointerY = 384;
    int lastClickTick = -1000000;
    int lastInputTick = -1000000;
    int lastClickX = 512, lastClickY = 384;
    // The last travel, for the trace's line of the next input.
    int lastTravelTicks = 0, lastTravelDistance = 0;
    void NoteInput(const char* what);
    // The decision and the travel to (x, y), with motion events on the way.
    void Travel(int x, int y, int width, int height);
    // At the average pace, now and then: a click's worth of time spent on an
    // empty spot before the action meant.
    void MaybeWaste();
    void RestForClick();
    // A click made (or wasted) where the pointer is, for the click rate and
    // the trace.
    void NoteClick(const char* what);
    std::mt19937 wasteDraws;
    int wasted = 0;
};

} // namespace gametest
