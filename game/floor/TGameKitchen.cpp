#include "game/floor/TGame.h"

#include "game/devices/Device_manager.h"
#include "game/floor/Staff_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"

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

// 'a' the staff's next level; 's', 'i', 'f' the device at that slot of the
// first stove, single food maker or food-upgrade manager (a slot without
// a device is at level 0: the price of a new one); 't' 1-3 the walls,
// floor and tables designs of the story stage.
int TGame::GetUpgradePrice(char kind, int index) const {
    if (!settings)
        return 0;
    if (kind == 'a')
        return staff ? PriceAt(settings->upgradeStaffCosts, staff->level - 1) : 0;
    if (kind == 't') {
        Levels_Manager* levels = Levels_Manager::Get();
        if (!levels->IsStory() || index < 1 || index > 3)
            return 0;
        const std::vector<int32_t>& costs = index == 1   ? settings->mStageWallCosts
                                            : index == 2 ? settings->mStageFloorCosts
                                                         : settings->mStageTablesCosts;
        const int stage = levels->GetStageOfLevel(-1) - 1;
        return stage >= 0 && size_t(stage) < costs.size() ? costs[size_t(stage)] : 0;
    }
    const int type = kind == 's'   ? Device_manager::kStoves
                     : kind == 'i' ? Device_manager::kSingleFoodMakers
                     : kind == 'f' ? Device_manager::kFoodUpgrades
                                   : -1;
    if (type == -1 || !deviceManager)
        return 0;
    const std::vector<int32_t>& prices = type == Device_manager::kStoves             ? settings->upgradeStoveCosts
                                         : type == Device_manager::kSingleFoodMakers ? settings->upgradeSingleMakerCosts
                                                                                     : settings->upgradeFoodUpgCosts;
    for (Device_manager* manager : deviceManager->GetManagers()) {
        if (manager->GetType() != type)
            continue;
        const TDevice* device = manager->GetDevice(index);
        return PriceAt(prices, device ? device->level : 0);
    }
    return 0;
}
