/*
 * Keeps the charge and work cycle shared by the pressed bonuses. SetUpCharge sets the times and an
 * empty charge, TickCharge advances both counters once a tick, and CanPress tells a derived bonus
 * whether a press may start work. The derived class sets busy and active itself; the end of the
 * work clears active and restarts the charge.
 */
#include "game/customers/ChargedBonus.h"

#include "framework/graphics/Graphics.h"
#include "game/devices/DevicePictures.h"
#include "game/floor/TGame.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

// The bar hangs this far below its place in the settings.
constexpr int kBarDrop = 15;
constexpr int kBarFillX = 1, kBarFillY = 2, kBarFillWidth = 60, kBarFillHeight = 8;

} // namespace

ChargedBonus::~ChargedBonus() = default;

void ChargedBonus::SetUpCharge(int32_t action, int32_t recovery, int barX, int barY) {
    progressBackground = DevicePicture("data/game_bonuses/scale_bg");
    progressImage = DevicePicture("data/game_bonuses/scale");
    progressOffsetX = barX;
    progressOffsetY = barY;
    fillX = kBarFillX;
    fillY = kBarFillY;
    fillWidth = kBarFillWidth;
    fillHeight = kBarFillHeight;
    actionTime = progressLimit = action;
    recoveryTime = recovery;
    charged = false;
    charge = 0;
}

void ChargedBonus::OnMouseOver() {
    if (game && game->heldItemId == -1 && charged && !active)
        highlighted = true;
}

bool ChargedBonus::CanPress() const {
    // The charge suffices one tick before the bonus lights up: with a recovery time of 100 a press
    // works at charge 100, while charged is set at 101.
    return game && game->heldItemId == -1 && !busy && charge >= recoveryTime;
}

bool ChargedBonus::TickCharge() {
    const bool ended = TickProgress();
    if (ended) {
        active = false;
        charge = 0;
        charged = false;
    }
    // Runs on the ending tick too, so the charge leaves that tick at 1. Once charged it stops at
    // the recovery time plus 1.
    if (!charged && ++charge > recoveryTime)
        charged = true;
    return ended;
}

void ChargedBonus::DrawFrameAndBar(Graphics* g, int highlightAlpha) {
    const TBonuses_manager* manager = game ? game->bonuses : nullptr;
    const bool introduced = manager && manager->introducedId == deviceIndex;
    if (introduced) {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, manager->blinkAlpha));
    }
    const bool lit = highlighted;
    // Lowered for the plain pass, so that the highlight can follow separately with its own alpha.
    highlighted = false;
    DrawHighlighted(g, 0, frame);
    highlighted = lit;
    g->SetColorizeImages(false);
    if (lit) {
        g->PushState();
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, highlightAlpha));
        DrawHighlighted(g, 0, frame);
        g->PopState();
    }
    // The bar shows the work left, or the charge; the device's own counters
    // stay as they are. A recovery time of 0 shows a full bar.
    const int savedProgress = progress, savedLimit = progressLimit;
    if (busy) {
        progress = progressLimit - progress;
    } else {
        // The charge ends one above the recovery time, so it is capped: 101 of 100 shows as 100.
        progress = recoveryTime > 0 ? std::min(charge, recoveryTime) : 1;
        progressLimit = recoveryTime > 0 ? recoveryTime : 1;
    }
    progressOffsetY += kBarDrop;
    DrawProgress(g, false, false, 1.0f);
    progressOffsetY -= kBarDrop;
    progress = savedProgress;
    progressLimit = savedLimit;
}

} // namespace Quill
