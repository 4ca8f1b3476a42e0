#include "framework/widgets/HyperlinkWidget.h"

#include "framework/graphics/Graphics.h"

namespace Quill {

HyperlinkWidget::HyperlinkWidget(int linkId, ButtonListener* linkListener) : ButtonWidget(linkId, linkListener) {
    showHandCursor = true;
}

HyperlinkWidget::~HyperlinkWidget() = default;

void HyperlinkWidget::Draw(Graphics* g) {
    if (font == nullptr)
        return;
    const int w = font->StringWidth(label);
    const int ascent = font->GetAscent();
    const int lx = (width - w) / 2;
    const int ly = height / 2 - ascent / 2;
    g->SetFont(font);
    g->SetColor(isOver ? overColor : color);
    g->DrawString(label, lx, ly);
    for (int i = 0; i < underlineSize; ++i)
        g->FillRect(lx, ly + ascent + i, w, 1);
}

// The colour change shows over whatever lies behind the link.
void HyperlinkWidget::MouseEnter() {
    ButtonWidget::MouseEnter();
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave() {
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}

} // namespace Quill
