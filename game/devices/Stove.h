#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/floor/TDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quill {

class Staff;
class Stove_manager;

// A stove cooks one kind of layered dish, one portion per run, and sets
// each portion down on one of its plates, where the player or a worker
// picks it up. It never cooks by itself: a worker (a staff member or the
// heroine) must stand at it. A click on its dish icon queues a cooking
// order in its manager, which sends a worker; when the worker has arrived
// the stove takes the order and counts its work time. A stove that is not
// bought stands as a placeholder and may be offered for purchase.
class Stove : public TDevice {
public:
    // The clickable dish icon.
    struct StoveIcon {
        ImageRef picture;
        int32_t offsetX = 0, offsetY = 0;
        int32_t hitX = 7, hitY = 7, hitWidth = 48, hitHeight = 48;
        int32_t spare = 0;
    };

    Stove();
    ~Stove() override;

    void Draw(Graphics* g) override;
    bool GetWorkerCel(WorkerCel& out) const override;
    // The stove's picture and its dish icons.
    bool ShowsPixelAt(int x, int y) const override;
    void PlaceItems() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseOver() override;
    // -1 puts the item in the hand on the plates and empties the hand.
    void PutItem(int itemId) override;
    void RemoveItem(int itemId) override;
    bool HoldsItem(int itemId) const override;
    // A dish flying here lands on the plate it will stand on.
    sPoint GetLandingPoint(int itemType) const override;

    void SetManager(Stove_manager* owner) { manager = owner; }
    void Init(int32_t slot, int32_t dishType);
    // The fixed-tick step: tutorial glow, the running work, a finished
    // portion, and taking the queued order once the worker stands here.
    void Update();
    // The per-frame step: the new portion's highlight and the cook's
    // animation.
    void UpdateF();
    bool HasStaff(bool anyStaff) const;
    bool IsOverIcon(int32_t px, int32_t py) const;
    void RestorePictureRect(int32_t slot);
    void SetHeroWorkTime();
    void SetStaffWorkTime();
    // The staff work time of a level index (0 for level 1), in ticks.
    int32_t GetUpgradeEffect(int32_t index) const;
    void StartWork();
    void StartQueuedOrder();
    // Makes the staff member the worker and lays its walk to the stand
    // point: out of the row, along it and back in.
    void RouteStaff(Staff* member, int32_t slot);
    // Finishes the stove at once, without waiting for the work time.
    void CompleteCooking();
    void LoadLevelPicture();
    void LoadStaffAnimations();

    std::vector<int32_t> plateItems;
    std::vector<sPoint> platePoints;
    int32_t pendingSlot = -1;
    ImageRef glowPicture;
    int32_t foodType = 0;
    bool staffCallPending = false;
    std::vector<ImageRef> bottomPictures;
    std::vector<ImageRef> topPictures;
    std::vector<ImageRef> meatPictures;
    std::vector<ImageRef> upgradePictures;
    std::vector<std::unique_ptr<StoveIcon>> icons;
    Stove_manager* manager = nullptr;
    bool tutorialGlow = false;
    int32_t glowAlpha = 255;
    int32_t glowStep = 5;
    int32_t place = 0;
    int32_t inOutDx = 0, inOutDy = 0;

    // The worker walking to or standing at the stove; forgotten once it
    // has started the run (the manager's staff list still holds it).
    Staff* worker = nullptr;
    // Where the cook's animation stops: the cycle frame of its person type.
    int32_t cookEndFrame = -1;

private:
    // A new portion of the stove's dish on the next free plate; -1 when the
    // scene could not make one.
    int32_t AddPortion();
    void FinishRun();
    void UpdateTutorialGlow();
    // The plate of the n-th portion (0 first): more portions than plates
    // stand on the last plate.
    const sPoint* PlateFor(size_t portion) const;
    void SetWorkTime(const std::vector<int32_t>& times, int32_t bonusTime);
    const sPlace* SlotPlace(int32_t slot) const;
};

} // namespace Quill
