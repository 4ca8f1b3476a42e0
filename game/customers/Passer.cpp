#include "game/customers/Passer.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "game/shell/TInstances.h"

#include <cmath>

namespace Quill {

Passer::Passer(int32_t type, bool mirrorOff) : passerType(type), noMirror(mirrorOff) {}

void Passer::AddPicture(const ImageRef& picture, int cols, int rows) {
    if (QuillImage* image = picture.Get()) {
        // The grid belongs to the shared picture: every passer of a type
        // cuts the same cels.
        image->SetCols(cols > 0 ? cols : 1);
        image->SetRows(rows > 0 ? rows : 1);
    }
    mPictures.push_back({picture, cols, rows});
}

QuillImage* Passer::GetImage(int index) const {
    if (index < 0 || size_t(index) >= mPictures.size())
        return nullptr;
    return mPictures[size_t(index)].image.Get();
}

void Passer::UpdateF(float dt) {
    ++frameTicks;
    if (float(frameTicks) > TInstances::Get()->frameFactor * float(animDelay)) {
        frameTicks = 0;
        if (!isCar) {
            const QuillImage* sheet = GetImage(pictureIndex);
            const int frames = sheet ? sheet->GetCols() * sheet->GetRows() : 1;
            if (++frame >= frames)
                frame = 0;
        }
    }
    if (walking)
        Walk(dt);
}

// Straight toward the next point; a point reached is dropped, and the end of
// the path ends a single walk.
void Passer::Walk(float dt) {
    float step = speed * dt;
    while (!pathX.empty() && !pathY.empty()) {
        const float dx = pathX.front() - x, dy = pathY.front() - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance > step) {
            x += dx / distance * step;
            y += dy / distance * step;
            return;
        }
        x = pathX.front();
        y = pathY.front();
        step -= distance;
        pathX.erase(pathX.begin());
        pathY.erase(pathY.begin());
    }
    walking = false;
    if (!turnAtEnd)
        finished = true;
}

void Passer::GetDrawOrigin(int* outX, int* outY) const {
    *outX = int(x) - (bodyX + bodyWidth / 2);
    *outY = int(y) - (bodyY + bodyHeight);
}

void Passer::DrawFrame(Graphics* g, QuillImage* picture, int px, int py, int cel, float) const {
    if (!picture)
        return;
    const int frames = picture->GetCols() * picture->GetRows();
    if (cel < 0 || cel >= frames)
        return;
    const Rect source = picture->GetCelRect(cel);
    const Rect target(px, py, int(float(source.width) * scale), int(float(source.height) * scale));
    g->DrawImage(picture, target, source);
}

} // namespace Quill
