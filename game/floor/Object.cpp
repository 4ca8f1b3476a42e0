#include "game/floor/Object.h"

#include "game/shell/TInstances.h"

namespace Quill {

Object::Object() : game(TInstances::Get()->game), settings(TInstances::Get()->settings) {}

Object::~Object() = default;

void Object::Draw(Graphics*) {}

void Object::GetDrawOrigin(float* outX, float* outY) const {
    *outX = x - static_cast<float>(frameWidth / 2 + frameDx);
    *outY = y - static_cast<float>(frameHeight + frameDy);
}

void Object::GetSortPoint(float* outX, float* outY) const {
    *outX = x + static_cast<float>(frameWidth / 2 + frameDx);
    *outY = SortY();
}

float Object::SortY() const {
    return y + static_cast<float>(frameHeight + frameDy + depthOffset);
}

} // namespace Quill
