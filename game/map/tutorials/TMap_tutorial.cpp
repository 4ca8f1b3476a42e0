#include "game/map/tutorials/TMap_tutorial.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/properties/QuillProperties.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/util/StringUtil.h"
#include "game/map/tutorials/DirectionArrow.h"
#include "game/map/worldmap/Map.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int kCursorArrow = 0, kCursorHand = 1;
constexpr int kResultYes = 1;
// The Ok button is drawn from this part of its picture in every state.
const Rect kOkCel(11, 12, 73, 39);

ImageRef Picture(const wchar_t* path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

void SetCursor(int kind) {
    if (QuillAppBase* app = GetApp())
        app->SetCursor(kind);
}

bool Inside(const ButtonWidget* button, int x, int y) {
    return button && x >= button->x && x < button->x + button->width && y >= button->y &&
           y < button->y + button->height;
}

} // namespace

TMap_tutorial::TMap_tutorial(int32_t step, Map* owner) : mStep(step), mOwner(owner) {
    if (const TXML_params* settings = TInstances::Get()->settings) {
        mSteps = settings->mMapTutorialSteps;
        mTextRect = settings->mMapTutorialTextRect;
        mOkX = settings->mMapTutorialOkPos.x;
        mOkY = settings->mMapTutorialOkPos.y;
        mArrowCentreX = settings->mMapTutorialArrowCentre.x;
        mArrowCentreY = settings->mMapTutorialArrowCentre.y;
    }
    mWindowImage = Picture(L"data/map/gui/map/tut_window");
    mArrowImage = Picture(L"data/map/gui/map/direction");
    mGlowImage = Picture(L"data/map/gui/map/tut_glow");
    mSelectGlowImage = Picture(L"data/map/gui/map/tut_select_glow");
    mTicksImage = Picture(L"data/map/gui/map/ticks_new");
    if (mTicksImage) {
        mTicksImage->SetCols(2);
        mTicksImage->SetRows(1);
    }
    // Ok is drawn from one cel of its picture whatever its state; No is
    // never seen and only pressed by program.
    const ImageRef okPicture = Picture(L"data/map/gui/map/buttons/button_0");
    mButtonCelX = kOkCel.x;
    mButtonCelY = kOkCel.y;
    mButtonCelWidth = kOkCel.width;
    mButtonCelHeight = kOkCel.height;
    mYesButton->buttonImage = mYesButton->overImage = mYesButton->downImage = okPicture.Get();
    mYesButton->normalRect = mYesButton->overRect = mYesButton->downRect = kOkCel;
    if (QuillAppBase* app = GetApp())
        mYesButton->label = app->GetStrings()->GetString(L"IDS_MAP_TUTOR_BUTTON_OK");
    mNoX = mNoY = -500;
    ApplyStepPosition();
}

// The box's tick takes effect whichever way the dialog ended; leaving
// through the main menu counts the tutorial as seen.
TMap_tutorial::~TMap_tutorial() {
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    if (mSkipAll == 1) {
        profile->SetInt(Keys::kSkipAll, 1);
        profile->SetInt(Keys::kMapTutorEnabled, 1);
        profile->SaveUser();
        if (mOwner)
            mOwner->mPointHovered = true;
    }
    if (!mNotFinished) {
        profile->SetInt(Keys::kMapTutorEnabled, 1);
        if (mOwner)
            mOwner->mPointHovered = true;
    }
}

const sTutorialStep* TMap_tutorial::CurrentStep() const {
    return mStep >= 0 && size_t(mStep) < mSteps.size() ? &mSteps[size_t(mStep)] : nullptr;
}

void TMap_tutorial::ApplyStepPosition() {
    const sTutorialStep* step = CurrentStep();
    if (!step)
        return;
    mStartX = step->x;
    mStartY = step->y;
    if (TKeyframeAnimator* animator = GetAnimator()) {
        animator->baseX = mStartX;
        animator->baseY = mStartY;
    }
    if (step->hasOk) {
        mYesX = mOkX;
        mYesY = mOkY;
    }
}

int TMap_tutorial::WindowAlpha() const {
    const TKeyframeAnimator* animator = GetAnimator();
    return animator ? animator->GetFirstChannelValue() : 0;
}

bool TMap_tutorial::InCheckBox(int x, int y) {
    return x >= 256 && x < 293 && y >= 274 && y < 308;
}

