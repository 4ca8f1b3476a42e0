#include "game/devices/Stove_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/properties/QuillProperties.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Stove.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/Staff.h"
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

constexpr int kPulseEffect = 37;
constexpr int kPulseEffectValue = 999999;
constexpr int kTickStep = 14;
// Perks that make a bought stove start higher.
constexpr int kStoveLevel2Bonus = 7;
constexpr int kStoveLevel3Bonus = 8;
// The location of each kitchen position in a level's code lists: left,
// right, bottom.
constexpr size_t kLocationOfPosition[3] = {1, 3, 0};
constexpr size_t kBottomLocation = 0;

const sLevel* CurrentLevel() {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings ? &settings->GetLevel(Levels_Manager::Get()->GetCurrentLevel()) : nullptr;
}

// The digit of slot k in a five-digit slot code: ten-thousands for slot 0,
// thousands for slot 1, hundreds for slot 2. A shorter code leaves the
// leading slots 0.
int32_t SlotDigit(int32_t code, int slot) {
    static const int32_t kPlace[Stove_manager::kSlots] = {10000, 1000, 100};
    return code / kPlace[slot] % 10;
}

int32_t CodeOf(const std::vector<int32_t>& codes, size_t location) {
    return location < codes.size() ? codes[location] : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Click zones

// ---------------------------------------------------------------------------
// Purchase buttons

Stove_manager::sUpgrade::~sUpgrade() = default;

void Stove_manager::sUpgrade::Buy() {
    Stove* stove = manager ? manager->GetStove(deviceIndex) : nullptr;
    if (!stove || !game || game->goalsReached || !affordable)
        return;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Upgrade1, true);
    if (TavyTalkingSystem* talk = TInstances::Get()->talkingSystem)
        talk->SayEquipment();
    if (settings && !settings->upgradeStoveCosts.empty())
        game->money -= settings->upgradeStoveCosts.front();
    stove->level = std::max(manager->GetBoughtCount() - 1, 0);
    ApplyUpgrade();
    stove->offered = false;
}

void Stove_manager::sUpgrade::ApplyUpgrade() {
    Stove* stove = manager ? manager->GetStove(deviceIndex) : nullptr;
    if (!stove)
        return;
    if (++stove->level >= 1)
        manager->ActivateStove(deviceIndex);
    if (pulseEffectRunning) {
        if (game && game->particles)
            game->particles->SetEffectValueMax(pulseEffectKey);
        pulseEffectRunning = false;
        pulseEffectKey = -1;
    }
    stove->LoadLevelPicture();
    if (game && game->staff)
        game->staff->RestartAllStaff();
}

void Stove_manager::sUpgrade::ShowHint() {
    Stove* stove = manager ? manager->GetStove(deviceIndex) : nullptr;
    if (!affordable || !stove || !game)
        return;
    highlighted = true;
    game->upgradeHint = {true, 's', deviceIndex, stove->level - 1};
}

// The button grows slowly while it offers a stove the player can pay for
// (with a sparkle over it) and shrinks back otherwise.
void Stove_manager::sUpgrade::DrawPulse(Graphics* g, int p) {
    QuillImage* picture = p >= 0 && size_t(p) < pictures.size() ? pictures[size_t(p)].Get() : nullptr;
    if (!picture)
        return;
    const float cx = x + static_cast<float>(picture->GetWidth() / 2);
    const float cy = y + static_cast<float>(picture->GetHeight() / 2);
    if (p == 0) {
        if (scale > 1.05f)
            grown = true;
        if (!grown)
            scale += 0.001f;
        if (!pulseEffectRunning && game && game->particles) {
            pulseEffectKey = game->particles->SpawnEffectAt(
                kPulseEffect, cx, cy - static_cast<float>(picture->GetHeight() / 4), kPulseEffectValue);
            pulseEffectRunning = true;
        }
    } else {
        if (pulseEffectRunning) {
            if (game && game->particles)
                game->particles->SetEffectValueMax(pulseEffectKey);
            pulseEffectRunning = false;
            pulseEffectKey = -1;
        }
        if (scale <= 1.0f)
            grown = false;
        if (grown)
            scale -= 0.001f;
    }
    Transform transform;
    transform.Scale(scale, scale);
    g->DrawImageTransform(picture, transform, cx, cy);
    if (highlighted) {
        g->SetColorizeImages(true);
        g->SetDrawMode(1);
        g->SetColor(Color(255, 255, 255, 170));
        g->DrawImageTransform(picture, transform, cx, cy);
        g->SetDrawMode(0);
        g->SetColorizeImages(false);
    }
}

