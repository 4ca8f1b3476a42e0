#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/map/tutorials/GameTutorialLayout.h"
#include "game/map/tutorials/TTutorialWindow.h"

#include <cstdint>
#include <vector>

class TGame;

namespace Quill {

class TDevice;

// The tutorial window over the running level. The scene opens one per
// step of its tutorial (mode: its step counter; step: the step's text
// index) or one as a bonus window (mode kBonusWindow; step: the bonus
// number). A step points at the kitchen objects it is about and lets the
// player's click on them through to the level; the skip box under the
// scene's sliding window switches off the rest of the tutorials. Ends with
// 15 when the step is done, -1 when it has nothing to show.
class TGame_tutorial : public TTutorialWindow {
public:
    static constexpr int kBonusWindow = -500, kInactiveMode = -499;

    TGame_tutorial(int32_t mode, int32_t step, TGame* game);

    void AddedToManager(WidgetManager* manager) override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    // Escape opens the pause menu unless the window is already closing.
    void KeyDown(int keyCode) override;
    void MouseMove(int x, int y) override;
    using TMyDialog::MouseDown;
    using TMyDialog::MouseUp;
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void UpdateContent(float fraction) override;

    bool IsBonusWindow() const { return mMode == kBonusWindow; }
    // The record the window shows: the step index, one further on in the
    // first tutorial past step 13 when its branch was skipped; 0 for a
    // bonus window.
    int EffectiveIndex() const;
    const sGameTutorialStep* EffectiveStep() const;
    // The scene's tutorial number (1-5, 100 relax, -1 none).
    int Tutorial() const;

    // (Re)reads the layout and sets the window up for its step.
    void Init();
    void LoadLayout();
    // The kitchen objects the step waits for a click on.
    void ComputeTargets();
    // The first of the step's targets under the point, if any.
    TDevice* TargetAt(int x, int y) const;
    // Hands the stored click to the first target under it.
    void DeliverClick(int clickCount);
    // A click on the skip box toggles the scene's skip flag; true when it
    // ticked the box.
    bool HandleSkipClick(int x, int y);
    // Whether a tutorial step has nothing to show: past the list, or
    // skipped (then the skip is recorded).
    bool IsSkipped();
    // The string-table key of the window's text.
    std::wstring TextKey() const;

    int32_t mMode = 0;
    TGame* mGame = nullptr;
    sGameTutorialLayout mLayout;
    std::vector<TDevice*> mTargets;
    bool mTargetsComputed = false;
    // The scene has seen the player do what the step asks: Ok presses itself.
    bool autoPress = false, autoPressed = false;
    ImageRef mTicksImage, mCoverImage, mMouseImage;
    std::vector<ImageRef> mGlowImages;
    std::wstring mSkipText;
    int32_t mUpdateCount = 0;

    // A story step's panel is the scene's sliding one; a bonus window and a
    // relax step draw their own.
    bool OwnPanel() const;
    Rect DrawnPanel() const override;
    // The skip box with its label, on the screen, for the panel drawn at
    // `panel`.
    Rect SkipBoxArea(const Rect& panel) const;
    std::wstring StepText() const override;

private:
    void ApplyGameStepPosition();
    void DrawSkipBox(Graphics* g, const Rect& panel);
    void DrawTutorialOneExtras(Graphics* g, const Rect& panel);
    bool SkipBoxHidden() const;
    // The first tutorial's branch step shows the dish and the mouse.
    bool ShowsMouse() const;
    // The text, skip box and pictures fade with the window and with the
    // panel under them.
    int ContentAlpha() const;
    // The click went on to the scene as a press; its release follows.
    bool mPressPassed = false;
};

} // namespace Quill
