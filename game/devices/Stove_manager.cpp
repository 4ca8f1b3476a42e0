/*
 * Manages the stoves of one kitchen position, their order queue and their purchase buttons. Init
 * finds the start levels for the game mode, fills the slots and gives them their dishes; Update
 * ticks the stoves and then looks for workers for the queued slots. An order stays queued until
 * its stove takes it on the worker's arrival. Stoves, zones and buttons are parallel lists with
 * the slot as index. The button's helpers for paying, hints and pulsing take the device or cost
 * list from outside, so buttons of other devices can share them.
 */
#include "game/devices/Stove_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Stove.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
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

// Null when there are no settings, so callers test the result.
const sLevel* CurrentLevel() {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings ? &settings->GetLevel(Levels_Manager::Get()->GetCurrentLevel()) : nullptr;
}

// The digit of slot k in a five-digit slot code: ten-thousands for slot 0,
// thousands for slot 1, hundreds for slot 2. A shorter code leaves the
// leading slots 0.
int32_t SlotDigit(int32_t code, int slot) {
    static const int32_t kPlace[Stove_manager::kSlots] = {10000, 1000, 100};
    // Code 21000 gives 2 for slot 0, 1 for slot 1 and 0 for slot 2. The last two digits are not
    // read here.
    return code / kPlace[slot] % 10;
}

// A location past the end of the list reads as code 0, which gives 0 for each slot.
int32_t CodeOf(const std::vector<int32_t>& codes, size_t location) {
    return location < codes.size() ? codes[location] : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Click zones

// ---------------------------------------------------------------------------
// Purchase buttons

Stove_manager::sUpgrade::~sUpgrade() = default;

// Returns false, with nothing charged, when there is no device, the goals are reached or the
// button is not affordable. Callers must stop on false. The price is the first entry of the given
// cost list; with an empty list the money stays the same.
bool Stove_manager::sUpgrade::Pay(const TDevice* device, std::vector<int32_t> TXML_params::*costs) {
    if (!device || !game || game->goalsReached || !affordable)
        return false;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Upgrade1, true);
    if (TavyTalkingSystem* talk = TInstances::Get()->talkingSystem)
        talk->SayEquipment();
    if (settings && !(settings->*costs).empty())
        game->money -= (settings->*costs).front();
    return true;
}

// The level is set one too low on purpose, because ApplyUpgrade raises it by one: a bought count
// of 3 gives 2 and then 3, and a count of 0 or 1 gives 0 and then 1. A caller without a manager
// passes a null device, so Pay refuses before the kitchen pointer is used.
void Stove_manager::sUpgrade::BuyRaised(TDevice* device, Device_manager* kitchen,
                                        std::vector<int32_t> TXML_params::*costs) {
    if (!Pay(device, costs))
        return;
    device->level = std::max(kitchen->GetBoughtCount() - 1, 0);
    ApplyUpgrade();
    device->offered = false;
}

// On true the graphics state is still pushed, and the caller must pop it after its own drawing. On
// false nothing was pushed.
bool Stove_manager::sUpgrade::BeginOfferedTab(Graphics* g, const TDevice* device) {
    if (!device || !device->offered)
        return false;
    g->PushState();
    DrawOfferedTab(g);
    return true;
}

// Acts on an effect that DrawPulse has started and forgets its key, so calling it again does
// nothing.
void Stove_manager::sUpgrade::EndPulseEffect() {
    if (!pulseEffectRunning)
        return;
    if (game && game->particles)
        game->particles->SetEffectValueMax(pulseEffectKey);
    pulseEffectRunning = false;
    pulseEffectKey = -1;
}

// An unaffordable button gives neither highlight nor hint. The hint carries the device's level
// less one.
void Stove_manager::sUpgrade::ShowHintFor(char kind, const TDevice* device) {
    if (!affordable || !device || !game)
        return;
    highlighted = true;
    game->upgradeHint = {true, kind, deviceIndex, device->level - 1};
}

void Stove_manager::sUpgrade::RestartStaff() {
    if (game && game->staff)
        game->staff->RestartAllStaff();
}

void Stove_manager::sUpgrade::Buy() {
    BuyRaised(manager ? manager->GetStove(deviceIndex) : nullptr, manager, &TXML_params::upgradeStoveCosts);
}

void Stove_manager::sUpgrade::ApplyUpgrade() {
    Stove* stove = manager ? manager->GetStove(deviceIndex) : nullptr;
    if (!stove)
        return;
    // The level goes up first, since activation depends on it and LoadLevelPicture puts it in the
    // file name.
    if (++stove->level >= 1)
        manager->ActivateStove(deviceIndex);
    EndPulseEffect();
    stove->LoadLevelPicture();
    RestartStaff();
}

