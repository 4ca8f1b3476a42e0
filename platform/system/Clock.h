#pragma once

#include <cstdint>

// Monotonic time for the engine. Tests switch to a virtual clock that only
// moves when they advance it (or when something sleeps), so timing code is
// deterministic and never waits for real.
namespace plat {

// Ticks of the performance counter per second.
uint64_t counterFrequency();
// Current value of the monotonic performance counter.
uint64_t counterNow();
// Milliseconds of the coarse system clock (wraps at 32 bits).
uint32_t systemMilliseconds();

// Sleeps; under the virtual clock the clock advances instead.
void sleepMilliseconds(uint32_t ms);

// Sleeps for real even under the virtual clock: for worker threads that
// pace themselves, whose waiting must not move game time.
void yieldMilliseconds(uint32_t ms);

void useVirtualClock(bool on);
bool isVirtualClock();
void advanceVirtualClock(uint64_t microseconds);
// Puts the virtual clock at a counter value, also back in time: for a test
// that runs a program again from the same moment.
void setVirtualClock(uint64_t counter);

} // namespace plat
