// The scene's fixed tick, its frame update and the small timers it keeps.
#include "framework/app/QuillAppBase.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Recycler.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/customers/Passers_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <algorithm>
#include <cmath>

using namespace Quill;

namespace {

constexpr int kCursorArrow = 0;
constexpr int kCursorNone = 11;

// Scales a duration given in frames by the registry's frameFactor, for comparison with counters
// that go up once a tick. With a factor of 0.5, 30 frames become 15 ticks. The result stays a
// float, so callers cast their counters instead of rounding the limit.
float FramesToTicks(float frames) {
    return TInstances::Get()->frameFactor * frames;
}

// A missing game center counts as closed, so the scene runs on without one.
bool GameCenterOpen() {
    const TGameCenter* centre = TInstances::Get()->gameCenter;
    return centre && centre->IsWindowOpen();
}

} // namespace

// While the scene is stopped (the intro, a dialog, the result) only the
// services around the level go on: the account poll, the voice lines, the
// result check, the button bar, the upgrade fade, the menu button and the
// particles.
void TGame::Update() {
    TInstances* registry = TInstances::Get();
    if (registry->gameCenter)
        registry->gameCenter->Poll();
    if (registry->talkingSystem && registry->talkingSystem->IsEnabled())
        registry->talkingSystem->Update();
    if (uiBar)
        uiBar->Update();
    TickUpgradeFade();
    // Set afresh every tick, so the button comes back by itself once childStageOpen is 0 again.
    if (widget && widget->GetMenuButton())
        widget->GetMenuButton()->visible = childStageOpen == 0;
    // An open game center window holds back more than a stopped scene does: the particles and the
    // result check wait as well.
    if (GameCenterOpen())
        return;
    if (particles)
        particles->Update();
    // Runs before stopped is read, so a result that stops the scene here also keeps the rest of
    // this tick from running.
    ShowLevelResult();
    if (stopped)
        return;
    UpdateLevelClock();
    TickCursor();
    RemoveFinishedItem();
    for (HandObject* item : items)
        item->TickFreshness();
    TickManagers();
    UpdateTutorial();
    TickCarryAnimation();
    TickCursorDelay();
    // Tested every running tick. The done and shown flags keep a standing request from opening the
    // tutorial again.
    if (closingBox.tutorialRequested && !closingBox.tutorialDone && !closingBox.tutorialShown)
        ShowBoxTutorial();
    TickTrophy();
    TickItemEffects();
}

// While something is held (heldItemId is not -1) and the pointer is off the menu button, the
// cursor is set every tick. cursorSet remembers this, so on leaving that state the arrow is
// restored once and later ticks leave the cursor alone.
void TGame::TickCursor() {
    QuillAppBase* app = GetApp();
    if (heldItemId != -1 && !menuHover) {
        cursorSet = true;
        if (app)
            app->SetCursor(goalsReached ? kCursorArrow : kCursorNone);
    } else if (cursorSet) {
        if (app)
            app->SetCursor(kCursorArrow);
        cursorSet = false;
    }
}

// At most one finished item goes per tick.
void TGame::RemoveFinishedItem() {
    for (const HandObject* item : items)
        if ((item->itemKind == 'f' || item->itemKind == 'p') && item->used && item->dropped) {
            // Deleting can change items while the loop walks it, so the function leaves at once.
            // Another finished item waits for the next tick.
            DeleteItem(item->id);
            return;
        }
}

// The order tables tick twice per scene tick; the kitchen positions tick in
// the order 0, 2, then 1 after the passers.
void TGame::TickManagers() {
    // Advances here only on ticks that get this far, so it stands still while the scene is stopped
    // or the game center window is open.
    ++updateCount;
    // The clients, articles, recycler, tables, interior, staff, passers and bonuses are used
    // unchecked and must exist before the first running tick. Only the tasks and the three
    // position managers may be null.
    clients->Update();
    if (tasks)
        tasks->Update();
    articles->Update();
    recycler->Update();
    tables->Update();
    for (Device_manager* manager : {managerPos0, managerPos2})
        if (manager)
            manager->Update();
    interior->UpdateAffordable();
    articles->Update();
    staff->Update();
    TickSmileChange();
    passers->Update();
    if (managerPos1)
        managerPos1->Update();
    bonuses->Update();
}

