#pragma once

#include "framework/graphics/Color.h"
#include "game/floor/Object.h"
#include "game/settings/SettingsRecords.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Quill {

class Device_manager;
class HandObject;
class Staff;
class TKeyframeAnimator;

// The slot of a single food's variant among a maker's three: (type - 10)
// mod 3, which for single foods is their variant (type - 100) mod 3.
int SingleFoodSlot(int type);

// A dish's layers with its sauce and hot marks, the layers' pictures placed
// from (x, y) as a device places them (scaled by t, `step` apart, or in the
// compact form), each with that alpha, outlined in green when asked, once
// per portion. The devices and the carriers draw a dish through this, so
// it looks the same in each place.
struct DishStackLook {
    float scale = 1.0f;
    int alpha = 255;
    int step = 0;
    bool compact = false;
    bool outlined = false;
    int portions = 1;
};
void DrawDishStack(Graphics* g, const HandObject& item, int x, int y, const DishStackLook& look);

// Everything on the floor that can be clicked or that works: kitchen
// devices, order tables, tables, items, staff, bonuses, buttons and click
// zones. It adds a device kind, where each person type stands to work it,
// a work-progress counter with its drawing, a strip animation over its
// pictures, a highlight pass and the drop of a dish flying onto it.
class TDevice : public Object {
public:
    enum Kind { kStove = 0, kSingleFoodMaker = 1, kFoodUpgrade = 2, kOrderTable = 3 };
    static constexpr int kPersonTypes = 4;

    TDevice();
    ~TDevice() override = 0;

    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseOver() {}
    virtual void PutItem(int /*itemId*/) {}
    virtual void RemoveItem(int /*itemId*/) {}
    virtual bool CanAccept() { return true; }
    virtual bool HasQueue() { return false; }
    virtual void OnStaffArrived(int /*value*/) {}
    virtual void DrawItem(Graphics* /*g*/, int /*itemId*/) {}
    // Where the item (-1: the one the device holds) lies when the device
    // shows it, as DrawItem draws it: its position and the part of it that
    // takes the pointer.
    virtual void PlaceItem(int /*itemId*/) {}
    // The items the device shows, placed as its Draw draws them. The scene
    // places them after each frame step, drawn or not: what is clicked and
    // where a dish flies from do not wait for a picture.
    virtual void PlaceItems() {}
    // Whether the item with that id lies on the device; devices that hold
    // several items (stove plates, maker slots) answer from their lists.
    virtual bool HoldsItem(int itemId) const { return itemId != -1 && heldItem == itemId; }
    // Where a flying item of that type lands, from the device's position
    // (the first item position is added on top): the item point, or for
    // stoves and makers the plate or slot the item goes to.
    virtual sPoint GetLandingPoint(int /*itemType*/) const { return {itemPointX, itemPointY}; }
    // Work is done: the floor's objects may have changed, so the scene
    // collects them again.
    virtual void OnProgressDone();

    // A cel of the worker that a kitchen device draws over itself while the
    // worker works it (the worker's own figure hides meanwhile).
    struct WorkerCel {
        QuillImage* picture = nullptr;
        int x = 0, y = 0; // the cel's top-left corner on the screen
        int cel = 0;
    };
    // The worker's cel the device draws now; false when it draws none.
    virtual bool GetWorkerCel(WorkerCel& /*out*/) const { return false; }
    // The worker of the device's manager that it draws at work: while it is
    // on the floor with its picture and animates; null otherwise.
    const Staff* WorkerAtWork(const Device_manager* manager) const;

    // The picture rectangle of a settings place.
    void SetFrame(const sPlace& place);
    // Stands where a settings place says: position, draw priority and
    // picture rectangle.
    void PlaceAt(const sPlace& place);
    // PlaceAt, and where each person type stands to work the device.
    void PlaceWithStandPoints(const sPlace& place);
    // Cel of picture `picture` at the device, and once more additively in
    // white while highlighted. With rows >= 0 a picture of a single cel
    // shows only its top rows, where the whole picture puts them (rows of
    // the picture's parity only: an odd height lands half a pixel higher
    // than an even one).
    void DrawHighlighted(Graphics* g, int picture, int cel, int rows = -1);
    // Whether DrawHighlighted draws a pixel of that cel at the screen point.
    bool HighlightedCelShows(int picture, int cel, int px, int py) const;
    // Where DrawHighlighted puts the top-left corner of a picture.
    void PictureOrigin(int* outX, int* outY) const;
    // One tick of work; true on the tick the work completes (a limit of N
    // completes on tick N + 1).
    bool TickProgress();
    // The work now takes limit ticks. A run under way keeps its share of
    // the work done, in single precision; one rescaled from a limit of 0
    // keeps its counter, as there is no share to carry over.
    void SetWorkLimit(int limit);
    void DrawProgress(Graphics* g, bool stripForm, bool vertical, float drawScale);
    void AnimateFrame(int picture, int endFrame);
    void ResetAnimation();
    // One step of a dish dropping onto the device; true once it has landed.
    bool TickCountdown();
    void SetZoneSize(int newKind);
    int GetKind() const { return kind; }
    int GetStaffPointX(int personType) const;
    int GetStaffPointY(int personType) const;

