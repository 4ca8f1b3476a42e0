/*
 * Staffs the restaurant at the start of a level, sends workers to devices that ask for one, and
 * puts down the worker the player carries. Workers stand in the lists of their places (kitchen
 * managers, the order tables, the clown), and ListOf finds the list that goes with a device. Init
 * comes first, since it sets the game and the level the other methods read; its placements all end
 * in AddStaff, which makes the heroine whenever heroCreated is clear. A worker moved within its
 * place stays the same object, while a move to another place retires it and makes a new one there.
 */
#include "game/floor/Staff_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/Rand.h"
#include "framework/util/StringUtil.h"
#include "game/customers/Bonus_clown.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/TUpgrade.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/FloorText.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"
#include "game/settings/sLevel.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"

#include <cmath>
#include <string>

namespace Quill {

namespace {

// Bonus numbers asked of the bonuses manager at level start; each stands for a staff level already
// reached.
constexpr int kStaffLevel2Bonus = 11, kStaffLevel3Bonus = 12;
// This 11 is an effect number for the particle manager and has nothing to do with the bonus of the
// same number above.
constexpr int kHireEffect = 11, kHireEffectValue = 50;

// The kinds whose workers are listed by a Device_manager. ListOf, SamePlace and PlaceAutomatically
// rely on this test to keep order tables apart from the kitchen.
bool IsKitchenKind(int kind) {
    return kind == TDevice::kStove || kind == TDevice::kSingleFoodMaker || kind == TDevice::kFoodUpgrade;
}

// The profile key part of a kitchen kind: 0 stove, 1 single food maker,
// 2 food upgrade.
const wchar_t* KindKey(int kind) {
    // LoadSavedStaff passes a manager's GetType() here, so the manager types and the device kinds
    // must keep the same numbering. The words are part of the saved keys: change one and the
    // postings stored under it are no longer found.
    switch (kind) {
    case TDevice::kStove: return L"Stove";
    case TDevice::kSingleFoodMaker: return L"Single";
    case TDevice::kFoodUpgrade: return L"FoodUpg";
    default: return L"Article";
    }
}

} // namespace

Staff_manager::sUpgrade::~sUpgrade() = default;

// Fills in the scene's upgrade request (pictures of the present and the next level, kind and slot)
// before the buy window is shown. Buy asks for the price with the same kind letter and slot.
void Staff_manager::sUpgrade::OnMouseDown() {
    TGame* scene = TInstances::Get()->game;
    if (!scene || !scene->staff)
        return;
    const int level = scene->staff->level;
    scene->upgradePicture = SharedPicture(FormatString("data/upgrade/upg_staff%d", level).c_str());
    scene->upgradeNextPicture = SharedPicture(FormatString("data/upgrade/upg_staff%d", level + 1).c_str());
    scene->upgradeKind = 'a';
    scene->upgradeIndex = deviceIndex;
    scene->ShowUpgradeBuyWindow();
}

void Staff_manager::sUpgrade::OnMouseOver() {
    highlighted = true;
    TGame* scene = TInstances::Get()->game;
    if (!scene || !scene->staff)
        return;
    scene->upgradeHint.shown = true;
    scene->upgradeHint.kind = 'a';
    scene->upgradeHint.slot = deviceIndex;
    scene->upgradeHint.level = scene->staff->level;
}

// Does nothing when the money is below the price; money equal to the price is enough.
void Staff_manager::sUpgrade::Buy() {
    TGame* scene = TInstances::Get()->game;
    if (!scene || !scene->staff || scene->money < scene->GetUpgradePrice('a', deviceIndex))
        return;
    Staff_manager& manager = *scene->staff;
    // Raised first, because ReloadAllStaffAnimations reads the manager's level to choose the
    // picture folders.
    ++manager.level;
    // The profile counts upgrades from zero while level counts from one: going from level 1 to 2
    // stores 1.
    GamePlay::Profile::Get()->SetLevelValue(GamePlay::ProfileKeys::kStaffsUpgLevel, manager.level - 1);
    manager.ReloadAllStaffAnimations();
    scene->ReloadCookAnimations();
    if (scene->articles)
        scene->articles->SetWorkTimes(false);
    if (scene->upgrade)
        scene->upgrade->OnMouseDown();
}

Staff_manager::Staff_manager() = default;

// Workers still standing in a place's list are not touched here; only the retired ones, the
// upgrade tile and the particles are let go.
Staff_manager::~Staff_manager() {
    retired.clear();
    upgradeDevices.clear();
    if (particles) {
        particles->Release();
        delete particles;
    }
}

// ---------------------------------------------------------------------------
// Level start

void Staff_manager::Init() {
    heldStaff = nullptr;
    heroCreated = coffeeBoost = false;
    game = TInstances::Get()->game;
    level = 1;
    if (game && game->bonuses) {
        // The higher bonus is tested first, so a player who has both starts at level 3 and not at
        // 2.
        if (game->bonuses->HasBonus(kStaffLevel3Bonus))
            level = 3;
        else if (game->bonuses->HasBonus(kStaffLevel2Bonus))
            level = 2;
    }
    // The counter workers take their food at the pace of their level.
    if (game && game->articles)
        game->articles->SetWorkTimes(false);
    const Levels_Manager* levels = Levels_Manager::Get();
    if (game && levels->IsStory()) {
        const std::string& code = game->Level().startPersonnel;
        // An entry is two characters plus a separator, with none needed after the last, hence the
        // + 1: a code of 8 characters gives 8 / 3 + 1 = 3 entries, at 0, 3 and 6. An empty code
        // gives 1, so one worker is placed automatically.
        AddStartingStaff(static_cast<int>(code.size() / 3 + 1), code);
    } else if (game && levels->IsSurvival()) {
        AddSurvivalStaff();
    } else if (game && levels->IsRelax()) {
        GamePlay::Profile::Get();
        LoadSavedStaff();
        game->RefreshObjectList();
    }
    // Taken after the placing above, so that the hire prices go on from the number of workers the
    // level starts with.
    hiredCount = game ? game->staffCount : 0;
    auto upgrade = std::make_unique<sUpgrade>();
    upgrade->deviceIndex = 0;
    if (const TXML_params* settings = TInstances::Get()->settings) {
        upgrade->frameDx = settings->upgradeTabStaffPic.pic_x;
        upgrade->frameDy = settings->upgradeTabStaffPic.pic_y;
        upgrade->frameWidth = settings->upgradeTabStaffPic.pic_wid;
        upgrade->frameHeight = settings->upgradeTabStaffPic.pic_hei;
    }
    upgrade->layerFlag = true;
    upgradeDevices.push_back(std::move(upgrade));
    particles = new TParticleManager();
    particles->Init();
}

// Makes a worker at the device and appends it to the given list, which must be the list of that
// device's place or later searches through ListOf will miss it. Null for a missing device or list.
// staffCount is left to the callers, because a replacement or the clown's worker must not raise
// it.
Staff* Staff_manager::AddStaff(TDevice* device, std::vector<Staff*>* list) {
    if (!device || !list)
        return nullptr;
    Staff* member;
    // Whoever is placed while no heroine exists becomes the heroine, whatever the device's person
    // type. The order of placing therefore decides where she stands.
    if (!heroCreated) {
        auto* hero = new Hero();
        // The type is set before Init, since the pictures, grids and stand points all depend on
        // it.
        hero->personType = Staff::kHeroine;
        hero->isHero = true;
        hero->Init(NextIndex(*list), device);
        hero->ArriveAtDevice();
        heroCreated = true;
        member = hero;
    } else {
        member = new Staff();
        // A device can still carry the heroine's type from when she was put down there. An
        // ordinary worker made at it becomes a blonde, so there is no second figure with the
        // heroine's type.
        member->personType = device->personType == Staff::kHeroine ? Staff::kBlonde : device->personType;
        member->isHero = false;
        member->Init(NextIndex(*list), device);
    }
    list->push_back(member);
    return member;
}

// One above the highest index in use, not the size of the list: after the worker with index 1 has
// left 0, 1, 2 the next is 3, where the size would give 2 a second time. An empty list gives 0.
int Staff_manager::NextIndex(const std::vector<Staff*>& list) {
    int next = 0;
    for (const Staff* member : list)
        next = std::max(next, member->deviceIndex + 1);
    return next;
}

// Draws without putting back, so three draws from a full pool give each of the three types once
// before any type repeats. The heroine's type is not in the pool.
int Staff_manager::TakePersonType() {
    if (personTypePool.empty())
        RefillPersonTypes();
    const size_t k = static_cast<size_t>(Rand(static_cast<int>(personTypePool.size())));
    // The clamp keeps the index inside the pool even if the random number equals its size; the
    // erase below must use the same clamped index.
    const int type = personTypePool[std::min(k, personTypePool.size() - 1)];
    personTypePool.erase(personTypePool.begin() + static_cast<long>(std::min(k, personTypePool.size() - 1)));
    return type;
}

void Staff_manager::RefillPersonTypes() {
    personTypePool = {Staff::kMan, Staff::kWoman, Staff::kBlonde};
}

// Entry k of a code is its two characters at 3k and 3k + 1; an entry whose
// characters do not both lie in the code, or whose position digit names no
// device, places nobody.
Staff* Staff_manager::PlaceByCode(const std::string& code, size_t entry) {
    // For example, entry 1 of "01 23" starts at 3: kind '2' is an order table and position '3'
    // becomes index 2, the third table.
    const size_t at = entry * 3;
    if (at + 1 >= code.size() || !game)
        return nullptr;
    const char kindDigit = code[at];
    const char positionDigit = code[at + 1];
    if (positionDigit < '1' || positionDigit > '9')
        return nullptr;
    const int p = positionDigit - '1';
    TDevice* device = nullptr;
    std::vector<Staff*>* list = nullptr;
    // Searches by manager type, since a kitchen may lie at any of the board positions. It sets the
    // device and its list together, so that the worker lands in the list of the manager that has
    // the device.
    const auto kitchen = [&](int managerType) {
        if (!game->deviceManager)
            return;
        for (Device_manager* manager : game->deviceManager->GetManagers())
            if (manager && manager->GetType() == managerType) {
                device = manager->GetDevice(p);
                list = &manager->staff;
                return;
            }
    };
    switch (kindDigit) {
    case '0': kitchen(Device_manager::kStoves); break;
    case '1': kitchen(Device_manager::kFoodUpgrades); break;
    case '4': kitchen(Device_manager::kSingleFoodMakers); break;
    case '2':
        if (game->articles) {
            device = game->articles->GetDevice(p);
            list = game->articles->GetStaffList(p);
        }
        break;
    default: break;
    }
    // Unknown kind digits end here as well, with the device still null. A device that is not
    // pickable gets no worker.
    if (!device || !list || !device->pickable)
        return nullptr;
    // Clears the type remembered from an earlier worker, so that it does not decide the new one's.
    device->personType = -1;
    Staff* member = AddStaff(device, list);
    if (member)
        ++game->staffCount;
    return member;
}

Staff* Staff_manager::PlaceAutomatically() {
    // The order is the preference: position 2, then 0, then 1, and an order table when none of
    // them has a device without staff. The caller must have checked game.
    Device_manager* kitchens[3] = {game->managerPos2, game->managerPos0, game->managerPos1};
    for (size_t k = 0; k < 3; ++k) {
        TDevice* device = kitchens[k] ? kitchens[k]->FindDeviceWithoutStaff() : nullptr;
        if (!device)
            continue;
        // A station takes a drawn type; the other kitchens the type last
        // placed at or taken from the device.
        if (k == 0)
            device->personType = -1;
        if (!IsKitchenKind(device->GetKind()))
            return nullptr;
        Staff* member = AddStaff(device, &kitchens[k]->staff);
        if (member)
            ++game->staffCount;
        return member;
    }
    TDevice* table = game->articles ? game->articles->FindFreeArticle() : nullptr;
    if (!table)
        return nullptr;
    table->personType = -1;
    Staff* member = AddStaff(table, game->articles->GetStaffList(table->deviceIndex));
    if (member)
        ++game->staffCount;
    return member;
}

// Fills count places by the code or, with an empty code, automatically. Failed placements are
// passed over, so fewer than count may be added.
void Staff_manager::AddStartingStaff(int count, const std::string& code) {
    if (!game)
        return;
    Staff* last = nullptr;
    for (int k = 0; k < count; ++k) {
        if (code.empty()) {
            if (Staff* member = PlaceAutomatically())
                last = member;
        } else {
            // A lone "0" is the code for a level that starts without workers.
            if (code == "0")
                break;
            PlaceByCode(code, size_t(k));
        }
    }
    game->RefreshObjectList();
    // Only automatic placing sets last, so a start laid out by a code, or one with no room, ends
    // here without the hire effect.
    if (!last)
        return;
    if (game->uiBar && game->uiBar->particles) {
        // The effect starts at the middle of the figure: its position plus the frame's offset plus
        // half the frame's size.
        game->uiBar->particles->SpawnEffectAt(
            kHireEffect, static_cast<float>(last->frameDx) + last->x + static_cast<float>(last->frameWidth / 2),
            static_cast<float>(last->frameDy) + last->y + static_cast<float>(last->frameHeight / 2), kHireEffectValue);
        game->uiBar->effectsOn = true;
    }
    last->OnMouseOver();
    // GetAnimState shows a highlighted idle worker greeting; with no pointer over it the highlight
    // must not stay on.
    last->highlighted = false;
}

// Places the start counts of a mode at the first devices of each kitchen;
// returns how many were placed.
int Staff_manager::PlaceStartCounts(int foodUpgrades, int stoves, int singleMakers) {
    // Counts what AddStaff really made, so a missing device lowers the result. The first worker
    // made here becomes the heroine if there is none yet.
    int placed = 0;
    for (Device_manager* manager : {game->managerPos0, game->managerPos1, game->managerPos2}) {
        if (!manager)
            continue;
        const int type = manager->GetType();
        int n = type == Device_manager::kStoves ? stoves : type == Device_manager::kFoodUpgrades ? foodUpgrades
                                                                                                : singleMakers;
        // A count is per manager and capped at its slots: with stoves = 2 a stove kitchen gets
        // workers at slots 0 and 1.
        n = std::min(n, static_cast<int>(Device_manager::kSlots));
        for (int slot = 0; slot < n; ++slot)
            if (TDevice* device = manager->GetDevice(slot); device && AddStaff(device, &manager->staff))
                ++placed;
    }
    return placed;
}

void Staff_manager::AddSurvivalStaff() {
    if (!game)
        return;
    GamePlay::Profile::Get();
    // Difficulty 0 uses the start counts directly; the others look for saved postings first and
    // fall back to the same counts.
    if (game->survivalDifficulty != 0) {
        LoadSavedStaff();
    } else {
        const TGame::StartStaff& start = game->survivalStartStaff;
        game->staffCount = PlaceStartCounts(start.foodUpgrades, start.stoves, start.singleMakers);
    }
    game->RefreshObjectList();
}

// Rebuilds the staff from one profile number per device, where 1 means staffed. Person types are
// not read here: each worker gets its type from its device, and the first one made becomes the
// heroine.
void Staff_manager::LoadSavedStaff() {
    if (!game)
        return;
    const bool survival = Levels_Manager::Get()->IsSurvival();
    const std::wstring prefix = survival ? L"S" : L"R";
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    const auto saved = [&](const wchar_t* kind, int n) {
        // Key numbers start at 1 while devices start at 0: in a relax game the second stove,
        // device 1, is read from "RStove_Personnels_2".
        return profile && profile->GetInt(prefix + kind + L"_Personnels_" + std::to_wstring(n), 0) == 1;
    };
    int count = 0;
    for (Device_manager* manager : {game->managerPos0, game->managerPos1, game->managerPos2}) {
        if (!manager)
            continue;
        const int kind = manager->GetType();
        for (int n = 1; n <= Device_manager::kSlots; ++n)
            if (TDevice* device = manager->GetDevice(n - 1); device && saved(KindKey(kind), n) &&
                                                             AddStaff(device, &manager->staff))
                ++count;
    }
    if (game->articles)
        for (int n = 1;; ++n) {
            // The number of tables is not known here, so the loop runs until GetDevice finds none;
            // an unstaffed table does not end it.
            TDevice* table = game->articles->GetDevice(n - 1);
            if (!table)
                break;
            if (saved(L"Article", n) && AddStaff(table, game->articles->GetStaffList(n - 1)))
                ++count;
        }
    // Nothing saved: the mode's start staff. Survival keeps no postings of
    // its own, so every game after a won one starts with them too.
    if (count == 0) {
        const TGame::StartStaff& start = survival ? game->survivalStartStaff : game->relaxStartStaff;
        count = PlaceStartCounts(start.foodUpgrades, start.stoves, start.singleMakers);
    }
    // Has to follow the start counts above, which may be what brings the heroine in.
    if (!survival)
        RestoreClownPosting();
    game->staffCount = count;
}

// A relax session whose clown had its worker at the end of the last level
// gets him back, with the clown on the street; he is not counted as staff.
// Posted after the kitchen's workers, so that the heroine, made by the first
// placement, is never the one standing at the clown.
void Staff_manager::RestoreClownPosting() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    Bonus_clown* clown = game->bonuses ? game->bonuses->GetClown() : nullptr;
    if (!profile || profile->GetInt(GamePlay::ProfileKeys::kRelaxClown, 0) != 1 || !clown || clown->Staffed())
        return;
    if (!heroCreated) {
        KMiscTools::log("Quill::Staff_manager: the saved clown posting waits for the heroine; not restored");
        return;
    }
    if (!AddStaff(clown, &clown->staff))
        return;
    clown->active = true;
    clown->SpawnClownPasser();
}

