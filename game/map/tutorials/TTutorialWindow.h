#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Rect.h"
#include "game/settings/SettingsRecords.h"
#include "game/shell/TMyDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

// One tutorial's steps and layout as the settings record holds them; empty
// without a record.
struct sTutorialSource {
    std::vector<sTutorialStep> steps;
    sPoint okPos, arrowCentre;
    Rect textRect;
};

// The map and statistics tutorials' sources in the settings record.
sTutorialSource MapTutorialSource();
sTutorialSource StatisticTutorialSource();

// What the tutorial windows share: one step of a tutorial in the window
// picture, placed where the step says, with the step's text, the direction
// arrow from the window to the step's target, an Ok button when the step
// waits for it, and a glow value pulsing for the windows that draw a glow.
// The owner keeps the step counter and builds one window per step; a
// window whose step is not in its list is inactive: it draws nothing and
// ends with No at once.
class TTutorialWindow : public TMyDialog {
public:
    // The step list and the layout are copied: the window reads only its
    // copies. textKey is the string-table format of the step texts, given
    // the step index + 1.
    TTutorialWindow(int32_t step, const sTutorialSource& source, const wchar_t* textKey);

    // No key does anything in a tutorial window.
    void KeyDown(int) override {}
    void UpdateContent(float fraction) override;

    const sTutorialStep* CurrentStep() const;
    // Ends the step as done at once: 15 without the closing animation.
    void CloseDone();

    std::vector<sTutorialStep> mSteps;
    int32_t mStep = 0;
    Rect mTextRect;
    int32_t mOkX = 0, mOkY = 0;
    int32_t mArrowCentreX = 0, mArrowCentreY = 0;
    ImageRef mArrowImage;
    std::vector<ImageRef> mButtonImages;
    int32_t mGlowAlpha = 0, mGlowStep = 5, mGlowCounter = 1, mGlowPeriod = 0;
    bool mAwaitingTarget = true;
    bool mInactive = false;

protected:
    void ApplyStepPosition();
    // Places the window (and its animator) where the step says, and Ok
    // beside it when the step waits for it.
    void ApplyStepPosition(const sTutorialStep& step);
    // Relabels Ok with the string-table entry.
    void SetOkLabel(const wchar_t* key);
    int WindowAlpha() const;
    int WindowDrop() const;
    void DrawArrow(Graphics* g);
    // The arrow from the step's start point on the window to its target.
    void DrawArrow(Graphics* g, const sTutorialStep& step);
    // The current step's arrow aimed at a point found on the screen now,
    // for targets that the layout or the player's progress moves.
    void DrawArrowTo(Graphics* g, int targetX, int targetY);
    // yShift moves the text up (negative) or down from its rectangle.
    void DrawStepText(Graphics* g, int yShift);

private:
    std::wstring mTextKey;
};

} // namespace Quill