void TMap_tutorial::Draw(Graphics* g) {
    TMyDialog::Draw(g);
    const sTutorialStep* step = CurrentStep();
    const TKeyframeAnimator* animator = GetAnimator();
    if (!step || !animator)
        return;
    const int alpha = WindowAlpha();
    if (mStep > 0 && mArrowImage) {
        DirectionArrow arrow;
        arrow.startX = animator->baseX + step->arrowBaseX;
        arrow.startY = int(animator->ValueOr(TKeyframeAnimator::kOffsetY, 0)) + animator->baseY + step->arrowBaseY;
        arrow.targetX = step->arrowTargetX;
        arrow.targetY = step->arrowTargetY;
        arrow.pivotX = mArrowCentreX;
        arrow.pivotY = mArrowCentreY;
        arrow.alpha = alpha;
        DrawDirectionArrow(g, mArrowImage.Get(), arrow);
    }
    DrawText(g);
    if (mStep == 0)
        DrawCheckBox(g);
    if (mStep == 1 || mStep == 2) {
        QuillImage* glow = mStep == 1 ? mSelectGlowImage.Get() : mGlowImage.Get();
        if (glow) {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, std::clamp(mGlowAlpha, 0, 255)));
            g->DrawImage(glow, mStep == 1 ? 574 : 557, mStep == 1 ? 462 : 41);
            g->SetColorizeImages(false);
        }
    }
}

// The step's text centred in its rectangle; the first step's sits higher
// to leave room for the check box.
void TMap_tutorial::DrawText(Graphics* g) {
    const TKeyframeAnimator* animator = GetAnimator();
    QuillAppBase* app = GetApp();
    if (!app)
        return;
    g->PushState();
    g->SetFont(FONT_ARIAL_11);
    g->SetColor(Color(255, 255, 255, std::clamp(WindowAlpha(), 0, 255)));
    const std::wstring text = app->GetStrings()->GetString(FormatWideString(L"IDS_MAP_TUTOR_STEP_%d", mStep + 1));
    const int x = mStartX + mTextRect.x;
    int y = mStartY + int(animator->ValueOr(TKeyframeAnimator::kOffsetY, 0)) + mTextRect.y - (mStep == 0 ? 20 : 0);
    y += (mTextRect.height - g->GetWordWrappedHeight(text, mTextRect.width, -1, 0)) / 2;
    g->WriteWordWrapped(Rect(x, y, mTextRect.width, mTextRect.height), text, -1, 0);
    g->PopState();
}

void TMap_tutorial::DrawCheckBox(Graphics* g) {
    const int alpha = std::clamp(WindowAlpha(), 0, 255);
    const int tx = mStartX + mTextRect.x;
    const int ty = mStartY + int(GetAnimator()->ValueOr(TKeyframeAnimator::kOffsetY, 0)) + mTextRect.y - 20;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, mHover ? std::max(0, alpha - 100) : alpha));
    if (mTicksImage)
        g->DrawImageCel(mTicksImage.Get(), tx, ty + 80, mSkipAll ? 1 : 0);
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetFont(FONT_ARIAL_11);
    g->WriteWordWrapped(Rect(tx + 10, ty + 100, mTextRect.width, mTextRect.height), L"Skip tutorial", -1, 0);
    g->SetColorizeImages(false);
    g->PopState();
}

// The box answers only on the first step, where it is drawn.
void TMap_tutorial::MouseMove(int x, int y) {
    TMyDialog::MouseMove(x, y);
    if (mStep == 0 && InCheckBox(x, y)) {
        mHover = true;
        SetCursor(kCursorHand);
        mHandShown = true;
        return;
    }
    mHover = false;
    if (mHandShown) {
        SetCursor(kCursorArrow);
        mHandShown = false;
    }
}

void TMap_tutorial::CloseDone() {
    mResult = kResultYes;
    Close();
}

void TMap_tutorial::MouseDown(int x, int y, int clickCount) {
    if (mOwner && Inside(mOwner->mMainMenuButton, x, y)) {
        mNotFinished = false;
        mOwner->ButtonDepress(Map::kMainMenuId);
        return;
    }
    if (mStep == 0 && InCheckBox(x, y))
        mSkipAll = 1 - mSkipAll;
    if (mOwner && Inside(mOwner->mPlayButton, x, y)) {
        mOwner->mInfoWanted = false;
        GamePlay::Profile::Get()->SetInt(Keys::kMapTutorEnabled, 1);
        mOwner->mPointHovered = true;
        CloseDone();
        mOwner->ButtonDepress(Map::kPlayId);
        return;
    }
    TMyDialog::MouseDown(x, y, clickCount);
    const sTutorialStep* step = CurrentStep();
    if (!step)
        return;
    if (step->hasOk) {
        if (mStep != 0)
            CloseDone();
        return;
    }
    if (!mOwner)
        return;
    mOwner->mTutorClickX = x;
    mOwner->mTutorClickY = y;
    if (mAwaitingTarget) {
        mOwner->HoverPoints(x, y);
        mOwner->mInfoWanted = false;
        if (mOwner->mTutorPointHit)
            mAwaitingTarget = false;
        if (mAwaitingTarget)
            return;
    }
    ButtonDepress(kNoId);
}

// The glow pulses by 5 a frame between 0 and 255.
void TMap_tutorial::UpdateContent(float) {
    if (float(++mGlowCounter) < TInstances::Get()->frameFactor * float(mGlowPeriod))
        return;
    mGlowAlpha += mGlowStep;
    mGlowCounter = 0;
    if (mGlowAlpha >= 255 || mGlowAlpha <= 0)
        mGlowStep = -mGlowStep;
}

} // namespace Quill
