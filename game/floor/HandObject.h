#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/floor/TDevice.h"

#include <vector>

class TGame;

namespace Quill {

// Everything the heroine can pick up: a dish ('f', types 0-99 layered
// dishes, 100 and above single foods), the candies plate ('c'), a tray of
// dirty dishes ('d') or the figure of a staff member being moved ('p').
// Items belong to the scene's item list; devices, customers and staff keep
// only their ids and ask the scene for them. An item never draws itself:
// the device that holds it draws it (TDevice::DrawItem), the scene draws
// the one in the hand.
class HandObject : public TDevice {
public:
    HandObject();
    ~HandObject() override;

    // Sets the item up as a thing of that kind and type and gives it the
    // scene's next id; any other kind letter only resets the freshness
    // state and keeps id -1.
    void Setup(char kind, int type);

    // Only food and staff items are taken over and let go; an item with
    // both marks is deleted by the scene's next tick.
    char SetUsed();
    bool IsUsed() const { return used; }
    void SetDropped();
    bool IsDropped() const { return dropped; }

    void BringToFront() { drawLayer = 100; }
    // Moves the item and the point its particle effect follows.
    void SetPosition(float px, float py);
    // Starts the item's particle effect (kind -1: the kind it keeps), bound
    // to the item's effect point; the key is kept and returned.
    int StartEffect(int kind);
    void SetHot(bool value) { hot = value; }
    // Served: no more cooling, and the hot picture stops blinking.
    void StopAging();
    // The per-tick hot and blink rule.
    void TickFreshness();

    // The device that holds the item with that id, or null.
    static TDevice* FindHolder(int itemId);
    // Exchanges a device's item with the one in the hand and starts the
    // pick-up animation of the item now in the hand.
    static void SwapWithHand(int& deviceItem, int& handItem);
    // Sends this item (the one in the hand) to the first empty order table.
    void ServeToFreeOrderTable();

    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseOver() override;

    // Whether the food upgrade u has been applied; an index outside the
    // item's list reads false.
    bool HasUpgrade(int u) const { return u >= 0 && u < int(upgrades.size()) && upgrades[size_t(u)]; }
    int AppliedUpgradeCount() const;
    bool IsSingleFood() const { return itemKind == 'f' && itemType >= 100; }
    bool IsLayeredDish() const { return itemKind == 'f' && itemType >= 0 && itemType < 100; }

    int id = -1;
    int portions = 1;
    bool used = false;
    bool dropped = false;
    // The item's kind letter and type ("kind" of the device part is the
    // device kind word).
    char itemKind = 'N';
    int itemType = -1;
    std::vector<bool> upgrades;
    std::vector<ImageRef> upgradePictures;
    ImageRef bottomPicture;
    ImageRef topPicture;
    std::vector<ImageRef> topPictures;
    bool hot = true;
    ImageRef hotPicture;
    int hotDx = 0, hotDy = 0;
    int blinkAlpha = 255, blinkStep = 90;
    // -1, or the mark a dish laid out at level start carries: a station
    // asking with presets counted treats the dish as upgraded.
    int presetMark = -1;
    bool served = false;
    ImageRef glowPicture;
    ImageRef shadowPicture;
    bool sauced = false;
    ImageRef saucePicture;
    int sauceDx = 0, sauceDy = 0;
    int microwaveValue = 0;
    int hotTicks = 0;
    int hotLimit = 0;
    // Still on the device that made it: the dish does not cool yet.
    bool unplaced = true;
    bool microwaved = false;
    bool canReheat = true;
    int effectKind = 0;
    float effectDx = 0, effectDy = 0;
    int effectAge = 0;
    // Ticks (in frames) the particle effect runs; -5 for none.
    int effectRun = -5;

private:
    void SetupSingleFood(int type);
    void SetupLayeredDish(int type);
    void TakeEffectEntry(int entry);
    // The holder of this item refused or accepted the carried food.
    void DropOnHolder(TDevice* holder);
};

} // namespace Quill
