#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ButtonWidget.h"

namespace Quill {

// A text button drawn as its label centred in the box and underlined, in
// one colour, or another while the mouse is over it. Presses and releases
// reach the listener as from any button.
class HyperlinkWidget : public ButtonWidget {
public:
    Color color{255, 255, 255};
    Color overColor{255, 255, 255};
    int underlineSize = 1;   // rows of the underline
    int underlineOffset = 3; // kept for callers that set it; the underline sits right under the ascent

    HyperlinkWidget(int linkId, ButtonListener* linkListener);
    ~HyperlinkWidget() override;

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
};

} // namespace Quill