// ---------------------------------------------------------------------------
// Lists and counts

std::vector<std::vector<Staff*>*> Staff_manager::GetAllStaffLists() const {
    // Pointers to the places' own lists, not copies, so changes to a worker or a list reach the
    // real thing. Entries are null where a place does not exist, and each caller has to test for
    // that.
    std::vector<std::vector<Staff*>*> lists;
    if (!game)
        return lists;
    lists.push_back(game->articles ? game->articles->GetStaffList(0) : nullptr);
    for (Device_manager* manager : {game->managerPos0, game->managerPos1, game->managerPos2})
        lists.push_back(manager ? &manager->staff : nullptr);
    Bonus_clown* clown = game->bonuses ? game->bonuses->GetClown() : nullptr;
    lists.push_back(clown ? &clown->staff : nullptr);
    return lists;
}

// The list a worker at this device belongs to, or null for a device that takes no workers. The
// clown is recognised by its class first, because its list belongs to the clown itself and not to
// a manager.
std::vector<Staff*>* Staff_manager::ListOf(TDevice* device) const {
    if (!device || !game)
        return nullptr;
    if (auto* clown = dynamic_cast<Bonus_clown*>(device))
        return &clown->staff;
    if (device->GetKind() == TDevice::kOrderTable)
        return game->articles ? game->articles->GetStaffList(device->deviceIndex) : nullptr;
    if (!IsKitchenKind(device->GetKind()))
        return nullptr;
    Device_manager* manager = game->FindDeviceManager(device);
    return manager ? &manager->staff : nullptr;
}

