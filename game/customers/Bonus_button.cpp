#include "game/customers/Bonus_button.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Device_manager.h"
#include "game/devices/SingleFoodMaker.h"
#include "game/devices/Stove.h"
#include "game/floor/TGame.h"

namespace Quill {

namespace {

enum GaugePiece { kBackLeft, kBackRight, kFillLeft, kFillRight, kRimLeft, kRimRight };

const char* const kGaugePaths[] = {
    "data/game_bonuses/button/b_red_bg_part_left",    "data/game_bonuses/button/b_red_bg_part_right",
    "data/game_bonuses/button/b_red_scale_part_left", "data/game_bonuses/button/b_red_scale_part_right",
    "data/game_bonuses/button/b_red_0_bg_left",       "data/game_bonuses/button/b_red_0_bg_right",
};

// The gauge turns about this point of the button.
constexpr float kHubX = 16.0f, kHubY = 17.0f;

} // namespace

void Bonus_button::Init() {
    deviceIndex = TBonuses_manager::kButton;
    pictures.clear();
    pictures.push_back(DeviceStrip("data/game_bonuses/button/b_red_0", 1, 1));
    pictures.push_back(DevicePicture("data/game_bonuses/button/b_red"));
    x = 751.0f;
    y = 554.0f;
    drawLayer = 100;
    frameDx = frameDy = 0;
    frameWidth = 40;
    frameHeight = 37;
    depthOffset = 84;
    gaugePictures.clear();
    for (const char* path : kGaugePaths)
        gaugePictures.push_back(DevicePicture(path));
    chargeLimit = kChargeLimit;
    progressLimit = kChargeLimit;
    progress = 0;
    charge = 0;
    firstChargeDone = false;
    frame = 0;
    pressSound.Load(L"data/sounds/bonus_button");
}

// The first charge of a level rises by two a tick.
void Bonus_button::Update() {
    if (!firstChargeDone && ++charge > chargeLimit)
        firstChargeDone = true;
    if (charge < chargeLimit)
        progress = ++charge;
    full = progress >= progressLimit;
    halfFull = progress >= progressLimit / 2;
    gaugeAngle = static_cast<float>(progress) / (static_cast<float>(progressLimit) * 0.5f) * 180.0f;
    // The gauge catches up with the charge for the next tick.
    progress = charge;
    progressLimit = chargeLimit;
}

void Bonus_button::OnMouseOver() {
    if (game && game->heldItemId == -1)
        highlighted = true;
}

void Bonus_button::OnMouseDown() {
    if (!game || game->heldItemId != -1 || charge < chargeLimit)
        return;
    active = true;
    game->ClearDeviceTicks();
    charge = 0;
    progress = 0;
    FinishKitchen();
    pressSound.Play();
}

// Only the stoves of the bottom place and the makers of the right place,
// and only those on the floor.
void Bonus_button::FinishKitchen() {
    Device_manager* bottom = game->managerPos2;
    if (bottom && bottom->GetType() == Device_manager::kStoves)
        for (int slot = 0; slot < Device_manager::kSlots; ++slot)
            if (auto* stove = dynamic_cast<Stove*>(bottom->GetDevice(slot)); stove && stove->pickable)
                stove->CompleteCooking();
    Device_manager* right = game->managerPos1;
    if (right && right->GetType() == Device_manager::kSingleFoodMakers)
        for (int slot = 0; slot < Device_manager::kSlots; ++slot)
            if (auto* maker = dynamic_cast<SingleFoodMaker*>(right->GetDevice(slot)); maker && maker->pickable)
                maker->FillSlots(maker->foodKind);
}

void Bonus_button::DrawGaugePiece(Graphics* g, int piece, int dx, int dy) {
    if (QuillImage* image = size_t(piece) < gaugePictures.size() ? gaugePictures[size_t(piece)].Get() : nullptr)
        g->DrawImage(image, static_cast<int>(x) + dx, static_cast<int>(y) + dy);
}

void Bonus_button::DrawTurningFill(Graphics* g) {
    QuillImage* image = gaugePictures.size() > kFillRight ? gaugePictures[kFillRight].Get() : nullptr;
    if (!image)
        return;
    Transform turn;
    turn.RotateDeg(gaugeAngle);
    g->DrawImageTransform(image, turn, x + kHubX, y + kHubY);
}

// The gauge is two half rings: the right fill turns about the hub, hidden
// under the right background for the first half and over it for the
// second, while the left fill stands fixed once half is reached.
void Bonus_button::Draw(Graphics* g) {
    g->PushState();
    const bool blinking = StartBlink(g);
    DrawGaugePiece(g, kBackLeft, -10, -11);
    DrawGaugePiece(g, kRimLeft, -10, -9);
    if (halfFull)
        DrawGaugePiece(g, kFillLeft, -6, -6);
    else
        DrawTurningFill(g);
    DrawGaugePiece(g, kBackRight, 16, -7);
    DrawGaugePiece(g, kRimRight, -10, -9);
    if (full)
        DrawGaugePiece(g, kFillRight, -7, -6);
    else if (halfFull)
        DrawTurningFill(g);
    const bool lit = highlighted;
    highlighted = false;
    DrawHighlighted(g, 0, frame);
    highlighted = lit;
    if (blinking)
        g->SetColorizeImages(false);
    if (highlighted && progress >= progressLimit)
        DrawHighlighted(g, 1, frame);
    g->PopState();
}

} // namespace Quill
