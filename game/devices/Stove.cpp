/*
 * Runs one stove from the click on its dish icon to the portion on its plate. Init lays the stove
 * out from the settings; a click puts its slot in the manager's queue, and the manager answers
 * through RouteStaff, which stores the walking worker. Update then starts the run once that worker
 * has stopped and its order is still queued, and FinishRun puts down the portion and releases the
 * staff. UpdateF moves the cook's picture frames apart from the work time. The fields worker,
 * pendingSlot and busy carry the state from one step to the next.
 */
#include "game/devices/Stove.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/RowRoute.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quill {

namespace {

// Number asked of the bonus manager; while that bonus is active, one fixed time replaces the times
// by level.
constexpr int kStoveCoffeeBonus = 0;
// The coffee times are listed stove, food upgrade, single maker.
constexpr size_t kCoffeeEntry = 0;
constexpr int kPortionSparkEffect = 1;
constexpr int kPortionSparkValue = 200;
// The dial of a stove with portions on its plates rises above them.
constexpr int kProgressLiftPerPortion = 20;

} // namespace

// A new stove is not pickable, the state this code treats as a placeholder: Init then picks the
// placeholder picture, and Draw shows no cook, portions or icons.
Stove::Stove() {
    pickable = false;
    heldItem = -1;
    SetZoneSize(kStove);
}

Stove::~Stove() = default;

// Reads the row from the field place, so that field must be set first. The result can be null, and
// the callers test it.
const sPlace* Stove::SlotPlace(int32_t slot) const {
    return PlaceInRow(settings, kStoveRows.places, place, slot);
}

// Call SetManager first, since the row comes from the manager's position, and settle pickable
// first, since it picks between the two stove pictures. Stove pictures use the dish number as it
// is, while icon and food pictures count from 1: dish 2 loads stove_2_0_1 but icon_3 and bottom_3.
void Stove::Init(int32_t slot, int32_t dishType) {
    foodType = dishType;
    deviceIndex = slot;
    pictures.clear();
    pictures.push_back(DevicePicture(pickable ? FormatString("data/stoves/stove_%d_0_1", foodType)
                                              : FormatString("data/stoves/stove_%d_2", foodType)));
    tutorialGlow = false;
    glowAlpha = 255;
    glowStep = 5;
    place = manager ? manager->GetPosition() : 0;

    if (const sPlace* p = SlotPlace(slot))
        PlaceWithStandPoints(*p);
    else
        KMiscTools::log("Quill::Stove::Init: WARNING : no stove place %d in row %d of the settings", slot, place);
    // Fills the step out of and into the row that RouteStaff later hands to the worker's walk.
    TakeRowStep(place, settings ? &settings->mStoveStepOffsets : nullptr, inOutDx, inOutDy);

    busy = false;
    progress = 0;
    SetStaffWorkTime();

    if (settings && slot >= 0 && size_t(slot) < settings->mStoveItemPoints.size()) {
        itemPointX = settings->mStoveItemPoints[size_t(slot)].x;
        itemPointY = settings->mStoveItemPoints[size_t(slot)].y;
    }
    frameDelay = 10;
    if (settings) {
        // These add to the offsets already held instead of replacing them, so Init should run once
        // for a stove object.
        progressOffsetX += settings->mStoveGaugeDX;
        progressOffsetY += settings->mStoveGaugeDY;
    }

    platePoints.clear();
    if (settings)
        platePoints.assign(settings->mStoveItemSlots.begin(), settings->mStoveItemSlots.end());
    pendingSlot = -1;

    glowPicture = DevicePicture("data/stoves/icon_glow");
    icons.clear();
    auto icon = std::make_unique<StoveIcon>();
    icon->picture = DevicePicture(FormatString("data/stoves/icon_%d", foodType + 1));
    if (settings) {
        icon->offsetX = settings->mStoveIconX;
        icon->offsetY = settings->mStoveIconY;
        effectX = static_cast<float>(settings->mStoveEffectX);
        effectY = static_cast<float>(settings->mStoveEffectY);
    }
    icons.push_back(std::move(icon));
    staffCallPending = false;

    // Kept loaded while the level runs, so a portion never waits for its
    // pictures.
    const int n = foodType + 1;
    bottomPictures = {DevicePicture(FormatString("data/foods/bottom/bottom_%d", n))};
    topPictures = {DevicePicture(FormatString("data/foods/top/top_%d", n)),
                   DevicePicture(FormatString("data/foods/top_hot/top_hot_%d", n))};
    meatPictures = {DevicePicture(FormatString("data/foods/meat/foods_%d", n))};
    upgradePictures.clear();
    for (int k = 1; k <= 3; ++k)
        upgradePictures.push_back(DevicePicture(FormatString("data/foods/upgrade/foods_upg_%d_%d", n, k)));
}

