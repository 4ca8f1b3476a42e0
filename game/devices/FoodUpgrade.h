#pragma once

#include "game/floor/TDevice.h"

#include <cstdint>
#include <vector>

namespace Quill {

class FoodUpgrade_manager;
class HandObject;
class Staff;

// A station that adds one extra ingredient to a layered dish. The player
// sets a cooked dish on it; a worker of the station's manager walks over
// and works on it for a time set by the station's level (the heroine and
// the coffee bonus have times of their own); then the dish carries the
// station's upgrade, whose number is the station's slot, and waits there
// to be taken. The upgrade kind only chooses how the station looks.
class FoodUpgrade : public TDevice {
public:
    FoodUpgrade();
    ~FoodUpgrade() override;

    void Draw(Graphics* g) override;
    bool GetWorkerCel(WorkerCel& out) const override;
    bool ShowsPixelAt(int x, int y) const override { return HighlightedCelShows(0, 0, x, y); }
    void OnMouseDown() override;
    void OnMouseOver() override;
    // -1 takes the dish from the hand.
    void PutItem(int itemId) override;
    // Whatever id is passed, the station is empty afterwards.
    void RemoveItem(int itemId) override;
    // Free, or holding a dish that is done.
    bool CanAccept() override;
    void DrawItem(Graphics* g, int itemId) override;
    void PlaceItem(int itemId) override;
    void PlaceItems() override;

    void SetManager(FoodUpgrade_manager* owner) { manager = owner; }
    bool HasStaff(bool anyStaff) const;
    void Init(int32_t slot, int32_t kind);
    void Update();
    void UpdateF();
    void LoadPictures(int32_t kind);
    void LoadLevelPicture();
    void LoadStaffAnimations();
    void SetHeroWorkTime();
    void SetStaffWorkTime();
    // The staff work time of a level index (0 for level 1), in ticks.
    int32_t GetUpgradeEffect(int32_t index) const;
    // Whether the dish on the station carries this station's upgrade.
    bool IsAppliedToHeldItem() const;
    // Whether the station would take that dish: a plain dish lacking this
    // upgrade, or a special dish with no upgrade yet; never a single food.
    bool Takes(const HandObject* dish) const;
    // Asks the staff manager for a worker when the dish needs one.
    void CallStaff();
    // Makes the staff member the worker and lays its walk to the stand
    // point: out of the row, along it and back in.
    void RouteStaff(Staff* member);
    void StartArrivedWorker();
    void StartWork();

    int32_t upgradeKind = 0;
    bool staffCallPending = false;
    int32_t savedFreshness = -1;
    FoodUpgrade_manager* manager = nullptr;
    int32_t place = 0;
    int32_t inOutDx = 0, inOutDy = 0;
    // The worker walking to the station; forgotten once it has started.
    Staff* worker = nullptr;
    // Where the work animation stops: the cycle frame of the worker's type.
    int32_t workEndFrame = -1;

private:
    void FinishRun();
    void SetWorkTime(const std::vector<double>& times, int32_t bonusTime);
    const sPlace* SlotPlace(int32_t slot) const;
};

} // namespace Quill
