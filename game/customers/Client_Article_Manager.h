#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/customers/Article.h"
#include "game/devices/Device_manager.h"
#include "game/floor/TDevice.h"

#include <vector>

namespace Quill {

class Client_Article;
class Staff;

// The order counter of a level: the order positions, the order tables with
// a click zone and an upgrade button each, and the counter workers. It
// sizes the counter by the bonuses owned, answers the lookups customers,
// workers, tables and the scene make, ticks what it owns and lays the
// workers' walks through the counter.
class Client_Article_Manager : public Device_manager {
public:
    // The click area of an order table: pointer events go to its table.
    using sZones = TDeviceZone;
    // The purchase button of an order table; every table is shown from
    // the start, so it never comes on the floor in practice.
    class sUpgrade : public TDevice {
    public:
        ~sUpgrade() override;
        void Draw(Graphics* g) override;
        void OnMouseDown() override;
        void OnMouseOver() override { highlighted = true; }
    };

    ~Client_Article_Manager() override;

    // Three order positions (four or five with the counter bonuses) and
    // three order tables (a fourth, the bonus table, with its bonus).
    void Init() override;
    // Builds the next order table with its zone and upgrade button.
    void AddOrderTable();
    void Update() override;
    // The orders animate every frame (Client_ArticleDraw.cpp).
    void UpdateF(float frameTime) override;
    void CollectDevices(std::vector<Object*>& list, bool withItems) override;

    Client_Article* GetOrder(int index) const;
    int CountOrders() const { return static_cast<int>(orders.size()); }
    // Every order binds again the pictures of the foods of each single
    // food maker of the kitchen, by maker.
    void UpdateSingleFoodLevels();
    // The first order position with no client; -1 when none.
    int FindFreeOrderPosition() const;
    // The first order position whose slots hold the client; -1 when none.
    int FindOrderOfClient(int clientId) const;
    // The first ordinary table with no item and none on its way to it.
    Article* FindEmptyArticle() const;

    TDevice* GetDevice(int32_t slot) const override;
    // One staff list serves every order table.
    std::vector<Staff*>* GetStaffList(int) { return &staff; }
    // The first shown ordinary table no worker is bound for; null when none.
    Article* FindFreeArticle(bool ignoreLimit = false) const;
    // The shown ordinary tables: each is a place to work.
    int CountFreeArticles() const;
    void BuyArticle(int index);
    int GetTableCount() const { return static_cast<int>(tables.size()); }
    bool HasFourTables() const { return tables.size() > 3; }
    Article* FindBonusArticle() const;
    // The counter worker with that index (the last one when several).
    Staff* GetStaffByIndex(int staffIndex) const;
    Client_Article* FindOrderByStaff(const Staff* member) const;
    void ClearPendingStaff(const Staff* member);
    // Every table's work time: the coffee time, or the staff level's.
    void SetWorkTimes(bool coffeeBoost);

    // The table holding an item that fits the wish; a fitting bonus table
    // comes first. Null when none.
    Article* FindTableForOrder(int dish, const std::vector<int>& dishUpgrades, const std::vector<int>& wantedExtras,
                               bool heated, bool sauce) const;
    // The order with a customer that the item goes to; null when none.
    Client_Article* ChooseOrderForItem(int itemId) const;
    // Lays a worker's walk just set through the counter: a step out of the
    // row where it stands and a step into the row at its target.
    void PlanStaffWalk(Staff* member) const;

    std::vector<Client_Article*> orders;
    std::vector<Article*> tables;
    int tableCount = 0;
    // The box closing over a dish: back and front, for plain and big dishes.
    ImageRef boxBack, boxFront, bigBoxBack, bigBoxFront;
    std::vector<sZones*> zones;
    std::vector<sUpgrade*> upgradeButtons;
    struct Offset {
        float x, y;
    };
    Offset walkOffsets[6] = {{0, 20}, {-25, 20}, {25, 20}, {0, -20}, {-25, -20}, {25, -20}};
    int tablesWanted = 3;
    std::vector<ImageRef> tablePictures;
    std::vector<ImageRef> bonusTablePictures;

    // Whether an item in flight is bound for the device.
    bool IsFlightTarget(const TDevice* device) const;
};

} // namespace Quill
