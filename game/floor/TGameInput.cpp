// The pointer on the floor: what lies under it, which object a press goes
// to, how the hand picks up, drops, serves and sends back what it carries,
// how a right click cancels, and what the hover highlights.
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Bonus_candies.h"
#include "game/customers/Bonus_clown.h"
#include "game/customers/Box.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/Passers_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Recycler.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/TUpgrade.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Task_UI_tablo.h"
#include "game/floor/UI_folder_manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace Quill;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kMiddleButton = 3;
// A release this far (strictly more, on either axis) from the press is a
// drop onto the device under it.
constexpr int kDropDistance = 40;

int LayerOf(const Object* object) {
    const auto* device = dynamic_cast<const TDevice*>(object);
    return device ? device->drawLayer : -1;
}

// In the object's frame and, for a worker, on a pixel of his figure.
bool IsUnder(const Object* object, int x, int y) {
    if (!object->pickable)
        return false;
    const int rx = static_cast<int>(object->x + static_cast<float>(object->frameDx));
    const int ry = static_cast<int>(object->y + static_cast<float>(object->frameDy));
    return rx <= x && x < rx + object->frameWidth && ry <= y && y < ry + object->frameHeight &&
           (!dynamic_cast<const Staff*>(object) || object->ShowsPixelAt(x, y));
}

// The object whose drawing shows this one: a zone shows nothing of its own
// and stands for its device, an item is drawn by the device it lies on, a
// worker at work by the device it works. The clown's post shows only its
// sign, which is drawn over the whole floor (null: drawn last).
const Object* ShownBy(const Object* object) {
    if (dynamic_cast<const Bonus_clown*>(object))
        return nullptr;
    if (const auto* zone = dynamic_cast<const TDeviceZone*>(object))
        return zone->device ? zone->device : object;
    if (const auto* item = dynamic_cast<const HandObject*>(object))
        if (const TDevice* holder = HandObject::FindHolder(item->id))
            return holder;
    if (const auto* member = dynamic_cast<const Staff*>(object))
        if (member->GetAnimState() == Staff::kHidden && member->device)
            return member->device;
    return object;
}

} // namespace

// The topmost of the objects under the point. Devices keep their click
// priority among themselves: the first one hit, replaced by a later one
// only on a strictly higher layer. A worker is under the point only where
// his figure shows, and he stands in front of a device, or behind it, as
// the floor draws the two: a device drawn over him hides him only where
// its own picture shows. The click reaches what the player sees there.
Object* TGame::TopmostAt(const std::vector<Object*>& candidates, int x, int y) {
    Object* best = nullptr;
    Staff* figure = nullptr;
    bool merged = false;
    // The place in the frame's drawing of what shows the object; one that
    // its manager draws over the floor counts as drawn last.
    const auto rank = [&](const Object* object) {
        if (!merged) {
            MergeDrawLists();
            merged = true;
        }
        const Object* shown = ShownBy(object);
        auto at = std::find(floorDrawList.begin(), floorDrawList.end(), shown);
        if (at != floorDrawList.end())
            return static_cast<size_t>(at - floorDrawList.begin());
        at = std::find(frontDrawList.begin(), frontDrawList.end(), shown);
        return at != frontDrawList.end() ? floorDrawList.size() + static_cast<size_t>(at - frontDrawList.begin())
                                         : SIZE_MAX;
    };
    for (Object* object : candidates) {
        if (!IsUnder(object, x, y))
            continue;
        if (auto* member = dynamic_cast<Staff*>(object)) {
            if (!figure || rank(member) > rank(figure))
                figure = member;
        } else if (!best || LayerOf(object) > LayerOf(best)) {
            best = object;
        }
    }
    if (figure && (!best || rank(figure) > rank(best) || !best->ShowsPixelAt(x, y)))
        return figure;
    return best;
}

