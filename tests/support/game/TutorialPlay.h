#pragma once

// A scripted player for the in-game tutorials: waits for each tutorial
// window and answers it as a player would, by its Ok button or by a click
// on the first thing the step points at.

#include "framework/graphics/QuillImage.h"
#include "game/devices/Stove.h"
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/GameDriver.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

inline int Count(const GameDriver& game, StageRecord::Kind kind, const std::wstring& name) {
    int count = 0;
    while (game.Find(kind, name, count))
        ++count;
    return count;
}

// The next tutorial window, once it is on top.
inline Quill::TGame_tutorial* NextWindow(GameDriver& game, TGame& scene, int maxTicks) {
    if (!game.RunUntil([&] { return scene.tutorialWindow && game.Top() == L"Tutorial"; }, maxTicks))
        return nullptr;
    return scene.tutorialWindow;
}

// The middle of a target's click rectangle (a stove by its picture).
inline std::pair<int, int> TargetPoint(const Quill::TDevice& target) {
    int w = target.frameWidth, h = target.frameHeight;
    if (dynamic_cast<const Quill::Stove*>(&target) && !target.pictures.empty() && target.pictures[0]) {
        w = target.pictures[0]->GetWidth();
        h = target.pictures[0]->GetHeight();
    }
    return {int(float(target.frameDx) + target.x) + w / 2, int(float(target.frameDy) + target.y) + h / 2};
}

// What a scripted player saw of a tutorial: the records shown in order and
// how each ended (15 by Ok or a target, -1 the end).
struct TutorialPlay {
    std::vector<int> shown;
    // Records whose window the level closed by itself (an event of the
    // kitchen pressed Ok) before the player did anything.
    std::vector<int> autoPressed;
    bool finished = false;
};

// Plays the running tutorial to its end as a player does: an Ok step is
// read and clicked once its window has popped in; a step that points at
// things waits for them to be there, and for the hand's pick-up animation
// to end (no pick-up starts while one runs), and clicks the first.
// `onStep` runs before each step is answered.
inline TutorialPlay PlayTutorial(GameDriver& game, TGame& scene,
                          const std::function<void(const Quill::TGame_tutorial&)>& onStep = {}) {
    TutorialPlay play;
    while (scene.tutorialRunning && play.shown.size() < 40) {
        Quill::TGame_tutorial* window = NextWindow(game, scene, 4000);
        if (!window || window->mInactive)
            break;
        const int pushes = Count(game, StageRecord::Push, L"Tutorial");
        const int index = window->EffectiveIndex();
        play.shown.push_back(index);
        if (onStep)
            onStep(*window);
        const bool ok = window->EffectiveStep() && window->EffectiveStep()->ok;
        const bool ready = game.RunUntil(
            [&] {
                if (scene.tutorialWindow != window)
                    return true;
                if (ok)
                    return window->mTargetsComputed && window->GetAnimator() && window->GetAnimator()->IsFinished();
                return window->mTargetsComputed && !window->mTargets.empty() && scene.carryTargetX.empty();
            },
            4000);
        if (!ready)
            break;
        if (scene.tutorialWindow != window) {
            play.autoPressed.push_back(index);
        } else if (ok) {
            game.Click(window->mStartX + 150, window->mStartY + 60);
        } else {
            const auto [x, y] = TargetPoint(*window->mTargets.front());
            game.Click(x, y);
        }
        if (!game.RunUntil(
                [&] { return Count(game, StageRecord::Push, L"Tutorial") > pushes || !scene.tutorialRunning; }, 4000))
            break;
    }
    play.finished = game.RunUntil([&] { return !scene.tutorialRunning; }, 600);
    return play;
}

} // namespace gametest
