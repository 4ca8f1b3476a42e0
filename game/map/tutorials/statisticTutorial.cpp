#include "game/map/tutorials/statisticTutorial.h"

#include "game/map/statistics/Statistic.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"

namespace Quill {

statisticTutorial::statisticTutorial(int32_t step, Statistic* owner)
    : TTutorialWindow(step, StatisticTutorialSource(), L"IDS_STATISTIC_TUTOR_STEP_%d"), mOwner(owner) {
    if (!CurrentStep()) {
        mInactive = true;
        mCloseAtOnce = true;
        return;
    }
    ApplyStepPosition();
    FitPanel(CurrentStep()->hasOk, 0, 0, true);
}

statisticTutorial::~statisticTutorial() {
    if (!mNotFinished)
        GamePlay::Profile::Get()->SetInt(GamePlay::ProfileKeys::kMapTutorEnabled, 1);
}

void statisticTutorial::Draw(Graphics* g) {
    if (mInactive)
        return;
    DrawPanel(g);
    const sTutorialStep* step = CurrentStep();
    if (step && step->showArrow) {
        int x = 0, y = 0;
        ArrowTarget(&x, &y);
        DrawArrowTo(g, x, y);
    }
    DrawStepText(g);
}

// Only the intro's first zone answers the pointer during the tutorial: the
// arrow meets that zone wherever the layout puts it.
void statisticTutorial::ArrowTarget(int* x, int* y) const {
    const sTutorialStep* step = CurrentStep();
    *x = step ? step->arrowTargetX : 0;
    *y = step ? step->arrowTargetY : 0;
    if (mOwner && !mOwner->mZones.empty()) {
        const Statistic::sZone& zone = mOwner->mZones.front();
        *x = zone.mX + zone.mWid / 2;
        *y = zone.mY + zone.mHei / 2;
    }
}

// The pointer steps: the second ends inside the intro's first zone, the
// third outside it. The intro under the window still hears the pointer so
// that its first zone opens its info window.
void statisticTutorial::MouseMove(int x, int y) {
    TMyDialog::MouseMove(x, y);
    if (!mOwner || mInactive)
        return;
    mOwner->MouseMove(x, y);
    if (mOwner->mZones.empty() || (mStep != 1 && mStep != 2))
        return;
    const Statistic::sZone& zone = mOwner->mZones.front();
    const bool inside = x >= zone.mX && x < zone.mX + zone.mWid && y >= zone.mY && y < zone.mY + zone.mHei;
    if (inside && mStep == 1)
        mOwner->mTutorialZoneFlag = 1;
    if (!inside && mStep == 2)
        mOwner->mTutorialZoneFlag = 0;
    if ((mStep == 1 && mOwner->mTutorialZoneFlag) || (mStep == 2 && !mOwner->mTutorialZoneFlag))
        CloseDone();
}

// A click beside Ok only marks the window as seen; Ok is a child button.
void statisticTutorial::MouseDown(int, int, int) {
    if (!mInactive)
        mNotFinished = false;
}

} // namespace Quill