// Sets the frame again from the slot's place in the settings. Without such a place the frame stays
// as it is.
void Stove::RestorePictureRect(int32_t slot) {
    if (const sPlace* p = SlotPlace(slot))
        SetFrame(*p);
}

// Uses the level as it stands, so raise the level before calling this. Dish 2 at level 3 loads
// stove_2_0_3. Only the first picture is replaced, the one Draw shows.
void Stove::LoadLevelPicture() {
    ImageRef picture = DevicePicture(FormatString("data/stoves/stove_%d_0_%d", foodType, level));
    if (pictures.empty())
        pictures.push_back(picture);
    else
        pictures[0] = picture;
}

// ---------------------------------------------------------------------------
// Work time

// Level L works Time_(L - 1); a level past the table takes its last entry.
// A run under way keeps its share of the work done.
void Stove::SetWorkTime(const std::vector<int32_t>& times, int32_t bonusTime) {
    // Level 0 has no entry in the table, so the limit stays as it was.
    if (level <= 0)
        return;
    int32_t limit = 0;
    const bool coffee = game && game->bonuses && game->bonuses->IsBonusActive(kStoveCoffeeBonus);
    // The bonus time wins over the table, whatever the level is.
    if (coffee) {
        limit = bonusTime;
    } else if (!times.empty()) {
        // With three times in the table, level 2 reads entry 1, and level 5 is held at entry 2,
        // the last one.
        limit = times[size_t(std::clamp<int32_t>(level - 1, 0, int32_t(times.size()) - 1))];
    } else {
        KMiscTools::log("Quill::Stove::SetWorkTime: WARNING : the settings give no stove work times");
    }
    SetWorkLimit(limit);
}

void Stove::SetStaffWorkTime() {
    if (settings)
        SetWorkTime(settings->mStoveTimes, SettingAt(settings->mCoffeeTimes, kCoffeeEntry));
}

// Same rule as for the staff, but from the heroine's own time table and bonus table. StartWork
// chooses between the two when a run begins.
void Stove::SetHeroWorkTime() {
    if (settings)
        SetWorkTime(settings->heroStoveTimes, SettingAt(settings->heroBonusTimes, kCoffeeEntry));
}

int32_t Stove::GetUpgradeEffect(int32_t index) const {
    return settings && index >= 0 ? SettingAt(settings->mStoveTimes, size_t(index)) : 0;
}

// ---------------------------------------------------------------------------
// Staff

bool Stove::HasStaff(bool anyStaff) const {
    return manager && manager->DeviceHasStaff(this, anyStaff);
}

// Storing the worker also reserves the stove: the manager's Update skips a stove that has one, so
// no second worker is sent for the same order. The slot is kept for StartQueuedOrder to take off
// the queue on arrival.
void Stove::RouteStaff(Staff* member, int32_t slot) {
    worker = member;
    pendingSlot = slot;
    RouteAlongRow(*this, *member, place, inOutDx, inOutDy, RowSteps::Below);
}

void Stove::StartQueuedOrder() {
    // The order stays in the queue during the walk, so it can still be cancelled until the worker
    // stops.
    if (!worker || worker->IsWalking())
        return;
    // One call both checks that the order is still there and removes it.
    if (!manager || !manager->TakeQueuedOrder(pendingSlot)) {
        // The order was cancelled while the worker walked here.
        worker->working = false;
        // Forgetting the worker frees the stove for the next order.
        worker = nullptr;
        return;
    }
    StartWork();
}

// Needs a worker that is not null; StartQueuedOrder has checked that. The work limit is set here
// again because it depends on who cooks, and the level or the bonus may have changed since the
// last run.
void Stove::StartWork() {
    worker->working = true;
    if (worker->isHero)
        SetHeroWorkTime();
    else
        SetStaffWorkTime();
    busy = true;
    if (game)
        game->StartDeviceEffect(0, this);
    animating = true;
    frame = 1;
    frameTicks = 0;
    // Stays -1 when the settings hold no animation for this slot or no cycle frame for this person
    // type. UpdateF passes the value on to the animation.
    cookEndFrame = -1;
    if (settings && !settings->mDeviceAnims.empty() && deviceIndex >= 0 &&
        size_t(deviceIndex) < settings->mDeviceAnims.size()) {
        const std::vector<int32_t>& cycles = settings->mDeviceAnims[size_t(deviceIndex)].cycle_frame;
        if (worker->personType >= 0 && size_t(worker->personType) < cycles.size())
            cookEndFrame = cycles[size_t(worker->personType)];
    }
    // Cleared last, because the lines above still read who the worker is.
    worker = nullptr;
}

