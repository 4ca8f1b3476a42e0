/*
 * Shows a queue of logo pictures one after another on a black ground, driven by a small state
 * machine. AddLogo fills the queue; every fifth Update then moves the machine one step and changes
 * the alpha with which Draw paints the front logo. When the queue runs out the screen pops itself
 * off the stage, and on its removal from the manager it hands itself over for deletion.
 */
#include "game/menus/DevPubWidget.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/Stage.h"

namespace GameScreens {

namespace {
constexpr uint32_t kStepEvery = 5; // updates per step
constexpr int kAlphaStep = 15;
constexpr int kHoldSteps = 15;
constexpr int kOpaque = 255;
constexpr int kNoCursor = 11;
} // namespace

DevPubWidget::DevPubWidget() {
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->SetCursor(kNoCursor);
}

void DevPubWidget::AddLogo(const Quill::ImageRef& logo) {
    mLogos.push_back(logo);
}

void DevPubWidget::AddedToManager(Quill::WidgetManager* manager) {
    Widget::AddedToManager(manager);
    Resize(Quill::ApplicationArea());
    manager->SetFocus(this);
}

void DevPubWidget::RemovedFromManager(Quill::WidgetManager* manager) {
    mLogos.clear();
    Widget::RemovedFromManager(manager);
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->SafeDeleteWidget(this);
}

void DevPubWidget::Update() {
    Widget::Update();
    // One step per 5 updates, so the 49 steps of a logo last 245 updates.
    if (updateCount % kStepEvery != 0)
        return;
    Step();
    MarkDirty();
}

// Each logo takes 49 steps: 17 to fade in, 15 held, 17 to fade out.
void DevPubWidget::Step() {
    ++mStepCount;
    switch (mState) {
    case kFadingIn:
        mAlpha += kAlphaStep;
        // 17 steps of 15 give exactly 255; the clamp keeps the alpha in range if the step size no
        // longer divides evenly.
        if (mAlpha >= kOpaque) {
            mAlpha = kOpaque;
            mState = kHolding;
            mStepCount = 0;
        }
        break;
    case kHolding:
        if (mStepCount >= kHoldSteps)
            mState = kFadingOut;
        break;
    case kFadingOut:
        mAlpha -= kAlphaStep;
        if (mAlpha > 0)
            break;
        mAlpha = 0;
        // If no logo was added, one empty black cycle still runs and the screen ends as usual.
        if (!mLogos.empty())
            mLogos.pop_front();
        if (!mLogos.empty()) {
            mState = kFadingIn;
        } else {
            mState = kFinished;
            // Update still calls MarkDirty after this, so the widget has to outlive the Pop.
            GameTheater::Stage::Get()->Pop(0, 0);
        }
        break;
    default:
        break;
    }
}

void DevPubWidget::Draw(Quill::Graphics* g) {
    g->SetColor(Quill::Color(0, 0, 0));
    g->FillRect(0, 0, width, height);
    Quill::QuillImage* logo = mLogos.empty() ? nullptr : mLogos.front().Get();
    if (!logo)
        return;
    g->PushState();
    Quill::GraphicsStateGuard pop(*g);
    g->SetColor(Quill::Color(255, 255, 255, mAlpha));
    g->SetColorizeImages(true);
    g->DrawImage(logo, (width - logo->GetWidth()) / 2, (height - logo->GetHeight()) / 2);
}

void DevPubWidget::KeyDown(int keyCode) {
    KeyHook(keyCode);
}

} // namespace GameScreens
