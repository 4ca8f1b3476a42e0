/*
 * Moves an alpha value up to its maximum or down to 0 in fixed steps, and fills the screen with
 * the colour at that alpha plus one step. Update changes the alpha and the state, while Draw only
 * reads; a fade-out starts from whatever alpha was reached.
 */
#include "game/shell/TScreenDimmer.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr uint32_t kUpdatesPerStep = 5;
// Wider than the screen, so a window shaking sideways never shows an edge.
constexpr int kMargin = 100;

} // namespace

TScreenDimmer::TScreenDimmer(const Color& c, int32_t fadeStep, int32_t maximumAlpha)
    : colour(c), step(fadeStep), maximum(maximumAlpha) {}

void TScreenDimmer::Update() {
    QuillAppBase* app = GetApp();
    WidgetManager* manager = app ? app->GetWidgetManager() : nullptr;
    if (!manager || manager->updateCount % kUpdatesPerStep != 0)
        return;
    switch (state) {
    case kFadingIn:
        alpha = std::min(alpha + step, maximum);
        break;
    case kFadingOut:
        alpha -= step;
        if (alpha <= 0) {
            alpha = 0;
            state = kFadedOut;
        }
        break;
    default:
        break;
    }
}

void TScreenDimmer::Draw(Graphics* g) const {
    QuillAppBase* app = GetApp();
    const int width = app ? app->GetWidth() : 800, height = app ? app->GetHeight() : 600;
    // With step 15 and alpha 120 this draws at 135: only the 255 limit applies here, not the
    // maximum.
    g->SetColor(Color(colour.red, colour.green, colour.blue, std::min(alpha + step, 255)));
    g->FillRect(-kMargin, 0, width + 2 * kMargin, height);
}

} // namespace Quill
