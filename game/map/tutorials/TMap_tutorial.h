#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/Rect.h"
#include "game/map/tutorials/TTutorialWindow.h"

#include <cstdint>

namespace Quill {

class Map;

// The tutorial window over the world map, one step per dialog: the map
// keeps the step counter and pushes a new dialog as "Tutorial" for each.
// The first step offers a "Skip tutorial" box that switches off every
// tutorial, the middle steps pulse a glow over a place of the map, and the
// last step waits for a click on a level point, which the map then replays.
// The map's main-menu and play buttons stay usable through it. Ends with 15
// (step done) or -1 (the last step's point was clicked).
class TMap_tutorial : public TTutorialWindow {
public:
    TMap_tutorial(int32_t step, Map* owner);
    ~TMap_tutorial() override;

    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    using TMyDialog::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;

    // The first step's check box and its label where they are drawn now:
    // a click anywhere on the box or its text ticks it.
    Rect CheckBoxArea() const;
    bool InCheckBox(int x, int y) const;
    // Where the step's arrow points: the Play button and the newest level
    // point where the map shows them now, else the step record's target.
    void ArrowTarget(int* x, int* y) const;

    Map* mOwner = nullptr;
    bool mHover = false, mHandShown = false;
    ImageRef mGlowImage, mSelectGlowImage, mTicksImage;
    int32_t mSkipAll = 0;
    bool mNotFinished = true;

private:
    // The steps that point at the Play button and at the newest level point.
    static constexpr int32_t kPlayStep = 1, kPointStep = 3;

    void DrawCheckBox(Graphics* g);
};

} // namespace Quill
