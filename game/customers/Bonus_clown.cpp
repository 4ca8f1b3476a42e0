/*
 * Ties a posted worker to a clown among the street's passers. A dropped worker is sent here as a
 * hand object; on arrival the clown is added or set walking again, and picking the worker up only
 * stops it. Staffed decides both whether the sign shows and whether another worker may be posted.
 */
#include "game/customers/Bonus_clown.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/Passers_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"

namespace Quill {

namespace {

// The passer type the clown walks as.
constexpr int kClownPasserType = 9;

ImageRef LoadPicture(const char* path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

} // namespace

// The list owns its workers, so one that moves elsewhere must leave it first or it would be
// deleted here too.
Bonus_clown::~Bonus_clown() {
    for (Staff* member : staff)
        delete member;
}

void Bonus_clown::Init() {
    deviceIndex = TBonuses_manager::kClown;
    pictures.clear();
    x = 426.0f;
    y = 6.0f;
    // The heroine keeps her stand point unset: she is never posted here.
    for (int type = 0; type < 3; ++type)
        staffPoints[type] = {63, 120};
    drawLayer = 51;
    frameDx = frameDy = 0;
    frameWidth = 109;
    frameHeight = 90;
    signX = 474;
    signY = 5;
    signAlpha = signAlphaNormal = 150;
    signAlphaHover = 200;
    signPicture = LoadPicture("data/passer_clown/s_promo");
    signGlowPicture = LoadPicture("data/passer_clown/s_promo_glow");
}

bool Bonus_clown::HasQueue() {
    return Staffed();
}

// A worker picked up from here no longer counts: he may be put back.
bool Bonus_clown::Staffed() const {
    // A worker still walking here does not count either, so the sign stays up until he stands at
    // his place.
    return !staff.empty() && !staff.back()->IsWalking() && !staff.back()->pickedUp;
}

// The heroine has no stand point here: she is never posted at the clown.
bool Bonus_clown::CanPost() const {
    if (!game || game->GetHandObjectKind(game->heldItemId) != 'p' || Staffed())
        return false;
    // The kind 'p' alone does not rule out the heroine; that takes the item type of the held
    // object.
    const HandObject* held = game->FindHandObject(game->heldItemId);
    return held && held->itemType != Staff::kHeroine;
}

void Bonus_clown::OnMouseOver() {
    // The brighter sign stays until ResetHighlight puts the normal alpha back.
    if (CanPost())
        signAlpha = signAlphaHover;
}

void Bonus_clown::OnMouseUp() {
    if (CanPost())
        game->SendHandObjectToDevice(this);
}

void Bonus_clown::OnMouseDown() {
    if (!game)
        return;
    const char hand = game->GetHandObjectKind(game->heldItemId);
    // The candies plate is also carried as a hand object, and a press with it does nothing here.
    if (hand == 'c')
        return;
    if (hand == 'p') {
        if (CanPost()) {
            game->SendHandObjectToDevice(this);
            active = true;
        }
        return;
    }
    // The worker's own pick-up stops the clown (WorkerTaken).
    if (hand == 'N' && !staff.empty())
        staff.back()->OnMouseDown();
}

// The clown stays in the passers' list, which is how OnStaffArrived can find it and start it again
// instead of adding a second one.
void Bonus_clown::WorkerTaken() {
    if (game && game->passers)
        game->passers->SetClownWalking(false);
    active = false;
}

void Bonus_clown::OnStaffArrived(int) {
    active = true;
    Passers_manager* passers = game ? game->passers : nullptr;
    if (passers && passers->FindClown())
        passers->SetClownWalking(true);
    else
        SpawnClownPasser();
}

void Bonus_clown::SpawnClownPasser() {
    if (!game || !game->passers)
        return;
    game->passers->AddPasser(kClownPasserType, true);
    // The draw list is rebuilt after every change to the passers made here, both adding and
    // removing.
    game->RebuildDrawList();
}

void Bonus_clown::RemoveClownPasser() {
    if (!game || !game->passers)
        return;
    game->passers->RemoveClown();
    game->RebuildDrawList();
}

void Bonus_clown::DrawSign(Graphics* g) {
    if (!g || Staffed())
        return;
    if (QuillImage* glow = signGlowPicture.Get())
        g->DrawImage(glow, signX, signY);
    if (QuillImage* sign = signPicture.Get()) {
        // Only the sign is tinted, at alpha 150 or 200 of 255; the glow is drawn before this at
        // its own strength. Opaque white is set again afterwards so that later drawing is not
        // faded.
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, signAlpha));
        g->DrawImage(sign, signX, signY);
        g->SetColorizeImages(false);
        g->SetColor(Color(255, 255, 255, 255));
    }
}

} // namespace Quill
