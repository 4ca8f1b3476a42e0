#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/floor/TDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quill {

class SingleFoodMaker_Manager;
class Staff;

// A maker of one kind of single-serving food (ice cream, cake, juice...) in
// three variants. Each variant has a food button and a slot on the maker:
// a click on a button queues that variant in the manager, a worker of the
// manager walks over, takes the maker's oldest queued variant whose slot is
// free, works for a time set by the maker's level (the heroine and the
// coffee bonus have times of their own) and leaves the item in the slot,
// where it waits to be taken. An item's type is 100 + 3 * kind + variant.
class SingleFoodMaker : public TDevice {
public:
    // A food button: the variant it orders is its device index.
    class sButtons : public TDevice {
    public:
        explicit sButtons(int32_t variant);
        ~sButtons() override;
        void Draw(Graphics* g) override;
        void OnMouseDown() override;
        // Whether the point lies in the button's rectangle.
        bool Contains(int32_t px, int32_t py) const;

        bool hovered = false;
        SingleFoodMaker* maker = nullptr;
        ImageRef picture;
    };

    static constexpr int32_t kVariants = 3;
    static constexpr int32_t kKinds = 8;

    SingleFoodMaker();
    ~SingleFoodMaker() override;

    void PlaceItems() override;
    void Draw(Graphics* g) override;
    bool GetWorkerCel(WorkerCel& out) const override;
    bool ShowsPixelAt(int x, int y) const override { return HighlightedCelShows(0, 0, x, y); }
    void OnMouseDown() override;
    void OnMouseOver() override;
    // -1 takes the item from the hand. Only an item of the maker's kind
    // whose slot is free is stored.
    void PutItem(int itemId) override;
    void RemoveItem(int itemId) override;
    bool HoldsItem(int itemId) const override;
    // An item lands in its variant's slot.
    sPoint GetLandingPoint(int itemType) const override;

    void SetManager(SingleFoodMaker_Manager* owner) { manager = owner; }
    void Init(int32_t foodKind);
    // The fixed-tick step: the running work, a finished item, and taking a
    // queued order once the called worker stands here.
    void Update();
    void UpdateF();
    void ClickButtonAt(int32_t px, int32_t py);
    int32_t FindButtonAt(int32_t px, int32_t py) const;
    // The right click: the orders of the button under the pointer, or all
    // of the maker's orders when no button is under it.
    void CancelQueuedOrders();
    // Every empty slot gets a ready item at once; work under way completes
    // on the next tick.
    void FillSlots(int32_t foodKind);
    bool HasStaff(bool anyStaff) const;
    // Makes the staff member the called worker for the queue position and
    // lays its walk to the stand point: out of the row, along it and in.
    void RouteStaff(Staff* member, int32_t queuePosition);
    void SetHeroWorkTime();
    void SetStaffWorkTime();
    void LoadPictures();
    void LoadStaffAnimations();
    // The item type a variant of this maker makes.
    int32_t ItemType(int32_t variant) const { return 100 + 3 * foodKind + variant; }

    int32_t foodKind = 0;
    std::vector<int32_t> gaugeDx, gaugeDy;
    std::vector<int32_t> slots;
    std::vector<sPoint> slotPoints;
    std::vector<std::unique_ptr<sButtons>> buttons;
    int32_t order = -1;
    int32_t lastRemovedId = -1;
    std::vector<std::vector<ImageRef>> staffAnimations;
    SingleFoodMaker_Manager* manager = nullptr;
    bool staffCallPending = false;
    bool itemsChanged = false;
    int32_t place = 0;
    int32_t inOutDx = 0, inOutDy = 0;
    // The worker walking to the maker; forgotten once it has started.
    Staff* worker = nullptr;

private:
    void StartQueuedOrder();
    void StartWork();
    void FinishWork();
    // A new item of that type in the variant's slot; -1 when none was made.
    int32_t AddItem(int32_t variant, int32_t type);
    void SetWorkTime(const std::vector<int32_t>& times, int32_t bonusTime);
    // The maker's entry of the work animation settings by index or kind;
    // null when the settings have none.
    const sDeviceAnim* AnimEntry(int32_t entry) const;
};

} // namespace Quill
