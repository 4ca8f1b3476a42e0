/*
 * Keeps rows of text with a parallel vector of colours, and passes every change of rows, highlight
 * or selection through ForEachInGroup so that linked columns stay in step. MouseMove turns a y
 * into a line index and stores it as the highlight, MouseDown reports that stored index to the
 * listener, and the owner answers with SetSelect. Resize derives pageSize, ScrollPosition sets
 * position, and Draw uses both to choose the rows to paint. Sorting works out one order from this
 * column's keys and applies it to the whole group.
 */
#include "framework/widgets/ListWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/widgets/InputCodes.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Quill {

namespace {
constexpr int kListBackground = 0, kListOutline = 1, kListNewLine = 2, kListHiliteText = 3, kListSelectBack = 4,
              kListSelectText = 5;
constexpr int kInset = 4; // lines start this far inside the border

const int kListColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255}};

// Code point by code point, a prefix before the longer key.
bool KeyLess(const std::wstring& a, const std::wstring& b) {
    // The cast makes the comparison unsigned on platforms where wchar_t is signed, so the order
    // doesn't depend on the platform.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t l, wchar_t r) {
        return static_cast<uint32_t>(l) < static_cast<uint32_t>(r);
    });
}
} // namespace

// With a font, the item height is fixed here and doesn't follow a later change of font. Without
// one it stays -1, and GetItemHeight asks the current font on each call.
ListWidget::ListWidget(int listId, QuillFont* listFont, ListListener* listListener)
    : id(listId), font(listFont), listener(listListener), itemHeight(listFont != nullptr ? listFont->GetHeight() : -1) {
    SetColors(kListColors, 6);
}

ListWidget::~ListWidget() = default;

// Can be 0 when there is neither a set height nor a font, so callers must check before dividing by
// it.
int ListWidget::GetItemHeight() const {
    if (itemHeight != -1)
        return itemHeight;
    return font != nullptr ? font->GetHeight() : 0;
}

// Any column can start the walk: it climbs to the head, then goes down. The next link is read
// after visit returns, so visit must leave the visited column alive and linked, and the links must
// not form a ring.
void ListWidget::ForEachInGroup(const std::function<void(ListWidget*)>& visit) {
    ListWidget* head = this;
    while (head->parentList != nullptr)
        head = head->parentList;
    for (ListWidget* list = head; list != nullptr; list = list->childList)
        visit(list);
}

void ListWidget::SetAppCursor(int cursor) {
    if (widgetManager != nullptr && widgetManager->application != nullptr)
        widgetManager->application->SetCursor(cursor);
}

// The call recurses down the child links only. Columns before this one keep their position, so the
// head has to receive the scroll for the whole group to move.
void ListWidget::ScrollPosition(int scrollId, double newPosition) {
    if (childList != nullptr)
        childList->ScrollPosition(scrollId, newPosition);
    position = newPosition;
    MarkDirty();
}

// The listener hears of it last, after the base class has done its own part of the removal.
void ListWidget::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    if (listener != nullptr)
        listener->ListClosed(id);
}

void ListWidget::OrderInManagerChanged() {
    if (childList != nullptr && widgetManager != nullptr)
        widgetManager->PutInfront(childList, this);
}

void ListWidget::Resize(int newX, int newY, int newWidth, int newHeight) {
    Widget::Resize(newX, newY, newWidth, newHeight);
    const int h = GetItemHeight();
    // The page is fractional: a height of 58 with items 20 high gives (58 - 8) / 20 = 2.5 lines. A
    // box with no room for more than one item, or an item height of 0, counts as one line.
    pageSize = h > 0 && height > h + 2 * kInset ? double(height - 2 * kInset) / h : 1;
}

void ListWidget::MouseMove(int, int py) {
    const int h = GetItemHeight();
    int line = -1;
    if (h > 0) {
        // Toward zero, so the top border still counts as line 0.
        line = int(std::trunc(double(py - kInset) / h + position));
        if (line < 0 || line >= GetLineCount())
            line = -1;
    }
    if (line == hiliteIdx)
        return;
    // Each column compares with its own old highlight, so its listener hears only of a real change
    // and gets its own id.
    ForEachInGroup([line](ListWidget* list) {
        const int old = list->hiliteIdx;
        list->hiliteIdx = line;
        if (old != line && list->listener != nullptr)
            list->listener->ListHiliteChanged(list->id, old, line);
        list->MarkDirty();
    });
    SetAppCursor(hiliteIdx != -1 && handCursorOverLines ? kCursorHand : kCursorArrow);
}

