#pragma once

#include "game/devices/Device_manager.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class FoodUpgrade;

// The kitchen manager of food-upgrade stations: three slots at one kitchen
// position, each with its station, a larger click zone and a purchase
// button. A station's slot is the number of the upgrade it gives. It
// decides at level start which slots hold a station and at which level,
// calls workers for stations whose dish waits, sells missing stations
// during the level and shows the out-of-order sign of slots the level does
// not offer.
class FoodUpgrade_manager : public Device_manager {
public:
    // A larger click area of a station; it has no picture.
    using sZones = TDeviceZone;

    // The purchase button of a station slot. It grows and shrinks like the
    // stoves' buttons, whose pulse drawing it shares.
    class sUpgrade : public Stove_manager::sUpgrade {
    public:
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        void OnMouseDown() override { Buy(); }
        void OnMouseOver() override { ShowHint(); }
        void Buy();
        void ShowHint();
        // Gives the station the purchase level and shows it.
        void ApplyUpgrade();
        FoodUpgrade_manager* owner = nullptr;
    };

    FoodUpgrade_manager();
    ~FoodUpgrade_manager() override;

    int32_t CountShownDevices() override;
    TDevice* FindDeviceWithoutStaff() override;
    int32_t GetBoughtCount() override { return purchaseLevel; }
    void IncBoughtCount() override { ++purchaseLevel; }
    void Init() override;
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

    FoodUpgrade* GetStation(int32_t slot) const;
    void ActivateStation(int32_t slot);
    void UpdatePurchaseButtons();
    // A click on a station during a tutorial marks it and the first zone.
    void MarkTutorialClick(FoodUpgrade* station);

    std::vector<FoodUpgrade*> stations;
    std::vector<sUpgrade*> purchaseButtons;
    bool collectStaff = false;
    int32_t maxLevel = 3;
    std::vector<sZones*> zones;
    int32_t purchaseLevel = 1;
    // The work loop shared by the stations, loaded once per level when a
    // station stands or is for sale; -1 otherwise.
    int processSample = -1;

protected:
    void AppendShownValues(std::vector<int32_t>& values) const override;

private:
    void CreateSlot();
    void SetUpStations();
    void StartLevels(int32_t levels[kSlots]) const;
};

} // namespace Quill
