/*
 * Runs the slot handling shared by three kitchen managers, reaching each manager's own lists
 * through Self() and the member pointer in m_kind. AddSlot appends a device, a zone and a purchase
 * button together, so one index means the same slot in all three lists. FillSlots and
 * ApplyAvailability set levels and the `pickable` and `offered` flags, and the collecting and
 * drawing methods read those flags to decide what appears.
 */
#include "game/devices/Kitchen_manager.h"

#include "framework/app/QuillAppBase.h"
#include "framework/properties/QuillProperties.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

template <class Manager, class Device> int32_t Kitchen_manager<Manager, Device>::CountShownDevices() {
    return int32_t(std::count_if(Devices().begin(), Devices().end(), [](const Device* d) { return d->pickable; }));
}

// Slots are searched in order, so the lowest shown slot without staff wins. Null means that no
// shown device is free.
template <class Manager, class Device> TDevice* Kitchen_manager<Manager, Device>::FindDeviceWithoutStaff() {
    for (Device* device : Devices())
        if (device->pickable && !device->HasStaff(true))
            return device;
    return nullptr;
}

template <class Manager, class Device> void Kitchen_manager<Manager, Device>::UpdateF(float) {
    for (Device* device : Devices())
        device->UpdateF();
}

template <class Manager, class Device> void Kitchen_manager<Manager, Device>::ClearStaffCalls() {
    for (Device* device : Devices())
        device->staffCallPending = false;
}

template <class Manager, class Device> void Kitchen_manager<Manager, Device>::ReloadCookAnimations() {
    for (Device* device : Devices())
        device->LoadStaffAnimations();
}

// The device checks the coffee bonus itself.
template <class Manager, class Device> void Kitchen_manager<Manager, Device>::RefreshWorkTimes(bool) {
    for (Device* device : Devices())
        device->SetStaffWorkTime();
}

template <class Manager, class Device> std::wstring Kitchen_manager<Manager, Device>::GetEffectsText() {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(m_kind.effectsText) : std::wstring();
}

template <class Manager, class Device> Device* Kitchen_manager<Manager, Device>::SlotDevice(int32_t slot) const {
    return slot >= 0 && size_t(slot) < Devices().size() ? Devices()[size_t(slot)] : nullptr;
}

// Callers get null both for a slot number out of range and for a device that is not shown;
// SlotDevice tells the two apart.
template <class Manager, class Device> TDevice* Kitchen_manager<Manager, Device>::GetDevice(int32_t slot) const {
    Device* device = SlotDevice(slot);
    return device && device->pickable ? device : nullptr;
}

template <class Manager, class Device> void Kitchen_manager<Manager, Device>::UpdatePurchaseButtons() {
    TGame* game = TInstances::Get()->game;
    // The price is asked for by slot, so buttons of one kind can differ. Without a game no button
    // is affordable.
    for (auto* button : Self().purchaseButtons)
        button->affordable = game && game->money >= game->GetUpgradePrice(m_kind.upgradeKind, button->deviceIndex);
}

template <class Manager, class Device> void Kitchen_manager<Manager, Device>::AddSlot() {
    // The size before the push is the new slot's index. Device, zone and button all take it, so
    // the three pushes below must stay together.
    const int32_t slot = int32_t(Devices().size());
    auto* device = new Device();
    device->SetManager(&Self());
    device->deviceIndex = slot;
    Devices().push_back(device);

    auto* zone = new typename Manager::sZones();
    zone->deviceIndex = slot;
    zone->device = device;
    zone->pickable = false;
    // A zone without a settings entry is still created, unplaced, to keep the lists in step.
    if (const sPlace* zonePlace = PlaceInRow(TInstances::Get()->settings, m_kind.rows->zones, position, slot))
        zone->PlaceAt(*zonePlace);
    Self().zones.push_back(zone);

    auto* button = new typename Manager::sUpgrade();
    button->deviceIndex = slot;
    SetUpPurchaseTab(*button);
    button->affordable = false;
    Self().purchaseButtons.push_back(button);
}

