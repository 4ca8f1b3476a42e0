#pragma once

// A player's way through the in-game tutorials: each window read and
// answered as it asks, with real clicks on its Ok or on the kitchen object it
// points at; the windows that wait for the level (the customer arriving, the
// stove finishing) are left to it.

#include "framework/graphics/QuillImage.h"
#include "game/devices/Stove.h"
#include "game/floor/TGame.h"
#include "game/map/tutorials/TGame_tutorial.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/ClickReach.h"
#include "support/game/GameDriver.h"
#include "support/game/TextBoxes.h"

#include <algorithm>
#include <cmath>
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

// Whether (x, y) lies on the picture an animator drew on the frame now
// shown: at its place, slid by its offset and circling, scaled about its
// pivot (its centre when it has none), and seen at all (alpha above 0).
inline bool UnderAnimatorPicture(const Quill::TKeyframeAnimator* picture, int x, int y) {
    using Animator = Quill::TKeyframeAnimator;
    const Quill::QuillImage* image = picture ? picture->image.Get() : nullptr;
    if (!image || picture->ValueOr(Animator::kAlpha, 0.0f) <= 0.0f)
        return false;
    const float width = float(image->GetWidth()), height = float(image->GetHeight());
    // The animator takes a pivot as set when its x is not 0, as here.
    const bool pivoted = picture->pivotX != 0;
    const float pivotX = pivoted ? float(picture->pivotX) : width / 2.0f;
    const float pivotY = pivoted ? float(picture->pivotY) : height / 2.0f;
    const float scaleX = picture->ValueOr(Animator::kScaleX, 1.0f), scaleY = picture->ValueOr(Animator::kScaleY, 1.0f);
    float left = float(picture->baseX) + pivotX * (1.0f - scaleX);
    float top =
        float(picture->baseY) + float(int(picture->ValueOr(Animator::kOffsetY, 0.0f))) + pivotY * (1.0f - scaleY);
    if (picture->running.size() > Animator::kAngle) {
        left += picture->GetRadius() * std::cos(picture->GetAngle());
        top += picture->GetRadius() * std::sin(picture->GetAngle());
    }
    const float fx = float(x), fy = float(y);
    return fx >= left && fx < left + width * scaleX && fy >= top && fy < top + height * scaleY;
}

