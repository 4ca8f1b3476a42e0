/*
 * Runs one machine that makes three variants of a food kind and keeps finished items in one slot
 * per variant. A click on a food button puts an order in the manager's queue; once a routed worker
 * stands still, StartQueuedOrder takes a matching entry and starts work, and FinishWork stores the
 * item and releases the worker. `order` is shared by these steps: a queue position while the
 * worker walks, variant + 3 * foodKind during work, -1 after it. A slot holds a hand object's id,
 * or -1 when empty.
 */
#include "game/devices/SingleFoodMaker.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtil.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/RowRoute.h"
#include "game/devices/SingleFoodMaker_Manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>
#include <string>

namespace Quill {

namespace {

constexpr int kMakerCoffeeBonus = 0;
// The single makers' entry in the coffee and heroine bonus time lists
// (stove, food upgrade, single maker).
constexpr size_t kBonusTimeEntry = 2;
// A food kind's work effect is its kind plus this.
constexpr int kWorkEffectBase = 3;
// A made item's picture rectangle before its slot's own is known.
constexpr int kItemRect[4] = {16, 4, 32, 57};

// The finished sound of each food kind; the work loops are loaded per
// level by the manager.
int DoneSound(int32_t foodKind) {
    // The table holds addresses, so each call reads the current values of the sound ids. A kind
    // outside the table gives -1, which FinishWork takes as no sound.
    const int32_t* sounds[SingleFoodMaker::kKinds] = {&SFX_SimpleFood_ice_done,      &SFX_SimpleFood_cake_done,
                                                      &SFX_SimpleFood_juice_done,    &SFX_SimpleFood_potato_done,
                                                      &SFX_SimpleFood_tea_done,      &SFX_SimpleFood_cocktail_done,
                                                      &SFX_SimpleFood_lollipop_done, &SFX_SimpleFood_candyfloss_done};
    return foodKind >= 0 && foodKind < SingleFoodMaker::kKinds ? *sounds[foodKind] : -1;
}

} // namespace

// ---------------------------------------------------------------------------
// Food buttons

SingleFoodMaker::sButtons::sButtons(int32_t variant) {
    // Default rectangles per variant, as offset x, offset y, width and height. Init replaces them
    // where the settings supply their own.
    static const int kFrames[kVariants][4] = {{15, 14, 34, 35}, {1, 12, 30, 40}, {2, 14, 27, 36}};
    deviceIndex = variant;
    const int v = std::clamp(variant, 0, kVariants - 1);
    frameDx = kFrames[v][0];
    frameDy = kFrames[v][1];
    frameWidth = kFrames[v][2];
    frameHeight = kFrames[v][3];
}

SingleFoodMaker::sButtons::~sButtons() = default;

// The right and bottom edges are excluded: a left edge of 100 with width 34 covers 100 to 133, so
// buttons placed edge to edge do not share a pixel.
bool SingleFoodMaker::sButtons::Contains(int32_t px, int32_t py) const {
    const int left = static_cast<int>(x) + frameDx, top = static_cast<int>(y) + frameDy;
    return px >= left && px < left + frameWidth && py >= top && py < top + frameHeight;
}

// The button's deviceIndex is its variant, while the maker's is its place in the manager's list.
// The click only queues the order; work starts later, from Update.
void SingleFoodMaker::sButtons::OnMouseDown() {
    if (maker && maker->manager)
        maker->manager->QueueOrder(maker->deviceIndex, deviceIndex);
}

void SingleFoodMaker::sButtons::Draw(Graphics* g) {
    g->PushState();
    if (hovered)
        if (QuillImage* image = picture.Get())
            g->DrawImage(image, static_cast<int>(x), static_cast<int>(y));
    g->PopState();
}

// ---------------------------------------------------------------------------
// Set-up

SingleFoodMaker::SingleFoodMaker() {
    // A new maker is hidden until the manager activates its slot.
    pickable = false;
    SetZoneSize(kSingleFoodMaker);
}

// The manager stops and releases the work loops it loaded for the level.
SingleFoodMaker::~SingleFoodMaker() = default;

void SingleFoodMaker::Init(int32_t kindOfFood) {
    foodKind = kindOfFood;
    // Takes the last index of the manager's list, so Init must run after this maker was appended
    // and before the next one is.
    deviceIndex = manager ? int32_t(manager->makers.size()) - 1 : 0;
    slots.assign(kVariants, -1);
    frameDelay = 10;
    closing = false;
    place = manager ? manager->GetPosition() : 0;

    if (const sPlace* row = PlaceInRow(settings, kSingleMakerRows.places, place, deviceIndex)) {
        PlaceWithStandPoints(*row);
        targetX = x - 10.0f;
        targetY = y + 90.0f;
    } else {
        KMiscTools::log("Quill::SingleFoodMaker::Init: WARNING : no maker place %d in row %d of the settings",
                        deviceIndex, place);
    }
    TakeRowStep(place, settings ? &settings->simpleMakerInOut : nullptr, inOutDx, inOutDy);

    busy = false;
    // Cleared before the work time is set; otherwise SetWorkTime would carry over a share of old
    // progress.
    progress = 0;
    SetStaffWorkTime();

    gaugeDx.clear();
    gaugeDy.clear();
    slotPoints.clear();
    if (settings) {
        for (const sPoint& p : settings->simpleMakerScales) {
            gaugeDx.push_back(p.x);
            gaugeDy.push_back(p.y);
        }
        slotPoints = settings->simpleMakerFoodCells;
    }
    order = -1;

    buttons.clear();
    const std::vector<sPoint>* points =
        settings && foodKind >= 0 && size_t(foodKind) < settings->simpleMakerButtonPoints.size()
            ? &settings->simpleMakerButtonPoints[size_t(foodKind)]
            : nullptr;
    const std::vector<sPicRect>* rects =
        settings && foodKind >= 0 && size_t(foodKind) < settings->simpleMakerButtonPics.size()
            ? &settings->simpleMakerButtonPics[size_t(foodKind)]
            : nullptr;
    if (!points)
        KMiscTools::log("Quill::SingleFoodMaker::Init: WARNING : the settings give no buttons for food kind %d",
                        foodKind);
    // All buttons are created even when the settings give no points or rectangles. Such a button
    // sits at the maker's own position with its default rectangle.
    for (int32_t v = 0; v < kVariants; ++v) {
        auto button = std::make_unique<sButtons>(v);
        // A plain back pointer is enough, because the maker owns its buttons.
        button->maker = this;
        button->x = x;
        button->y = y;
        if (points && size_t(v) < points->size()) {
            button->x += static_cast<float>((*points)[size_t(v)].x);
            button->y += static_cast<float>((*points)[size_t(v)].y);
        }
        if (rects && size_t(v) < rects->size()) {
            const sPicRect& r = (*rects)[size_t(v)];
            button->frameDx = r.pic_x;
            button->frameDy = r.pic_y;
            button->frameWidth = r.pic_wid;
            button->frameHeight = r.pic_hei;
        }
        buttons.push_back(std::move(button));
    }

    // Has to follow the button loop, since it also gives each button its picture.
    LoadPictures();
    // Frames count from 0, so a strip of 4 rows and 5 columns ends at frame 19.
    if (QuillImage* strip = progressImage.Get())
        lastStripFrame = strip->GetRows() * strip->GetCols() - 1;
    if (settings) {
        effectX = static_cast<float>(settings->simpleMakerFlare.x);
        effectY = static_cast<float>(settings->simpleMakerFlare.y);
    }
    staffCallPending = false;
    itemsChanged = false;
}

// ---------------------------------------------------------------------------
// Work time

// Level L works Time_(L - 1); work under way keeps its share done.
void SingleFoodMaker::SetWorkTime(const std::vector<int32_t>& times, int32_t bonusTime) {
    // A maker without a level has no entry in the time list and keeps its previous limit.
    if (level <= 0)
        return;
    int32_t limit = 0;
    // While the coffee bonus is active, one bonus time replaces the level's own, whatever the
    // level.
    if (game && game->bonuses && game->bonuses->IsBonusActive(kMakerCoffeeBonus))
        limit = bonusTime;
    else if (size_t(level - 1) < times.size())
        limit = times[size_t(level - 1)];
    else
        KMiscTools::log("Quill::SingleFoodMaker::SetWorkTime: WARNING : no work time for level %d", level);
    // Unlike the stoves and the stations, the share of work done carries
    // over in double precision. Work rescaled from a limit of 0 keeps its
    // counter: there is no share of the work to carry over.
    if (progress > 0 && progressLimit > 0)
        progress = static_cast<int>(static_cast<double>(progress) / static_cast<double>(progressLimit) *
                                    static_cast<double>(limit));
    // The old limit is needed until the rescaling above is done. Progress 50 of 200 with a new
    // limit of 100 becomes 25 of 100.
    progressLimit = limit;
}

void SingleFoodMaker::SetStaffWorkTime() {
    if (settings)
        SetWorkTime(settings->mSingleMakerTimes, SettingAt(settings->mCoffeeTimes, kBonusTimeEntry));
}

// Rescales in the same way as SetStaffWorkTime, but from the hero's own level times and bonus
// time. StartWork chooses between the two by who does the work.
void SingleFoodMaker::SetHeroWorkTime() {
    if (settings)
        SetWorkTime(settings->heroSingleMakerTimes, SettingAt(settings->heroBonusTimes, kBonusTimeEntry));
}

// ---------------------------------------------------------------------------
// Staff

bool SingleFoodMaker::HasStaff(bool anyStaff) const {
    return manager && manager->DeviceHasStaff(this, anyStaff);
}

void SingleFoodMaker::RouteStaff(Staff* member, int32_t queuePosition) {
    worker = member;
    // Holds the queue position only for the walk. StartQueuedOrder does not read it: it searches
    // the queue again and overwrites it.
    order = queuePosition;
    RouteAlongRow(*this, *member, place, inOutDx, inOutDy, RowSteps::Above);
}

// Callers index this list in two ways: by deviceIndex for the frame grid and loop start, and by
// foodKind for the cook's drawing offsets. Null means there is no such entry.
const sDeviceAnim* SingleFoodMaker::AnimEntry(int32_t entry) const {
    if (!settings || entry < 0 || size_t(entry) >= settings->simpleMakerAnims.size())
        return nullptr;
    return &settings->simpleMakerAnims[size_t(entry)];
}

void SingleFoodMaker::StartQueuedOrder() {
    // Called on every Update, this does nothing until the worker has arrived.
    if (!worker || worker->IsWalking() || !manager)
        return;
    int32_t found = -1;
    // The queue is searched afresh because orders can be cancelled while the worker walks. The
    // first entry for this maker whose slot is empty wins; an order for a filled slot stays in the
    // queue.
    for (size_t p = 0; p < manager->queueMakers.size() && p < manager->queueVariants.size(); ++p) {
        const int32_t v = manager->queueVariants[p];
        if (manager->queueMakers[p] == deviceIndex && v >= 0 && v < kVariants && slots[size_t(v)] == -1) {
            found = int32_t(p);
            break;
        }
    }
    // Nothing is left to make here, so the maker lets go of the worker without starting work.
    if (found == -1) {
        worker->working = false;
        worker = nullptr;
        return;
    }
    // The variant has to be read before the entry is removed from the queue.
    const int32_t variant = manager->queueVariants[size_t(found)];
    manager->RemoveQueueEntry(found);
    // Variant 2 of food kind 4 gives order 14, and 14 % 3 gives the variant 2 back.
    order = variant + 3 * foodKind;
    // Init fills both gauge lists together, so checking one size covers both.
    if (size_t(variant) < gaugeDx.size()) {
        progressOffsetX = gaugeDx[size_t(variant)];
        progressOffsetY = gaugeDy[size_t(variant)];
    }
    StartWork();
    if (busy) {
        animating = true;
        frame = 1;
        frameTicks = 0;
        closing = false;
        const sDeviceAnim* grid = AnimEntry(deviceIndex);
        if (grid && worker->personType >= 0 && size_t(worker->personType) < grid->cycle_frame.size())
            loopStart = grid->cycle_frame[size_t(worker->personType)];
    }
    // Clearing this keeps the next tick from starting another order. From here on the cook is
    // looked up through the manager.
    worker = nullptr;
}

// Needs `worker` to be set. The time limit is chosen anew for each job, since hero and staff use
// different times.
void SingleFoodMaker::StartWork() {
    worker->working = true;
    if (worker->isHero)
        SetHeroWorkTime();
    else
        SetStaffWorkTime();
    busy = true;
    if (game)
        game->StartDeviceEffect(foodKind + kWorkEffectBase, this);
}

// ---------------------------------------------------------------------------
// The tick

void SingleFoodMaker::Update() {
    // Finishing comes before starting: FinishWork reads `order` and then resets it, so a new order
    // taken first would be finished in place of the old one.
    if (TickProgress())
        FinishWork();
    // The work loop is requested again on each tick while the maker is busy; a sample of -1 means
    // there is none to play.
    if (busy && game && game->soundPlayer && manager)
        if (const int sample = manager->WorkSample(foodKind); sample != -1)
            game->soundPlayer->LoopSound(sample);
    StartQueuedOrder();
}

void SingleFoodMaker::UpdateF() {
    AnimateFrame(0, -1);
}

// Returns the new object's id, or -1 when none was made. It does not check that the slot is empty,
// so callers must, as FinishWork and FillSlots do; otherwise the id lying there would be
// overwritten.
int32_t SingleFoodMaker::AddItem(int32_t variant, int32_t type) {
    if (!game || variant < 0 || variant >= kVariants)
        return -1;
    const int32_t id = game->CreateHandObject('f', type);
    if (id == -1)
        return -1;
    slots[size_t(variant)] = id;
    if (HandObject* item = game->FindHandObject(id)) {
        // These values stand unless the settings hold a rectangle for this variant.
        item->frameDx = kItemRect[0];
        item->frameDy = kItemRect[1];
        item->frameWidth = kItemRect[2];
        item->frameHeight = kItemRect[3];
        // The picture lists go by the maker's place in the row, 0 to 2, not by its food kind.
        const std::vector<sPicRect>* pics = !settings          ? nullptr
                                            : deviceIndex == 0 ? &settings->simpleMakerFoodPics1
                                            : deviceIndex == 1 ? &settings->simpleMakerFoodPics2
                                            : deviceIndex == 2 ? &settings->simpleMakerFoodPics3
                                                               : nullptr;
        if (pics && size_t(variant) < pics->size()) {
            const sPicRect& r = (*pics)[size_t(variant)];
            item->frameDx = r.pic_x;
            item->frameDy = r.pic_y;
            item->frameWidth = r.pic_wid;
            item->frameHeight = r.pic_hei;
        }
        if (size_t(variant) < slotPoints.size())
            item->SetPosition(x + static_cast<float>(slotPoints[size_t(variant)].x),
                              y + static_cast<float>(slotPoints[size_t(variant)].y));
    }
    return id;
}

// An item made for a slot the super button has filled meanwhile is not
// made: the slot keeps the item already lying there.
void SingleFoodMaker::FinishWork() {
    if (game && game->soundPlayer && manager) {
        if (const int sample = manager->WorkSample(foodKind); sample != -1)
            game->soundPlayer->StopSound(sample);
        if (const int done = DoneSound(foodKind); done != -1)
            game->soundPlayer->PlaySound(done, true);
    }
    // Order 14 gives variant 2, and the item type below becomes 114. FillSlots reaches the same
    // type as 100 + 3 * 4 + 2.
    const int32_t variant = order < 0 ? -1 : order % 3;
    int32_t id = -1;
    if (variant >= 0 && slots[size_t(variant)] == -1)
        id = AddItem(variant, order + 100);
    // The item's animation and the cooked-food count below apply only when an item was really
    // made.
    if (id != -1) {
        animator->SetPreset8();
        animatedItem = id;
        itemsChanged = true;
    }
    // From here on the steps no longer depend on a new item: with a game present, the worker is
    // released and the effect stopped even if the slot was already full.
    order = -1;
    if (!game)
        return;
    if (id != -1)
        game->CountCookedFood(id);
    if (game->staff)
        game->staff->ReleaseStaffAtDevice(this);
    ResetAnimation();
    game->StopDeviceEffect(this);
    if (game->IsTutorialActive())
        game->NextTutorialStep();
}

void SingleFoodMaker::FillSlots(int32_t kindOfFood) {
    for (int32_t v = 0; v < kVariants; ++v) {
        if (slots[size_t(v)] != -1)
            continue;
        // Work under way is moved to its limit so that the tick can end it. FinishWork then finds
        // the slot filled and makes no second item. With all slots full already, the loop does not
        // get here and progress stays as it is.
        if (busy)
            progress = progressLimit;
        // The types follow the food kind passed in: kind 2 fills the slots with types 106, 107 and
        // 108.
        AddItem(v, 100 + 3 * kindOfFood + v);
    }
    itemsChanged = true;
}

// ---------------------------------------------------------------------------
// Items

void SingleFoodMaker::PutItem(int itemId) {
    // An id of -1 stands for whatever the pointer holds.
    const bool fromHand = itemId == -1;
    if (fromHand)
        itemId = game ? game->heldItemId : -1;
    HandObject* item = game ? game->FindHandObject(itemId) : nullptr;
    if (!item)
        return;
    // The distance from this maker's first item type is the variant, so an item of another food
    // kind falls outside the range and is refused, as is one whose slot is taken.
    const int32_t variant = item->itemType - ItemType(0);
    if (variant < 0 || variant >= kVariants || slots[size_t(variant)] != -1) {
        KMiscTools::log("Quill::SingleFoodMaker::PutItem: WARNING : maker %d of food kind %d does not take item "
                        "type %d",
                        deviceIndex, foodKind, item->itemType);
        return;
    }
    slots[size_t(variant)] = itemId;
    // The hand is emptied only after the slot has taken the item, so a refused item stays held.
    if (fromHand)
        game->heldItemId = -1;
    item->BringToFront();
}

void SingleFoodMaker::RemoveItem(int itemId) {
    // Noted even when the item lies in none of the slots.
    lastRemovedId = itemId;
    const auto it = std::find(slots.begin(), slots.end(), itemId);
    if (it != slots.end())
        *it = -1;
}

bool SingleFoodMaker::HoldsItem(int itemId) const {
    // Empty slots hold -1, so without the first test an id of -1 would count as held.
    return itemId != -1 && std::find(slots.begin(), slots.end(), itemId) != slots.end();
}

sPoint SingleFoodMaker::GetLandingPoint(int itemType) const {
    const int32_t variant = itemType - ItemType(0);
    if (variant >= 0 && size_t(variant) < slotPoints.size())
        return slotPoints[size_t(variant)];
    // A type this maker does not make, or a variant without a slot point, gets the maker's general
    // item point.
    return {itemPointX, itemPointY};
}

// ---------------------------------------------------------------------------
// Input

void SingleFoodMaker::OnMouseDown() {
    if (!game)
        return;
    // A held worker is dealt with first, and a click used for that does not reach the food
    // buttons. The buttons respond only to an empty hand.
    if (OfferHeldStaff(*this, HasStaff(false), staffCallPending))
        return;
    if (game->heldItemId == -1)
        ClickButtonAt(game->PointerX(), game->PointerY());
}

void SingleFoodMaker::ClickButtonAt(int32_t px, int32_t py) {
    // Each button under the point is clicked, whereas FindButtonAt returns just the first one.
    for (auto& button : buttons) {
        if (!button->Contains(px, py))
            continue;
        button->OnMouseDown();
        if (game && game->IsTutorialActive())
            game->NextTutorialStep();
    }
}

int32_t SingleFoodMaker::FindButtonAt(int32_t px, int32_t py) const {
    for (const auto& button : buttons)
        if (button->Contains(px, py))
            return button->deviceIndex;
    return -1;
}

void SingleFoodMaker::CancelQueuedOrders() {
    if (!game || !manager)
        return;
    // On a button the cancelling is limited to that variant; elsewhere on the maker it covers the
    // maker's orders as a whole.
    const int32_t variant = FindButtonAt(game->mouseX, game->mouseY);
    if (variant == -1)
        manager->CancelMakerOrders(deviceIndex);
    else
        manager->CancelQueuedOrder(deviceIndex, variant);
}

void SingleFoodMaker::OnMouseOver() {
    if (!game)
        return;
    if (game->heldItemId == -1)
        for (auto& button : buttons)
            if (button->Contains(game->PointerX(), game->PointerY()))
                button->hovered = true;
    // A maker that already has staff is not marked as the target for the held worker.
    if (game->IsHoldingStaff() && !HasStaff(false))
        game->hoverDevice = this;
}

// ---------------------------------------------------------------------------
// Pictures and drawing

void SingleFoodMaker::LoadPictures() {
    pictures.clear();
    // A shown maker of kind 2 at level 1 loads ice_table_2_0_1, a hidden one ice_table_2_2. Level
    // 0 is raised to 1 to form the name. The choice is made here, so a change of `pickable` or
    // `level` shows only after another call.
    pictures.push_back(
        pickable ? DevicePicture(FormatString("data/singlefoodmaker/ice_table_%d_0_%d", foodKind, std::max(level, 1)))
                 : DevicePicture(FormatString("data/singlefoodmaker/ice_table_%d_2", foodKind)));
    // File names count from 1: variant 0 of food kind 0 loads butt_sfood_1_1.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->picture =
            DevicePicture(FormatString("data/singlefoodmaker/butt_sfood_%d_%d", foodKind + 1, int(i) + 1));
}

void SingleFoodMaker::LoadStaffAnimations() {
    staffAnimations.clear();
    const int staffLevel = game && game->staff ? game->staff->level : 1;
    // The order must match the personType numbers, which index the resulting lists. The hero's
    // picture does not depend on the staff level.
    const std::string paths[kPersonTypes] = {
        FormatString("data/staff_man_%d/ice_1", staffLevel),
        FormatString("data/staff_female_%d/ice_1", staffLevel),
        FormatString("data/staff_blonde_%d/ice_1", staffLevel),
        "data/hero/ice_1",
    };
    const sDeviceAnim* grid = AnimEntry(deviceIndex);
    if (!grid)
        KMiscTools::log("Quill::SingleFoodMaker::LoadStaffAnimations: WARNING : no work animation entry %d; maker "
                        "%d shows no worker at work",
                        deviceIndex, deviceIndex);
    // Each person type gets its one picture repeated for every variant, so the lists can be
    // indexed by person type and then by variant.
    for (int type = 0; type < kPersonTypes; ++type)
        staffAnimations.emplace_back(kVariants, WorkPicture(paths[type], grid, type));
    workPictures = staffAnimations.front();
}

void SingleFoodMaker::PlaceItems() {
    if (!pickable)
        return;
    for (int32_t i = 0; i < kVariants; ++i)
        if (slots[size_t(i)] != -1 && size_t(i) < slotPoints.size())
            PlaceItemAt(slots[size_t(i)], slotPoints[size_t(i)].x, slotPoints[size_t(i)].y, false, false);
}

// The cook at work, from the pictures of the variant being made by person
// type, at the food kind's offsets for it.
bool SingleFoodMaker::GetWorkerCel(WorkerCel& out) const {
    const Staff* cook = WorkerAtWork(manager);
    // A negative person type becomes a huge number in this cast and is turned away as well.
    if (!cook || size_t(cook->personType) >= staffAnimations.size())
        return false;
    const int type = cook->personType;
    const std::vector<ImageRef>& cels = staffAnimations[size_t(type)];
    // `order` picks the picture only while it is 0 or more; each failed lookup here returns false
    // and leaves `out` untouched.
    QuillImage* work = order >= 0 && size_t(order % 3) < cels.size() ? cels[size_t(order % 3)].Get() : nullptr;
    const sDeviceAnim* offsets = AnimEntry(foodKind);
    if (!work || !offsets || size_t(type) >= offsets->dx.size() || size_t(type) >= offsets->dy.size())
        return false;
    out = {work, static_cast<int>(x) + offsets->dx[size_t(type)], static_cast<int>(y) + offsets->dy[size_t(type)],
           frame};
    return true;
}

void SingleFoodMaker::Draw(Graphics* g) {
    // A hidden maker draws just its table picture, without items, gauge or buttons.
    if (!pickable) {
        DrawHighlighted(g, 0, 0);
        return;
    }
    if (!pictures.empty() && pictures[0].Get()) {
        g->PushState();
        // Later drawing covers earlier: the preview of a held worker lies behind the table, the
        // cook in front of it, then the items and finally the buttons.
        DrawHeldStaffPreview(g, *this);
        DrawHighlighted(g, 0, 0);
        // The cook is looked up through the manager because `worker` was cleared when the work
        // began.
        const Staff* cook = manager ? manager->FindStaffAtDevice(this) : nullptr;
        if (cook && animating && cook->personType >= 0 && size_t(cook->personType) < staffAnimations.size()) {
            if (WorkerCel work; GetWorkerCel(work))
                g->DrawImageCel(work.picture, work.x, work.y, work.cel);
            workPictures = staffAnimations[size_t(cook->personType)];
        }
        g->PopState();
    }
    for (int32_t i = 0; i < kVariants; ++i) {
        if (slots[size_t(i)] != -1 && size_t(i) < slotPoints.size())
            TDevice::DrawItem(g, slots[size_t(i)], slotPoints[size_t(i)].x, slotPoints[size_t(i)].y, 0, false);
        // Just one slot can match, so the gauge is drawn once, for the variant being made.
        if (busy && order >= 0 && i == order % 3)
            DrawProgress(g, true, false, 0.73f);
    }
    for (auto& button : buttons)
        button->Draw(g);
}

} // namespace Quill