TDevice* TGame::FindObjectAt(int x, int y) {
    // A tutorial step's target takes the click even where someone stands
    // in front of it.
    if (TDevice* target = TutorialTargetAt(x, y))
        return target;
    std::vector<Object*> candidates = objectList;
    if (clients)
        clients->CollectFigures(candidates);
    if (interior)
        interior->CollectObjects(candidates);
    if (passers)
        passers->CollectPassers(candidates);
    return dynamic_cast<TDevice*>(TopmostAt(candidates, x, y));
}

void TGame::MouseMove(int px, int py) {
    px = std::clamp(px, 0, kScreenWidth);
    mouseX = px;
    mouseY = py;
    OnPointerMoved(px, py);
}

void TGame::MouseDrag(int px, int py) {
    dragX = px;
    dragY = py;
    dragged = true;
    OnPointerMoved(px, py);
}

void TGame::MouseDown(int px, int py, int button) {
    // Clicks while the floor is being cleared go to the closing-time box.
    if (clearingMode) {
        ClearingClick(px, py);
        return;
    }
    if (goalsReached || bannerRunning)
        return;
    if (button > 0 && button != kMiddleButton) {
        if (!MouseDownLeft(px, py, button))
            return;
    } else if (button < 0) {
        MouseDownRight(px, py);
    }
    if (handMode == 'n') {
        dragX = mouseX;
        dragY = mouseY;
    }
    dragged = false;
    if (button == kMiddleButton)
        handMode = 'm';
    else if (button > 0)
        handMode = 'l';
    else if (button < 0)
        handMode = 'r';
}

bool TGame::MouseDownLeft(int x, int y, int button) {
    TDevice* obj = FindObjectAt(x, y);
    const char heldBefore = GetHandObjectKind(heldItemId);
    if (heldBefore == 'c') {
        if (SendsPlateHome(obj, x, y))
            return true;
        // The plate's empty home and its send-home zones reach over the
        // first order's customer: a click that treats a customer there is
        // none of theirs.
        const bool home = (bonuses && obj == bonuses->GetCandies()) || dynamic_cast<TBonuses_manager::sZones*>(obj);
        if (home && !CandyTakersAt(x, y, nullptr).empty())
            obj = nullptr;
    }
    if (obj) {
        dragX = downX = x;
        dragY = downY = y;
        // An order treats its own customer in its handler: the customers
        // under the point after it skip that one.
        const Client* treated = heldBefore == 'c' ? OrderClient(obj) : nullptr;
        if (!obj->busy)
            obj->OnMouseDown();
        else if (auto* maker = dynamic_cast<SingleFoodMaker*>(obj))
            maker->ClickButtonAt(x, y); // orders may be queued while it works
        // The task board's window takes the press and its release: the
        // floor holds no button and the hand keeps what it carries.
        if (dynamic_cast<Task_UI_tablo*>(obj))
            return false;
        auto* item = dynamic_cast<HandObject*>(obj);
        if (item && item->id == heldItemId)
            TakeItemFromHolder(item->id);
        ChooseTarget(obj);
        upgrade->OpenUpgradeMode();
        // The click that took the plate made it the target: it treats
        // nobody, nor does the one that sent it home.
        if (targetDevice != dynamic_cast<Bonus_candies*>(obj))
            GiveCandiesAt(x, y, treated);
    } else {
        upgrade->OpenUpgradeMode();
        // A double click comes as its two presses and then its own event,
        // which gives no third candy.
        if (button == 1)
            GiveCandiesAt(x, y, nullptr);
        const char held = GetHandObjectKind(heldItemId);
        if (held == 'p')
            SendHandObjectToDevice(targetDevice);
        else if (held == 'f')
            ClearMakerTakenMarks();
    }
    cursorReady = false;
    const char held = GetHandObjectKind(heldItemId);
    if (held == 'f') {
        // A dish the hand still holds was turned down: a device says so
        // with the food's sound. The sauce bottle and the microwave turn a
        // dish down quietly (one of theirs is busy or holds one already);
        // a single food is never theirs and sounds.
        if (!dynamic_cast<HandObject*>(obj) && (!IsCounterBonus(obj) || HeldIsSingleFood()))
            ClearMakerTakenMarks();
    } else if (held == 'p' && heldBefore == 'p' && !dynamic_cast<Staff*>(obj) && !dynamic_cast<Bonus_clown*>(obj)) {
        // A click that no device took sends the staff member back; a click
        // on a worker has picked it up or sent the held one back already,
        // and the clown keeps the worker in the hand that it refuses (the
        // heroine) or has just given up.
        SendHandObjectToDevice(targetDevice);
    }
    return true;
}

