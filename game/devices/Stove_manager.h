#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/devices/Kitchen_manager.h"
#include "game/floor/TDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class Stove;
class TXML_params;

// The kitchen manager of stoves: three stove slots at one kitchen position,
// each with its stove, a larger click zone and a purchase button. It decides
// at level start which slots hold a stove and at which level, keeps the
// queue of cooking orders the player's clicks make, sends workers to the
// queued stoves, sells missing stoves during the level and draws the queue
// ticks and the signs of slots that cannot be had.
class Stove_manager : public Kitchen_manager<Stove_manager, Stove> {
public:
    // A larger click area of a stove; it has no picture.
    using sZones = TDeviceZone;

    // The purchase button of a stove slot: affordable or not, with a small
    // pulse and a price label. The purchase buttons of the other kitchen
    // managers build on it.
    class sUpgrade : public TDevice {
    public:
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        void OnMouseDown() override { Buy(); }
        void OnMouseOver() override { ShowHint(); }
        virtual void Buy();
        virtual void ShowHint();
        // Raises the stove's level by one and shows it.
        virtual void ApplyUpgrade();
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

    protected:
        // The payment for the slot's device: nothing (false) without one,
        // once the level is won or while the button is not affordable;
        // otherwise the purchase sound, the heroine's equipment line and the
        // price of a device of level 0, the first of the costs list.
        bool Pay(const TDevice* device, std::vector<int32_t> TXML_params::*costs);
        // The purchase of a device whose ApplyUpgrade raises it by one: once
        // paid it takes the level below the kitchen's purchase level (not
        // below 0), so that it ends at that level, and is no longer offered.
        void BuyRaised(TDevice* device, Device_manager* kitchen, std::vector<int32_t> TXML_params::*costs);
        // The start of the drawing of an offered device's tab: nothing
        // (false) unless the device is offered; otherwise the graphics state
        // is saved and the offered tab drawn. The caller writes the prices
        // and restores the state.
        bool BeginOfferedTab(Graphics* g, const TDevice* device);
        // The pulse's sparkle is ended and forgotten.
        void EndPulseEffect();
        // Over an affordable button: highlighted, and the scene's upgrade
        // hint names the kind, the slot and the device's level less one.
        void ShowHintFor(char kind, const TDevice* device);
        // Every worker chooses its work again: the kitchen has changed.
        void RestartStaff();
    };

    Stove_manager();
    ~Stove_manager() override;

    void Init() override;
    void QueueOrder(int32_t slot) override;
    using Device_manager::QueueOrder;
    void Draw(Graphics* g) override;
    void Update() override;
    void CollectDevices(std::vector<Object*>& list, bool withItems) override;
    void SetupUpgrades() override;

    void CancelQueuedOrders(int32_t slot) override;
    void ClearQueuedOrders() override { orderQueue.clear(); }
    bool TakeQueuedOrder(int32_t slot);
    void ActivateStove(int32_t slot) { ActivateSlot(slot); }
    Stove* GetStove(int32_t slot) const { return SlotDevice(slot); }
    // Portions a stove may hold: the settings' count, but never more than
    // it has plates.
    int32_t PlateCapacity() const;

    std::vector<Stove*> stoves;
    std::vector<sUpgrade*> purchaseButtons;
    std::vector<int32_t> orderQueue;
    ImageRef tickPicture;
    std::vector<sZones*> zones;
    // The cooking loop shared by the stoves, loaded once per level; -1 when
    // it could not be loaded.
    int processSample = -1;

protected:
    void AppendShownValues(std::vector<int32_t>& values) const override;

private:
    void CreateSlot();
    void SetUpStoves();
    // The level each slot starts with in the current game mode.
    void StartLevels(int32_t levels[kSlots]) const;
};

} // namespace Quill
