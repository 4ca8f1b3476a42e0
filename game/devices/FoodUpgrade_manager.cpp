/*
 * Fills three food-upgrade slots at the start of a level, keeps workers coming to them while it
 * runs and sells the ones on offer. Init turns the game mode's data into a start level for each
 * slot, creates and places the stations and their buttons, and then decides what is available. A
 * tick updates the stations first and the purchase buttons after them. A button finds its station
 * through its owner and its own index, and a purchase runs from Buy to ApplyUpgrade, which reads
 * the new level back from the manager.
 */
#include "game/devices/FoodUpgrade_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/FoodUpgrade.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

// The location of each kitchen position in a level's code lists (bottom,
// left, article, right): left, right, bottom.
constexpr size_t kLocationOfPosition[3] = {1, 3, 0};
// The stations' availability always comes from the left location.
constexpr size_t kLeftLocation = 1;
// The divisor that brings a slot's digit to the ones place, where % 10 cuts off what stands above
// it.
constexpr int32_t kSlotPlace[Device_manager::kSlots] = {10000, 1000, 100};

// Null without settings, so callers test the result before they read codes from it.
const sLevel* CurrentLevel() {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings ? &settings->GetLevel(Levels_Manager::Get()->GetCurrentLevel()) : nullptr;
}

// The slot digits of a level's code at a location: ten-thousands for
// slot 0, thousands for slot 1, hundreds for slot 2.
void SlotDigits(const std::vector<int32_t>& codes, size_t location, int32_t digits[Device_manager::kSlots]) {
    // A location past the end of the list counts as code 0 and so gives 0 for the three slots.
    // With code 21300, slot 0 gets 21300 / 10000 = 2, slot 1 gets 21 % 10 = 1 and slot 2 gets 213
    // % 10 = 3.
    const int32_t code = location < codes.size() ? codes[location] : 0;
    for (int k = 0; k < Device_manager::kSlots; ++k)
        digits[k] = code / kSlotPlace[k] % 10;
}

} // namespace

// ---------------------------------------------------------------------------
// Click zones

// ---------------------------------------------------------------------------
// Purchase buttons

FoodUpgrade_manager::sUpgrade::~sUpgrade() = default;

// If Pay returns false, the station keeps its level and stays on offer. The offer is withdrawn
// only after the upgrade has been applied.
void FoodUpgrade_manager::sUpgrade::Buy() {
    FoodUpgrade* station = owner ? owner->GetStation(deviceIndex) : nullptr;
    if (!Pay(station, &TXML_params::upgradeFoodUpgCosts))
        return;
    ApplyUpgrade();
    station->offered = false;
}

void FoodUpgrade_manager::sUpgrade::ApplyUpgrade() {
    FoodUpgrade* station = owner ? owner->GetStation(deviceIndex) : nullptr;
    if (!station)
        return;
    // The level comes from the manager's count of purchases, not from adding one to the station's
    // own level. It must be set before LoadLevelPicture, which shows the picture of that level.
    station->level = owner->GetBoughtCount();
    if (station->level >= 1)
        owner->ActivateStation(deviceIndex);
    EndPulseEffect();
    station->LoadLevelPicture();
    RestartStaff();
}

void FoodUpgrade_manager::sUpgrade::ShowHint() {
    ShowHintFor('f', owner ? owner->GetStation(deviceIndex) : nullptr);
}

void FoodUpgrade_manager::sUpgrade::Draw(Graphics* g) {
    const FoodUpgrade* station = owner ? owner->GetStation(deviceIndex) : nullptr;
    // A false result means nothing is left to draw or restore. After a true one the method must
    // reach PopState at its end, even when it skips the price.
    if (!BeginOfferedTab(g, station))
        return;
    // A station at the manager's highest level has no next price to show.
    if (game && settings && station->level < owner->maxLevel) {
        g->SetFont(FONT_ARIAL_NUMS);
        g->SetColor(Color(255, 255, 255, 255));
        g->WriteString(FormatWideString(L"%d", game->GetUpgradePrice('f', deviceIndex)),
                       static_cast<int>(x) + settings->foodsUpgradeCost.value_c_x,
                       static_cast<int>(y) + settings->foodsUpgradeCost.value_c_y, -1, 0);
    }
    g->PopState();
}

// ---------------------------------------------------------------------------
// The manager

FoodUpgrade_manager::FoodUpgrade_manager()
    : Kitchen_manager({&FoodUpgrade_manager::stations, &kFoodUpgradeRows, 'f', L"IDS_UPG_BW_FOOD_UPG_EFFECTS"}) {
    type = kFoodUpgrades;
}

// The shared work sound goes after the stations that use it; processSample is still -1 if Init
// never loaded one.
FoodUpgrade_manager::~FoodUpgrade_manager() {
    DeleteSlots();
    ReleaseWorkSound(processSample);
}

void FoodUpgrade_manager::AppendShownValues(std::vector<int32_t>& values) const {
    for (const FoodUpgrade* station : stations)
        if (station->pickable)
            values.push_back(station->deviceIndex);
}