bool TGame::HeldIsSingleFood() const {
    const HandObject* held = FindHandObject(heldItemId);
    return held && held->IsSingleFood();
}

bool TGame::IsCounterBonus(const TDevice* obj) const {
    return obj && bonuses && (obj == bonuses->GetSauce() || obj == bonuses->GetMicrowave());
}

// With the candies plate in the hand a click treats every customer under
// it (the customer of a clicked order, and each one waiting or dancing in
// its place whose figure or mood bubble holds the point) and goes on as
// any click. A click that would treat nobody sends the plate home and
// ends there, unless it lands on the plate or its zones, whose own
// handlers send it.
bool TGame::SendsPlateHome(TDevice* obj, int x, int y) {
    Bonus_candies* plate = bonuses ? bonuses->GetCandies() : nullptr;
    if (!plate || OrderClient(obj) || !CandyTakersAt(x, y, nullptr).empty())
        return false;
    if (obj == plate || dynamic_cast<TBonuses_manager::sZones*>(obj))
        return false;
    plate->ReturnPlate();
    return true;
}

Client* TGame::OrderClient(TDevice* obj) const {
    auto* order = dynamic_cast<Client_Article*>(obj);
    return order && clients ? clients->GetClientById(order->clientId) : nullptr;
}

std::vector<Client*> TGame::CandyTakersAt(int x, int y, const Client* skip) const {
    std::vector<Client*> takers;
    if (!clients)
        return takers;
    const auto holds = [x, y](const Rect& r) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };
    for (Client* client : clients->clients) {
        if (!client || client == skip || client->walking ||
            !(client->IsInState(Client::kAtOrder) || client->IsInState(Client::kDancing)))
            continue;
        if (holds(client->BodyRect()) || holds(client->MoodZone()))
            takers.push_back(client);
    }
    return takers;
}

void TGame::GiveCandiesAt(int x, int y, const Client* skip) {
    // The last candy sends the plate home: the customers after it get none.
    for (Client* client : CandyTakersAt(x, y, skip)) {
        if (GetHandObjectKind(heldItemId) != 'c')
            break;
        client->TakeCandy();
    }
}

// The device a later action goes to, by what was clicked.
void TGame::ChooseTarget(TDevice* obj) {
    if (dynamic_cast<HandObject*>(obj))
        return;
    // A worker just picked up (or a click on another one while a worker is
    // in the hand) makes the worker's own device the place it goes back to.
    if (auto* member = dynamic_cast<Staff*>(obj)) {
        const Staff* selected = staff ? staff->heldStaff : nullptr;
        if (selected && (IsHoldingStaff() ? selected == member : true))
            targetDevice = member->device;
        return;
    }
    if (auto* plate = dynamic_cast<Bonus_candies*>(obj)) {
        if (GetHandObjectKind(heldItemId) == 'c')
            targetDevice = plate;
        return;
    }
    // The clown becomes the place a worker in the hand goes back to when
    // it would take him: a worker it has just given up goes back there,
    // the heroine it never takes goes back to her own device.
    if (auto* clown = dynamic_cast<Bonus_clown*>(obj)) {
        if (clown->CanPost())
            targetDevice = clown;
        return;
    }
    const bool emptyHand = heldItemId == -1;
    int slot = -1;
    Device_manager* manager = FindDeviceManager(obj, &slot);
    if (obj == centerTable || IsCounterBonus(obj) || (manager && manager == articles)) {
        if (emptyHand)
            targetDevice = obj;
        return;
    }
    if (!manager)
        return;
    switch (manager->GetType()) {
    case Device_manager::kStoves:
        if (!obj->busy && emptyHand)
            targetDevice = obj;
        else if (obj->busy && !IsTutorialActive())
            manager->QueueOrder(slot);
        break;
    case Device_manager::kFoodUpgrades:
    case Device_manager::kSingleFoodMakers:
        if (!obj->busy && obj->heldItem == -1 && emptyHand)
            targetDevice = obj;
        break;
    default:
        break;
    }
}