// Places less workers, over the kitchens and the order tables. The clown is left out on both
// sides, so his worker does not use up a place.
int Staff_manager::CountFreePlaces() const {
    if (!game)
        return 0;
    int places = game->articles ? game->articles->CountFreeArticles() : 0;
    int workers = 0;
    for (Device_manager* manager : {game->managerPos0, game->managerPos1, game->managerPos2})
        if (manager) {
            places += manager->CountShownDevices();
            workers += static_cast<int>(manager->staff.size());
        }
    if (game->articles)
        if (const std::vector<Staff*>* tables = game->articles->GetStaffList(0))
            workers += static_cast<int>(tables->size());
    return places - workers;
}

int Staff_manager::GetHirePrice() const {
    const TXML_params* settings = TInstances::Get()->settings;
    // Two starting workers make the next hire cost entry 2, the third price. Past the end of the
    // list, or without settings, the result is 0.
    if (!settings || hiredCount < 0 || size_t(hiredCount) >= settings->mStaffHirePrices.size())
        return 0;
    return settings->mStaffHirePrices[size_t(hiredCount)];
}

// ---------------------------------------------------------------------------
// Dispatch

Staff* Staff_manager::SendStaffToDevice(TDevice* device) {
    std::vector<Staff*>* list = ListOf(device);
    if (!list || list->empty())
        return nullptr;
    std::vector<Staff*> candidates;
    for (Staff* member : *list) {
        // Someone carried, waiting, on the way or at work cannot be sent. This also keeps a worker
        // from being sent twice, since the choice below sets working.
        if (member->pickedUp || member->waiting || member->body.walking || member->working || !member->device)
            continue;
        // A worker whose own device is busy and has the same index as the
        // device asking is the one to go.
        if (!member->device->CanAccept() && member->device->deviceIndex == device->deviceIndex) {
            // Replaces the candidates found so far and ends the search, so the distance comparison
            // is skipped for this worker.
            candidates.assign(1, member);
            break;
        }
        // Otherwise a worker may leave only a device that can accept; one whose own device is busy
        // stays with it.
        if (member->device->CanAccept())
            candidates.push_back(member);
    }
    if (candidates.empty())
        return nullptr;
    Staff* chosen = candidates.front();
    if (candidates.size() > 1) {
        const Staff* first = candidates.front();
        // The first candidate's person type gives the foot offset and the stand point for all of
        // them, so the distances differ only by where the workers are.
        const int t = first->personType;
        const float ax = static_cast<float>(first->GetAnchorX()) * first->scale;
        const float ay = static_cast<float>(first->GetAnchorY()) * first->scale;
        const float tx = device->x + static_cast<float>(device->GetStaffPointX(t));
        const float ty = device->y + static_cast<float>(device->GetStaffPointY(t));
        float best = -1.0f;
        for (Staff* c : candidates) {
            const float d = std::hypot(c->x + ax - tx, c->y + ay - ty);
            // A negative best means nothing has been measured yet. The strict comparison keeps the
            // earlier of two equals: with distances 40, 25, 25 the second candidate goes.
            if (best < 0.0f || d < best) {
                best = d;
                chosen = c;
            }
        }
        // The carried worker's own device is about to be taken, so its place to return to becomes
        // the one the chosen worker leaves. This must be done before WalkToDevice gives the chosen
        // worker its new device.
        if (heldStaff && heldStaff->device == device)
            heldStaff->device = chosen->device;
    }
    chosen->working = true;
    chosen->WalkToDevice(device);
    return chosen;
}