// ---------------------------------------------------------------------------
// The tick

void Stove::Update() {
    UpdateTutorialGlow();
    // Progress is counted before a new order is taken, so a run started in this tick gets its
    // first progress in the next one.
    if (TickProgress())
        FinishRun();
    // The sample belongs to the manager and is shared by its stoves. When one stove finishes and
    // stops it, another busy stove asks for it again in its next Update.
    if (busy && game && game->soundPlayer && manager)
        game->soundPlayer->LoopSound(manager->processSample);
    StartQueuedOrder();
}

void Stove::UpdateTutorialGlow() {
    if (tutorialGlow) {
        // The alpha swings between its ends. From 255 with step 5, the first glowing tick turns
        // the step to -5 and gives 250; the step turns back once the value has dropped below 0.
        if (glowAlpha >= 255 || glowAlpha < 0)
            glowStep = -glowStep;
        glowAlpha += glowStep;
    }
    if (!game || !game->IsTutorialActive())
        return;
    const int step = game->tutorialStep;
    // The flag is set from a comparison, so while the tutorial is active the glow goes off again
    // as soon as the step moves on.
    switch (game->GetTutorialIndex()) {
    case 1:
        if (deviceIndex == 0)
            tutorialGlow = step == 3;
        else if (deviceIndex == 1)
            tutorialGlow = step == 9 || step == 11;
        break;
    case 2:
        if (deviceIndex == 1)
            tutorialGlow = step == 0;
        break;
    case 3:
        if (deviceIndex == 1)
            tutorialGlow = step == 4;
        break;
    case 5:
        if (deviceIndex == 0)
            tutorialGlow = step == 0;
        break;
    default:
        break;
    }
}

// Returns -1 and leaves the plates alone when no item could be made. The portion is listed before
// its plate is looked up, so its index is the size less one: the second portion asks for plate 1.
int32_t Stove::AddPortion() {
    if (!game)
        return -1;
    const int32_t id = game->CreateHandObject('f', foodType);
    if (id == -1)
        return -1;
    plateItems.push_back(id);
    const sPoint* plate = PlateFor(plateItems.size() - 1);
    if (HandObject* item = game->FindHandObject(id); item && plate) {
        const sPoint offset = itemPositions.empty() ? sPoint{} : itemPositions.front();
        item->SetPosition(static_cast<float>(plate->x + offset.x) + x, static_cast<float>(plate->y + offset.y) + y);
    }
    return id;
}

// Ends a run: the cooking loop stops before the finishing sound starts, then the portion is put
// down and the staff released. The stove has already forgotten its worker, so the release names
// the stove instead of the person.
void Stove::FinishRun() {
    if (game && game->soundPlayer) {
        if (manager)
            game->soundPlayer->StopSound(manager->processSample);
        game->soundPlayer->PlaySound(SFX_Stove_compl, true);
    }
    RestorePictureRect(deviceIndex);
    const int32_t id = AddPortion();
    pendingSlot = -1;
    if (id != -1) {
        animator->SetPreset8();
        animatedItem = id;
    }
    if (!game)
        return;
    if (id != -1)
        game->CountCookedFood(id);
    if (game->staff)
        game->staff->ReleaseStaffAtDevice(this);
    ResetAnimation();
    // The new portion is last in the list, so the size less one gives its plate.
    if (const sPoint* plate = plateItems.empty() ? nullptr : PlateFor(plateItems.size() - 1); plate && game->particles)
        game->particles->SpawnEffectAt(kPortionSparkEffect, static_cast<float>(plate->x) + x,
                                       static_cast<float>(plate->y) + y, kPortionSparkValue);
    if (game->IsTutorialActive())
        game->NextTutorialStep();
    // Ends the effect that StartWork began for this stove.
    game->StopDeviceEffect(this);
}

void Stove::UpdateF() {
    AnimateFrame(0, cookEndFrame);
}

