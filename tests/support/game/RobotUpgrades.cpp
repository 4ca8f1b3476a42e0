// The robot buying equipment during a level: a device the level offers for
// sale (a stove, a topping station, a maker) shows its purchase tab on the
// floor, and a click on the tab buys it from the till. A stove is one more
// dish at a time and is always worth its price; a topping station or a
// maker only when a goal asks for what it makes, since customers order from
// what the floor has and each one more is another thing to serve. Nothing
// is bought with money a money goal still needs.
#include "support/game/Robot.h"

#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gametest {

namespace {

// A goal's dish code asks for that topping: its character for the topping
// is '1' (a sell code has the dish number in its first two characters, a
// cook code in its first two as well, then one character per topping).
bool CodeWantsTopping(const std::string& code, int topping) {
    const size_t at = 2 + size_t(topping);
    return !code.empty() && code[0] != 's' && at < code.size() && code[at] == '1';
}

// A sell goal for a single food names its maker's kind: "s" then the kind
// from 1, then the variant.
bool CodeWantsMakerKind(const std::string& code, int foodKind) {
    return code.size() >= 3 && code[0] == 's' && code[1] - '1' == foodKind;
}

// Purchases show in the robot's trace (QUILL_ROBOT_TRACE=1) with the till.
void TracePurchase(const GameDriver& game, const std::string& what) {
    static const bool on = std::getenv("QUILL_ROBOT_TRACE") != nullptr;
    if (on)
        std::fprintf(stderr, "robot %7d: %s\n", game.Tick(), what.c_str());
}

} // namespace

int Robot::MoneyStillWanted(TGame& scene) const {
    int wanted = 0;
    for (size_t i = 0; scene.tasks && i < scene.tasks->Count(); ++i)
        if (scene.tasks->Kind(i) == 'm' && !scene.tasks->IsDone(i))
            wanted = std::max(wanted, scene.tasks->Target(i));
    return wanted;
}

bool Robot::GoalWants(TGame& scene, char device, int which) const {
    for (const auto* counters : {&scene.soldCounters, &scene.cookedCounters})
        for (const auto& [code, counter] : *counters) {
            (void)counter;
            if ((device == 'f' && CodeWantsTopping(code, which)) || (device == 'i' && CodeWantsMakerKind(code, which)))
                return true;
        }
    return false;
}

bool Robot::BuyTab(TGame& scene, Quill::TDevice& tab, bool affordable, int price, const char* what) {
    if (!affordable || !tab.pickable || scene.money - price < MoneyStillWanted(scene))
        return false;
    int x = 0, y = 0;
    if (!VisiblePoint(scene, tab, &x, &y))
        return false;
    TracePurchase(game, std::string("buy ") + what + " " + std::to_string(tab.deviceIndex) + " for " +
                            std::to_string(price) + " with " + std::to_string(scene.money) + " in the till");
    const int before = scene.money;
    ClickFloor(scene, tab, x, y);
    // A tab the till could pay for that takes no money when clicked is a
    // fault of the floor.
    if (clicked && scene.money == before)
        failure = std::string("a click on the purchase tab of ") + what + " " + std::to_string(tab.deviceIndex) +
                  " bought nothing; " + FloorState(scene);
    return true;
}

bool Robot::BuyUpgrades(TGame& scene) {
    if (scene.heldItemId != -1 || scene.goalsReached)
        return false;
    for (Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2}) {
        if (auto* stoves = dynamic_cast<Quill::Stove_manager*>(manager)) {
            for (auto* tab : stoves->purchaseButtons) {
                const Quill::Stove* stove = stoves->GetStove(tab->deviceIndex);
                if (stove && stove->offered &&
                    BuyTab(scene, *tab, tab->affordable, scene.GetUpgradePrice('s', tab->deviceIndex), "stove"))
                    return true;
            }
        } else if (auto* stations = dynamic_cast<Quill::FoodUpgrade_manager*>(manager)) {
            for (auto* tab : stations->purchaseButtons) {
                const Quill::FoodUpgrade* station = stations->GetStation(tab->deviceIndex);
                if (station && station->offered && GoalWants(scene, 'f', tab->deviceIndex) &&
                    BuyTab(scene, *tab, tab->affordable, scene.GetUpgradePrice('f', tab->deviceIndex),
                           "topping station"))
                    return true;
            }
        } else if (auto* makers = dynamic_cast<Quill::SingleFoodMaker_Manager*>(manager)) {
            for (auto* tab : makers->purchaseButtons) {
                const Quill::SingleFoodMaker* maker = makers->GetMaker(tab->deviceIndex);
                if (maker && maker->offered && GoalWants(scene, 'i', maker->foodKind) &&
                    BuyTab(scene, *tab, tab->affordable, scene.GetUpgradePrice('i', tab->deviceIndex), "maker"))
                    return true;
            }
        }
    }
    return false;
}

} // namespace gametest
