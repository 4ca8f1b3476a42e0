#include "game/customers/Client_Article.h"

#include "game/customers/TBonuses_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kMoreOrdersBonus = 9;
constexpr int kMostOrdersBonus = 10;

} // namespace

Client_Article::~Client_Article() = default;

void Client_Article::Setup(int position) {
    deviceIndex = position;
    kind = kOrderTable;
    if (settings) {
        const sPlace place = SettingAt(settings->clientArticlePlaces, size_t(position));
        x = static_cast<float>(place.x);
        y = static_cast<float>(place.y);
        depthOffset = place.priority;
        frameDx = place.pic_x;
        frameDy = place.pic_y;
        frameWidth = place.pic_wid;
        frameHeight = place.pic_hei;
        staffPoints[0] = {place.personal_male_x, place.personal_male_y};
        staffPoints[1] = {place.personal_FeMale_x, place.personal_FeMale_y};
        staffPoints[2] = {place.personal_Blonde_x, place.personal_Blonde_y};
        staffPoints[3] = {place.hero_x, place.hero_y};
        slotPoints.clear();
        for (size_t i = 0; i < 3; ++i) {
            const sPoint turn = SettingAt(settings->turnList, i);
            slotPoints.push_back({place.x + turn.x, place.y + turn.y});
        }
    }
    SetSlotCount(1);
    clientCount = 0;
    clientId = -1;
    mainDish = -1;
    SetupDrawing();
    SetupMenuBook();
}

float Client_Article::SlotX(int slot) const {
    return static_cast<float>(SettingAt(slotPoints, size_t(std::max(slot, 0))).x);
}

float Client_Article::SlotY(int slot) const {
    return static_cast<float>(SettingAt(slotPoints, size_t(std::max(slot, 0))).y);
}

int Client_Article::FindClientSlot(int id) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == id)
            return static_cast<int>(i);
    return -1;
}

void Client_Article::FreeClient(int id) {
    const int slot = FindClientSlot(id);
    if (slot != -1)
        slots[size_t(slot)] = -1;
    clientId = -1;
    mainDish = -1;
}

Client_Article_Manager::~Client_Article_Manager() {
    for (Client_Article* order : orders)
        delete order;
    for (Staff* member : staff)
        delete member;
}

TDevice* Client_Article_Manager::GetDevice(int32_t slot) const {
    return slot >= 0 && size_t(slot) < tables.size() ? tables[size_t(slot)] : nullptr;
}

TDevice* Client_Article_Manager::FindFreeArticle() const {
    for (TDevice* table : tables)
        if (table->pickable && FindStaffAtDevice(table) == nullptr)
            return table;
    return nullptr;
}

int Client_Article_Manager::CountFreeArticles() const {
    return static_cast<int>(
        std::count_if(tables.begin(), tables.end(), [](const TDevice* t) { return t->pickable; }));
}

void Client_Article_Manager::Init() {
    const TBonuses_manager* bonuses = TInstances::Get()->game ? TInstances::Get()->game->bonuses : nullptr;
    int count = 3;
    if (bonuses && bonuses->HasBonus(kMostOrdersBonus))
        count = 5;
    else if (bonuses && bonuses->HasBonus(kMoreOrdersBonus))
        count = 4;
    for (int i = 0; i < count; ++i) {
        auto* order = new Client_Article();
        order->Setup(i);
        orders.push_back(order);
    }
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

void Client_Article::SetOrder(int dish, const std::vector<int>& dishUpgrades, bool heated, bool sauce) {
    mainDish = dish;
    upgrades = dishUpgrades;
    wantsHeated = heated;
    wantsSauce = sauce;
    stoveIndex = FindStoveOf(dish);
}

// The bubble draws the dish with the pictures of the first stove that
// cooks it: its place in the stove manager's list, -1 when none does.
int Client_Article::FindStoveOf(int dish) {
    const TGame* game = TInstances::Get()->game;
    if (dish < 0 || !game || !game->deviceManager)
        return -1;
    for (Device_manager* manager : game->deviceManager->GetManagers()) {
        const auto* stoves = dynamic_cast<const Stove_manager*>(manager);
        if (!stoves)
            continue;
        for (size_t i = 0; i < stoves->stoves.size(); ++i)
            if (stoves->stoves[i] && stoves->stoves[i]->foodType == dish)
                return static_cast<int>(i);
        return -1;
    }
    return -1;
}

} // namespace Quill
