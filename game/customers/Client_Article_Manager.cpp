// The order counter: building the orders and tables by the bonuses owned,
// the lookups, the tick, the matching of items to orders and the workers'
// walks through the counter.
#include "game/customers/TBonuses_manager.h"
#include "game/customers/Client_Article_Manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace Quill {

namespace {

constexpr int kMoreOrdersBonus = 9;
constexpr int kMostOrdersBonus = 10;
constexpr int kFourTablesBonus = 15;

// With rows left at 0 the picture's division into cels is not touched; the columns are then
// ignored as well.
ImageRef Picture(const std::string& path, int rows = 0, int cols = 0) {
    QuillAppBase* app = GetApp();
    ImageRef ref = app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
    if (QuillImage* image = ref.Get(); image && rows > 0) {
        image->SetRows(rows);
        image->SetCols(cols);
    }
    return ref;
}

// Without a game or its bonuses no bonus counts as owned, so Init falls back to the smallest
// counter.
bool Owns(int bonus) {
    const TGame* game = TInstances::Get()->game;
    return game && game->bonuses && game->bonuses->HasBonus(bonus);
}

bool ArticlesContain(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// How many of the wanted places the settings have records for; fewer are
// built, with a log line.
size_t Available(size_t wanted, size_t records, const char* what) {
    // With 5 wanted and 4 records, 4 places are built and the shortage is logged. Building more
    // would ask the settings for places they do not hold.
    if (records >= wanted)
        return wanted;
    KMiscTools::log("Quill::Client_Article_Manager::Init: WARNING : %zu %s wanted, settings hold %zu", wanted,
                    what, records);
    return records;
}

} // namespace

Client_Article_Manager::sUpgrade::~sUpgrade() = default;

void Client_Article_Manager::sUpgrade::OnMouseDown() {
    // The first cost in the settings applies to each table's button alike; without settings the
    // price is 0. Having exactly the price is enough to buy.
    const int price = settings ? SettingAt(settings->upgradeArticleCosts, 0) : 0;
    if (!game || !game->articles || game->money < price)
        return;
    // The money goes before BuyArticle runs, and BuyArticle ignores an index outside the tables
    // without giving anything back, so deviceIndex has to name an existing table.
    game->money -= price;
    game->articles->BuyArticle(deviceIndex);
}

void Client_Article_Manager::sUpgrade::Draw(Graphics* g) {
    g->PushState();
    DrawHighlighted(g, 0, 0);
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255, 255));
    const int price = settings ? SettingAt(settings->upgradeArticleCosts, 0) : 0;
    const sPoint at = settings ? settings->articleUpgradeCost : sPoint{};
    g->WriteString(std::to_wstring(price) + L" $", static_cast<int>(x) + at.x, static_cast<int>(y) + at.y);
    g->PopState();
}

Client_Article_Manager::~Client_Article_Manager() {
    // The manager owns its orders, tables, zones and buttons. The staff are only referred to and
    // are not deleted here. Zones hold plain pointers to tables that are already gone when the
    // zones are deleted, so a zone must not use its device while being destroyed.
    for (Client_Article* order : orders)
        delete order;
    for (Article* table : tables)
        delete table;
    for (sZones* zone : zones)
        delete zone;
    for (sUpgrade* button : upgradeButtons)
        delete button;
}

// ---------------------------------------------------------------------------
// Building the counter

