#pragma once

#include <cstdint>

namespace Quill {

// Moves a point to a target, fast when far and slow when near: each step
// covers min(distance, maximum distance) / divisor + minimum speed, scaled by
// the step's fraction, so the speed reaches the maximum at the maximum
// distance. The minimum speed is also the arrival distance. The path is a
// straight line, a quartic curve driven along one axis, or a parabola.
// Carried food and staff, customers' smiles, coins, bonus notes, the map's
// info window and the award pictures all travel this way; their owners bind
// drawing positions and particle effects to the live point (GetX, GetY).
// Main thread only.
class TPointMover {
public:
    TPointMover() { Reset(); }

    // Active, point and target at the origin, speeds and maximum distance
    // from the settings record ("FlyFood"), straight line, tag -1.
    void Reset();
    // A new path; the curve and parabola coefficients are kept.
    void SetPath(float fromX, float fromY, float toX, float toY);
    // New speeds and distance; the divisor stays as it is.
    void SetSpeeds(float minimum, float maximum, float distance);
    // New speeds, and the divisor that makes the maximum speed that of the
    // maximum distance.
    void SetSpeedRange(float minimum, float maximum);
    // One step; true when the mover is inactive or has just arrived.
    bool Step(float fraction);
    float DistanceToTarget() const;
    void GetPosition(float* outX, float* outY) const {
        *outX = x;
        *outY = y;
    }
    float* GetX() { return &x; }
    float* GetY() { return &y; }
    float GetAngle() const { return angle; }

    bool active = true;
    float x = 0, y = 0;
    float targetX = 0, targetY = 0;
    float maxDistance = 0;
    float maxSpeed = 0;
    float minSpeed = 0;
    float divisor = 0;
    float curveCoefficient = 0;
    // 0 straight; 1 a curve driven along x; any other value (-1) along y.
    int32_t curveAxis = 0;
    float curveOriginX = 0, curveOriginY = 0;
    // With the curve axis 0: a parabola, y evenly over parabolaSteps steps
    // and x gathering speed, landing on the target at the last step.
    bool parabola = false;
    float parabolaCoefficient = 0;
    float parabolaSteps = 100.0f;
    int32_t stepCount = 0;
    float parabolaStepX = 0;
    float parabolaStepY = 0;
    int32_t tag = -1;
    // Each straight step adds the increment to the accumulated value.
    bool accumulate = false;
    float accumulated = 0;
    float increment = 0;
    // Each active step turns the angle by the rotation step (radians).
    bool rotate = false;
    float rotationStep = 0;
    float angle = 0;

    // A speed range that gives no divisor is logged once per process.
    static bool badRangeLogged;

private:
    struct Blank {};
    explicit TPointMover(Blank) {}
    // The speeds give no usable divisor: the mover runs at a constant speed.
    bool Degenerate() const;
    float SpeedAt(float distance) const;
    bool ArrivesFrom(float distance) const;
    void ComputeDivisor(const char* operation);
    bool StepStraight(float fraction);
    bool StepCurve(float fraction);
    bool StepParabola();
    bool Arrive();
};

} // namespace Quill
