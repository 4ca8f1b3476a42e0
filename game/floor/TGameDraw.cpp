// The scene's draw lists and its drawing.
#include "framework/graphics/Graphics.h"
#include "game/customers/Bonus_candies.h"
#include "game/customers/Passers_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/InterierTables_manager.h"
#include "game/devices/Recycler.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TPointMover.h"

#include <utility>

using namespace Quill;

namespace {

// An exchange sort, as the floor has always been sorted: entries with equal
// keys may change places, so equal figures keep no order of arrival. The
// floor sorts its objects every frame and the sort compares every pair, so
// each entry's key is read once and moves with it.
template <typename Key> void ExchangeSort(std::vector<Object*>& list, Key key) {
    const size_t count = list.size();
    std::vector<float> keys(count);
    for (size_t i = 0; i < count; ++i)
        keys[i] = key(list[i]);
    for (size_t i = 0; i + 1 < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (keys[i] > keys[j]) {
                std::swap(list[i], list[j]);
                std::swap(keys[i], keys[j]);
            }
}

float FigureKey(const Object* object) {
    return object->y;
}

float ObjectKey(const Object* object) {
    return object->SortY();
}

} // namespace

void TGame::RebuildDrawList() {
    figureList.clear();
    clients->CollectFigures(figureList);
    interior->CollectObjects(figureList);
    passers->CollectPassers(figureList);
    SortDrawList(true);
}

void TGame::SortDrawList(bool sort) {
    if (sort)
        ExchangeSort(figureList, FigureKey);
}

void TGame::RefreshObjectList() {
    objectList.clear();
    CollectObjects(objectList, true);
    ExchangeSort(objectList, ObjectKey);
}

// Items join the list only from the second collection on: the first runs
// while the scene is still being built.
void TGame::CollectObjects(std::vector<Object*>& list, bool withItems) {
    if (uiBar)
        uiBar->CollectObjects(list);
    if (interior)
        interior->CollectDevices(list);
    if (articles)
        articles->CollectDevices(list, withItems);
    if (tables)
        tables->CollectDevices(list);
    if (recycler)
        list.push_back(recycler);
    for (Device_manager* manager : {managerPos0, managerPos2})
        if (manager)
            manager->CollectDevices(list, withItems);
    if (interiorTables)
        interiorTables->CollectDevices(list);
    if (managerPos1)
        managerPos1->CollectDevices(list, withItems);
    if (centerTable)
        list.push_back(centerTable);
    if (objectsCollectedOnce)
        list.insert(list.end(), items.begin(), items.end());
    objectsCollectedOnce = true;
    if (bonuses)
        bonuses->CollectObjects(list);
}

// The longer of the two sorted lists leads: on equal keys its entry is
// drawn first.
void TGame::MergeDrawLists() {
    const bool objectsLead = objectList.size() > figureList.size();
    const std::vector<Object*>& lead = objectsLead ? objectList : figureList;
    const std::vector<Object*>& other = objectsLead ? figureList : objectList;
    auto leadKey = objectsLead ? ObjectKey : FigureKey;
    auto otherKey = objectsLead ? FigureKey : ObjectKey;
    floorDrawList.clear();
    frontDrawList.clear();
    auto emit = [this](Object* object) { (object->layerFlag ? frontDrawList : floorDrawList).push_back(object); };
    size_t next = 0;
    for (Object* a : lead) {
        while (next < other.size() && leadKey(a) > otherKey(other[next]))
            emit(other[next++]);
        emit(a);
    }
    while (next < other.size())
        emit(other[next++]);
}

// The room's pictures usually hide the whole scene, and the staff floor most
// of the customers' floor: what they hide is not drawn.
void TGame::Draw(Graphics* g) {
    g->PushState();
    MergeDrawLists();
    const int width = widget ? widget->width : 800, height = widget ? widget->height : 600;
    if (!interior || !interior->PlanBackdrop(floorDrawList, width, height))
        g->FillRect(0, 0, width, height);
    g->SetColor(Color(0, 0, 0, 255));
    for (Object* object : floorDrawList)
        object->Draw(g);
    if (interior)
        interior->ForgetBackdrop();
    for (Object* object : frontDrawList)
        object->Draw(g);
    DrawHud(g);
    DrawManagers(g);
    // The bar's messages lie over the kitchen drawn after the bar, and
    // under any screen opened over the level.
    if (uiBar)
        uiBar->DrawMessages(g);
    DrawTutorialWindow(g);
    if (closedSign && closedImage.Get())
        g->DrawImageF(closedImage.Get(), closedX, closedY);
    if (stopped || goalsReached)
        g->SetColor(Color(255, 255, 255, 255));
    DrawClosingCountdown(g);
    g->SetColor(Color(255, 255, 255, 255));
    if (particles && !OverlayDrawsEffects())
        particles->Draw(g);
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255, 255));
    if ((goalsReached || bannerRunning) && Levels_Manager::Get()->IsStory() && bannerAnim)
        bannerAnim->Draw(g, -1, 0, 0);
    g->PopState();
}

