/*
 * Runs one step of the world-map tutorial on top of TTutorialWindow, adding the skip box, the
 * glows and the click rules that tie a step to the map. The constructor places the window and then
 * fits the panel, which fixes the box rectangle that drawing and hit testing share. Clicks set
 * mSkipAll and mNotFinished, and the destructor turns those two flags into profile values. The map
 * is reached through mOwner, which may be null but otherwise must outlive the window.
 */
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
// The first step's check box, and its label this far right of it.
constexpr int kMapLabelGap = 8;
const wchar_t kSkipLabel[] = L"Skip tutorial";

// Measures the same string and font that DrawCheckBox paints, so the option reserved in the panel
// fits the label; without the font the label takes no width.
int MapLabelWidth() {
    return FONT_ARIAL_11 ? FONT_ARIAL_11->StringWidth(kSkipLabel) : 0;
}

ImageRef MapTutorialPicture(const wchar_t* path) {
    QuillAppBase* app = GetApp();
    return app ? app->GetImageManager()->GetSharedImage(path) : ImageRef();
}

void SetCursor(int kind) {
    if (QuillAppBase* app = GetApp())
        app->SetCursor(kind);
}

// The right and bottom edges are outside: a button at x 10 with width 50 takes 10 to 59. A null
// button contains nothing, so callers need not check theirs.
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
        // Two cels side by side, unticked then ticked. The split must precede the GetCelWidth call
        // below, which would otherwise not give the width of one box.
        mTicksImage->SetCols(2);
        mTicksImage->SetRows(1);
    }
    // Must run before FitPanel, which takes mStartX and mStartY as the authored corner and then
    // overwrites them.
    ApplyStepPosition();
    // The first step's row holds the check box and its label beside Ok.
    const int boxWidth = mTicksImage ? mTicksImage->GetCelWidth() : 0;
    const int boxHeight = mTicksImage ? mTicksImage->GetCelHeight() : 0;
    const int labelHeight = FONT_ARIAL_11 ? FONT_ARIAL_11->GetHeight() : 0;
    const bool ok = CurrentStep() && CurrentStep()->hasOk;
    if (step == 0)
        FitPanel(ok, boxWidth + kMapLabelGap + MapLabelWidth(), std::max(boxHeight, labelHeight), true);
    else
        FitPanel(ok, 0, 0, true);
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

// The panel's place is read afresh on each call, so the clickable area follows the window while
// its animation moves it.
Rect TMap_tutorial::CheckBoxArea() const {
    const Rect panel = DrawnPanel();
    const Rect& option = mPanel.option;
    return Rect(panel.x + option.x, panel.y + option.y, option.width, option.height);
}

bool TMap_tutorial::InCheckBox(int x, int y) const {
    const Rect area = CheckBoxArea();
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

void TMap_tutorial::Draw(Graphics* g) {
    DrawPanel(g);
    if (!CurrentStep() || !GetAnimator())
        return;
    if (mStep > 0)
        DrawArrow(g);
    DrawStepText(g);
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
    const Rect area = CheckBoxArea();
    const int boxHeight = mTicksImage ? mTicksImage->GetCelHeight() : 0;
    const int boxWidth = mTicksImage ? mTicksImage->GetCelWidth() : 0;
    g->PushState();
    g->SetColorizeImages(true);
    // Hovering dims the box alone, by 100 and not below 0: an alpha of 255 becomes 155, one of 60
    // becomes 0. The label gets the full alpha again below.
    g->SetColor(Color(255, 255, 255, mHover ? std::max(0, alpha - 100) : alpha));
    if (mTicksImage)
        g->DrawImageCel(mTicksImage.Get(), area.x, area.y + (area.height - boxHeight) / 2, mSkipAll ? 1 : 0);
    g->SetColor(Color(255, 255, 255, alpha));
    if (FONT_ARIAL_11) {
        g->SetFont(FONT_ARIAL_11);
        g->DrawString(kSkipLabel, area.x + boxWidth + kMapLabelGap,
                      area.y + (area.height - FONT_ARIAL_11->GetHeight()) / 2);
    }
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
    // mHandShown records that this window set the hand, so the arrow is restored once on leaving
    // and later moves leave the cursor alone.
    if (mHandShown) {
        SetCursor(kCursorArrow);
        mHandShown = false;
    }
}

void TMap_tutorial::MouseDown(int x, int y, int clickCount) {
    // Tested before anything else, so the click reaches the map's button alone; the cleared flag
    // makes the destructor write the profile value.
    if (mOwner && Inside(mOwner->mMainMenuButton, x, y)) {
        mNotFinished = false;
        mOwner->ButtonDepress(Map::kMainMenuId);
        return;
    }
    // Flips between 0 and 1 and falls through; on a first step with Ok, the mStep test below keeps
    // this click from calling CloseDone.
    if (mStep == 0 && InCheckBox(x, y))
        mSkipAll = 1 - mSkipAll;
    if (mOwner && Inside(mOwner->mPlayButton, x, y)) {
        mOwner->mInfoWanted = false;
        GamePlay::Profile::Get()->SetInt(Keys::kMapTutorEnabled, 1);
        mOwner->mPointHovered = true;
        // The window closes with its result set before the map handles the play button.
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
    // Until a click lands on a level point the step stays open: HoverPoints tests the position,
    // and mTutorPointHit gives the answer.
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
