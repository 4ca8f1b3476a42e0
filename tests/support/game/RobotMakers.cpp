// The robot at the single-food makers (drinks, desserts, sides): what a
// waiting customer wants beside the main dish is ordered at its maker's
// button, taken from the maker's slot once a worker has made it and put on
// a free order table, from where the counter hands it over.
#include "support/game/Robot.h"

#include "game/customers/Article.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "support/game/PointerPlay.h"
#include "support/game/RobotFloor.h"

#include <algorithm>

namespace gametest {

namespace {

constexpr int kFirstExtraType = 100;

bool IsExtra(int itemType) {
    return itemType >= kFirstExtraType;
}

// Takes one wish for that extra off the list; false when none was there.
bool Cover(std::vector<int>& wanted, int type) {
    const auto it = std::find(wanted.begin(), wanted.end(), type);
    if (it == wanted.end())
        return false;
    wanted.erase(it);
    return true;
}

// A maker's queue holds one order per button: a second customer wanting
// the same extra waits for the first one made.
bool Queued(const Quill::SingleFoodMaker& maker, int variant) {
    const Quill::SingleFoodMaker_Manager& owner = *maker.manager;
    for (size_t p = 0; p < owner.queueMakers.size() && p < owner.queueVariants.size(); ++p)
        if (owner.queueMakers[p] == maker.deviceIndex && owner.queueVariants[p] == variant)
            return true;
    return false;
}

} // namespace

std::vector<Quill::SingleFoodMaker*> Robot::Makers(TGame& scene) const {
    std::vector<Quill::SingleFoodMaker*> makers;
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2})
        if (auto* owner = dynamic_cast<Quill::SingleFoodMaker_Manager*>(manager))
            for (Quill::SingleFoodMaker* maker : owner->makers)
                if (maker && maker->pickable)
                    makers.push_back(maker);
    return makers;
}

// The extras the customers at the counter wait for, less those already on
// an order table: what lies there covers one wish each.
std::vector<int> Robot::UnservedExtras(TGame& scene) const {
    std::vector<int> wanted;
    for (const Quill::Client_Article* order : scene.articles->orders)
        if (Attended(*order) && !order->carrier)
            wanted.insert(wanted.end(), order->extras.begin(), order->extras.end());
    for (const Quill::Article* table : scene.articles->tables)
        if (const Quill::HandObject* item = scene.FindHandObject(table->heldItem))
            Cover(wanted, item->itemType);
    return wanted;
}

std::vector<int> Robot::MissingExtras(TGame& scene) const {
    // What is in the hand, in a maker's slot, being made or waiting in a
    // maker's queue covers one wish each too.
    std::vector<int> wanted = UnservedExtras(scene);
    if (const Quill::HandObject* held = scene.FindHandObject(scene.heldItemId))
        Cover(wanted, held->itemType);
    for (Quill::SingleFoodMaker* maker : Makers(scene)) {
        for (int id : maker->slots)
            if (const Quill::HandObject* item = scene.FindHandObject(id))
                Cover(wanted, item->itemType);
        if (maker->busy && maker->order >= 0)
            Cover(wanted, kFirstExtraType + maker->order);
        const Quill::SingleFoodMaker_Manager& owner = *maker->manager;
        for (size_t p = 0; p < owner.queueMakers.size() && p < owner.queueVariants.size(); ++p)
            if (owner.queueMakers[p] == maker->deviceIndex)
                Cover(wanted, maker->ItemType(owner.queueVariants[p]));
    }
    return wanted;
}

bool Robot::UseMakers(TGame& scene) {
    return TakeExtra(scene) || OrderExtra(scene) || CookToMakers(scene) || StaffMakers(scene);
}

// With extras to make and nobody at the makers, a worker the kitchen can
// spare goes there: an idle one at the topping stations, or a cook when
// another one stays at the stoves. The counter keeps its worker.
bool Robot::CookToMakers(TGame& scene) {
    if (scene.heldItemId != -1)
        return false;
    const std::vector<Quill::SingleFoodMaker*> makers = Makers(scene);
    if (makers.empty())
        return false;
    const Quill::SingleFoodMaker_Manager& owner = *makers.front()->manager;
    if (!owner.staff.empty() || (MissingExtras(scene).empty() && owner.queueMakers.empty()))
        return false;
    std::vector<Quill::Staff*> spare;
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2}) {
        if (dynamic_cast<Quill::FoodUpgrade_manager*>(manager))
            spare.insert(spare.end(), manager->staff.begin(), manager->staff.end());
        else if (auto* stoves = dynamic_cast<Quill::Stove_manager*>(manager); stoves && stoves->staff.size() >= 2)
            spare.insert(spare.end(), stoves->staff.begin(), stoves->staff.end());
    }
    // A helper rather than the heroine, whom the other rules move about.
    std::stable_partition(spare.begin(), spare.end(), [](const Quill::Staff* c) { return c && !c->isHero; });
    for (Quill::Staff* member : spare) {
        if (!member || member->working || member->IsWalking() || member->waiting || !member->pickable)
            continue;
        int x = 0, y = 0;
        for (Quill::SingleFoodMaker* maker : makers)
            if (VisiblePoint(scene, *maker, &x, &y))
                return PickUpStaff(scene, *member, *maker);
    }
    return false;
}

