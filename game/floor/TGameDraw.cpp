// The scene's draw lists and its drawing.
#include "framework/graphics/Graphics.h"
#include "game/devices/Device_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/UI_folder_manager.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"

#include <utility>

using namespace Quill;

namespace {

// An exchange sort, as the floor has always been sorted: entries with equal
// keys may change places, so equal figures keep no order of arrival.
template <typename Key> void ExchangeSort(std::vector<Object*>& list, Key key) {
    const size_t count = list.size();
    for (size_t i = 0; i + 1 < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (key(list[i]) > key(list[j]))
                std::swap(list[i], list[j]);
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
    passers->CollectFigures(figureList);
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
        tables->CollectObjects(list);
    if (recycler)
        list.push_back(recycler);
    for (Device_manager* manager : {managerPos0, managerPos2})
        if (manager)
            manager->CollectDevices(list, withItems);
    if (interiorTables)
        interiorTables->CollectObjects(list);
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

void TGame::Draw(Graphics* g) {
    g->PushState();
    g->FillRect(0, 0, widget ? widget->width : 800, widget ? widget->height : 600);
    g->SetColor(Color(0, 0, 0, 255));
    MergeDrawLists();
    for (Object* object : floorDrawList)
        object->Draw(g);
    for (Object* object : frontDrawList)
        object->Draw(g);
    DrawHud(g);
    DrawManagers(g);
    if (closedSign && closedImage.Get())
        g->DrawImageF(closedImage.Get(), closedX, closedY);
    if (stopped || goalsReached)
        g->SetColor(Color(255, 255, 255, 255));
    g->SetColor(Color(255, 255, 255, 255));
    if (particles)
        particles->Draw(g);
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255, 255));
    if ((goalsReached || bannerRunning) && Levels_Manager::Get()->IsStory() && bannerAnim)
        bannerAnim->Draw(g, -1, 0, 0);
    g->PopState();
}

// The head-up display; for now its panel, the first picture of the
// panel's click zone.
void TGame::DrawHud(Graphics* g) {
    if (uiZone && !uiZone->pictures.empty() && uiZone->pictures.front().Get())
        g->DrawImage(uiZone->pictures.front().Get(), static_cast<int>(uiZone->x), static_cast<int>(uiZone->y));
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
    interiorTables->Draw(g);
    bonuses->Draw(g);
    tables->Draw(g);
    if (tasks)
        tasks->Draw(g);
}

void TGame::DrawOverlay(Graphics* g) {
    if (stopped || goalsReached)
        return;
    g->PushState();
    g->SetFont(FONT_ARIAL_12);
    g->SetColor(Color(255, 255, 255, 255));
    g->SetColor(Color(255, 255, 255, 255));
    if (staff)
        staff->DrawParticles(g);
    g->SetColor(Color(255, 255, 255, 255));
    if (particles)
        particles->Draw(g);
    g->PopState();
}
