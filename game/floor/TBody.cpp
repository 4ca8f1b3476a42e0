/*
 * Moves a figure along a queue of path points and turns it toward its heading. UpdatePath finishes
 * a running approach leg first, then either snaps to the front path point or steps toward it with
 * MoveToward and picks a facing with FaceToward. Points are consumed from the front of parallel x
 * and y lists, so each pair must stay equally long. Using up the path starts the approach leg if
 * one is queued; otherwise walking ends.
 */
#include "game/floor/TBody.h"

#include "game/floor/TGame.h"

#include <cmath>

namespace Quill {

namespace {

constexpr float kTurnMargin = 15.0f;

// Tolerates an empty list, so the approach lengths and values may run out before the points do.
template <typename T> void PopFront(std::vector<T>& list) {
    if (!list.empty())
        list.erase(list.begin());
}

} // namespace

TBody::TBody() {
    scale = 1.0f;
}

// Pure in the class, yet it needs a body because derived destructors call it.
TBody::~TBody() = default;

bool TBody::IsNearPoint(float tolerance, float px, float py) const {
    if ((px == -1.0f || py == -1.0f) && !pathX.empty()) {
        px = pathX.front();
        py = pathY.front();
    }
    return std::fabs(x - px) <= 2.0f * tolerance && std::fabs(y - py) <= 2.0f * tolerance;
}

void TBody::UpdatePath(float step) {
    // The call that reaches the approach point carries on below, where an empty path clears
    // walking.
    if (onApproach && !UpdateApproach(step))
        return;
    if (pathX.empty() || pathY.empty()) {
        walking = false;
        return;
    }
    const float tx = pathX.front(), ty = pathY.front();
    if (IsNearPoint(step, -1.0f, -1.0f)) {
        x = tx;
        y = ty;
        PopFront(pathX);
        PopFront(pathY);
        if (pathX.empty()) {
            if (!approachX.empty())
                onApproach = true;
            else
                walking = false;
        }
        if (!keepList && game && game->particles)
            game->RefreshObjectList();
        animFrame = animTicks = 0;
        return;
    }
    MoveToward(step, tx, ty);
    FaceToward(tx, ty);
    if (facing != previousFacing)
        animFrame = animTicks = 0;
    previousFacing = facing;
}

bool TBody::UpdateApproach(float step) {
    if (approachX.empty() || approachY.empty()) {
        onApproach = false;
        return true;
    }
    const float ax = approachX.front(), ay = approachY.front();
    if (IsNearPoint(step, ax, ay)) {
        x = ax;
        y = ay;
        PopFront(approachX);
        PopFront(approachY);
        PopFront(approachLengths);
        PopFront(approachValues);
        // One point ends the leg; further queued points wait until onApproach is set again.
        onApproach = false;
        switch (approachMode) {
        case 29:
            approachMode = 30;
            break;
        case 31:
            approachMode = 28;
            break;
        case 33:
            approachMode = 34;
            break;
        case 35:
            approachMode = 32;
            break;
        default:
            break;
        }
        animFrame = animTicks = 0;
        return true;
    }
    facing = kApproach;
    MoveToward(step, ax, ay);
    return false;
}

void TBody::MoveToward(float step, float tx, float ty) {
    const float dx = tx - x, dy = ty - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Avoids dividing by zero when the figure already stands on the target.
    if (distance <= 0.0f)
        return;
    // With speed 3, step 1 and an offset of (30, 40), the distance is 50 and the move is (1.8,
    // 2.4).
    x = x + step * (dx / distance * speed);
    y = y + step * (dy / distance * speed);
}

// The figure faces the way it mostly goes; inside the margin on an axis
// that axis does not count, and a tie of the two distances turns it
// sideways.
void TBody::FaceToward(float tx, float ty) {
    // The weights give every possible pair of directions its own sum. From (100, 100) to (160,
    // 130) it is 1 + 7 = 8, and 60 across beats 30 down, so the result is kRight. A sum of 0 keeps
    // the old facing.
    int sum = 0;
    if (x > tx + kTurnMargin)
        sum += 4;
    if (x < tx - kTurnMargin)
        sum += 1;
    if (y < ty - kTurnMargin)
        sum += 7;
    if (y > ty + kTurnMargin)
        sum += 2;
    const bool mostlyVertical = std::fabs(ty - y) > std::fabs(tx - x);
    switch (sum) {
    case 1:
        facing = kRight;
        break;
    case 2:
        facing = kUp;
        break;
    case 4:
        facing = kLeft;
        break;
    case 7:
        facing = kDown;
        break;
    case 3:
        facing = mostlyVertical ? kUp : kRight;
        break;
    case 6:
        facing = mostlyVertical ? kUp : kLeft;
        break;
    case 8:
        facing = mostlyVertical ? kDown : kRight;
        break;
    case 11:
        facing = mostlyVertical ? kDown : kLeft;
        break;
    default:
        break;
    }
}

void TBody::SetScale(float factor) {
    scale = factor;
    // The casts drop fractions: 75 at factor 0.5 becomes 37.
    frameDx = static_cast<int>(static_cast<float>(frameDx) * factor);
    frameDy = static_cast<int>(static_cast<float>(frameDy) * factor);
    frameWidth = static_cast<int>(static_cast<float>(frameWidth) * factor);
    frameHeight = static_cast<int>(static_cast<float>(frameHeight) * factor);
}

} // namespace Quill
