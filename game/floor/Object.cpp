/*
 * Answers pointer tests at pixel level and turns an object's position into a drawing corner or a
 * depth key. CelShowsPixel finds the cel's rectangle in the sheet and hands the matching pixel to
 * IsOpaquePixel, which reads its alpha. The Object members work from the position and the frame
 * box alone.
 */
#include "game/floor/Object.h"

#include "framework/graphics/QuillImage.h"
#include "game/shell/TInstances.h"

namespace Quill {

// Half the alpha range: an edge pixel fainter than that lets the pointer
// through to what is drawn behind it.
constexpr uint32_t kOpaqueAlpha = 128;

bool IsOpaquePixel(QuillImage* picture, int x, int y) {
    if (!picture || x < 0 || y < 0 || x >= picture->GetWidth() || y >= picture->GetHeight())
        return false;
    const uint32_t* bits = picture->GetBits();
    if (!bits)
        return false;
    // Alpha is the top byte: 0x80FFFFFF counts as opaque, 0x7FFFFFFF does not.
    return (bits[size_t(y) * size_t(picture->GetWidth()) + size_t(x)] >> 24) >= kOpaqueAlpha;
}

bool CelShowsPixel(QuillImage* picture, int left, int top, int cel, int x, int y) {
    if (!picture || cel < 0)
        return false;
    const int frames = picture->GetNumFrames(), columns = picture->GetCols();
    Rect r;
    // A one-frame picture is cut as a grid: with 4 columns, cel 6 is column 2, row 1.
    if (frames == 1 && columns > 0)
        r = picture->GetCelRect(cel % columns, cel / columns);
    else if (frames > 0)
        r = picture->GetCelRect(cel % frames);
    const int u = x - left, v = y - top;
    return u >= 0 && v >= 0 && u < r.width && v < r.height && IsOpaquePixel(picture, r.x + u, r.y + v);
}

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
    // depthOffset moves the object in the sort without moving its picture.
    return y + static_cast<float>(frameHeight + frameDy + depthOffset);
}

} // namespace Quill