// The order tables draw twice: once under the button bar and the room's
// overlays, once over them.
void TGame::DrawManagers(Graphics* g) {
    articles->Draw(g);
    if (uiBar)
        uiBar->Draw(g);
    interior->Draw(g);
    articles->Draw(g);
    for (Device_manager* manager : {managerPos1, managerPos2, managerPos0})
        if (manager)
            manager->Draw(g);
    bonuses->Draw(g);
    bonuses->DrawClownSign(g);
    tables->DrawDebug(g);
    if (tasks)
        tasks->Draw(g);
}

// The scene's effects are drawn once a frame: over the held food and the
// flights when the overlay draws them, else with the scene. Drawn in both
// places, every translucent particle would be blended twice and an effect
// would look twice as dense as it was made.
bool TGame::OverlayDrawsEffects() const {
    const char held = GetHandObjectKind(heldItemId);
    return !stopped && !goalsReached && (held == 'N' || held == 'f');
}

void TGame::DrawOverlay(Graphics* g) {
    if (stopped || goalsReached)
        return;
    g->PushState();
    g->SetFont(FONT_ARIAL_12);
    g->SetColor(Color(255, 255, 255, 255));
    DrawHeldItem(g);
    DrawFlights(g);
    if (!OverlayDrawsEffects()) {
        g->PopState();
        return;
    }
    g->SetColor(Color(255, 255, 255, 255));
    if (staff)
        staff->DrawParticles(g);
    g->SetColor(Color(255, 255, 255, 255));
    if (particles)
        particles->Draw(g);
    g->PopState();
}

// The thing in the hand follows the pointer; a dish over a device that can
// take it is also shown where it would lie.
void TGame::DrawHeldItem(Graphics* g) {
    HandObject* item = FindHandObject(heldItemId);
    if (!item)
        return;
    const int px = PointerX(), py = PointerY();
    QuillImage* figure = item->pictures.empty() ? nullptr : item->pictures.front().Get();
    switch (item->itemKind) {
    case 'f':
        DrawCarriedItem(g, item->id);
        if (hoverDevice) {
            g->SetColor(Color(255, 255, 255, 255));
            hoverDevice->DrawItem(g, item->id);
        }
        break;
    case 'c':
        if (Quill::Bonus_candies* plate = bonuses ? bonuses->GetCandies() : nullptr)
            plate->DrawAt(g, px, py);
        else
            DrawCarriedItem(g, item->id);
        break;
    case 'p': {
        const int t = item->itemType;
        const sPoint cursor = settings && t >= 0 && t < int(settings->mPersonCursorPoints.size())
                                  ? settings->mPersonCursorPoints[size_t(t)]
                                  : sPoint{};
        if (!figure)
            break;
        g->SetColor(Color(255, 255, 255, 150));
        g->SetColorizeImages(true);
        g->DrawImageCel(figure, px + cursor.x, py + cursor.y, 0);
        g->SetColorizeImages(false);
        break;
    }
    default:
        if (figure)
            g->DrawImageCel(figure, px, py, 0);
        break;
    }
}

// Each flight draws by its own kind at its mover's point.
void TGame::DrawFlights(Graphics* g) {
    for (size_t k = 0; k < flightMoverIndex.size(); ++k) {
        const int index = flightMoverIndex[k];
        if (index < 0 || index >= int(flightMovers.size()))
            continue;
        float fx = 0, fy = 0;
        flightMovers[size_t(index)]->GetPosition(&fx, &fy);
        const HandObject* item = FindHandObject(flightItemIds[k]);
        if (!item)
            continue;
        if (flightKinds[k] == 'f') {
            const int ox = static_cast<int>(fx - (carryX.empty() ? 0.0f : carryX[0]));
            const int oy = static_cast<int>(fy - (carryY.empty() ? 0.0f : carryY[0]));
            if (item->itemType >= 5 && item->itemType < 100)
                DrawCarriedStackCompact(g, item->id, ox, oy);
            else
                DrawCarriedStack(g, item->id, ox, oy);
        } else if (flightKinds[k] == 'p' && !item->pictures.empty() && item->pictures.front().Get()) {
            g->DrawImageCel(item->pictures.front().Get(), static_cast<int>(fx), static_cast<int>(fy), 0);
        }
    }
}
