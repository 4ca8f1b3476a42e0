/*
 * Runs one station through a cycle: a dish is put down, a worker is called and walks over, a timed
 * run follows, and the dish is marked as upgraded. PutItem stores the dish and calls CallStaff,
 * which routes a worker; from then on Update drives the station, starting the run through
 * StartArrivedWorker once the walk ends and closing it through FinishRun when TickProgress reports
 * the end. The fields heldItem, worker and busy carry the state between these steps. The dish can
 * be taken away meanwhile, so it is looked up again by number. Init needs the manager set
 * beforehand, since the row comes from it.
 */
#include "game/devices/FoodUpgrade.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/RowRoute.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quill {

namespace {

constexpr int kUpgradeCoffeeBonus = 0;
// The coffee times are listed stove, food upgrade, single maker.
constexpr size_t kCoffeeEntry = 1;
// A dish flies to a point left of and below the station's corner.
constexpr int kItemPointDx = -10, kItemPointDy = 90;
// The station's working effects follow the three dish effects.
constexpr int kWorkEffectBase = 8;
constexpr int kHeroEndFrame = 4;
// Dishes of these types take at most one upgrade.
constexpr int kSpecialDishFirst = 5, kSingleFoodFirst = 100;

} // namespace

FoodUpgrade::FoodUpgrade() {
    // Until this becomes true, Draw shows nothing but the station's own picture and PlaceItems
    // leaves the dish alone.
    pickable = false;
    SetZoneSize(kFoodUpgrade);
}

FoodUpgrade::~FoodUpgrade() = default;

const sPlace* FoodUpgrade::SlotPlace(int32_t slot) const {
    return PlaceInRow(settings, kFoodUpgradeRows.places, place, slot);
}

void FoodUpgrade::Init(int32_t slot, int32_t kind) {
    deviceIndex = slot;
    heldItem = -1;
    upgradeKind = kind;
    // The picture chosen depends on pickable, which must have its value before this call.
    LoadPictures(kind);
    // SlotPlace reads this row, so it is set before the place is looked up; without a manager the
    // row is 0.
    place = manager ? manager->GetPosition() : 0;
    if (const sPlace* p = SlotPlace(slot)) {
        PlaceWithStandPoints(*p);
        itemPointX = p->x + kItemPointDx;
        itemPointY = p->y + kItemPointDy;
    } else {
        KMiscTools::log("Quill::FoodUpgrade::Init: WARNING : no food upgrade place %d in row %d of the settings", slot,
                        place);
    }
    TakeRowStep(place, settings ? &settings->foodsUpgradeInOut : nullptr, inOutDx, inOutDy);
    busy = false;
    progress = 0;
    SetStaffWorkTime();
    frameDelay = 10;
    if (settings) {
        progressOffsetX += settings->foodsUpgradeScale.x;
        progressOffsetY += settings->foodsUpgradeScale.y;
        effectX = static_cast<float>(settings->foodsUpgradeFlare.x);
        effectY = static_cast<float>(settings->foodsUpgradeFlare.y);
    }
    savedFreshness = -1;
    staffCallPending = false;
}

// ---------------------------------------------------------------------------
// Pictures

void FoodUpgrade::LoadPictures(int32_t kind) {
    // Kind 3 loads upgrade_3_0_1 when pickable and upgrade_3_2 otherwise. The first of these is
    // the level 1 picture, so LoadLevelPicture has to follow for a higher level.
    pictures.clear();
    pictures.push_back(DevicePicture(pickable ? FormatString("data/foodsupgrade/upgrade_%d_0_1", kind)
                                              : FormatString("data/foodsupgrade/upgrade_%d_2", kind)));
}

void FoodUpgrade::LoadLevelPicture() {
    ImageRef picture = DevicePicture(FormatString("data/foodsupgrade/upgrade_%d_0_%d", upgradeKind, level));
    if (pictures.empty())
        pictures.push_back(picture);
    else
        pictures[0] = picture;
}

