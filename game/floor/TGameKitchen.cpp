#include "game/floor/TGame.h"

#include "game/devices/Device_manager.h"
#include "game/floor/Staff_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"

#include <algorithm>

using namespace Quill;


// 'a' the staff's next level; 's', 'i', 'f' the device at that slot of the
// first stove, single food maker or food-upgrade manager (a slot without
// a device is at level 0: the price of a new one); 't' 1-3 the walls,
// floor and tables designs of the story stage. A level past its price
// list costs 0.
int TGame::GetUpgradePrice(char kind, int index) const {
    if (!settings)
        return 0;
    if (kind == 'a')
        return staff && UpgradeListHas(settings->upgradeStaffCosts.size(), staff->level - 1, "Staff costs")
                   ? settings->upgradeStaffCosts[size_t(staff->level - 1)]
                   : 0;
    if (kind == 't') {
        Levels_Manager* levels = Levels_Manager::Get();
        if (index < 1 || index > 3)
            return 0;
        const std::vector<int32_t>& costs = index == 1   ? settings->mStageWallCosts
                                            : index == 2 ? settings->mStageFloorCosts
                                                         : settings->mStageTablesCosts;
        // Outside the story the first stage's prices hold.
        const int stage = levels->IsStory() ? levels->GetStageOfLevel(-1) - 1 : 0;
        return UpgradeListHas(costs.size(), stage, "Stages costs") ? costs[size_t(stage)] : 0;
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
        const int level = device ? device->level : 0;
        return UpgradeListHas(prices.size(), level, "device costs") ? prices[size_t(level)] : 0;
    }
    return 0;
}
