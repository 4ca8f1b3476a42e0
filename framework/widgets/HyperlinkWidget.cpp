/*
 * Centres and underlines a label, asks for a repaint when the mouse enters or leaves, and opens
 * the link's address on release. The button base handles each mouse event first; this code reads
 * isOver for the colour and for the decision to open.
 */
#include "framework/widgets/HyperlinkWidget.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/system/LinkOpener.h"

namespace Quill {

HyperlinkWidget::HyperlinkWidget(int linkId, ButtonListener* linkListener) : ButtonWidget(linkId, linkListener) {
    showHandCursor = true;
}

HyperlinkWidget::~HyperlinkWidget() = default;

void HyperlinkWidget::Draw(Graphics* g) {
    if (font == nullptr)
        return;
    // The text is centred by its width and the font's ascent: a label 60 wide in a box 100 wide
    // starts at x 20. An underlineSize of 2 fills the rows at ly + ascent and the one below; 0
    // draws no underline.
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

// A release away from the link, or while the application is in the
// background, opens nothing, as it reports nothing.
void HyperlinkWidget::MouseUp(int px, int py, int button, int clickCount) {
    // Read before the base handler runs, so nothing that handler or the listener changes can alter
    // the decision.
    const bool released = isOver && widgetManager != nullptr && widgetManager->appHasFocus;
    ButtonWidget::MouseUp(px, py, button, clickCount);
    if (!released || url.empty())
        return;
    const plat::LinkStatus status = plat::openLink(url);
    if (status == plat::LinkStatus::Refused)
        KMiscTools::log("Quill::HyperlinkWidget::MouseUp: WARNING : not an http or https address: %s", url.c_str());
    else if (status != plat::LinkStatus::Opened)
        KMiscTools::log("Quill::HyperlinkWidget::MouseUp: WARNING : could not open %s (status %d)", url.c_str(),
                        int(status));
}

} // namespace Quill
