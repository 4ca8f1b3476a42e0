#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace Quill {

class ListListener;
class QuillFont;

// The framework's list box: a column of text lines, one highlighted under
// the mouse and one selected by the owner, drawn with per-line colours.
//
// Lists can be linked into a group of columns, each the child of the
// previous one (childList, parentList). A group shares its line count,
// highlight, selection, line colours and order: adding, removing,
// recolouring, selecting and sorting act on every column, the other columns
// getting "-" for a new line. SetLine and GetStringAt touch one column.
//
// Colour table: 0 background, 1 outline, 2 colour of new lines, 3 text of
// the highlighted line, 4 selection background, 5 text of the selected
// line. Font and listener are not owned. Main thread only.
class ListWidget : public Widget, public ScrollListener {
public:
    int id;
    QuillFont* font;
    int justify = 0; // 0 left, 1 centred, other values right
    std::vector<std::wstring> lines;
    std::vector<Color> lineColors;
    double position = 0; // the line shown at the top, fractional
    double pageSize = 0; // lines that fit; set by Resize
    int hiliteIdx = -1;
    int selectIdx = -1;
    ListListener* listener;
    ListWidget* parentList = nullptr;
    ListWidget* childList = nullptr;
    bool sortFromChild = false; // the child's sort key comes first
    bool drawOutline = true;
    int sortKeyWidth = 0; // keys are padded on the left with "0" to this length
    int itemHeight;       // -1: the font's height
    bool drawSelectWhenHilited = false;
    bool handCursorOverLines = true;

    ListWidget(int listId, QuillFont* listFont, ListListener* listListener);
    ~ListWidget() override;

    using Widget::MouseDown;
    using Widget::Resize;

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    // Keeps a linked column in front of this one when the manager reorders.
    void OrderInManagerChanged() override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    void MouseLeave() override;
    void MouseMove(int px, int py) override;
    void MouseDown(int px, int py, int button, int clickCount) override;

    void ScrollPosition(int scrollId, double newPosition) override;

    virtual std::wstring GetSortKey(int index);
    virtual void Sort(bool ascending);
    virtual std::wstring GetStringAt(int index);
    // Returns the new line's index. Alphabetical puts it before the first
    // greater line (by code units, so upper case sorts first).
    virtual int AddLine(const std::wstring& text, bool alphabetical);
    virtual void SetLine(int index, const std::wstring& text);
    virtual int GetLineCount();
    virtual int GetLineIdx(const std::wstring& text);
    virtual void SetLineColor(const std::wstring& text, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    // -1 removes nothing.
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void SetSelect(int index);

    // The item height in force: itemHeight, or the font's height.
    int GetItemHeight() const;

private:
    // Every column of the group, from the head.
    void ForEachInGroup(const std::function<void(ListWidget*)>& visit);
    void SetAppCursor(int cursor);
};

} // namespace Quill
