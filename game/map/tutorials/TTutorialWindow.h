#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Rect.h"
#include "game/map/tutorials/TutorialPanel.h"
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

// What the tutorial windows share: one step of a tutorial in a panel as
// large as the step's text and its row (an option and Ok), placed where the
// step says, with the direction arrow from the window to the step's
// target, an Ok button when the step waits for it, and a glow value
// pulsing for the windows that draw a glow. The window picture is drawn at
// the panel's size.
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
    // The panel as drawn now, on the screen.
    virtual Rect DrawnPanel() const;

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
    // The panel sized to the step: what it holds, relative to its corner
    // (mStartX, mStartY).
    TutorialPanelLayout mPanel;

protected:
    void ApplyStepPosition();
    // Places the window (and its animator) where the step says, and Ok
    // beside it when the step waits for it.
    void ApplyStepPosition(const sTutorialStep& step);
    // Sizes the panel to the step's text, with an option of that size in
    // its row (0 for none) and Ok when the step waits for it (ok), and
    // places it where the step's window was laid out (arrowFromEdge: the
    // current step's arrow, when it starts on that window's edge, keeps its
    // place and the panel meets it there). Ok goes to its place in the
    // row; a right item of the window's own (rightWidth above 0) takes it.
    void FitPanel(bool ok, int optionWidth, int optionHeight, bool arrowFromEdge, int rightWidth = 0,
                  int rightHeight = 0);
    // The step's text.
    virtual std::wstring StepText() const;
    // The panel's picture at the panel's size, as the animation shows it.
    void DrawPanel(Graphics* g);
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
    // The panel's lines with their corner at (x, y): the panel's corner as
    // drawn. alpha -1 takes the window's.
    void DrawStepText(Graphics* g, int x, int y, int alpha = -1);
    void DrawStepText(Graphics* g);

private:
    std::wstring mTextKey;
};

} // namespace Quill