// The counter is raised before a strict comparison, so a duration of 20 at factor 1 ends on the
// 21st tick. It goes back to 0 for the next change.
void TGame::TickSmileChange() {
    if (!smileChangeActive)
        return;
    if (static_cast<float>(++smileChangeCounter) > FramesToTicks(static_cast<float>(smileChangeDuration))) {
        smileChangeCounter = 0;
        smileChangeActive = false;
    }
}

// Takes one step every period + 1 calls: with a period of 2, on every third. The fade loops while
// upgradeMode is on. An alpha of 5 with a step of -10 gives -5, which wraps to 255 and returns the
// offset to 0. An alpha of exactly 0 does not wrap yet.
void TGame::TickUpgradeFade() {
    if (!upgradeMode)
        return;
    UpgradeFade& fade = upgradeFade;
    if (++fade.counter > fade.period) {
        fade.offset += fade.offsetStep;
        fade.alpha += fade.alphaStep;
        fade.counter = 0;
    }
    if (fade.alpha < 0) {
        fade.counter = 0;
        fade.alpha = 255;
        fade.offset = 0;
    }
}

// Each layer of the dish in the hand starts after its delay and moves with
// the common velocity until it is within one step of its target.
void TGame::TickCarryAnimation() {
    // Without settings the snap is 0, and a layer then lands only by hitting its target exactly.
    const float snap = settings ? settings->mFoodAnimSpeed : 0.0f;
    // carryTargetX sets the number of layers, so the other carry lists must be at least as long.
    for (size_t i = 0; i < carryTargetX.size(); ++i) {
        // carryArrived means that the layer's delay has run out, not that it has reached its
        // target. Nothing in this loop lowers it again.
        if (static_cast<float>(++carryCounters[i]) > FramesToTicks(static_cast<float>(carryDelays[i])))
            carryArrived[i] = true;
        if (!carryArrived[i])
            continue;
        carryX[i] += carryVelX;
        carryY[i] += carryVelY;
        // Both axes must be within the snap. A landed layer still moves every tick and is pulled
        // back: with target 100, velocity 6 and snap 8 it goes to 106 and returns to 100. This
        // holds while neither velocity part exceeds the snap.
        if (std::fabs(carryX[i] - carryTargetX[i]) > snap || std::fabs(carryY[i] - carryTargetY[i]) > snap)
            continue;
        carryX[i] = carryTargetX[i];
        carryY[i] = carryTargetY[i];
        // The last layer's landing ends the animation for all of them, wherever the earlier ones
        // are.
        if (i + 1 == carryTargetX.size()) {
            EndCarryAnimation();
            return;
        }
    }
}

// An empty carryTargetX is what makes TickCarryAnimation do nothing. carryX and carryY are left as
// they are, so the final positions remain readable.
void TGame::EndCarryAnimation() {
    carryTargetX.clear();
    carryTargetY.clear();
    carryArrived.clear();
    carryCounters.clear();
    carryDelays.clear();
    carryVelX = carryVelY = 0.0f;
}

// Raises cursorReady after cursorDelay + 1 running ticks, then rests until the flag is lowered
// elsewhere.
void TGame::TickCursorDelay() {
    if (cursorReady)
        return;
    if (++cursorDelayCounter > cursorDelay) {
        cursorDelayCounter = 0;
        cursorReady = true;
    }
}

// UpdatePlayFrame advances the animation in states 1 and 3 only; its end is noticed here. State 1
// changes the picture and goes to 2, and a finished animation in another state goes to 4. Without
// an app the picture stays, but the state still moves on.
void TGame::TickTrophy() {
    if (!trophyAnim || !trophyAnim->IsFinished())
        return;
    if (trophyState == 1) {
        if (QuillAppBase* app = GetApp())
            trophyAnim->image = app->GetImageManager()->GetSharedImage(std::string("data/ui/trophy_master"));
        trophyAnim->SetPreset4();
        trophyState = 2;
    } else {
        trophyState = 4;
    }
}

