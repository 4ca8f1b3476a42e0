#include "game/devices/FoodUpgrade_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/FoodUpgrade.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <algorithm>

namespace Quill {

namespace {

// The location of each kitchen position in a level's code lists (bottom,
// left, article, right): left, right, bottom.
constexpr size_t kLocationOfPosition[3] = {1, 3, 0};
// The stations' availability always comes from the left location.
constexpr size_t kLeftLocation = 1;
constexpr int32_t kSlotPlace[Device_manager::kSlots] = {10000, 1000, 100};

const sLevel* CurrentLevel() {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings ? &settings->GetLevel(Levels_Manager::Get()->GetCurrentLevel()) : nullptr;
}

// The slot digits of a level's code at a location: ten-thousands for
// slot 0, thousands for slot 1, hundreds for slot 2.
void SlotDigits(const std::vector<int32_t>& codes, size_t location, int32_t digits[Device_manager::kSlots]) {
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

void FoodUpgrade_manager::sUpgrade::Buy() {
    FoodUpgrade* station = owner ? owner->GetStation(deviceIndex) : nullptr;
    if (!station || !game || game->goalsReached || !affordable)
        return;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Upgrade1, true);
    if (TavyTalkingSystem* talk = TInstances::Get()->talkingSystem)
        talk->SayEquipment();
    if (settings && !settings->upgradeFoodUpgCosts.empty())
        game->money -= settings->upgradeFoodUpgCosts.front();
    ApplyUpgrade();
    station->offered = false;
}

void FoodUpgrade_manager::sUpgrade::ApplyUpgrade() {
    FoodUpgrade* station = owner ? owner->GetStation(deviceIndex) : nullptr;
    if (!station)
        return;
    station->level = owner->GetBoughtCount();
    if (station->level >= 1)
        owner->ActivateStation(deviceIndex);
    if (pulseEffectRunning) {
        if (game && game->particles)
            game->particles->SetEffectValueMax(pulseEffectKey);
        pulseEffectRunning = false;
        pulseEffectKey = -1;
    }
    station->LoadLevelPicture();
    if (game && game->staff)
        game->staff->RestartAllStaff();
}

void FoodUpgrade_manager::sUpgrade::ShowHint() {
    FoodUpgrade* station = owner ? owner->GetStation(deviceIndex) : nullptr;
    if (!affordable || !station || !game)
        return;
    highlighted = true;
    game->upgradeHint = {true, 'f', deviceIndex, station->level - 1};
}

void FoodUpgrade_manager::sUpgrade::Draw(Graphics* g) {
    FoodUpgrade* station = owner ? owner->GetStation(deviceIndex) : nullptr;
    if (!station || !station->offered)
        return;
    g->PushState();
    DrawOfferedTab(g);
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

FoodUpgrade_manager::FoodUpgrade_manager() {
    type = kFoodUpgrades;
}

FoodUpgrade_manager::~FoodUpgrade_manager() {
    for (FoodUpgrade* station : stations)
        delete station;
    for (sZones* zone : zones)
        delete zone;
    for (sUpgrade* button : purchaseButtons)
        delete button;
    if (processSample != -1) {
        if (TSoundPlayer* sounds = TInstances::Get()->game ? TInstances::Get()->soundPlayer : nullptr)
            sounds->StopSound(processSample);
        if (QuillAppBase* app = GetApp())
            app->GetSoundManager()->ReleaseSample(processSample);
    }
}

FoodUpgrade* FoodUpgrade_manager::GetStation(int32_t slot) const {
    return slot >= 0 && size_t(slot) < stations.size() ? stations[size_t(slot)] : nullptr;
}

// A slot whose station is not on the floor holds no device.
TDevice* FoodUpgrade_manager::GetDevice(int32_t slot) const {
    FoodUpgrade* station = GetStation(slot);
    return station && station->pickable ? station : nullptr;
}

int32_t FoodUpgrade_manager::CountShownDevices() {
    return int32_t(std::count_if(stations.begin(), stations.end(), [](const FoodUpgrade* s) { return s->pickable; }));
}

TDevice* FoodUpgrade_manager::FindDeviceWithoutStaff() {
    for (FoodUpgrade* station : stations)
        if (station->pickable && !station->HasStaff(true))
            return station;
    return nullptr;
}

void FoodUpgrade_manager::AppendShownValues(std::vector<int32_t>& values) const {
    for (const FoodUpgrade* station : stations)
        if (station->pickable)
            values.push_back(station->deviceIndex);
}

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

void FoodUpgrade_manager::Init() {
    int32_t levels[kSlots];
    StartLevels(levels);
    purchaseLevel = 1;
    for (int k = 0; k < kSlots; ++k) {
        CreateSlot();
        if (levels[k] < 1 || levels[k] > 3)
            continue;
        stations[size_t(k)]->level = levels[k];
        stations[size_t(k)]->pickable = true;
        zones[size_t(k)]->pickable = true;
        purchaseLevel = std::max(purchaseLevel, levels[k]);
    }
    SetUpStations();
    collectStaff = false;
    maxLevel = 3;
    SetupUpgrades();
    UpdatePurchaseButtons();

    const bool anyStation = std::any_of(stations.begin(), stations.end(),
                                        [](const FoodUpgrade* s) { return s->pickable || s->offered; });
    if (anyStation)
        if (auto* app = dynamic_cast<GameApp*>(GetApp()))
            for (const SoundRecord& record : app->GetSoundTable())
                if (record.id == SFX_FoodUpg_process)
                    app->LoadSoundRecord(processSample, record);
}

void FoodUpgrade_manager::CreateSlot() {
    const int32_t slot = int32_t(stations.size());
    auto* station = new FoodUpgrade();
    station->SetManager(this);
    station->deviceIndex = slot;
    stations.push_back(station);

    auto* zone = new sZones();
    zone->deviceIndex = slot;
    zone->device = station;
    zone->pickable = false;
    const TXML_params* settings = TInstances::Get()->settings;
    if (const sPlace* zonePlace = settings ? PlaceInRow(position, slot, settings->foodsUpgradeZonesLeft, settings->foodsUpgradeZonesRight,
                                                        settings->foodsUpgradeZonesBottom)
                                           : nullptr)
        zone->PlaceAt(*zonePlace);
    zones.push_back(zone);

    auto* button = new sUpgrade();
    button->deviceIndex = slot;
    button->owner = this;
    SetUpPurchaseTab(*button);
    button->affordable = false;
    purchaseButtons.push_back(button);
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
        station->Init(k, kind);
        sUpgrade* button = purchaseButtons[size_t(k)];
        if (settings) {
            button->x = station->x + static_cast<float>(settings->foodsUpgradeCost.bttn_x);
            button->y = station->y + static_cast<float>(settings->foodsUpgradeCost.bttn_y);
        }
        button->drawLayer = station->drawLayer + 200;
    }
}

void FoodUpgrade_manager::SetupUpgrades() {
    int32_t codes[kSlots] = {1, 1, 1};
    if (Levels_Manager::Get()->IsStory())
        if (const sLevel* level = CurrentLevel())
            SlotDigits(level->managerCodesB, kLeftLocation, codes);
    TGame* game = TInstances::Get()->game;
    const bool level2 = game && game->bonuses && game->bonuses->HasBonus(TBonuses_manager::kFoodUpgrades2);
    const bool level3 = game && game->bonuses && game->bonuses->HasBonus(TBonuses_manager::kFoodUpgrades3);
    if (level2)
        purchaseLevel = 2;
    if (level3)
        purchaseLevel = 3;
    for (int k = 0; k < kSlots; ++k) {
        FoodUpgrade* station = stations[size_t(k)];
        if (codes[k] == 0)
            continue;
        if (station->pickable) {
            if (codes[k] == 1) {
                if (level2)
                    station->level = purchaseLevel = 2;
                if (level3)
                    station->level = purchaseLevel = 3;
            } else if (codes[k] <= 4) {
                station->level = codes[k] - 1;
            }
            station->LoadLevelPicture();
        }
        if (station->level == 0)
            station->offered = true;
    }
}

void FoodUpgrade_manager::ActivateStation(int32_t slot) {
    if (FoodUpgrade* station = GetStation(slot))
        station->pickable = true;
    if (slot >= 0 && size_t(slot) < zones.size())
        zones[size_t(slot)]->pickable = true;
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
        if (station->heldItem != -1 && !station->worker && !station->busy && !station->CanAccept() &&
            !station->staffCallPending)
            station->CallStaff();
    }
    UpdatePurchaseButtons();
}

void FoodUpgrade_manager::UpdatePurchaseButtons() {
    TGame* game = TInstances::Get()->game;
    for (sUpgrade* button : purchaseButtons)
        button->affordable = game && game->money >= game->GetUpgradePrice('f', button->deviceIndex);
}

void FoodUpgrade_manager::UpdateF(float) {
    for (FoodUpgrade* station : stations)
        station->UpdateF();
}

void FoodUpgrade_manager::ClearStaffCalls() {
    for (FoodUpgrade* station : stations)
        station->staffCallPending = false;
}

void FoodUpgrade_manager::ReloadCookAnimations() {
    for (FoodUpgrade* station : stations)
        station->LoadStaffAnimations();
}

// The assigned workers join the list from the second call on.
void FoodUpgrade_manager::CollectDevices(std::vector<Object*>& list, bool) {
    for (size_t k = 0; k < stations.size(); ++k) {
        list.push_back(stations[k]);
        if (stations[k]->offered && stations[k]->level < maxLevel)
            list.push_back(purchaseButtons[k]);
    }
    if (collectStaff)
        for (Staff* member : staff)
            list.push_back(member);
    collectStaff = true;
    for (sZones* zone : zones)
        list.push_back(zone);
}

void FoodUpgrade_manager::RefreshWorkTimes(bool) {
    for (FoodUpgrade* station : stations)
        station->SetStaffWorkTime();
}

std::wstring FoodUpgrade_manager::GetEffectsText() {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(L"IDS_UPG_BW_FOOD_UPG_EFFECTS") : std::wstring();
}

void FoodUpgrade_manager::Draw(Graphics* g) {
    g->SetFont(FONT_ARIAL_12);
    g->SetColor(Color(200, 10, 10));
    for (size_t k = 0; k < stations.size(); ++k)
        if (!stations[k]->offered && !stations[k]->pickable)
            purchaseButtons[k]->DrawPulse(g, 3);
}

} // namespace Quill
