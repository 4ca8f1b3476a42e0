// Small services of the scene for the devices, the tables and the
// customers: particle effects, the devices' work and the recycling fee.
#include "game/devices/Device_manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/TGame.h"
#include "game/floor/UI_button.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>

using namespace Quill;

namespace {

constexpr int kDeviceEffectValue = 999999;

} // namespace

int TGame::StartItemEffect(int number, float& x, float& y) {
    return particles ? particles->AddEffect(number + 25, &x, &y, false) : -1;
}

int TGame::StartDeviceEffect(int number, TDevice* device) {
    if (!device)
        return -1;
    const int effect = number + (number > 7 ? 25 : 17);
    device->effectKey = particles ? particles->SpawnEffectAt(effect, device->x + device->effectX,
                                                             device->y + device->effectY, kDeviceEffectValue)
                                  : -1;
    return device->effectKey;
}

void TGame::StopDeviceEffect(TDevice* device) {
    if (!device)
        return;
    if (particles)
        particles->SetEffectValueMax(device->effectKey);
    device->effectKey = -1;
}

void TGame::ClearMakerTakenMarks() {
    if (soundPlayer)
        soundPlayer->PlaySound(SFX_Food_fly, true);
    for (Device_manager* manager : deviceManager->GetManagers())
        if (manager->GetType() == Device_manager::kSingleFoodMakers)
            manager->ClearTakenMarks();
}

// Every kitchen manager of the registry empties its queues, whatever
// position it stands at.
void TGame::ClearDeviceTicks() {
    for (Device_manager* manager : deviceManager->GetManagers())
        manager->ClearQueuedOrders();
}

// Work in progress completes on the next tick: each device of the kitchen
// that is on the floor and busy has its progress set to its limit.
void TGame::CompleteAllWork() {
    ClearDeviceTicks();
    for (Device_manager* manager : deviceManager->GetManagers())
        for (int32_t slot = 0; slot < Device_manager::kSlots; ++slot)
            if (TDevice* device = manager->GetDevice(slot); device && device->pickable && device->busy)
                device->progress = device->progressLimit;
}

void TGame::ReloadCookAnimations() {
    for (Device_manager* manager : {managerPos2, managerPos0, managerPos1})
        if (manager)
            manager->ReloadCookAnimations();
}

void TGame::PayRecycleFee() {
    money = std::max(money - (settings ? settings->mRecycleFee : 0), 0);
    if (uiBar)
        uiBar->RefreshOpenFolders();
}

Device_manager* TGame::FindDeviceManager(const TDevice* device, int* slot) const {
    if (!device)
        return nullptr;
    std::vector<Device_manager*> managers =
        deviceManager ? deviceManager->GetManagers() : std::vector<Device_manager*>{};
    if (articles)
        managers.push_back(articles);
    for (Device_manager* manager : managers)
        for (int32_t s = 0; s < Device_manager::kSlots; ++s)
            if (manager->GetDevice(s) == device) {
                if (slot)
                    *slot = s;
                return manager;
            }
    return nullptr;
}

// A table whose tip still lies there is given only when no other is free,
// so a tip waits for the player as long as it can.
int TGame::FindFreeTable(float* tableX, float* tableY) const {
    int found = -1;
    const std::vector<Table*> none;
    const std::vector<Table*>& list = tables ? tables->tables : none;
    for (size_t i = 0; i < list.size(); ++i) {
        const Table* table = list[i];
        if (!table || !table->isFree || table->heldItem != -1)
            continue;
        found = static_cast<int>(i);
        if (!table->hasTip)
            break;
    }
    if (found != -1) {
        if (tableX)
            *tableX = list[size_t(found)]->x;
        if (tableY)
            *tableY = list[size_t(found)]->y;
    }
    return found;
}

void TGame::FlashBarButton(int index) {
    if (uiBar && index >= 0 && index < int(uiBar->folders.size()))
        if (auto* button = dynamic_cast<UI_button*>(uiBar->folders[size_t(index)]))
            button->StartFlash();
    if (soundPlayer)
        soundPlayer->PlaySound(SFX_Money_not_enough, true);
}
