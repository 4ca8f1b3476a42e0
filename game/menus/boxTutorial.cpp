/*
 * Points the player at items left over in the kitchen and lets clicks on them through to the
 * level. A step picks its targets on its first content update: the closing step gathers leftovers
 * from all holders, the others stop at the first holder that has something. Pointer moves go to
 * both the window and the level. Clicks reach the level when they hit a target, or wherever they
 * fall while the item in the hand is the target. The click position is kept in the level's closing
 * box, and a tutorial without a current step stays inactive.
 */
#include "game/menus/boxTutorial.h"

#include "game/customers/Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Stove.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

// Steps 2 to 18 each point at one leftover; a click on it ends the step.
constexpr int32_t kFirstPointingStep = 2, kLastPointingStep = 18;
constexpr int32_t kHeldItemStep = 2;
constexpr int32_t kClosingStep = 19;
constexpr int kSlots = Device_manager::kSlots;

sTutorialSource BoxTutorialSource() {
    sTutorialSource source;
    // Without settings the source keeps its defaults, and CountSteps reports 0 steps.
    if (const TXML_params* settings = TInstances::Get()->settings) {
        source.steps = settings->mBoxTutorialSteps;
        source.okPos = settings->mBoxTutorialOkPos;
        source.textRect = settings->mBoxTutorialTextRect;
        source.arrowCentre = settings->mBoxTutorialArrowCentre;
    }
    return source;
}

// The first kitchen manager of a type; the tutorial reads the kitchen
// through it.
Device_manager* FirstManager(const TGame& scene, int32_t type) {
    if (!scene.deviceManager)
        return nullptr;
    for (Device_manager* manager : scene.deviceManager->GetManagers())
        if (manager && manager->GetType() == type)
            return manager;
    return nullptr;
}

// The device in a slot of a manager when it stands on the floor.
TDevice* Usable(const Device_manager* manager, int32_t slot) {
    return manager ? manager->GetDevice(slot) : nullptr;
}

TDevice* ItemOf(const TGame& scene, int id) {
    // An id of -1 stands for an empty hand or holder and gives null, which the target choosers
    // skip.
    return id == -1 ? nullptr : scene.FindHandObject(id);
}

// A stove's plates, newest last.
std::vector<int> StoveItems(const TDevice* device) {
    // The cast gives null for a missing device as well as for one that is no stove, so both yield
    // an empty list.
    const auto* stove = dynamic_cast<const Stove*>(device);
    return stove ? stove->plateItems : std::vector<int>();
}

// What a maker holds, by slot (null for an empty one): a single food lies
// in the slot of its variant.
std::vector<TDevice*> MakerItems(const TGame& scene, const TDevice* maker) {
    std::vector<TDevice*> slots(kSlots, nullptr);
    for (HandObject* item : scene.items) {
        const int slot = SingleFoodSlot(item->itemType);
        // The range is checked before the slot is used as an index. If two held items share a
        // variant, the first in the level's list keeps the slot and the other is left out.
        if (maker->HoldsItem(item->id) && slot >= 0 && slot < kSlots && !slots[size_t(slot)])
            slots[size_t(slot)] = item;
    }
    return slots;
}

std::vector<TDevice*> OrderTables(const TGame& scene) {
    std::vector<TDevice*> tables;
    if (const Client_Article_Manager* counter = scene.articles)
        for (Article* table : counter->tables)
            tables.push_back(table);
    return tables;
}

bool FourTablesShown(const TGame& scene) {
    return scene.articles && scene.articles->tableCount == 4;
}

// The item in a counter bonus the player owns.
TDevice* BonusItem(const TGame& scene, int bonusId) {
    const TBonuses_manager* bonuses = scene.bonuses;
    if (!bonuses || !bonuses->HasBonus(bonusId))
        return nullptr;
    // Any id other than the sauce's is read from the microwave.
    const TDevice* counter = bonusId == TBonuses_manager::kSauce ? bonuses->GetSauce() : bonuses->GetMicrowave();
    return counter ? ItemOf(scene, counter->heldItem) : nullptr;
}

// A target the level has deleted since the choice (a dish carried off)
// is passed over.
bool StillOnFloor(const TGame& scene, const TDevice* target) {
    // Only the addresses are compared, so a deleted target is never read here. That is why this
    // test has to come before Hits, which reads the target's fields.
    return std::any_of(scene.items.begin(), scene.items.end(),
                       [target](const HandObject* item) { return item == target; });
}

bool Hits(const TDevice* target, int x, int y) {
    // The frame's offset is added to the item's position and the fraction dropped: x 100.5 with
    // offset -20 gives left 80. With a width of 50, clicks from 80 to 129 hit and 130 misses.
    const int left = int(float(target->frameDx) + target->x);
    const int top = int(float(target->frameDy) + target->y);
    return left <= x && x < left + target->frameWidth && top <= y && y < top + target->frameHeight;
}

} // namespace

