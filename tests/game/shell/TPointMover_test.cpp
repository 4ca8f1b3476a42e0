#include "game/shell/TPointMover.h"

#include "game/settings/TXML_params.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Quill::TPointMover;

// Flights of 0.5 to 5 pixels a step over 50 pixels: divisor 50 / 4.5.
class PointMoverTest : public testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<Quill::TXML_params>();
        settings->mMoverMinSpeed = 0.5;
        settings->mMoverMaxSpeed = 5.0;
        settings->mMoverMaxDistance = 50.0;
    }

    // Steps until arrival; the number of steps, or -1 after the limit.
    static int Fly(TPointMover& mover, int limit = 10000) {
        for (int steps = 1; steps <= limit; ++steps)
            if (mover.Step(1.0f))
                return steps;
        return -1;
    }

    std::unique_ptr<Quill::TXML_params> settings;
};

TEST_F(PointMoverTest, OneStepOfEachKind) {
    struct Case {
        const char* what;
        std::function<void(TPointMover&)> prepare;
        float fraction;
        float x, y;
        bool arrived;
    };
    const float divisor = 50.0f / 4.5f;
    const Case cases[] = {
        {"far away: the maximum speed", [](TPointMover& m) { m.SetPath(0, 0, 300, 0); }, 1, 5.0f, 0, false},
        {"half a step", [](TPointMover& m) { m.SetPath(0, 0, 300, 0); }, 0.5f, 2.5f, 0, false},
        {"on a diagonal", [](TPointMover& m) { m.SetPath(0, 0, 300, 400); }, 1, 3.0f, 4.0f, false},
        {"10 pixels off: 10 / divisor + minimum", [](TPointMover& m) { m.SetPath(0, 0, 0, 10); }, 1, 0, 1.4f, false},
        {"at the target: arrives where it is", [](TPointMover& m) { m.SetPath(7, 7, 7, 7); }, 1, 7, 7, true},
        {"within the minimum speed: arrives after the step", [](TPointMover& m) { m.SetPath(0, 0, 0.4f, 0); }, 1,
         0.4f / divisor + 0.5f, 0, true},
        {"new speeds keep the divisor",
         [](TPointMover& m) {
             m.SetSpeeds(0.02f, 1.0f, 20.0f);
             m.SetPath(0, 0, 100, 0);
         },
         1, 20.0f / divisor + 0.02f, 0, false},
        {"a new range makes its own divisor (0.4 to 0.8 over 20: 50)",
         [](TPointMover& m) {
             m.SetSpeeds(0.4f, 0.8f, 20.0f);
             m.SetSpeedRange(0.4f, 0.8f);
             m.SetPath(0, 0, 10, 0);
         },
         1, 10.0f / 50.0f + 0.4f, 0, false},
        {"an inactive mover stays", [](TPointMover& m) { m.active = false; }, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        TPointMover mover;
        c.prepare(mover);
        EXPECT_EQ(mover.Step(c.fraction), c.arrived) << c.what;
        EXPECT_NEAR(mover.x, c.x, 1e-4f) << c.what;
        EXPECT_NEAR(mover.y, c.y, 1e-4f) << c.what;
        EXPECT_EQ(mover.active, !c.arrived) << c.what;
    }
}

TEST_F(PointMoverTest, AStraightFlightSlowsDownAndStopsWithinTheMinimumSpeed) {
    TPointMover mover;
    EXPECT_FLOAT_EQ(mover.divisor, 50.0f / 4.5f);
    EXPECT_EQ(mover.tag, -1);
    mover.SetPath(100, 100, 400, 500);
    mover.accumulate = true;
    mover.increment = 2;
    // Each step covers no more than the one before it.
    float before = mover.DistanceToTarget(), lastMove = 5.0f;
    int steps = 0;
    while (!mover.Step(1.0f)) {
        const float move = before - mover.DistanceToTarget();
        EXPECT_LE(move, lastMove + 1e-4f) << steps;
        lastMove = move;
        before = mover.DistanceToTarget();
        ASSERT_LT(++steps, 1000);
    }
    EXPECT_LT(lastMove, 0.6f);
    EXPECT_LE(mover.DistanceToTarget(), 0.5f + 1e-3f);
    EXPECT_FLOAT_EQ(mover.accumulated, 2.0f * float(steps + 1));
    EXPECT_TRUE(mover.Step(1.0f)) << "an arrived mover keeps answering true";
}

TEST_F(PointMoverTest, CurvesFollowTheQuarticAlongTheirAxis) {
    // Along x: y = origin y + k (x - origin x)^4, k fitted to end on the target.
    TPointMover alongX;
    alongX.SetPath(100, 100, 300, 150);
    alongX.curveAxis = 1;
    bool onCurve = true;
    for (int i = 0; i < 1000 && !alongX.Step(1.0f); ++i) {
        const float expected = 100.0f + 50.0f / std::pow(200.0f, 4.0f) * std::pow(alongX.x - 100.0f, 4.0f);
        onCurve = onCurve && std::fabs(alongX.y - expected) < 1e-3f;
    }
    EXPECT_TRUE(onCurve);
    EXPECT_FLOAT_EQ(alongX.curveCoefficient, 50.0f / std::pow(200.0f, 4.0f));
    EXPECT_FALSE(alongX.active);
    EXPECT_NEAR(alongX.x, 300, 1.0f);
    EXPECT_NEAR(alongX.y, 150, 1.0f);

    // Along y (-1): x follows the quartic of y.
    TPointMover alongY;
    alongY.SetPath(0, 0, -40, 120);
    alongY.curveAxis = -1;
    EXPECT_GT(Fly(alongY), 0);
    EXPECT_NEAR(alongY.x, -40, 1.0f);
    EXPECT_NEAR(alongY.y, 120, 1.0f);
    EXPECT_FLOAT_EQ(alongY.curveOriginX, 0);
}

// With no x to cover, the coefficient is dy itself, and the point goes
// straight to its target instead of staying at its start for ever.
TEST_F(PointMoverTest, ACurveWithoutDistanceOnItsAxisGoesStraight) {
    TPointMover mover;
    mover.SetPath(10, 0, 10, 60);
    mover.curveAxis = 1;
    EXPECT_GT(Fly(mover), 0);
    EXPECT_FLOAT_EQ(mover.curveCoefficient, 60.0f);
    EXPECT_FLOAT_EQ(mover.x, 10.0f);
    EXPECT_NEAR(mover.y, 60.0f, 1.0f);
}

// y covers its distance evenly, the x steps grow evenly and add up to the
// x distance: the point lands on the target at the last step.
TEST_F(PointMoverTest, AParabolaLandsOnItsTargetAtTheLastStep) {
    TPointMover mover;
    mover.SetPath(0, 0, 110, -30);
    mover.parabola = true;
    mover.parabolaSteps = 10;
    float previousX = 0, previousStepX = 0;
    for (int step = 1; step <= 9; ++step) {
        ASSERT_FALSE(mover.Step(1.0f)) << step;
        EXPECT_FLOAT_EQ(mover.parabolaStepY, -3.0f);
        EXPECT_NEAR(mover.parabolaStepX - previousStepX, 2.0f, 1e-4f) << step; // 4 * 110 / (10 * 11) / 2
        EXPECT_NEAR(mover.x - previousX, mover.parabolaStepX, 1e-4f);
        previousX = mover.x;
        previousStepX = mover.parabolaStepX;
    }
    EXPECT_TRUE(mover.Step(1.0f));
    EXPECT_EQ(mover.stepCount, 10);
    EXPECT_FLOAT_EQ(mover.x, 110.0f);
    EXPECT_FLOAT_EQ(mover.y, -30.0f);

    // Level with its target too: no division by the y distance.
    TPointMover level;
    level.SetPath(0, 50, 100, 50);
    level.parabola = true;
    EXPECT_EQ(Fly(level), 100);
    EXPECT_FLOAT_EQ(level.x, 100.0f);
    EXPECT_FLOAT_EQ(level.y, 50.0f);
}

TEST_F(PointMoverTest, ARotatingMoverTurnsOnEveryActiveStep) {
    TPointMover mover;
    mover.SetPath(0, 0, 1000, 0);
    mover.rotate = true;
    mover.rotationStep = -0.01f;
    for (int i = 0; i < 7; ++i)
        mover.Step(1.0f);
    EXPECT_NEAR(mover.GetAngle(), -0.07f, 1e-6f);
    mover.active = false;
    mover.Step(1.0f);
    EXPECT_NEAR(mover.GetAngle(), -0.07f, 1e-6f);
    mover.Reset();
    EXPECT_FALSE(mover.rotate);
    EXPECT_EQ(mover.GetAngle(), 0.0f);
}

// Missing flight values (all 0), or a maximum speed below the minimum, give
// no speed range: the mover goes at a constant speed, lands and is logged once.
TEST_F(PointMoverTest, SpeedsWithoutARangeStillArrive) {
    testsupport::LogCapture log;
    TPointMover::badRangeLogged = false;
    settings->mMoverMinSpeed = settings->mMoverMaxSpeed = settings->mMoverMaxDistance = 0;
    TPointMover missing;
    missing.SetPath(0, 0, 50, 0);
    EXPECT_EQ(Fly(missing), 50) << "a pixel a step at the least";
    EXPECT_FLOAT_EQ(missing.x, 50.0f);

    TPointMover reversed;
    reversed.SetSpeeds(3.0f, 2.0f, 20.0f);
    reversed.SetSpeedRange(3.0f, 2.0f);
    reversed.SetPath(0, 0, 0, 30);
    EXPECT_FALSE(reversed.Step(1.0f));
    EXPECT_FLOAT_EQ(reversed.y, 3.0f) << "the larger of the two speeds";
    EXPECT_EQ(Fly(reversed), 9);
    EXPECT_FLOAT_EQ(reversed.y, 30.0f);
    EXPECT_FALSE(std::isnan(reversed.x));
    EXPECT_EQ(log.count("Quill::TPointMover::"), 1u) << log.text();
}

} // namespace
