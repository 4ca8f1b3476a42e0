#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/devices/Device_manager.h"
#include "game/floor/TDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class Stove;

// The kitchen manager of stoves: three stove slots at one kitchen position,
// each with its stove, a larger click zone and a purchase button. It decides
// at level start which slots hold a stove and at which level, keeps the
// queue of cooking orders the player's clicks make, sends workers to the
// queued stoves, sells missing stoves during the level and draws the queue
// ticks and the signs of slots that cannot be had.
class Stove_manager : public Device_manager {
public:
    // A larger click area of a stove; it has no picture.
    using sZones = TDeviceZone;

    // The purchase button of a stove slot: affordable or not, with a small
    // pulse and a price label.
    class sUpgrade : public TDevice {
    public:
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        void OnMouseDown() override { Buy(); }
        void OnMouseOver() override { ShowHint(); }
        void Buy();
        void ShowHint();
        // Raises the stove's level by one and shows it.
        void ApplyUpgrade();
        // The picture p drawn centred on the button under its pulse scale.
        void DrawPulse(Graphics* g, int p);
        // The offered tab: pulsing with a white pass while highlighted when
        // affordable, the plain tab (never highlighted) otherwise.
        void DrawOfferedTab(Graphics* g);

        bool affordable = false;
        Stove_manager* manager = nullptr;
        bool grown = false;
        int32_t pulseEffectKey = -1;
        bool pulseEffectRunning = false;
    };

    Stove_manager() = default;
    ~Stove_manager() override;

    int32_t CountShownDevices() override;
    TDevice* FindDeviceWithoutStaff() override;
    int32_t GetBoughtCount() override { return purchaseLevel; }
    void IncBoughtCount() override { ++purchaseLevel; }
    void Init() override;
    void QueueOrder(int32_t slot) override;
    using Device_manager::QueueOrder;
    void Draw(Graphics* g) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void ClearStaffCalls() override;
    void ReloadCookAnimations() override;
    void CollectDevices(std::vector<Object*>& list, bool withItems) override;
    void SetupUpgrades() override;
    void RefreshWorkTimes(bool coffeeActive) override;
    std::wstring GetEffectsText() override;
    TDevice* GetDevice(int32_t slot) const override;

    void CancelQueuedOrders(int32_t slot) override;
    void ClearQueuedOrders() override { orderQueue.clear(); }
    bool TakeQueuedOrder(int32_t slot);
    void ActivateStove(int32_t slot);
    void UpdatePurchaseButtons();
    Stove* GetStove(int32_t slot) const;
    // Portions a stove may hold: the settings' count, but never more than
    // it has plates.
    int32_t PlateCapacity() const;

    std::vector<Stove*> stoves;
    std::vector<sUpgrade*> purchaseButtons;
    std::vector<int32_t> orderQueue;
    ImageRef tickPicture;
    int32_t maxLevel = 3;
    std::vector<sZones*> zones;
    int32_t purchaseLevel = 1;
    // The cooking loop shared by the stoves, loaded once per level; -1 when
    // it could not be loaded.
    int processSample = -1;

protected:
    void AppendShownValues(std::vector<int32_t>& values) const override;

private:
    void CreateSlot(int32_t slot);
    void SetUpStoves();
    // The level each slot starts with in the current game mode.
    void StartLevels(int32_t levels[kSlots]) const;
};

} // namespace Quill
