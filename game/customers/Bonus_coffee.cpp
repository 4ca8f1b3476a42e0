/*
 * Runs a timed speed boost for the staff and the kitchen. A press that CanPress allows switches
 * the boost on and starts the animation; Update counts the charge each tick and switches the boost
 * off when TickCharge reports true. Both changes go through SetBoost, which keeps the active flag,
 * the staff and the device managers in step.
 */
#include "game/customers/Bonus_coffee.h"

#include "framework/graphics/Graphics.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/Device_manager.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

// Two rows of five give the strip ten frames.
constexpr int kStripRows = 2, kStripCols = 5;
constexpr int kCoffeeHighlightAlpha = 150;

} // namespace

Bonus_coffee::~Bonus_coffee() = default;

void Bonus_coffee::Init() {
    deviceIndex = TBonuses_manager::kCoffee;
    pictures.clear();
    pictures.push_back(DeviceStrip("data/game_bonuses/coffee_2", kStripRows, kStripCols));
    x = 534.0f;
    y = 382.0f;
    SetFrameBox(0, 11, 79, 61);
    drawLayer = 51;
    // Sorted by its foot on the counter, as the sauce bottle and the
    // microwave beside it: the cook at the third stove stands in front of
    // that counter and is drawn over the machine, not behind it.
    depthOffset = 4;
    // Without settings the times are those of a default sBonusTiming.
    const sBonusTiming timing = settings ? settings->bonusPersonnelSpeedUpg : sBonusTiming{};
    SetUpCharge(timing.action_time, timing.recovery_time, 8, 47);
    frameDelay = 10;
    tablePicture = DevicePicture("data/game_bonuses/left_table");
    animEndFrame = -1;
    fullEndFrame = 7;
}

// Work times are refreshed on switching off as well as on, or devices would keep the boosted ones.
// A place without a manager is skipped.
void Bonus_coffee::SetBoost(bool on) {
    if (!game)
        return;
    active = on;
    if (game->staff)
        game->staff->SetCoffeeBoost(on);
    for (Device_manager* manager : {game->managerPos0, game->managerPos2, game->managerPos1})
        if (manager)
            manager->RefreshWorkTimes(on);
}

void Bonus_coffee::OnMouseDown() {
    if (!CanPress())
        return;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Bonus_coffee, true);
    // The boost starts with the press itself and does not wait for the animation.
    SetBoost(true);
    busy = true;
    animating = true;
    animEndFrame = -1;
}

void Bonus_coffee::Update() {
    if (TickCharge())
        SetBoost(false);
    AnimateFrame(0, animEndFrame);
}

void Bonus_coffee::Draw(Graphics* g) {
    g->PushState();
    // The table goes first, mirrored, so that the machine and its bar are drawn over it.
    if (QuillImage* table = tablePicture.Get())
        g->DrawImageMirror(
            table,
            Rect(static_cast<int>(x) + tableDX, static_cast<int>(y) + tableDY, table->GetWidth(), table->GetHeight()),
            Rect(0, 0, table->GetWidth(), table->GetHeight()), true);
    DrawFrameAndBar(g, kCoffeeHighlightAlpha);
    g->PopState();
}

} // namespace Quill
