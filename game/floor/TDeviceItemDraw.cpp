// How a device draws the items lying on it: a layered dish as a stack of
// pictures with its shadow, hover outline, sauce and hot overlays; a
// single food as one picture with its shadow and hover glow.
#include "framework/graphics/Graphics.h"
#include "game/floor/HandObject.h"
#include "game/floor/TDevice.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kShadowSize = 64;
const Color kWhite(255, 255, 255, 255);
const Color kOutline(0, 255, 0, 255);
const Color kMeatOutline(0, 255, 0, 90);

// Alphas outside 0-255 (a blink step past an end) would spill into the
// neighbouring channel when the colour is packed.
Color WhiteWithAlpha(int alpha) {
    return Color(255, 255, 255, std::clamp(alpha, 0, 255));
}

// The picture scaled by t about the centre of its unscaled place at
// (x, y): the rectangle (x + (1 - t) w / 2, y + (1 - t) h / 2, t w, t h).
Rect ScaledPlace(const QuillImage* image, int x, int y, float t) {
    const int w = image->GetWidth(), h = image->GetHeight();
    return Rect(static_cast<int>(static_cast<float>(x) + (1.0f - t) * static_cast<float>(w / 2)),
                static_cast<int>(static_cast<float>(y) + (1.0f - t) * static_cast<float>(h / 2)),
                static_cast<int>(t * static_cast<float>(w)), static_cast<int>(t * static_cast<float>(h)));
}

void DrawInto(Graphics* g, QuillImage* image, const Rect& r) {
    if (image)
        g->DrawImage(image, r.x, r.y, r.width, r.height);
}

// One layer of a dish: in outline form first (two colourised copies on
// either side), then the layer itself with the item's alpha.
struct Layer {
    QuillImage* image;
    int lift;
    Color outline;
    int spread, drop;
};

Rect DrawLayer(Graphics* g, const Layer& layer, int ix, int iy, float t, int alpha, bool outlined) {
    if (!layer.image)
        return Rect(ix, iy - layer.lift, 0, 0);
    const Rect place = ScaledPlace(layer.image, ix, iy - layer.lift, t);
    g->SetColorizeImages(true);
    if (outlined) {
        g->SetColor(layer.outline);
        for (int side : {-layer.spread, layer.spread})
            DrawInto(g, layer.image, Rect(place.x + side, place.y + layer.drop, place.width, place.height));
    }
    g->SetColor(WhiteWithAlpha(alpha));
    DrawInto(g, layer.image, place);
    g->SetColorizeImages(false);
    return place;
}

// The record of a single food's picture on a device, chosen by the food's
// kind and its variant; null for types without a record list.
const sPicRect* SingleFoodRecord(const TXML_params* settings, int type) {
    if (!settings)
        return nullptr;
    const std::vector<sPicRect>* list = nullptr;
    if (type >= 100 && type <= 102)
        list = &settings->simpleMakerFoodPics1;
    else if (type >= 103 && type <= 105)
        list = &settings->simpleMakerFoodPics2;
    else if (type >= 106 && type <= 108)
        list = &settings->simpleMakerFoodPics3;
    else if (type >= 109 && type <= 121)
        list = &settings->simpleMakerFoodPics4;
    else if (type >= 122 && type <= 124)
        list = &settings->simpleMakerFoodPics5;
    const int slot = SingleFoodSlot(type);
    return list && slot < int(list->size()) ? &(*list)[size_t(slot)] : nullptr;
}

} // namespace

int SingleFoodSlot(int type) {
    return (type - 10) % 3;
}

void TDevice::PlaceItemAt(int itemId, int dx, int dy, bool absolute, bool compact) {
    if (HandObject* item = game ? game->FindHandObject(itemId) : nullptr)
        PlaceItemStack(item, dx, dy, absolute, compact);
}

void TDevice::PlaceCounterItem(int itemId, int dx, int dy) {
    const int type = game ? game->GetHandObjectType(itemId) : -1;
    PlaceItemAt(itemId, dx, dy, false, type >= 5 && type <= 99);
}