// Frees one worker per call, the first working one that belongs to the device; SendStaffToDevice
// can then choose it again.
void Staff_manager::ReleaseStaffAtDevice(TDevice* device) {
    std::vector<Staff*>* list = ListOf(device);
    if (!list)
        return;
    for (Staff* member : *list)
        if (member->device == device && member->working) {
            member->working = false;
            return;
        }
}

// Finds a worker that is still walking to the device. It tests the walking flag and not working,
// so one that has already arrived is not found.
Staff* Staff_manager::FindWorkingStaff(TDevice* device, std::vector<Staff*>* list) const {
    if (!list)
        return nullptr;
    for (Staff* member : *list)
        if (member->device == device && member->body.walking)
            return member;
    return nullptr;
}

// A worker on its way here already counts, because its device is the one it walks to. A carried
// one does not, which lets the player put it back where it came from.
bool Staff_manager::IsStaffAtDevice(TDevice* device) const {
    const std::vector<Staff*>* list = ListOf(device);
    if (!list)
        return false;
    for (const Staff* member : *list)
        if (member->device == device && !member->pickedUp)
            return true;
    return false;
}

void Staff_manager::HideStaffAtDevice(TDevice* device) {
    std::vector<Staff*>* list = ListOf(device);
    if (!list)
        return;
    for (Staff* member : *list)
        if (member->device == device && !member->working) {
            // The picked-up flag is used here to hide the worker without putting it in the
            // player's hand: heldStaff stays as it is. While it is set, the worker is not drawn,
            // sent or counted as standing there.
            member->pickedUp = true;
            member->pickable = false;
        }
}

