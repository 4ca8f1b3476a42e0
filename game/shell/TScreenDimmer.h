#pragma once

#include "framework/graphics/Color.h"

#include <cstdint>

namespace Quill {

class Graphics;

// Darkens the whole screen behind a modal window: the colour fades in to a
// maximum alpha and holds there, then fades out when the window is answered.
// Its owner calls Update from its update, Draw first in its draw,
// StartFadeOut when the window is answered, and removes the window once the
// fade-out has ended (state kFadedOut). Main thread only.
class TScreenDimmer {
public:
    enum State { kFadingIn = 0, kFadingOut = 1, kFadedOut = 2 };

    TScreenDimmer(const Color& colour, int32_t step, int32_t maximum);

    // One fade step on every fifth update of the widget manager.
    void Update();
    // The colour over the whole screen and a margin beside it, one step
    // ahead of the alpha.
    void Draw(Graphics* g) const;
    void StartFadeOut() { state = kFadingOut; }
    // Not while fading out.
    bool CanClose() const { return state != kFadingOut; }

    Color colour;
    int32_t state = kFadingIn;
    int32_t step;
    int32_t alpha = 0;
    int32_t maximum;
};

} // namespace Quill