template <class Manager, class Device>
void Kitchen_manager<Manager, Device>::FillSlots(const int32_t levels[kSlots], void (Manager::*createSlot)()) {
    // Start levels 1, 0 and 3 create three slots, show the first and the third, and leave the
    // purchase level at 3.
    purchaseLevel = 1;
    // createSlot has to append a device on each call, because Devices()[k] is read right after it.
    for (int k = 0; k < kSlots; ++k) {
        (Self().*createSlot)();
        if (levels[k] < 1 || levels[k] > 3)
            continue;
        Devices()[size_t(k)]->level = levels[k];
        ActivateSlot(k);
        purchaseLevel = std::max(purchaseLevel, levels[k]);
    }
}

// Shows the slot without touching its level, so the caller sets the level itself.
template <class Manager, class Device> void Kitchen_manager<Manager, Device>::ActivateSlot(int32_t slot) {
    if (Device* device = SlotDevice(slot))
        device->pickable = true;
    if (slot >= 0 && size_t(slot) < Self().zones.size())
        Self().zones[size_t(slot)]->pickable = true;
}

template <class Manager, class Device>
void Kitchen_manager<Manager, Device>::ApplyAvailability(std::span<const int32_t> codes, int level2Perk, int level3Perk,
                                                         void (Device::*showLevel)()) {
    TGame* game = TInstances::Get()->game;
    const bool level2 = game && game->bonuses && game->bonuses->HasBonus(level2Perk);
    const bool level3 = game && game->bonuses && game->bonuses->HasBonus(level3Perk);
    if (level2)
        purchaseLevel = 2;
    // Tested second so that it overrides the level-2 perk when both are held.
    if (level3)
        purchaseLevel = 3;
    // Stops at the shorter of the two lists: slots without a code stay as they are, and surplus
    // codes are ignored.
    for (size_t k = 0; k < Devices().size() && k < codes.size(); ++k) {
        Device* device = Devices()[k];
        if (codes[k] == 0)
            continue;
        if (device->pickable) {
            // With only the level-2 perk, code 1 raises a shown device to level 2; with neither
            // perk it keeps its level. Code 4 gives level 3 whatever the perks are.
            if (codes[k] == 1) {
                if (level2)
                    device->level = purchaseLevel = 2;
                if (level3)
                    device->level = purchaseLevel = 3;
            } else if (codes[k] <= 4) {
                device->level = codes[k] - 1;
            }
            (device->*showLevel)();
        }
        // This also runs for devices that are not shown, which is how an unbought slot gets its
        // offer. The flag is only set here, not cleared.
        if (device->level == 0)
            device->offered = true;
    }
}

template <class Manager, class Device>
void Kitchen_manager<Manager, Device>::CollectSlots(std::vector<Object*>& list, bool withStaff) {
    for (size_t k = 0; k < Devices().size(); ++k) {
        list.push_back(Devices()[k]);
        // The button is found by the device's index, which relies on the lists having grown
        // together in AddSlot.
        if (Devices()[k]->offered && Devices()[k]->level < maxLevel)
            list.push_back(Self().purchaseButtons[k]);
    }
    if (withStaff)
        for (Staff* member : staff)
            list.push_back(member);
    for (auto* zone : Self().zones)
        list.push_back(zone);
}

template <class Manager, class Device> void Kitchen_manager<Manager, Device>::DrawOutOfOrderSigns(Graphics* g) {
    for (size_t k = 0; k < Devices().size(); ++k)
        if (!Devices()[k]->offered && !Devices()[k]->pickable)
            Self().purchaseButtons[k]->DrawPulse(g, 3);
}

// The lists themselves are not emptied, so nothing may go through them afterwards. The staff
// members are not deleted here.
template <class Manager, class Device> void Kitchen_manager<Manager, Device>::DeleteSlots() {
    for (Device* device : Devices())
        delete device;
    for (auto* zone : Self().zones)
        delete zone;
    for (auto* button : Self().purchaseButtons)
        delete button;
}

// The template's methods are defined in this .cpp, so each manager built on it needs its
// instantiation here, or the program will not link.
template class Kitchen_manager<Stove_manager, Stove>;
template class Kitchen_manager<FoodUpgrade_manager, FoodUpgrade>;
template class Kitchen_manager<SingleFoodMaker_Manager, SingleFoodMaker>;

} // namespace Quill
