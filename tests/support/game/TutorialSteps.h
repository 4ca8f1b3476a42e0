#pragma once

// A player's way through the in-game tutorials: each window read and
// answered as it asks, with real clicks on its Ok or on the kitchen object it
// points at; the windows that wait for the level (the customer arriving, the
// stove finishing) are left to it.

#include "framework/graphics/QuillImage.h"
#include "game/devices/Stove.h"
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/ClickReach.h"
#include "support/game/GameDriver.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

inline int TutorialPushes(const GameDriver& game) {
    int count = 0;
    while (game.Find(StageRecord::Push, L"Tutorial", count))
        ++count;
    return count;
}

// The box of the picture a dialog draws: what covers the screen under it.
inline bool UnderDialogPicture(const Quill::TMyDialog& dialog, int x, int y) {
    const Quill::QuillImage* picture = dialog.mWindowImage.Get();
    return picture && x >= dialog.mStartX && x < dialog.mStartX + picture->GetWidth() && y >= dialog.mStartY &&
           y < dialog.mStartY + picture->GetHeight();
}

// The box of the larger picture the level draws behind a tutorial step (it
// glides to each step's place): what it hides of the floor.
inline bool UnderTutorialPicture(const TGame& scene, int x, int y) {
    const Quill::TKeyframeAnimator* picture = scene.tutorialWindowAnim;
    const Quill::QuillImage* image = picture ? picture->image.Get() : nullptr;
    if (!image)
        return false;
    const int left = picture->baseX;
    const int top = picture->baseY + int(picture->ValueOr(Quill::TKeyframeAnimator::kOffsetY, 0.0f));
    return x >= left && x < left + image->GetWidth() && y >= top && y < top + image->GetHeight();
}

// The next tutorial or bonus window, once it is on top; null when none
// came or the tutorial ended meanwhile.
inline Quill::TGame_tutorial* NextTutorialWindow(GameDriver& game, TGame& scene, int maxTicks = 600) {
    if (!game.RunUntil([&] { return (scene.tutorialWindow && game.Top() == L"Tutorial") || !scene.tutorialRunning; },
                       maxTicks))
        return nullptr;
    return scene.tutorialRunning || scene.tutorialWindow ? scene.tutorialWindow : nullptr;
}

// A click inside the window, away from its skip box and Ok button.
inline bool ClickTutorialWindow(GameDriver& game, const Quill::TGame_tutorial& window) {
    return ClickWidgetAt(game, &window, window.mStartX + 150, window.mStartY + 60);
}

// The middle of a target's click rectangle (a stove by its picture).
inline std::pair<int, int> TutorialTargetPoint(const Quill::TDevice& target) {
    int w = target.frameWidth, h = target.frameHeight;
    if (dynamic_cast<const Quill::Stove*>(&target) && !target.pictures.empty() && target.pictures[0]) {
        w = target.pictures[0]->GetWidth();
        h = target.pictures[0]->GetHeight();
    }
    return {int(float(target.frameDx) + target.x) + w / 2, int(float(target.frameDy) + target.y) + h / 2};
}

// Plays the first level's tutorial from the window now due to its end (or
// up to lastStep): Ok windows clicked, the first target of a pointing
// window clicked once the window knows it, the dishes of step 13 clicked
// with the left button or, when leftClickAt13 is false, the right one.
// Returns the records shown, in order; the tutorial has ended when the
// scene's tutorialRunning is false afterwards.
inline std::vector<int> PlayFirstTutorial(GameDriver& game, TGame& scene, bool leftClickAt13 = true,
                                          int lastStep = 1000) {
    constexpr int kLeft = 1, kRight = 2, kBranchStep = 13, kWait = 3000;
    std::vector<int> shown;
    while (scene.tutorialRunning && shown.size() < 40) {
        Quill::TGame_tutorial* window = NextTutorialWindow(game, scene, kWait);
        if (!window || window->mInactive)
            break;
        if (window->EffectiveIndex() > lastStep)
            return shown;
        const int pushes = TutorialPushes(game);
        const int index = window->EffectiveIndex();
        shown.push_back(index);
        const bool targetsKnown = game.RunUntil(
            [&] { return scene.tutorialWindow != window || window->mTargetsComputed; }, kWait);
        if (scene.tutorialWindow == window && targetsKnown) {
            // The window on top takes the click and hands one on a target
            // to the kitchen.
            if (window->EffectiveStep()->ok) {
                if (!ClickTutorialWindow(game, *window))
                    break;
            } else if (!window->mTargets.empty()) {
                const auto [x, y] = TutorialTargetPoint(*window->mTargets.front());
                if (!ClickWidgetAt(game, window, x, y, index == kBranchStep && !leftClickAt13 ? kRight : kLeft))
                    break;
            }
        }
        if (!game.RunUntil([&] { return TutorialPushes(game) > pushes || !scene.tutorialRunning; }, kWait))
            break;
    }
    game.RunUntil([&] { return !scene.tutorialRunning; }, 600);
    return shown;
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
        Quill::TGame_tutorial* window = NextTutorialWindow(game, scene, 4000);
        if (!window || window->mInactive)
            break;
        const int pushes = TutorialPushes(game);
        const int index = window->EffectiveIndex();
        play.shown.push_back(index);
        // Read before `onStep`, whose clicks may close the window.
        const bool ok = window->EffectiveStep() && window->EffectiveStep()->ok;
        if (onStep)
            onStep(*window);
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
            if (!ClickTutorialWindow(game, *window))
                break;
        } else {
            const auto [x, y] = TutorialTargetPoint(*window->mTargets.front());
            if (!ClickWidgetAt(game, window, x, y))
                break;
        }
        if (!game.RunUntil(
                [&] { return TutorialPushes(game) > pushes || !scene.tutorialRunning; }, 4000))
            break;
    }
    play.finished = game.RunUntil([&] { return !scene.tutorialRunning; }, 600);
    return play;
}

} // namespace gametest
