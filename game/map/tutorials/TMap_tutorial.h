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
    // Where a glow pulses on the screen: 0 "tut_glow" on the third step,
    // 1 "tut_select_glow" on the second.
    Rect GlowArea(int glow) const;
    static constexpr int kGlowX[2] = {557, 574}, kGlowY[2] = {41, 462};

    Map* mOwner = nullptr;
    bool mHover = false, mHandShown = false;
    ImageRef mGlowImage, mSelectGlowImage, mTicksImage;
    int32_t mSkipAll = 0;
    bool mNotFinished = true;

private:
    void DrawCheckBox(Graphics* g);
    void DrawGlow(Graphics* g, int glow);
    QuillImage* GlowPicture(int glow) const;
};

} // namespace Quill
