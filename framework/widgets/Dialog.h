#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace Quill {

class DialogButton;
class QuillImage;

// What a dialog tells its owner about its buttons (ids 1000 and 1001).
class DialogListener {
public:
    virtual void DialogButtonPress(int, int /*buttonId*/) {}
    virtual void DialogButtonDepress(int, int /*buttonId*/) {}

protected:
    ~DialogListener() = default;
};

// The framework's message box: a header line, word-wrapped body lines, a
// footer line and up to two buttons, in a frame drawn from an image or from
// plain rectangles. It can be dragged about the screen, never hanging out
// of it by more than 8 pixels. The widget manager registers dialogs by id,
// sizes one that has no width yet from GetPreferredHeight, and makes a
// modal one the base of modal input.
//
// The buttons are the dialog's siblings in the manager, not its children,
// so that they take input on their own; the dialog owns them and places
// them in the manager's coordinates. Colour table: 0 header, 1 lines,
// 2 footer, 3 button label, 4 button label under the mouse, 5 plain frame
// fill, 6 plain frame outline.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int kButton1Id = 1000, kButton2Id = 1001;
    static constexpr int kNoResult = INT_MAX;
    static constexpr int kColorCount = 7;

    // The colours every new dialog starts with. A dialog made without a
    // button image turns the button label entries black here, for every
    // dialog made after it.
    static std::array<Color, kColorCount> sharedColors;

    DialogListener* dialogListener = nullptr; // set by the owner
    QuillImage* componentImage = nullptr;     // the frame; null: plain rectangles
    std::unique_ptr<DialogButton> button1, button2;
    std::wstring header, footer, lines;
    int buttonMode = 0; // 1 YES/NO, 2 OK/CANCEL, 3 one button labelled with the footer
    int linesJustify = 0;
    int linesSpacing = 0; // added to the lines font's line spacing
    int buttonHeight = 24;
    Rect backgroundInsets{0, 0, 0, 0}; // read as left, top, right, bottom
    Rect contentInsets{24, 24, 24, 24};
    int headerSpacing = 10;
    bool dragging = false;
    int dragX = 0, dragY = 0; // the grab point, local
    uint32_t id;
    bool isModal = false;
    int result = kNoResult;
    int buttonGap = 8;
    int buttonSideInset = 0;

    // A dialog without texts or buttons, with a plain frame.
    explicit Dialog(uint32_t dialogId);
    Dialog(QuillImage* image, QuillImage* buttonImage, uint32_t dialogId, bool modal, const std::wstring& headerText,
           const std::wstring& linesText, const std::wstring& footerText, int mode);
    ~Dialog() override;

    using ButtonListener::ButtonPress;
    using Widget::MouseDown;
    using Widget::MouseUp;
    using Widget::Resize;
    using Widget::SetColor;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void OrderInManagerChanged() override;
    void Update() override;
    // Redrawn every frame.
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void SetColor(int index, const Color& color) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void MouseDown(int px, int py, int clickCount) override;
    void MouseUp(int px, int py, int clickCount) override;
    void MouseDrag(int px, int py) override;

    void ButtonPress(int buttonId) override;
    // Without a listener the release closes the dialog.
    void ButtonDepress(int buttonId) override;

    virtual void SetButtonFont(QuillFont* font);
    // Lets go of what the handle held (deleting a font the handle owns, or
    // dropping one count of a shared one) and then uses the font given,
    // outside the font manager's counting: the caller keeps it alive.
    virtual void SetHeaderFont(QuillFont* font);
    virtual void SetHeaderFont(const SharedItemRef<QuillFont>& font);
    virtual void SetLinesFont(QuillFont* font);
    virtual void SetLinesFont(const SharedItemRef<QuillFont>& font);
    // The height the dialog needs at that width.
    virtual int GetPreferredHeight(int atWidth);
    virtual bool IsModal() { return isModal; }
    // The button released (1000 or 1001) once a listener heard it;
    // kNoResult before.
    virtual int WaitForResult(int unused = 0);

    QuillFont* GetHeaderFont() const { return m_headerFontRef ? m_headerFontRef.Get() : m_headerFont; }
    QuillFont* GetLinesFont() const { return m_linesFontRef ? m_linesFontRef.Get() : m_linesFont; }

    // Fonts still unset become "arial.ttf" from the system fonts folder, 14
    // points for the header and 12 for the lines.
    void EnsureFonts();

private:
    void LayoutButtons();
    void SetAppCursor(int cursor);

    SharedItemRef<QuillFont> m_headerFontRef, m_linesFontRef;
    QuillFont* m_headerFont = nullptr; // plain pointers, not owned
    QuillFont* m_linesFont = nullptr;
};

} // namespace Quill
