#include "game/shell/TransitionFade.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ScreenArea.h"

#include <algorithm>

namespace Transitions {

namespace {
constexpr int kCovered = 255;
// The cover reaches this far beyond each side of the logical screen, over
// the side bars of a wide display.
constexpr int kSideMargin = 100;
// Acting updates: one in five.
constexpr uint32_t kActEvery = 5;
} // namespace

void TransitionWidget::AddedToManager(Quill::WidgetManager* manager) {
    Widget::AddedToManager(manager);
    Resize(Quill::ApplicationArea());
    seeThrough = true;
}

void TransitionWidget::RemovedFromManager(Quill::WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->SafeDeleteWidget(this);
}

TransitionFade::TransitionFade(int step, const Quill::Color& colour, TransitionListener* listener)
    : mStep(step), mListener(listener) {
    color = colour;
    clip = false;
}

TransitionFade* CreateFade(int step, int red, int green, int blue, int alpha, TransitionListener* listener) {
    return new TransitionFade(step, Quill::Color(red, green, blue, alpha), listener);
}

// While it covers, the fade holds the pointer off the screen that is going.
// Once it reveals, the new screen shows through it and takes the pointer:
// a window that opens with the new screen takes the first click on it.
void TransitionFade::StartCover(int argument) {
    mArgument = argument;
    mLevel = 0;
    mState = kCovering;
    acceptsMouse = true;
}

void TransitionFade::StartReveal(int argument) {
    mArgument = argument;
    mLevel = kCovered;
    mState = kRevealing;
    acceptsMouse = false;
}

void TransitionFade::Update() {
    Widget::Update();
    if (updateCount % kActEvery != 0)
        return;
    MarkDirty();
    switch (mState) {
    case kCovering:
        mLevel += mStep;
        if (mLevel >= kCovered) {
            mLevel = kCovered;
            MarkDirty();
            StartReveal(mArgument);
            if (mListener)
                mListener->TransitionCovered();
        }
        break;
    case kRevealing:
        mLevel -= mStep;
        if (mLevel <= 0) {
            mLevel = 0;
            mState = kFinished;
        }
        break;
    default:
        if (widgetManager)
            widgetManager->RemoveWidget(this);
        return;
    }
    MarkDirty();
}

// The drawn alpha runs one step ahead of the level, so the cover shows from
// its first frame and is opaque well before the screens are swapped.
void TransitionFade::Draw(Quill::Graphics* g) {
    g->SetColor(Quill::Color(color.red, color.green, color.blue, std::min(mLevel + mStep, kCovered)));
    g->FillRect(-kSideMargin, 0, width + 2 * kSideMargin, height);
}

} // namespace Transitions
