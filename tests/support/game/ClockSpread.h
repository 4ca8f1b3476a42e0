#pragma once

// The lateness of a real sleep, for the driver's virtual clock.
//
// The game's loop sleeps until its next update is due, and the game's random
// draws mix in the clock's milliseconds (Rand(n) takes the reading mod n).
// On the virtual clock a sleep of n ms would last exactly n ms, so every
// update would begin on a reading divisible by 10 and every draw would be
// bent the same way (Rand(2) always 0: no sauce, no heated dish, every
// customer from the left). On a real machine the loop's passes take time
// and its sleeps wake late, and the readings at its updates fall on every
// millisecond mod 10. The driver makes each sleep of the loop wake late by
// whole milliseconds drawn from the spread of those readings, as measured
// on the Release game with the real clock: the loop counts the lateness
// into its lag and still runs one update per 10 ms on the whole, and the
// reading at each update falls mod 10 as a player's does. The draws come
// from a generator of the run's seed: a run stays the same for a seed.
//
// QUILL_REAL_CLOCK=1 in the environment runs the driver on the real clock
// instead (the game then plays in real time): the run that gave the spread,
// and the shares of the orders that the virtual clock's are compared with.

#include <cstdint>
#include <random>

namespace gametest {

class ClockSpread {
public:
    explicit ClockSpread(uint32_t seed);
    // The microseconds a sleep wakes late.
    uint64_t NextOvershoot();

private:
    std::mt19937 generator;
    std::discrete_distribution<int> reading;
};

// Whether this process's drivers run the game on the real clock.
bool RealClockRun();

} // namespace gametest