void Stove_manager::sUpgrade::ShowHint() {
    ShowHintFor('s', manager ? manager->GetStove(deviceIndex) : nullptr);
}

// The button grows slowly while it offers a stove the player can pay for
// (with a sparkle over it) and shrinks back otherwise.
void Stove_manager::sUpgrade::DrawPulse(Graphics* g, int p) {
    // Picture 0 is the affordable look and makes the button grow; other numbers make it shrink. A
    // missing picture ends the call before the scale or the effect changes.
    QuillImage* picture = p >= 0 && size_t(p) < pictures.size() ? pictures[size_t(p)].Get() : nullptr;
    if (!picture)
        return;
    const float cx = x + static_cast<float>(picture->GetWidth() / 2);
    const float cy = y + static_cast<float>(picture->GetHeight() / 2);
    if (p == 0) {
        // The scale moves by 0.001 a call, so going from 1.0 to past 1.05 takes about fifty calls.
        // Once grown is set the size holds, until a call with another picture shrinks it to 1.0
        // and clears the flag.
        if (scale > 1.05f)
            grown = true;
        if (!grown)
            scale += 0.001f;
        // The flag keeps the effect from being spawned anew in each frame; the key is kept so that
        // EndPulseEffect can end it.
        if (!pulseEffectRunning && game && game->particles) {
            pulseEffectKey = game->particles->SpawnEffectAt(
                kPulseEffect, cx, cy - static_cast<float>(picture->GetHeight() / 4), kPulseEffectValue);
            pulseEffectRunning = true;
        }
    } else {
        EndPulseEffect();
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
    // The highlight is switched off for the first pass so that DrawPulse leaves out its own
    // overlay, then restored for the test below.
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
        // The overlay is drawn directly here, because a second DrawPulse would also move the scale
        // another step.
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
        // Prices are written for the manager's offered buttons, not just for this one. A stove
        // already at the highest level gets no price.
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

Stove_manager::Stove_manager()
    : Kitchen_manager({&Stove_manager::stoves, &kStoveRows, 's', L"IDS_UPG_BW_STOVE_EFFECTS"}) {}

// The slots go first, then the cooking sample that their stoves shared.
Stove_manager::~Stove_manager() {
    DeleteSlots();
    ReleaseWorkSound(processSample);
}

// The smaller of two settings: a capacity of 3 with two plate points gives 2. Without settings it
// is 0, so no order can be queued.
int32_t Stove_manager::PlateCapacity() const {
    const TXML_params* settings = TInstances::Get()->settings;
    if (!settings)
        return 0;
    return std::min<int32_t>(settings->mStoveCapacity, int32_t(settings->mStoveItemSlots.size()));
}

void Stove_manager::AppendShownValues(std::vector<int32_t>& values) const {
    for (const Stove* stove : stoves)
        if (stove->pickable)
            values.push_back(stove->foodType);
}

// Survival starts the three stoves at level 1, relax takes the saved levels but no less than its
// defaults, and other modes read the level's slot code.
void Stove_manager::StartLevels(int32_t levels[kSlots]) const {
    const Levels_Manager* modes = Levels_Manager::Get();
    if (modes->IsSurvival()) {
        std::fill(levels, levels + kSlots, 1);
    } else if (modes->IsRelax()) {
        const int32_t defaults[kSlots] = {1, 1, 0};
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        // With nothing saved, the levels are 1, 1 and 0; a saved 2 for the third stove makes it
        // start at 2.
        for (int k = 0; k < kSlots; ++k)
            levels[k] = std::max(defaults[k], profile->GetInt(FormatWideString(L"RStove_%d", k + 1), 0));
    } else {
        const sLevel* level = CurrentLevel();
        // The clamp keeps a position outside 0 to 2 within the location table. Position 1 reads
        // entry 3 of the code list.
        const int32_t code = level ? CodeOf(level->managerCodesA, kLocationOfPosition[std::clamp(position, 0, 2)]) : 0;
        for (int k = 0; k < kSlots; ++k)
            levels[k] = SlotDigit(code, k);
    }
}

void Stove_manager::Init() {
    int32_t levels[kSlots];
    StartLevels(levels);
    // FillSlots gets CreateSlot to make the slots. SetUpStoves indexes the three lists, so it has
    // to come after.
    FillSlots(levels, &Stove_manager::CreateSlot);
    SetUpStoves();
    tickPicture = DevicePicture("data/objects/tick");
    maxLevel = 3;

    // One cooking loop for all the stoves, stopped and released with the
    // manager.
    LoadWorkSound(processSample, SFX_Stove_process);
}

void Stove_manager::CreateSlot() {
    AddSlot();
    // AddSlot has just appended the button, so it is the last one. Without its manager a button
    // finds no stove, and neither draws nor sells.
    purchaseButtons.back()->manager = this;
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
            // A dish of -1 marks the empty slot; Draw and SetupUpgrades test for it to leave out
            // the sign and the offer.
            stove->foodType = -1;
            stove->level = 0;
            stove->pickable = false;
            zones[size_t(k)]->pickable = false;
            continue;
        }
        stove->Init(k, level->stoveTypes[size_t(k)]);
        sUpgrade* button = purchaseButtons[size_t(k)];
        if (settings) {
            // The button is placed from the stove's own position, so this must follow the stove's
            // Init.
            button->x = stove->x + static_cast<float>(settings->mStoveUpgradeButtonX);
            button->y = stove->y + static_cast<float>(settings->mStoveUpgradeButtonY);
        }
        button->drawLayer = stove->drawLayer + 200;
    }
}

