/*
 * Keeps the bonuses owned in a level as objects in one list, looked up by the id stored in
 * deviceIndex. Init reads the profile keys, builds the objects, hands them to Add and places click
 * zones beside two of them. Update then ticks the bonuses, opens an introduction when one is due
 * and advances its blink. The blink state lives in the manager, and a bonus reads it through
 * StartBlink when it draws. Grant and Revoke change the list that Update and UpdateF are walking
 * through, so a bonus must not call them from its own update.
 */
#include "game/customers/TBonuses_manager.h"

#include "framework/graphics/Graphics.h"
#include "game/customers/Bonus_button.h"
#include "game/customers/Bonus_candies.h"
#include "game/customers/Bonus_clown.h"
#include "game/floor/Staff.h"
#include "game/customers/Bonus_coffee.h"
#include "game/customers/Bonus_microwave.h"
#include "game/customers/Bonus_music.h"
#include "game/customers/Bonus_sauce.h"
#include "game/floor/TGame.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

// A missing profile reads as 0, just like a key that is not set, so bonuses count as not owned and
// introductions as not seen.
int ProfileInt(const std::wstring& key) {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    return profile ? profile->GetInt(key, 0) : 0;
}

// Saves at once, so the record does not depend on how the level ends. Without a profile nothing is
// recorded.
void RecordIntroduced(int id) {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    if (!profile)
        return;
    profile->SetInt(Keys::NumberedKey(Keys::kBonusTutorialPrefix, id), 1);
    profile->SaveUser();
}

// The passive perks: the profile key number that creates each and its id.
struct Perk {
    int keyNumber, id;
};
// Key numbers and ids are counted separately: key 15 creates id 7 and key 10 creates id 13. Init
// creates the perks in the order of these rows, which is also the order in which
// ShowBonusTutorials reaches them.
constexpr Perk kPerks[] = {
    {2, TBonuses_manager::kFourOrders},    {3, TBonuses_manager::kFiveOrders},  {7, TBonuses_manager::kFoodUpgrades2},
    {8, TBonuses_manager::kFoodUpgrades3}, {15, TBonuses_manager::kStoves2},    {16, TBonuses_manager::kStoves3},
    {11, TBonuses_manager::kStaff2},       {12, TBonuses_manager::kStaff3},     {10, TBonuses_manager::kDoubleRecharge},
    {17, TBonuses_manager::kTableSpare},   {18, TBonuses_manager::kBonusTable}, {19, TBonuses_manager::kSuperMenu},
};

bool IsRecordedPerk(int id) {
    // Relies on the ids from 5 to 13 being consecutive; a new id placed inside that range would
    // pass the test too.
    return id >= TBonuses_manager::kFoodUpgrades2 && id <= TBonuses_manager::kDoubleRecharge;
}

} // namespace

int TBonuses_manager::OwnedValue(int keyNumber) {
    return ProfileInt(Keys::TwoDigitKey(Keys::kBonusPrefix, keyNumber));
}

// The floor bonuses that have classes of their own; every other id is a
// plain bonus.
TBonuses_manager::sBonus* TBonuses_manager::NewBonus(int id) {
    // The object comes back without its id, which Add writes, and belongs to the caller until Add
    // takes it.
    switch (id) {
    case kCoffee:
        return new Bonus_coffee();
    case kMusic:
        return new Bonus_music();
    case kSauce:
        return new Bonus_sauce();
    case kMicrowave:
        return new Bonus_microwave();
    case kButton:
        return new Bonus_button();
    case kCandies:
        return new Bonus_candies();
    case kClown:
        return new Bonus_clown();
    default:
        return new sBonus();
    }
}

TBonuses_manager::sBonus::sBonus() {
    deviceIndex = -1;
}
TBonuses_manager::sBonus::~sBonus() = default;

bool TBonuses_manager::sBonus::StartBlink(Graphics* g) const {
    const TBonuses_manager* manager = game ? game->bonuses : nullptr;
    // introducedId stays set after the blinking ends, but blinkAlpha rests at 255 by then, so the
    // bonus is drawn fully opaque again.
    if (!manager || manager->introducedId != deviceIndex)
        return false;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, manager->blinkAlpha));
    return true;
}

TBonuses_manager::sZones::sZones() {
    // Zones are kept in a list of their own, so this index does not clash with the bonus ids that
    // Find compares.
    deviceIndex = 1;
}
TBonuses_manager::sZones::~sZones() = default;

