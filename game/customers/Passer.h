#pragma once

#include "framework/graphics/ImageManager.h"

#include <cstdint>
#include <vector>

namespace Quill {

class Graphics;

// A figure that walks (or a car that drives) once along a path of points
// and then reports itself finished. It animates its walking frames from a
// picture sheet laid out in a grid of columns and rows. The main menu's
// street sets one up field by field after construction; the level's street
// builds on the same walking and drawing.
class Passer {
public:
    // The passer type is the index of the type record the owner built it
    // from; noMirror keeps every picture drawn as it is.
    Passer(int32_t passerType, bool noMirror);
    virtual ~Passer() = default;
    Passer(const Passer&) = delete;
    Passer& operator=(const Passer&) = delete;

    // Counts a frame, steps the walking frame once tick factor x animDelay
    // frames have passed (people only), moves along the path by speed x dt
    // and, at the end of a single walk, sets finished.
    virtual void UpdateF(float dt);
    // The picture of that index (0 facing right, 1 facing left), or null.
    QuillImage* GetImage(int index) const;
    // Cel `frame` of the picture's grid at (x, y), scaled by the passer's
    // scale about that corner; a frame outside the grid draws nothing.
    void DrawFrame(Graphics* g, QuillImage* picture, int x, int y, int frame, float angle) const;
    // The top-left corner of the figure's cel: the foot point sits at the
    // bottom centre of the body rectangle.
    void GetDrawOrigin(int* x, int* y) const;
    // Adds a picture with its grid of columns and rows.
    void AddPicture(const ImageRef& picture, int cols, int rows);

    int32_t passerType;
    bool noMirror;
    bool finished = false;
    bool isCar = false;
    float scale = 1.0f;
    // The figure inside a cel, already scaled.
    int32_t bodyX = 0, bodyY = 0, bodyWidth = 0, bodyHeight = 0;
    float speed = 0.0f;
    int32_t animDelay = 0;
    int32_t freezeTimeA = 0, freezeTimeB = 0;
    int32_t pictureIndex = 0;
    bool walking = false;
    // 0: one walk, then finished.
    bool turnAtEnd = false;
    // Tells no owner when the walk ends.
    bool quietArrival = true;
    float x = 0.0f, y = 0.0f; // the foot point
    std::vector<float> pathX, pathY;
    int32_t frame = 0;
    int32_t frameTicks = 0;

private:
    struct Sheet {
        ImageRef image;
        int cols = 1, rows = 1;
    };
    void Walk(float dt);
    std::vector<Sheet> mPictures;
};

} // namespace Quill
