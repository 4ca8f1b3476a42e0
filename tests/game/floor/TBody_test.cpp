// How a walking figure follows its path: where it turns, when it arrives,
// and the approach steps at the end of a path.
#include "game/floor/TBody.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to TBody, so the tests see the base class's own movement and scaling, driven
// through its fields.
class Walker : public Quill::TBody {
public:
    ~Walker() override = default;
};

struct TurnCase {
    const char* what;
    float targetX, targetY; // from a figure at (0, 0)
    int facing;
};

// Screen y grows downwards, so a negative targetY lies above the figure. Past the margin the
// longer axis decides: at 40 against 40 the sideways one wins, and one more pixel, 40 against 41,
// turns the figure up.
const TurnCase kTurns[] = {
    {"target to the right", 100, 0, 6},
    {"target above", 0, -100, 3},
    {"target to the left", -100, 0, 9},
    {"target below", 0, 100, 0},
    {"40 right and 40 up: a tie turns sideways", 40, -40, 6},
    {"40 right and 41 up", 40, -41, 3},
    {"10 right and 100 down: only the vertical margin counts", 10, 100, 0},
    {"within the margin on both axes keeps the facing", 12, 12, Quill::TBody::kIdle},
};

TEST(TBody, FacesTheWayItMostlyGoes) {
    for (const TurnCase& c : kTurns) {
        Walker figure;
        figure.speed = 1.0f;
        figure.pathX = {c.targetX};
        figure.pathY = {c.targetY};
        figure.walking = true;
        figure.UpdatePath(1.0f);
        EXPECT_EQ(figure.facing, c.facing) << c.what;
        EXPECT_TRUE(figure.walking) << c.what;
    }
}

TEST(TBody, ArrivesWithinTwiceTheStepAndKeepsItsFacing) {
    Walker onThePoint;
    onThePoint.pathX = {0};
    onThePoint.pathY = {0};
    onThePoint.walking = true;
    onThePoint.UpdatePath(1.0f);
    EXPECT_FALSE(onThePoint.walking);
    EXPECT_TRUE(onThePoint.pathX.empty());
    EXPECT_EQ(onThePoint.facing, Quill::TBody::kIdle);

    // The step is speed times the argument, 1 * 1.5, and the window is twice that, 3.0. It holds
    // for each axis apart: the straight distance to (2.9, 2.9) is about 4.1, yet the figure
    // arrives and is set exactly on the point.
    Walker near;
    near.speed = 1.0f;
    near.pathX = {2.9f};
    near.pathY = {2.9f};
    near.walking = true;
    near.UpdatePath(1.5f);
    EXPECT_FALSE(near.walking) << "2.9 px is inside the window of step 1.5";
    EXPECT_FLOAT_EQ(near.x, 2.9f);
    EXPECT_FLOAT_EQ(near.y, 2.9f);

    Walker far = Walker();
    far.speed = 1.0f;
    far.pathX = {3.1f};
    far.pathY = {0};
    far.walking = true;
    far.UpdatePath(1.5f);
    EXPECT_TRUE(far.walking) << "3.1 px is outside it";
}

TEST(TBody, WalksTheApproachPointAfterThePathAndMovesItsMode) {
    Walker figure;
    figure.speed = 10.0f;
    figure.pathX = {0};
    figure.pathY = {0};
    figure.approachX = {50};
    figure.approachY = {0};
    figure.approachValues = {7};
    figure.approachLengths = {50};
    figure.approachMode = 31;
    figure.walking = true;

    figure.UpdatePath(1.0f);
    EXPECT_TRUE(figure.onApproach) << "the path ended with an approach point left";
    // The first update only switched to the approach, so this one takes the first step of 10 from
    // x = 0.
    figure.UpdatePath(1.0f);
    EXPECT_EQ(figure.facing, Quill::TBody::kApproach);
    EXPECT_FLOAT_EQ(figure.x, 10.0f);
    // The cap turns an approach that never ends into a failed check instead of a hang.
    for (int step = 0; step < 10 && figure.onApproach; ++step)
        figure.UpdatePath(1.0f);
    EXPECT_FALSE(figure.onApproach);
    EXPECT_EQ(figure.approachMode, 28);
    EXPECT_FLOAT_EQ(figure.x, 50.0f);
    EXPECT_TRUE(figure.approachValues.empty());
    EXPECT_TRUE(figure.approachLengths.empty());
}

TEST(TBody, ScalingScalesTheFrameAndCompounds) {
    Walker figure;
    figure.frameWidth = 40;
    figure.frameHeight = 90;
    figure.frameDx = -5;
    figure.SetScale(0.5f);
    figure.SetScale(0.5f);
    // Each call scales the already scaled whole numbers and drops the fraction towards zero: 90
    // gives 45, then 22, and -5 gives -2, then -1. The scale field keeps the last factor, not the
    // product 0.25.
    EXPECT_EQ(figure.frameWidth, 10);
    EXPECT_EQ(figure.frameHeight, 22);
    EXPECT_EQ(figure.frameDx, -1);
    EXPECT_FLOAT_EQ(figure.scale, 0.5f);
}

} // namespace
