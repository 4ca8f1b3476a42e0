#pragma once

#include "game/floor/UI_folder_manager.h"

#include <vector>

namespace Quill {

// The task board in the button bar: a panel with its label, over which the
// scene draws the short goal list. After ten seconds without progress on a
// sell goal it blinks a glow ten times. A click stops the level and opens
// the task dialog. Pointing at a goal's row shows that goal's note, what
// it counts, in the window of the bar's zone under the pointer.
class Task_UI_tablo : public UI_folder_manager::sUI_folder {
public:
    ~Task_UI_tablo() override;
    void Setup();
    void Draw(Graphics* g) override;
    void OnMouseDown() override;
    void OnMouseOver() override;
    void Tick() override;
    void DrawMessage(Graphics* g) override;

    // The goal (its index in the task list) whose row on the board lies
    // nearest to (x, y), -1 when the point is off the board or no goal is
    // listed.
    int GoalAt(int x, int y) const;

    static constexpr int kIdleTicks = 1000;
    static constexpr int kTurns = 10;

    int idleTicks = 0;
    std::vector<ImageRef> glowPictures;
    bool blinking = false;
    int blinkCount = 0;
    int glowAlpha = 0;
    int glowStep = 10;
    ImageRef notePicture;
};

} // namespace Quill
