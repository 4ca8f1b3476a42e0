#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ButtonWidget.h"

#include <string>

namespace Quill {

// A text button drawn as its label centred in the box and underlined, in
// one colour, or another while the mouse is over it. Presses and releases
// reach the listener as from any button; a link given an address also
// opens it in the user's browser when released over.
class HyperlinkWidget : public ButtonWidget {
public:
    Color color{255, 255, 255};
    Color overColor{255, 255, 255};
    int underlineSize = 1;   // rows of the underline
    int underlineOffset = 3; // kept for callers that set it; the underline sits right under the ascent
    // An http or https address; empty for a link that only reports.
    std::string url;

    HyperlinkWidget(int linkId, ButtonListener* linkListener);
    ~HyperlinkWidget() override;

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    using ButtonWidget::MouseUp;
    void MouseUp(int px, int py, int button, int clickCount) override;
};

} // namespace Quill
