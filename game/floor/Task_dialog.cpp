/*
 * Runs the goals window and keeps its OK button in step with a keyframe-animated background.
 * UpdateF advances the animator, Update turns its scale and vertical offset into the button's
 * rectangle, and Draw moves the title and the task panel by that same offset. The window asks to
 * be closed by setting the inherited result to kCloseRequest, on the OK press or once the animator
 * reports closed. The button is a widget of its own, so it joins and leaves the manager with the
 * window, which still owns it.
 */
#include "game/floor/Task_dialog.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

#include <cstdlib>

namespace Quill {

namespace {

constexpr int kOkId = 0;

int ButtonWidth() {
    return IMAGE_BUTTON_SMALL_0 ? IMAGE_BUTTON_SMALL_0->GetWidth() : 0;
}

int ButtonHeight() {
    return IMAGE_BUTTON_SMALL_0 ? IMAGE_BUTTON_SMALL_0->GetHeight() : 0;
}

} // namespace

// The framework part draws no header, lines or buttons of its own: the
// window draws itself.
Task_dialog::Task_dialog()
    : Dialog(nullptr, IMAGE_BUTTON_MEDIUM_0, kId, true, L"Tasks", L"", L"OK", 0) {
    SetButtonFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    okButton = new ButtonWidget(kOkId, this);
    okButton->buttonImage = IMAGE_BUTTON_SMALL_0;
    okButton->overImage = okButton->downImage = IMAGE_BUTTON_SMALL_1;
    okButton->font = FONT_ARIAL_GOLD_NUMS_SMALL;
    static const int kColors[2][3] = {{255, 255, 255}, {251, 194, 255}};
    okButton->SetColors(kColors, 2);
    okButton->showHandCursor = true;
    okButton->label = StringOf(L"IDS_GAME_TASK_TABLO_BTTN_OK");
    // Stays hidden until UpdateF finds the animation's alpha at or above the animator's input
    // threshold.
    okButton->visible = false;

    animator = new TKeyframeAnimator();
    animator->image = SharedPicture("data/images/menu_taskslist");
    animator->baseX = 0;
    animator->baseY = -40;
    animator->SetPreset1();
    // Borrowed from the registry and not deleted here; it may be null, so the button handlers test
    // it.
    soundPlayer = TInstances::Get()->soundPlayer;
    // The last target of the vertical track is where the background settles. Without keys
    // restOffset stays 0.
    if (animator->running.size() > TKeyframeAnimator::kOffsetY &&
        animator->running[TKeyframeAnimator::kOffsetY].HasKeys())
        restOffset = int(animator->running[TKeyframeAnimator::kOffsetY].targets.back());
    background = animator->image;
}

// RemovedFromManager still uses okButton, so the window must leave its manager before it is
// destroyed.
Task_dialog::~Task_dialog() {
    delete animator;
    delete okButton;
}

int Task_dialog::OffsetFromRest() const {
    if (animator->running.size() <= TKeyframeAnimator::kOffsetY)
        return 0;
    // With a rest offset of 40 and the track at 65 this gives 25; a track above its resting place
    // gives a negative number.
    return int(animator->running[TKeyframeAnimator::kOffsetY].value - float(restOffset));
}

void Task_dialog::Resize(int newX, int newY, int newWidth, int newHeight) {
    Dialog::Resize(newX, newY, newWidth, newHeight);
    const TXML_params* settings = TInstances::Get()->settings;
    const int bx = settings ? settings->tasksTablo.bttn_x : 0, by = settings ? settings->tasksTablo.bttn_y : 0;
    okButton->Resize(newX + bx, newY + by, ButtonWidth(), ButtonHeight());
}

void Task_dialog::AddedToManager(WidgetManager* manager) {
    Dialog::AddedToManager(manager);
    manager->AddWidget(okButton);
    // The button lies within the window's area, so it has to be stacked in front of it.
    manager->PutInfront(okButton, this);
}

void Task_dialog::RemovedFromManager(WidgetManager* manager) {
    Dialog::RemovedFromManager(manager);
    manager->RemoveWidget(okButton);
}

// The button rides with the background's bounce.
void Task_dialog::Update() {
    Dialog::Update();
    if (animator->closed)
        result = kCloseRequest;
    const float scaleX = animator->running.size() > TKeyframeAnimator::kScaleX
                             ? animator->running[TKeyframeAnimator::kScaleX].value
                             : 1.0f;
    const int imageWidth = background.Get() ? background.Get()->GetWidth() : 0;
    // A third of the width lost to scaling. For a 600 pixel picture at scale 0.75 s is 50: the
    // button moves 50 right and grows by 100. At 1.25 s is -50, so it moves left but still grows
    // by 100.
    const int s = int((1.0f - scaleX) * float(imageWidth)) / 3;
    const TXML_params* settings = TInstances::Get()->settings;
    const int bx = settings ? settings->tasksTablo.bttn_x : 0, by = settings ? settings->tasksTablo.bttn_y : 0;
    okButton->Resize(x + bx + s, y + OffsetFromRest() + by, ButtonWidth() + 2 * std::abs(s), ButtonHeight());
}

void Task_dialog::UpdateF(float fraction) {
    Dialog::UpdateF(fraction);
    animator->Update(fraction);
    // An animator without running tracks counts as fully opaque, here and in Draw.
    const int alpha = animator->running.empty() ? 255 : int(animator->running[TKeyframeAnimator::kAlpha].value);
    okButton->visible = alpha >= animator->inputThreshold;
}

void Task_dialog::Draw(Graphics* g) {
    animator->Draw(g, -1, 0, 0);
    g->PushState();
    GraphicsStateGuard restore(*g);
    const int alpha = animator->running.empty() ? 255 : int(animator->running[TKeyframeAnimator::kAlpha].value);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetFont(FONT_ARIAL_SILVER_NUMS_SMALL);
    const int dy = OffsetFromRest();
    if (const TXML_params* settings = TInstances::Get()->settings)
        g->WriteString(StringOf(L"IDS_STATISTIC_TITLE_TASKS"), settings->taskDialogTitleText.x,
                       settings->taskDialogTitleText.y + dy, -1, 0);
    if (TGame* scene = TInstances::Get()->game)
        scene->DrawTasksPanel(g, 0, dy, 'T');
}

void Task_dialog::ButtonDepress(int buttonId) {
    if (soundPlayer)
        soundPlayer->PlaySound(SFX_Button_Click, true);
    if (buttonId == kOkId) {
        // The request is raised at once, without waiting for the animator to report closed.
        animator->Start();
        result = kCloseRequest;
    }
}

void Task_dialog::ButtonMouseEnter(int) {
    if (soundPlayer)
        soundPlayer->PlaySound(SFX_Button_Over, true);
}

} // namespace Quill
