#pragma once

#include "game/devices/Device_manager.h"
#include "game/floor/TDevice.h"
#include "game/shell/TKeyframeAnimator.h"

#include <array>
#include <memory>
#include <vector>

namespace Quill {

class Article;
class Staff;

// An order position at the counter: where one customer stands to order and
// wait. Its place and client slot come from the settings; the order it holds
// and its drawing are the order table's side.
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
    bool tickShown = false;
    std::vector<ImageRef> superMenuPictures;
    std::vector<ImageRef> singleFoodPictures;
    ImageRef saucePicture, hotPicture;
    std::unique_ptr<TKeyframeAnimator> bubbleAnim;
    std::unique_ptr<TKeyframeAnimator> mainAnim;
    int mainStartOffset = 0;
    std::array<std::unique_ptr<TKeyframeAnimator>, 4> extrasAnims;
    int extrasStartOffset = 0;
    ImageRef menuPicture;

    // --- Pending the counter's serving: declared here until the order
    // tables and their serving land (bodies in PendingCounter.cpp) ---
    void Update();
    // Ends the order once its last item was served: the position is free.
    void Clear();
    // The staff member on its way with an item for this order; null none.
    Staff* carryingStaff = nullptr;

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
    // Set by the serving side: the bubble has popped open; every order
    // shows the super menu sign.
    bool bubbleOpen = false;
    bool superMenu = false;

private:
    void DrawContents(Graphics* g, int dish, const std::vector<int>& dishUpgrades, const std::vector<int>& clientExtras,
                      bool halfStep);
    void DrawDish(Graphics* g, const std::vector<int>& dishUpgrades, bool withExtras, bool halfStep);
    void DrawExtras(Graphics* g, int dish, const std::vector<int>& clientExtras);
    bool badExtraLogged = false;
};

// The order counter: the order positions customers take, in position order.
class Client_Article_Manager : public Device_manager {
public:
    ~Client_Article_Manager() override;

    // Three order positions; four or five with the counter bonuses.
    void Init() override;
    Client_Article* GetOrder(int index) const;
    int CountOrders() const { return static_cast<int>(orders.size()); }
    // The first order position with no client; -1 when none.
    int FindFreeOrderPosition() const;
    // The first order position whose slots hold the client; -1 when none.
    int FindOrderOfClient(int clientId) const;
    // The first order table without an item; no order table stands yet.
    TDevice* FindEmptyArticle() const { return nullptr; }

    // The order tables the staff work at: none stands until the order
    // tables come (tests stand devices here).
    TDevice* GetDevice(int32_t slot) const override;
    // One staff list serves every order table.
    std::vector<Staff*>* GetStaffList(int) { return &staff; }
    // The first table in use without a worker of its own.
    TDevice* FindFreeArticle() const;
    // The tables in use: each is a place to work.
    int CountFreeArticles() const;

    std::vector<Client_Article*> orders;
    std::vector<TDevice*> tables;

    // --- The orders' look (Client_ArticleDraw.cpp): the orders are board
    // objects and animate every frame ---
    void CollectDevices(std::vector<Object*>& list, bool withItems) override;
    void UpdateF(float frameTime) override;
    // --- Pending the order tables (bodies in PendingCounter.cpp) ---
    void Update() override;
    // More than three order tables: the fourth is the bonus table.
    bool HasFourTables() const;
    // The first order table in bonus mode; null when none.
    Article* FindBonusArticle() const;
};

} // namespace Quill
