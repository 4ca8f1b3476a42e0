#include "game/floor/Task_UI_tablo.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kCursorArrowMode = 1;
// Half the height of the board's numbers.
constexpr int kNumberHalfHeight = 7;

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
    notePicture = SharedPicture("data/map/stat_infowindow");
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
        g->WriteString(app->GetStrings()->GetString(L"IDS_Ui_Task"), settings->mTaskTextX, settings->mTaskTextY, -1, 0);
}

void Task_UI_tablo::OnMouseOver() {
    hovered = true;
}

// A row's middle lies between its icon and its number, at the height of
// the number, which is written from its text point down; the rows are the
// listed goals in order, as the board draws them.
int Task_UI_tablo::GoalAt(int px, int py) const {
    const TGame* scene = TInstances::Get()->game;
    const TXML_params* settings = TInstances::Get()->settings;
    const int left = int(x) + frameDx, top = int(y) + frameDy;
    if (!scene || !scene->tasks || !settings || px < left || px >= left + frameWidth || py < top ||
        py >= top + frameHeight)
        return -1;
    const auto& icons = settings->mTaskIconPoints;
    const auto& texts = settings->mTaskTextPoints;
    const Tasks_manager& tasks = *scene->tasks;
    int best = -1, bestDistance = 0;
    for (size_t row = 0; row < icons.size() && row < texts.size(); ++row) {
        const int goal = tasks.GetListedTask(int(row) + 1);
        if (goal < 0)
            break;
        const int mx = settings->mTaskBoard.x + (icons[row].x + texts[row].x) / 2;
        const int my = settings->mTaskBoard.y + texts[row].y + kNumberHalfHeight;
        const int distance = (px - mx) * (px - mx) + (py - my) * (py - my);
        if (best < 0 || distance < bestDistance) {
            best = goal;
            bestDistance = distance;
        }
    }
    return best;
}

// Shown while the pointer rests on a goal's row and the level runs, in the
// window of the level intro's goal notes; the survival board lists no
// goals.
void Task_UI_tablo::DrawMessage(Graphics* g) {
    const TGame* scene = TInstances::Get()->game;
    const TXML_params* settings = TInstances::Get()->settings;
    if (!hovered || !scene || !settings || scene->stopped || Levels_Manager::Get()->IsSurvival())
        return;
    const int px = scene->mouseX, py = scene->mouseY;
    const int goal = GoalAt(px, py);
    if (goal < 0)
        return;
    for (const sUIZone& zone : settings->mUIZones)
        if (px >= zone.x && px < zone.x + zone.wid && py >= zone.y && py < zone.y + zone.hei) {
            DrawInfoWindow(g, notePicture.Get(), FONT_ARIAL_11, zone.wind_x, zone.wind_y,
                           scene->GetTaskNote(scene->tasks->Kind(size_t(goal))), 255);
            return;
        }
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
