/*
 * Holds the shared working of the tutorial windows: it copies a tutorial's steps and layout out of
 * the settings, sizes and places the panel, and draws the arrow and text around it. A derived
 * constructor calls ApplyStepPosition and then FitPanel, which leaves the layout in mPanel and the
 * final corner in mStartX, mStartY and the animator's base. The drawing methods then combine
 * mPanel with the animator's current offset and alpha, so picture, text and arrow move and fade
 * together. Without an animator they draw no panel or arrow.
 */
#include "game/map/tutorials/TTutorialWindow.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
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

// Member pointers let both tutorials share this one copy routine. Without a settings record the
// source keeps its empty step list, and CurrentStep then gives null for any step number.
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
    // Fills four slots, the two pictures twice over, so slots 0 and 2 hold button_0. The refs stay
    // in mButtonImages, which keeps the raw okPicture pointer below valid for the window's life.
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
    mYesButton->label = menus::Text(L"IDS_MAP_TUTOR_BUTTON_OK", L"OK");
    // Far outside the screen, so No can't be seen or hit with the mouse.
    mNoX = mNoY = -500;
}

// The sign is tested before the cast, since a negative step would turn into a huge size_t. The
// pointer leads into mSteps, so it must not be kept across a change of that vector's size.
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
    // A first place for Ok from the settings; FitPanel replaces it when the panel's own row holds
    // Ok.
    if (step.hasOk) {
        mYesX = mOkX;
        mYesY = mOkY;
    }
}

// Call it once, after ApplyStepPosition: it moves both the start corner and the stored arrow base,
// so a second call would begin from moved values. It also calls the virtual StepText, so a class
// that overrides the text must call it from its own constructor or later, not rely on a base
// constructor.
void TTutorialWindow::FitPanel(bool ok, int optionWidth, int optionHeight, bool arrowFromEdge, int rightWidth,
                               int rightHeight) {
    const sTutorialStep* step = CurrentStep();
    TutorialPanelContent content;
    content.text = StepText();
    content.font = FONT_ARIAL_11;
    content.maxTextWidth = mTextRect.width;
    content.optionWidth = optionWidth;
    content.optionHeight = optionHeight;
    // A right item borrows the layout's Ok slot, whatever ok says, and the last test of this
    // method then leaves the Ok button where it was.
    if (rightWidth > 0) {
        content.okWidth = rightWidth;
        content.okHeight = rightHeight;
    } else if (ok) {
        content.okWidth = mButtonCelWidth;
        content.okHeight = mButtonCelHeight;
    }
    mPanel = LayOutTutorialPanel(content);
    QuillImage* picture = mWindowImage.Get();
    // The authored size is that of the unscaled picture. Without the picture the panel's own size
    // stands in, which leaves the panel at its authored corner.
    const Rect authored(mStartX, mStartY, picture ? picture->GetWidth() : mPanel.width,
                        picture ? picture->GetHeight() : mPanel.height);
    const bool arrow = step && arrowFromEdge;
    const Rect panel = PlaceTutorialPanel(authored, arrow ? step->arrowBaseX : 0, arrow ? step->arrowBaseY : 0, arrow,
                                          mPanel.width, mPanel.height);
    // The arrow's base stays where it was on the screen.
    if (step && mStep >= 0 && size_t(mStep) < mSteps.size()) {
        // The base is relative to the window's corner, so it moves against the corner: a corner
        // going from x 100 to 260 turns a base of 400 into 240, and both give 500 on the screen.
        mSteps[size_t(mStep)].arrowBaseX += authored.x - panel.x;
        mSteps[size_t(mStep)].arrowBaseY += authored.y - panel.y;
    }
    mStartX = panel.x;
    mStartY = panel.y;
    if (TKeyframeAnimator* animator = GetAnimator()) {
        animator->baseX = mStartX;
        animator->baseY = mStartY;
    }
    if (rightWidth <= 0 && mPanel.ok.width > 0) {
        mYesX = mPanel.ok.x;
        mYesY = mPanel.ok.y;
    }
}

// Steps count from 0 and the string table from 1, so step 0 of the map tutorial reads
// IDS_MAP_TUTOR_STEP_1.
std::wstring TTutorialWindow::StepText() const {
    return menus::Text(FormatWideString(mTextKey.c_str(), mStep + 1).c_str());
}

Rect TTutorialWindow::DrawnPanel() const {
    const TKeyframeAnimator* animator = GetAnimator();
    return animator ? AnimatedPanelRect(*animator, mPanel.width, mPanel.height) : Rect();
}

void TTutorialWindow::DrawPanel(Graphics* g) {
    if (const TKeyframeAnimator* animator = GetAnimator())
        DrawAnimatedPanel(g, *animator, mWindowImage.Get(), mPanel.width, mPanel.height);
}

void TTutorialWindow::SetOkLabel(const wchar_t* key) {
    mYesButton->label = menus::Text(key, L"OK");
}

// The result is set first, so it is already in place when Close runs.
void TTutorialWindow::CloseDone() {
    mResult = kResultYes;
    Close();
}

int TTutorialWindow::WindowAlpha() const {
    const TKeyframeAnimator* animator = GetAnimator();
    return animator ? std::clamp(animator->GetFirstChannelValue(), 0, 255) : 0;
}

// Cut to whole pixels just as AnimatedPanelRect cuts it, so the arrow's start and the panel drop
// by the same amount.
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
    // The drop is added to the start alone; the target is a fixed screen point, so the arrow
    // changes its slant while the window moves.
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
    // Works on a copy, so the target stored in mSteps survives for the plain DrawArrow.
    sTutorialStep step = *current;
    step.arrowTargetX = targetX;
    step.arrowTargetY = targetY;
    DrawArrow(g, step);
}

void TTutorialWindow::DrawStepText(Graphics* g) {
    const Rect panel = DrawnPanel();
    DrawStepText(g, panel.x, panel.y);
}

// Each line centred across the text's box, one line's ascent under the
// one before, as wrapped text is written.
void TTutorialWindow::DrawStepText(Graphics* g, int x, int y, int alpha) {
    if (!FONT_ARIAL_11)
        return;
    g->PushState();
    g->SetFont(FONT_ARIAL_11);
    // Any negative alpha stands for the window's own, so the text fades with the panel; a caller's
    // value from 0 up is used as given.
    g->SetColor(Color(255, 255, 255, alpha < 0 ? WindowAlpha() : alpha));
    for (size_t i = 0; i < mPanel.lines.size(); ++i)
        g->WriteString(mPanel.lines[i], x + mPanel.text.x, y + mPanel.text.y + int(i) * mPanel.lineHeight,
                       mPanel.text.width, 0);
    g->PopState();
}

// The glow pulses by 5 a frame between 0 and 255.
void TTutorialWindow::UpdateContent(float) {
    if (mInactive)
        return;
    // Counts calls until the period is reached: with a frameFactor of 1 and a period of 10, each
    // tenth call moves the glow. The default period of 0 moves it on every call.
    if (float(++mGlowCounter) < TInstances::Get()->frameFactor * float(mGlowPeriod))
        return;
    mGlowAlpha += mGlowStep;
    mGlowCounter = 0;
    // Starting from 0 in steps of 5, the value meets 255 exactly after 51 steps and turns, then
    // meets 0 after 51 more.
    if (mGlowAlpha >= 255 || mGlowAlpha <= 0)
        mGlowStep = -mGlowStep;
}

} // namespace Quill
