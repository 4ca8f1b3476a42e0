// The scene as the upgrade catalogue: what an upgrade costs, what level it
// is at, what it does now and after buying, what it is called; and the
// purchase window that shows one and applies it when bought.
#include "engine/system/KMiscTools.h"
#include "framework/util/StringUtil.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/TUpgrade_buy_window.h"
#include "game/floor/FloorText.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Stage.h"

using namespace Quill;

namespace {

// The registry is itself a manager that holds the others. The first one of the type wins, and null
// comes back for a missing registry as well as for a type not found, so callers check only the
// result. The listed managers must not be null.
Device_manager* FirstManagerOfType(const Device_manager* registry, int type) {
    if (!registry)
        return nullptr;
    for (Device_manager* manager : registry->GetManagers())
        if (manager->GetType() == type)
            return manager;
    return nullptr;
}

// Staff ('a') and interior ('t') have no manager type here and give -1, as an unknown kind does;
// callers handle those two before or apart from this.
int ManagerTypeOf(char kind) {
    switch (kind) {
    case 's':
        return Device_manager::kStoves;
    case 'i':
        return Device_manager::kSingleFoodMakers;
    case 'f':
        return Device_manager::kFoodUpgrades;
    default:
        return -1;
    }
}

} // namespace

// A list asked for an entry it does not have: the query answers its
// "nothing" value and the fault is logged once a level, not on every tick
// the purchase buttons ask.
bool TGame::UpgradeListHas(size_t size, int entry, const char* list) const {
    // The sign is tested before the cast, since a negative entry would turn into a huge size_t.
    if (entry >= 0 && size_t(entry) < size)
        return true;
    if (!upgradeListFaultLogged)
        KMiscTools::log("TGame: WARNING : upgrade list %s has no entry %d (%zu entries); read as nothing", list, entry,
                        size);
    // One flag serves all the lists, so the first fault silences those of the other lists too.
    upgradeListFaultLogged = true;
    return false;
}

// A missing staff, manager or device reads as level 0, the same as an unknown kind. The interior
// always answers 1, whatever the index.
int TGame::GetUpgradeLevel(char kind, int index) const {
    if (kind == 'a')
        return staff ? staff->level : 0;
    if (kind == 't')
        return 1;
    const int type = ManagerTypeOf(kind);
    if (type == -1)
        return 0;
    const Device_manager* manager = FirstManagerOfType(deviceManager, type);
    const TDevice* device = manager ? manager->GetDevice(index) : nullptr;
    return device ? device->level : 0;
}

// Levels count from 1 and list entries from 0, so the present effect is at level - 1 and the one
// after buying at level. At level 2 these are entries 1 and 2; at level 0 both are entry 0. At the
// top level the entry after buying lies past the list, and the answer is -1. An unknown kind gives
// 0 instead.
int TGame::GetUpgradeEffect(char kind, int index, bool current) const {
    if (!settings)
        return -1;
    switch (kind) {
    case 'a': {
        const int level = staff ? staff->level : 0;
        const int entry = current ? std::max(level - 1, 0) : level;
        const std::vector<double>& speeds = settings->mStaffSpeeds;
        // A base speed of 0 would divide by nothing.
        if (!UpgradeListHas(speeds.size(), entry, "Personnel Speed") || speeds[0] <= 0.0)
            return -1;
        // The speed as a percentage of the first level's, cut to a whole number: 2.5 against a
        // base of 2.0 gives 125.
        return int(100.0 * speeds[size_t(entry)] / speeds[0]);
    }
    case 'f':
    case 's': {
        // Both kinds share the device lookup and then part by the device's real class. Each checks
        // the entry against its own list of times, and a device of another class answers -1.
        const Device_manager* manager = FirstManagerOfType(deviceManager, ManagerTypeOf(kind));
        const TDevice* device = manager ? manager->GetDevice(index) : nullptr;
        if (!device)
            return -1;
        const int entry = current ? std::max(device->level - 1, 0) : device->level;
        if (kind == 's') {
            const auto* stove = dynamic_cast<const Stove*>(device);
            if (!stove || !UpgradeListHas(settings->mStoveTimes.size(), entry, "Stove times"))
                return -1;
            return stove->GetUpgradeEffect(entry) / 100;
        }
        const auto* station = dynamic_cast<const FoodUpgrade*>(device);
        if (!station || !UpgradeListHas(settings->mFoodUpgradeTimes.size(), entry, "FoodUpgrade times"))
            return -1;
        return station->GetUpgradeEffect(entry) / 100;
    }
    case 'i': {
        // A missing device gives level 0 here, so it still reads the first entry of the food's
        // list.
        const int level = GetUpgradeLevel('i', index);
        const int entry = current ? std::max(level - 1, 0) : level;
        const auto& foods = settings->mSingleFoodPrices;
        // The index must pass before the second check runs, because that check already uses it to
        // reach the food's own list.
        if (!UpgradeListHas(foods.size(), index, "Simple_Food_") ||
            !UpgradeListHas(foods[size_t(index)].size(), entry, "Simple_Food_ costs"))
            return -1;
        return foods[size_t(index)][size_t(entry)];
    }
    case 't': {
        // The bonus does not grow with the room's levels: after buying it
        // is the bonus now.
        (void)current;
        return interior ? interior->GetClownBonus() : 0;
    }
    default:
        return 0;
    }
}