void TGame::MouseDownRight(int x, int y) {
    upgrade->OpenUpgradeMode();
    const char held = GetHandObjectKind(heldItemId);
    if (held == 'p') {
        SendHandObjectToDevice(targetDevice);
        return;
    }
    if (held == 'f') {
        if (HandObject* item = FindHandObject(heldItemId))
            item->ServeToFreeOrderTable();
        return;
    }
    if (held == 'c') {
        if (Bonus_candies* plate = bonuses ? bonuses->GetCandies() : nullptr)
            plate->ReturnPlate();
        return;
    }
    if (held != 'N')
        return;
    RightClickEmptyHand(x, y);
}

// With an empty hand a right click serves the dish clicked, throws away
// one lying on an order table, or cancels the orders queued at the device
// clicked; anywhere else every device's queue is emptied.
void TGame::RightClickEmptyHand(int x, int y) {
    TDevice* obj = FindObjectAt(x, y);
    if (auto* item = dynamic_cast<HandObject*>(obj)) {
        TDevice* holder = HandObject::FindHolder(item->id);
        Device_manager* manager = FindDeviceManager(holder);
        const int holderType = manager ? manager->GetType() : -1;
        if (holder && holder->busy && holderType != Device_manager::kStoves &&
            holderType != Device_manager::kSingleFoodMakers)
            return;
        if (holder && !holder->busy && manager && manager == articles) {
            DiscardItem(item, obj);
            return;
        }
        if (!articles || !articles->FindEmptyArticle()) {
            if (soundPlayer)
                soundPlayer->PlaySound(SFX_Money_not_enough, true);
            return;
        }
        item->OnMouseDown();
        TakeItemFromHolder(item->id);
        if (HandObject* carried = FindHandObject(heldItemId))
            carried->ServeToFreeOrderTable();
        return;
    }
    if (auto* zone = dynamic_cast<SingleFoodMaker_Manager::sZones*>(obj)) {
        zone->CancelQueuedOrders();
        return;
    }
    int slot = -1;
    Device_manager* manager = FindDeviceManager(obj, &slot);
    if (manager && manager != articles &&
        (manager->GetType() == Device_manager::kStoves || manager->GetType() == Device_manager::kSingleFoodMakers)) {
        manager->CancelQueuedOrders(slot);
        return;
    }
    ClearDeviceTicks();
}

void TGame::DiscardItem(HandObject* item, TDevice*) {
    if (!recycler)
        return;
    carryOriginX = static_cast<float>(PointerX());
    carryOriginY = static_cast<float>(PointerY());
    item->unplaced = false;
    heldItemId = item->id;
    SendHandObjectToDevice(recycler);
    item->OnMouseDown();
    TakeItemFromHolder(item->id);
    // The flight only shows the throw: the bin takes the item at once.
    heldItemId = item->id;
    recycler->DiscardHeldItem();
    if (item->itemKind == 'f' && particles)
        particles->SetEffectValueMax(item->effectKey);
}

