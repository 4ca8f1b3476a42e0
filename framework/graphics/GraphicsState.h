#pragma once

#include "engine/graphics/KMatrix.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <deque>

namespace Quill {

class QuillFont;
class QuillImage;

// The part of a drawing context that draw code saves and restores around
// each widget. Copying a state copies every field and the whole transform
// queue, so a restored state never shares anything with the one it replaced.
class GraphicsState {
public:
    QuillImage* destImage = nullptr;   // drawn into; null means the screen (not owned)
    QuillImage* targetImage = nullptr; // carries the primitives: destImage or the context's empty image
    float transX = 0, transY = 0;      // added to every position
    Rect clipRect;                     // in destination pixels, translation already applied
    Color color;
    QuillFont* font = nullptr; // not owned
    int drawMode = 0;          // 0 normal blending, 1 additive
    bool colorizeImages = false;
    bool colorCodes = false;
    bool smoothing = false;
    std::deque<KMatrix> transforms; // the last one is the transform in force
};

} // namespace Quill
