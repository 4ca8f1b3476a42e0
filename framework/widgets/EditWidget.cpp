/*
 * Edits one line of text with a cursor, a selection, scrolling, a mask and one step of undo. Key
 * presses and typed characters pass the listener's first veto and meet in ProcessKey, which
 * changes the text, applies the length and width limits, asks the listener about the outcome and
 * then either restores the old state or keeps it for undo. The mouse moves only the cursor and the
 * selection. Positions are character indexes: the selection runs between hilitePos and cursorPos,
 * with -1 in hilitePos for none, and leftPos is the first character shown. After moving the
 * cursor, code calls FocusCursor to bring it back into view.
 */
#include "framework/widgets/EditWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/util/Clipboard.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/InputCodes.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Quill {

namespace {
// The code ProcessKey gets for a typed character.
constexpr int kKeyTyped = 100;
// Control characters as typed with Ctrl held, numbered by the letter's place in the alphabet:
// Ctrl+C gives 3 and Ctrl+V gives 22.
constexpr wchar_t kCharCopy = 3, kCharPaste = 22, kCharCut = 24, kCharUndo = 26;
constexpr int kEditBackground = 0, kEditOutline = 1, kEditText = 2, kEditHilite = 3, kEditHiliteText = 4;
// Text is drawn this far in from the left edge, and the cursor kept this
// far from the right one.
constexpr int kTextInset = 4, kRightMargin = 8;

const int kEditColors[5][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
} // namespace

EditWidget::EditWidget(int editId, EditListener* editListener) : id(editId), listener(editListener) {
    SetColors(kEditColors, 5);
}

EditWidget::~EditWidget() = default;

void EditWidget::SetAppCursor(int cursor) {
    if (widgetManager != nullptr && widgetManager->application != nullptr)
        widgetManager->application->SetCursor(cursor);
}

// Forgets the earlier check fonts. With none given, EnforceMaxPixels measures with the display
// font instead.
void EditWidget::SetFont(QuillFont* newFont, QuillFont* widthCheckFont) {
    font = newFont;
    widthCheckFonts.clear();
    if (widthCheckFont != nullptr)
        AddWidthCheckFont(widthCheckFont, -1);
}

// A width of zero or less stands for maxPixels, looked up when the limit is applied.
void EditWidget::AddWidthCheckFont(QuillFont* checkFont, int pixels) {
    widthCheckFonts.emplace_back(checkFont, pixels);
}

// Leaves the whole text selected, from 0 to the cursor at its end, so the next typed character
// replaces it. Neither the limits nor the listener's vetoes are applied to a text set this way.
void EditWidget::SetText(const std::wstring& newText, bool resetScroll) {
    text = newText;
    cursorPos = int(text.size());
    hilitePos = 0;
    if (resetScroll)
        leftPos = 0;
    else
        FocusCursor(true);
    MarkDirty();
}

// The mask has one character for each character of the text, so an index means the same in both.
// It is rebuilt when the length or the mask character changes. Word steps and word selection also
// work on this string, so they follow the mask and not the hidden words.
const std::wstring& EditWidget::GetDisplayString() {
    if (passwordChar == 0)
        return text;
    if (displayText.size() != text.size() || (!displayText.empty() && displayText[0] != passwordChar))
        displayText.assign(text.size(), passwordChar);
    return displayText;
}

// The range from 192 to 255 holds the accented Latin-1 letters.
bool EditWidget::IsPartOfWord(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_' ||
           (c >= 192 && c <= 255);
}

// Needs a font as soon as count is above 0; GetCharAt, FocusCursor and Draw test for one before
// they get here.
int EditWidget::PrefixWidth(int count) {
    const std::wstring& shown = GetDisplayString();
    count = std::clamp(count, 0, int(shown.size()));
    return count == 0 ? 0 : font->StringWidth(shown.substr(0, count));
}

// Measured from the first visible character, so it is negative for those scrolled off to the left.
// With characters 7 wide and leftPos 3, index 5 gives 14 and index 1 gives -14.
int EditWidget::OffsetOf(int index) {
    return PrefixWidth(index) - PrefixWidth(leftPos);
}

// A widget whose background is not fully opaque lets what lies behind it
// show through, so that has to be redrawn with it.
void EditWidget::MarkDirty() {
    if (GetColor(kEditBackground).alpha == 255)
        WidgetContainer::MarkDirty();
    else
        MarkDirtyFull();
}

void EditWidget::Update() {
    Widget::Update();
    if (!hasFocus)
        return;
    // The cursor changes between shown and hidden on update blinkDelay + 1: with a delay of 40, on
    // the 41st.
    if (++blinkCounter > blinkDelay) {
        MarkDirty();
        blinkCounter = 0;
        showCursor = !showCursor;
    }
}

void EditWidget::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    // A new width changes how much text fits, so the scroll position is worked out again.
    FocusCursor(false);
}