void TGame::TickItemEffects() {
    for (HandObject* item : items) {
        // An effectRun of -5 leaves the item out, and its age stands still.
        if (item->itemKind != 'f' || item->effectRun == -5)
            continue;
        // Unlike the other timers here, this one fires on reaching its limit: an effectRun of 10
        // at factor 1 stops the effect on the tenth tick.
        if (static_cast<float>(++item->effectAge) < FramesToTicks(static_cast<float>(item->effectRun)))
            continue;
        item->effectAge = 0;
        StopHandObjectEffect(item->id);
    }
}

// The bar, closing box, banner and tutorial window move even while the scene is stopped; only the
// play frame waits. The settling and placing steps come after it, so they work from this frame's
// positions, and they also run on stopped frames.
void TGame::UpdateF(float frameTime) {
    if (uiBar)
        uiBar->UpdateFlying(frameTime);
    UpdateClosingBox(frameTime);
    UpdateBanner(frameTime);
    GlideTutorialWindow(frameTime);
    if (!GameCenterOpen() && !stopped)
        UpdatePlayFrame(frameTime);
    SettleClosingBox();
    if (staff)
        staff->SettleLooks();
    PlaceFloorItems();
    if (interior)
        interior->TakeDoorRequest();
}

// What the floor shows at the end of the frame step, as it would be drawn:
// each device's items where they lie, and the dish in the hand at the
// pointer, or where it would lie on the device under it.
void TGame::PlaceFloorItems() {
    bool makersChanged = false;
    for (Object* object : objectList) {
        auto* device = dynamic_cast<TDevice*>(object);
        if (!device)
            continue;
        device->PlaceItems();
        // Only a pickable maker has its flag taken down here; on the others it stays up.
        if (auto* maker = dynamic_cast<SingleFoodMaker*>(device); maker && maker->pickable && maker->itemsChanged) {
            maker->itemsChanged = false;
            makersChanged = true;
        }
    }
    // The refresh waits until the walk over objectList is over, and runs once however many makers
    // changed.
    if (makersChanged)
        RefreshObjectList();
    if (stopped || goalsReached || GetHandObjectKind(heldItemId) != 'f')
        return;
    HandObject* item = FindHandObject(heldItemId);
    if (!item)
        return;
    // The pointer position is written first and stands when no device is hovered. With one,
    // PlaceItem comes last and decides where the dish lies.
    item->x = static_cast<float>(PointerX());
    item->y = static_cast<float>(PointerY());
    if (hoverDevice) {
        item->drawLayer = -1;
        hoverDevice->PlaceItem(item->id);
    }
}

void TGame::UpdatePlayFrame(float frameTime) {
    if (particles)
        particles->UpdateFlying(frameTime);
    UpdateFrameManagers(frameTime);
    if (trophyAnim && (trophyState == 1 || trophyState == 3))
        trophyAnim->Update(frameTime);
    UpdateSmilePopup(frameTime);
    // The lit smile icons rise onto their stars; the backdrops of the last
    // two run while their flags are up.
    for (size_t i = 0; i < smileIconAnims.size() && int(i) < smileLevel; ++i)
        smileIconAnims[i]->Update(frameTime);
    // The first backdrop follows smileEdge0 and any later one smileEdge1.
    for (size_t i = 0; i < smileEdgeAnims.size(); ++i)
        if (i == 0 ? smileEdge0 : smileEdge1)
            smileEdgeAnims[i]->Update(frameTime);
    SlideClosedSign(frameTime);
    AdvanceFlights(frameTime);
    // Sorting and refreshing come last, after everything has moved in this frame.
    SortDrawList(true);
    RefreshObjectList();
}

