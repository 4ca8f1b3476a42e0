#include "game/map/tutorials/TTutorialWindow.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/map/tutorials/DirectionArrow.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kResultYes = 1;
// Ok is drawn from this part of its picture in every state.
const Rect kOkCel(11, 12, 73, 39);

// The four members of one tutorial in the settings record.
struct sSourceMembers {
    std::vector<sTutorialStep> TXML_params::*steps;
    sPoint TXML_params::*okPos;
    Rect TXML_params::*textRect;
    sPoint TXML_params::*arrowCentre;
};

sTutorialSource SourceOf(const sSourceMembers& m) {
    sTutorialSource source;
    if (const TXML_params* settings = TInstances::Get()->settings) {
        source.steps = settings->*m.steps;
        source.okPos = settings->*m.okPos;
        source.textRect = settings->*m.textRect;
        source.arrowCentre = settings->*m.arrowCentre;
    }
    return source;
}

} // namespace

sTutorialSource MapTutorialSource() {
    return SourceOf({&TXML_params::mMapTutorialSteps, &TXML_params::mMapTutorialOkPos,
                     &TXML_params::mMapTutorialTextRect, &TXML_params::mMapTutorialArrowCentre});
}

sTutorialSource StatisticTutorialSource() {
    return SourceOf({&TXML_params::mStatisticTutorialSteps, &TXML_params::mStatisticTutorialOkPos,
                     &TXML_params::mStatisticTutorialTextRect, &TXML_params::mStatisticTutorialArrowCentre});
}

TTutorialWindow::TTutorialWindow(int32_t step, const sTutorialSource& source, const wchar_t* textKey)
    : mSteps(source.steps), mStep(step), mTextRect(source.textRect), mOkX(source.okPos.x), mOkY(source.okPos.y),
      mArrowCentreX(source.arrowCentre.x), mArrowCentreY(source.arrowCentre.y), mTextKey(textKey) {
    mWindowImage = menus::Picture(L"data/map/gui/map/tut_window");
    mArrowImage = menus::Picture(L"data/map/gui/map/direction");
    for (int copy = 0; copy < 2; ++copy)
        for (const wchar_t* path : {L"data/map/gui/map/buttons/button_0", L"data/map/gui/map/buttons/button_1"})
            mButtonImages.push_back(menus::Picture(path));
    // Ok is drawn from one cel of its picture whatever its state; No is
    // never seen and only pressed by program.
    QuillImage* okPicture = mButtonImages[0].Get();
    mButtonCelX = kOkCel.x;
    mButtonCelY = kOkCel.y;
    mButtonCelWidth = kOkCel.width;
    mButtonCelHeight = kOkCel.height;
    mYesButton->buttonImage = mYesButton->overImage = mYesButton->downImage = okPicture;
    mYesButton->normalRect = mYesButton->overRect = mYesButton->downRect = kOkCel;
    mYesButton->label = menus::Text(L"IDS_MAP_TUTOR_BUTTON_OK", L"Ok");
    mNoX = mNoY = -500;
}

const sTutorialStep* TTutorialWindow::CurrentStep() const {
    return mStep >= 0 && size_t(mStep) < mSteps.size() ? &mSteps[size_t(mStep)] : nullptr;
}

void TTutorialWindow::ApplyStepPosition() {
    if (const sTutorialStep* step = CurrentStep())
        ApplyStepPosition(*step);
}

void TTutorialWindow::ApplyStepPosition(const sTutorialStep& step) {
    mStartX = step.x;
    mStartY = step.y;
    if (TKeyframeAnimator* animator = GetAnimator()) {
        animator->baseX = mStartX;
        animator->baseY = mStartY;
    }
    if (step.hasOk) {
        mYesX = mOkX;
        mYesY = mOkY;
    }
}

void TTutorialWindow::SetOkLabel(const wchar_t* key) {
    mYesButton->label = menus::Text(key, L"Ok");
}

void TTutorialWindow::CloseDone() {
    mResult = kResultYes;
    Close();
}

int TTutorialWindow::WindowAlpha() const {
    const TKeyframeAnimator* animator = GetAnimator();
    return animator ? std::clamp(animator->GetFirstChannelValue(), 0, 255) : 0;
}

int TTutorialWindow::WindowDrop() const {
    const TKeyframeAnimator* animator = GetAnimator();
    return animator ? int(animator->ValueOr(TKeyframeAnimator::kOffsetY, 0)) : 0;
}

void TTutorialWindow::DrawArrow(Graphics* g) {
    if (const sTutorialStep* step = CurrentStep())
        DrawArrow(g, *step);
}

void TTutorialWindow::DrawArrow(Graphics* g, const sTutorialStep& step) {
    const TKeyframeAnimator* animator = GetAnimator();
    if (!animator || !mArrowImage)
        return;
    DirectionArrow arrow;
    arrow.startX = animator->baseX + step.arrowBaseX;
    arrow.startY = WindowDrop() + animator->baseY + step.arrowBaseY;
    arrow.targetX = step.arrowTargetX;
    arrow.targetY = step.arrowTargetY;
    arrow.pivotX = mArrowCentreX;
    arrow.pivotY = mArrowCentreY;
    arrow.alpha = WindowAlpha();
    DrawDirectionArrow(g, mArrowImage.Get(), arrow);
}

void TTutorialWindow::DrawArrowTo(Graphics* g, int targetX, int targetY) {
    const sTutorialStep* current = CurrentStep();
    if (!current)
        return;
    sTutorialStep step = *current;
    step.arrowTargetX = targetX;
    step.arrowTargetY = targetY;
    DrawArrow(g, step);
}

// The step's text centred in its rectangle; a text taller than the
// rectangle moves up and loses its trailing words.
void TTutorialWindow::DrawStepText(Graphics* g, int yShift) {
    if (!FONT_ARIAL_11)
        return;
    g->PushState();
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255, WindowAlpha()));
    const std::wstring text = menus::Text(FormatWideString(mTextKey.c_str(), mStep + 1).c_str());
    const int x = mStartX + mTextRect.x;
    int y = mStartY + WindowDrop() + mTextRect.y + yShift;
    y += (mTextRect.height - g->GetWordWrappedHeight(text, mTextRect.width, -1, 0)) / 2;
    g->WriteWordWrapped(Rect(x, y, mTextRect.width, mTextRect.height), text, -1, 0);
    g->PopState();
}

// The glow pulses by 5 a frame between 0 and 255.
void TTutorialWindow::UpdateContent(float) {
    if (mInactive)
        return;
    if (float(++mGlowCounter) < TInstances::Get()->frameFactor * float(mGlowPeriod))
        return;
    mGlowAlpha += mGlowStep;
    mGlowCounter = 0;
    if (mGlowAlpha >= 255 || mGlowAlpha <= 0)
        mGlowStep = -mGlowStep;
}

} // namespace Quill
