#include "game/map/tutorials/TMap_tutorial.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/map/worldmap/Map.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int kCursorArrow = 0, kCursorHand = 1;
// The first step's check box and label, from the top of the text
// rectangle: the box's corner and the label's rectangle.
constexpr int kBoxDy = 80, kLabelDx = 10, kLabelDy = 100, kTextTopDy = -20;
const wchar_t kSkipLabel[] = L"Skip tutorial";

ImageRef MapTutorialPicture(const wchar_t* path) {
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

TMap_tutorial::TMap_tutorial(int32_t step, Map* owner)
    : TTutorialWindow(step, MapTutorialSource(), L"IDS_MAP_TUTOR_STEP_%d"), mOwner(owner) {
    mGlowImage = MapTutorialPicture(L"data/map/gui/map/tut_glow");
    mSelectGlowImage = MapTutorialPicture(L"data/map/gui/map/tut_select_glow");
    mTicksImage = MapTutorialPicture(L"data/map/gui/map/ticks_new");
    if (mTicksImage) {
        mTicksImage->SetCols(2);
        mTicksImage->SetRows(1);
    }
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

Rect TMap_tutorial::CheckBoxArea() const {
    const int tx = mStartX + mTextRect.x;
    const int ty = mStartY + WindowDrop() + mTextRect.y + kTextTopDy;
    const int boxWidth = mTicksImage ? mTicksImage->GetCelWidth() : 0;
    const int boxHeight = mTicksImage ? mTicksImage->GetCelHeight() : 0;
    // The label is one line centred in its rectangle's width.
    const int labelWidth = FONT_ARIAL_11 ? FONT_ARIAL_11->StringWidth(kSkipLabel) : 0;
    const int labelHeight = FONT_ARIAL_11 ? FONT_ARIAL_11->GetHeight() : 0;
    const int labelX = tx + kLabelDx + (mTextRect.width - labelWidth) / 2;
    const int left = std::min(tx, labelX), top = std::min(ty + kBoxDy, ty + kLabelDy);
    const int right = std::max(tx + boxWidth, labelX + labelWidth);
    const int bottom = std::max(ty + kBoxDy + boxHeight, ty + kLabelDy + labelHeight);
    return Rect(left, top, right - left, bottom - top);
}

bool TMap_tutorial::InCheckBox(int x, int y) const {
    const Rect area = CheckBoxArea();
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

void TMap_tutorial::Draw(Graphics* g) {
    TMyDialog::Draw(g);
    if (!CurrentStep() || !GetAnimator())
        return;
    if (mStep > 0)
        DrawArrow(g);
    // The first step's text sits higher to leave room for the check box.
    DrawStepText(g, mStep == 0 ? -20 : 0);
    if (mStep == 0)
        DrawCheckBox(g);
    if (mStep == 1 || mStep == 2)
        DrawGlow(g, mStep == 1 ? 1 : 0);
}

// The second step's glow frames the Play button, the third's the top of
// the ranking: the map's layout puts them where the glows pulse.
void TMap_tutorial::DrawGlow(Graphics* g, int glow) {
    QuillImage* picture = GlowPicture(glow);
    if (!picture)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, std::clamp(mGlowAlpha, 0, 255)));
    g->DrawImage(picture, kGlowX[glow], kGlowY[glow]);
    g->SetColorizeImages(false);
}

Rect TMap_tutorial::GlowArea(int glow) const {
    const QuillImage* picture = GlowPicture(glow);
    return picture ? Rect(kGlowX[glow], kGlowY[glow], picture->GetWidth(), picture->GetHeight()) : Rect();
}

QuillImage* TMap_tutorial::GlowPicture(int glow) const {
    return glow == 1 ? mSelectGlowImage.Get() : mGlowImage.Get();
}

void TMap_tutorial::DrawCheckBox(Graphics* g) {
    const int alpha = WindowAlpha();
    const int tx = mStartX + mTextRect.x;
    const int ty = mStartY + WindowDrop() + mTextRect.y + kTextTopDy;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, mHover ? std::max(0, alpha - 100) : alpha));
    if (mTicksImage)
        g->DrawImageCel(mTicksImage.Get(), tx, ty + kBoxDy, mSkipAll ? 1 : 0);
    g->SetColor(Color(255, 255, 255, alpha));
    g->SetFont(FONT_ARIAL_11);
    g->WriteWordWrapped(Rect(tx + kLabelDx, ty + kLabelDy, mTextRect.width, mTextRect.height), kSkipLabel, -1, 0);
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

} // namespace Quill
