#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetContainer.h"

#include <vector>

namespace Quill {

// An interactive node of the widget tree: visibility, a disabled state,
// keyboard focus, a colour table whose entries each control defines,
// insets that shrink the hit rectangle, tab links, and the input hooks the
// widget manager calls. The base hooks do nothing or forward to a simpler
// overload. Main thread only.
class Widget : public WidgetContainer {
public:
    bool visible = true;
    bool acceptsMouse = true; // the hit test may return this widget (its children either way)
    bool disabled = false;
    bool hasFocus = false;
    bool isDown = false;              // a press that began here is held (the manager sets it)
    bool isOver = false;              // the mouse is over it (the manager sets it)
    bool hasTransparentParts = false; // never counts as covering a sibling
    std::vector<Color> colors;
    Rect insets; // left, top, right and bottom margins of the hit rectangle
    bool showHandCursor = false;
    bool wantsFocus = false; // takes the focus when pressed
    Widget* tabPrev = nullptr;
    Widget* tabNext = nullptr;

    Widget() = default;
    ~Widget() override = default;

    void Update() override;

    // Called after a reorder moved this widget.
    virtual void OrderInManagerChanged() {}
    virtual void SetVisible(bool show);
    // Replace the table by entries of (red, green, blue, alpha), or of
    // (red, green, blue) made opaque.
    virtual void SetColors(const int (*quads)[4], int count);
    virtual void SetColors(const int (*triples)[3], int count);
    // Grows the table with opaque black as needed.
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColor(int index, const Color& defaultColor) const;
    // An index past the end reads one shared opaque black.
    virtual const Color& GetColor(int index) const;
    virtual void SetDisabled(bool disable);
    virtual void ShowFinger(bool show);
    virtual void Resize(const Rect& rect);
    // A negative width or height keeps the current one.
    virtual void Resize(int newX, int newY, int newWidth, int newHeight);
    virtual void Move(int newX, int newY);
    virtual bool WantsFocus() { return wantsFocus; }
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics*) {}
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(wchar_t) {}
    // Tab moves the focus along tabNext, or tabPrev with shift held.
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int) {}
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // Coordinates are local to the widget.
    virtual void MouseMove(int, int) {}
    // button: 0 left, 1 right, 2 middle.
    virtual void MouseDown(int, int, int /*button*/, int /*clickCount*/) {}
    // The manager's signed click count: 1 left, 2 left double, -1 right,
    // -2 right double, 3 middle.
    virtual void MouseDown(int px, int py, int clickCount);
    virtual void MouseUp(int, int, int /*button*/, int /*clickCount*/) {}
    virtual void MouseUp(int px, int py, int clickCount);
    virtual void MouseUp(int, int) {}
    virtual void MouseDrag(int, int) {}
    // Notches of the wheel.
    virtual void MouseWheel(int) {}
    // Asked with local coordinates after the point fell inside the hit
    // rectangle; false lets the point through to what lies beneath.
    virtual bool IsPointVisible(int, int) { return true; }
    virtual int GetNumDigits(int number);
    // A point in the parent's coordinates; right and bottom edges are out.
    virtual bool Contains(int px, int py);
    virtual Rect GetInsetRect();

    // Has the manager call DrawOverlay later in the same screen draw; a
    // detached widget has none to ask.
    void DeferOverlay(int overlayPriority = 0);

    // Splits a signed click count into a button and a count.
    static void SplitClickCount(int clickCount, int* button, int* count);

protected:
    Widget* AsWidget() override { return this; }
};

} // namespace Quill
