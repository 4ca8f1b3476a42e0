#pragma once

#include "game/devices/Kitchen_manager.h"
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
class FoodUpgrade_manager : public Kitchen_manager<FoodUpgrade_manager, FoodUpgrade> {
public:
    // A larger click area of a station; it has no picture.
    using sZones = TDeviceZone;

    // The purchase button of a station slot. It grows and shrinks like the
    // stoves' buttons, whose pulse drawing it shares.
    class sUpgrade : public Stove_manager::sUpgrade {
    public:
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        void Buy() override;
        void ShowHint() override;
        // Gives the station the purchase level and shows it.
        void ApplyUpgrade() override;
        FoodUpgrade_manager* owner = nullptr;
    };

    FoodUpgrade_manager();
    ~FoodUpgrade_manager() override;

    void Init() override;
    void Draw(Graphics* g) override;
    void Update() override;
    void CollectDevices(std::vector<Object*>& list, bool withItems) override;
    void SetupUpgrades() override;

    FoodUpgrade* GetStation(int32_t slot) const { return SlotDevice(slot); }
    void ActivateStation(int32_t slot) { ActivateSlot(slot); }
    // A click on a station during a tutorial marks it and the first zone.
    void MarkTutorialClick(FoodUpgrade* station);

    std::vector<FoodUpgrade*> stations;
    std::vector<sUpgrade*> purchaseButtons;
    bool collectStaff = false;
    std::vector<sZones*> zones;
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
