#pragma once

#include "game/devices/Device_manager.h"
#include "game/floor/TDevice.h"
#include "game/shell/TKeyframeAnimator.h"

#include <array>
#include <memory>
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
    // With the candies plate in the hand the order's customer takes a candy.
    void OnMouseDown() override;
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
    // Where the dish of the order's stove stands in the bubble once it has
    // popped up: its layer pictures from the bottom one to the top one over
    // `toppings` toppings (empty when the stove gives no pictures).
    Rect DishArea(int toppings, bool withExtras) const;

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

    // --- The order's look (Client_ArticleDraw.cpp): its spot at the counter,
    // the super menu sign, the bubble with the dish layer by layer and the
    // extras beside it, the tick after a partial serve, and the menu book a
    // thinking customer leafs through ---
    // Loads the pictures and makes the animators; the end of Setup.
    void SetupDrawing();
    // Per frame: the book starts when a customer arrives, the bubble pops,
    // then the dish and the extras one after the other.
    void UpdateF(float frameTime);
    void Draw(Graphics* g) override;
    // Restarts the bubble, dish and extras animations (a new customer).
    void ResetAnimations();
    // Binds the three pictures of single-food maker `maker` again.
    void SetSingleFoodPictures(int maker);
    bool AreExtrasServed() const;

    std::unique_ptr<TKeyframeAnimator> tickAnim;
    std::vector<ImageRef> superMenuPictures;
    std::vector<ImageRef> singleFoodPictures;
    ImageRef saucePicture, hotPicture;
    std::unique_ptr<TKeyframeAnimator> bubbleAnim;
    std::unique_ptr<TKeyframeAnimator> mainAnim;
    int mainStartOffset = 0;
    std::array<std::unique_ptr<TKeyframeAnimator>, 4> extrasAnims;
    int extrasStartOffset = 0;
    ImageRef menuPicture;

    // --- The menu book the client leafs through while it thinks
    // (Client_ArticleMenu.cpp). Its picture has 4 x 4 cels: opening 0-3,
    // leafing 4-9, closing 10-15; the drawing shows cel `menuFrame` at
    // (`menuX`, `menuY`) while `menuAnimating` and nothing is ordered yet.
    static constexpr int kMenuFrames = 16;
    // Places the book over the order position and arms it.
    void SetupMenuBook();
    // Per frame: with no client the book is armed again; once a client has
    // registered it opens.
    void UpdateMenuBookF();
    // Per tick: the next cel when its time has come. The book opens, leafs
    // through cels 4-9 until StopMenuLoop, then closes and is put away.
    void StepMenuBook();
    void StopMenuLoop();
    // Ticks the client allows for the book to close: the closing cels times
    // the cel delay.
    int GetMenuCloseTicks() const;
    int menuX = 0, menuY = 0;
    bool menuAnimating = false;
    int menuFrame = 0;
    int menuTicks = 0;
    int menuFrameDelay = 0;
    bool menuLooping = true;
    int menuLoopStart = 4;
    int menuLoopEnd = 10;
    bool menuStartPending = true;
    // Every order shows the super menu sign (the bonus of the super menu).
    bool superMenu = false;

private:
    void DrawContents(Graphics* g, int dish, const std::vector<int>& dishUpgrades, const std::vector<int>& clientExtras,
                      bool halfStep);
    void DrawDish(Graphics* g, const std::vector<int>& dishUpgrades, bool withExtras, bool halfStep);
    // The bottom layer's corner once the dish has popped up, for a bottom
    // picture of w x h.
    sPoint DishCorner(int w, int h, bool withExtras) const;
    void DrawExtras(Graphics* g, int dish, const std::vector<int>& clientExtras);
    bool badExtraLogged = false;
};

} // namespace Quill

#include "game/customers/Client_Article_Manager.h"