// The full form names one item and the short form only its kind. The index counts from 0 and the
// string ids from 1, so food index 0 with number 2 asks for IDS_UPGRADE_FOOD_1_UPGRADE_2. The
// interior's full name leaves the number out, and the staff's names leave the index out.
std::wstring TGame::GetUpgradeName(char kind, int index, int number, bool full) const {
    std::string key;
    switch (kind) {
    case 'f':
        key = full ? FormatString("IDS_UPGRADE_FOOD_%d_UPGRADE_%d", index + 1, number)
                   : FormatString("IDS_UPG_BW_FOOD_UPG_%d", number);
        break;
    case 's':
        key = full ? FormatString("IDS_UPGRADE_STOVE_%d_UPGRADE_%d", index + 1, number)
                   : FormatString("IDS_UPG_BW_STOVE_%d", number);
        break;
    case 'i':
        key = full ? FormatString("IDS_UPGRADE_SIMPLE_FOOD_%d_UPGRADE_%d", index + 1, number)
                   : FormatString("IDS_UPG_BW_SIMPLE_FOOD_%d", number);
        break;
    case 't':
        key =
            full ? FormatString("IDS_INTERIER_%d_UPGRADE", index + 1) : FormatString("IDS_UPG_BW_INTERIER_%d", number);
        break;
    case 'a':
        key = full ? FormatString("IDS_STAFF_%d_UPGRADE", number) : FormatString("IDS_UPG_BW_STAFF_%d", number);
        break;
    default:
        break;
    }
    return StringOf(NarrowToWide(key).c_str());
}

// Device kinds take the text from their manager, so it is the same for every device of the kind. A
// missing manager or interior gives an empty text.
std::wstring TGame::GetUpgradeEffectsText(char kind) const {
    switch (kind) {
    case 'f':
    case 's':
    case 'i': {
        Device_manager* manager = FirstManagerOfType(deviceManager, ManagerTypeOf(kind));
        return manager ? manager->GetEffectsText() : std::wstring();
    }
    case 't':
        return interior ? interior->GetEffectsText() : std::wstring();
    case 'a':
        return StringOf(L"IDS_UPG_BW_STAFF_EFFECTS");
    default:
        return {};
    }
}

// The managers are taken in the order 2, 0, 1. Missing parts are passed over, so this may run on a
// scene that has only some of them.
void TGame::RefreshUpgradeButtons() {
    for (Device_manager* manager : {managerPos2, managerPos0, managerPos1})
        if (manager)
            manager->SetupUpgrades();
    if (interior)
        interior->UpdateAvailable();
    if (articles)
        articles->SetupUpgrades();
}

void TGame::ShowUpgradeBuyWindow() {
    buyWindowOpen = true;
    // The buttons are brought up to date before the window is created.
    RefreshUpgradeButtons();
    // Loaded at the first opening and kept for later ones.
    if (!moneyIcon.Get())
        moneyIcon = SharedPicture("data/gfx/money_ico");
    GameTheater::Stage::Get()->Push(TUpgrade_buy_window::kStageName, new TUpgrade_buy_window(), widget, false, 0);
}

// Paying and the affordability check belong to what is upgraded; the
// interior is bought in its own window, so it has nothing to apply here.
void TGame::ApplyBoughtUpgrade() {
    // Both flags go down before the kind is looked at, so the window counts as closed even when
    // nothing can be applied. upgradeKind and upgradeIndex must still hold the choice the window
    // was opened for.
    buyWindowOpen = false;
    tableHighlight = false;
    switch (upgradeKind) {
    case 'a':
        // The staff has a single upgrade button, the front of its list, so upgradeIndex plays no
        // part.
        if (staff && !staff->upgradeDevices.empty())
            if (auto* button = dynamic_cast<Staff_manager::sUpgrade*>(staff->upgradeDevices.front().get()))
                button->Buy();
        break;
    case 'f':
        // The bare type numbers in these cases must agree with the constants ManagerTypeOf uses.
        // If they pick a manager of another class, the cast gives null and nothing is applied.
        if (auto* manager = dynamic_cast<FoodUpgrade_manager*>(FirstManagerOfType(deviceManager, 2)))
            if (upgradeIndex >= 0 && size_t(upgradeIndex) < manager->purchaseButtons.size())
                manager->purchaseButtons[size_t(upgradeIndex)]->ApplyUpgrade();
        break;
    case 's':
        if (auto* manager = dynamic_cast<Stove_manager*>(FirstManagerOfType(deviceManager, 0)))
            if (upgradeIndex >= 0 && size_t(upgradeIndex) < manager->purchaseButtons.size())
                manager->purchaseButtons[size_t(upgradeIndex)]->ApplyUpgrade();
        break;
    case 'i':
        if (auto* manager = dynamic_cast<SingleFoodMaker_Manager*>(FirstManagerOfType(deviceManager, 1)))
            if (upgradeIndex >= 0 && size_t(upgradeIndex) < manager->purchaseButtons.size())
                manager->purchaseButtons[size_t(upgradeIndex)]->ApplyUpgrade();
        break;
    default:
        break;
    }
}

// Without settings the window's origin falls back to 0 on both axes.
int TGame::BuyWindowOriginX() const {
    return settings ? settings->buyWindow.x : 0;
}

int TGame::BuyWindowOriginY() const {
    return settings ? settings->buyWindow.y : 0;
}