void TGame::UpdateBanner(float frameTime) {
    // The running banner starts over each time it finishes, until it is closed; then it gets its
    // new picture and preset and the loop ends.
    if (bannerRunning && bannerAnim) {
        bannerAnim->Update(frameTime);
        if (bannerAnim->closed) {
            bannerRunning = false;
            if (QuillAppBase* app = GetApp())
                bannerAnim->image = app->GetImageManager()->GetSharedImage(std::string("data/gfx/level_complete"));
            bannerAnim->SetPreset10();
        } else if (bannerAnim->IsFinished()) {
            bannerAnim->Start();
        }
    }
    // Both effect starters are called again on every frame their condition holds, so they must
    // bear repeated calls.
    if (goalsReached && Levels_Manager::Get()->IsStory() && bannerAnim) {
        StartBannerFlyEffect();
        bannerAnim->Update(frameTime);
        if (bannerAnim->ValueOr(1, 0.0f) >= 300.0f)
            StartBannerBurstEffect();
        if (bannerAnim->IsFinished())
            bannerDone = true;
    }
}

void TGame::UpdateFrameManagers(float frameTime) {
    clients->UpdateF(frameTime);
    staff->UpdateF(frameTime);
    recycler->UpdateF(frameTime);
    // Position 2 goes before 0 here, the reverse of the tick; position 1 follows the passers in
    // both.
    for (Device_manager* manager : {managerPos2, managerPos0})
        if (manager)
            manager->UpdateF(frameTime);
    passers->UpdateF(frameTime);
    if (managerPos1)
        managerPos1->UpdateF(frameTime);
    articles->UpdateF(frameTime);
    bonuses->UpdateF(frameTime);
    tables->UpdateF(frameTime);
}

void TGame::UpdateSmilePopup(float frameTime) {
    SmilePopup& popup = smilePopup;
    if (!popup.running)
        return;
    popup.y += popup.speed * frameTime;
    // The popup fades over the last 40 percent of its way. From 100 to 200 that is 40 units: up to
    // 160 the alpha is capped at 255, and at 180 it is 127. endY must be greater than startY, or
    // the popup is reset on its first frame.
    const float fadeLength = static_cast<float>(popup.endY - popup.startY) * 0.4f;
    popup.alpha = std::min(static_cast<int>((static_cast<float>(popup.endY) - popup.y) * 255.0f / fadeLength), 255);
    if (popup.y >= static_cast<float>(popup.endY))
        ResetSmilePopup();
}

void TGame::ResetSmilePopup() {
    smilePopup = SmilePopup();
}

// The closed sign slides at full speed from afar and slows linearly over
// the last stretch.
void TGame::SlideClosedSign(float frameTime) {
    if (!closedSignMoving)
        return;
    // The speed falls from closedMaxSpeed at closedCap away towards closedMinSpeed, so the maximum
    // must be the larger. With a cap of 100, maximum 10 and minimum 2 the divisor is 12.5, and at
    // distance 50 the speed is 50 / 12.5 + 2 = 6.
    closedDivisor = closedCap / (closedMaxSpeed - closedMinSpeed);
    const float dx = closedTargetX - closedX, dy = closedTargetY - closedY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const float near = std::min(distance, closedCap);
    // Landing within closedMinSpeed also keeps the divisions by distance below away from zero, as
    // long as that speed is not negative.
    if (near <= closedMinSpeed) {
        closedSignMoving = false;
        closedX = closedTargetX;
        closedY = closedTargetY;
        return;
    }
    const float step = (near / closedDivisor + closedMinSpeed) * frameTime;
    closedX += dx / distance * step;
    closedY += dy / distance * step;
}

void TGame::MenuButtonEnter(int) {
    // TickCursor reads this flag to bring the arrow back over the button while an item is held.
    menuHover = true;
    if (soundPlayer)
        soundPlayer->PlaySound(SFX_Button_Over, true);
}

void TGame::MenuButtonLeave(int) {
    menuHover = false;
}