void Client_Article_Manager::Init() {
    boxBack = Picture("data/articles/other_b", 2, 4);
    boxFront = Picture("data/articles/other_t", 2, 4);
    bigBoxBack = Picture("data/articles/special_b", 2, 4);
    bigBoxFront = Picture("data/articles/special_t", 2, 4);
    const TXML_params* config = TInstances::Get()->settings;
    // The larger bonus is tested first: it gives five orders whether or not the other one is
    // owned. The other alone gives four, and neither gives three.
    const size_t orderCount = Owns(kMostOrdersBonus) ? 5 : Owns(kMoreOrdersBonus) ? 4 : 3;
    const size_t built = Available(orderCount, config ? config->clientArticlePlaces.size() : 0, "orders");
    for (size_t i = 0; i < built; ++i) {
        auto* order = new Client_Article();
        order->Setup(static_cast<int>(i));
        orders.push_back(order);
    }
    // This and the two picture lists below must be set before the first AddOrderTable, which reads
    // them to shift the tables and choose their pictures.
    tablesWanted = Owns(kFourTablesBonus) ? 4 : 3;
    tableCount = 0;
    tablePictures = {Picture("data/articles/order_table_left"), Picture("data/articles/order_table_center"),
                     Picture("data/articles/order_table_right")};
    bonusTablePictures = {Picture("data/game_bonuses/article/active"), Picture("data/game_bonuses/article/inactive")};
    // "Article_" counts the zone records too: the tables are the others.
    const size_t zoneRecords = config ? config->articleZones.size() : 0;
    // The min keeps the unsigned subtraction from wrapping round: 8 places with 4 zones leave 4
    // tables, and 4 places with 5 zones leave 0 instead of a huge number.
    const size_t tableRecords = config ? config->articlePlaces.size() - std::min(zoneRecords, config->articlePlaces.size()) : 0;
    // A table is built only when it has both a place and a zone record, so the smaller count
    // decides.
    const size_t tablesBuilt =
        Available(size_t(tablesWanted), std::min(tableRecords, zoneRecords), "order tables");
    for (size_t c = 0; c < tablesBuilt; ++c) {
        // Adds one table, one zone and one button, so the three lists grow together and c is the
        // same table in each. The new ones start closed; the lines below open them without a
        // purchase.
        AddOrderTable();
        ++tableCount;
        upgradeButtons[c]->level = 1;
        tables[c]->pickable = zones[c]->pickable = true;
    }
    // The bonus table squeezes the other three to the right.
    if (tableCount == 4) {
        zones[0]->x += 44.0f;
        zones[0]->frameWidth -= 16;
        zones[1]->x += 28.0f;
        zones[2]->x += 28.0f;
    }
}

void Client_Article_Manager::AddOrderTable() {
    // Taken before the table is added, so it is the index the new table, zone and button will
    // have.
    const int c = static_cast<int>(tables.size());
    auto* table = new Article();
    table->pickable = false;
    table->SetZoneSize(TDevice::kOrderTable);
    table->Setup(c);
    table->pictures.clear();
    // The first three tables make room for the bonus table on their left. This goes by the number
    // wanted, because the number built is not complete while Init is still adding tables.
    if (tablesWanted == 4 && c < 3) {
        table->x += 28.0f;
        if (c == 0)
            table->frameWidth -= 26;
    }
    if (c < 3) {
        const ImageRef picture = SettingAt(tablePictures, size_t(c));
        // A plain table gets the same picture twice, to match the bonus table's list of an active
        // and an inactive one.
        table->pictures = {picture, picture};
    } else {
        table->pictures = bonusTablePictures;
        // The flag keeps this table out of FindEmptyArticle and CountFreeArticles, and makes
        // FindTableForOrder prefer it for a matching dish.
        table->bonusMode = true;
    }
    tables.push_back(table);

    auto* zone = new sZones();
    zone->device = table;
    zone->deviceIndex = c;
    if (const TXML_params* config = TInstances::Get()->settings) {
        const sPlace place = SettingAt(config->articleZones, size_t(c));
        zone->PlaceAt(place);
    }
    zone->pickable = false;
    zones.push_back(zone);

    auto* button = new sUpgrade();
    button->deviceIndex = c;
    // Placed after the shift above, so the button follows the table to its final spot. It takes
    // the corner of the table's frame, one layer above the table.
    button->x = table->x + static_cast<float>(table->frameDx);
    button->y = table->y + static_cast<float>(table->frameDy);
    button->drawLayer = table->drawLayer + 1;
    upgradeButtons.push_back(button);
}

// ---------------------------------------------------------------------------
// The tick and the board

void Client_Article_Manager::Update() {
    for (Client_Article* order : orders)
        order->Update();
    for (Article* table : tables)
        table->UpdateWork();
    // The workers come last, after the orders have had their turn, so what a delivery changes here
    // is seen by the orders' own Update on the next tick at the earliest.
    for (Staff* member : staff)
        member->DeliverAtDevice();
}

