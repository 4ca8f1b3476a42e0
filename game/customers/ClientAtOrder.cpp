// The customer at its order position and after: it registers there,
// studies the menu, orders, dances while the music plays, takes what is
// served, shows its joy, and eats at a table or leaves with its food. The
// most impatient customer may take the bonus table's item as its order.
#include "game/customers/Client.h"

#include "framework/util/Rand.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/Article.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kMusicBonus = 1;
// Within 2 pixels of the slot point on both axes.
constexpr float kSlotTolerance = 1.0f;

bool MusicPlaying(const TGame* scene) {
    return scene && scene->bonuses && scene->bonuses->IsBonusActive(kMusicBonus);
}

float FramesToTicks(int frames) {
    return TInstances::Get()->frameFactor * static_cast<float>(frames);
}

// A per-type, per-table point of the settings: entry `table` of the type's list.
sPoint TypeTablePoint(const std::vector<std::vector<sPoint>>& lists, int clientType, int table) {
    return SettingAt(SettingAt(lists, size_t(std::max(clientType, 0))), size_t(std::max(table, 0)));
}

} // namespace

Client_Article* Client::GetOrderPosition() const {
    return game && game->articles ? game->articles->GetOrder(targetIndex) : nullptr;
}

bool Client::AreExtrasServed() const {
    return std::all_of(extras.begin(), extras.end(), [](int extra) { return extra == -1; });
}

// ---------------------------------------------------------------------------
// At the order position

// Standing on the position's first slot point the client registers: the
// order learns who stands there (which opens its menu book) and the client
// starts thinking. With the music on it dances straight away.
void Client::UpdateAtOrder() {
    if (!atOrder) {
        Client_Article* order = GetOrderPosition();
        if (!order || !IsNearPoint(kSlotTolerance, order->SlotX(0), order->SlotY(0)))
            return;
        order->clientId = id;
        thinking = true;
        RestartAnimation();
        PlayVoice(2);
        atOrder = true;
    }
    if (MusicPlaying(game) && state == kAtOrder && !walking) {
        savedState = kAtOrder;
        state = kDancing;
        RestartAnimation();
    }
}

// The thinking animation holds until the thinking time, less the ticks
// the menu book needs to close, has passed; then the book closes and the
// animation plays to its end, which ends the thinking.
void Client::UpdateThinking() {
    if (!thinking)
        return;
    ++thinkTicks;
    Client_Article* order = GetOrderPosition();
    const int closing = order ? order->GetMenuCloseTicks() : 0;
    if (FramesToTicks(thinkTime) - static_cast<float>(closing) > static_cast<float>(thinkTicks))
        return;
    thinkHold = false;
    if (order)
        order->StopMenuLoop();
}

void Client::FinishThinking() {
    if (!thinking)
        return;
    thinking = false;
    ChooseOrder();
}

// Only a client standing at its order position dances; the music's end
// brings a dancer back to waiting there.
void Client::SetMusicPlaying(bool on) {
    if (on) {
        if (state == kAtOrder && !walking) {
            savedState = kAtOrder;
            state = kDancing;
            RestartAnimation();
        }
        return;
    }
    if (savedState != -1 && state == kDancing) {
        state = savedState;
        RestartAnimation();
    }
    savedState = -1;
}

bool Client::ReceiveItem(char code, int extraPosition, bool /*microwave*/) {
    PlayVoice(GetMood() == kGood ? 4 : 5);
    if (code == 'f' && !mainDishes.empty())
        mainDishes.erase(mainDishes.begin());
    else if (code == 's' && extraPosition >= 0 && extraPosition < static_cast<int>(extras.size()))
        extras.erase(extras.begin() + extraPosition);
    foodOnTheWay = false;
    RestartAnimation();
    if (!mainDishes.empty() || !AreExtrasServed())
        return false;
    // An angry client takes its food and goes without a word of joy; the
    // order position clears itself.
    if (GetMood() == kBad) {
        GoToTableOrLeave();
        FreeOrderSlot('a', 0);
        return true;
    }
    state = kReacting;
    RestartAnimation();
    return false;
}

// The joy has played to its end: the client goes and its order position is
// free for the next one.
void Client::UpdateReacting() {
    if (!reactionDone)
        return;
    reactionDone = false;
    GoToTableOrLeave();
    FreeOrderSlot('a', 0);
    if (Client_Article* order = GetOrderPosition())
        order->Clear();
}

void Client::FreeOrderSlot(char reason, int slot) {
    if (reason != 'a' || slot < 0 || !game || !game->articles)
        return;
    Client_Article* order = game->articles->GetOrder(game->articles->FindOrderOfClient(id));
    if (!order)
        return;
    std::vector<int>& ids = order->slots;
    for (size_t s = size_t(slot) + 1; s < ids.size(); ++s) {
        ids[s - 1] = ids[s];
        Client* behind = ids[s - 1] != -1 && manager ? manager->GetClientById(ids[s - 1]) : nullptr;
        if (!behind)
            continue;
        const int forward = static_cast<int>(s) - 1;
        behind->PathTo(order->SlotX(forward), order->SlotY(forward));
        behind->walking = true;
    }
    if (!ids.empty())
        ids.back() = -1;
}

// ---------------------------------------------------------------------------
// At a table