int32_t boxTutorial::CountSteps() {
    const TXML_params* settings = TInstances::Get()->settings;
    return settings ? int32_t(settings->mBoxTutorialSteps.size()) : 0;
}

boxTutorial::boxTutorial(int32_t step, TGame* scene)
    : TTutorialWindow(step, BoxTutorialSource(), L"IDS_BOX_TUTOR_STEP_%d"), mScene(scene) {
    // Without a step there is nothing to place or fit. The window is marked to close at once, and
    // Draw, UpdateContent and the mouse methods check mInactive before they do their work.
    if (!CurrentStep()) {
        mInactive = true;
        mCloseAtOnce = true;
        return;
    }
    ApplyStepPosition();
    FitPanel(CurrentStep()->hasOk, 0, 0, true);
    // A player who reached the first pointing step has seen how the box
    // works: later levels do not start the tutorial again, even when the
    // game is left right now.
    if (mStep >= kFirstPointingStep) {
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        profile->SetInt(GamePlay::ProfileKeys::kBoxTutorial, 1);
        profile->SaveUser();
    }
}

void boxTutorial::Draw(Graphics* g) {
    if (mInactive)
        return;
    DrawPanel(g);
    if (const sTutorialStep* step = CurrentStep(); step && step->showArrow)
        DrawArrow(g);
    DrawStepText(g);
}

void boxTutorial::UpdateContent(float fraction) {
    if (mInactive)
        return;
    // Chosen once per step; later updates keep the list even when the level changes, so clicks
    // check that a target still exists.
    if (!mTargetsComputed)
        ChooseTargets();
    TTutorialWindow::UpdateContent(fraction);
}

void boxTutorial::ChooseTargets() {
    // The list is emptied first because MouseDown chooses again after a click with the held item.
    mTargets.clear();
    if (mScene) {
        if (mStep == kClosingStep)
            ChooseAllLeftovers();
        else
            ChooseFirstLeftover();
    }
    // Set even when there is no scene or nothing was found, so the search is not repeated on every
    // update.
    mTargetsComputed = true;
}

void boxTutorial::ChooseAllLeftovers() {
    const TGame& scene = *mScene;
    const auto add = [this](TDevice* item) {
        if (item)
            mTargets.push_back(item);
    };
    const Device_manager* stoves = FirstManager(scene, Device_manager::kStoves);
    // The stove in slot 1 comes first, then 0 and 2, the same order as in ChooseFirstLeftover.
    for (int32_t slot : {1, 0, 2}) {
        const std::vector<int> plates = StoveItems(Usable(stoves, slot));
        if (plates.empty())
            continue;
        add(ItemOf(scene, plates.back()));
        // The newest plate is already in the list; the oldest joins it only if it is a different
        // one. Plates 4, 7, 9 add 9 and then 4, while a single plate is added once.
        if (plates.size() >= 2)
            add(ItemOf(scene, plates.front()));
    }
    const Device_manager* stations = FirstManager(scene, Device_manager::kFoodUpgrades);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (const TDevice* station = Usable(stations, slot))
            add(ItemOf(scene, station->heldItem));
    const Device_manager* makers = FirstManager(scene, Device_manager::kSingleFoodMakers);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (const TDevice* maker = Usable(makers, slot))
            for (TDevice* item : MakerItems(scene, maker))
                add(item);
    if (scene.centerTable)
        add(ItemOf(scene, scene.centerTable->heldItem));
    const std::vector<TDevice*> tables = OrderTables(scene);
    // Limited by the tables that exist as well as by those shown: four tables in the list with a
    // table count of 3 give three.
    const size_t tableCount = std::min(tables.size(), size_t(FourTablesShown(scene) ? 4 : 3));
    for (size_t t = 0; t < tableCount; ++t)
        add(ItemOf(scene, tables[t]->heldItem));
    add(BonusItem(scene, TBonuses_manager::kMicrowave));
    add(BonusItem(scene, TBonuses_manager::kSauce));
}

