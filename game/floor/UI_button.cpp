#include "game/floor/UI_button.h"

#include "game/floor/TGame.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

// Priced buttons stay locked in the first two story levels.
constexpr int kFirstUnlockedLevel = 3;

TGame* Scene() {
    return TInstances::Get()->game;
}

} // namespace

UI_button::UI_button() = default;
UI_button::~UI_button() = default;

void UI_button::Draw(Graphics* g) {
    if (!pictures.empty() && pictures.front().Get())
        DrawHighlighted(g, 0, 0);
}

void UI_button::OnMouseOver() {
    if (alwaysAvailable)
        hovered = highlighted = true;
}

void UI_button::OnMouseDown() {
    TGame* scene = Scene();
    if (!scene || scene->goalsReached || scene->heldItemId != -1)
        return;
    if (scene->soundPlayer)
        scene->soundPlayer->PlaySound(SFX_Button_Click, true);
    const Levels_Manager* levels = Levels_Manager::Get();
    const bool unlocked = alwaysAvailable || levels->GetMode() != Levels_Manager::kStory ||
                          levels->GetCurrentLevel() >= kFirstUnlockedLevel;
    const int price = GetPrice();
    if (unlocked && !locked && scene->money >= price) {
        if (price > 0)
            scene->money -= price;
        OnPressed();
    }
    highlighted = false;
}

} // namespace Quill
