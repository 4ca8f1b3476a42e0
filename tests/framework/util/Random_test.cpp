/*
 * Pins the generator's exact sequence and the way Rand mixes it with the clock. A second generator
 * with the same seed, or a copy of the global one, predicts the next draw, so these comparisons
 * hold only while both sides draw equally often.
 */
#include "framework/util/MersenneTwister.h"
#include "framework/util/Rand.h"

#include "engine/system/KMiscTools.h"
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

using namespace Quill;

namespace {

TEST(MersenneTwister, MatchesTheReferenceSequenceWithTheTopBitCleared) {
    MersenneTwister mt(4357);
    EXPECT_EQ(mt.Next(), 2146374468);
    EXPECT_EQ(mt.Next(), 699692587);
    EXPECT_EQ(mt.Next(), 1213834231);
    MersenneTwister reference(5489);
    EXPECT_EQ(reference.Next(), 1351727964); // 3499211612 without its top bit
}

TEST(MersenneTwister, SeedZeroDefaultSeedAndRegenerationAgree) {
    // Seed 0 and no seed at all both act as 4357.
    MersenneTwister zero(0), byDefault, explicitSeed(4357);
    // Past 624 draws the state is regenerated; the three must stay in step.
    for (int i = 0; i < 2000; ++i) {
        const int v = explicitSeed.Next();
        ASSERT_EQ(zero.Next(), v) << i;
        ASSERT_EQ(byDefault.Next(), v) << i;
        ASSERT_GE(v, 0);
    }
}

TEST(MersenneTwister, RangedDraws) {
    MersenneTwister a(99), b(99);
    for (int i = 0; i < 200; ++i) {
        const uint32_t n = uint32_t(i % 7 + 1);
        EXPECT_EQ(a.Next(n), uint32_t(b.Next()) % n);
    }
    EXPECT_EQ(a.Next(0u), 0u); // no range: no division by zero
    EXPECT_EQ(a.Next(0), 0u);
    EXPECT_EQ(a.Next(-3), 0u);
    // Still in step with b, so the refused ranges above drew no number.
    EXPECT_EQ(a.Next(6), uint32_t(b.Next()) % 6u);
    for (int i = 0; i < 200; ++i) {
        const float f = a.Next(2.5f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 2.5f);
    }
}

TEST(Rand, MixesTheEngineClockIntoRangedDraws) {
    plat::useVirtualClock(true);
    for (int step = 0; step < 50; ++step) {
        plat::advanceVirtualClock(7919); // about 8 ms
        for (int n : {1, 2, 3, 10, 1000}) {
            // The draw is taken from a copy, so the global generator does not advance before Rand
            // uses it.
            MersenneTwister peek = GlobalRandom();
            // With n = 10, a clock of 17 ms and a draw of 25 this is (7 + 5) / 2 = 6.
            const uint32_t expected = (KMiscTools::getMilliseconds() % uint32_t(n) + uint32_t(peek.Next()) % n) / 2;
            EXPECT_EQ(Rand(n), int(expected)) << n;
        }
    }
    EXPECT_EQ(Rand(0), 0);
    EXPECT_EQ(Rand(-5), 0);
    MersenneTwister peek = GlobalRandom();
    EXPECT_EQ(Rand(), peek.Next());
    const float f = Rand(1.0f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    plat::useVirtualClock(false);
}

} // namespace