void Client_Article_Manager::CollectDevices(std::vector<Object*>& list, bool) {
    for (Client_Article* order : orders)
        list.push_back(order);
    list.insert(list.end(), tables.begin(), tables.end());
    list.insert(list.end(), staff.begin(), staff.end());
    const TGame* game = TInstances::Get()->game;
    // The zones join the list only while the hand holds one of these two kinds of object. Without
    // a game the kind is 'N', which leaves them out.
    const char hand = game ? game->GetHandObjectKind(game->heldItemId) : 'N';
    if (hand == 'p' || hand == 'f')
        list.insert(list.end(), zones.begin(), zones.end());
}

// ---------------------------------------------------------------------------
// Lookups

void Client_Article_Manager::UpdateSingleFoodLevels() {
    TGame* game = TInstances::Get()->game;
    if (!game || !game->deviceManager)
        return;
    for (Device_manager* manager : game->deviceManager->GetManagers())
        if (const auto* makers = dynamic_cast<const SingleFoodMaker_Manager*>(manager))
            for (size_t maker = 0; maker < makers->makers.size(); ++maker)
                for (Client_Article* order : orders)
                    order->SetSingleFoodPictures(int(maker));
}

Client_Article* Client_Article_Manager::GetOrder(int index) const {
    return index >= 0 && index < CountOrders() ? orders[size_t(index)] : nullptr;
}

int Client_Article_Manager::FindFreeOrderPosition() const {
    for (size_t i = 0; i < orders.size(); ++i)
        if (orders[i]->clientCount == 0)
            return static_cast<int>(i);
    return -1;
}

int Client_Article_Manager::FindOrderOfClient(int id) const {
    for (size_t i = 0; i < orders.size(); ++i)
        if (orders[i]->FindClientSlot(id) != -1)
            return static_cast<int>(i);
    return -1;
}

TDevice* Client_Article_Manager::GetDevice(int32_t slot) const {
    return slot >= 0 && size_t(slot) < tables.size() ? tables[size_t(slot)] : nullptr;
}

bool Client_Article_Manager::IsFlightTarget(const TDevice* device) const {
    // The tables an item is still flying to are listed in the game. FindEmptyArticle treats such a
    // table as occupied, and FindTableForOrder does not offer it for fetching.
    const TGame* game = TInstances::Get()->game;
    return game && std::find(game->flightTargets.begin(), game->flightTargets.end(), device) !=
                       game->flightTargets.end();
}

Article* Client_Article_Manager::FindEmptyArticle() const {
    for (Article* table : tables)
        if (table->heldItem == -1 && !table->bonusMode && !IsFlightTarget(table))
            return table;
    return nullptr;
}

Article* Client_Article_Manager::FindFreeArticle(bool ignoreLimit) const {
    // With four tables the last one, the bonus table, is left out. The second bound in the loop is
    // still needed, since tableCount is a separate counter and the list may be shorter.
    const size_t examined = tableCount == 4 ? 3 : tables.size();
    for (size_t i = 0; i < examined && i < tables.size(); ++i) {
        Article* table = tables[i];
        if (table->pickable && !table->handSentStaff && !table->IsTaken(ignoreLimit))
            return table;
    }
    return nullptr;
}

int Client_Article_Manager::CountFreeArticles() const {
    // Counts the tables that are open for use, without the bonus table. Whether a table holds an
    // item or is waiting for a worker plays no part.
    return static_cast<int>(std::count_if(tables.begin(), tables.end(),
                                          [](const Article* t) { return t->pickable && !t->bonusMode; }));
}

void Client_Article_Manager::BuyArticle(int index) {
    if (index < 0 || size_t(index) >= tables.size())
        return;
    // Checks neither the price nor whether the table is open already. The counter rises on each
    // call, so call this once per closed table, after the payment.
    ++tableCount;
    tables[size_t(index)]->pickable = true;
    zones[size_t(index)]->pickable = true;
}

