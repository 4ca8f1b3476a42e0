#pragma once

#include "engine/system/KObjectBase.h"

// The game window of the renderer in use. One window exists at a time.
class KWindow : public KObjectBase {
public:
    // Removes and dispatches every pending message addressed to the window.
    virtual void processEvents() = 0;
    // 2D view: rotation in degrees and zoom about the centre of the game
    // picture, then a shift by (tx, ty) game pixels; optionally clears.
    virtual void setWorldView(float tx, float ty, float angle, float zoom, bool clear) = 0;
    // In full screen: goes windowed until the next completed flip.
    virtual void leaveFullScreenUntilFlip() = 0;
};