void ListWidget::MouseLeave() {
    // Unlike MouseMove there is no early return: every column is marked for redrawing even if
    // nothing was highlighted, but only real changes are reported.
    ForEachInGroup([](ListWidget* list) {
        const int old = list->hiliteIdx;
        list->hiliteIdx = -1;
        if (old != -1 && list->listener != nullptr)
            list->listener->ListHiliteChanged(list->id, old, -1);
        list->MarkDirty();
    });
    SetAppCursor(kCursorArrow);
}

// The owner decides whether a click selects: it calls SetSelect.
void ListWidget::MouseDown(int, int, int, int clickCount) {
    // The press position is ignored. The line is the one highlighted by the last MouseMove, so
    // without a highlight nothing is reported.
    if (hiliteIdx != -1 && listener != nullptr)
        listener->ListClicked(id, hiliteIdx, clickCount);
}

int ListWidget::AddLine(const std::wstring& text, bool alphabetical) {
    int at = GetLineCount();
    // Adding "b" to "a", "c" gives index 1. The search stops at the first greater line, so the
    // result is in order only if the lines already were.
    if (alphabetical) {
        // Equal lines stay before the new one.
        const auto greater =
            std::find_if(lines.begin(), lines.end(), [&text](const std::wstring& line) { return KeyLess(text, line); });
        at = int(greater - lines.begin());
    }
    const Color color = GetColor(kListNewLine);
    // The index is limited separately for each vector, because columns may differ in length: a
    // shorter column gets its "-" at its end. The colour comes from this list's table for all
    // columns.
    ForEachInGroup([this, &text, at, &color](ListWidget* list) {
        const int i = std::min(at, int(list->lines.size()));
        list->lines.insert(list->lines.begin() + i, list == this ? text : std::wstring(L"-"));
        const int c = std::min(at, int(list->lineColors.size()));
        list->lineColors.insert(list->lineColors.begin() + c, color);
        list->MarkDirty();
    });
    return at;
}

void ListWidget::SetLine(int index, const std::wstring& text) {
    if (index < 0 || index >= GetLineCount())
        return;
    lines[index] = text;
    MarkDirty();
}

std::wstring ListWidget::GetStringAt(int index) {
    if (index < 0 || index >= GetLineCount())
        return {};
    return lines[index];
}

int ListWidget::GetLineCount() {
    return int(lines.size());
}

int ListWidget::GetLineIdx(const std::wstring& text) {
    const auto it = std::find(lines.begin(), lines.end(), text);
    return it == lines.end() ? -1 : int(it - lines.begin());
}

