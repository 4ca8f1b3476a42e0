#include "game/devices/TUpgrade.h"

#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

// The device waits this far right of its settings place, off the screen.
constexpr float kOffBoard = 1000.0f;
constexpr int kClickPriority = 101;

} // namespace

TUpgrade::~TUpgrade() = default;

void TUpgrade::Init() {
    pictures.clear();
    deviceIndex = 0;
    if (const TXML_params* s = TInstances::Get()->settings) {
        x = float(s->mUpgradePanel.x) + kOffBoard;
        y = float(s->mUpgradePanel.y);
        frameDx = s->mUpgradePanel.pic_x;
        frameDy = s->mUpgradePanel.pic_y;
        frameWidth = s->mUpgradePanel.pic_wid;
        frameHeight = s->mUpgradePanel.pic_hei;
    }
    drawLayer = kClickPriority;
    opened = false;
}

// A press on the floor leaves the mode as it is: nothing but the purchase
// window switches it off again, and while it is on the order bubbles are
// hidden, so a plain click must not switch it on.
void TUpgrade::OpenUpgradeMode() {
    TGame* scene = TInstances::Get()->game;
    if (!scene)
        return;
    scene->upgradePreview = false;
    if (scene->soundPlayer)
        scene->soundPlayer->PauseSounds(false);
}

void TUpgrade::CloseUpgradeMode() {
    TGame* scene = TInstances::Get()->game;
    if (!scene)
        return;
    scene->upgradeHover = false;
    scene->upgradePreview = false;
}

} // namespace Quill