Article* Client_Article_Manager::FindBonusArticle() const {
    for (Article* table : tables)
        if (table->bonusMode)
            return table;
    return nullptr;
}

Staff* Client_Article_Manager::GetStaffByIndex(int staffIndex) const {
    // The loop does not stop at a match, so the last worker with that index wins; null when there
    // is none.
    Staff* found = nullptr;
    for (Staff* member : staff)
        if (member->deviceIndex == staffIndex)
            found = member;
    return found;
}

Client_Article* Client_Article_Manager::FindOrderByStaff(const Staff* member) const {
    // Pass a real worker: a null pointer would match the first order that has no carrier.
    for (Client_Article* order : orders)
        if (order->carrier == member)
            return order;
    return nullptr;
}

void Client_Article_Manager::ClearPendingStaff(const Staff* member) {
    // Goes through all orders instead of stopping at the first, so no order keeps a pointer to
    // this worker.
    for (Client_Article* order : orders)
        if (order->pendingStaff == member)
            order->pendingStaff = nullptr;
}

void Client_Article_Manager::SetWorkTimes(bool coffeeBoost) {
    const TXML_params* config = TInstances::Get()->settings;
    const TGame* game = TInstances::Get()->game;
    if (!config)
        return;
    const int level = game && game->staff ? game->staff->level : 1;
    // Levels start at 1 and the list at 0, so level 3 reads entry 2. The max keeps a level of 0
    // from becoming a huge unsigned index. The coffee time is the same for every level.
    const int time = coffeeBoost ? config->mFoodTakeBonusTime
                                 : SettingAt(config->mFoodTakeTimes, size_t(std::max(level - 1, 0)));
    for (Article* table : tables)
        table->SetWorkTime(time);
}

// ---------------------------------------------------------------------------
// Matching items and orders

Article* Client_Article_Manager::FindTableForOrder(int dish, const std::vector<int>& dishUpgrades,
                                                   const std::vector<int>& wantedExtras, bool heated,
                                                   bool sauce) const {
    const TGame* game = TInstances::Get()->game;
    if (!game)
        return nullptr;
    std::vector<Article*> candidates;
    int preferred = -1;
    for (Article* table : tables) {
        if (table->beingServed || IsFlightTarget(table))
            continue;
        const HandObject* item = game->FindHandObject(table->heldItem);
        if (!item)
            continue;
        if (dish != -1 && item->itemType == dish) {
            // Heat works one way only: a hot item also suits an order that did not ask for it, but
            // a cold one does not suit an order that did. The sauce has to agree both ways.
            bool fits = (!heated || item->hot) && item->sauced == sauce;
            for (int u = 0; u < 3; ++u)
                fits = fits && item->HasUpgrade(u) == ArticlesContain(dishUpgrades, u);
            if (fits) {
                candidates.push_back(table);
                if (table->bonusMode)
                    preferred = static_cast<int>(candidates.size()) - 1;
            }
        }
        // An extra needs only the right type. A type wanted twice adds its table twice, which does
        // not change the choice, since only the first candidate is taken.
        for (int extra : wantedExtras)
            if (extra == item->itemType)
                candidates.push_back(table);
    }
    if (candidates.empty())
        return nullptr;
    // A fitting dish on the bonus table beats everything else, even an extra on an earlier table.
    // Otherwise the first table from the left of the list is used.
    return preferred != -1 ? candidates[size_t(preferred)] : candidates.front();
}