void Stove_manager::sUpgrade::DrawOfferedTab(Graphics* g) {
    if (!affordable) {
        highlighted = false;
        DrawPulse(g, 2);
        return;
    }
    const bool wasHighlighted = highlighted;
    highlighted = false;
    DrawPulse(g, 0);
    highlighted = wasHighlighted;
    if (highlighted) {
        g->PushState();
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, 100));
        DrawPulse(g, 0);
        g->PopState();
    }
}

void Stove_manager::sUpgrade::Draw(Graphics* g) {
    Stove* stove = manager ? manager->GetStove(deviceIndex) : nullptr;
    if (!stove || !stove->offered)
        return;
    g->PushState();
    if (affordable) {
        const bool wasHighlighted = highlighted;
        highlighted = false;
        DrawPulse(g, 0);
        highlighted = wasHighlighted;
        if (highlighted && !pictures.empty() && pictures[0].Get()) {
            QuillImage* picture = pictures[0].Get();
            Transform transform;
            transform.Scale(scale, scale);
            g->SetDrawMode(1);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, 100));
            g->DrawImageTransform(picture, transform, x + static_cast<float>(picture->GetWidth() / 2),
                                  y + static_cast<float>(picture->GetHeight() / 2));
            g->SetColorizeImages(false);
            g->SetDrawMode(0);
        }
    } else {
        highlighted = false;
        DrawPulse(g, 2);
    }
    if (game && settings) {
        g->SetFont(FONT_ARIAL_NUMS);
        g->SetColor(Color(255, 255, 255));
        for (const sUpgrade* button : manager->purchaseButtons) {
            const Stove* other = manager->GetStove(button->deviceIndex);
            if (!other || !other->offered || other->level >= manager->maxLevel)
                continue;
            g->WriteString(FormatWideString(L"%d", game->GetUpgradePrice('s', button->deviceIndex)),
                           static_cast<int>(button->x) + settings->mStoveUpgradePriceX,
                           static_cast<int>(button->y) + settings->mStoveUpgradePriceY, -1, 0);
        }
    }
    g->PopState();
}

// ---------------------------------------------------------------------------
// The manager