float TDevice::ItemScaleOf(const HandObject* item) const {
    if (itemScale > 0.0f)
        return itemScale;
    if (animatedItem == item->id && animator && animator->running.size() > TKeyframeAnimator::kScaleX)
        return animator->running[TKeyframeAnimator::kScaleX].value;
    return 1.0f;
}

int TDevice::LayerStep() const {
    const int step = settings ? settings->mFoodLayerHeight : 0;
    return itemScale > 0.0f ? static_cast<int>(static_cast<float>(step) * itemScale) : step;
}

// The item stands at the device's first item position (or at (dx, dy) on
// the screen when absolute), lifted while the device flies; a single food
// sits a little right and up of it. The part that takes the pointer is the
// food rectangle at the item's scale, or a single food's own picture
// rectangle; each portion of a dish adds its stack's height on top.
void TDevice::PlaceItemStack(HandObject* item, int dx, int dy, bool absolute, bool compact) {
    const float t = ItemScaleOf(item);
    const sPoint first = itemPositions.empty() ? sPoint{} : itemPositions.front();
    int bx = dx, by = dy;
    if (!absolute) {
        bx = static_cast<int>(static_cast<float>(dx) + (x + static_cast<float>(first.x)));
        by = static_cast<int>(static_cast<float>(dy) + (y + static_cast<float>(first.y)));
    }
    const int itemY = flying ? static_cast<int>(static_cast<float>(by) + flyOffset) : by;
    item->SetPosition(static_cast<float>(bx), static_cast<float>(itemY));
    if (settings) {
        const Rect& food = settings->mStoveFoodRect;
        item->frameDx = static_cast<int>(static_cast<float>(food.x) * t);
        item->frameDy = static_cast<int>(static_cast<float>(food.y) * t);
        item->frameWidth = static_cast<int>(static_cast<float>(food.width) * t);
        item->frameHeight = static_cast<int>(static_cast<float>(food.height) * t);
    }
    if (item->itemType >= 100) {
        if (const sPicRect* record = SingleFoodRecord(settings, item->itemType)) {
            item->frameDx = record->pic_x;
            item->frameDy = record->pic_y;
            item->frameWidth = record->pic_wid;
            item->frameHeight = record->pic_hei;
        }
        item->SetPosition(item->x + 14.0f, item->y - 7.0f);
        return;
    }
    const int step = compact ? 3 : LayerStep();
    int lift = step;
    for (size_t u = 0; u < item->upgrades.size(); ++u)
        if (item->upgrades[u])
            lift += step;
    const int topLift = compact ? 6 + 3 * item->AppliedUpgradeCount() : lift + step;
    const int grow = static_cast<int>(t * static_cast<float>(topLift));
    for (int portion = 0; portion < item->portions; ++portion) {
        item->frameDy -= grow;
        item->frameHeight += grow;
    }
}

void TDevice::DrawItem(Graphics* g, int itemId, int dx, int dy, int, bool absolute) {
    HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (!item)
        return;
    DrawItemStack(g, item, dx, dy, absolute, false);
}

void TDevice::DrawItemCompact(Graphics* g, int itemId, int dx, int dy, int, bool absolute) {
    HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (!item)
        return;
    DrawItemStack(g, item, dx, dy, absolute, true);
}

void TDevice::DrawCounterItem(Graphics* g, int itemId, int dx, int dy) {
    HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (!item)
        return;
    const bool compact = item->itemType >= 5 && item->itemType <= 99;
    DrawItemStack(g, item, dx, dy, false, compact);
}

