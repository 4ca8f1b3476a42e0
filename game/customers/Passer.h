#pragma once

#include "game/floor/TBody.h"

#include <cstdint>
#include <vector>

namespace Quill {

class Graphics;
class QuillImage;
struct sPasserParams;

// A figure that walks (or a car that drives) once along the street and then
// reports itself finished. It animates its walking frames from a picture
// sheet laid out in a grid of columns and rows; a car turns two wheels
// instead. The level's passers are set up from their type record (Setup)
// or from a customer type's looks (SetupClientLook); the main menu's street
// sets its own up field by field after construction.
class Passer : public TBody {
public:
    // The passer type is the index of the type record the owner built it
    // from (-5 for one in a customer's looks); noMirror keeps every picture
    // drawn as it is.
    Passer(int32_t passerType, bool noMirror);
    ~Passer() override;

    // A configured passer of type passerType: direction, pictures, start
    // and path; the clown starts under the promotion sign.
    void Setup();
    // A passer wearing the walking pictures of a customer type.
    void SetupClientLook();

    // Counts a frame, steps the walking frame (people) or turns the wheels
    // (cars) once tick factor x frameDelay frames have passed, moves along
    // the path by speed x dt and, at the end of the walk, sets finished (the
    // clown turns round instead).
    virtual void UpdateF(float dt);
    void Draw(Graphics* g) override;
    // The picture of that index (0 facing right, 1 facing left, 2 a car's
    // wheel), or null; an index above 0 marks the next drawing mirrored.
    QuillImage* GetImage(int index);
    // Cel `frame` of the picture's grid with its top-left corner at (x, y),
    // scaled by the passer's scale, mirrored when marked and turned by angle
    // about the cel's centre; a frame outside the grid draws nothing.
    void DrawFrame(Graphics* g, QuillImage* picture, int x, int y, int frame, float angle) const;
    // Adds a picture with its grid of columns and rows (0 or less reads 1).
    void AddPicture(const ImageRef& picture, int cols, int rows);
    size_t PictureCount() const { return mPictures.size(); }
    int PictureCols(size_t index) const { return index < mPictures.size() ? mPictures[index].cols : 0; }

    // The street's rows: people walk a little below the cars.
    static constexpr float kCarYWest = 39.0f, kCarYEast = 52.0f;
    static constexpr float kWalkY = 70.0f;
    static constexpr int kClientLook = -5;

    ImageRef shadowPicture;
    bool mirrored = false;
    bool noMirror;
    int32_t passerType;
    float wheelAngle = 0.0f;
    bool isCar = false;
    float wheel1X = 0, wheel1Y = 0, wheel2X = 0, wheel2Y = 0;
    // 0 walks from the left edge to the right, 1 back.
    int32_t direction = 0;
    bool finished = false;
    bool clientLook = false;
    int32_t clientType = -1;
    int32_t frameDelay = 0;
    bool isClown = false;
    float clownTargetLeft[2] = {300.0f, 80.0f};
    float clownTargetRight[2] = {657.0f, 80.0f};
    // Drawn and, for the clown, walking.
    bool walkingOn = true;

    int32_t frame = 0;
    int32_t frameTicks = 0;

private:
    struct Sheet {
        ImageRef image;
        int cols = 1, rows = 1;
    };
    void Walk(float dt);
    void StartWalk(float startY, float endY);
    void SetFrameRect(int x, int y, int width, int height, float factor);
    std::vector<Sheet> mPictures;
};

} // namespace Quill