// ---------------------------------------------------------------------------
// Putting the carried worker down

bool Staff_manager::SamePlace(TDevice* a, TDevice* b) const {
    // Decides whether a put-down can keep the worker object. All order tables count as one place;
    // kitchen devices must share their kind and the position of their manager, so two kitchens of
    // one kind are still different places.
    if (!a || !b || !game)
        return false;
    if (a->GetKind() == TDevice::kOrderTable && b->GetKind() == TDevice::kOrderTable)
        return true;
    if (!IsKitchenKind(a->GetKind()) || a->GetKind() != b->GetKind())
        return false;
    const Device_manager* ma = game->FindDeviceManager(a);
    const Device_manager* mb = game->FindDeviceManager(b);
    return ma && mb && ma->GetPosition() == mb->GetPosition();
}

void Staff_manager::PlayPutRefusal() const {
    if (game && game->soundPlayer)
        game->soundPlayer->PlaySound(
            heldStaff && heldStaff->personType == Staff::kMan ? SFX_Staff_error_put : SFX_Staff_2_error_put, true);
}

// Puts the carried worker at the given device, at the game's target device if that one is null or
// taken, or back at its own device as the last resort.
void Staff_manager::AssignCarriedStaff(TDevice* device) {
    Staff* carried = heldStaff;
    if (!carried || !game)
        return;
    TDevice* fallback = game->targetDevice;
    if (!device)
        device = fallback;
    const auto deselect = [&] {
        if (game->soundPlayer)
            game->soundPlayer->PlaySound(carried->personType == Staff::kMan ? SFX_Staff_deselect
                                                                            : SFX_Staff_2_deselect,
                                         true);
    };
    deselect();
    if (IsStaffAtDevice(device)) {
        if (device == fallback || !fallback || IsStaffAtDevice(fallback)) {
            // Nowhere free to put it: it goes back where it was taken from,
            // visible and pickable again.
            device = carried->device;
        } else {
            device = fallback;
            deselect();
        }
    }
    game->heldItemId = -1;
    if (!device || device == carried->device || SamePlace(carried->device, device)) {
        if (device)
            carried->PlaceAtDevice(device);
        // Undoes the carrying even if there is no device to stand at, so the worker does not stay
        // hidden.
        carried->pickedUp = false;
        carried->pickable = true;
        carried->body.animFrame = carried->body.animTicks = 0;
        heldStaff = nullptr;
        ReportClownArrival(device);
        game->RefreshObjectList();
        return;
    }
    // Another kind of place: the worker is retired and one of the same
    // person type is made there (the heroine anew, with her arrival).
    const int type = carried->personType;
    // Removal comes before AddStaff: for the heroine it clears heroCreated, and without that an
    // ordinary worker would be made in her stead. staffCount stays the same, as one worker
    // replaces another.
    RemoveStaffFromList(carried->device, ListOf(carried->device));
    // AddStaff takes an ordinary worker's type from the device, so the type is handed over through
    // it.
    device->personType = type;
    AddStaff(device, ListOf(device));
    heldStaff = nullptr;
    ReportClownArrival(device);
    game->RefreshObjectList();
}