void TGame::ClearingClick(int x, int y) {
    if (!box)
        return;
    TDevice* obj = FindObjectAt(x, y);
    const bool fromHand = GetHandObjectKind(heldItemId) == 'f';
    HandObject* item = fromHand ? FindHandObject(heldItemId) : nullptr;
    if (!fromHand && heldItemId == -1)
        if (auto* clicked = dynamic_cast<HandObject*>(obj); clicked && clicked->itemKind == 'f')
            item = clicked;
    if (!item)
        return;
    carryOriginX = static_cast<float>(PointerX());
    carryOriginY = static_cast<float>(PointerY());
    item->unplaced = false;
    heldItemId = item->id;
    SendHandObjectToDevice(box);
    item->OnMouseDown();
    TakeItemFromHolder(item->id);
    item->x = fromHand ? 0.0f : static_cast<float>(mouseX);
    item->y = fromHand ? 0.0f : static_cast<float>(mouseY);
    ++clearedCount;
    StopHandObjectEffect(item->id);
    heldItemId = -1;
    targetDevice = nullptr;
    // The box keeps nothing: the item is gone once its flight lands.
    item->SetUsed();
}

// A dish dropped more than 40 pixels from where it was pressed onto a
// device that holds nothing is a click on that device.
void TGame::MouseUp(int px, int py, int button) {
    const char held = GetHandObjectKind(heldItemId);
    if (button > 0 && held == 'f') {
        TDevice* r = FindObjectAt(px, py);
        const bool far = std::abs(px - downX) > kDropDistance || std::abs(py - downY) > kDropDistance;
        if (far && dragged && r && r->heldItem == -1)
            MouseDown(px, py, button);
    } else if (button > 0 && held == 'p' && cursorReady && targetDevice) {
        TDevice* r = FindObjectAt(px, py);
        if (r && r != targetDevice && dragged && r->pickable && r->deviceIndex != targetDevice->deviceIndex)
            r->OnMouseDown();
    }
    if (handMode != 'n') {
        mouseX = dragX;
        mouseY = dragY;
    }
    handMode = 'n';
    cursorDelayCounter = 0;
    dragged = false;
    RefreshObjectList();
}

void TGame::OnPointerMoved(int x, int y) {
    if (goalsReached || bannerRunning)
        return;
    if (bonuses)
        bonuses->ResetClownHighlight();
    for (Object* object : objectList) {
        if (!object->pickable)
            continue;
        object->highlighted = false;
        if (auto* device = dynamic_cast<TDevice*>(object))
            device->itemHover = false;
    }
    auto* hit = dynamic_cast<TDevice*>(TopmostAt(objectList, x, y));
    // While a tutorial step shows only the things it points at answer.
    if (TutorialStepShows())
        hit = TutorialTargetAt(x, y);
    hoverDevice = nullptr;
    // The bin's lid closes again once nothing hovers over it.
    if (recycler && !recycler->animating)
        recycler->frame = 0;
    for (Device_manager* manager : deviceManager->GetManagers())
        if (manager->GetType() == Device_manager::kSingleFoodMakers)
            manager->ClearButtonPresses();
    if (!hit) {
        if (uiBar)
            uiBar->ClearHover();
        upgrade->CloseUpgradeMode();
        if (clients)
            clients->HideMoodHighlight();
        return;
    }
    hit->OnMouseOver();
    // Over the counter's bonuses and the centre table the customers'
    // alternative faces stay as they are.
    if (!IsCounterBonus(hit) && hit != centerTable) {
        upgrade->CloseUpgradeMode();
        if (clients)
            clients->HideMoodHighlight();
    }
    if (uiBar && !dynamic_cast<UI_folder_manager::sUI_folder*>(hit))
        uiBar->ClearHover();
}

void TGame::ResumePlay() {
    if (widget && widget->widgetManager)
        widget->widgetManager->SetFocus(widget);
    stopped = stopped2 = false;
}
