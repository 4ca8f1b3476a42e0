#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/customers/ChargedBonus.h"

#include <cstdint>
#include <vector>

namespace Quill {

class TPointMover;

// The gramophone: pressed when charged, it plays for the music time; the
// customers waiting at the counter dance and notes float out of it to the
// left edge of the room.
class Bonus_music : public ChargedBonus {
public:
    ~Bonus_music() override;
    void Init() override;
    void OnMouseDown() override;
    void Update() override;
    void UpdateF(float frameTime) override;
    void Draw(Graphics* g) override;

    std::vector<TPointMover*> notes;
    int32_t noteTicks = 0;
    // Frames at 60 a second until the next note.
    int32_t noteInterval = 0;
    int32_t noteIntervalMin = 60;
    int32_t noteIntervalMax = 150;
    std::vector<ImageRef> notePictures;
    std::vector<int32_t> notePictureIndex;
    int32_t rows = 1, cols = 1;

private:
    void LaunchNote();
    void DrawNotes(Graphics* g);
    int32_t NextInterval() const;
};

} // namespace Quill