// The array is zeroed first, so a mode without a branch here, or a story level without settings,
// starts with three empty slots. Survival starts the slots at level 1, relax reads the profile
// values RFoodUpg_1 to RFoodUpg_3, and story takes digits from the level's code. At position 1,
// for example, the code at index 3 is read, and 12000 gives the levels 1, 2 and 0.
void FoodUpgrade_manager::StartLevels(int32_t levels[kSlots]) const {
    const Levels_Manager* modes = Levels_Manager::Get();
    std::fill(levels, levels + kSlots, 0);
    if (modes->IsSurvival()) {
        std::fill(levels, levels + kSlots, 1);
    } else if (modes->IsRelax()) {
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        for (int k = 0; k < kSlots; ++k)
            levels[k] = profile ? profile->GetInt(FormatWideString(L"RFoodUpg_%d", k + 1), 0) : 0;
    } else if (modes->IsStory()) {
        if (const sLevel* level = CurrentLevel())
            SlotDigits(level->managerCodesA, kLocationOfPosition[std::clamp(position, 0, 2)], levels);
    }
}

// The order matters: the slots must exist before SetUpStations indexes them, and the sound check
// at the end reads the pickable and offered flags, so it has to wait until availability is
// settled.
void FoodUpgrade_manager::Init() {
    int32_t levels[kSlots];
    StartLevels(levels);
    FillSlots(levels, &FoodUpgrade_manager::CreateSlot);
    SetUpStations();
    // Reset here so that the first CollectDevices call after a new Init leaves the workers out
    // again.
    collectStaff = false;
    maxLevel = 3;
    SetupUpgrades();
    UpdatePurchaseButtons();

    const bool anyStation = std::any_of(stations.begin(), stations.end(),
                                        [](const FoodUpgrade* s) { return s->pickable || s->offered; });
    if (anyStation)
        LoadWorkSound(processSample, SFX_FoodUpg_process);
}

// The new slot's button must be the last one in the list when AddSlot returns. Without its owner
// the button could not find its station.
void FoodUpgrade_manager::CreateSlot() {
    AddSlot();
    purchaseButtons.back()->owner = this;
}

// A level that names fewer station kinds than slots shows the first
// picture set at the others.
void FoodUpgrade_manager::SetUpStations() {
    const sLevel* level = CurrentLevel();
    const TXML_params* settings = TInstances::Get()->settings;
    for (int k = 0; k < kSlots; ++k) {
        int32_t kind = 0;
        if (level && size_t(k) < level->fuTypes.size())
            kind = level->fuTypes[size_t(k)];
        else
            KMiscTools::log("Quill::FoodUpgrade_manager::Init: WARNING : the level names no kind for food upgrade "
                            "station %d; it takes kind 0",
                            k + 1);
        FoodUpgrade* station = stations[size_t(k)];
        // Init has to come before the button is placed, since the button's position and draw layer
        // are offsets from the station's.
        station->Init(k, kind);
        sUpgrade* button = purchaseButtons[size_t(k)];
        if (settings) {
            button->x = station->x + static_cast<float>(settings->foodsUpgradeCost.bttn_x);
            button->y = station->y + static_cast<float>(settings->foodsUpgradeCost.bttn_y);
        }
        button->drawLayer = station->drawLayer + 200;
    }
}

// Outside story mode the codes stay at 1 for each slot. In story mode they are replaced by digits
// of the second code list, taken at the left location whatever this manager's position is; a list
// too short for it gives 0 for each slot.
void FoodUpgrade_manager::SetupUpgrades() {
    int32_t codes[kSlots] = {1, 1, 1};
    if (Levels_Manager::Get()->IsStory())
        if (const sLevel* level = CurrentLevel())
            SlotDigits(level->managerCodesB, kLeftLocation, codes);
    ApplyAvailability(codes, TBonuses_manager::kFoodUpgrades2, TBonuses_manager::kFoodUpgrades3,
                      &FoodUpgrade::LoadLevelPicture);
}

void FoodUpgrade_manager::MarkTutorialClick(FoodUpgrade* station) {
    station->tutorialClick = true;
    if (!zones.empty())
        zones.front()->tutorialClick = true;
}

// A station whose call finds nobody free asks again on the next tick.
void FoodUpgrade_manager::Update() {
    for (FoodUpgrade* station : stations) {
        station->Update();
        // A worker is called only for a station that holds an item, can take no more, is not busy
        // and has neither a worker nor a call under way. The last test keeps one waiting dish from
        // calling a second worker.
        if (station->heldItem != -1 && !station->worker && !station->busy && !station->CanAccept() &&
            !station->staffCallPending)
            station->CallStaff();
    }
    UpdatePurchaseButtons();
}

// The assigned workers join the list from the second call on.
void FoodUpgrade_manager::CollectDevices(std::vector<Object*>& list, bool) {
    CollectSlots(list, collectStaff);
    collectStaff = true;
}

void FoodUpgrade_manager::Draw(Graphics* g) {
    g->SetFont(FONT_ARIAL_12);
    g->SetColor(Color(200, 10, 10));
    DrawOutOfOrderSigns(g);
}

} // namespace Quill
