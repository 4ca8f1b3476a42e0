#pragma once

namespace Quill {

class Graphics;
class QuillImage;

// The rotated arrow that points from a window to something on the screen:
// the tutorial windows and the world map's info window draw it alike. The
// picture points straight up; its point (pivotX, pivotY) is laid on the
// start and the picture turns about it toward the target.
struct DirectionArrow {
    int startX = 0, startY = 0;
    int targetX = 0, targetY = 0;
    int pivotX = 0, pivotY = 0;
    int alpha = 255;
};

// The arrow's angle in radians, measured from straight up and counter-
// clockwise on the screen: 2 pi for a target straight above, pi straight
// below. A target on the start itself counts as above.
float DirectionArrowAngle(int startX, int startY, int targetX, int targetY);

// Draws the picture as the arrow, colourised with the arrow's alpha; the
// drawing state is left as it was.
void DrawDirectionArrow(Graphics* g, QuillImage* picture, const DirectionArrow& arrow);

} // namespace Quill
