#pragma once

#include "game/devices/Device_manager.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quill {

class Graphics;
class Object;
struct sDeviceRows;

// What the kitchen managers of stoves, food-upgrade stations and single food
// makers do alike with their slots. A slot holds a device, a larger click
// zone and a purchase button; the three lists stay the manager's own (its
// device list, `zones` and `purchaseButtons`, of its own types), and so do
// the steps in which the managers differ. Manager is the kitchen manager
// itself, Device the kind of device in its slots.
template <class Manager, class Device> class Kitchen_manager : public Device_manager {
public:
    int32_t CountShownDevices() override;
    TDevice* FindDeviceWithoutStaff() override;
    int32_t GetBoughtCount() override { return purchaseLevel; }
    void IncBoughtCount() override { ++purchaseLevel; }
    void UpdateF(float fraction) override;
    void ClearStaffCalls() override;
    void ReloadCookAnimations() override;
    void RefreshWorkTimes(bool coffeeActive) override;
    std::wstring GetEffectsText() override;
    // A slot whose device is not on the floor holds no device of the kitchen.
    TDevice* GetDevice(int32_t slot) const override;

    // For every purchase button in order: whether the level's cash covers
    // the price of its slot.
    void UpdatePurchaseButtons();

    // The highest level of a device.
    int32_t maxLevel = 3;
    // The level a bought device gets.
    int32_t purchaseLevel = 1;

protected:
    // What tells the managers' shared steps apart.
    struct Kind {
        std::vector<Device*> Manager::*devices; // the manager's device list
        const sDeviceRows* rows;                // its devices' settings lists
        char upgradeKind;                       // the kind of its upgrade prices and hints
        const wchar_t* effectsText;             // what an upgrade of its devices does
    };

    explicit Kitchen_manager(const Kind& kind) : m_kind(kind) {}

    std::vector<Device*>& Devices() { return Self().*m_kind.devices; }
    const std::vector<Device*>& Devices() const { return Self().*m_kind.devices; }
    // The device of a slot, on the floor or not; null past the last slot.
    Device* SlotDevice(int32_t slot) const;

    // Creates the next slot: its device, its click zone (placed from the
    // zone row of the manager's position) and its purchase button, none of
    // them shown and the button not affordable. The device knows its
    // manager; a zone or a button that keeps one is linked by the caller.
    void AddSlot();
    // Creates the three slots with createSlot; a start level of 1 to 3 puts
    // a shown device of that level in its slot, any other value leaves the
    // slot without one. The purchase level starts at the highest start
    // level, at least 1.
    void FillSlots(const int32_t levels[kSlots], void (Manager::*createSlot)());
    // The device and the zone of the slot become shown.
    void ActivateSlot(int32_t slot);
    // The availability digits of the slots, in slot order. The perks
    // raise the purchase level (the level-3 perk wins); for a digit other
    // than 0 a shown device takes its level from it (1: the perks' level,
    // any other digit up to 4: the digit less one, 5 to 9: its own) and
    // shows it with showLevel, and a slot still without a device (level 0)
    // is offered for purchase. A digit 0 leaves its slot alone.
    void ApplyAvailability(std::span<const int32_t> codes, int level2Perk, int level3Perk, void (Device::*showLevel)());
    // Appends every device, right after it its purchase button while it is
    // offered below the highest level, then the assigned staff when asked
    // for, then every zone.
    void CollectSlots(std::vector<Object*>& list, bool withStaff);
    // The out-of-order sign of every slot that is neither offered nor shown.
    void DrawOutOfOrderSigns(Graphics* g);
    // Deletes the devices, the zones and the purchase buttons.
    void DeleteSlots();

private:
    Manager& Self() { return static_cast<Manager&>(*this); }
    const Manager& Self() const { return static_cast<const Manager&>(*this); }

    Kind m_kind;
};

} // namespace Quill
