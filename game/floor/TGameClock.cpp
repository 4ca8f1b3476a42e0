// The level clock against the cup limits, the closed sign once every goal
// is done, and the hand-over to the clearing and the win.
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/TGame.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TSoundPlayer.h"

using namespace Quill;

void TGame::UpdateLevelClock() {
    if (IsTutorialActive())
        return;
    if (!goalsReached && !closedSign) {
        if (Levels_Manager::Get()->IsStory()) {
            if (clockRunning)
                ++levelTime;
            if (!HasGoldCup() && trophyState == 0) {
                trophyState = 1;
                PlayLostCupSound();
                // The gold cup lost on level 6: time to think of a helper.
                if (Levels_Manager::Get()->GetCurrentLevel() == 6)
                    CheckHireHint();
            }
            if (!HasSilverCup() && trophyState == 2) {
                trophyState = 3;
                PlayLostCupSound();
            }
        } else {
            ++levelTime;
        }
    }
    if (tasks && tasks->AreAllTasksDone()) {
        if (!closedSign)
            closedSignMoving = true;
        // Every goal is reached: the door is closed to new customers, and
        // those strolling or queueing outside walk on.
        goalsComplete = true;
        if (!IsTutorialActive())
            tables->CollectTips();
        closedSign = true;
    }
    if (!closedSign)
        return;
    if (clients->GetQueueLength() <= 0 && !closingBox.ended && CountLeftoverFood() > 0)
        StartClearing();
    if (winWait) {
        clearingMode = false;
        OnGoalsReached();
    }
}

void TGame::PlayLostCupSound() {
    QuillAppBase* app = GetApp();
    SoundManager* sounds = app ? app->GetSoundManager() : nullptr;
    if (!sounds)
        return;
    if (lostCupSample == -1) {
        lostCupSample = sounds->GetFreeSampleId();
        // Kept until the level releases it: a sample that has played out is
        // otherwise released, and the second lost cup would ask for an id
        // that is gone or that another sound has taken.
        if (lostCupSample != -1 && sounds->LoadSample(lostCupSample, L"data/sounds/losecup", 100))
            sounds->KeepSample(lostCupSample);
        else
            lostCupSample = -1;
    }
    if (lostCupSample == -1)
        return;
    if (soundPlayer)
        soundPlayer->PlaySound(lostCupSample, false);
}

void TGame::ReleaseLostCupSound() {
    QuillAppBase* app = GetApp();
    if (lostCupSample != -1 && app && app->GetSoundManager())
        app->GetSoundManager()->ReleaseSample(lostCupSample);
    lostCupSample = -1;
}
