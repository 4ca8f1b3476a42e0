#pragma once

#include "game/menus/QuitDialogs.h"

#include <cstdint>

namespace Quill {

// "PauseMenu_Sure": asks before a level is left for the map. Yes fades the
// music out at once and ends with 15; No or Escape with -1.
class TPauseMenu_sure : public QuitStyleDialog {
public:
    TPauseMenu_sure();
    void ButtonDepress(int id) override;
    void Draw(Graphics* g) override;
};

// "Relax_sure": asks before a relax session starts again. It has no dimmer
// of its own: the pause menu's stays behind it.
class TRelax_restart_sure : public TMyDialog {
public:
    TRelax_restart_sure();
    void Draw(Graphics* g) override;
    // Its layout from the pause menu's section, then the window picture.
    void LoadWindow();

    int32_t mTitleX = 0, mTitleY = 0;
    // The text box, relative to the dialog.
    int32_t mTextRect[4] = {0, 0, 0, 0};
};

} // namespace Quill
