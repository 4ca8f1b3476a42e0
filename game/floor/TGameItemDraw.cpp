// The item in the hand and the items in flight: each layer of a carried
// dish is drawn where the pick-up animation has brought it, moved by how
// far the pointer went since the pick-up.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"

using namespace Quill;

namespace {

// Turns an item id into draw calls, reading each layer's place from carryX and carryY, which
// StartCarryAnimation must have filled first. DrawCarriedItem works out the pointer offset once
// and passes it on: layered dishes go to one of two stack routines, single food is drawn on the
// spot. Both stack routines share one slot order: 0 bottom, 1 main picture, 2 onward applied
// upgrades, last the top.
constexpr int kHoverAlpha = 150;

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2.
int Trunc(float value) {
    return static_cast<int>(value);
}

QuillImage* FirstPicture(const HandObject& item) {
    return item.pictures.empty() ? nullptr : item.pictures.front().Get();
}

} // namespace

void TGame::DrawCarriedItem(Graphics* g, int id) {
    HandObject* item = FindHandObject(id);
    if (!item)
        return;
    // The origin is cut to whole pixels before subtracting: pointer 120 with origin 100.6 gives an
    // offset of 20.
    const int ox = PointerX() - Trunc(carryOriginX), oy = PointerY() - Trunc(carryOriginY);
    if (item->IsLayeredDish()) {
        g->PushState();
        if (item->itemType >= 5)
            DrawCarriedStackCompact(g, id, ox, oy);
        else
            DrawCarriedStack(g, id, ox, oy);
        g->PopState();
    } else if (item->IsSingleFood() && !carryX.empty()) {
        // Colorizing must be on for the hover alpha to show. This branch pushes no graphics state,
        // so it switches the flag off itself.
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, hoverDevice ? kHoverAlpha : 255));
        if (QuillImage* food = FirstPicture(*item))
            g->DrawImage(food, ox + Trunc(carryX[0]), oy + Trunc(carryY[0]));
        g->SetColorizeImages(false);
    }
    // The candies plate is drawn by its bonus; staff by the overlay.
}

void TGame::DrawCarriedStack(Graphics* g, int id, int ox, int oy) {
    HandObject* item = FindHandObject(id);
    if (!item || carryX.empty())
        return;
    if (item->IsSingleFood()) {
        if (QuillImage* food = FirstPicture(*item))
            g->DrawImageF(food, static_cast<float>(ox) + carryX[0], static_cast<float>(oy) + carryY[0]);
        return;
    }
    const Color colour(255, 255, 255, hoverDevice ? kHoverAlpha : 255);
    // The size is unsigned, so the empty check above must come first or this would wrap to a huge
    // index.
    const size_t last = carryX.size() - 1;
    auto at = [&](QuillImage* image, size_t layer, int dx = 0, int dy = 0) {
        if (!image)
            return;
        g->SetColor(colour);
        g->DrawImage(image, ox + Trunc(carryX[layer]) + dx, oy + Trunc(carryY[layer]) + dy);
    };
    g->SetColorizeImages(true);
    at(item->bottomPicture.Get(), 0);
    at(FirstPicture(*item), 1 <= last ? 1 : last);
    size_t next = 2;
    // Only applied upgrades use up a slot, so flags 1, 0, 1 in a five-layer carry fill slots 2 and
    // 3 and leave 4 to the top. The bound on next keeps reads inside carryX.
    for (size_t u = 0; u < item->upgrades.size() && next <= last; ++u)
        if (item->upgrades[u] && u < item->upgradePictures.size())
            at(item->upgradePictures[u].Get(), next++);
    at(item->topPicture.Get(), last);
    // Sauce and heat ride on the top layer's slot, so they arrive with it.
    if (item->sauced && item->saucePicture.Get()) {
        g->SetColor(colour);
        DrawImageCell(g, item->saucePicture.Get(), ox + Trunc(carryX[last]) + item->sauceDx,
                      oy + Trunc(carryY[last]) + item->sauceDy, 1.0f);
    }
    if (item->hot && item->hotPicture.Get()) {
        g->SetColor(colour);
        DrawImageCell(g, item->hotPicture.Get(), ox + Trunc(carryX[last]) + item->hotDx,
                      oy + Trunc(carryY[last]) + item->hotDy, 1.0f);
    }
    g->SetColorizeImages(false);
}

// The compact stack keeps the layers 3 pixels apart below each carried
// layer's place: the upgrades under the meat, the top over them.
void TGame::DrawCarriedStackCompact(Graphics* g, int id, int ox, int oy) {
    HandObject* item = FindHandObject(id);
    if (!item || carryX.empty())
        return;
    const Color colour(255, 255, 255, hoverDevice ? kHoverAlpha : 255);
    const size_t last = carryX.size() - 1;
    const int applied = item->AppliedUpgradeCount();
    auto at = [&](QuillImage* image, size_t layer, int dx, int dy) {
        if (!image)
            return;
        g->SetColor(colour);
        g->DrawImage(image, ox + Trunc(carryX[layer]) + dx, oy + Trunc(carryY[layer]) + dy);
    };
    g->SetColorizeImages(true);
    at(item->bottomPicture.Get(), 0, 0, 0);
    size_t next = 2;
    // Two applied upgrades drop by 6 and 9, and the top then by 6 + 3 * 2 = 12, continuing the
    // same spacing.
    int drop = 6;
    for (size_t u = 0; u < item->upgrades.size() && next <= last; ++u)
        if (item->upgrades[u] && u < item->upgradePictures.size()) {
            at(item->upgradePictures[u].Get(), next++, 0, drop);
            drop += 3;
        }
    // Drawn after the upgrades so that it covers them, though its slot comes before theirs.
    at(FirstPicture(*item), 1 <= last ? 1 : last, 0, 0);
    const int topDrop = 6 + 3 * applied;
    at(item->topPicture.Get(), last, 0, topDrop);
    if (item->sauced)
        at(item->saucePicture.Get(), last, item->sauceDx + 6, item->sauceDy + topDrop);
    if (item->hot)
        at(item->hotPicture.Get(), last, item->hotDx, item->hotDy + topDrop);
    g->SetColorizeImages(false);
}

// Draws the first cell of a picture's grid with its top left corner at x, y.
void TGame::DrawImageCell(Graphics* g, QuillImage* picture, int x, int y, float cellScale) {
    if (!picture)
        return;
    // A grid count of zero or less becomes 1, which keeps the divisions below valid.
    const int cols = picture->GetCols() > 0 ? picture->GetCols() : 1;
    const int rows = picture->GetRows() > 0 ? picture->GetRows() : 1;
    const int width = picture->GetWidth() / cols, height = picture->GetHeight() / rows;
    Transform transform;
    transform.Scale(cellScale, cellScale);
    // The transform draws around a centre, hence the added half size: a 40 by 40 cell at 10, 20
    // with scale 1 is centred on 30, 40.
    g->DrawImageTransform(picture, transform, Rect(0, 0, width, height),
                          static_cast<float>(x) + static_cast<float>(width) * cellScale / 2.0f,
                          static_cast<float>(y) + static_cast<float>(height) * cellScale / 2.0f);
}
