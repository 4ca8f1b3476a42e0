/*
 * Gives widgets their shared interactive behaviour: setters that change state and then ask for a
 * redraw, and input hooks that pass a call on to another overload. A change of place or visibility
 * also has the manager refresh what the mouse is over, so hover can follow a widget that moves
 * under a still mouse. Calls that need the manager test it for null first, so a detached widget
 * can be set up before it is added.
 */
#include "framework/widgets/Widget.h"

#include "framework/widgets/InputCodes.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <cstddef>

namespace Quill {

void Widget::Update() {
    ++updateCount;
}

// Hiding takes the full marking because the siblings underneath must be painted where the widget
// stood. The manager is asked last, when the flag already has its new value.
void Widget::SetVisible(bool show) {
    if (visible == show)
        return;
    visible = show;
    if (show)
        MarkDirty();
    else
        MarkDirtyFull();
    if (widgetManager != nullptr)
        widgetManager->RefreshMouseOver();
}

void Widget::SetColors(const int (*quads)[4], int count) {
    colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(quads[i][0], quads[i][1], quads[i][2], quads[i][3]));
    MarkDirty();
}

void Widget::SetColors(const int (*triples)[3], int count) {
    colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(triples[i][0], triples[i][1], triples[i][2]));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color) {
    if (index < 0)
        return;
    // Setting index 4 in a table of two makes five entries: 2 and 3 stay opaque black, and 4 is
    // overwritten just below.
    if (static_cast<std::size_t>(index) >= colors.size())
        colors.resize(index + 1, Color(0, 0, 0, 255));
    colors[index] = color;
    MarkDirty();
}

Color Widget::GetColor(int index, const Color& defaultColor) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size())
        return defaultColor;
    return colors[index];
}

const Color& Widget::GetColor(int index) const {
    // Static because a reference is returned. A reference into the table itself can go stale once
    // SetColor grows it.
    static const Color kDefault(0, 0, 0, 255);
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size())
        return kDefault;
    return colors[index];
}

void Widget::SetDisabled(bool disable) {
    if (disabled == disable)
        return;
    disabled = disable;
    if (disable && widgetManager != nullptr)
        widgetManager->DisableWidget(this);
    MarkDirty();
    // A widget enabled under a still mouse comes alive at once. Contains
    // takes the parent's coordinates, which are the screen's for the
    // manager's direct children.
    if (!disable && widgetManager != nullptr && Contains(widgetManager->lastMouseX, widgetManager->lastMouseY))
        widgetManager->TrackMouse(widgetManager->lastMouseX, widgetManager->lastMouseY);
}

void Widget::ShowFinger(bool show) {
    if (widgetManager != nullptr && widgetManager->application != nullptr)
        widgetManager->application->SetCursor(show ? kCursorHand : kCursorArrow);
}

void Widget::Resize(const Rect& rect) {
    Resize(rect.x, rect.y, rect.width, rect.height);
}

// The first marking has to precede the assignments, since it reads the current rectangle to find
// the siblings to repaint.
void Widget::Resize(int newX, int newY, int newWidth, int newHeight) {
    if (newX == x && newY == y && newWidth == width && newHeight == height)
        return;
    MarkDirtyFull(); // the old area
    x = newX;
    y = newY;
    if (newWidth >= 0)
        width = newWidth;
    if (newHeight >= 0)
        height = newHeight;
    MarkDirty();
    if (widgetManager != nullptr)
        widgetManager->RefreshMouseOver();
}

void Widget::Move(int newX, int newY) {
    Resize(newX, newY, width, height);
}

void Widget::DrawOverlay(Graphics* g, int) {
    DrawOverlay(g);
}

void Widget::GotFocus() {
    hasFocus = true;
}

void Widget::LostFocus() {
    hasFocus = false;
}

void Widget::KeyDown(int keyCode) {
    if (keyCode != kKeyTab || widgetManager == nullptr)
        return;
    const bool shift = widgetManager->keyDown[kKeyShiftLeft] || widgetManager->keyDown[kKeyShiftRight];
    Widget* target = shift ? tabPrev : tabNext;
    if (target != nullptr)
        widgetManager->SetFocus(target);
}

// 3 is tested first, so it means one middle click and not three left ones; -2 gives button 1 with
// count 2, and 2 gives button 0 with count 2.
void Widget::SplitClickCount(int clickCount, int* button, int* count) {
    if (clickCount == 3) {
        *button = 2;
        *count = 1;
    } else if (clickCount < 0) {
        *button = 1;
        *count = -clickCount;
    } else {
        *button = 0;
        *count = clickCount;
    }
}

void Widget::MouseDown(int px, int py, int clickCount) {
    int button = 0, count = 0;
    SplitClickCount(clickCount, &button, &count);
    MouseDown(px, py, button, count);
}

// Both forms run, the plain one first, so a control that overrides only MouseUp(px, py) hears the
// release of any button.
void Widget::MouseUp(int px, int py, int clickCount) {
    MouseUp(px, py);
    int button = 0, count = 0;
    SplitClickCount(clickCount, &button, &count);
    MouseUp(px, py, button, count);
}

// 1234 is divided three times and gives 4; 0 and negative numbers skip the loop and give 1.
int Widget::GetNumDigits(int number) {
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

bool Widget::Contains(int px, int py) {
    return px >= x && py >= y && px < x + width && py < y + height;
}

// With x 10, width 100, a left margin of 4 and a right margin of 6, the result starts at 14 and is
// 90 wide.
Rect Widget::GetInsetRect() {
    return Rect(x + insets.x, y + insets.y, width - insets.x - insets.width, height - insets.y - insets.height);
}

void Widget::DeferOverlay(int overlayPriority) {
    if (widgetManager != nullptr)
        widgetManager->DeferOverlay(this, overlayPriority);
}

} // namespace Quill