inline bool InsideRect(const Quill::Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// Whether a dialog's own picture, as it is drawn now, covers (x, y): a
// tutorial window's at its panel's size.
inline bool UnderDialogPicture(const Quill::TMyDialog& dialog, int x, int y) {
    if (const auto* tutorial = dynamic_cast<const Quill::TTutorialWindow*>(&dialog)) {
        const Quill::TKeyframeAnimator* animator = tutorial->GetAnimator();
        return animator && animator->ValueOr(Quill::TKeyframeAnimator::kAlpha, 0.0f) > 0.0f &&
               InsideRect(tutorial->TTutorialWindow::DrawnPanel(), x, y);
    }
    return UnderAnimatorPicture(dialog.GetAnimator(), x, y);
}

// Whether the panel a level slides behind a lesson's step covers (x, y); a
// lesson held for a bonus not owned yet does not show it.
inline bool UnderTutorialPicture(const TGame& scene, int x, int y) {
    return scene.tutorialWindowAnim && scene.tutorialWindowAnim->ValueOr(Quill::TKeyframeAnimator::kAlpha, 0.0f) > 0 &&
           InsideRect(scene.TutorialPanelRect(), x, y);
}

// Whether a level's tutorial or bonus window hides (x, y) from the player:
// what the window draws there. A bonus window and a relax tip draw their own
// picture; a story lesson's step draws only its text, arrow and box over
// the larger picture the level draws behind it (it glides to each step's
// place).
inline bool UnderLevelWindow(const TGame& scene, const Quill::TGame_tutorial& window, int x, int y) {
    if (window.mInactive)
        return false;
    if ((window.IsBonusWindow() || Quill::Levels_Manager::Get()->IsRelax()) && UnderDialogPicture(window, x, y))
        return true;
    return UnderTutorialPicture(scene, x, y);
}

// The next tutorial or bonus window, once it is on top; null when none
// came or the tutorial ended meanwhile.
inline Quill::TGame_tutorial* NextTutorialWindow(GameDriver& game, TGame& scene, int maxTicks = 600) {
    if (!game.RunUntil([&] { return (scene.tutorialWindow && game.Top() == L"Tutorial") || !scene.tutorialRunning; },
                       maxTicks))
        return nullptr;
    return scene.tutorialRunning || scene.tutorialWindow ? scene.tutorialWindow : nullptr;
}

// The middle of a tutorial window's text as it is drawn now: inside the
// window, away from its skip box and Ok button.
inline std::pair<int, int> TutorialTextPoint(const Quill::TTutorialWindow& window) {
    const Quill::Rect panel = window.DrawnPanel();
    const Quill::Rect& text = window.mPanel.text;
    return {panel.x + text.x + text.width / 2, panel.y + text.y + text.height / 2};
}

// What is wrong with a tutorial window's panel as it is drawn now, or ""
// when nothing is: every text the window writes on its panel (its lines,
// the skip box's label) and its Ok button stand inside the panel, clear of
// its frame, and together they fill it up to a margin on every side (a
// panel is as large as what it holds, no more); a text of two lines or
// more leaves no word alone on its last line.
inline std::string PanelFitFaults(Quill::TTutorialWindow& window) {
    constexpr int kFrame = 10, kMargin = 44;
    const Quill::Rect panel = window.DrawnPanel();
    if (panel.width <= 0 || panel.height <= 0)
        return "no panel is drawn";
    TextBoxes texts;
    window.Draw(&texts);
    int left = panel.x + panel.width, top = panel.y + panel.height, right = panel.x, bottom = panel.y;
    std::string faults;
    const auto take = [&](const std::string& what, int x, int y, int w, int h) {
        if (x < panel.x + kFrame || y < panel.y + kFrame || x + w > panel.x + panel.width - kFrame ||
            y + h > panel.y + panel.height - kFrame)
            faults += what + " reaches the panel's frame; ";
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + w), bottom = std::max(bottom, y + h);
    };
    std::vector<const TextBox*> lines;
    for (const TextBox& box : texts.boxes) {
        const int cx = box.x + box.w / 2, cy = box.y + box.h / 2;
        if (cx < panel.x || cx >= panel.x + panel.width || cy < panel.y || cy >= panel.y + panel.height)
            continue;
        take("\"" + Quill::WideToNarrow(box.text) + "\"", box.x, box.y, box.w, box.h);
        if (std::find(window.mPanel.lines.begin(), window.mPanel.lines.end(), box.text) != window.mPanel.lines.end())
            lines.push_back(&box);
    }
    // The pictures of its row where the window lays them out: the skip box
    // (its label is among the texts) and what stands in Ok's place.
    for (const Quill::Rect& part : {window.mPanel.option, window.mPanel.ok})
        if (part.width > 0)
            take("its row", panel.x + part.x, panel.y + part.y, part.width, part.height);
    // Ok where the window shows it: a step without it keeps it off the
    // screen.
    if (const Quill::Widget* ok = window.mYesButton;
        ok && ok->visible && ok->x + ok->width / 2 >= panel.x && ok->x + ok->width / 2 < panel.x + panel.width)
        take("Ok", ok->x, ok->y, ok->width, ok->height);
    if (lines.empty())
        return faults + "its text is not drawn on it";
    if (left - panel.x > kMargin || panel.x + panel.width - right > kMargin || top - panel.y > kMargin ||
        panel.y + panel.height - bottom > kMargin)
        faults += "empty room around what it holds, " + std::to_string(panel.width) + " x " +
                  std::to_string(panel.height) + " (" + std::to_string(left - panel.x) + ", " +
                  std::to_string(top - panel.y) + ", " + std::to_string(panel.x + panel.width - right) + ", " +
                  std::to_string(panel.y + panel.height - bottom) + "); ";
    const std::wstring& last = lines.back()->text;
    if (lines.size() >= 2 && last.find(L' ') == std::wstring::npos)
        faults += "its last line \"" + Quill::WideToNarrow(last) + "\" is one word; ";
    return faults;
}

// A click inside the window, on its text.
inline bool ClickTutorialWindow(GameDriver& game, const Quill::TGame_tutorial& window) {
    const auto [x, y] = TutorialTextPoint(window);
    return ClickWidgetAt(game, &window, x, y);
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
        const bool targetsKnown =
            game.RunUntil([&] { return scene.tutorialWindow != window || window->mTargetsComputed; }, kWait);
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
        if (!game.RunUntil([&] { return TutorialPushes(game) > pushes || !scene.tutorialRunning; }, 4000))
            break;
    }
    play.finished = game.RunUntil([&] { return !scene.tutorialRunning; }, 600);
    return play;
}

} // namespace gametest
