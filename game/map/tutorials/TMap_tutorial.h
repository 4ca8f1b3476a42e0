#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Rect.h"
#include "game/settings/SettingsRecords.h"
#include "game/shell/TMyDialog.h"

#include <cstdint>
#include <vector>

namespace Quill {

class Map;

// The tutorial window over the world map, one step per dialog: the map
// keeps the step counter and pushes a new dialog as "Tutorial" for each.
// The first step offers a "Skip tutorial" box that switches off every
// tutorial, the middle steps pulse a glow over a place of the map, and the
// last step waits for a click on a level point, which the map then replays.
// The map's main-menu and play buttons stay usable through it. Ends with 15
// (step done) or -1 (the last step's point was clicked).
class TMap_tutorial : public TMyDialog {
public:
    TMap_tutorial(int32_t step, Map* owner);
    ~TMap_tutorial() override;

    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    using TMyDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    // Escape does not close a map tutorial.
    void KeyDown(int) override {}
    void UpdateContent(float fraction) override;

    // The check box of the first step, at a fixed place on the screen.
    static bool InCheckBox(int x, int y);

    std::vector<sTutorialStep> mSteps;
    int32_t mStep = 0;
    Rect mTextRect;
    int32_t mOkX = 0, mOkY = 0;
    int32_t mArrowCentreX = 0, mArrowCentreY = 0;
    Map* mOwner = nullptr;
    bool mHover = false, mHandShown = false;
    ImageRef mArrowImage, mGlowImage, mSelectGlowImage, mTicksImage;
    int32_t mSkipAll = 0;
    bool mNotFinished = true;
    bool mAwaitingTarget = true;
    int32_t mGlowAlpha = 0, mGlowStep = 5, mGlowCounter = 1, mGlowPeriod = 0;

private:
    const sTutorialStep* CurrentStep() const;
    void ApplyStepPosition();
    int WindowAlpha() const;
    void DrawText(Graphics* g);
    void DrawCheckBox(Graphics* g);
    void CloseDone();
};

} // namespace Quill
