// The scene's side of the in-game tutorials: whether the level runs one,
// the step counter, opening each step's window and the single bonus
// windows, the background picture that glides to each step's place, and
// the profile record of a completed tutorial.
#include "framework/graphics/QuillImage.h"
#include "game/customers/TBonuses_manager.h"
#include "game/floor/FloorText.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/map/tutorials/TutorialPanel.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Quill;

namespace {

constexpr int kMicrowave = 17, kMicrowaveLevel = 8;
constexpr int kBonusWindowStep = -500, kAfterBonusWindow = -499;
constexpr int kHireHint = 50, kHireHintLevel = 6;
// The glide: full speed from this distance on, the base speed near the
// target, and the snap distance.
constexpr float kGlideRange = 25.0f, kGlideTopSpeed = 4.0f, kGlideBaseSpeed = 2.0f, kGlideSnap = 2.0f;

std::wstring TutorEnabledKey(int level) {
    return L"GAME_Tutor_enabled_" + std::to_wstring(level);
}

// The sliding panel's picture, drawn at the size of each window it carries.
constexpr const char* kTutorialPanelPicture = "data/tutorial/tut_window_big";

} // namespace

void TGame::InitTutorial() {
    tutorialRunning = false;
    tutorialWindowShown = false;
    tutorialStep = 0;
    tutorialWindowIndex = 0;
    tutorialWindow = nullptr;
    tutorialWindowAnim = nullptr;
    tutorWinX = 410.0f;
    tutorWinY = 130.0f;
    tutorWinTargetX = tutorWinTargetY = 0.0f;
    tutorWinArrived = true;
    hireHintDone = false;
    const Levels_Manager* levels = Levels_Manager::Get();
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    int key = levels->GetCurrentLevel();
    if (!bonusTutorialDone && profile->GetInt(L"Bonus_05", 0) == 1 && bonuses && bonuses->HasBonus(kMicrowave))
        key = kMicrowaveLevel;
    if (std::find(tutorialLevels.begin(), tutorialLevels.end(), key) == tutorialLevels.end() || !levels->IsStory())
        return;
    tutorialSkip = profile->GetInt(L"SkipAll", 0) == 1;
    if (profile->GetInt(TutorEnabledKey(key), 0) == 1)
        return;
    tutorialBranch = 0;
    tutorialClickCount = 0;
    tutorialRunning = !tutorialSkip;
}

// The tutorials differ in what starts their windows: the first shows its
// next step at once, the second waits for its first event, the microwave
// lesson for its bonus.
void TGame::UpdateTutorial() {
    if (bonuses)
        bonuses->ShowBonusTutorials();
    if (!tutorialRunning || tutorialWindowShown)
        return;
    const bool afterBonus = tutorialStep == kAfterBonusWindow || tutorialStep == kBonusWindowStep;
    switch (GetTutorialIndex()) {
    case 1:
        if (tutorialStep != -1)
            ShowBonusTutorial(-1);
        break;
    case 2:
        if (!afterBonus && tutorialStep != 0)
            ShowBonusTutorial(-1);
        break;
    case 3:
    case 4:
        if (!afterBonus && tutorialStep != -1)
            ShowBonusTutorial(-1);
        break;
    case 5:
        if (!afterBonus && (bonusTutorialDone || (bonuses && bonuses->HasBonus(kMicrowave))) && tutorialStep != -1)
            ShowBonusTutorial(-1);
        break;
    default:
        break;
    }
}

void TGame::ShowBonusTutorial(int id) {
    if (tutorialSkip && tutorialStep == 1 && id == -1) {
        TutorialFinished();
        return;
    }
    if (id != -1) {
        tutorialStep = kBonusWindowStep;
        tutorialWindowIndex = id;
    }
    tutorialWindowShown = true;
    if (!tutorialWindowAnim) {
        tutorialWindowAnim = new TKeyframeAnimator();
        tutorialWindowAnim->image = SharedPicture(kTutorialPanelPicture);
        tutorialWindowAnim->SetPreset1();
    }
    // The window sizes the panel to its text as it is made.
    tutorialWindow = new TGame_tutorial(tutorialStep, tutorialWindowIndex, this);
    GameTheater::Stage::Get()->Push(L"Tutorial", tutorialWindow, widget, false, 0);
}

