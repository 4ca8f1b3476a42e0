/*
 * Puts a help button on the level's bar and links it to the help screen. A press halts the level
 * and pushes the screen with this button as its listener; when the screen ends, StageFinished sets
 * the level going again and returns the keyboard focus to it.
 */
#include "game/menus/Help_UI_button.h"

#include "framework/widgets/WidgetManager.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/menus/HelpWidget.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"

namespace Quill {

namespace {

constexpr float kX = 163.0f, kY = 550.0f;
constexpr int kWidth = 48, kHeight = 50;

} // namespace

void Help_UI_button::Init(int index) {
    argument = index;
    x = kX;
    y = kY;
    frameDx = frameDy = 0;
    frameWidth = zoneWidth = kWidth;
    frameHeight = zoneHeight = kHeight;
    // It ranks and times like the staff button.
    if (const TXML_params* record = TInstances::Get()->settings) {
        // Without settings both values stay as they were before Init.
        drawLayer = record->mStaffButton.priority;
        progressLimit = record->mStaffButton.delay * 100;
    }
    pictures.push_back(menus::Picture(L"data/ui/b_help"));
    pictures.push_back(menus::Picture(L"data/ui/b_help_a"));
}

void Help_UI_button::OnPressed() {
    if (TGame* scene = TInstances::Get()->game) {
        // The level is halted before the push; StageFinished reverses both fields.
        scene->resultState = 'p';
        scene->stopped = true;
    }
    GameTheater::Stage::Get()->Push(L"Help", new HelpWidget('h'), this, false, -1);
}

// The help screen had the keys; they go back to the level.
void Help_UI_button::StageFinished(std::wstring, int) {
    // Name and code are ignored, since this listener pushes only the help screen.
    TGame* scene = TInstances::Get()->game;
    if (!scene)
        return;
    scene->resultState = 'i';
    scene->stopped = false;
    if (scene->widget && scene->widget->widgetManager)
        scene->widget->widgetManager->SetFocus(scene->widget);
}

} // namespace Quill
