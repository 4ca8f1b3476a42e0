// The robot and the level's cook goals: a goal counts a dish as it leaves
// the stove, whoever eats it, so a player who reads the goal board keeps
// that dish's stove cooking past the orders until the count is met.
#include "support/game/Robot.h"

#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "support/game/RobotFloor.h"

#include <algorithm>
#include <string>

namespace gametest {

namespace {

// A goal's first five code characters against a fresh portion of the
// stove's dish: two digits of the dish's number, then no topping; a '5'
// in the goal matches anything.
bool CountsFreshDish(const std::string& goal, int dishType) {
    const int number = dishType + 1;
    const std::string code{char('0' + number / 10), char('0' + number % 10), '0', '0', '0'};
    if (goal.size() < code.size())
        return false;
    for (size_t k = 0; k < code.size(); ++k)
        if (goal[k] != code[k] && goal[k] != '5')
            return false;
    return true;
}

// What the goal of that counter still asks for; 0 when it is met.
int StillWanted(TGame& scene, const int32_t* counter) {
    const Quill::Tasks_manager* tasks = scene.tasks;
    for (size_t i = 0; tasks && i < tasks->Count(); ++i)
        if (tasks->currents[i] == counter && tasks->Kind(i) == 'f' && !tasks->IsDone(i))
            return std::max(0, tasks->Target(i) - tasks->Current(i));
    return 0;
}

} // namespace

bool Robot::CookForGoals(TGame& scene, bool makeRoom) {
    Quill::Stove_manager* stoves = Stoves(scene);
    if (!stoves || scene.heldItemId != -1 || !scene.carryTargetX.empty())
        return false;
    for (const auto& [goal, counter] : scene.cookedCounters) {
        const int wanted = StillWanted(scene, counter);
        for (Quill::Stove* stove : stoves->stoves) {
            if (!stove || !stove->pickable || !CountsFreshDish(goal, stove->foodType))
                continue;
            const int queued = int(std::count_if(stoves->orderQueue.begin(), stoves->orderQueue.end(),
                                                 [&](int32_t slot) { return stoves->GetStove(slot) == stove; }));
            const int onTheWay = queued + (stove->busy || stove->worker ? 1 : 0);
            if (wanted <= onTheWay || onTheWay > 0)
                continue;
            if (StartStove(scene, *stove))
                return true;
            if (!makeRoom)
                continue;
            // Full plates: a portion nobody waits for goes to the centre
            // table or the bin, and the stove cooks on.
            for (int id : stove->plateItems)
                if (const Quill::HandObject* item = scene.FindHandObject(id);
                    item && item->pickable && NextStation(scene, *item) == kNobodyWaits && ClickObject(scene, *item) &&
                    scene.heldItemId == id)
                    return true;
        }
    }
    return false;
}

} // namespace gametest
