#pragma once

#include "game/floor/Object.h"

#include <vector>

namespace Quill {

// The base of every figure that walks: customers, passers-by, the staff and
// the heroine. It follows a path of points at its speed, turning to face
// where it goes, and can walk a short approach path (the last steps into a
// device) with an approach animation of its own.
class TBody : public Object {
public:
    enum Facing { kDown = 0, kUp = 3, kRight = 6, kLeft = 9, kApproach = 20, kIdle = 21 };

    TBody();
    ~TBody() override = 0;

    // One step of the walk; step is the elapsed amount of the frame.
    void UpdatePath(float step);
    // One step toward the next approach point; true when the step ended on
    // a point or there is none left.
    bool UpdateApproach(float step);
    // Within twice the tolerance of (px, py) on both axes; -1 for either
    // coordinate means the next path point.
    bool IsNearPoint(float tolerance, float px, float py) const;
    void SetState(int code) { facing = code; }
    int GetState() const { return facing; }
    bool IsState(int code) const { return facing == code; }
    // Scales the frame too, so two calls compound.
    void SetScale(float factor);

    int facing = kIdle;
    int previousFacing = kIdle;
    std::vector<float> pathX, pathY;
    bool walking = false;
    char letterCode = 'n';
    int targetIndex = -1;
    float speed = 0.0f;
    ImageRef bodyPictures[5];
    int animFrame = 0;
    int animTicks = 0;
    int frameCount = 0;
    bool onApproach = false;
    std::vector<float> approachX, approachY;
    int approachMode = 36;
    std::vector<int> approachValues;
    std::vector<float> approachLengths;
    // Reaching a path point leaves the scene's object list as it is.
    bool keepList = false;

private:
    void MoveToward(float step, float tx, float ty);
    void FaceToward(float tx, float ty);
};

} // namespace Quill
