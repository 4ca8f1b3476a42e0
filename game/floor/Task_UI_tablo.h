#pragma once

#include "game/floor/UI_folder_manager.h"

#include <vector>

namespace Quill {

// The task board in the button bar: a panel with its label, over which the
// scene draws the short goal list. After ten seconds without progress on a
// sell goal it blinks a glow ten times. A click stops the level and opens
// the task dialog.
class Task_UI_tablo : public UI_folder_manager::sUI_folder {
public:
    ~Task_UI_tablo() override;
    void Setup();
    void Draw(Graphics* g) override;
    void OnMouseDown() override;
    void Tick() override;

    static constexpr int kIdleTicks = 1000;
    static constexpr int kTurns = 10;

    int idleTicks = 0;
    std::vector<ImageRef> glowPictures;
    bool blinking = false;
    int blinkCount = 0;
    int glowAlpha = 0;
    int glowStep = 10;
};

} // namespace Quill
