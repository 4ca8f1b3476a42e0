// The order positions: place and client slot, the order held, and the
// serving: fetching food from the order tables, the arrival of the worker
// with it, the serve or the refusal.
#include "game/customers/Client_Article.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/Rand.h"
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"
#include "game/shell/TavyTalkingSystem.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kJoyState = 11;
// The heroine says a serving line on 21 of the 100 values of the draw.
constexpr int kServeLineChance = 20;
// A worker that has served looks for its next delivery among these orders.
constexpr int kNextJobOrders = 3;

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
        SetFrame(place);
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
    arrivedStaffIndex = -1;
    wantsHeated = wantsSauce = servePending = false;
    pendingStaff = nullptr;
    SetupDrawing();
    SetupMenuBook();
}

void Client_Article::OnMouseDown() {
    if (!game || game->heldItemId == -1 || game->GetHandObjectKind(game->heldItemId) != 'c' || clientId == -1)
        return;
    if (Client* client = game->clients ? game->clients->GetClientById(clientId) : nullptr)
        client->TakeCandy();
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
    upgrades.clear();
    extras.clear();
}

void Client_Article::SetOrder(int dish, const std::vector<int>& dishUpgrades, bool heated, bool sauce) {
    mainDish = dish;
    upgrades = dishUpgrades;
    wantsHeated = heated;
    wantsSauce = sauce;
    stoveIndex = FindStoveOf(dish);
    // The customer ordering is the one standing in the slot.
    if (!slots.empty() && slots.front() != -1)
        clientId = slots.front();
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

// ---------------------------------------------------------------------------
// Fetching and serving

void Client_Article::Update() {
    Client_Article_Manager* counter = game ? game->articles : nullptr;
    if (!counter)
        return;
    if (clientId != -1 && !carrier) {
        Article* table = counter->FindTableForOrder(mainDish, upgrades, extras, wantsHeated, wantsSauce);
        if (table) {
            if (counter->ChooseOrderForItem(table->heldItem) == this) {
                // A worker still walking to the table does the work there
                // once it arrives.
                Staff* there = game->staff ? game->staff->FindWorkingStaff(table, &counter->staff) : nullptr;
                if (there) {
                    table->worker = table->workStaff = there;
                    table->workOrder = this;
                } else {
                    SendStaffToCarry(table);
                }
            }
        } else if (pendingStaff) {
            SendStaffBack(pendingStaff);
            pendingStaff = nullptr;
        }
    }
    if (servePending) {
        servePending = false;
        Serve();
    }
    if (clientId != -1 && !bubbleOpen && bubbleAnim && bubbleAnim->finished)
        bubbleOpen = true;
    StepMenuBook();
    if (clientId != -1 && game->IsTutorialActive() && game->GetTutorialIndex() == 1 && game->tutorialStep == 1)
        game->NextTutorialStep();
}

void Client_Article::SendStaffToCarry(Article* table) {
    Client_Article_Manager* counter = game ? game->articles : nullptr;
    Staff* sent = counter && game->staff ? game->staff->SendStaffToDevice(table) : nullptr;
    if (sent) {
        table->worker = sent;
        // The item waits for its worker: nobody picks it up meanwhile.
        if (HandObject* item = game->FindHandObject(table->heldItem)) {
            item->pickable = false;
            item->StopAging();
        }
        table->beingServed = true;
        carrier = sent;
        counter->PlanStaffWalk(sent);
        if (Client* client = game->clients ? game->clients->GetClientById(clientId) : nullptr)
            client->foodOnTheWay = true;
        counter->ClearPendingStaff(sent);
    }
    if (pendingStaff && pendingStaff != sent)
        SendStaffBack(pendingStaff);
    pendingStaff = nullptr;
}

void Client_Article::SendStaffBack(Staff* member) {
    Client_Article_Manager* counter = game ? game->articles : nullptr;
    Article* table = counter ? counter->FindFreeArticle(true) : nullptr;
    if (!member || !table)
        return;
    member->WalkToDevice(table);
    counter->PlanStaffWalk(member);
}

void Client_Article::OnStaffArrived(int staffIndex) {
    arrivedStaffIndex = staffIndex;
    servePending = true;
    Client_Article_Manager* counter = game ? game->articles : nullptr;
    if (Staff* member = counter ? counter->GetStaffByIndex(staffIndex) : nullptr)
        member->waiting = true; // handing the item over
}

void Client_Article::Serve() {
    Client_Article_Manager* counter = game ? game->articles : nullptr;
    Staff* member = counter ? counter->GetStaffByIndex(arrivedStaffIndex) : nullptr;
    if (!member)
        return;
    Client* client = clientId != -1 && game->clients ? game->clients->GetClientById(clientId) : nullptr;
    const int itemId = member->heldItem;
    HandObject* item = game->FindHandObject(itemId);
    // A customer gone meanwhile refuses like one who stepped away: the item
    // goes back to its table and the worker is free for the next order.
    const int match = client ? client->MatchOrder(itemId, 0, member->singleFoodType) : -1;
    if (!client || match == -1 || !client->IsNearPoint(1.0f, SlotX(0), SlotY(0))) {
        Refuse(member, item, client);
        return;
    }
    char letter = 'f';
    int position = -1;
    if (match == 0) {
        mainDish = -1;
        upgrades.clear();
    } else {
        letter = 's';
        position = match - 1;
        if (size_t(position) < extras.size())
            extras.erase(extras.begin() + position);
    }
    const bool leftAngry = client->ReceiveItem(letter, position, item && item->microwaved);
    // A customer who ordered two dishes waits on for the second, which its
    // bubble shows: the order asks for it now, or no dish on a table would
    // ever match it and the customer would leave unserved.
    if (match == 0 && !leftAngry && client->GetMainDish() != -1)
        SetOrder(client->GetMainDish(), client->GetUpgrades(), wantsHeated, wantsSauce);
    if (member->isHero && Rand(100) <= kServeLineChance)
        if (TavyTalkingSystem* talk = TInstances::Get()->talkingSystem)
            talk->SayServe();
    client->bill = GetFoodPrice(itemId);
    LaunchCoin();
    game->CountSoldFood(itemId);
    if (leftAngry)
        Clear();
    else if (client->IsInState(kJoyState))
        tickShown = true;
    carrier = nullptr;
    if (item) {
        item->SetUsed();
        item->SetDropped();
    }
    ReleaseCarriedItem(member);
    bool moreToFetch = false;
    for (int k = 0; k < kNextJobOrders && k < counter->CountOrders(); ++k) {
        const Client_Article* order = counter->orders[size_t(k)];
        moreToFetch = moreToFetch || counter->FindTableForOrder(order->mainDish, order->upgrades, order->extras,
                                                                order->wantsHeated, order->wantsSauce);
    }
    if (moreToFetch)
        pendingStaff = member;
    else
        SendStaffBack(member);
}

// The item returns with its portion to the table it came from (to another
// empty one when that table took food meanwhile); the order forgets its
// customer and dish, keeping the extras, and the customer waits again.
void Client_Article::Refuse(Staff* member, HandObject* item, Client* client) {
    Client_Article_Manager* counter = game->articles;
    auto* table = dynamic_cast<Article*>(member->servingTable);
    if (table && table->heldItem != -1 && table->heldItem != member->heldItem)
        table = counter->FindEmptyArticle();
    if (item && table) {
        table->heldItem = item->id;
        ++item->portions;
        item->pickable = true;
    } else if (item) {
        KMiscTools::log("Quill::Client_Article::Serve: WARNING : no order table free for refused item %d; it is "
                        "thrown away",
                        item->id);
        item->SetUsed();
        item->SetDropped();
    }
    carrier = nullptr;
    clientId = -1;
    mainDish = -1;
    upgrades.clear();
    if (client)
        client->foodOnTheWay = false;
    ReleaseCarriedItem(member);
    SendStaffBack(member);
}

void Client_Article::ReleaseCarriedItem(Staff* member) {
    member->heldItem = -1;
    member->singleFoodType = -1;
    member->carriesSingleFood = false;
    member->waiting = false;
    member->working = false;
    member->servingTable = nullptr;
}

void Client_Article::Clear() {
    DecClients();
    clientId = -1;
    ResetAnimations();
    tickShown = false;
    bubbleOpen = false;
    if (tickAnim)
        tickAnim->SetPreset3();
}

void Client_Article::LaunchCoin() {
    Client* client = game && game->clients ? game->clients->GetClientById(clientId) : nullptr;
    if (!client)
        return;
    const QuillImage* picture = pictures.empty() ? nullptr : pictures.front().Get();
    const int width = picture ? picture->GetWidth() : 0;
    client->LaunchCoin(static_cast<int>(x + static_cast<float>(width) / 2.0f), static_cast<int>(y));
}

} // namespace Quill