// Holds one entry per slot, so a repeated click changes nothing. Dishes in flight, the running
// portion and those on the plates count together: with capacity 2, a busy stove with one portion
// is refused.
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

// Removes the slot and tells whether it was queued; the other orders keep their sequence. The
// stove calls this when its worker arrives.
bool Stove_manager::TakeQueuedOrder(int32_t slot) {
    const auto end = std::remove(orderQueue.begin(), orderQueue.end(), slot);
    const bool had = end != orderQueue.end();
    orderQueue.erase(end, orderQueue.end());
    return had;
}

// A worker already on the way is not called back here; the stove finds the order gone on arrival
// and lets the worker go.
void Stove_manager::CancelQueuedOrders(int32_t slot) {
    TakeQueuedOrder(slot);
}

void Stove_manager::Update() {
    for (Stove* stove : stoves)
        stove->Update();
    TGame* game = TInstances::Get()->game;
    // Looping over a copy keeps the loop valid should the queue change on the way.
    const std::vector<int32_t> queued = orderQueue;
    for (int32_t slot : queued) {
        Stove* stove = GetStove(slot);
        // A skipped order stays queued and is tried again in the next tick. The worker test
        // matters because the entry remains during the walk, and without it more staff would be
        // sent.
        if (!stove || stove->worker || staff.empty() || stove->busy || stove->staffCallPending)
            continue;
        Staff* member = game && game->staff ? game->staff->SendStaffToDevice(stove) : nullptr;
        if (member)
            stove->RouteStaff(member, slot);
    }
    UpdatePurchaseButtons();
}

// The stoves' workers are always listed.
void Stove_manager::CollectDevices(std::vector<Object*>& list, bool) {
    CollectSlots(list, true);
}

void Stove_manager::Draw(Graphics* g) {
    const TXML_params* settings = TInstances::Get()->settings;
    // Counts the ticks drawn per stove, so that a further one for the same stove would sit 14
    // pixels lower.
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
        // The number is the place in the whole queue: with slots 2 and 0 queued, stove 2 shows 1
        // and stove 0 shows 2.
        g->WriteString(FormatWideString(L"%d", int(i + 1)), tx + 30, ty + 30, -1, 0);
        g->PopState();
    }
    // A slot the level names no dish for shows no sign either.
    for (size_t k = 0; k < stoves.size(); ++k) {
        const Stove* stove = stoves[k];
        // Picture 3 marks a stove that is neither bought nor on offer.
        if (!stove->offered && !stove->pickable && stove->foodType >= 0)
            purchaseButtons[k]->DrawPulse(g, 3);
    }
}

// Outside story mode the codes start at 1 for the three slots; in story mode they are digits of
// the level's second code list. A slot without a dish is then forced to 0, before the shared
// availability step reads the codes together with the two perks.
void Stove_manager::SetupUpgrades() {
    int32_t codes[kSlots] = {1, 1, 1};
    if (Levels_Manager::Get()->IsStory()) {
        const sLevel* level = CurrentLevel();
        const int32_t code = level ? CodeOf(level->managerCodesB, kBottomLocation) : 0;
        for (int k = 0; k < kSlots; ++k)
            codes[k] = SlotDigit(code, k);
    }
    // A slot the level names no dish for is left alone.
    for (size_t k = 0; k < stoves.size() && k < size_t(kSlots); ++k)
        if (stoves[k]->foodType < 0)
            codes[k] = 0;
    ApplyAvailability(codes, kStoveLevel2Bonus, kStoveLevel3Bonus, &Stove::LoadLevelPicture);
}

} // namespace Quill