// An unknown text gives index -1, which the other overload ignores. Of duplicate lines only the
// first is recoloured.
void ListWidget::SetLineColor(const std::wstring& text, const Color& color) {
    SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(int index, const Color& color) {
    if (index < 0 || index >= GetLineCount())
        return;
    ForEachInGroup([index, &color](ListWidget* list) {
        if (index < int(list->lineColors.size()))
            list->lineColors[index] = color;
        list->MarkDirty();
    });
}

void ListWidget::RemoveLine(int index) {
    if (index < 0)
        return;
    // The upper bound is checked per column, so an index past the end of one column can still
    // remove a line from a longer one.
    ForEachInGroup([index](ListWidget* list) {
        if (index < int(list->lines.size()))
            list->lines.erase(list->lines.begin() + index);
        if (index < int(list->lineColors.size()))
            list->lineColors.erase(list->lineColors.begin() + index);
        list->MarkDirty();
    });
}

void ListWidget::RemoveAll() {
    ForEachInGroup([](ListWidget* list) {
        list->lines.clear();
        list->lineColors.clear();
        // The highlight is dropped without a ListHiliteChanged call.
        list->hiliteIdx = -1;
        list->selectIdx = -1;
        list->MarkDirty();
    });
}

// The index isn't checked. Draw compares it with existing rows only, so -1 or an index past the
// end shows no selection.
void ListWidget::SetSelect(int index) {
    ForEachInGroup([index](ListWidget* list) {
        list->selectIdx = index;
        list->MarkDirty();
    });
}

int ListWidget::GetOptimalWidth() {
    int widest = 0;
    if (font != nullptr)
        for (const std::wstring& line : lines)
            widest = std::max(widest, font->StringWidth(line));
    return widest + 16;
}

// The counterpart of Resize: 5 lines of 20 give 108, for which Resize computes a page of exactly
// 5.
int ListWidget::GetOptimalHeight() {
    return GetItemHeight() * GetLineCount() + 2 * kInset;
}

// Padding lets numbers sort by value: at width 4, "75" becomes "0075" and precedes "0100", while
// unpadded "100" would precede "75". Child keys are joined on recursively, so the key covers this
// column and those after it, not those before.
std::wstring ListWidget::GetSortKey(int index) {
    std::wstring key = GetStringAt(index);
    if (int(key.size()) < sortKeyWidth)
        key.insert(0, sortKeyWidth - key.size(), L'0');
    if (childList == nullptr)
        return key;
    const std::wstring childKey = childList->GetSortKey(index);
    return sortFromChild ? childKey + key : key + childKey;
}

void ListWidget::Sort(bool ascending) {
    const int count = GetLineCount();
    // Keys are built once, up front, and only indexes are swapped, so the columns stay untouched
    // until the order is final.
    std::vector<std::wstring> keys(count);
    for (int i = 0; i < count; ++i)
        keys[i] = GetSortKey(i);
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // A bubble sort: stable, so equal keys keep their order.
    for (int pass = 0; pass < count - 1; ++pass) {
        // Each pass moves the largest remaining key, or the smallest when descending, to the end,
        // so the next pass can stop one place earlier.
        for (int j = 0; j < count - 1 - pass; ++j) {
            const std::wstring& a = keys[order[j]];
            const std::wstring& b = keys[order[j + 1]];
            if (ascending ? KeyLess(b, a) : KeyLess(a, b))
                std::swap(order[j], order[j + 1]);
        }
    }
    ForEachInGroup([&order](ListWidget* list) {
        std::vector<std::wstring> sortedLines;
        std::vector<Color> sortedColors;
        // Each entry is the old index of the row that belongs at this place: keys "b", "a", "c"
        // give 1, 0, 2. Indexes a shorter column lacks are skipped.
        for (int from : order) {
            if (from < int(list->lines.size()))
                sortedLines.push_back(list->lines[from]);
            if (from < int(list->lineColors.size()))
                sortedColors.push_back(list->lineColors[from]);
        }
        // Lines past the group's count stay at the end in their order.
        for (size_t i = order.size(); i < list->lines.size(); ++i)
            sortedLines.push_back(list->lines[i]);
        for (size_t i = order.size(); i < list->lineColors.size(); ++i)
            sortedColors.push_back(list->lineColors[i]);
        list->lines = std::move(sortedLines);
        list->lineColors = std::move(sortedColors);
        list->MarkDirty();
    });
}

void ListWidget::Draw(Graphics* g) {
    g->SetColor(GetColor(kListBackground));
    g->FillRect(0, 0, width, height);

    // Rows are clipped to the inside of the border: their backgrounds only
    // top and bottom, their text on all four sides.
    const Rect backClip(0, kInset, width, height - 2 * kInset);
    const Rect textClip(kInset, kInset, width - 2 * kInset, height - 2 * kInset);
    const int count = GetLineCount();
    const int first = std::max(0, int(position));
    const int last = std::min(count - 1, int(position) + int(pageSize) + 1);
    const int h = GetItemHeight();
    const int fontHeight = font != nullptr ? font->GetHeight() : 0;
    const int offset = itemHeight != -1 ? (itemHeight - fontHeight) / 2 : 0;
    for (int i = first; i <= last; ++i) {
        const int y = int((i - position) * h) + kInset;
        const bool hilited = i == hiliteIdx;
        const bool selected = i == selectIdx;
        // The guard leaves scope with this block, before the text pushes its own state, which
        // keeps the two clips apart.
        if (selected || (hilited && drawSelectWhenHilited)) {
            g->PushState();
            GraphicsStateGuard pop(*g);
            g->ClipRect(backClip);
            g->SetColor(GetColor(kListSelectBack));
            g->FillRect(0, y, width, h);
        }
        g->PushState();
        GraphicsStateGuard pop(*g);
        g->ClipRect(textClip);
        g->SetFont(font);
        // The highlight colour wins over the selection colour. A colour table with fewer than 6
        // entries leaves selected text in its line colour, and a row without a colour falls back
        // to that of new lines.
        if (hilited)
            g->SetColor(GetColor(kListHiliteText));
        else if (selected && colors.size() >= 6)
            g->SetColor(GetColor(kListSelectText));
        else
            g->SetColor(i < int(lineColors.size()) ? lineColors[i] : GetColor(kListNewLine));
        const int textWidth = font != nullptr ? font->StringWidth(lines[i]) : 0;
        // For a width of 200 and text 60 wide, x is 4 on the left, 70 centred and 136 on the
        // right.
        const int x = justify == 0 ? kInset : justify == 1 ? (width - textWidth) / 2 : width - textWidth - kInset;
        g->DrawStringClipped(lines[i], x, y + offset);
    }

    // Drawn last, because the selection background spans the full width and would cover the
    // outline's sides.
    if (drawOutline) {
        g->SetColor(GetColor(kListOutline));
        g->DrawRect(0, 0, width - 1, height - 1);
    }
}

} // namespace Quill
