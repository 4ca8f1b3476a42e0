/*
 * Builds the path a worker walks to a device in a row: out of the row, along it and back in.
 * RouteAlongRow clears the old path, computes the two turning points E and A from the step
 * offsets, and stores everything in the worker's TBody. TakeRowStep supplies such offsets from the
 * settings.
 */
#include "game/devices/RowRoute.h"

#include "game/floor/Staff.h"
#include "game/floor/TBody.h"
#include "game/floor/TDevice.h"
#include "game/settings/SettingsRecords.h"

#include <cmath>

namespace Quill {

namespace {

float Distance(float ax, float ay, float bx, float by) {
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

} // namespace

void RouteAlongRow(TDevice& device, Staff& member, int place, int inOutDx, int inOutDy, RowSteps steps) {
    TBody& body = member.body;
    body.pathX.clear();
    body.pathY.clear();
    body.approachX.clear();
    body.approachY.clear();
    body.approachValues.clear();
    body.approachLengths.clear();

    const float sx = member.x, sy = member.y;
    const int type = member.personType;
    // Subtracting the worker's anchor makes the anchor, not the picture's origin, land on the
    // stand point.
    const float tx = static_cast<float>(device.GetStaffPointX(type) - member.GetAnchorX()) + device.x;
    const float ty = static_cast<float>(device.GetStaffPointY(type) - member.GetAnchorY()) + device.y;
    member.device = &device;
    if (sx == tx && sy == ty) {
        body.pathX.push_back(tx);
        body.pathY.push_back(ty);
        return;
    }
    body.walking = true;
    const float dx = static_cast<float>(inOutDx), dy = static_cast<float>(inOutDy);
    int direction, walkAnimation;
    float ex, ey, ax, ay;
    if (place == 2) {
        direction = 0;
        // The bottom row is left upwards and towards the target. From x 100 to x 300 with dx 20, E
        // lies at x 120 and A at x 280.
        const float o = tx > sx ? dx : -dx;
        walkAnimation = tx > sx ? 29 : 31;
        ex = sx + o, ey = sy - dy;
        ax = tx - o, ay = ty - dy;
    } else {
        direction = place == 0 ? 4 : 8;
        walkAnimation = ty <= sy ? 29 : 31;
        // The left row steps out by +dx and the right row by -dx, so both walk on the inner side.
        const float side = place == 0 ? dx : -dx;
        float out, in;
        if (steps == RowSteps::Below) {
            out = in = dy;
        } else if (steps == RowSteps::Above) {
            out = in = -dy;
        } else {
            // From y 100 to y 300 with dy 20, E lies at y 120 and A at y 280, so neither end
            // overshoots.
            out = ty > sy ? dy : -dy;
            in = -out;
        }
        ex = sx + side, ey = sy + out;
        ax = tx + side, ay = ty + in;
    }
    // Out of the row to E, along it to A, back into the row to T: E and T
    // are approach legs carrying the direction and their length, A the one
    // path point between them.
    body.approachX = {ex, tx};
    body.approachY = {ey, ty};
    body.approachValues = {direction, direction};
    // The lengths are those of the first leg, start to E, and the last, A to the target; the
    // middle stretch gets none.
    body.approachLengths = {Distance(sx, sy, ex, ey), Distance(tx, ty, ax, ay)};
    body.pathX.push_back(ax);
    body.pathY.push_back(ay);
    body.approachMode = walkAnimation;
    body.onApproach = true;
}

void TakeRowStep(int place, const std::vector<sPoint>* steps, int32_t& dx, int32_t& dy) {
    // Position numbers and list order differ: place 2 reads entry 1, and place 1 reads entry 2.
    const size_t entry = place == 0 ? 0 : place == 2 ? 1 : 2;
    if (!steps || entry >= steps->size())
        return;
    dx = (*steps)[entry].x;
    dy = (*steps)[entry].y;
}

} // namespace Quill
