/*
 * Checks that virtual time stands still until it is advanced or slept on, and that real sleeps
 * take their full time once the virtual clock is off.
 */
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, VirtualTimeMovesOnlyWhenAdvancedOrSlept) {
    plat::useVirtualClock(true);
    const uint64_t t0 = plat::counterNow();
    EXPECT_EQ(plat::counterNow(), t0);
    plat::advanceVirtualClock(1500); // microseconds
    // The counter is in nanoseconds: 1500 microseconds read as 1,500,000.
    EXPECT_EQ(plat::counterNow() - t0, 1'500'000u);
    plat::sleepMilliseconds(10);
    EXPECT_EQ(plat::counterNow() - t0, 11'500'000u);
    plat::setVirtualClock(t0);
    EXPECT_EQ(plat::counterNow(), t0);
    plat::useVirtualClock(false);
    const uint64_t r0 = plat::counterNow();
    plat::sleepMilliseconds(5);
    EXPECT_GE(plat::counterNow() - r0, 5'000'000u);
}
