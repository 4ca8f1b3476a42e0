#include "game/map/tutorials/DirectionArrow.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"

#include <cmath>

namespace Quill {

float DirectionArrowAngle(int startX, int startY, int targetX, int targetY) {
    const float dx = float(targetX - startX);
    const float dy = float(startY - targetY);
    // A vertical arrow has no slope: atan of an infinite slope is +-pi/2,
    // which the base below turns into straight up or down. On the start
    // itself the arrow points up.
    float slope;
    if (dx != 0.0f)
        slope = std::atan(dy / dx);
    else
        slope = dy < 0.0f ? -1.5707964f : 1.5707964f;
    const float base = dx < 0.0f ? 1.5707964f : 4.712389f;
    return slope + base;
}

void DrawDirectionArrow(Graphics* g, QuillImage* picture, const DirectionArrow& arrow) {
    if (!g || !picture)
        return;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, arrow.alpha));
    Transform turn;
    turn.Translate(float(picture->GetWidth() / 2 - arrow.pivotX), float(picture->GetHeight() / 2 - arrow.pivotY));
    turn.RotateRad(DirectionArrowAngle(arrow.startX, arrow.startY, arrow.targetX, arrow.targetY));
    turn.Translate(float(arrow.pivotX), float(arrow.pivotY));
    g->DrawImageTransform(picture, turn, float(arrow.startX - arrow.pivotX), float(arrow.startY - arrow.pivotY));
    g->PopState();
}

} // namespace Quill
