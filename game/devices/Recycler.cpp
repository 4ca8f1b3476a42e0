/*
 * Throws away the food or dishes held by the pointer and runs the lid and pop-up animations that
 * show it. DiscardHeldItem settles sound, fee and hand, then sets `throwing` and `animating`;
 * UpdateF carries the animations on from there, and Draw shows the pop-up while `throwing` is set.
 * A held worker is passed on to the device at the right, for clicks and for hovering alike.
 */
#include "game/devices/Recycler.h"

#include "framework/graphics/Graphics.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Device_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kLidFrames = 2;
// The workers stand below the bin's foot.
constexpr int kReferenceDy = 70;
constexpr int kLidFrameDelay = 20;

} // namespace

Recycler::Recycler() : throwAnimator(new TKeyframeAnimator()) {}

Recycler::~Recycler() {
    delete throwAnimator;
}

void Recycler::Init() {
    pictures.clear();
    const ImageRef bin = DeviceStrip("data/recycler/recycler_0", 1, kLidFrames);
    pictures.push_back(bin);
    pictures.push_back(bin);
    if (settings) {
        const sPlace& place = settings->mRecyclerPlace;
        PlaceAt(place);
        itemPointX = place.x;
        // A place with y 300 gives an item point at y 370.
        itemPointY = place.y + kReferenceDy;
    }
    throwing = false;
    throwAnimator->SetPreset12();
    pictures.push_back(DevicePicture("data/images/compostbin"));
    throwAnimator->image = pictures.back();
    frameDelay = kLidFrameDelay;
}

// Null when any link is absent: game, manager, first device, or a device that is not shown.
// Callers then do nothing.
TDevice* Recycler::RightPlaceDevice() const {
    Device_manager* manager = game ? game->managerPos1 : nullptr;
    TDevice* device = manager ? manager->GetDevice(0) : nullptr;
    return device && device->pickable ? device : nullptr;
}

void Recycler::DiscardHeldItem() {
    if (!game || game->heldItemId == -1)
        return;
    const int id = game->heldItemId;
    const char kind = game->GetHandObjectKind(id);
    // heldItemId is left alone on this path, so the device's own click handling still finds the
    // worker in the hand.
    if (kind == 'p') {
        if (TDevice* device = RightPlaceDevice())
            device->OnMouseDown();
        return;
    }
    // Any other kind stays in the hand, without sound or fee.
    if (kind != 'f' && kind != 'd')
        return;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Recycle, true);
    HandObject* item = game->FindHandObject(id);
    if (item)
        item->SetPosition(0, 0);
    if (!game->IsTutorialActive())
        game->closingBox.happened = true;
    game->StopHandObjectEffect(id);
    game->PayRecycleFee();
    // UpdateF restores this preset when a pop-up ends; setting it here too covers a throw made
    // while the previous pop-up still shows.
    throwAnimator->SetPreset12();
    throwing = true;
    if (item) {
        item->SetUsed();
        // An item still on its way here is let go when its flight lands;
        // one thrown from the hand goes now, or the scene would keep it.
        const auto& flying = game->flightItemIds;
        if (std::find(flying.begin(), flying.end(), id) == flying.end())
            item->SetDropped();
    }
    game->heldItemId = -1;
    animating = true;
    // The lid shows its second frame at once, with the tick counter restarted for it.
    frame = 1;
    frameTicks = 0;
    highlighted = false;
}

// In the tutorial a click moves on to the next step even when nothing was thrown away.
void Recycler::OnMouseDown() {
    DiscardHeldItem();
    if (game && game->IsTutorialActive())
        game->NextTutorialStep();
}

void Recycler::OnMouseOver() {
    if (!game)
        return;
    if (game->IsHoldingStaff()) {
        if (TDevice* device = RightPlaceDevice())
            device->OnMouseOver();
        return;
    }
    // Holding something over the bin opens the lid without starting the animation. While a throw
    // animates, the frame is left to AnimateFrame.
    if (!animating && game->heldItemId != -1)
        frame = 1;
}

void Recycler::UpdateF(float elapsed) {
    AnimateFrame(0, -1);
    if (!throwing)
        return;
    const QuillImage* bin = throwAnimator->image.Get();
    const int width = bin ? bin->GetWidth() : 0, height = bin ? bin->GetHeight() : 0;
    // Centres the picture on the bin's frame across, and on the frame's top edge vertically. With
    // x 100, frameDx 10, frameWidth 60 and a picture 40 wide, baseX is 100 + 10 + 30 - 20 = 120.
    throwAnimator->baseX = static_cast<int>(x + static_cast<float>(frameDx + frameWidth / 2 - width / 2));
    throwAnimator->baseY = static_cast<int>(y + static_cast<float>(frameDy - height / 2));
    throwAnimator->Update(elapsed);
    if (!throwAnimator->IsFinished())
        return;
    // The first finish calls Start for the closing part; only a finish with `closingStarted` set
    // ends the throw.
    if (!throwAnimator->closingStarted) {
        throwAnimator->Start();
        return;
    }
    throwing = false;
    throwAnimator->SetPreset12();
}

void Recycler::Draw(Graphics* g) {
    if (pictures.empty() || !pictures.front().Get())
        return;
    g->PushState();
    DrawHighlighted(g, 0, frame);
    if (throwing)
        throwAnimator->Draw(g, -1, 0, 0);
    g->PopState();
}

} // namespace Quill
