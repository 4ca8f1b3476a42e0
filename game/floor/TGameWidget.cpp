/*
 * Hosts the running level on screen: it creates the scene, forwards ticks, frames, drawing and
 * input to it, and deletes it at the end. The scene is made in the constructor and used without a
 * check from then on, so no event may arrive after the destructor starts. Control also runs the
 * other way, as the scene asks this widget for the task dialog and reads its menu button. The task
 * dialog is opened on request and closed from the tick once its result asks for it. The music
 * track is looked up by the level's stage.
 */
#include "game/floor/TGameWidget.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/floor/TGame.h"
#include "game/floor/Task_dialog.h"
#include "game/floor/Tasks_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/TInstances.h"
#include "game/shell/TMyDialog.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

constexpr int kMenuButtonId = 0;
constexpr int kTracks = 8;

} // namespace

// The order matters. The scene is built after the widget has its size but before the menu button
// and stageTracks exist, so the scene's constructor can rely on neither. The face must be read
// before the button is created from it.
TGameWidget::TGameWidget() {
    Resize(ApplicationArea());
    ReadButtonSettings();
    game = new TGame(this);
    CreateMenuButton();
    if (const TXML_params* settings = TInstances::Get()->settings)
        stageTracks.assign(settings->mStageTracks.begin(), settings->mStageTracks.end());
}

TGameWidget::~TGameWidget() {
    RemoveAllWidgets(true, false);
    menuButton = nullptr;
    TInstances* registry = TInstances::Get();
    // The comparison is made while the scene still exists. The registry entry is cleared only
    // after the delete, so the scene's destructor can still find itself there.
    const bool current = registry->game == game;
    delete game;
    game = nullptr;
    if (current)
        registry->game = nullptr;
}

// The menu button's face: "Normal_1" of the layout settings' buttons.
void TGameWidget::ReadButtonSettings() {
    const Rect face = ButtonFace(L"Normal_1");
    buttonRect1[0] = face.x;
    buttonRect1[1] = face.y;
    buttonRect1[2] = face.width;
    buttonRect1[3] = face.height;
}

// The button stands at the settings' point moved by the face's x on both
// axes, as the level screen has always placed it.
void TGameWidget::CreateMenuButton() {
    menuButton = new ButtonWidget(kMenuButtonId, this);
    menuButton->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    if (QuillAppBase* app = GetApp(); app && app->GetStrings())
        menuButton->label = app->GetStrings()->GetString(L"IDS_Ui_Menu_Bttn");
    const TXML_params* settings = TInstances::Get()->settings;
    const int px = settings ? settings->mMenuButtonX : 0, py = settings ? settings->mMenuButtonY : 0;
    // With a settings point of (700, 10) and a face at x 20, y 40, the button stands at (720, 30);
    // the face's y serves only to cut the picture.
    menuButton->Resize(px + buttonRect1[0], py + buttonRect1[0], buttonRect1[2], buttonRect1[3]);
    const int colours[2][3] = {{255, 255, 255}, {251, 194, 255}};
    menuButton->SetColors(colours, 2);
    menuButton->buttonImage = IMAGE_BUTTON_SMALL_0;
    menuButton->overImage = IMAGE_BUTTON_SMALL_1;
    menuButton->downImage = IMAGE_BUTTON_SMALL_1;
    const Rect face(buttonRect1[0], buttonRect1[1], buttonRect1[2], buttonRect1[3]);
    // All three states share one rectangle, so the small button pictures must have the same
    // layout.
    menuButton->normalRect = menuButton->overRect = menuButton->downRect = face;
    menuButton->showHandCursor = true;
    AddWidget(menuButton);
}

void TGameWidget::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    // Gives the level the keys as soon as it joins the manager.
    manager->SetFocus(this);
}