void EditWidget::GotFocus() {
    Widget::GotFocus();
    showCursor = true;
    blinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus() {
    Widget::LostFocus();
    showCursor = false;
    MarkDirty();
}

void EditWidget::KeyDown(int keyCode) {
    // Letter keys arrive again as typed characters.
    const bool letterKey = keyCode >= 65 && keyCode <= 89;
    if (!letterKey && (listener == nullptr || listener->AllowKey(id, keyCode)))
        ProcessKey(keyCode, 0);
    // The base class gets the key even when the listener refused it for editing.
    Widget::KeyDown(keyCode);
}

void EditWidget::KeyChar(wchar_t character) {
    // Copy, paste, cut and undo arrive here as control characters too, so a listener that refuses
    // those codes turns the commands off.
    if (listener == nullptr || listener->AllowChar(id, character))
        ProcessKey(kKeyTyped, character);
}

void EditWidget::MouseEnter() {
    SetAppCursor(kCursorText);
}

void EditWidget::MouseLeave() {
    SetAppCursor(kCursorArrow);
}

void EditWidget::MouseDown(int px, int py, int, int clickCount) {
    hilitePos = -1;
    cursorPos = GetCharAt(px, py);
    if (clickCount > 1) {
        wordSelecting = true;
        HiliteWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int px, int py) {
    // The selection is anchored where the press was.
    if (hilitePos == -1)
        hilitePos = cursorPos;
    cursorPos = GetCharAt(px, py);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUp(int px, int py, int, int) {
    // A drag that ended where it began has selected nothing.
    if (hilitePos == cursorPos)
        hilitePos = -1;
    if (wordSelecting) {
        // The word is chosen afresh where the button is released, replacing what a drag since the
        // double click selected. Clearing hilitePos first matters when the release is past the end
        // of the text, where HiliteWord changes nothing.
        hilitePos = -1;
        cursorPos = GetCharAt(px, py);
        wordSelecting = false;
        HiliteWord();
    }
    MarkDirty();
}

int EditWidget::GetCharAt(int px, int) {
    if (font == nullptr)
        return 0;
    const std::wstring& shown = GetDisplayString();
    int result = 0;
    for (int i = std::max(leftPos, 0); i < int(shown.size()); ++i) {
        // With characters 10 wide and no scrolling, the first limit is 5 + 4 + 1 = 10 and the
        // second 20, so px = 12 puts the cursor after the first character.
        const int w1 = OffsetOf(i), w2 = OffsetOf(i + 1);
        // Right of the character's middle (past the text inset) lands after it.
        if (px >= (w1 + w2) / 2 + kTextInset + 1)
            result = i + 1;
    }
    return result;
}

void EditWidget::HiliteWord() {
    const std::wstring& shown = GetDisplayString();
    const int length = int(shown.size());
    if (cursorPos < 0 || cursorPos >= length)
        return;
    // Widens both ends from the character at the cursor. In "one two" with the cursor at 5,
    // hilitePos goes back to 4 and cursorPos on to 6, then one further to 7, since the end of a
    // selection lies after its last character.
    hilitePos = cursorPos;
    while (hilitePos > 0 && IsPartOfWord(shown[hilitePos - 1]))
        --hilitePos;
    while (cursorPos < length - 1 && IsPartOfWord(shown[cursorPos + 1]))
        ++cursorPos;
    if (cursorPos < length)
        ++cursorPos;
}

// Scrolls until the cursor is in view, by 10 characters at a time for a big jump. With leftPos 25
// and the cursor at 12, leftPos goes to 15 and then 5.
void EditWidget::FocusCursor(bool bigJump) {
    const int step = bigJump ? 10 : 1;
    while (cursorPos < leftPos) {
        leftPos = std::max(0, leftPos - step);
        MarkDirty();
    }
    if (font == nullptr)
        return;
    const int length = int(GetDisplayString().size());
    // In a narrower field width - kRightMargin is zero or less, and even a cursor at the left
    // edge, with offset 0, would fail the test below.
    if (width >= 9) {
        while (OffsetOf(cursorPos) >= width - kRightMargin) {
            const int next = std::min(leftPos + step, length - 1);
            // A character wider than the field cannot be scrolled past.
            if (next <= leftPos)
                break;
            leftPos = next;
            MarkDirty();
        }
    }
    // Once the whole text fits, it is shown from its start again, so deleting does not leave
    // characters hidden on the left beside empty space.
    if (PrefixWidth(length) < width - kRightMargin)
        leftPos = 0;
}

// Measures the real text, not the mask. With several check fonts the cuts follow one another on
// the same text, each one shortening what the last one left.
void EditWidget::EnforceMaxPixels() {
    if (maxPixels <= 0 && widthCheckFonts.empty())
        return;
    // Characters always go from the end, wherever the cursor is.
    auto cut = [this](QuillFont* f, int limit) {
        while (!text.empty() && f->StringWidth(text) > limit)
            text.pop_back();
    };
    if (widthCheckFonts.empty()) {
        if (font != nullptr)
            cut(font, maxPixels);
        return;
    }
    for (const auto& [checkFont, pixels] : widthCheckFonts) {
        const int limit = pixels > 0 ? pixels : maxPixels;
        if (limit > 0 && checkFont != nullptr)
            cut(checkFont, limit);
    }
}

// Works in stages: note the old state, let one branch change text, cursor and selection, apply the
// limits, bring the cursor into view, then ask the listener. Branches may leave cursorPos out of
// range, such as -1 after Left at the start, because it is clamped before use further down. A
// typed character comes with kKeyTyped as keyCode; other keys come with character 0.
void EditWidget::ProcessKey(int keyCode, wchar_t character) {
    const bool shift = widgetManager != nullptr && widgetManager->IsShiftDown();
    const bool control = widgetManager != nullptr && widgetManager->IsControlDown();
    // Must come before the selection is started below, or pressing Shift by itself would set
    // hilitePos.
    if (keyCode == kKeyShiftLeft || keyCode == kKeyShiftRight || keyCode == kKeyControlLeft ||
        keyCode == kKeyControlRight)
        return;
    // Without Shift the selection is dropped at the end, unless a branch clears this flag, as
    // copy, undo and unhandled keys do.
    bool clearSelection = !shift;
    bool modified = false;
    if (shift && hilitePos == -1)
        hilitePos = cursorPos; // a selection starts at the cursor

    // This copy serves both the restore after a veto and the undo state.
    const std::wstring oldText = text;
    const int oldCursor = cursorPos, oldHilite = hilitePos;
    const bool hasSelection = oldHilite != -1;
    const int length = int(text.size());
    // Clamped so that substr and replace stay within the text. Without a selection lo comes out as
    // 0, so lo and hi may be used only after testing for one.
    const int lo = std::clamp(std::min(oldCursor, oldHilite), 0, length);
    const int hi = std::clamp(std::max(oldCursor, oldHilite), 0, length);
    // With "abcdef", the cursor at 4 and hilitePos at 1, this leaves "aef" and the cursor at 1.
    auto deleteSelection = [&] {
        text = text.substr(0, lo) + text.substr(hi);
        cursorPos = std::min(cursorPos, oldHilite);
        hilitePos = -1;
        modified = true;
    };
    auto allowChar = [this](wchar_t c) { return listener == nullptr || listener->AllowChar(id, c); };

    if (character == kCharCopy || character == kCharCut) {
        if (hasSelection && oldCursor != oldHilite) {
            // A masked text is copied masked.
            CopyTextToClipboard(GetDisplayString().substr(lo, hi - lo));
            if (character == kCharCopy)
                clearSelection = false;
            else
                deleteSelection();
        }
    } else if (character == kCharPaste) {
        const std::wstring clip = GetClipboardText();
        if (!clip.empty()) {
            std::wstring taken;
            // The field holds a single line, so "ab", a line break and "cd" paste as "ab".
            for (wchar_t c : clip) {
                if (c == L'\r' || c == L'\n')
                    break;
                // A character the font cannot show would be an invisible
                // part of the text.
                if ((font == nullptr || font->CharWidth(c) != 0) && allowChar(c))
                    taken += c;
            }
            if (hilitePos == -1) {
                text.insert(std::min(cursorPos, int(text.size())), taken);
            } else {
                text.replace(lo, hi - lo, taken);
                cursorPos = std::min(cursorPos, hilitePos);
                hilitePos = -1;
            }
            cursorPos += int(taken.size());
            modified = true;
        }
    } else if (character == kCharUndo) {
        // A second undo swaps back: it redoes.
        std::swap(text, undoText);
        std::swap(cursorPos, undoCursor);
        std::swap(hilitePos, undoHilite);
        // The flag modified stays false, so the end of the method does not overwrite the state
        // just swapped into the undo fields.
        lastModifyPos = -1;
        clearSelection = false;
    } else if (keyCode == kKeyLeft) {
        // Skips back over separators, then over the word before them: in "one two" from 7 to 4,
        // and from 4 to 0.
        if (control) {
            const std::wstring& shown = GetDisplayString();
            int pos = std::clamp(oldCursor, 0, int(shown.size()));
            while (pos > 0 && !IsPartOfWord(shown[pos - 1]))
                --pos;
            while (pos > 0 && IsPartOfWord(shown[pos - 1]))
                --pos;
            cursorPos = pos;
        } else if (!shift && hasSelection) {
            cursorPos = lo;
        } else {
            cursorPos = oldCursor - 1;
        }
    } else if (keyCode == kKeyRight) {
        // The loops stop on the last character before the next word, and the step below moves onto
        // the word. In "one two" from 0 they reach 2 and then 3, and the step makes it 4.
        if (control) {
            const std::wstring& shown = GetDisplayString();
            const int shownLength = int(shown.size());
            while (cursorPos + 1 < shownLength && IsPartOfWord(shown[cursorPos + 1]))
                ++cursorPos;
            while (cursorPos + 1 < shownLength && !IsPartOfWord(shown[cursorPos + 1]))
                ++cursorPos;
        }
        if (shift || hilitePos == -1)
            ++cursorPos;
        else
            cursorPos = std::max(cursorPos, hilitePos);
    } else if (keyCode == kKeyReturn) {
        if (!ignoreEnter && listener != nullptr)
            listener->EditWidgetText(id, text);
    } else if (keyCode == kKeyBackspace) {
        if (!text.empty()) {
            if (hasSelection && oldCursor != oldHilite) {
                deleteSelection();
            } else {
                if (oldCursor > 0 && oldCursor <= length)
                    text.erase(oldCursor - 1, 1);
                cursorPos = oldCursor - 1;
                hilitePos = -1;
                // Only the first of a run of deletions saves an undo state. Deleting back from 8
                // sets lastModifyPos to 6; the next one, from 7, matches 6 + 1 and joins the run,
                // so one undo restores both.
                modified = oldCursor != lastModifyPos + 1;
                lastModifyPos = oldCursor - 2;
            }
        }
    } else if (keyCode == kKeyEnd) {
        cursorPos = length;
    } else if (keyCode == kKeyHome) {
        cursorPos = 0;
    } else if (keyCode == kKeyDelete) {
        if (!text.empty()) {
            if (hasSelection && oldCursor != oldHilite) {
                deleteSelection();
            } else {
                if (cursorPos >= 0 && cursorPos < length)
                    text.erase(cursorPos, 1);
                // The cursor stays put while characters are deleted ahead of it, so repeated
                // presses find the same position and share one undo state.
                modified = cursorPos != lastModifyPos;
                lastModifyPos = cursorPos;
            }
        }
    } else {
        const bool typed = character >= 32 && character <= 255 &&
                           (font == nullptr || font->StringWidth(std::wstring(1, character)) > 0) &&
                           allowChar(character);
        if (typed) {
            // Shift held for a capital letter has just set hilitePos to the cursor, and such an
            // empty selection counts as none.
            if (hilitePos == -1 || hilitePos == cursorPos) {
                text.insert(std::clamp(cursorPos, 0, length), 1, character);
                // Typing in sequence makes one undo step. A character typed at 5 sets
                // lastModifyPos to 5, and the next, at 6, is taken as a continuation.
                modified = cursorPos != lastModifyPos + 1;
                lastModifyPos = cursorPos;
            } else {
                text.replace(lo, hi - lo, 1, character);
                cursorPos = std::min(cursorPos, hilitePos);
                modified = true;
            }
            ++cursorPos;
            hilitePos = -1;
            // Scrolls by single characters while typing; otherwise the call with bigJump further
            // down would move the view by ten.
            FocusCursor(false);
        } else {
            clearSelection = false;
        }
    }

    // A limit of -1 means none. The excess goes from the end, so with maxChars 3, typing x at the
    // start of "abc" gives "xab".
    if (maxChars != -1 && int(text.size()) > maxChars)
        text.resize(std::max(maxChars, 0));
    EnforceMaxPixels();
    const int newLength = int(text.size());
    // Has to follow both limits, since either may have cut the text to before the cursor.
    cursorPos = std::clamp(cursorPos, 0, newLength);
    if (hilitePos != -1)
        hilitePos = std::clamp(hilitePos, 0, newLength);
    if (cursorPos != oldCursor) {
        // A moved cursor shows at once.
        blinkCounter = 0;
        showCursor = true;
    }
    FocusCursor(true);
    if (clearSelection || hilitePos == cursorPos)
        hilitePos = -1;
    // Asked after the limits, so the listener judges the text as it would be kept. It is also
    // asked after keys that only move the cursor, and a refusal then takes the move back.
    if (listener != nullptr && !listener->AllowText(id, text)) {
        text = oldText;
        cursorPos = oldCursor;
        hilitePos = oldHilite;
    } else if (modified) {
        undoText = oldText;
        undoCursor = oldCursor;
        undoHilite = oldHilite;
    }
    MarkDirty();
}

// Paints in layers: background, selection bar or cursor, the whole visible text, the selected part
// again in its own colour, and the outline on top.
void EditWidget::Draw(Graphics* g) {
    if (font == nullptr)
        return;
    const std::wstring& shown = GetDisplayString();
    g->SetFont(font);
    g->SetColor(GetColor(kEditBackground));
    g->FillRect(0, 0, width, height);

    // Clamping cuts the bar off at the field's edges when one end of the selection is scrolled out
    // of view.
    const int cursorX = std::clamp(OffsetOf(cursorPos), 0, std::max(0, width - kRightMargin));
    int hiliteX = cursorX;
    if (hilitePos != -1 && hilitePos != cursorPos)
        hiliteX = std::clamp(OffsetOf(hilitePos), 0, std::max(0, width - kRightMargin));

    // The selection bar; with nothing selected, the 2-pixel cursor.
    int barX = std::min(cursorX, hiliteX) + kTextInset;
    int barWidth = std::abs(cursorX - hiliteX);
    if (showCursor) {
        // The cursor is 2 extra pixels on its own end of the bar. With the cursor at 30 and the
        // other end at 50, the bar goes from x = 34, 20 wide, to x = 32, 22 wide; with the ends
        // exchanged it grows to the right.
        barWidth += 2;
        if (cursorX < hiliteX)
            barX -= 2;
    }
    if (barWidth > 0) {
        g->SetColor(GetColor(kEditHilite));
        g->FillRect(barX, 0, barWidth, height);
    }

    const int textY = height / 2 - font->GetHeight() / 2;
    const int first = std::clamp(leftPos, 0, int(shown.size()));
    g->SetColor(GetColor(kEditText));
    g->DrawStringClipped(shown.substr(first), kTextInset, textY);

    if (hilitePos >= 0) {
        // Selected characters left of the view are left out, so that the text starts where the bar
        // does. With leftPos 5, hilitePos 2 and the cursor at 9, characters 5 to 8 are drawn
        // again.
        const int m = std::max(hilitePos, leftPos);
        const int start = std::clamp(std::min(cursorPos, m), 0, int(shown.size()));
        const int count = std::abs(cursorPos - m);
        g->SetColor(GetColor(kEditHiliteText));
        g->DrawStringClipped(shown.substr(start, count), std::min(cursorX, hiliteX) + kTextInset, textY);
    }

    g->SetColor(GetColor(kEditOutline));
    g->DrawRect(0, 0, width - 1, height - 1);
}

} // namespace Quill