void TBonuses_manager::sZones::OnMouseDown() {
    TGame* scene = TInstances::Get()->game;
    // An empty hand (-1) is ruled out before the kind of the held item is asked for. Both zones
    // pass the click on to the candies plate, including the one beside the button.
    if (!scene || !scene->bonuses || scene->heldItemId == -1 || scene->GetHandObjectKind(scene->heldItemId) != 'c')
        return;
    if (TDevice* plate = scene->bonuses->GetCandiesDevice())
        plate->OnMouseDown();
}

TBonuses_manager::~TBonuses_manager() {
    for (sBonus* bonus : bonuses)
        delete bonus;
    for (sZones* zone : zones)
        delete zone;
}

// The floor bonuses come first, in a fixed order that decides updates,
// introductions and the board list; the two tests ("not 0", "exactly 1")
// follow which value the map writes for each key.
void TBonuses_manager::Init() {
    blinking = false;
    blinkLimit = 5;
    blinkCount = 0;
    blinkAlpha = 255;
    blinkStep = -7;
    blinkTicks = 0;
    blinkPeriod = 1;
    introducedId = -1;
    windowShown = false;

    if (OwnedValue(6) != 0)
        Add(NewBonus(kCoffee), kCoffee);
    if (OwnedValue(9) != 0)
        Add(NewBonus(kMusic), kMusic);
    if (OwnedValue(14) != 0) {
        Add(NewBonus(kButton), kButton);
        // Add has just put the button at the end of the list. The zone has to come after it,
        // because AddZone reads the button's depth offset, which the button's Init may have set.
        AddZone(64.0f, 2.0f, 37, 40, *bonuses.back());
    }
    if (OwnedValue(13) != 0) {
        sBonus* plate = NewBonus(kCandies);
        Add(plate, kCandies);
        AddZone(161.0f, 168.0f, 97, 95, *plate);
    }
    if (OwnedValue(4) != 0)
        Add(NewBonus(kClown), kClown);
    // From here on a value of 2 creates nothing, while for the keys above it would create the
    // bonus.
    if (OwnedValue(1) == 1)
        Add(NewBonus(kSauce), kSauce);
    if (OwnedValue(5) == 1)
        Add(NewBonus(kMicrowave), kMicrowave);
    for (const Perk& perk : kPerks)
        if (OwnedValue(perk.keyNumber) == 1)
            Add(new sBonus(), perk.id);
}

// Takes ownership: the bonus is deleted by Revoke or by the manager's destructor.
void TBonuses_manager::Add(sBonus* bonus, int id) {
    bonus->Init();
    bonus->deviceIndex = id; // set after Init, which may have used its own
    bonuses.push_back(bonus);
}

void TBonuses_manager::AddZone(float zoneX, float zoneY, int width, int height, const TDevice& beside) {
    sZones* zone = new sZones();
    zone->x = zoneX;
    zone->y = zoneY;
    zone->frameDx = 0;
    zone->frameDy = 0;
    zone->frameWidth = width;
    zone->frameHeight = height;
    // Below the bonus it belongs to, so the bonus itself takes clicks first.
    zone->depthOffset = beside.depthOffset - 1;
    zones.push_back(zone);
}

TBonuses_manager::sBonus* TBonuses_manager::Find(int id) const {
    auto it = std::find_if(bonuses.begin(), bonuses.end(), [id](const sBonus* b) { return b->deviceIndex == id; });
    return it == bonuses.end() ? nullptr : *it;
}

bool TBonuses_manager::IsBonusActive(int id) const {
    const sBonus* bonus = Find(id);
    return bonus && bonus->active;
}

Bonus_candies* TBonuses_manager::GetCandies() const {
    return dynamic_cast<Bonus_candies*>(Find(kCandies));
}

int TBonuses_manager::GetCandiesLevel() const {
    const sBonus* plate = Find(kCandies);
    return plate ? plate->level : 0;
}

// A bonus already in the list is kept and only its active flag changes, so a call with the default
// argument switches a running one off. No click zone is added here; Init alone places those.
TBonuses_manager::sBonus* TBonuses_manager::Grant(int id, bool running) {
    sBonus* bonus = Find(id);
    if (!bonus) {
        bonus = NewBonus(id);
        Add(bonus, id);
    }
    bonus->active = running;
    return bonus;
}

