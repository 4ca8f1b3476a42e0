/*
 * Paints a simple screen from back to front: background, trim, panel, and then the two texts if
 * both fonts are there.
 */
#include "game/shell/ScreenCard.h"

#include "framework/graphics/Graphics.h"
#include "game/shell/BoundResources.h"

namespace Quill {

namespace {

const Color kPanel(0x5A, 0x3B, 0x27), kTrim(0xF4, 0xB6, 0x3A);
constexpr int kBandHeight = 110, kTrimHeight = 3;

} // namespace

void DrawScreenCard(Graphics* g, int width, int height, const Color& background, const std::wstring& title,
                    const std::wstring& hint) {
    g->SetColor(background);
    g->FillRect(0, 0, width, height);
    const int top = (height - kBandHeight) / 2;
    g->SetColor(kTrim);
    // The panel drawn next covers all but 3 units of trim above and below: at height 600 the trim
    // spans 242 to 358, the panel 245 to 355.
    g->FillRect(0, top - kTrimHeight, width, kBandHeight + 2 * kTrimHeight);
    g->SetColor(kPanel);
    g->FillRect(0, top, width, kBandHeight);
    if (!FONT_ARIAL_20 || !FONT_ARIAL_12)
        return;
    g->SetColor(Color::White);
    g->SetFont(FONT_ARIAL_20);
    g->WriteString(title, 0, top + 30, width, 0);
    g->SetFont(FONT_ARIAL_12);
    g->WriteString(hint, 0, top + 75, width, 0);
}

} // namespace Quill
