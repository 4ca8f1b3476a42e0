/*
 * Ends itself on its first update with a code taken from the level's result letter, and hands
 * itself over for deletion once it is removed.
 */
#include "game/menus/Statistic.h"

#include "framework/app/QuillAppBase.h"
#include "game/floor/TGame.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/Stage.h"

namespace Quill {

void Statistic::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    if (QuillAppBase* app = GetApp())
        app->SafeDeleteWidget(this);
}

int Statistic::EndCode() const {
    // A missing scene counts as the intro, 'i'.
    const char letter = mScene ? mScene->resultState : 'i';
    switch (letter) {
    case 'i':
        return kIntroClosed;
    case 'l':
        return kLeaveToMap;
    case 'U':
        return Levels_Manager::Get()->IsSurvival() ? kLeaveToMap : kNextLevel;
    default:
        return kNextLevel;
    }
}

void Statistic::Update() {
    Widget::Update();
    if (mEnded)
        return;
    // Set before the pop, so that a further update cannot pop a second stage entry.
    mEnded = true;
    // The session and the profile are saved before the pop; 'U' then ends with 6 in survival and 7
    // otherwise.
    if (mScene && mScene->resultState == 'U') {
        if (Levels_Manager::Get()->IsSurvival())
            mScene->SaveSurvivalSession();
        else
            mScene->SaveRelaxSession();
        GamePlay::Profile::Get()->SaveUser();
    }
    GameTheater::Stage::Get()->Pop(EndCode(), 0);
}

} // namespace Quill