void TBonuses_manager::Revoke(int id) {
    auto it = std::find_if(bonuses.begin(), bonuses.end(), [id](const sBonus* b) { return b->deviceIndex == id; });
    if (it == bonuses.end())
        return;
    // Pointers obtained earlier from Find or Grant are dead after this, so look the bonus up again
    // by id.
    delete *it;
    bonuses.erase(it);
}

void TBonuses_manager::Update() {
    for (sBonus* bonus : bonuses)
        bonus->Update();
    ShowBonusTutorials();
}

void TBonuses_manager::UpdateF(float frameTime) {
    for (sBonus* bonus : bonuses)
        bonus->UpdateF(frameTime);
}

void TBonuses_manager::Draw(Graphics* g) {
    if (!g)
        return;
    g->SetFont(FONT_ARIAL_12);
    g->SetColor(Color{200, 10, 10, 255});
}

void TBonuses_manager::CollectObjects(std::vector<Object*>& list) const {
    list.insert(list.end(), bonuses.begin(), bonuses.end());
    list.insert(list.end(), zones.begin(), zones.end());
    // The staff member posted at the clown stands on the floor like any
    // other worker.
    if (const Bonus_clown* clown = GetClown())
        list.insert(list.end(), clown->staff.begin(), clown->staff.end());
}

Bonus_clown* TBonuses_manager::GetClown() const {
    return dynamic_cast<Bonus_clown*>(Find(kClown));
}

void TBonuses_manager::ResetClownHighlight() {
    if (Bonus_clown* clown = GetClown())
        clown->ResetHighlight();
}

void TBonuses_manager::DrawClownSign(Graphics* g) {
    if (Bonus_clown* clown = GetClown())
        clown->DrawSign(g);
}

// A player meets each bonus once: the profile remembers the introduction.
// Perks 5 to 13 are recorded as met without one, and while an in-game
// tutorial holds the level no introduction opens (the bonus counts as met).
void TBonuses_manager::ShowBonusTutorials() {
    TGame* scene = TInstances::Get()->game;
    for (sBonus* bonus : bonuses) {
        // windowShown is cleared only by Init, so once a window has opened the loop passes over
        // the remaining bonuses and later calls do no more than step the blink.
        if (bonus->introduced || windowShown)
            continue;
        const int id = bonus->deviceIndex;
        const int seen = ProfileInt(Keys::NumberedKey(Keys::kBonusTutorialPrefix, id));
        if (IsRecordedPerk(id) && seen == 0)
            RecordIntroduced(id);
        if (seen != 0)
            continue;
        if (scene && scene->IsTutorialActive()) {
            RecordIntroduced(id);
            // windowShown is still false here, so the loop goes on and can record several unmet
            // bonuses in one call.
            continue;
        }
        // The introduction window, and the bonus blinks meanwhile.
        windowShown = true;
        bonus->introduced = true;
        if (scene)
            scene->ShowBonusTutorial(id);
        TGame::SetCursorMode(scene, 1);
        blinking = true;
        introducedId = id;
        // Recorded as the window opens, without waiting for the player to close it.
        RecordIntroduced(id);
    }
    BlinkStep();
}

// The introduced bonus fades to nothing and back, one alpha step every
// frame (every second tick), five times over.
void TBonuses_manager::BlinkStep() {
    if (!blinking)
        return;
    ++blinkTicks;
    // With a period of 1 and a frame factor of 2, tick 1 returns here and tick 2 takes the step.
    if (static_cast<float>(blinkPeriod) * TInstances::Get()->frameFactor > static_cast<float>(blinkTicks))
        return;
    // From 255 the alpha falls by 7 a step to 3 and then to -4, which is clamped to 0 on step 37.
    // It climbs to 252 and then 259, clamped to 255 on step 74. Five such fades take 370 steps.
    blinkAlpha += blinkStep;
    blinkTicks = 0;
    if (blinkAlpha >= 255) {
        ++blinkCount;
        blinkStep = -blinkStep;
        blinkAlpha = 255;
        // The alpha is back at 255 and the step at -7, so the blink ends in the state it began
        // with.
        if (blinkCount >= blinkLimit) {
            blinkCount = 0;
            blinking = false;
        }
    }
    if (blinkAlpha < 0) {
        blinkAlpha = 0;
        blinkStep = -blinkStep;
    }
}

} // namespace Quill
