#pragma once

#include "framework/widgets/Widget.h"

#include <string>
#include <utility>
#include <vector>

namespace Quill {

class EditListener;
class QuillFont;

// The framework's single-line text entry. It takes the focus when clicked,
// blinks a cursor, scrolls its text sideways, edits with the arrow, home,
// end, backspace and delete keys and with control+c, x, v and z, selects by
// shift, by dragging and by words on a double click, can mask its text with
// a password character, and limits the text by characters and by pixel
// width. Nothing is drawn or measured without a font.
//
// Colour table: 0 background, 1 outline, 2 text, 3 selection and cursor,
// 4 selected text. Font and listener are not owned. Main thread only.
class EditWidget : public Widget {
public:
    int id;
    std::wstring text;
    std::wstring displayText; // the masked text, rebuilt on demand
    QuillFont* font = nullptr;
    // Fonts the text must fit in, each with its own pixel limit (0 or less:
    // maxPixels).
    std::vector<std::pair<QuillFont*, int>> widthCheckFonts;
    EditListener* listener;
    bool showCursor = false; // the blink phase
    bool wordSelecting = false;
    int cursorPos = 0;
    int hilitePos = -1; // the other end of the selection; -1: none
    int blinkCounter = 0;
    int blinkDelay = 40;
    int leftPos = 0; // first character shown
    int maxChars = -1;
    int maxPixels = -1; // 0 or less: unlimited
    wchar_t passwordChar = 0;
    std::wstring undoText;
    int undoCursor = 0;
    int undoHilite = 0;
    // Where the last character was typed or deleted: edits at successive
    // places make one undo step.
    int lastModifyPos = 0;
    bool ignoreEnter = false;

    EditWidget(int editId, EditListener* editListener);
    ~EditWidget() override;

    using Widget::MouseDown;
    using Widget::MouseUp;
    using Widget::Resize;
    using WidgetContainer::MarkDirty;

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    bool WantsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t character) override;
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int px, int py, int button, int clickCount) override;
    void MouseUp(int px, int py, int button, int clickCount) override;
    void MouseDrag(int px, int py) override;

    // Key presses come as (engine key code, 0), typed characters as
    // (100, character).
    virtual void ProcessKey(int keyCode, wchar_t character);
    virtual void HiliteWord();
    virtual void SetFont(QuillFont* newFont, QuillFont* widthCheckFont = nullptr);
    // Selects the whole new text, so the next character typed replaces it.
    virtual void SetText(const std::wstring& newText, bool resetScroll = true);
    virtual bool IsPartOfWord(wchar_t c);
    // The character index for a local x.
    virtual int GetCharAt(int px, int py);
    // Scrolls the cursor into view, by 10 characters at a time when bigJump.
    virtual void FocusCursor(bool bigJump);

    void AddWidthCheckFont(QuillFont* checkFont, int pixels = -1);
    // The text, or the password character repeated as often.
    const std::wstring& GetDisplayString();

private:
    void EnforceMaxPixels();
    // Width of the first count characters of the display string.
    int PrefixWidth(int count);
    // Cursor x of a character index, relative to the shown text.
    int OffsetOf(int index);
    void SetAppCursor(int cursor);
};

} // namespace Quill
