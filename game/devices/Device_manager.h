#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class Graphics;
class Object;
class Staff;
class TDevice;

// The managers of the kitchen. Each kitchen manager owns the devices of one
// kind at one of the kitchen's three positions; the scene drives them all
// through this interface, every tick, frame and draw. A plain instance owned
// by the scene is the kitchen registry (the root): it makes the kitchen
// managers and answers which dishes, toppings and single foods the kitchen
// offers, which customers ask before they order.
class Device_manager {
public:
    enum Type { kStoves = 0, kSingleFoodMakers = 1, kFoodUpgrades = 2 };

    Device_manager() = default;
    // The manager owns its staff list.
    virtual ~Device_manager();
    Device_manager(const Device_manager&) = delete;
    Device_manager& operator=(const Device_manager&) = delete;

    virtual int32_t CountShownDevices() { return 0; }
    virtual TDevice* FindDeviceWithoutStaff() { return nullptr; }
    virtual int32_t GetBoughtCount() { return 0; }
    virtual void IncBoughtCount() {}
    virtual void Init() {}
    virtual void QueueOrder(int32_t /*slot*/, int32_t /*value*/) {}
    virtual void QueueOrder(int32_t /*slot*/) {}
    virtual void Draw(Graphics* /*g*/) {}
    virtual void Update() {}
    virtual void UpdateF(float /*fraction*/) {}
    virtual void ClearStaffCalls() {}
    virtual void ClearButtonPresses() {}
    virtual void ReloadCookAnimations() {}
    virtual void CollectDevices(std::vector<Object*>& /*list*/, bool /*withItems*/) {}
    virtual void SetupUpgrades() {}
    virtual void RefreshWorkTimes(bool /*coffeeActive*/) {}
    virtual std::wstring GetEffectsText() { return {}; }
    // The right click on a device of the manager drops its queued orders.
    virtual void CancelQueuedOrders(int32_t /*slot*/) {}
    // Empties every queue of orders the manager keeps.
    virtual void ClearQueuedOrders() {}
    // Single food makers forget the item taken out of them.
    virtual void ClearTakenMarks() {}
    // Single food makers: the maker of the food kind of an item type.
    virtual TDevice* FindMakerByFood(int32_t /*itemType*/) const { return nullptr; }

    void SetPosition(int32_t value) { position = value; }
    int32_t GetPosition() const { return position; }
    int32_t GetType() const { return type; }

    // Root only: makes the kitchen manager of a type (0 stoves, 1 single
    // food makers, 2 food upgrades) and lists it. Another type makes
    // nothing and answers the last manager made.
    Device_manager* CreateManager(int32_t managerType);
    std::vector<Device_manager*> GetManagers() const { return managers; }

    // Root queries, each value once in the order first met: the dishes of
    // the shown stoves, the slots of the shown food-upgrade stations, the
    // single foods of the shown makers.
    std::vector<int32_t> GetStoveFoods() const;
    std::vector<int32_t> GetBoughtFoodUpgrades() const;
    std::vector<int32_t> GetSingleFoods() const;

    // The first staff member of this manager assigned to the device; null
    // when nobody serves it.
    Staff* FindStaffAtDevice(const TDevice* device) const;
    // Whether a staff member of this manager is assigned to the device; with
    // anyStaff false, one the pointer holds does not count.
    bool DeviceHasStaff(const TDevice* device, bool anyStaff) const;

    // The device in a slot (0 first) of a kitchen manager; null when the
    // slot holds none.
    virtual TDevice* GetDevice(int32_t /*slot*/) const { return nullptr; }
    static constexpr int32_t kSlots = 3;
    // The last device of the manager's slots that holds the item; null
    // when none does.
    TDevice* FindItemHolder(int32_t itemId) const;

    // Not owned: the scene deletes the kitchen managers.
    std::vector<Device_manager*> managers;
    // Owned: the manager deletes them.
    std::vector<Staff*> staff;
    int32_t type = -1;
    int32_t position = 0;

protected:
    // The looping work sound whose record in the application's sound table
    // has that id, loaded into sample for the level.
    static void LoadWorkSound(int& sample, int32_t soundId);
    // Stops (while a scene runs) and releases a work sound loaded for the
    // level, so that it never outlives the level; nothing for -1.
    static void ReleaseWorkSound(int sample);

    // What a kitchen manager offers: for each device on the floor, in slot
    // order, its dish (stoves), its slot (stations) or its food kind
    // (makers).
    virtual void AppendShownValues(std::vector<int32_t>& /*values*/) const {}

private:
    std::vector<int32_t> ShownValues(int32_t managerType) const;
};

} // namespace Quill
