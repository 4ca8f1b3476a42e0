/*
 * Builds a message box, sizes it, paints its frame and texts, and lets the mouse drag it about.
 * The constructor makes the buttons from the mode, and the manager callbacks keep them in the same
 * manager as the dialog and in front of it. Resize places them again from the new bounds. Their
 * presses and releases come back through ButtonPress and ButtonDepress, which pass them to the
 * listener or, without one, have the manager close the dialog. GetPreferredHeight and Draw step
 * through the same header, lines and footer with the same fonts, so a change to one layout needs
 * the matching change in the other.
 */
#include "framework/widgets/Dialog.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/InputCodes.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Quill {

namespace {
constexpr int kColorHeader = 0, kColorLines = 1, kColorFooter = 2, kColorButtonLabel = 3, kColorButtonOver = 4,
              kColorFrameFill = 5, kColorFrameOutline = 6;
// How far a dragged dialog may hang out of the screen on each side.
constexpr int kDragOverhang = 8;
constexpr int kFooterGap = 8, kButtonGap = 8;
constexpr int kHeaderPoints = 14, kLinesPoints = 12;

// A shared font handle for the default face at a size; the variant keeps
// the two sizes apart in the font cache.
SharedItemRef<QuillFont> DefaultFont(int points) {
    WidgetHost* host = GetWidgetHost();
    FontManager* fonts = host != nullptr ? host->GetFontManager() : nullptr;
    // An empty handle leaves the font unset, so the next EnsureFonts call tries again, and logs
    // again if it still fails.
    if (fonts == nullptr) {
        KMiscTools::log("Quill::Dialog::EnsureFonts: WARNING : no font manager for the default font.");
        return {};
    }
    SharedItemRef<QuillFont> font =
        fonts->GetSharedFont(GetWindowsFontsFolder() + L"arial.ttf", std::to_wstring(points));
    if (font)
        font->SetPointSize(points);
    else
        KMiscTools::log("Quill::Dialog::EnsureFonts: WARNING : default font could not be loaded.");
    return font;
}
} // namespace

std::array<Color, Dialog::kColorCount> Dialog::sharedColors = {
    Color(255, 255, 255), Color(255, 255, 0), Color(255, 255, 255), Color(255, 255, 255),
    Color(255, 255, 255), Color(80, 80, 80),  Color(255, 255, 255),
};

Dialog::Dialog(uint32_t dialogId) : Dialog(nullptr, nullptr, dialogId, false, L"", L"", L"", 0) {}

// Modes 1 to 3 make buttons; with another value button1 and button2 stay null, which is why the
// other methods test them before use. In mode 3 the footer text becomes the button's label, so
// Draw and GetPreferredHeight leave the footer out.
Dialog::Dialog(QuillImage* image, QuillImage* buttonImage, uint32_t dialogId, bool modal,
               const std::wstring& headerText, const std::wstring& linesText, const std::wstring& footerText, int mode)
    : componentImage(image), header(headerText), footer(footerText), lines(linesText), buttonMode(mode),
      buttonHeight(buttonImage != nullptr ? buttonImage->GetHeight() : 24), id(dialogId), isModal(modal) {
    auto makeButton = [this, buttonImage](int buttonId, const std::wstring& label) {
        auto button = std::make_unique<DialogButton>(buttonImage, buttonId, this);
        button->label = label;
        return button;
    };
    if (mode == 1) {
        button1 = makeButton(kButton1Id, kDialogYes);
        button2 = makeButton(kButton2Id, kDialogNo);
    } else if (mode == 2) {
        button1 = makeButton(kButton1Id, kDialogOk);
        button2 = makeButton(kButton2Id, kDialogCancel);
    } else if (mode == 3) {
        button1 = makeButton(kButton1Id, footer);
    }
    priority = 1;
    // The frame has a shadow and the image may have rounded or shaded
    // edges: redrawing the dialog redraws what lies beneath it.
    seeThrough = true;
    hasTransparentParts = true;
    if (buttonImage == nullptr) {
        // Plain buttons are light: their labels go black, from now on for
        // every dialog.
        sharedColors[kColorButtonLabel] = Color(0, 0, 0);
        sharedColors[kColorButtonOver] = Color(0, 0, 0);
    }
    // This has to follow the making of the buttons, because SetColor hands the label colours on to
    // those that exist. During construction the call reaches Dialog's own SetColor, not an
    // override in a derived class.
    for (int i = 0; i < kColorCount; ++i)
        SetColor(i, sharedColors[i]);
}

