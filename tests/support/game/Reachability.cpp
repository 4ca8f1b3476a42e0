/*
 * Gathers what the game has shown into one process-wide record of sets, which tests read back
 * later. Screens are added by name as they are reported, while a running level is sampled from its
 * scene. Because everything goes into sets, sampling the same level repeatedly adds nothing new.
 */
#include "support/game/Reachability.h"

#include "game/customers/Client.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/TGame.h"
#include "game/shell/Levels_Manager.h"

namespace gametest {

Reached& Reachability() {
    // Built on the first call and shared by every later one; nothing here empties it, so entries
    // from earlier tests in the process remain.
    static Reached reached;
    return reached;
}

std::string DeviceName(const char* kind, int type) {
    return std::string(kind) + " " + std::to_string(type);
}

void NoteScreenPushed(const std::wstring& name) {
    Reachability().screens.insert(name);
}

namespace {

// The devices of one kitchen place that stand on the floor for use; those
// only offered for sale (not yet pickable) do not count.
void NoteKitchen(const Quill::Device_manager* manager, std::set<std::string>& devices) {
    // The cast picks the kind of place. A null manager fails all three casts, so an empty place
    // adds nothing.
    if (const auto* stoves = dynamic_cast<const Quill::Stove_manager*>(manager)) {
        for (const Quill::Stove* stove : stoves->stoves)
            if (stove && stove->pickable)
                devices.insert(DeviceName("stove", stove->foodType));
    } else if (const auto* stations = dynamic_cast<const Quill::FoodUpgrade_manager*>(manager)) {
        for (const Quill::FoodUpgrade* station : stations->stations)
            if (station && station->pickable)
                devices.insert(DeviceName("station", station->upgradeKind));
    } else if (const auto* makers = dynamic_cast<const Quill::SingleFoodMaker_Manager*>(manager)) {
        for (const Quill::SingleFoodMaker* maker : makers->makers)
            if (maker && maker->pickable)
                devices.insert(DeviceName("maker", maker->foodKind));
    }
}

} // namespace

void NoteRunningLevel(const TGame& scene) {
    Reached& reached = Reachability();
    // The mode comes from the levels manager, not from the scene passed in.
    reached.modes.insert(Quill::Levels_Manager::Get()->GetMode());
    for (const Quill::Device_manager* manager : {scene.managerPos0, scene.managerPos1, scene.managerPos2})
        NoteKitchen(manager, reached.devices);
    if (scene.bonuses)
        for (const Quill::TBonuses_manager::sBonus* bonus : scene.bonuses->bonuses)
            if (bonus)
                reached.bonuses.insert(bonus->deviceIndex);
    // Only customers in the list at this moment are seen, so one who comes and goes between two
    // calls is not recorded.
    if (scene.clients)
        for (const Quill::Client* client : scene.clients->clients)
            if (client)
                reached.customerTypes.insert(client->type);
}

} // namespace gametest
