/*
 * Checks how an animation record turns a time into a cel. The local make sets the inputs of a
 * record and runs Compute, which settles the frame count, delays, frame map and cycle length that
 * GetCel then reads. The tests look at the cels first, then at the settled fields, then at extreme
 * numbers. The last test skips Compute and sets fields by hand, to pin what GetCel returns for
 * states that make would not produce.
 */
#include "framework/graphics/AnimInfo.h"

#include <gtest/gtest.h>

using Quill::AnimInfo;

namespace {

AnimInfo make(int type, int delay, int count, std::vector<int> perFrame = {}, std::vector<int> map = {}, int begin = 0,
              int end = 0) {
    // The fields must be set before Compute runs, because it derives the frame map, the delays and
    // the total time from them.
    AnimInfo info;
    info.type = type;
    info.frameDelay = delay;
    info.perFrameDelays = std::move(perFrame);
    info.frameMap = std::move(map);
    info.Compute(count, begin, end);
    return info;
}

struct CelCase {
    const char* name;
    AnimInfo info;
    std::vector<std::pair<int, int>> timeToCel;
};

} // namespace

TEST(AnimInfo, MapsTimesToCelsForEveryType) {
    // In the per-frame case the 0 falls back to the frame delay of 10, so cels 1 and 2 start at 5
    // and 15 and the cycle wraps at 35. Time -1 in a cycle of 40 counts as 39, which is cel 3.
    const CelCase cases[] = {
        {"loop", make(AnimInfo::kLoop, 10, 4), {{0, 0}, {9, 0}, {10, 1}, {35, 3}, {40, 0}, {75, 3}}},
        {"none cycles like loop", make(AnimInfo::kNone, 10, 4), {{35, 3}, {40, 0}}},
        {"once stays on the last cel", make(AnimInfo::kOnce, 10, 4), {{35, 3}, {40, 3}, {1000, 3}}},
        {"ping-pong", make(AnimInfo::kPingPong, 10, 4), {{0, 0}, {35, 3}, {45, 2}, {55, 1}, {60, 0}}},
        {"per-frame delays", make(AnimInfo::kLoop, 10, 3, {5, 0, 20}), {{4, 0}, {5, 1}, {14, 1}, {15, 2}, {35, 0}}},
        {"frame map", make(AnimInfo::kLoop, 10, 1, {}, {7, 5, 6}), {{0, 7}, {15, 5}, {29, 6}, {30, 7}}},
        {"once with a frame map", make(AnimInfo::kOnce, 10, 1, {}, {7, 5, 6}), {{30, 6}}},
        {"times before the start wrap", make(AnimInfo::kLoop, 10, 4), {{-1, 3}, {-40, 0}}},
    };
    for (const CelCase& c : cases)
        for (auto [time, cel] : c.timeToCel)
            EXPECT_EQ(c.info.GetCel(time), cel) << c.name << " at " << time;
}

TEST(AnimInfo, ComputeSettlesFramesDelaysAndTheCycle) {
    const AnimInfo pingPong = make(AnimInfo::kPingPong, 10, 4);
    // The two end cels are not repeated at the turn, so 4 cels give 2 x 4 - 2 = 6 steps, 60 in all
    // at 10 each.
    EXPECT_EQ(pingPong.frameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(pingPong.numFrames, 6);
    EXPECT_EQ(pingPong.totalTime, 60);

    const AnimInfo perFrame = make(AnimInfo::kLoop, 10, 3, {5, 0, 20});
    EXPECT_EQ(perFrame.perFrameDelays, (std::vector<int>{5, 10, 20}));
    EXPECT_EQ(perFrame.totalTime, 35);

    // Begin and end delays become the first and last frames' own delays.
    const AnimInfo held = make(AnimInfo::kLoop, 10, 4, {}, {}, 30, 50);
    EXPECT_EQ(held.perFrameDelays, (std::vector<int>{30, 10, 10, 50}));
    EXPECT_EQ(held.totalTime, 100);
    // The frames start at 0, 30, 40 and 50, so time 45 falls in frame 2.
    EXPECT_EQ(held.GetCel(45), 2);

    // A count below one and a delay below one are raised to one.
    const AnimInfo least = make(AnimInfo::kLoop, 0, 0);
    EXPECT_EQ(least.numFrames, 1);
    EXPECT_EQ(least.frameDelay, 1);
    EXPECT_EQ(least.totalTime, 1);

    // A single-frame ping-pong has nothing to bounce between.
    EXPECT_TRUE(make(AnimInfo::kPingPong, 10, 1).frameMap.empty());
}

TEST(AnimInfo, HugeCountsAndDelaysArePinnedInsteadOfOverflowing) {
    const AnimInfo longCycle = make(AnimInfo::kLoop, 2, 60000);
    EXPECT_EQ(longCycle.totalTime, 120000);
    const AnimInfo slow = make(AnimInfo::kLoop, 2147483647, 3);
    // Three such delays do not fit in an int, so the total stops at the largest int and the whole
    // cycle lies inside frame 0.
    EXPECT_EQ(slow.totalTime, 2147483647);
    EXPECT_EQ(slow.GetCel(2147483646), 0);
    EXPECT_EQ(slow.GetCel(-1), 0); // wraps into the cycle without overflowing
    const AnimInfo delays = make(AnimInfo::kLoop, 1, 2, {2147483647, 2147483647});
    EXPECT_EQ(delays.totalTime, 2147483647);
    EXPECT_EQ(delays.GetCel(2147483646), 0); // the pinned cycle never reaches the second frame

    // A frame count that would need gigabytes of frame map is cut.
    const AnimInfo bounce = make(AnimInfo::kPingPong, 1, 2147483647);
    EXPECT_EQ(bounce.frameMap.size(), size_t(2 * AnimInfo::kMaxFrames - 2));
    EXPECT_EQ(make(AnimInfo::kLoop, 1, 2147483647, {}, {}, 0, 5).perFrameDelays.size(), size_t(AnimInfo::kMaxFrames));
}

TEST(AnimInfo, ARecordWithoutACycleShowsItsFirstCel) {
    AnimInfo never; // not computed: total time 0
    EXPECT_EQ(never.GetCel(0), 0);
    EXPECT_EQ(never.GetCel(123), 0);
    never.frameMap = {4, 2};
    EXPECT_EQ(never.GetCel(50), 4);

    AnimInfo empty;
    // With no frames and no delay, a lookup must neither divide by the zero delay nor answer
    // numFrames - 1, which would be -1.
    empty.numFrames = 0;
    empty.frameDelay = 0;
    empty.totalTime = 10;
    EXPECT_EQ(empty.GetCel(5), 0);
    empty.type = AnimInfo::kOnce;
    EXPECT_EQ(empty.GetCel(20), 0);

    AnimInfo walk; // per-frame walk beyond the listed delays
    walk.numFrames = 3;
    walk.perFrameDelays = {2};
    EXPECT_EQ(walk.GetPerFrameCel(1), 0);
    // Time 9 is past the single listed delay of 2, and the walk ends on the last of the three
    // frames.
    EXPECT_EQ(walk.GetPerFrameCel(9), 2);
}
