#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/devices/Kitchen_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TDevice.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

// The kitchen manager of single food makers at one kitchen position: up to
// three makers, each with a larger click zone and a purchase button. It
// decides at level start which makers stand, at which level and with which
// food, keeps the queue of ordered variants (one entry per maker and
// variant, oldest first), sends its workers to makers with queued work,
// sells makers during the level and draws the queue's numbered ticks and
// the signs of makers that cannot be had.
class SingleFoodMaker_Manager : public Kitchen_manager<SingleFoodMaker_Manager, SingleFoodMaker> {
public:
    // A larger click area of a maker; it has no picture.
    class sZones : public TDeviceZone {
    public:
        ~sZones() override;
        void CancelQueuedOrders();
        SingleFoodMaker_Manager* manager = nullptr;
    };

    // The purchase button of a maker. It grows and shrinks like the
    // stoves' buttons, whose pulse drawing it shares.
    class sUpgrade : public Stove_manager::sUpgrade {
    public:
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        void Buy() override;
        void ShowHint() override;
        // Raises the maker's level by one and shows it.
        void ApplyUpgrade() override;
        SingleFoodMaker_Manager* owner = nullptr;
    };

    static constexpr int32_t kCodeSlots = 5;

    SingleFoodMaker_Manager();
    ~SingleFoodMaker_Manager() override;

    void Init() override;
    void QueueOrder(int32_t makerIndex, int32_t variant) override;
    using Device_manager::QueueOrder;
    void Draw(Graphics* g) override;
    void Update() override;
    void ClearButtonPresses() override;
    void CollectDevices(std::vector<Object*>& list, bool withItems) override;
    void SetupUpgrades() override;
    void CancelQueuedOrders(int32_t slot) override;
    void ClearQueuedOrders() override;
    void ClearTakenMarks() override;
    TDevice* FindMakerByFood(int32_t itemType) const override;

    SingleFoodMaker* GetMaker(int32_t index) const { return SlotDevice(index); }
    void AddMaker();
    bool RemoveQueueEntry(int32_t queuePosition);
    void CancelQueuedOrder(int32_t makerIndex, int32_t variant);
    void CancelMakerOrders(int32_t makerIndex);
    void ActivateMaker(int32_t index) { ActivateSlot(index); }
    // The sample of a food kind's work loop for this level; -1 when none
    // was loaded (or the kind has no sounds).
    int WorkSample(int32_t foodKind) const;

    std::vector<SingleFoodMaker*> makers;
    std::vector<sUpgrade*> purchaseButtons;
    std::vector<int32_t> queueMakers, queueVariants;
    ImageRef tickPicture;
    bool collectStaff = false;
    std::vector<sZones*> zones;

protected:
    void AppendShownValues(std::vector<int32_t>& values) const override;

private:
    // The five code digits of the place in the current game mode.
    void StartCodes(int32_t codes[kCodeSlots]) const;
    void LoadWorkSounds();
    void RefreshOrderPictures() const;

    std::array<int, SingleFoodMaker::kKinds> workSamples;
};

} // namespace Quill