// Fills the stove according to the dish number: 100 and above gets nothing, 5 to 99 is filled to
// one portion, lower numbers to two. Where a run is under way, its progress is set to the limit,
// so that its portion comes through the normal end in FinishRun.
void Stove::CompleteCooking() {
    if (!pickable)
        return;
    RestorePictureRect(deviceIndex);
    if (foodType >= 100)
        return;
    const size_t portions = plateItems.size();
    if (foodType >= 5) {
        if (portions != 0)
            return;
        if (busy)
            progress = progressLimit;
        else
            AddPortion();
        return;
    }
    if (portions >= 2)
        return;
    if (portions == 1) {
        if (busy)
            progress = progressLimit;
        else
            AddPortion();
        return;
    }
    // One portion is added now and the running work brings the second, which makes two.
    if (busy) {
        AddPortion();
        progress = progressLimit;
        return;
    }
    AddPortion();
    AddPortion();
    pendingSlot = -1;
}

// ---------------------------------------------------------------------------
// Input

void Stove::OnMouseDown() {
    if (!game)
        return;
    // A staff member in the hand is dealt with first; the icon counts only when the hand is empty.
    if (OfferHeldStaff(*this, HasStaff(false), staffCallPending))
        return;
    if (game->heldItemId != -1 || !IsOverIcon(game->downX, game->downY))
        return;
    // Quick refusal when the plates are full. The manager's QueueOrder counts again, with the
    // running portion and flying items included.
    if (!manager || int32_t(plateItems.size()) >= manager->PlateCapacity())
        return;
    // During the tutorial one click is accepted, and further ones are ignored while tutorialClick
    // stays set.
    if (game->IsTutorialActive()) {
        if (tutorialClick)
            return;
        tutorialClick = true;
    }
    manager->QueueOrder(deviceIndex);
}

// Sends a held staff member here, unless the stove already has one.
void Stove::OnMouseUp() {
    if (!game || !game->IsHoldingStaff() || HasStaff(false))
        return;
    game->SendHandObjectToDevice(this);
    SetStaffWorkTime();
}

void Stove::OnMouseOver() {
    // A stove with work in progress takes no highlight.
    if (progress != 0 || !game)
        return;
    if (game->IsHoldingStaff() && !HasStaff(false)) {
        highlighted = true;
        game->hoverDevice = this;
    }
    if (game->heldItemId == -1 && IsOverIcon(game->mouseX, game->mouseY))
        highlighted = true;
}

// An item taken from the hand leaves the hand before it is listed, so it is not in both places. If
// the hand was empty too, nothing happens.
void Stove::PutItem(int itemId) {
    if (itemId == -1 && game) {
        itemId = game->heldItemId;
        game->heldItemId = -1;
    }
    if (itemId == -1)
        return;
    plateItems.push_back(itemId);
    if (game)
        if (HandObject* item = game->FindHandObject(itemId))
            item->BringToFront();
}

// Plates go by position in the list, so the portions after the removed one each move up a plate.
void Stove::RemoveItem(int itemId) {
    const auto it = std::find(plateItems.begin(), plateItems.end(), itemId);
    if (it != plateItems.end())
        plateItems.erase(it);
}

// With two plates, portions 0 and 1 get their own and portion 2 shares plate 1. Null when the
// stove has no plates.
const sPoint* Stove::PlateFor(size_t portion) const {
    return platePoints.empty() ? nullptr : &platePoints[std::min(portion, platePoints.size() - 1)];
}

bool Stove::HoldsItem(int itemId) const {
    return itemId != -1 && std::find(plateItems.begin(), plateItems.end(), itemId) != plateItems.end();
}

// The flying dish is not listed yet, so the plain size is its index: with one portion standing, it
// heads for plate 1.
sPoint Stove::GetLandingPoint(int) const {
    const sPoint* plate = PlateFor(plateItems.size());
    return plate ? *plate : sPoint{itemPointX, itemPointY};
}