// The unique_ptr members delete the buttons only after this body has run, so a parent is not left
// holding a deleted widget.
Dialog::~Dialog() {
    // Buttons still in a tree leave it before they go.
    for (auto* button : {button1.get(), button2.get()})
        if (button != nullptr && button->parent != nullptr)
            button->parent->RemoveWidget(button);
}

void Dialog::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    for (auto* button : {button1.get(), button2.get()})
        if (button != nullptr)
            manager->AddWidget(button);
}

// The buttons leave with the dialog but stay owned by it, so adding the dialog to a manager again
// brings them back.
void Dialog::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    for (auto* button : {button1.get(), button2.get()})
        if (button != nullptr)
            manager->RemoveWidget(button);
}

// As siblings, the buttons do not move with the dialog in the manager's order. They are put in
// front of it again here, or its frame could cover them.
void Dialog::OrderInManagerChanged() {
    Widget::OrderInManagerChanged();
    if (widgetManager == nullptr)
        return;
    for (auto* button : {button2.get(), button1.get()})
        if (button != nullptr)
            widgetManager->PutInfront(button, this);
}

void Dialog::Update() {
    Widget::Update();
}

void Dialog::UpdateF(float) {
    MarkDirty();
}

void Dialog::SetColor(int index, const Color& color) {
    Widget::SetColor(index, color);
    // Maps the dialog's colour table to that of the buttons: entry 3 becomes their colour 0 and
    // entry 4 their colour 1. Other entries stop here.
    const int buttonIndex = index == kColorButtonLabel ? 0 : index == kColorButtonOver ? 1 : -1;
    if (buttonIndex < 0)
        return;
    for (auto* button : {button1.get(), button2.get()})
        if (button != nullptr)
            button->SetColor(buttonIndex, color);
}

void Dialog::SetButtonFont(QuillFont* font) {
    for (auto* button : {button1.get(), button2.get()})
        if (button != nullptr)
            button->SetFont(font);
}

void Dialog::SetHeaderFont(QuillFont* font) {
    // GetHeaderFont prefers the handle to the plain pointer, so a handle left in place would hide
    // the font given here.
    m_headerFontRef.Reset();
    m_headerFont = font;
}

void Dialog::SetLinesFont(QuillFont* font) {
    m_linesFontRef.Reset();
    m_linesFont = font;
}

void Dialog::SetHeaderFont(const SharedItemRef<QuillFont>& font) {
    m_headerFontRef = font;
    // With the plain pointer cleared, an empty handle means no font at all, and EnsureFonts then
    // loads the default.
    m_headerFont = nullptr;
}

void Dialog::SetLinesFont(const SharedItemRef<QuillFont>& font) {
    m_linesFontRef = font;
    m_linesFont = nullptr;
}

// Runs at the start of both GetPreferredHeight and Draw, so a font the owner sets before then is
// kept and the default is not loaded.
void Dialog::EnsureFonts() {
    if (GetHeaderFont() == nullptr)
        SetHeaderFont(DefaultFont(kHeaderPoints));
    if (GetLinesFont() == nullptr)
        SetLinesFont(DefaultFont(kLinesPoints));
}

// Does not block: it hands back result as it stands at the moment of the call.
int Dialog::WaitForResult(int) {
    return result;
}

void Dialog::ButtonPress(int buttonId) {
    if (dialogListener != nullptr && (buttonId == kButton1Id || buttonId == kButton2Id))
        dialogListener->DialogButtonPress(int(id), buttonId);
}

