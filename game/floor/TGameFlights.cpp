// Carried things on their way: a dish, a single food or the candies plate
// flies in a straight line from the pointer to a device, a staff member
// walks to the device's stand point; on arrival the device receives it.
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Recycler.h"
#include "game/devices/Device_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TSoundPlayer.h"

using namespace Quill;

namespace {

constexpr int kSingleFoodDx = 14, kSingleFoodDy = -7;

} // namespace

void TGame::SendHandObjectToDevice(TDevice* device) {
    const char kind = GetHandObjectKind(heldItemId);
    if (kind != 'f' && kind != 'c' && kind != 'p')
        return;
    if (!device)
        return;
    const HandObject* item = FindHandObject(heldItemId);
    const int px = PointerX(), py = PointerY();
    float fromX, fromY, toX, toY;
    Staff* walker = kind == 'p' && staff ? staff->heldStaff : nullptr;
    if (kind == 'p') {
        // The staff member in the hand walks from under the pointer to the
        // device's stand point for its person type, its feet on the point.
        const int t = walker ? walker->personType : item->itemType;
        const sPoint cursor = settings && t >= 0 && t < int(settings->mPersonCursorPoints.size())
                                  ? settings->mPersonCursorPoints[size_t(t)]
                                  : sPoint{};
        fromX = static_cast<float>(cursor.x + px);
        fromY = static_cast<float>(cursor.y + py);
        toX = static_cast<float>(device->GetStaffPointX(t) - (walker ? walker->GetAnchorX() : 0)) + device->x;
        toY = static_cast<float>(device->GetStaffPointY(t) - (walker ? walker->GetAnchorY() : 0)) + device->y;
    } else {
        fromX = static_cast<float>(px - item->frameWidth / 2 - item->frameDx);
        fromY = static_cast<float>(py - item->frameHeight / 2 - item->frameDy);
        const sPoint first = device->itemPositions.empty() ? sPoint{} : device->itemPositions.front();
        if (device == recycler) {
            const QuillImage* bin = recycler->pictures.empty() ? nullptr : recycler->pictures.front().Get();
            const int width = bin ? bin->GetWidth() : 0, height = bin ? bin->GetHeight() : 0;
            toX = recycler->x + static_cast<float>(width / 4 - 30);
            toY = recycler->y + static_cast<float>(height / 4);
        } else {
            const sPoint landing = device->GetLandingPoint(item->itemType);
            toX = device->x + static_cast<float>(landing.x + first.x);
            toY = device->y + static_cast<float>(landing.y + first.y);
        }
        if (item->itemType >= 100) {
            toX += kSingleFoodDx;
            toY += kSingleFoodDy;
        }
    }
    auto* mover = new TPointMover();
    mover->SetPath(fromX, fromY, toX, toY);
    flightMoverIndex.push_back(static_cast<int>(flightMovers.size()));
    flightMovers.push_back(mover);
    flightTargets.push_back(device);
    flightItemIds.push_back(heldItemId);
    flightKinds.push_back(kind);
    heldItemId = -1;
    lastSentKind = kind;
    if (kind == 'p') {
        flightStaff.push_back(walker);
        if (walker) {
            walker->body.pathX.clear();
            walker->body.pathY.clear();
            walker->body.approachX.clear();
            walker->body.approachY.clear();
            walker->body.walking = walker->body.onApproach = false;
        }
    }
}

// Movers are stepped in the order they were made; each pending flight of
// an arrived mover is handed over by its own kind and leaves the lists.
// Flights refer to their movers by index, so the movers are let go only
// once no flight is pending: the list stays as long as the longest run of
// overlapping flights instead of growing through the whole level.
void TGame::AdvanceFlights(float step) {
    for (size_t j = 0; j < flightMovers.size(); ++j) {
        if (!flightMovers[j]->Step(step))
            continue;
        for (size_t k = 0; k < flightMoverIndex.size();) {
            if (flightMoverIndex[k] == static_cast<int>(j))
                ArriveFlight(k);
            else
                ++k;
        }
    }
    if (flightMoverIndex.empty()) {
        for (TPointMover* mover : flightMovers)
            delete mover;
        flightMovers.clear();
    }
}

void TGame::ArriveFlight(size_t k) {
    const int id = flightItemIds[k];
    TDevice* target = flightTargets[k];
    const char kind = flightKinds[k];
    flightMoverIndex.erase(flightMoverIndex.begin() + static_cast<long>(k));
    flightItemIds.erase(flightItemIds.begin() + static_cast<long>(k));
    flightTargets.erase(flightTargets.begin() + static_cast<long>(k));
    flightKinds.erase(flightKinds.begin() + static_cast<long>(k));
    HandObject* item = FindHandObject(id);
    if (kind == 'f' || kind == 'c') {
        if (soundPlayer && item)
            soundPlayer->PlaySound(item->itemType >= 100 ? SFX_SimpleFood_put : SFX_Burger_put, true);
        target->PutItem(id);
        item = FindHandObject(id);
        if (kind == 'f' && item && item->IsUsed())
            item->SetDropped();
    } else if (kind == 'p') {
        // Staff flights are the only pending staff entry: theirs is the
        // first. The worker is put down where this flight went, with the
        // scene's target and the carried worker set to the flight's own.
        Staff* walker = flightStaff.empty() ? nullptr : flightStaff.front();
        if (!flightStaff.empty())
            flightStaff.erase(flightStaff.begin());
        if (staff && walker) {
            TDevice* savedTarget = targetDevice;
            Staff* savedHeld = staff->heldStaff;
            targetDevice = target;
            staff->heldStaff = walker;
            staff->AssignCarriedStaff(target);
            targetDevice = savedTarget;
            staff->heldStaff = savedHeld == walker ? nullptr : savedHeld;
        }
        if (item && item->itemKind == 'p') {
            item->SetUsed();
            item->SetDropped();
        }
        for (Device_manager* manager : {managerPos2, managerPos0, managerPos1})
            if (manager)
                manager->ClearStaffCalls();
    }
}