bool Robot::LastCook(TGame& scene, const Quill::Staff& member) const {
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2})
        if (auto* stoves = dynamic_cast<Quill::Stove_manager*>(manager))
            return stoves->staff.size() == 1 && stoves->staff.front() == &member;
    return false;
}

// With nobody at the makers and extras to make, the heroine goes there
// from wherever she stands idle and is not needed: from the counter when no
// dish waits there for its customer, from the stoves when nothing is left
// to cook or another cook stays.
bool Robot::StaffMakers(TGame& scene) {
    if (scene.heldItemId != -1)
        return false;
    std::vector<Quill::SingleFoodMaker*> makers = Makers(scene);
    if (makers.empty())
        return false;
    const Quill::SingleFoodMaker_Manager& owner = *makers.front()->manager;
    if (!owner.staff.empty() || (MissingExtras(scene).empty() && owner.queueMakers.empty()))
        return false;
    Quill::Staff* heroine = Heroine(scene);
    if (!heroine || !Idle(*heroine))
        return false;
    const auto& counter = scene.articles->staff;
    if (std::find(counter.begin(), counter.end(), heroine) != counter.end()) {
        if (counter.size() == 1)
            for (const Quill::Client_Article* order : scene.articles->orders)
                if (Attended(*order) &&
                    scene.articles->FindTableForOrder(order->mainDish, order->upgrades, order->extras,
                                                      order->wantsHeated, order->wantsSauce))
                    return false;
    } else if (Quill::Stove_manager* stoves = Stoves(scene);
               stoves && LastCook(scene, *heroine) && (!stoves->orderQueue.empty() || !UncookedWishes(scene).empty())) {
        return false;
    }
    int x = 0, y = 0;
    for (Quill::SingleFoodMaker* maker : makers)
        if (VisiblePoint(scene, *maker, &x, &y))
            return PickUpStaff(scene, *heroine, *maker);
    return false;
}

// An extra in the hand that a customer waits for goes to a free order
// table; any other is left to the dish rules (kept or thrown away).
bool Robot::CarryExtra(TGame& scene) {
    const Quill::HandObject* held = scene.FindHandObject(scene.heldItemId);
    if (!held || held->itemKind != 'f' || !IsExtra(held->itemType))
        return false;
    bool awaited = false;
    for (const Quill::Client_Article* order : scene.articles->orders)
        awaited =
            awaited || (Attended(*order) && !order->carrier &&
                        std::find(order->extras.begin(), order->extras.end(), held->itemType) != order->extras.end());
    if (!awaited)
        return false;
    for (Quill::Article* table : scene.articles->tables)
        if (TakesADish(*table) && ClickObject(scene, *table))
            return true;
    return false; // every order table is taken: the extra waits in the hand
}

// A made extra that a customer waits for is taken from its slot when an
// order table is free to put it on.
bool Robot::TakeExtra(TGame& scene) {
    if (scene.heldItemId != -1 || !scene.carryTargetX.empty() || !OrderTableFree(scene))
        return false;
    const std::vector<int> wanted = UnservedExtras(scene);
    for (Quill::SingleFoodMaker* maker : Makers(scene))
        for (int id : maker->slots) {
            const Quill::HandObject* item = scene.FindHandObject(id);
            if (!item || std::find(wanted.begin(), wanted.end(), item->itemType) == wanted.end())
                continue;
            // A click not made (something came over the extra while the
            // pointer was on its way) is tried again at the next step.
            if (ClickObject(scene, *item) && (!clicked || scene.heldItemId == id))
                return true;
            failure = "a made extra cannot be taken from its maker: " +
                      (item->pickable ? WhyNotOnFloor(scene, *item, CentreX(*item), CentreY(*item))
                                      : std::string("it does not take the pointer")) +
                      "; " + FloorState(scene);
            return false;
        }
    return false;
}

// A missing extra is ordered with a click on its button on the maker.
bool Robot::OrderExtra(TGame& scene) {
    if (scene.heldItemId != -1)
        return false;
    for (int type : MissingExtras(scene))
        for (Quill::SingleFoodMaker* maker : Makers(scene)) {
            const int variant = type - maker->ItemType(0);
            if (variant < 0 || variant >= Quill::SingleFoodMaker::kVariants || maker->slots[size_t(variant)] != -1 ||
                Queued(*maker, variant))
                continue;
            const auto& button = *maker->buttons[size_t(variant)];
            const int x = int(button.x) + button.frameDx + button.frameWidth / 2;
            const int y = int(button.y) + button.frameDy + button.frameHeight / 2;
            if (ClickFloor(scene, *maker, x, y, button.frameWidth, button.frameHeight))
                return true;
        }
    return false;
}

} // namespace gametest
