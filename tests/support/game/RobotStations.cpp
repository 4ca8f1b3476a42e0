// The robot at the topping stations: a topped dish whose customer went
// stays on its station and keeps every later dish from that topping; a
// player lifts it off (to the centre table, or the bin when that is taken)
// as soon as a waiting order asks for the topping.
#include "support/game/Robot.h"

#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/FoodUpgrade.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"

#include <algorithm>

namespace gametest {

bool Robot::ClearStation(TGame& scene) {
    if (scene.heldItemId != -1 || !scene.carryTargetX.empty())
        return false;
    for (int u = 0; u < 3; ++u) {
        Quill::FoodUpgrade* station = Station(scene, u);
        if (!station || station->busy || !station->IsAppliedToHeldItem())
            continue;
        const Quill::HandObject* item = scene.FindHandObject(station->heldItem);
        if (!item || !item->pickable || NextStation(scene, *item) != kNobodyWaits)
            continue;
        const bool toppingWanted =
            std::any_of(scene.articles->orders.begin(), scene.articles->orders.end(), [&](const auto* order) {
                return Attended(*order) && order->mainDish != -1 && !order->carrier &&
                       std::find(order->upgrades.begin(), order->upgrades.end(), u) != order->upgrades.end();
            });
        const int id = item->id;
        if (toppingWanted && ClickObject(scene, *item) && scene.heldItemId == id)
            return true;
    }
    return false;
}

} // namespace gametest