void FoodUpgrade::LoadStaffAnimations() {
    workPictures.clear();
    const int staffLevel = game && game->staff ? game->staff->level : 1;
    // The order is that of the person types, because GetWorkerCel indexes the loaded list by
    // personType.
    const std::string paths[kPersonTypes] = {
        FormatString("data/staff_man_%d/upgrade_cook_0_%d", staffLevel, 0),
        FormatString("data/staff_female_%d/upgrade_cook_1_%d", staffLevel, 0),
        FormatString("data/staff_blonde_%d/upgrade_cook_2_%d", staffLevel, 0),
        "data/hero/work",
    };
    // The first entry's cel grid serves every station, unlike the cycle frames and offsets, which
    // are read by slot.
    const sDeviceAnim* grid =
        settings && !settings->foodsUpgradeAnims.empty() ? &settings->foodsUpgradeAnims.front() : nullptr;
    for (int type = 0; type < kPersonTypes; ++type)
        workPictures.push_back(WorkPicture(paths[type], grid, type));
}

// ---------------------------------------------------------------------------
// Work time

// Level L works Time_(L - 1); a level past the table takes its last entry.
// A run under way keeps its share of the work done.
void FoodUpgrade::SetWorkTime(const std::vector<double>& times, int32_t bonusTime) {
    if (level <= 0)
        return;
    int32_t limit = 0;
    // With times 90, 70, 50, level 2 takes index 1 and gets 70; level 5 is clamped from index 4 to
    // 2 and gets 50. An active bonus replaces the table whatever the level, and an empty table
    // gives 0.
    const bool coffee = game && game->bonuses && game->bonuses->IsBonusActive(kUpgradeCoffeeBonus);
    if (coffee)
        limit = bonusTime;
    else if (!times.empty())
        limit = static_cast<int32_t>(times[size_t(std::clamp<int32_t>(level - 1, 0, int32_t(times.size()) - 1))]);
    SetWorkLimit(limit);
}

void FoodUpgrade::SetStaffWorkTime() {
    if (settings)
        SetWorkTime(settings->mFoodUpgradeTimes, SettingAt(settings->mCoffeeTimes, kCoffeeEntry));
}

void FoodUpgrade::SetHeroWorkTime() {
    if (settings)
        SetWorkTime(settings->heroFoodUpgradeTimes, SettingAt(settings->heroBonusTimes, kCoffeeEntry));
}

int32_t FoodUpgrade::GetUpgradeEffect(int32_t index) const {
    return settings && index >= 0 ? static_cast<int32_t>(SettingAt(settings->mFoodUpgradeTimes, size_t(index))) : 0;
}

// ---------------------------------------------------------------------------
// Dishes

bool FoodUpgrade::IsAppliedToHeldItem() const {
    const HandObject* dish = game ? game->FindHandObject(heldItem) : nullptr;
    return dish && dish->HasUpgrade(deviceIndex);
}

bool FoodUpgrade::Takes(const HandObject* dish) const {
    // Types 0 to 4 may collect one upgrade per slot: type 2 with slot 0 applied is still taken by
    // slot 1. Types 5 to 99 are taken only while they have none; negative types, types from 100 up
    // and items of another kind are refused.
    if (!dish || dish->itemKind != 'f' || dish->itemType < 0 || dish->itemType >= kSingleFoodFirst)
        return false;
    if (dish->itemType >= kSpecialDishFirst)
        return dish->AppliedUpgradeCount() == 0;
    return !dish->HasUpgrade(deviceIndex);
}

bool FoodUpgrade::CanAccept() {
    return heldItem == -1 || IsAppliedToHeldItem();
}

void FoodUpgrade::PutItem(int itemId) {
    if (!game)
        return;
    if (itemId == -1) {
        heldItem = game->heldItemId;
        game->heldItemId = -1;
    } else {
        heldItem = itemId;
    }
    // CallStaff looks at heldItem, so the dish has to be recorded first.
    CallStaff();
    if (HandObject* dish = game->FindHandObject(heldItem))
        dish->BringToFront();
}

void FoodUpgrade::RemoveItem(int) {
    heldItem = -1;
}

void FoodUpgrade::PlaceItem(int itemId) {
    const int dx = settings ? settings->foodsUpgradeFood.x : 0, dy = settings ? settings->foodsUpgradeFood.y : 0;
    PlaceCounterItem(itemId == -1 ? heldItem : itemId, dx, dy);
}

void FoodUpgrade::PlaceItems() {
    if (pickable && heldItem != -1 && !busy)
        PlaceItem(-1);
}

void FoodUpgrade::DrawItem(Graphics* g, int itemId) {
    const int dx = settings ? settings->foodsUpgradeFood.x : 0, dy = settings ? settings->foodsUpgradeFood.y : 0;
    DrawCounterItem(g, itemId == -1 ? heldItem : itemId, dx, dy);
}

