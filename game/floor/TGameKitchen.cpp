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
    if ((kind != 's' && kind != 'f') || !deviceManager || !settings)
        return 0;
    const int managerType = kind == 's' ? Device_manager::kStoves : Device_manager::kFoodUpgrades;
    const std::vector<int32_t>& prices = kind == 's' ? settings->upgradeStoveCosts : settings->upgradeFoodUpgCosts;
    // A slot whose device is not on the floor is at level 0: its price is
    // that of a new device.
    for (Device_manager* manager : deviceManager->GetManagers()) {
        if (manager->GetType() != managerType)
            continue;
        const TDevice* device = manager->GetDevice(index);
        return PriceAt(prices, device ? device->level : 0);
    }
    return 0;
}