Client_Article* Client_Article_Manager::ChooseOrderForItem(int itemId) const {
    const TGame* game = TInstances::Get()->game;
    const HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (!item)
        return nullptr;
    std::vector<int> applied;
    for (int u = 0; u < 3; ++u)
        if (item->HasUpgrade(u))
            applied.push_back(u);
    Client_Article* hotFirst = nullptr;
    Client_Article* best = nullptr;
    int bestLevel = INT_MIN;
    for (Client_Article* order : orders) {
        if (order->clientId == -1)
            continue;
        bool fits;
        // Items from type 100 on are extras and only need to be on the order's list, where served
        // ones have been replaced by -1. Lower types are dishes and are compared in full.
        if (item->itemType > 99) {
            fits = ArticlesContain(order->extras, item->itemType);
        } else {
            // Equal counts together with the loop below mean the same upgrades on both sides,
            // provided the order lists none twice.
            fits = order->mainDish == item->itemType && order->upgrades.size() == applied.size() &&
                   (!order->wantsHeated || item->hot) && order->wantsSauce == item->sauced;
            for (int u : applied)
                fits = fits && ArticlesContain(order->upgrades, u);
        }
        if (!fits)
            continue;
        // The first order that wants its food hot gets a hot item ahead of all others, however
        // long they have waited, since a cold item could not serve it.
        if (item->hot && order->wantsHeated && !hotFirst)
            hotFirst = order;
        const Client* client = game->clients ? game->clients->GetClientById(order->clientId) : nullptr;
        const int level = client ? client->waitingLevel : INT_MIN;
        // Only a higher level replaces the choice, so equal levels keep the earlier order: levels
        // 2, 5, 5 choose the second. The test for no choice yet lets an order win even when its
        // client is not found.
        if (!best || level > bestLevel) {
            best = order;
            bestLevel = level;
        }
    }
    return hotFirst ? hotFirst : best;
}

// ---------------------------------------------------------------------------
// Walks through the counter

void Client_Article_Manager::PlanStaffWalk(Staff* member) const {
    TBody& body = member->body;
    if (body.pathX.empty() || body.pathY.empty())
        return;
    // Copied out before the path is rewritten below. Only the last point counts as the target;
    // waypoints before it are dropped.
    const float tx = body.pathX.back(), ty = body.pathY.back();
    const float sx = member->x, sy = member->y;
    // Already there: the one-point walk ends at once.
    if (sx == tx && sy == ty)
        return;
    // Screen y grows downwards. Differences up to 10 count as level: from y 100, a target at 115
    // is down and one at 110 is level. Sideways the band is 40.
    enum { kDown, kUp, kLevel } vertical = ty - 10.0f > sy ? kDown : ty + 10.0f < sy ? kUp : kLevel;
    enum { kRight, kLeft, kNear } horizontal = sx < tx - 40.0f ? kRight : sx > tx + 40.0f ? kLeft : kNear;
    struct Plan {
        int walkState, a, b, firstCode, secondCode;
    };
    // Rows: down, up, level; columns: right, left, near (-1: by side).
    static const Plan plans[3][3] = {
        {{29, 2, 4, 12, 16}, {31, 1, 5, 12, 16}, {-1, 0, 3, 12, 16}},
        {{29, 5, 1, 16, 12}, {31, 4, 2, 16, 12}, {-1, 3, 0, 16, 12}},
        {{29, 5, 4, 16, 16}, {31, 4, 5, 16, 16}, {34, 3, 3, 16, 16}},
    };
    const Plan& plan = plans[vertical][horizontal];
    // The first offset is added to the start and the second to the target. The table uses offsets
    // 0 to 5, so walkOffsets needs at least six entries.
    const Offset a = walkOffsets[plan.a], b = walkOffsets[plan.b];
    // The walk has three legs: from the start to start + a, across to target + b, then to the
    // target. The path keeps only the middle leg's end, and the approach lists hold the ends of
    // the first and last. Going from (100, 200) to (300, 260) is down and right, so a is offset 2
    // and b is offset 4.
    body.pathX = {tx + b.x};
    body.pathY = {ty + b.y};
    body.approachX = {sx + a.x, tx};
    body.approachY = {sy + a.y, ty};
    body.approachValues = {plan.firstCode, plan.secondCode};
    // The outer legs are exactly as long as their offsets, so the lengths do not depend on where
    // the start and the target are.
    body.approachLengths = {std::hypot(a.x, a.y), std::hypot(b.x, b.y)};
    // Straight up or down the table leaves the state open, and the side of the target decides: 29
    // to the right, 31 to the left or exactly in line.
    body.approachMode = plan.walkState != -1 ? plan.walkState : tx > sx ? 29 : 31;
    body.onApproach = true;
    body.walking = true;
}

} // namespace Quill