// A worker put down at the clown has arrived there: the clown walks.
void Staff_manager::ReportClownArrival(TDevice* device) {
    // The cast gives null for a null device too, so callers need not check.
    if (auto* clown = dynamic_cast<Bonus_clown*>(device))
        clown->OnStaffArrived(0);
}

void Staff_manager::PlaceCarriedStaff() {
    AssignCarriedStaff(game ? game->targetDevice : nullptr);
    // Cleared here too, since AssignCarriedStaff returns early when there is no game.
    heldStaff = nullptr;
}

// Takes out the first worker whose device is the given one, whether or not it has arrived there.
void Staff_manager::RemoveStaffFromList(TDevice* device, std::vector<Staff*>* list) {
    if (!list)
        return;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if ((*it)->device != device)
            continue;
        // Lets the next AddStaff make the heroine again.
        if ((*it)->isHero)
            heroCreated = false;
        // The worker is kept in retired and not deleted on the spot, as callers may still hold a
        // pointer to it. It must be stored before the erase, which makes the iterator invalid;
        // that is also why the loop returns straight after.
        retired.emplace_back(*it);
        list->erase(it);
        // Taking the clown's worker away ends the clown's walk.
        if (auto* clown = dynamic_cast<Bonus_clown*>(device))
            clown->RemoveClownPasser();
        return;
    }
}

