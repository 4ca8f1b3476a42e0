#include "game/floor/Task_UI_tablo.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kCursorArrowMode = 1;

} // namespace

Task_UI_tablo::~Task_UI_tablo() = default;

// One above the bar's panel zone, so the board wins the hit test there.
void Task_UI_tablo::Setup() {
    if (const TXML_params* settings = TInstances::Get()->settings) {
        const sPicPlace& place = settings->mTaskBoard;
        x = float(place.x);
        y = float(place.y);
        frameDx = place.pic_x;
        frameDy = place.pic_y;
        frameWidth = zoneWidth = place.pic_wid;
        frameHeight = zoneHeight = place.pic_hei;
    }
    drawLayer = 101;
    idleTicks = blinkCount = glowAlpha = 0;
    glowStep = 10;
    blinking = false;
    pictures.clear();
    pictures.push_back(SharedPicture("data/ingame/task_ui"));
    pictures.push_back(SharedPicture("data/ingame/task_ui_2"));
    glowPictures.push_back(SharedPicture("data/game_tutorial/glow_task"));
}

// The glow moves every second tick; the tenth turn ends a blink at alpha 0
// and the idle count starts again. Progress on a sell goal or a running
// tutorial restarts the count, but a running blink finishes its turns.
void Task_UI_tablo::Tick() {
    TGame* scene = TInstances::Get()->game;
    ++idleTicks;
    if (scene && scene->IsTutorialActive()) {
        idleTicks = 0;
        scene->sellProgressMade = false;
    }
    if (scene && scene->sellProgressMade) {
        idleTicks = 0;
        scene->sellProgressMade = false;
    }
    if (idleTicks >= kIdleTicks)
        blinking = true;
    if (!blinking || idleTicks % 2 == 1)
        return;
    if (glowAlpha >= 255 || glowAlpha < 0) {
        glowStep = -glowStep;
        ++blinkCount;
    }
    glowAlpha += glowStep;
    if (blinkCount == kTurns) {
        blinking = false;
        idleTicks = 0;
        blinkCount = 0;
    }
}

// The glow's alpha passes 255 and 0 at its turns; it is clamped to the
// colour's range when drawn.
void Task_UI_tablo::Draw(Graphics* g) {
    DrawHighlighted(g, 0, 0);
    if (blinking && !glowPictures.empty() && glowPictures.front().Get()) {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, std::clamp(glowAlpha, 0, 255)));
        g->DrawImage(glowPictures.front().Get(), -8, 218);
        g->SetColorizeImages(false);
    }
    g->SetFont(FONT_ARIAL_SILVER_NUMS_SMALL);
    g->SetColor(Color(255, 255, 255, 255));
    QuillAppBase* app = GetApp();
    const TXML_params* settings = TInstances::Get()->settings;
    if (app && app->GetStrings() && settings)
        g->WriteString(app->GetStrings()->GetString(L"IDS_Ui_Task"), settings->mTaskTextX, settings->mTaskTextY, -1,
                       0);
}

void Task_UI_tablo::OnMouseDown() {
    TGame* scene = TInstances::Get()->game;
    if (!scene || scene->stopped)
        return;
    TGame::SetCursorMode(scene, kCursorArrowMode);
    scene->resultState = 'p';
    scene->stopped = true;
    if (scene->widget)
        scene->widget->ShowTaskDialog();
}

} // namespace Quill
