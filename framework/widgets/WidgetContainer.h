#pragma once

#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetFlags.h"

#include <cstdint>
#include <list>

namespace Quill {

class Graphics;
class Widget;
class WidgetManager;

// A position on the screen, as GetAbsPos gives it.
struct WidgetPos {
    int x = 0, y = 0;
    bool operator==(const WidgetPos& other) const = default;
};

// A rectangle with a z-ordered list of child widgets, and the tree
// operations over it: adding, removing and reordering children, attaching
// a subtree to the manager, dirty marking, the update and draw walks and the
// hit test. The widget manager is the root container; every other node is a
// Widget.
//
// Children are not owned: removing a child detaches it and nothing more, and
// the destructor leaves the children alone, so a widget must be removed
// from its parent before it is destroyed. Main thread only.
class WidgetContainer {
public:
    using ChildList = std::list<Widget*>;

    ChildList children;                     // ascending zOrder; the last is on top
    WidgetManager* widgetManager = nullptr; // null while detached; the manager's own points to itself
    WidgetContainer* parent = nullptr;
    // The update walks' cursor. Removing or moving the child under it steps
    // it on and sets the flag, so the walk neither skips nor repeats.
    bool updateIteratorModified = false;
    ChildList::iterator updateIterator;
    uint32_t lastManagerUpdateCount = 0;
    uint32_t updateCount = 0;
    bool dirty = false;
    int x = 0, y = 0, width = 0, height = 0; // relative to the parent's origin
    bool seeThrough = false;                 // does not paint its whole rectangle opaquely
    bool clip = true;
    WidgetFlagsMod flagsMod; // applied to this container and its whole subtree
    int priority = 0;        // pending overlays of lower priority are drawn before this
    int zOrder = 0;

    WidgetContainer();
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual Rect GetRect() const;
    // Overlap with a non-empty area; rectangles that only touch do not.
    virtual bool Intersects(const WidgetContainer* other) const;
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(const Widget* widget) const;
    // The manager forgets the widget; nothing here.
    virtual void DisableWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool deleteThem = false, bool recursive = false);
    // The manager moves the focus; nothing here.
    virtual void SetFocus(Widget* widget);
    // Whether first comes before second in a depth-first walk of the subtree.
    virtual bool IsBelow(const Widget* first, const Widget* second) const;
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* reference);
    virtual void PutInfront(Widget* widget, Widget* reference);
    virtual WidgetPos GetAbsPos() const;
    virtual void MarkDirty(Widget* child);
    virtual void MarkDirty();
    virtual void MarkDirtyFull(Widget* child);
    virtual void MarkDirtyFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(WidgetFlagState* state);
    virtual void UpdateF(float fraction);
    virtual void UpdateFAll(WidgetFlagState* state, float fraction);
    virtual void Draw(Graphics* g);
    // The graphics are already translated to this container's origin.
    virtual void DrawAll(WidgetFlagState* state, Graphics* g);
    virtual void TreeNotifyAll();
    virtual void TreeNotify();

    // The widget under (px, py), given in this container's coordinates, or
    // null; found tells which, and the optional local coordinates are the
    // point relative to the widget returned.
    Widget* FindWidgetAt(int px, int py, uint32_t flags, bool* found, int* localX = nullptr, int* localY = nullptr);
    // Inserts into children at the edge of the widget's zOrder band nearest
    // to the hint.
    void InsertByZOrder(ChildList::iterator hint, Widget* widget);
    // Clears every reference the manager holds into this subtree.
    void DetachFromManager();

    // The containers with children that every TreeNotifyAll so far met.
    static int TreeNotifyCount();

protected:
    // This node as a widget; null for a plain container (the manager).
    virtual Widget* AsWidget() { return nullptr; }

private:
    enum class Hint { End, Begin, Behind, Infront };

    // Takes a child out of the list, stepping the update cursor on when it
    // stands on the child.
    void Unlink(ChildList::iterator it);
    ChildList::iterator Find(const Widget* widget);
    ChildList::const_iterator Find(const Widget* widget) const;
    void Reorder(Widget* widget, Hint hint, Widget* reference);
    // The restartable walk both update walks share.
    template <class Visit> void WalkChildren(WidgetFlagState* state, Visit visit);
};

} // namespace Quill