// ---------------------------------------------------------------------------
// Boosts and refreshes

void Staff_manager::SetCoffeeBoost(bool on) {
    coffeeBoost = on;
    const TXML_params* settings = TInstances::Get()->settings;
    float speed = 0.0f;
    int delay = 0;
    if (settings) {
        if (on) {
            speed = static_cast<float>(settings->mStaffBonusSpeed);
            delay = settings->mArticleActionBonusDelay;
        } else {
            const auto& speeds = settings->mStaffSpeeds;
            // Speeds are listed by level from index 0 and the last one serves for higher levels:
            // level 2 reads entry 1, and level 3 with only two entries reads entry 1 as well.
            speed = speeds.empty() ? 0.0f
                                   : static_cast<float>(speeds[std::min(size_t(std::max(level - 1, 0)), speeds.size() - 1)]);
            delay = settings->mArticleActionDelay;
        }
    }
    if (!game)
        return;
    if (game->articles)
        game->articles->SetWorkTimes(on);
    std::vector<std::vector<Staff*>*> lists = {game->managerPos2 ? &game->managerPos2->staff : nullptr,
                                               game->managerPos0 ? &game->managerPos0->staff : nullptr,
                                               game->articles ? game->articles->GetStaffList(0) : nullptr,
                                               game->managerPos1 ? &game->managerPos1->staff : nullptr};
    for (std::vector<Staff*>* list : lists)
        if (list)
            for (Staff* member : *list) {
                member->body.speed = speed;
                member->actionDelay = delay;
                member->coffeeIconPlaying = true;
            }
}

