/*
 * Answers what the kitchen offers and who works where by walking two lists: the managers made
 * through CreateManager and the staff of each manager. The three root queries go through
 * ShownValues, which asks the listed managers of the wanted type for their values and merges them.
 * Work sounds are handled as a pair: LoadWorkSound fills a sample number for the level, and
 * ReleaseWorkSound must get that same number back at its end.
 */
#include "game/devices/Device_manager.h"

#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TDevice.h"
#include "game/floor/TGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>

namespace Quill {

Device_manager::~Device_manager() {
    for (Staff* member : staff)
        delete member;
}

Device_manager* Device_manager::CreateManager(int32_t managerType) {
    if (managerType != kStoves && managerType != kSingleFoodMakers && managerType != kFoodUpgrades)
        return managers.empty() ? nullptr : managers.back();
    // The casts give the conditional operator a common pointer type; the last branch converts to
    // it by itself.
    Device_manager* made = managerType == kStoves         ? static_cast<Device_manager*>(new Stove_manager())
                           : managerType == kFoodUpgrades ? static_cast<Device_manager*>(new FoodUpgrade_manager())
                                                          : new SingleFoodMaker_Manager();
    made->type = managerType;
    managers.push_back(made);
    return made;
}

Staff* Device_manager::FindStaffAtDevice(const TDevice* device) const {
    for (Staff* member : staff)
        if (member->device == device)
            return member;
    return nullptr;
}

// The first member assigned to the device settles the answer; without a running game nobody counts
// as held.
bool Device_manager::DeviceHasStaff(const TDevice* device, bool anyStaff) const {
    const TGame* game = TInstances::Get()->game;
    const Staff* held = game && game->staff ? game->staff->heldStaff : nullptr;
    for (const Staff* member : staff)
        if (member->device == device)
            return anyStaff || member != held;
    return false;
}

// Two stove managers adding 2, 0 and 0, 3 give 2, 0, 3: managers in the order made, and a repeated
// value dropped.
std::vector<int32_t> Device_manager::ShownValues(int32_t managerType) const {
    std::vector<int32_t> result, values;
    for (const Device_manager* manager : managers) {
        if (manager->type != managerType)
            continue;
        values.clear();
        manager->AppendShownValues(values);
        for (int32_t value : values)
            if (std::find(result.begin(), result.end(), value) == result.end())
                result.push_back(value);
    }
    return result;
}

std::vector<int32_t> Device_manager::GetStoveFoods() const {
    return ShownValues(kStoves);
}

std::vector<int32_t> Device_manager::GetBoughtFoodUpgrades() const {
    return ShownValues(kFoodUpgrades);
}

std::vector<int32_t> Device_manager::GetSingleFoods() const {
    return ShownValues(kSingleFoodMakers);
}

TDevice* Device_manager::FindItemHolder(int32_t itemId) const {
    TDevice* holder = nullptr;
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (TDevice* device = GetDevice(slot); device && device->HoldsItem(itemId))
            holder = device;
    return holder;
}

// Leaves sample as the caller set it when no record has the id or the application is not a
// GameApp, so it needs to hold -1 beforehand for ReleaseWorkSound to skip it.
void Device_manager::LoadWorkSound(int& sample, int32_t soundId) {
    if (auto* app = dynamic_cast<GameApp*>(GetApp()))
        for (const SoundRecord& record : app->GetSoundTable())
            if (record.id == soundId)
                app->LoadSoundRecord(sample, record);
}

void Device_manager::ReleaseWorkSound(int sample) {
    if (sample == -1)
        return;
    // Stopping comes before the release, as the loop may still be playing the sample that is about
    // to go.
    if (TSoundPlayer* sounds = TInstances::Get()->game ? TInstances::Get()->soundPlayer : nullptr)
        sounds->StopSound(sample);
    if (QuillAppBase* app = GetApp())
        app->GetSoundManager()->ReleaseSample(sample);
}

} // namespace Quill