// Holders are tried in a fixed order and the first with an item wins. mKind records where it was
// found, the slot added to the holder's base value: a plate on stove 2 gives kStoveItem + 2. If
// every holder is empty, the list stays empty and mKind keeps its former value.
void boxTutorial::ChooseFirstLeftover() {
    const TGame& scene = *mScene;
    const auto point = [this](TDevice* item, int32_t kind) {
        if (!item)
            return false;
        mTargets.push_back(item);
        mKind = kind;
        return true;
    };
    if (point(ItemOf(scene, scene.heldItemId), kHeldItem))
        return;
    const Device_manager* stoves = FirstManager(scene, Device_manager::kStoves);
    for (int32_t slot : {1, 0, 2}) {
        const std::vector<int> plates = StoveItems(Usable(stoves, slot));
        if (!plates.empty() && point(ItemOf(scene, plates.back()), kStoveItem + slot))
            return;
    }
    const Device_manager* stations = FirstManager(scene, Device_manager::kFoodUpgrades);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (const TDevice* station = Usable(stations, slot);
            station && point(ItemOf(scene, station->heldItem), kStationItem + slot))
            return;
    const Device_manager* makers = FirstManager(scene, Device_manager::kSingleFoodMakers);
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const TDevice* maker = Usable(makers, slot);
        if (!maker)
            continue;
        const std::vector<TDevice*> held = MakerItems(scene, maker);
        if (std::none_of(held.begin(), held.end(), [](const TDevice* item) { return item != nullptr; }))
            continue;
        // All foods of this maker become targets, so a click on any one of them counts.
        for (TDevice* item : held)
            if (item)
                mTargets.push_back(item);
        mKind = kMakerItem + slot;
        return;
    }
    if (scene.centerTable && point(ItemOf(scene, scene.centerTable->heldItem), kCentreTableItem))
        return;
    const std::vector<TDevice*> tables = OrderTables(scene);
    for (size_t t = 0; t < std::min<size_t>(tables.size(), 3); ++t)
        if (point(ItemOf(scene, tables[t]->heldItem), kOrderTableItem + int32_t(t)))
            return;
    // The fourth table is tried only when the level shows four, and it has a kind of its own
    // instead of continuing the numbering of the first three.
    if (FourTablesShown(scene) && tables.size() >= 4 && point(ItemOf(scene, tables[3]->heldItem), kFourthTableItem))
        return;
    if (point(BonusItem(scene, TBonuses_manager::kMicrowave), kMicrowaveItem))
        return;
    point(BonusItem(scene, TBonuses_manager::kSauce), kSauceItem);
}

void boxTutorial::MouseMove(int x, int y) {
    TMyDialog::MouseMove(x, y);
    if (mScene && !mInactive)
        mScene->MouseMove(x, y);
}

void boxTutorial::MouseDown(int x, int y, int clickCount) {
    const sTutorialStep* step = CurrentStep();
    if (mInactive || !step || !mScene)
        return;
    // The item in the hand: whatever the click does with it on the level
    // ends the step, and the step after follows what is left.
    if (mKind == kHeldItem && mStep == kHeldItemStep) {
        // The click goes to the level wherever it lands, without a hit test. The targets are then
        // chosen again from what the level holds after it.
        mScene->MouseDown(x, y, clickCount);
        ChooseTargets();
        CloseDone();
        return;
    }
    TMyDialog::MouseDown(x, y, clickCount);
    // On a step with an OK button a click anywhere counts as Yes.
    if (step->hasOk) {
        ButtonDepress(kYesId);
        return;
    }
    mScene->closingBox.tutorialClickX = x;
    mScene->closingBox.tutorialClickY = y;
    // mAwaitingTarget is read again because OfferClick may clear it. A hit on a pointing step has
    // already closed the step, and a miss leaves the flag set, so both return here. Only when the
    // flag was clear from the start, or OfferClick has just cleared it, does the click go on to
    // end the step as No.
    if (mAwaitingTarget && (OfferClick(clickCount) || mAwaitingTarget))
        return;
    ButtonDepress(kNoId);
}

bool boxTutorial::OfferClick(int clickCount) {
    int& clickX = mScene->closingBox.tutorialClickX;
    int& clickY = mScene->closingBox.tutorialClickY;
    if (mTargets.empty()) {
        // With no targets the stored click is reset to -1. A click that merely misses stays
        // stored.
        clickX = clickY = -1;
        return false;
    }
    const auto hit = std::find_if(mTargets.begin(), mTargets.end(), [&](const TDevice* target) {
        return StillOnFloor(*mScene, target) && Hits(target, clickX, clickY);
    });
    if (hit == mTargets.end())
        return false;
    TDevice* target = *hit;
    // clickX and clickY refer to fields of the level's closing box, so the position is copied
    // before the level handles the click.
    const int x = clickX, y = clickY;
    // The level gets the move first, so its pointer is already at the clicked place when the press
    // arrives.
    mScene->MouseMove(x, y);
    mScene->MouseDown(x, y, clickCount);
    // Steps 2 to 18 end with the first hit. The code after this serves the other steps, such as
    // the closing step 19.
    if (mStep >= kFirstPointingStep && mStep <= kLastPointingStep) {
        CloseDone();
        return true;
    }
    // Read after the level has handled the press. If the mark is set, it is cleared, the target
    // leaves the list and the waiting ends. The false returned then lets MouseDown finish the
    // step.
    if (target->tutorialClick) {
        target->tutorialClick = false;
        mAwaitingTarget = false;
        mTargets.erase(std::find(mTargets.begin(), mTargets.end(), target));
        clickX = clickY = -1;
    }
    return false;
}

} // namespace Quill
