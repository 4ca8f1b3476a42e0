#pragma once

#include "game/menus/QuitDialogs.h"

class TGame;

namespace Quill {

// The box tutorial ("boxTutorial"): one window per step telling the player
// how leftover food goes into the closing-time box. Its first button ends
// the step with 15, its second ends the tutorial with -1; either answer
// marks the tutorial as seen in the player's profile. This least form shows
// one text for every step and offers no choice of continuation (0).
class boxTutorial : public QuitStyleDialog {
public:
    // The steps a window exists for: 0 to kSteps - 1.
    static constexpr int kSteps = 20;

    // The scene is the level the window explains; the least form reads
    // nothing of it.
    boxTutorial(int step, TGame* scene);
    void Draw(Graphics* g) override;
    void ButtonDepress(int id) override;
    // The scene presses the second button itself at most once per window.
    void ResetAutoPress() { autoPressed = false; }

    int step;
    // The step after steps 1 and 2 is this value + 2.
    int continuation = 0;
    bool autoPressed = false;
};

} // namespace Quill
