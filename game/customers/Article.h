#pragma once

#include "game/floor/TDevice.h"

namespace Quill {

class Client_Article;
class Staff;

// An order table: a spot of the serving counter where finished food waits
// until a counter worker takes it to the customer whose order wants it.
// The player drops food and workers on it. A worker sent by an order works
// here for the table's work time while a box closes over a layered dish;
// the closed box lifts, and the worker takes the item to the order.
//
// The fourth table of a counter with the bonus table is in bonus mode: it
// takes food only while ready, offers its item to the most impatient
// customer and recharges after every use behind a progress bar.
//
// Any table serves any order: the counter matches dishes with orders, not
// tables with places. A dish resting here that will go to nobody as things
// stand shows why with a mark: no waiting customer ordered it, or nobody
// stands at the counter to hand it over.
class Article : public TDevice, public TDevice_client {
public:
    static constexpr int kRechargeTicks = 50;
    static constexpr int kWaitLimit = 2000;

    enum class HandOver { Coming, NobodyOrdered, NobodyAtCounter };

    Article();
    ~Article() override;

    // Places the table as table `index` (0-based) from the settings.
    void Setup(int index);
    // One tick: the work count, the lift and, in bonus mode, the recharge.
    void UpdateWork();
    // The lift is over: the worker takes the item on to its order.
    void FinishWork();
    // Whether no further counter worker may take this table; with
    // ignoreLimit the number of counter workers does not count.
    bool IsTaken(bool ignoreLimit) const;
    void SetWorkTime(int ticks) { workTime = ticks; }
    // The heroine works here: her own take time for the staff level, her
    // bonus time while the coffee runs.
    void SetHeroWorkTime();
    // What becomes of the dish resting here: Coming also when the table is
    // empty or its dish already taken.
    HandOver PendingHandOver() const;

    void Draw(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseOver() override;
    void PutItem(int itemId) override;
    void RemoveItem(int itemId) override;
    void OnStaffArrived(int staffIndex) override;
    using TDevice::DrawItem;
    // Draws the item with that id at the item point; -1 is the table's own.
    void DrawItem(Graphics* g, int itemId) override;
    void PlaceItem(int itemId) override;
    void PlaceItems() override;

    // The worker an order sent to fetch the item; null when none.
    Staff* worker = nullptr;
    bool beingServed = false;
    int workerIndex = -1;
    // The worker the player dropped here, until it stands at the table.
    Staff* handSentStaff = nullptr;
    // A worker already at the table and the order its work is for.
    Staff* workStaff = nullptr;
    Client_Article* workOrder = nullptr;
    bool bonusMode = false;
    // A customer has taken the bonus table's item as its order.
    bool claimed = false;
    int waitLimit = kWaitLimit;
    bool ready = false;
    // The bonus table's picture: 0 active while ready, 1 inactive.
    int pictureIndex = 0;
    bool waitDone = false;
    int waitCounter = kWaitLimit;
    int finishingStaff = -1;
    bool working = false;
    int workCounter = 0;
    int workTime = 0;
    int boxFrame = 0;
    int boxFrames = 8;
    // The price's coin is drawn this large, this far before the digits.
    static constexpr int kPriceCoin = 12, kPriceCoinGap = 2;
    void DrawPrice(Graphics* g);
    int PriceLeft(int width) const;
    ImageRef costIcon;
    ImageRef nobodyOrderedMark, nobodyAtCounterMark;
    int costIconX = 0, costIconY = 0;
    int priceX = 0, priceY = 0;

private:
    void StepWork();
    void StepRecharge();
    // The send rule of a worker in the hand: this table, or the first free
    // one when this one is taken; null when none.
    TDevice* StaffDropTarget(bool freeIgnoresLimit) const;
    bool StaffBlocked() const;
    void DrawBox(Graphics* g, bool back, int itemType);
    void DrawRechargeBar(Graphics* g);
    void DrawStaffPreview(Graphics* g);
    void DrawHandOverMark(Graphics* g);
};

} // namespace Quill