void Dialog::ButtonDepress(int buttonId) {
    if (dialogListener != nullptr && (buttonId == kButton1Id || buttonId == kButton2Id)) {
        // Stored before the call, so a listener that asks WaitForResult from inside it gets this
        // button. The dialog stays open here; closing it is left to the listener. Nothing of the
        // dialog is touched after the call returns.
        result = buttonId;
        dialogListener->DialogButtonDepress(int(id), buttonId);
        return;
    }
    // Nobody to answer to: the dialog closes, and goes at the end of the
    // main-loop pass.
    if (widgetManager != nullptr)
        widgetManager->KillDialog(id);
}

void Dialog::Resize(int newX, int newY, int newWidth, int newHeight) {
    // The base call comes first because LayoutButtons reads the new x, y, width and height.
    Widget::Resize(newX, newY, newWidth, newHeight);
    LayoutButtons();
}

// In the manager's coordinates, since the buttons are the dialog's siblings.
void Dialog::LayoutButtons() {
    const Rect& bg = backgroundInsets;
    const Rect& ct = contentInsets;
    // With the default insets of 24 and no background insets, a dialog 300 wide and 200 high has
    // inner = 252, and 24-pixel buttons get top = y + 152. Two buttons with a gap of 8 are (252 -
    // 8) / 2 = 122 wide, at x + 24 and x + 154, and the second ends 24 pixels short of the right
    // edge. One button alone takes the whole 252.
    const int left = x + bg.x + ct.x;
    const int top = y + height - ct.height - bg.height - buttonHeight;
    const int inner = width - ct.width - bg.width - bg.x - ct.x;
    if (button1 != nullptr && button2 != nullptr) {
        const int w = (inner - 2 * buttonSideInset - buttonGap) / 2;
        button1->Resize(left + buttonSideInset, top, w, buttonHeight);
        button2->Resize(button1->x + w + buttonGap, top, w, buttonHeight);
    } else if (button1 != nullptr) {
        button1->Resize(left, top, inner, buttonHeight);
    }
}

// Adds up insets, texts, gaps and buttons; the flag anything puts a gap above the buttons only
// when some text precedes them. A 30-pixel body with 24-pixel buttons and the default insets needs
// 48 + 30 + 8 + 24 + 8 = 118.
int Dialog::GetPreferredHeight(int atWidth) {
    EnsureFonts();
    const Rect& bg = backgroundInsets;
    const Rect& ct = contentInsets;
    QuillFont* headerFont = GetHeaderFont();
    QuillFont* linesFont = GetLinesFont();
    int h = ct.height + ct.y + bg.height + bg.y;
    bool anything = false;
    if (!header.empty() && headerFont != nullptr) {
        h += headerFont->GetHeight() - headerFont->GetLeading();
        anything = true;
    }
    if (!lines.empty() && linesFont != nullptr) {
        if (!header.empty())
            h += headerSpacing;
        // A context on no target measures without drawing.
        Graphics measure;
        measure.SetFont(linesFont);
        // The width has to equal that of the box in Draw, or the text would wrap into a different
        // number of lines than was measured here.
        h += measure.GetWordWrappedHeight(lines, atWidth - ct.width - ct.x - bg.width - bg.x - 4,
                                          linesFont->GetLineSpacing() + linesSpacing, linesJustify);
        anything = true;
    }
    if (!footer.empty() && buttonMode != 3) {
        if (anything)
            h += kFooterGap;
        h += headerFont != nullptr ? headerFont->GetLineSpacing() : 0;
        anything = true;
    }
    if (button1 != nullptr || button2 != nullptr)
        h += (anything ? kButtonGap : 0) + buttonHeight + kButtonGap;
    return h;
}