void TDevice::DrawItemStack(Graphics* g, HandObject* item, int dx, int dy, bool absolute, bool compact) {
    g->PushState();
    int alpha = g->GetColor().alpha;
    if (animatedItem == item->id && animator && !animator->running.empty())
        alpha = static_cast<int>(animator->running[TKeyframeAnimator::kAlpha].value);
    const float t = ItemScaleOf(item);
    if (carryDraw && game)
        game->DrawCarriedItem(g, item->id);
    PlaceItemStack(item, dx, dy, absolute, compact);
    if (item->itemType >= 100)
        DrawSingleFood(g, item, t, alpha);
    else if (compact)
        DrawDishLayers(g, item, t, alpha, 3, true);
    else
        DrawDishLayers(g, item, t, alpha, LayerStep(), false);
    g->PopState();
}

void TDevice::DrawSingleFood(Graphics* g, HandObject* item, float t, int alpha) {
    QuillImage* food = item->pictures.empty() ? nullptr : item->pictures.front().Get();
    if (!food)
        return;
    const Rect r = ScaledPlace(food, static_cast<int>(item->x), static_cast<int>(item->y), t);
    if (alpha == 255)
        DrawInto(g, item->shadowPicture.Get(), r);
    if (itemHover && (hoveredItem == item->id || hoveredItem == -1))
        DrawInto(g, item->glowPicture.Get(), r);
    DrawInto(g, food, r);
}

// Full form: bottom, meat, the applied upgrades and the top, one layer
// step apart. Compact form (dishes of types 5 to 99): 3 pixels apart, the
// upgrades under the meat.
void DrawDishStack(Graphics* g, const HandObject& item, int ix, int iy, const DishStackLook& look) {
    const float t = look.scale;
    const int alpha = look.alpha, step = look.step;
    const bool compact = look.compact;
    QuillImage* meat = item.pictures.empty() ? nullptr : item.pictures.front().Get();
    const int applied = item.AppliedUpgradeCount();
    std::vector<Layer> layers;
    layers.push_back({item.bottomPicture.Get(), 0, kOutline, 2, 2});
    const int meatLift = compact ? 3 + 3 * applied : step;
    if (!compact)
        layers.push_back({meat, meatLift, kMeatOutline, 3, 0});
    int lift = compact ? 3 : step;
    for (size_t u = 0; u < item.upgrades.size(); ++u) {
        if (!item.upgrades[u])
            continue;
        lift += compact ? 3 : step;
        QuillImage* picture = u < item.upgradePictures.size() ? item.upgradePictures[u].Get() : nullptr;
        layers.push_back({picture, lift, kOutline, 2, 0});
    }
    if (compact)
        layers.push_back({meat, meatLift, kMeatOutline, 3, 0});
    const int topLift = compact ? 6 + 3 * applied : lift + step;
    layers.push_back({item.topPicture.Get(), topLift, kOutline, 2, -2});
    for (int portion = 0; portion < look.portions; ++portion) {
        Rect top;
        for (const Layer& layer : layers)
            top = DrawLayer(g, layer, ix, iy, t, alpha, look.outlined);
        if (item.sauced && item.saucePicture.Get())
            g->DrawImage(item.saucePicture.Get(), top.x + item.sauceDx + (compact ? 6 : 0), top.y + item.sauceDy);
        if (item.hot && item.hotPicture.Get()) {
            g->SetColorizeImages(true);
            g->SetColor(WhiteWithAlpha(item.blinkAlpha));
            g->DrawImage(item.hotPicture.Get(), top.x + item.hotDx, top.y + item.hotDy);
            g->SetColorizeImages(false);
        }
    }
}

void TDevice::DrawDishLayers(Graphics* g, HandObject* item, float t, int alpha, int step, bool compact) {
    const int ix = static_cast<int>(item->x), iy = static_cast<int>(item->y);
    if (!compact && alpha == 255 && item->itemType < 4 && item->shadowPicture.Get()) {
        g->SetColor(kWhite);
        const int side = static_cast<int>(static_cast<float>(kShadowSize) * t);
        DrawInto(g, item->shadowPicture.Get(), Rect(ix, iy, side, side));
    }
    DrawDishStack(g, *item, ix, iy, {t, alpha, step, compact, itemHover && hoveredItem == item->id, item->portions});
}

} // namespace Quill
