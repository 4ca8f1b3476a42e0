#include "game/shell/TPointMover.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/Vector2.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

// Without a usable speed range a mover still travels, at least this fast.
constexpr float kSpeedFloor = 1.0f;

float Quartic(float value) {
    const float square = value * value;
    return square * square;
}

} // namespace

bool TPointMover::badRangeLogged = false;

void TPointMover::Reset() {
    // Everything but the speeds starts as a default-built record has it.
    const TXML_params* settings = TInstances::Get()->settings;
    *this = TPointMover(Blank{});
    if (settings) {
        minSpeed = float(settings->mMoverMinSpeed);
        maxSpeed = float(settings->mMoverMaxSpeed);
        maxDistance = float(settings->mMoverMaxDistance);
    }
    ComputeDivisor("Reset");
}

void TPointMover::SetPath(float fromX, float fromY, float toX, float toY) {
    x = fromX;
    y = fromY;
    targetX = toX;
    targetY = toY;
    active = true;
}

void TPointMover::SetSpeeds(float minimum, float maximum, float distance) {
    minSpeed = minimum;
    maxSpeed = maximum;
    maxDistance = distance;
}

void TPointMover::SetSpeedRange(float minimum, float maximum) {
    minSpeed = minimum;
    maxSpeed = maximum;
    ComputeDivisor("SetSpeedRange");
}

// A maximum speed not above the minimum, or no distance, leaves no divisor
// (0): the mover then runs at a constant speed rather than at a negative or
// undefined one, and still arrives.
void TPointMover::ComputeDivisor(const char* operation) {
    if (maxSpeed > minSpeed && maxDistance > 0) {
        divisor = maxDistance / (maxSpeed - minSpeed);
        return;
    }
    divisor = 0;
    if (!badRangeLogged) {
        badRangeLogged = true;
        KMiscTools::log("Quill::TPointMover::%s: WARNING : speeds %g to %g over %g give no speed range; movers run "
                        "at a constant speed",
                        operation, double(minSpeed), double(maxSpeed), double(maxDistance));
    }
}

bool TPointMover::Degenerate() const {
    return !(divisor > 0) || !std::isfinite(divisor);
}

float TPointMover::SpeedAt(float distance) const {
    if (Degenerate())
        return std::max({minSpeed, maxSpeed, kSpeedFloor});
    return std::min(distance, maxDistance) / divisor + minSpeed;
}

// The distance is measured before the step's move. A constant-speed mover
// arrives within one step of its target.
bool TPointMover::ArrivesFrom(float distance) const {
    if (Degenerate())
        return distance <= SpeedAt(0);
    return std::min(distance, maxDistance) <= minSpeed;
}

float TPointMover::DistanceToTarget() const {
    return std::hypot(targetX - x, targetY - y);
}

bool TPointMover::Step(float fraction) {
    if (!active)
        return true;
    if (rotate)
        angle += rotationStep;
    if (curveAxis != 0)
        return StepCurve(fraction);
    if (parabola)
        return StepParabola();
    return StepStraight(fraction);
}

// A constant-speed mover lands on its target instead of stepping over it.
bool TPointMover::Arrive() {
    active = false;
    if (Degenerate()) {
        x = targetX;
        y = targetY;
    }
    return true;
}

bool TPointMover::StepStraight(float fraction) {
    const Vector2 u = Vector2(targetX - x, targetY - y).Normalize();
    const float distance = DistanceToTarget();
    const float speed = SpeedAt(distance);
    const bool arrived = ArrivesFrom(distance);
    x += fraction * u.x * speed;
    y += fraction * u.y * speed;
    if (accumulate)
        accumulated += increment;
    return arrived ? Arrive() : false;
}

bool TPointMover::StepCurve(float fraction) {
    const float dx = targetX - x, dy = targetY - y;
    const bool alongX = curveAxis == 1;
    if (curveCoefficient == 0) {
        if (alongX)
            curveCoefficient = dx != 0 ? dy / Quartic(dx) : dy;
        else
            curveCoefficient = dy != 0 ? dx / Quartic(dy) : dx;
        curveOriginX = x;
        curveOriginY = y;
    }
    const Vector2 u = Vector2(dx, dy).Normalize();
    const float distance = DistanceToTarget();
    const float speed = SpeedAt(distance);
    const bool arrived = ArrivesFrom(distance);
    // With nothing to cover along the driving axis the curve has no shape:
    // the point goes straight, or it would never leave its start.
    const bool driven = alongX ? curveOriginX != targetX : curveOriginY != targetY;
    if (!driven) {
        x += fraction * u.x * speed;
        y += fraction * u.y * speed;
    } else if (alongX) {
        x += fraction * u.x * speed;
        y = curveOriginY + curveCoefficient * Quartic(x - curveOriginX);
    } else {
        y += fraction * u.y * speed;
        x = curveOriginX + curveCoefficient * Quartic(y - curveOriginY);
    }
    return arrived ? Arrive() : false;
}

// y covers its distance evenly in parabolaSteps steps while the x steps
// grow by the same amount each time and sum to the x distance, so the point
// lands on the target at the last step.
bool TPointMover::StepParabola() {
    ++stepCount;
    const float steps = std::max(1.0f, std::floor(parabolaSteps));
    if (stepCount == 1) {
        parabolaStepY = (targetY - y) / steps;
        parabolaCoefficient = 4.0f * (targetX - x) / (steps * (steps + 1.0f));
    }
    parabolaStepX = float(stepCount) * parabolaCoefficient * 0.5f;
    x += parabolaStepX;
    y += parabolaStepY;
    if (float(stepCount) >= steps) {
        x = targetX;
        y = targetY;
        active = false;
        return true;
    }
    if (DistanceToTarget() <= minSpeed) {
        active = false;
        return true;
    }
    return false;
}

} // namespace Quill
