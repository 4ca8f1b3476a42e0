// The robot at the topping stations, the sauce bottle and the microwave: a
// dish finished there whose customer went stays on the device and keeps
// every later dish from it; a player lifts it off (to the centre table, or
// the bin when that is taken) as soon as a waiting order asks for what the
// device adds.
#include "support/game/Robot.h"

#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/FoodUpgrade.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"

#include <algorithm>

namespace gametest {

namespace {

// Whether the order asks for what the station adds.
bool AsksFor(const Quill::Client_Article& order, int station, int sauceStation, int microwaveStation) {
    if (station == sauceStation)
        return order.wantsSauce;
    if (station == microwaveStation)
        return order.wantsHeated;
    return std::find(order.upgrades.begin(), order.upgrades.end(), station) != order.upgrades.end();
}

} // namespace

bool Robot::ClearStation(TGame& scene) {
    if (scene.heldItemId != -1 || !scene.carryTargetX.empty())
        return false;
    for (int station = 0; station <= kMicrowaveStation; ++station) {
        if (!StationDone(scene, station))
            continue;
        const Quill::HandObject* item = scene.FindHandObject(StationDevice(scene, station)->heldItem);
        if (!item || !item->pickable || NextStation(scene, *item) != kNobodyWaits)
            continue;
        const bool wanted =
            std::any_of(scene.articles->orders.begin(), scene.articles->orders.end(), [&](const auto* order) {
                return Attended(*order) && order->mainDish != -1 && !order->carrier &&
                       AsksFor(*order, station, kSauceStation, kMicrowaveStation);
            });
        const int id = item->id;
        if (wanted && ClickObject(scene, *item) && scene.heldItemId == id)
            return true;
    }
    return false;
}

} // namespace gametest