// Paints the frame first and the texts over it, with ty moving down past each text that is drawn.
// The buttons are not painted here, since they are widgets of their own in the manager.
void Dialog::Draw(Graphics* g) {
    EnsureFonts();
    const Rect& bg = backgroundInsets;
    const Rect& ct = contentInsets;
    const int w = width, h = height;
    if (componentImage != nullptr) {
        g->DrawImage(componentImage, bg.x, bg.y, w - bg.width - bg.x, h - bg.height - bg.y);
    } else {
        g->SetColor(GetColor(kColorFrameOutline));
        g->DrawRect(12, 12, w - 25, h - 25);
        g->SetColor(GetColor(kColorFrameFill));
        g->FillRect(13, 13, w - 26, h - 26);
        g->SetColor(Color(0, 0, 0, 128)); // the shadow, right and bottom
        // This strip ends at h - 12, where the bottom one begins, so the two half-transparent
        // parts do not overlap and darken the corner.
        g->FillRect(w - 12, 24, 12, h - 36);
        g->FillRect(24, h - 12, w - 24, 12);
    }

    QuillFont* headerFont = GetHeaderFont();
    QuillFont* linesFont = GetLinesFont();
    int ty = ct.y + bg.y;
    if (!header.empty() && headerFont != nullptr) {
        g->SetFont(headerFont);
        g->SetColor(GetColor(kColorHeader));
        g->WriteString(header, 0, ty, w, 0);
        ty += headerFont->GetHeight() + headerSpacing;
    }
    if (linesFont != nullptr) {
        g->SetFont(linesFont);
        g->SetColor(GetColor(kColorLines));
        // The text box starts 2 pixels inside the insets and is 4 narrower, which leaves 2 pixels
        // free on both sides.
        const Rect box(bg.x + ct.x + 2, ty, w - ct.width - bg.width - bg.x - ct.x - 4, 0);
        ty += g->WriteWordWrapped(box, lines, linesFont->GetLineSpacing() + linesSpacing, linesJustify);
    }
    if (!footer.empty() && buttonMode != 3 && headerFont != nullptr) {
        ty += kFooterGap + headerFont->GetLineSpacing();
        g->SetFont(headerFont);
        g->SetColor(GetColor(kColorFooter));
        g->WriteString(footer, 0, ty, w, 0);
    }
}

void Dialog::SetAppCursor(int cursor) {
    if (widgetManager != nullptr && widgetManager->application != nullptr)
        widgetManager->application->SetCursor(cursor);
}

void Dialog::MouseDown(int px, int py, int clickCount) {
    // Only a single press starts a drag. The grab point is kept in the dialog's own coordinates,
    // as px and py are.
    if (clickCount == 1) {
        SetAppCursor(kCursorDrag);
        dragging = true;
        dragX = px;
        dragY = py;
    }
    Widget::MouseDown(px, py, clickCount);
}

void Dialog::MouseDrag(int px, int py) {
    if (!dragging)
        return;
    // The mouse is at x + px in the manager's coordinates, and the dialog goes where the grab
    // point lies under it. With x = 100, dragX = 30 and px = 35, newX is 105.
    int newX = x - dragX + px;
    int newY = y - dragY + py;
    if (widgetManager != nullptr) {
        // A dialog 300 wide in a manager 800 wide may have newX from -8 to 508.
        if (newX < -kDragOverhang)
            newX = -kDragOverhang;
        else if (newX + width > widgetManager->width + kDragOverhang)
            newX = widgetManager->width - width + kDragOverhang;
        if (newY < -kDragOverhang)
            newY = -kDragOverhang;
        else if (newY + height > widgetManager->height + kDragOverhang)
            newY = widgetManager->height - height + kDragOverhang;
    }
    // The grab point follows the mouse into the moved dialog, but stays
    // inside it by the overhang, so a mouse dragged past the screen's edge
    // has to come back before the dialog moves again.
    dragX = std::max(kDragOverhang, std::min(x - newX + px, width - kDragOverhang - 1));
    dragY = std::max(kDragOverhang, std::min(y - newY + py, height - kDragOverhang - 1));
    // The move comes last, because the new grab point is worked out from the old x and y.
    Move(newX, newY);
}

void Dialog::MouseUp(int px, int py, int clickCount) {
    if (dragging) {
        SetAppCursor(kCursorArrow);
        dragging = false;
    }
    Widget::MouseUp(px, py, clickCount);
}

} // namespace Quill