// ---------------------------------------------------------------------------
// Staff

bool FoodUpgrade::HasStaff(bool anyStaff) const {
    return manager && manager->DeviceHasStaff(this, anyStaff);
}

void FoodUpgrade::CallStaff() {
    if (!manager || manager->staff.empty() || !game || !game->staff)
        return;
    const HandObject* dish = game->FindHandObject(heldItem);
    if (dish && dish->presetMark != -1)
        return;
    // The worker field stays set for the whole walk, which keeps a second call from sending
    // another member.
    if (IsAppliedToHeldItem() || worker)
        return;
    if (Staff* member = game->staff->SendStaffToDevice(this)) {
        RouteStaff(member);
        highlighted = false;
    }
}

void FoodUpgrade::RouteStaff(Staff* member) {
    worker = member;
    RouteAlongRow(*this, *member, place, inOutDx, inOutDy, RowSteps::TowardTarget);
}

void FoodUpgrade::StartArrivedWorker() {
    if (!worker || worker->IsWalking())
        return;
    StartWork();
    // StartWork does not set busy when it finds no dish, and then there is no animation to set up.
    if (busy) {
        animating = true;
        frame = 1;
        frameTicks = 0;
        // The -1 stays when the settings have no cycle for this slot or person type. The hero ends
        // at frame 4 whatever the settings say; for others, cycles 6, 8, 7 give person type 1 the
        // end frame 8.
        workEndFrame = -1;
        if (worker->isHero) {
            workEndFrame = kHeroEndFrame;
        } else if (settings && deviceIndex >= 0 && size_t(deviceIndex) < settings->foodsUpgradeAnims.size()) {
            const std::vector<int32_t>& cycles = settings->foodsUpgradeAnims[size_t(deviceIndex)].cycle_frame;
            if (worker->personType >= 0 && size_t(worker->personType) < cycles.size())
                workEndFrame = cycles[size_t(worker->personType)];
        }
    }
    // Forgetting the worker here keeps the next tick from starting the same run again;
    // GetWorkerCel finds the member at work through the manager instead.
    worker = nullptr;
}

// A worker finding the station empty (the dish was taken meanwhile) is let
// go.
void FoodUpgrade::StartWork() {
    // Cleared first, so that a member let go below is not left marked as working.
    worker->working = false;
    if (heldItem == -1 || !game) {
        if (game && game->staff)
            game->staff->ReleaseStaffAtDevice(this);
        return;
    }
    worker->working = true;
    // The time depends on who has come, so it is chosen now and not only at Init; a bonus active
    // at this moment counts too.
    if (worker->isHero)
        SetHeroWorkTime();
    else
        SetStaffWorkTime();
    animating = true;
    busy = true;
    // The dish's freshness is kept and its effect stopped for the run; FinishRun puts the same
    // value back, so the time spent here does not count.
    savedFreshness = game->GetHandObjectFreshness(heldItem);
    game->StopHandObjectEffect(heldItem);
    game->StartDeviceEffect(deviceIndex + kWorkEffectBase, this);
}

// ---------------------------------------------------------------------------
// The tick

void FoodUpgrade::Update() {
    // A finished run is closed before an arrived worker may open the next one, so the reset in
    // FinishRun cannot disturb the new run's frame.
    if (TickProgress())
        FinishRun();
    if (busy && game && game->soundPlayer && manager)
        game->soundPlayer->LoopSound(manager->processSample);
    StartArrivedWorker();
}

// The dish may have been taken away during the work: the run still ends,
// with its sounds and the worker let go, but nothing is given the upgrade.
void FoodUpgrade::FinishRun() {
    if (!game)
        return;
    if (game->soundPlayer) {
        if (manager)
            game->soundPlayer->StopSound(manager->processSample);
        game->soundPlayer->PlaySound(SFX_FoodUpg_compl, true);
    }
    HandObject* dish = game->FindHandObject(heldItem);
    if (dish) {
        // The list grows only as far as needed: slot 2 on a dish with an empty list makes it
        // false, false, true.
        if (dish->upgrades.size() <= size_t(deviceIndex))
            dish->upgrades.resize(size_t(deviceIndex) + 1, false);
        dish->upgrades[size_t(deviceIndex)] = true;
    }
    if (game->staff)
        game->staff->ReleaseStaffAtDevice(this);
    if (dish) {
        game->CountCookedFood(dish->id);
        animator->SetPreset8();
        animatedItem = dish->id;
    }
    ResetAnimation();
    if (dish) {
        dish->StartEffect(-1);
        // Written after StartEffect, so that the saved value is the one that stands.
        dish->effectAge = savedFreshness;
    }
    savedFreshness = -1;
    if (game->IsTutorialActive())
        game->NextTutorialStep();
    game->StopDeviceEffect(this);
}

