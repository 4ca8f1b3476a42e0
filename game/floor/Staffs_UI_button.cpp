#include "game/floor/Staffs_UI_button.h"

#include "game/floor/FloorText.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

namespace Quill {

namespace {

TGame* Scene() {
    return TInstances::Get()->game;
}

Staff_manager* StaffKeeper() {
    TGame* scene = Scene();
    return scene ? scene->staff : nullptr;
}

} // namespace

int Staffs_UI_button::GetPrice() {
    const Staff_manager* staff = StaffKeeper();
    return staff ? staff->GetHirePrice() : 0;
}

void Staffs_UI_button::Init(int index) {
    deviceIndex = index;
    canAfford = false;
    if (const TXML_params* settings = TInstances::Get()->settings) {
        const sBarButton& button = settings->mStaffButton;
        progressLimit = button.delay * 100;
        x = static_cast<float>(button.x);
        y = static_cast<float>(button.y);
        frameDx = button.pic_x;
        frameDy = button.pic_y;
        frameWidth = zoneWidth = button.pic_wid;
        frameHeight = zoneHeight = button.pic_hei;
        drawLayer = button.priority;
        fillX = settings->mButtonGaugeRect.x;
        fillY = settings->mButtonGaugeRect.y;
        fillWidth = settings->mButtonGaugeRect.width;
        fillHeight = settings->mButtonGaugeRect.height;
    }
    for (const char* path : {"data/ui/b_staff_0", "data/ui/b_staff_1", "data/ui/b_staff_3", "data/ui/b_staff_4"})
        pictures.push_back(SharedPicture(path));
    progressImage = SharedPicture("data/ui/b_scale_2");
    progressOffsetX = progressOffsetY = 0;
    Tick();
    TickState();
}

// Nothing is paid for a hire that could not be placed: a click while a hire
// runs or waits for its flight is ignored, and one that finds every free
// place taken by the hires already paid for is refused with the flash.
bool Staffs_UI_button::RefusePurchase() {
    if (busy || hirePending)
        return true;
    const Staff_manager* staff = StaffKeeper();
    if (staff && staff->CountPlacesForHire() >= 1)
        return false;
    if (TGame* scene = Scene())
        scene->FlashStaffButton();
    ShowMessage(kMessageX, kMessageY, L"Not enough free places");
    return true;
}

void Staffs_UI_button::OnPressed() {
    busy = true;
    value = 0;
    if (Staff_manager* staff = StaffKeeper()) {
        ++staff->hiredCount;
        ++staff->hiresInProgress;
    }
    const TGame* scene = Scene();
    if (scene && scene->IsTutorialActive() && !tutorialClick)
        tutorialClick = true;
}

// The new worker is placed once nothing carried is on its way, so it never
// takes a place a flight is heading for.
void Staffs_UI_button::OnBought() {
    hirePending = true;
    TGame* scene = Scene();
    if (!scene || !scene->flightTargets.empty()) {
        hireDone = false;
        return;
    }
    if (scene->soundPlayer)
        scene->soundPlayer->PlaySound(SFX_New_staff, true);
    if (Staff_manager* staff = scene->staff) {
        staff->AddStartingStaff(value + 1, "");
        if (staff->hiresInProgress > 0)
            --staff->hiresInProgress;
    }
    if (TavyTalkingSystem* talk = TInstances::Get()->talkingSystem)
        talk->SayWelcome();
    if (scene->IsTutorialActive())
        scene->NextTutorialStep();
    hireDone = true;
    hirePending = hireDone = false;
}

void Staffs_UI_button::TickState() {
    // The glow follows the affordability of the tick before.
    SetPulse(canAfford);
    TGame* scene = Scene();
    if (!canAfford && pulseEffectStarted) {
        if (scene && scene->particles)
            scene->particles->SetEffectValueMax(pulseEffectKey);
        pulseEffectStarted = false;
    }
    canAfford = scene && scene->money >= GetPrice();
    if (hirePending && !hireDone)
        OnBought();
    const Staff_manager* staff = StaffKeeper();
    noFreePlace = staff && staff->CountFreePlaces() <= 0 && Unlocked();
}

} // namespace Quill
