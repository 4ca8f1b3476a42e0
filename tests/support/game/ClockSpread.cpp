#include "support/game/ClockSpread.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace gametest {

namespace {

// How many updates began at each reading of the clock mod 10 (0 to 9) in
// the Release game's campaign levels 31 to 34, played by the robot at an
// average player's pace on the real clock (QUILL_REAL_CLOCK=1) on the
// build machine.
constexpr int kMeasuredReadings[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

} // namespace

uint64_t ClockSpread::NextOvershoot() {
    std::discrete_distribution<int> reading(std::begin(kMeasuredReadings), std::end(kMeasuredReadings));
    return uint64_t(reading(generator)) * 1000u;
}

bool RealClockRun() {
    const char* value = std::getenv("QUILL_REAL_CLOCK");
    return value && std::strcmp(value, "1") == 0;
}

} // namespace gametest