bool Client::GoToTableOrLeave() {
    if (takeAway || (game && game->goalsComplete)) {
        Leave('x');
        return true;
    }
    float tableX = 0.0f, tableY = 0.0f;
    const int index = game ? game->FindFreeTable(&tableX, &tableY) : -1;
    if (index == -1 || GetMood() == kBad) {
        Leave('x');
        return false;
    }
    Table* table = game->tables->tables[size_t(index)];
    state = kEating;
    const int side = 2 * Rand(2);
    // The client counter picks the place: 0 on the first chair's side, 2 on
    // the second's.
    table->clientCount = side;
    TakeClientSlot(table, tableX, tableY, 'N');
    pathX.clear();
    pathY.clear();
    sPoint foot{};
    if (settings)
        foot = TypeTablePoint(side == 0 ? settings->mClientTableFeet1 : settings->mClientTableFeet3, type, index);
    const float footX = tableX + static_cast<float>(foot.x);
    const float footY = tableY + static_cast<float>(foot.y);
    // From the two outer order positions the way to the nearer middle table
    // goes round its front.
    if ((targetIndex == 3 && index == 1) || (targetIndex == 4 && index == 2))
        PathTo(footX, footY + 60.0f);
    PathTo(footX, footY + 20.0f);
    PathTo(footX, footY);
    tableSide = side;
    table->isFree = false;
    tableIndex = index;
    return true;
}

void Client::UpdateEating() {
    Table* table = game && game->tables && tableIndex >= 0 && tableIndex < static_cast<int>(game->tables->tables.size())
                       ? game->tables->tables[size_t(tableIndex)]
                       : nullptr;
    if (!table) {
        Leave('x');
        return;
    }
    seated = true;
    if (!table->isEating)
        SeatAtTable(*table);
    // A tip left by the one before is gone once someone eats here.
    table->hasTip = false;
    if (static_cast<float>(++eatTicks) > FramesToTicks(eatTime))
        LeaveTable(*table);
}

// The table draws the eating hand; the client's chair moves under it.
void Client::SeatAtTable(Table& table) {
    table.isEating = true;
    if (GetMood() != kGood)
        table.noTip = true;
    const size_t t = size_t(std::max(type, 0));
    const bool firstSide = tableSide != 2;
    table.eaterPicture = eatingHand;
    table.eatFrameDelay = settings ? SettingAt(settings->mClientAnims[ClientAnim::eating_1].delay, t) : 0;
    const sPoint hand =
        settings
            ? TypeTablePoint(firstSide ? settings->mClientTableHands1 : settings->mClientTableHands3, type, tableIndex)
            : sPoint{};
    table.eaterDX = hand.x;
    table.eaterDY = hand.y;
    table.eaterScale = scale;
    table.chairSide = firstSide ? 1 : 3;
    const sPoint seat =
        settings ? SettingAt(firstSide ? settings->mClientChairSeat1 : settings->mClientChairSeat3, t) : sPoint{};
    Table::sChair& chair = table.chairs[firstSide ? 0 : 1];
    chair.x = x + static_cast<float>(seat.x);
    chair.y = y + static_cast<float>(seat.y);
}

// The meal is over: the table is free again and the client walks out
// between the tables to the door.
void Client::LeaveTable(Table& table) {
    seated = false;
    table.isFree = true;
    table.isEating = false;
    table.DecClients();
    table.TryLeaveTip();
    table.ResetChairs();
    Leave('x');
    pathX = {x, x < 500.0f ? 400.0f : 560.0f, 510.0f};
    pathY = {140.0f, 140.0f, 127.0f};
    mainDishes.push_back(-2);
}

// ---------------------------------------------------------------------------
// The bonus order table

void Client::DropFirstExtra(Client_Article* order) {
    if (!extras.empty())
        extras.erase(extras.begin());
    if (order && !order->extras.empty())
        order->extras.erase(order->extras.begin());
}

// The finished item lying on the bonus table goes to the customer that has
// waited longest; its order is rewritten around the item, so the order
// position then finds the item for it.
void Client::TakeBonusTableItem() {
    Client_Article_Manager* orders = game ? game->articles : nullptr;
    Client_Article* order = GetOrderPosition();
    if (!orders || !order || !orders->HasFourTables())
        return;
    Article* bonus = orders->FindBonusArticle();
    if (!bonus || order->carrier || state != kAtOrder || !hasOrdered || order->clientId == -1)
        return;
    if (!bonus->ready || bonus->heldItem == -1 || bonus->claimed)
        return;
    if (!manager || manager->FindLongestWaitingClient() != this)
        return;
    const HandObject* item = game->FindHandObject(bonus->heldItem);
    if (!item)
        return;
    bonus->claimed = true;
    manager->PlayBonusTableSound();

    const int itemType = item->itemType;
    bool heated = false, sauce = false;
    if (itemType < 100) {
        if (mainDishes.empty() && !extras.empty())
            DropFirstExtra(order);
        mainDishes = {itemType};
        upgrades.clear();
        for (int u = 0; u < static_cast<int>(item->upgrades.size()); ++u)
            if (item->HasUpgrade(u))
                upgrades.push_back(u);
        heated = item->hot;
        sauce = item->sauced;
        for (int dropped = 0; dropped < 2 && extras.size() > 2; ++dropped)
            DropFirstExtra(order);
    } else {
        if (!mainDishes.empty() && extras.empty()) {
            mainDishes.clear();
            upgrades.clear();
        } else if (!extras.empty()) {
            DropFirstExtra(order);
        }
        extras.push_back(itemType);
        order->extras.push_back(itemType);
    }
    order->SetOrder(GetMainDish(), upgrades, heated, sauce);
}

} // namespace Quill