void FoodUpgrade::UpdateF() {
    AnimateFrame(0, workEndFrame);
}

// ---------------------------------------------------------------------------
// Input

void FoodUpgrade::OnMouseDown() {
    if (busy || !game)
        return;
    const bool tutorial = game->IsTutorialActive();
    // A held staff member is dealt with before any dish. HasStaff(false) leaves out the member in
    // the hand, so one lifted from this station does not make it count as served.
    if (OfferHeldStaff(*this, HasStaff(false), staffCallPending)) {
        if (tutorial && manager)
            manager->MarkTutorialClick(this);
        return;
    }
    if (game->GetHandObjectKind(game->heldItemId) != 'f' || heldItem != -1)
        return;
    if (!Takes(game->FindHandObject(game->heldItemId)))
        return;
    highlighted = false;
    game->SendHandObjectToDevice(this);
    if (tutorial && manager)
        manager->MarkTutorialClick(this);
}

void FoodUpgrade::OnMouseOver() {
    if (!game || game->heldItemId == -1 || progress != 0)
        return;
    const char kind = game->GetHandObjectKind(game->heldItemId);
    if (kind == 'f') {
        if (heldItem == -1 && Takes(game->FindHandObject(game->heldItemId))) {
            highlighted = true;
            game->hoverDevice = this;
        }
    } else if (kind == 'p' && !HasStaff(false)) {
        highlighted = true;
        game->hoverDevice = this;
    }
}

// ---------------------------------------------------------------------------
// Drawing

// The worker at work, from the station's pictures by person type, at the
// station's offsets for it.
bool FoodUpgrade::GetWorkerCel(WorkerCel& out) const {
    const Staff* member = WorkerAtWork(manager);
    // The cast turns a negative person type into a huge number, so this one test catches both ends
    // of the range.
    if (!member || size_t(member->personType) >= workPictures.size())
        return false;
    QuillImage* work = workPictures[size_t(member->personType)].Get();
    if (!work)
        return false;
    // A missing slot or person type leaves the offset at 0. With the station at x 200 and an
    // offset of 12 the figure is drawn at 212.
    int dx = 0, dy = 0;
    if (settings && deviceIndex >= 0 && size_t(deviceIndex) < settings->foodsUpgradeAnims.size()) {
        const sDeviceAnim& a = settings->foodsUpgradeAnims[size_t(deviceIndex)];
        const size_t t = size_t(member->personType);
        dx = t < a.dx.size() ? a.dx[t] : 0;
        dy = t < a.dy.size() ? a.dy[t] : 0;
    }
    out = {work, static_cast<int>(x) + dx, static_cast<int>(y) + dy, frame};
    return true;
}

void FoodUpgrade::Draw(Graphics* g) {
    if (!pickable) {
        DrawHighlighted(g, 0, 0);
        return;
    }
    if (!pictures.empty() && pictures[0].Get()) {
        g->PushState();
        // The preview of the carried member is drawn before the station, which can cover it; the
        // working member is drawn after and stands in front.
        const Staff* held = game && game->staff ? game->staff->heldStaff : nullptr;
        HandObject* carried = game ? game->FindHandObject(game->heldItemId) : nullptr;
        if (game && game->IsHoldingStaff() && held && carried && game->hoverDevice == this &&
            !carried->pictures.empty())
            if (QuillImage* image = carried->pictures[0].Get()) {
                const int t = held->personType;
                g->DrawImageCel(image, static_cast<int>(GetStaffPointX(t) + x - held->GetAnchorX()),
                                static_cast<int>(GetStaffPointY(t) + y - held->GetAnchorY()), 0);
            }
        DrawHighlighted(g, 0, 0);
        if (WorkerCel member; GetWorkerCel(member))
            g->DrawImageCel(member.picture, member.x, member.y, member.cel);
        g->PopState();
    }
    // The dish is not drawn during the run and shows again once busy ends.
    if (heldItem != -1 && !busy)
        DrawItem(g, -1);
    DrawProgress(g, true, false, 1.0f);
}

} // namespace Quill
