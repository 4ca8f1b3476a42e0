#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/devices/Device_manager.h"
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
class SingleFoodMaker_Manager : public Device_manager {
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
        void OnMouseDown() override { Buy(); }
        void OnMouseOver() override { ShowHint(); }
        void Buy();
        void ShowHint();
        // Raises the maker's level by one and shows it.
        void ApplyUpgrade();
        SingleFoodMaker_Manager* owner = nullptr;
    };

    static constexpr int32_t kCodeSlots = 5;

    SingleFoodMaker_Manager();
    ~SingleFoodMaker_Manager() override;

    int32_t CountShownDevices() override;
    TDevice* FindDeviceWithoutStaff() override;
    int32_t GetBoughtCount() override { return purchaseLevel; }
    void IncBoughtCount() override { ++purchaseLevel; }
    void Init() override;
    void QueueOrder(int32_t makerIndex, int32_t variant) override;
    using Device_manager::QueueOrder;
    void Draw(Graphics* g) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void ClearStaffCalls() override;
    void ClearButtonPresses() override;
    void ReloadCookAnimations() override;
    void CollectDevices(std::vector<Object*>& list, bool withItems) override;
    void SetupUpgrades() override;
    void RefreshWorkTimes(bool coffeeActive) override;
    std::wstring GetEffectsText() override;
    void CancelQueuedOrders(int32_t slot) override;
    void ClearQueuedOrders() override;
    void ClearTakenMarks() override;
    TDevice* FindMakerByFood(int32_t itemType) const override;
    TDevice* GetDevice(int32_t slot) const override;

    SingleFoodMaker* GetMaker(int32_t index) const;
    void AddMaker();
    bool RemoveQueueEntry(int32_t queuePosition);
    void CancelQueuedOrder(int32_t makerIndex, int32_t variant);
    void CancelMakerOrders(int32_t makerIndex);
    void UpdatePurchaseButtons();
    void ActivateMaker(int32_t index);
    // The sample of a food kind's work loop for this level; -1 when none
    // was loaded (or the kind has no sounds).
    int WorkSample(int32_t foodKind) const;

    std::vector<SingleFoodMaker*> makers;
    std::vector<sUpgrade*> purchaseButtons;
    std::vector<int32_t> queueMakers, queueVariants;
    ImageRef tickPicture;
    bool collectStaff = false;
    int32_t maxLevel = 3;
    std::vector<sZones*> zones;
    int32_t purchaseLevel = 1;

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