Stove_manager::~Stove_manager() {
    for (Stove* stove : stoves)
        delete stove;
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

Stove* Stove_manager::GetStove(int32_t slot) const {
    return slot >= 0 && size_t(slot) < stoves.size() ? stoves[size_t(slot)] : nullptr;
}

// A slot whose stove is not on the floor holds no device.
TDevice* Stove_manager::GetDevice(int32_t slot) const {
    Stove* stove = GetStove(slot);
    return stove && stove->pickable ? stove : nullptr;
}

int32_t Stove_manager::PlateCapacity() const {
    const TXML_params* settings = TInstances::Get()->settings;
    if (!settings)
        return 0;
    return std::min<int32_t>(settings->mStoveCapacity, int32_t(settings->mStoveItemSlots.size()));
}

int32_t Stove_manager::CountShownDevices() {
    return int32_t(std::count_if(stoves.begin(), stoves.end(), [](const Stove* s) { return s->pickable; }));
}

TDevice* Stove_manager::FindDeviceWithoutStaff() {
    for (Stove* stove : stoves)
        if (stove->pickable && !stove->HasStaff(true))
            return stove;
    return nullptr;
}

void Stove_manager::AppendShownValues(std::vector<int32_t>& values) const {
    for (const Stove* stove : stoves)
        if (stove->pickable)
            values.push_back(stove->foodType);
}

void Stove_manager::StartLevels(int32_t levels[kSlots]) const {
    const Levels_Manager* modes = Levels_Manager::Get();
    if (modes->IsSurvival()) {
        std::fill(levels, levels + kSlots, 1);
    } else if (modes->IsRelax()) {
        const int32_t defaults[kSlots] = {1, 1, 0};
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        for (int k = 0; k < kSlots; ++k)
            levels[k] = std::max(defaults[k], profile->GetInt(FormatWideString(L"RStove_%d", k + 1), 0));
    } else {
        const sLevel* level = CurrentLevel();
        const int32_t code = level ? CodeOf(level->managerCodesA, kLocationOfPosition[std::clamp(position, 0, 2)]) : 0;
        for (int k = 0; k < kSlots; ++k)
            levels[k] = SlotDigit(code, k);
    }
}

void Stove_manager::Init() {
    int32_t levels[kSlots];
    StartLevels(levels);
    purchaseLevel = 1;
    for (int k = 0; k < kSlots; ++k) {
        CreateSlot(k);
        if (levels[k] < 1 || levels[k] > 3)
            continue;
        stoves[size_t(k)]->level = levels[k];
        stoves[size_t(k)]->pickable = true;
        zones[size_t(k)]->pickable = true;
        purchaseLevel = std::max(purchaseLevel, levels[k]);
    }
    SetUpStoves();
    tickPicture = DevicePicture("data/objects/tick");
    maxLevel = 3;

    // One cooking loop for all the stoves, stopped and released with the
    // manager so it never outlives the level.
    if (auto* app = dynamic_cast<GameApp*>(GetApp()))
        for (const SoundRecord& record : app->GetSoundTable())
            if (record.id == SFX_Stove_process)
                app->LoadSoundRecord(processSample, record);
}

void Stove_manager::CreateSlot(int32_t slot) {
    auto* stove = new Stove();
    stove->SetManager(this);
    stove->deviceIndex = slot;
    stoves.push_back(stove);

    auto* zone = new sZones();
    zone->deviceIndex = slot;
    zone->device = stove;
    zone->pickable = false;
    const TXML_params* settings = TInstances::Get()->settings;
    if (const sPlace* zonePlace = settings ? PlaceInRow(position, slot, settings->mStoveZonesLeft, settings->mStoveZonesRight,
                                                        settings->mStoveZonesBottom)
                                           : nullptr)
        zone->PlaceAt(*zonePlace);
    zones.push_back(zone);

    auto* button = new sUpgrade();
    button->deviceIndex = slot;
    button->manager = this;
    SetUpPurchaseTab(*button);
    button->affordable = false;
    purchaseButtons.push_back(button);
}

// A level that names fewer stove dishes than slots leaves the rest empty:
// such a slot shows nothing and is never offered.
void Stove_manager::SetUpStoves() {
    const sLevel* level = CurrentLevel();
    const TXML_params* settings = TInstances::Get()->settings;
    for (int k = 0; k < kSlots; ++k) {
        Stove* stove = stoves[size_t(k)];
        if (!level || size_t(k) >= level->stoveTypes.size()) {
            KMiscTools::log("Quill::Stove_manager::Init: WARNING : the level names no dish for stove %d; the slot "
                            "stays empty",
                            k + 1);
            stove->foodType = -1;
            stove->level = 0;
            stove->pickable = false;
            zones[size_t(k)]->pickable = false;
            continue;
        }
        stove->Init(k, level->stoveTypes[size_t(k)]);
        sUpgrade* button = purchaseButtons[size_t(k)];
        if (settings) {
            button->x = stove->x + static_cast<float>(settings->mStoveUpgradeButtonX);
            button->y = stove->y + static_cast<float>(settings->mStoveUpgradeButtonY);
        }
        button->drawLayer = stove->drawLayer + 200;
    }
}

void Stove_manager::QueueOrder(int32_t slot) {
    Stove* stove = GetStove(slot);
    if (!stove || std::find(orderQueue.begin(), orderQueue.end(), slot) != orderQueue.end())
        return;
    TGame* game = TInstances::Get()->game;
    int32_t count = game ? game->CountFlyingItems() : 0;
    count += stove->busy ? 1 : 0;
    count += int32_t(stove->plateItems.size());
    if (count < PlateCapacity())
        orderQueue.push_back(slot);
}

bool Stove_manager::TakeQueuedOrder(int32_t slot) {
    const auto end = std::remove(orderQueue.begin(), orderQueue.end(), slot);
    const bool had = end != orderQueue.end();
    orderQueue.erase(end, orderQueue.end());
    return had;
}

void Stove_manager::CancelQueuedOrders(int32_t slot) {
    TakeQueuedOrder(slot);
}

void Stove_manager::ActivateStove(int32_t slot) {
    if (Stove* stove = GetStove(slot))
        stove->pickable = true;
    if (slot >= 0 && size_t(slot) < zones.size())
        zones[size_t(slot)]->pickable = true;
}

void Stove_manager::Update() {
    for (Stove* stove : stoves)
        stove->Update();
    TGame* game = TInstances::Get()->game;
    const std::vector<int32_t> queued = orderQueue;
    for (int32_t slot : queued) {
        Stove* stove = GetStove(slot);
        if (!stove || stove->worker || staff.empty() || stove->busy || stove->staffCallPending)
            continue;
        Staff* member = game && game->staff ? game->staff->SendStaffToDevice(stove) : nullptr;
        if (member)
            stove->RouteStaff(member, slot);
    }
    UpdatePurchaseButtons();
}

void Stove_manager::UpdatePurchaseButtons() {
    TGame* game = TInstances::Get()->game;
    for (sUpgrade* button : purchaseButtons)
        button->affordable = game && game->money >= game->GetUpgradePrice('s', button->deviceIndex);
}

void Stove_manager::UpdateF(float) {
    for (Stove* stove : stoves)
        stove->UpdateF();
}

void Stove_manager::ClearStaffCalls() {
    for (Stove* stove : stoves)
        stove->staffCallPending = false;
}

void Stove_manager::ReloadCookAnimations() {
    for (Stove* stove : stoves)
        stove->LoadStaffAnimations();
}

void Stove_manager::CollectDevices(std::vector<Object*>& list, bool) {
    for (size_t k = 0; k < stoves.size(); ++k) {
        list.push_back(stoves[k]);
        if (stoves[k]->offered && stoves[k]->level < maxLevel)
            list.push_back(purchaseButtons[k]);
    }
    for (Staff* member : staff)
        list.push_back(member);
    for (sZones* zone : zones)
        list.push_back(zone);
}

void Stove_manager::RefreshWorkTimes(bool) {
    for (Stove* stove : stoves)
        stove->SetStaffWorkTime();
}

std::wstring Stove_manager::GetEffectsText() {
    QuillAppBase* app = GetApp();
    return app && app->GetStrings() ? app->GetStrings()->GetString(L"IDS_UPG_BW_STOVE_EFFECTS") : std::wstring();
}

void Stove_manager::Draw(Graphics* g) {
    const TXML_params* settings = TInstances::Get()->settings;
    int counters[kSlots] = {0, 0, 0};
    QuillImage* tick = tickPicture.Get();
    for (size_t i = 0; i < orderQueue.size() && settings; ++i) {
        const int32_t slot = orderQueue[i];
        const Stove* stove = GetStove(slot);
        if (!stove)
            continue;
        const int tx = static_cast<int>(stove->x + static_cast<float>(settings->mStoveTicketX));
        const int ty =
            static_cast<int>(stove->y + static_cast<float>(settings->mStoveTicketY)) + kTickStep * counters[slot];
        ++counters[slot];
        if (tick)
            g->DrawImage(tick, tx, ty);
        g->PushState();
        g->SetFont(FONT_ARIAL_NUMS);
        g->SetColor(Color(255, 255, 255));
        g->WriteString(FormatWideString(L"%d", int(i + 1)), tx + 30, ty + 30, -1, 0);
        g->PopState();
    }
    for (size_t k = 0; k < stoves.size(); ++k) {
        const Stove* stove = stoves[k];
        if (!stove->offered && !stove->pickable && stove->foodType >= 0)
            purchaseButtons[k]->DrawPulse(g, 3);
    }
}

void Stove_manager::SetupUpgrades() {
    int32_t codes[kSlots] = {1, 1, 1};
    if (Levels_Manager::Get()->IsStory()) {
        const sLevel* level = CurrentLevel();
        const int32_t code = level ? CodeOf(level->managerCodesB, kBottomLocation) : 0;
        for (int k = 0; k < kSlots; ++k)
            codes[k] = SlotDigit(code, k);
    }
    TGame* game = TInstances::Get()->game;
    const bool level2 = game && game->bonuses && game->bonuses->HasBonus(kStoveLevel2Bonus);
    const bool level3 = game && game->bonuses && game->bonuses->HasBonus(kStoveLevel3Bonus);
    if (level2)
        purchaseLevel = 2;
    if (level3)
        purchaseLevel = 3;
    for (int k = 0; k < kSlots; ++k) {
        Stove* stove = stoves[size_t(k)];
        if (codes[k] == 0 || stove->foodType < 0)
            continue;
        if (stove->pickable) {
            if (codes[k] == 1) {
                if (level2)
                    stove->level = purchaseLevel = 2;
                if (level3)
                    stove->level = purchaseLevel = 3;
            } else if (codes[k] <= 4) {
                stove->level = codes[k] - 1;
            }
            stove->LoadLevelPicture();
        }
        if (stove->level == 0)
            stove->offered = true;
    }
}

} // namespace Quill