void TGame::TutorialFinished() {
    const Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsStory()) {
        GamePlay::Profile* profile = GamePlay::Profile::Get();
        profile->SetInt(TutorEnabledKey(bonusTutorialDone ? kMicrowaveLevel : levels->GetCurrentLevel()), 1);
        profile->SaveUser();
    }
    tutorialWindowShown = false;
    tutorialRunning = false;
}

void TGame::NextTutorialStep() {
    IncTutorialStep();
    if (tutorialWindow)
        tutorialWindow->autoPress = true;
}

void TGame::OnTutorialEnd(int code) {
    if (code == -1) {
        TutorialFinished();
        if (tutorialWindowAnim)
            tutorialWindowAnim->Start();
    } else if (code == 15) {
        tutorialWindowShown = false;
        IncTutorialStep();
        ++tutorialWindowIndex;
    }
    tutorialWindow = nullptr;
}

bool TGame::TutorialStepShows() const {
    return tutorialWindow && !tutorialWindow->IsBonusWindow() && !tutorialWindow->mInactive &&
           tutorialWindow->mTargetsComputed;
}

TDevice* TGame::TutorialTargetAt(int x, int y) const {
    return TutorialStepShows() ? tutorialWindow->TargetAt(x, y) : nullptr;
}

bool TGame::TutorialWindowHidden() const {
    return GetTutorialIndex() == 5 && !bonusTutorialDone && !(bonuses && bonuses->HasBonus(kMicrowave));
}

// The background picture moves toward its target at 2 units an elapsed
// tick near it and up to 4 from 25 pixels on, and snaps within 2 pixels.
void TGame::GlideTutorialWindow(float elapsed) {
    if (!TutorialWindowHidden() && tutorialRunning && tutorialWindowAnim) {
        const float dx = tutorWinTargetX - tutorWinX, dy = tutorWinTargetY - tutorWinY;
        const float dist = std::sqrt(dx * dx + dy * dy);
        const float slope = kGlideRange / (kGlideTopSpeed - kGlideBaseSpeed);
        const float speed = std::min(dist, kGlideRange) / slope + kGlideBaseSpeed;
        tutorWinArrived = false;
        if (dist > 0.0f) {
            tutorWinX += dx / dist * speed * elapsed;
            tutorWinY += dy / dist * speed * elapsed;
        }
        if (dist <= kGlideSnap) {
            tutorWinArrived = true;
            tutorWinX = tutorWinTargetX;
            tutorWinY = tutorWinTargetY;
        }
        tutorialWindowAnim->baseX = int(tutorWinX);
        tutorialWindowAnim->baseY = int(tutorWinY);
    }
    if (!tutorialWindowAnim)
        return;
    // The fade-in plays to its end even when the first step is over before
    // it (an early customer ends it), or the picture stays half seen.
    if (tutorialStep == 1 || !tutorialWindowAnim->IsFinished() || tutorialWindowAnim->closingStarted)
        tutorialWindowAnim->Update(elapsed);
    if (tutorialWindowAnim->closed) {
        delete tutorialWindowAnim;
        tutorialWindowAnim = nullptr;
    }
}

void TGame::DrawTutorialWindow(Graphics* g) {
    if (!tutorialWindowAnim || TutorialWindowHidden())
        return;
    if (tutorWinWidth > 0 && tutorWinHeight > 0)
        DrawAnimatedPanel(g, *tutorialWindowAnim, tutorialWindowAnim->image.Get(), tutorWinWidth, tutorWinHeight);
    else
        tutorialWindowAnim->Draw(g, -1, 0, 0);
}

Rect TGame::TutorialPanelRect() const {
    if (!tutorialWindowAnim || TutorialWindowHidden())
        return Rect();
    const int width =
        tutorWinWidth > 0 ? tutorWinWidth : (tutorialWindowAnim->image ? tutorialWindowAnim->image->GetWidth() : 0);
    const int height =
        tutorWinHeight > 0 ? tutorWinHeight : (tutorialWindowAnim->image ? tutorialWindowAnim->image->GetHeight() : 0);
    return AnimatedPanelRect(*tutorialWindowAnim, width, height);
}

void TGame::CheckHireHint() {
    if (hireHintDone)
        return;
    if (staff && money >= staff->GetHirePrice() && !(tasks && tasks->IsKindDone('p')))
        ShowBonusTutorial(kHireHint);
    hireHintDone = true;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(L"level6feedback", 1);
    profile->SaveUser();
}

void TGame::ReleaseTutorial() {
    delete tutorialWindowAnim;
    tutorialWindowAnim = nullptr;
    tutorialWindow = nullptr;
}
