// The scene's item list: making, finding and deleting items, and the
// pick-up animation of the item taken into the hand.
#include "framework/app/QuillAppBase.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TParticleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace Quill;

int TGame::NewObjectId() {
    return ++lastObjectId;
}

int TGame::CreateHandObject(char kind, int type) {
    if (kind != 'c' && kind != 'd' && kind != 'f' && kind != 'p')
        return -1;
    if (kind == 'f' && type == -1)
        return -1;
    auto* item = new HandObject();
    item->Setup(kind, type);
    if (kind == 'p')
        LoadStaffItemPictures(*item, type);
    items.push_back(item);
    return item->id;
}

// A worker in the hand shows its standing picture and glows with its
// outline; the pictures follow the person type asked for, the heroine's
// included (the item stores her type as 0).
void TGame::LoadStaffItemPictures(HandObject& item, int type) {
    static const char* const kFolders[3] = {"data/staff_man_%d/", "data/staff_female_%d/", "data/staff_blonde_%d/"};
    std::string folder, stand;
    if (type >= 0 && type <= 2) {
        char text[64];
        std::snprintf(text, sizeof(text), kFolders[type], staff ? staff->level : 1);
        folder = text;
        stand = "b_stand";
    } else if (type == 3) {
        folder = "data/hero/";
        stand = "stand";
    } else {
        return;
    }
    QuillAppBase* app = GetApp();
    if (!app || !app->GetImageManager())
        return;
    ImageRef figure = app->GetImageManager()->GetSharedImage(folder + stand);
    ImageRef glow = app->GetImageManager()->GetSharedImage(folder + "b_stand_glow");
    // The hand shows the first cel of the standing strip, cut by its grid.
    const auto& grids = settings ? settings->mAnimFrameGrids[PersonAnim::Stand] : std::vector<sGrid>();
    if (size_t(type) < grids.size() && grids[size_t(type)].rows >= 1 && grids[size_t(type)].cols >= 1)
        for (QuillImage* picture : {figure.Get(), glow.Get()})
            if (picture) {
                picture->SetRows(grids[size_t(type)].rows);
                picture->SetCols(grids[size_t(type)].cols);
            }
    item.pictures.push_back(figure);
    item.glowPicture = glow;
}

HandObject* TGame::FindHandObject(int id) const {
    for (HandObject* item : items)
        if (item->id == id)
            return item;
    return nullptr;
}

char TGame::GetHandObjectKind(int id) const {
    const HandObject* item = FindHandObject(id);
    return item ? item->itemKind : 'N';
}

int TGame::GetHandObjectType(int id) const {
    const HandObject* item = FindHandObject(id);
    return item ? item->itemType : -1;
}

bool TGame::IsHoldingStaff() const {
    return GetHandObjectKind(heldItemId) == 'p';
}

void TGame::StopHandObjectEffect(int id) {
    HandObject* item = FindHandObject(id);
    if (!item)
        return;
    if (particles)
        particles->StopEffect(item->effectKey);
    item->effectKey = -1;
}

int TGame::GetHandObjectFreshness(int id) const {
    const HandObject* item = FindHandObject(id);
    return item ? item->effectAge : 0;
}

void TGame::TakeItemFromHolder(int id) {
    if (TDevice* holder = HandObject::FindHolder(id)) {
        targetDevice = holder;
        holder->RemoveItem(id);
    }
}

// The effect follows the item's own point: it is stopped (which lets go of
// that point) before the item goes, or it would read the freed item.
void TGame::DeleteItem(int id) {
    const auto found = std::find_if(items.begin(), items.end(), [id](const HandObject* i) { return i->id == id; });
    if (found == items.end())
        return;
    HandObject* item = *found;
    if (particles && item->effectKey != -1)
        particles->StopEffect(item->effectKey);
    items.erase(found);
    // The pointer list is rebuilt only at the end of the next frame update,
    // which a stopped level skips: a click before then (the clean-up
    // verdict lets a held worker go with one) must not meet the freed item.
    std::erase(objectList, item);
    delete item;
}

// Every layer of the item leaves the item's place for the point under the
// pointer one delay after the layer below it: bottom, meat, each applied
// upgrade, top, each one layer step higher.
void TGame::StartCarryAnimation(float x, float y, int id) {
    const HandObject* item = FindHandObject(id);
    if (!item)
        return;
    carryX.clear();
    carryY.clear();
    carryTargetX.clear();
    carryTargetY.clear();
    carryArrived.clear();
    carryCounters.clear();
    carryDelays.clear();
    const float sx = item->x, sy = item->y;
    const float tx = x - static_cast<float>(item->frameWidth / 2 + item->frameDx);
    const float ty = y - static_cast<float>(item->frameHeight + item->frameDy);
    const int dt = settings ? settings->mFoodAnimDelay : 0;
    const float dY = settings ? static_cast<float>(settings->mFoodLayerHeight) : 0.0f;
    const int layers = 3 + item->AppliedUpgradeCount();
    for (int k = 0; k < layers; ++k) {
        const float lift = dY * static_cast<float>(k);
        carryX.push_back(sx);
        carryY.push_back(sy - lift);
        carryTargetX.push_back(tx);
        carryTargetY.push_back(ty - lift);
        carryArrived.push_back(false);
        carryCounters.push_back(0);
        carryDelays.push_back(dt * (k + 1));
    }
    const float speed = settings ? settings->mFoodAnimSpeed : 0.0f;
    const float d = std::hypot(tx - sx, ty - sy);
    carryVelX = d > 0.0f ? speed * (tx - sx) / d : 0.0f;
    carryVelY = d > 0.0f ? speed * (ty - sy) / d : 0.0f;
}
