#include "game/map/tutorials/DirectionArrow.h"

#include <gtest/gtest.h>

namespace {

struct ArrowCase {
    int dx, dy; // target minus start, screen pixels (y down)
    float angle;
};

// Measured from straight up, counter-clockwise.
const ArrowCase kCases[] = {
    {0, -10, 6.2831855f},                                              // straight above
    {0, 10, 3.1415927f},                                               // straight below
    {-10, 0, 1.5707964f},                                              // left
    {10, 0, 4.712389f},                                                // right
    {-10, -10, 0.7853982f}, {10, -10, 5.4977875f}, {0, 0, 6.2831855f}, // on the start: up
};

TEST(DirectionArrow, AngleFromStraightUp) {
    for (const ArrowCase& c : kCases)
        EXPECT_NEAR(Quill::DirectionArrowAngle(100, 100, 100 + c.dx, 100 + c.dy), c.angle, 1e-5f)
            << c.dx << ", " << c.dy;
}

} // namespace