// The right and bottom edges lie outside. For a stove at x 100 and an icon offset of 10, the
// default hit area runs from 117 to 164.
bool Stove::IsOverIcon(int32_t px, int32_t py) const {
    for (const auto& icon : icons) {
        const int left = static_cast<int>(x + static_cast<float>(icon->offsetX + icon->hitX));
        const int top = static_cast<int>(y + static_cast<float>(icon->offsetY + icon->hitY));
        if (px >= left && px < left + icon->hitWidth && py >= top && py < top + icon->hitHeight)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Drawing

void Stove::LoadStaffAnimations() {
    workPictures.clear();
    // This is the staff's level, not the stove's. The paths follow the person type numbers,
    // because GetWorkerCel picks a picture by that number.
    const int level = game && game->staff ? game->staff->level : 1;
    const std::string paths[kPersonTypes] = {
        FormatString("data/staff_man_%d/stove_cook_0_%d", level, 0),
        FormatString("data/staff_female_%d/stove_cook_1_%d", level, 0),
        FormatString("data/staff_blonde_%d/stove_cook_2_%d", level, 0),
        "data/hero/stove",
    };
    const sDeviceAnim* grid = settings && !settings->mDeviceAnims.empty() ? &settings->mDeviceAnims.front() : nullptr;
    for (int type = 0; type < kPersonTypes; ++type)
        workPictures.push_back(WorkPicture(paths[type], grid, type));
}

void Stove::PlaceItems() {
    if (!pickable || pictures.empty() || !pictures[0].Get())
        return;
    for (size_t i = 0; i < plateItems.size(); ++i)
        if (const sPoint* plate = PlateFor(i))
            PlaceItemAt(plateItems[i], plate->x, plate->y, false, false);
}

// A placeholder tests its highlighted picture; a bought stove tests its own picture first, then
// the opaque pixels of its icons. Clicks use the plain rectangle of IsOverIcon instead.
bool Stove::ShowsPixelAt(int px, int py) const {
    if (!pickable)
        return HighlightedCelShows(0, 0, px, py);
    QuillImage* own = pictures.empty() ? nullptr : pictures[0].Get();
    if (!own)
        return false;
    if (CelShowsPixel(own, static_cast<int>(x), static_cast<int>(y), 0, px, py))
        return true;
    return std::any_of(icons.begin(), icons.end(), [&](const std::unique_ptr<StoveIcon>& icon) {
        QuillImage* picture = icon->picture.Get();
        return picture && IsOpaquePixel(picture, px - static_cast<int>(x) - icon->offsetX,
                                        py - static_cast<int>(y) - icon->offsetY);
    });
}

// The cook at work, from the stove's cook pictures by person type.
bool Stove::GetWorkerCel(WorkerCel& out) const {
    const Staff* cook = WorkerAtWork(manager);
    if (!cook)
        return false;
    const int type = cook->personType;
    // The cast turns a negative person type into a huge number, so the size test rejects it as
    // well.
    QuillImage* work = size_t(type) < workPictures.size() ? workPictures[size_t(type)].Get() : nullptr;
    const sDeviceAnim* grid = settings && deviceIndex >= 0 && size_t(deviceIndex) < settings->mDeviceAnims.size()
                                  ? &settings->mDeviceAnims[size_t(deviceIndex)]
                                  : nullptr;
    if (!work || !grid || size_t(type) >= grid->dx.size() || size_t(type) >= grid->dy.size())
        return false;
    out = {work, static_cast<int>(x) + grid->dx[size_t(type)], static_cast<int>(y) + grid->dy[size_t(type)], frame};
    return true;
}

void Stove::Draw(Graphics* g) {
    if (!pickable) {
        DrawHighlighted(g, 0, 0);
        return;
    }
    QuillImage* own = pictures.empty() ? nullptr : pictures[0].Get();
    if (own) {
        g->PushState();
        // Later drawing covers earlier: the cook stands over the stove, and the portions and the
        // dial come on top.
        DrawHeldStaffPreview(g, *this);
        g->DrawImageCel(own, static_cast<int>(x), static_cast<int>(y), 0);
        if (WorkerCel cook; GetWorkerCel(cook))
            g->DrawImageCel(cook.picture, cook.x, cook.y, cook.cel);
        g->PopState();
        for (size_t i = 0; i < plateItems.size(); ++i)
            if (const sPoint* plate = PlateFor(i))
                TDevice::DrawItem(g, plateItems[i], plate->x, plate->y, 0, false);
        // Two portions lift the dial by 40. The offset is changed just for this draw and put back,
        // or it would creep up with each frame.
        const int lift = kProgressLiftPerPortion * static_cast<int>(plateItems.size());
        progressOffsetY -= lift;
        DrawProgress(g, true, false, 1.0f);
        progressOffsetY += lift;
    }
    for (const auto& icon : icons) {
        const int ix = static_cast<int>(x) + icon->offsetX, iy = static_cast<int>(y) + icon->offsetY;
        if (QuillImage* picture = icon->picture.Get())
            g->DrawImage(picture, ix, iy);
        if (highlighted)
            if (QuillImage* glow = glowPicture.Get())
                g->DrawImage(glow, ix, iy);
        if (tutorialGlow)
            if (QuillImage* glow = glowPicture.Get()) {
                // Colouring is needed for the fading alpha and is switched off again so that later
                // pictures draw normally.
                g->SetColorizeImages(true);
                g->SetColor(Color(255, 255, 255, glowAlpha));
                g->DrawImage(glow, ix, iy);
                g->SetColorizeImages(false);
            }
    }
}

} // namespace Quill