void Staff_manager::RestartAllStaff() {
    for (std::vector<Staff*>* list : GetAllStaffLists())
        if (list)
            for (Staff* member : *list) {
                // Starts the greeting from its first cel. The flag shows only on workers standing
                // idle, since GetAnimState puts work and the joy over reached goals before it.
                member->body.animFrame = member->body.animTicks = 0;
                member->animating = member->greeting = true;
            }
}

// LoadAnimations is virtual: ordinary workers change to the folder of the new level, while the
// heroine ignores the level and loads her one set again.
void Staff_manager::ReloadAllStaffAnimations() {
    for (std::vector<Staff*>* list : GetAllStaffLists())
        if (list)
            for (Staff* member : *list)
                member->LoadAnimations(level);
}

// Walks the live lists, so nothing a worker does in its update may add to or remove from the list
// it stands in; that would invalidate the loop.
void Staff_manager::UpdateF(float elapsed) {
    for (std::vector<Staff*>* list : GetAllStaffLists())
        if (list)
            for (Staff* member : *list)
                member->UpdateF(elapsed);
}

// Belongs after UpdateF in a frame step, because it settles picture and pointer rectangle from the
// state the update has left.
void Staff_manager::SettleLooks() {
    for (std::vector<Staff*>* list : GetAllStaffLists())
        if (list)
            for (Staff* member : *list)
                member->SettleLook();
}

void Staff_manager::DrawParticles(Graphics* g) {
    if (particles)
        particles->Draw(g);
}

} // namespace Quill
