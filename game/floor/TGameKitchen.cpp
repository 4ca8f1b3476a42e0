#include "game/floor/TGame.h"

#include "game/devices/Device_manager.h"
#include "game/settings/TXML_params.h"

#include <algorithm>

using namespace Quill;

namespace {

// Entry L of a price list, L being the device's level; a level past the
// list takes its last price.
int PriceAt(const std::vector<int32_t>& prices, int level) {
    if (prices.empty())
        return 0;
    return prices[size_t(std::clamp(level, 0, int(prices.size()) - 1))];
}

} // namespace

int TGame::GetUpgradePrice(char kind, int index) const {
    if (kind != 's' || !deviceManager || !settings)
        return 0;
    // A slot whose stove is not on the floor is at level 0: its price is
    // that of a new stove.
    for (Device_manager* manager : deviceManager->GetManagers()) {
        if (manager->GetType() != Device_manager::kStoves)
            continue;
        const TDevice* stove = manager->GetDevice(index);
        return PriceAt(settings->upgradeStoveCosts, stove ? stove->level : 0);
    }
    return 0;
}