// The task dialog asks to go by its result; it goes after the scene's tick,
// the level learns of it and takes the keys back.
void TGameWidget::Update() {
    Widget::Update();
    game->Update();
    // The dialog only leaves a result, and is removed here rather than from inside its own
    // handler. Without a manager the request waits. taskDialog is still set while the tasks are
    // told, so ShowTaskDialog called from there would do nothing.
    if (taskDialog && taskDialog->result == Task_dialog::kCloseRequest && widgetManager) {
        widgetManager->KillDialog(taskDialog);
        if (game->tasks)
            game->tasks->OnTaskDialogClosed();
        taskDialog = nullptr;
        widgetManager->SetFocus(this);
    }
}

// The dialog is as large as its background and a line of its text font,
// centred on the level.
void TGameWidget::ShowTaskDialog() {
    // A second request while a dialog is open is ignored, which keeps the pointer to the first.
    if (taskDialog || !widgetManager)
        return;
    taskDialog = new Task_dialog();
    QuillImage* picture = taskDialog->background.Get();
    const int w = picture ? picture->GetWidth() : 0, ph = picture ? picture->GetHeight() : 0;
    Graphics measure;
    measure.SetFont(FONT_ARIAL_12);
    const int h = measure.GetWordWrappedHeight(L"", w);
    taskDialog->SetColor(3, Color(255, 255, 255, 255));
    for (int index : {4, 0, 2, 1})
        taskDialog->SetColor(index, Color(0, 0, 0, 255));
    taskDialog->SetButtonFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    taskDialog->SetHeaderFont(FONT_ARIAL_12);
    taskDialog->SetLinesFont(FONT_ARIAL_12);
    // With an 800 by 600 level, a 400 by 300 picture and a line of 16, the dialog stands at (200,
    // 142) and measures 400 by 316.
    taskDialog->Resize(width / 2 - w / 2, height / 2 - ph / 2 - h / 2, w, ph + h);
    widgetManager->AddDialog(Task_dialog::kId, taskDialog);
}

void TGameWidget::UpdateF(float fraction) {
    game->UpdateF(fraction);
    // Marks the level for redrawing on every frame, also while the scene is stopped.
    MarkDirty();
}

void TGameWidget::Draw(Graphics* g) {
    game->Draw(g);
    DeferOverlay(0);
}

void TGameWidget::DrawOverlay(Graphics* g) {
    // Keeps the scene's changes to the graphics state from reaching what is drawn next.
    g->PushState();
    game->DrawOverlay(g);
    g->PopState();
}

void TGameWidget::KeyDown(int keyCode) {
    game->KeyDown(keyCode);
}

void TGameWidget::MouseMove(int px, int py) {
    game->MouseMove(px, py);
}

void TGameWidget::MouseDown(int px, int py, int clickCount) {
    game->MouseDown(px, py, clickCount);
}

void TGameWidget::MouseUp(int px, int py, int clickCount) {
    game->MouseUp(px, py, clickCount);
}

void TGameWidget::MouseDrag(int px, int py) {
    game->MouseDrag(px, py);
}

void TGameWidget::ButtonDepress(int id) {
    game->ShowPauseMenu(id);
}

void TGameWidget::ButtonMouseEnter(int id) {
    game->MenuButtonEnter(id);
}

void TGameWidget::ButtonMouseLeave(int id) {
    game->MenuButtonLeave(id);
}

void TGameWidget::StageFinished(std::wstring name, int code) {
    game->OnChildStageEnd(name, code);
}

// A stage without a track in the settings, or a track outside 1 to 8,
// keeps the music that plays.
void TGameWidget::PlayLevelMusic() {
    TSoundPlayer* sounds = TInstances::Get()->soundPlayer;
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    // Stages count from 1, so stage 3 reads stageTracks[2]. A stage outside the list gives 0,
    // which the range check below turns away before any fading starts.
    const int track = stage >= 1 && stage <= int(stageTracks.size()) ? stageTracks[size_t(stage - 1)] : 0;
    if (track < 1 || track > kTracks) {
        KMiscTools::log("Quill::TGameWidget::PlayLevelMusic: WARNING : stage %d has no music track (%d); the music "
                        "stays",
                        stage, track);
        return;
    }
    if (!sounds)
        return;
    sounds->FadeOutMusic();
    // The settings count tracks from 1, the player from 0.
    sounds->PlayMusic(track - 1);
}

} // namespace Quill
