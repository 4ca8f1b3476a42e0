#pragma once

#include "game/devices/Device_manager.h"
#include "game/floor/TDevice.h"

#include <vector>

namespace Quill {

class Article;
class Client;
class HandObject;
class Staff;

// An order position at the counter: where one customer stands to order and
// wait, and the record of what it wants. Each tick it looks for an order
// table holding what its customer wants and sends a counter worker to fetch
// it; the worker's arrival serves the item (or, when it no longer fits or
// the customer has stepped away, takes it back to its table).
class Client_Article : public TDevice, public TDevice_client {
public:
    ~Client_Article() override;

    // Sets the order up as order position `position` (0-based).
    void Setup(int position);
    float SlotX(int slot) const;
    float SlotY(int slot) const;
    // The slot of the client with that id, -1 when none.
    int FindClientSlot(int clientId) const;
    // The client gave its place up: its slot and the order are free again.
    void FreeClient(int clientId);
    // The customer's order: its main dish (-1 none), the upgrades it must
    // carry and whether it must be hot or sauced. The customer adds its
    // extras to `extras` itself as it chooses them.
    void SetOrder(int dish, const std::vector<int>& dishUpgrades, bool heated, bool sauce);
    static int FindStoveOf(int dish);

    // One tick: look for food to fetch, serve an arrival.
    void Update();
    void OnStaffArrived(int staffIndex) override;
    // Serves the arrived worker's item, or takes it back to its table.
    void Serve();
    // Sends a counter worker to the table to fetch its item for this order.
    void SendStaffToCarry(Article* table);
    // The worker goes back to the first free order table, when there is one.
    void SendStaffBack(Staff* member);
    // The order is over: the position is free for the next customer.
    void Clear();
    // The customer's coin starts from the middle of the order's top edge.
    void LaunchCoin();

private:
    void Refuse(Staff* member, HandObject* item, Client* client);
    // The worker has let go of its item and its job.
    void ReleaseCarriedItem(Staff* member);

public:

    // The worker on its way with an item for this order; null when none.
    Staff* carrier = nullptr;
    int arrivedStaffIndex = -1;
    // A worker that has just served here and waits for a next delivery.
    Staff* pendingStaff = nullptr;
    bool servePending = false;
    bool tickShown = false;
    bool bubbleOpen = false;

    int clientId = -1;
    int mainDish = -1;
    std::vector<int> upgrades;
    std::vector<int> extras;
    bool wantsHeated = false;
    bool wantsSauce = false;
    // The first stove cooking the main dish, in the stove manager's list; -1 none.
    int stoveIndex = -1;
    std::vector<sPoint> slotPoints;
};

} // namespace Quill

#include "game/customers/Client_Article_Manager.h"