    // Draws an item lying on the device at (x, y) from the device's first
    // item position (from the screen's origin when absolute is set). The
    // spare argument is not read. Devices that override the one-argument
    // DrawItem call these as TDevice::DrawItem.
    void DrawItem(Graphics* g, int itemId, int x, int y, int spare, bool absolute);
    // The compact stack of the dishes of types 5 to 99.
    void DrawItemCompact(Graphics* g, int itemId, int x, int y, int spare, bool absolute);
    // A dish set down on a counter (a table or a station) at (x, y) from
    // the device: the compact stack for types 5 to 99, else the plain one.
    void DrawCounterItem(Graphics* g, int itemId, int x, int y);
    // Where each of those draws puts the item, without drawing it.
    void PlaceItemAt(int itemId, int x, int y, bool absolute, bool compact);
    void PlaceCounterItem(int itemId, int x, int y);

    int kind = -1;
    // 0 for a device not bought; 1 to 3 once on the floor.
    int level = 0;
    // A kitchen device not bought that the level offers for purchase during
    // the level: its purchase button shows.
    bool offered = false;
    int zoneWidth = 0, zoneHeight = 0;
    int zoneWidth2 = 0, zoneHeight2 = 0;
    int deviceIndex = -1;
    int heldItem = -1;
    int subValue = 0;
    int drawLayer = 0;
    bool busy = false;
    int progress = 0;
    int progressLimit = 0;
    int subValue2 = 0, subValue3 = 0;
    float targetX = -1.0f, targetY = -1.0f;
    std::pair<int, int> staffPoints[kPersonTypes] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    void* owner = nullptr;
    ImageRef progressBackground;
    ImageRef progressImage;
    int progressOffsetX = 0, progressOffsetY = 0;
    int fillX = 0, fillY = 0, fillWidth = 0, fillHeight = 0;
    int subValue4 = 0;
    int lastStripFrame = 0;
    int subValue5 = 0;
    int subValue6 = 5;
    Color highlightColor{161, 231, 255, 255};
    bool subFlag = false;
    int subValue7 = 0;
    bool subFlag2 = false;
    int personType = 0;
    bool animating = false;
    int frame = 0;
    int frameTicks = 0;
    int frameDelay = 5;
    bool closing = false;
    int loopStart = 0;
    bool itemHover = false;
    int hoveredItem = -1;
    std::vector<sDeviceAnim> staffAnims;
    std::vector<sPoint> itemPositions;
    std::vector<ImageRef> workPictures;
    bool carryDraw = false;
    // Items lying here are drawn at this scale, their layers that much
    // closer (the microwave shows its dish small behind the glass); 0 draws
    // them at full size or at the animator's scale.
    float itemScale = 0.0f;
    int itemPointX = 0, itemPointY = 0;
    bool flying = false;
    float flyFloor = 0.0f;
    float flyOffset = 0.0f;
    float flyStep = 0.0f;
    TKeyframeAnimator* animator;
    int animatedItem = -1;
    bool tutorialClick = false;
    int effectKey = -1;
    int spareValue = -1;
    float effectX = -1.0f, effectY = -1.0f;
    int spareValue2 = -1, spareValue3 = -1;

private:
    void DrawItemStack(Graphics* g, HandObject* item, int dx, int dy, bool absolute, bool compact);
    // The item's scale on the device: its drop animation, or the device's
    // own item scale; and the step between a dish's layers.
    float ItemScaleOf(const HandObject* item) const;
    int LayerStep() const;
    void PlaceItemStack(HandObject* item, int dx, int dy, bool absolute, bool compact);
    void DrawSingleFood(Graphics* g, HandObject* item, float t, int alpha);
    void DrawDishLayers(Graphics* g, HandObject* item, float t, int alpha, int step, bool compact);
    int CelCount(int picture) const;
    void StepFrame(int frameCount, int endFrame);
};

// A click zone beside a device: it draws nothing and passes the pointer's
// presses, releases and hovering on to its device (not owned).
class TDeviceZone : public TDevice {
public:
    ~TDeviceZone() override;
    void Draw(Graphics*) override {}
    // The zone shows what its device shows there.
    bool ShowsPixelAt(int x, int y) const override { return !device || device->ShowsPixelAt(x, y); }
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseOver() override;

    TDevice* device = nullptr;
};

// The second base of devices that customers occupy: a table of client
// slots (-1 free) and a count of the clients present.
class TDevice_client {
public:
    TDevice_client() = default;
    virtual ~TDevice_client() = 0;

    void IncClients();
    void DecClients();
    void SetSlotCount(int count);

    std::vector<int> clientValues;
    std::vector<int> slots;
    int clientCount = 0;
    int slotCount = 0;
};

} // namespace Quill
