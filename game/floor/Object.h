#pragma once

#include "framework/graphics/ImageManager.h"

#include <vector>

class TGame;

namespace Quill {

class Graphics;
class QuillImage;
class TXML_params;

// Whether the picture's pixel (x, y) is more opaque than see-through; false
// outside the picture or when its pixels cannot be read.
bool IsOpaquePixel(QuillImage* picture, int x, int y);
// Whether cel `cel` of the picture, drawn with its top-left corner at
// (left, top) as Graphics::DrawImageCel draws it, shows a pixel at the
// screen point (x, y).
bool CelShowsPixel(QuillImage* picture, int left, int top, int cel, int x, int y);

// The root of everything that stands on the restaurant floor: a position,
// the frame rectangle used for drawing and depth sorting, a scale and the
// object's pictures. Objects reach the running scene and the settings
// through the two back pointers taken from the registry when they are made.
class Object {
public:
    Object();
    virtual ~Object() = 0;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual void Draw(Graphics* g);
    // Whether the object shows a pixel of its own at the screen point, which
    // lies in its frame: most objects answer for their whole frame, a figure
    // only where its picture is not see-through.
    virtual bool ShowsPixelAt(int /*x*/, int /*y*/) const { return true; }

    // The top-left drawing point of an object whose position is its foot
    // point (anchor flag set).
    void GetDrawOrigin(float* outX, float* outY) const;
    // The foot point of an object whose position is its top-left corner; the
    // scene sorts board objects by its y.
    void GetSortPoint(float* outX, float* outY) const;
    float SortY() const;

    float x = 0, y = 0;
    int firstValue = 255;
    int secondValue = 0;
    // The scene's hit test skips objects that are not pickable.
    bool pickable = true;
    int frameDx = 0, frameDy = 0;
    int frameWidth = 0, frameHeight = 0;
    // The box the object's frames are drawn in, from its position.
    void SetFrameBox(int dx, int dy, int width, int height) {
        frameDx = dx, frameDy = dy, frameWidth = width, frameHeight = height;
    }
    int depthOffset = 0;
    float scale = 1.0f;
    bool flag = false;
    std::vector<ImageRef> pictures;
    // Drawn in the front pass of the scene, after every other object.
    bool layerFlag = false;
    bool anchored = false;
    bool highlighted = false;
    TGame* game;
    TXML_params* settings;
};

} // namespace Quill
