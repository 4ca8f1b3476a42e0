/*
 * Keeps each node's children in z-order and runs the recursive passes over them. Adding a child
 * hands the manager down its subtree, and removing one clears the manager's references before the
 * child leaves the list. Dirty marks climb to the root, which works out the overlapping siblings
 * to repaint, and DrawAll clears each child's mark once it is drawn. The update and draw walks go
 * bottom to top, sharing one flag state that switches sides at the base modal widget, while the
 * hit test goes top to bottom. Update handlers may change the child list in mid-walk, which is why
 * removals go through Unlink.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Quill {

namespace {
int g_treeNotifyCount = 0;

// Restores the walk's flag words however the walk is left.
class FlagWordsGuard {
public:
    // Saves both words before changing them, so a modifier reaches this container and its subtree
    // but not the next sibling. aboveModal is deliberately left out: once the walk has met the
    // base modal widget, whatever it visits later stays above it.
    FlagWordsGuard(WidgetFlagState* state, const WidgetFlagsMod& mod)
        : m_state(state), m_above(state->aboveModalFlags), m_below(state->belowModalFlags) {
        state->aboveModalFlags = mod.Apply(state->aboveModalFlags);
        state->belowModalFlags = mod.Apply(state->belowModalFlags);
    }
    ~FlagWordsGuard() {
        m_state->aboveModalFlags = m_above;
        m_state->belowModalFlags = m_below;
    }
    FlagWordsGuard(const FlagWordsGuard&) = delete;
    FlagWordsGuard& operator=(const FlagWordsGuard&) = delete;

private:
    WidgetFlagState* m_state;
    uint32_t m_above, m_below;
};
} // namespace

// Starting at the end gives Unlink a valid iterator to compare with before the first walk. It
// relies on children being declared before updateIterator.
WidgetContainer::WidgetContainer() : updateIterator(children.end()) {}

WidgetContainer::~WidgetContainer() = default;

Rect WidgetContainer::GetRect() const {
    return Rect(x, y, width, height);
}

// Both rectangles are relative to their own parents, so the answer has meaning only between
// siblings.
bool WidgetContainer::Intersects(const WidgetContainer* other) const {
    const Rect common = GetRect().Intersection(other->GetRect());
    return common.width > 0 && common.height > 0;
}

WidgetContainer::ChildList::iterator WidgetContainer::Find(const Widget* widget) {
    return std::find(children.begin(), children.end(), widget);
}

WidgetContainer::ChildList::const_iterator WidgetContainer::Find(const Widget* widget) const {
    return std::find(children.begin(), children.end(), widget);
}

bool WidgetContainer::HasWidget(const Widget* widget) const {
    return Find(widget) != children.end();
}

// The hint picks a side of the band but cannot break the order. With zOrders 0, 1, 1, 2 and a new
// 1, a hint at the beginning puts it before the first 1; a hint at the end steps back over the 2
// and puts it after the second 1.
void WidgetContainer::InsertByZOrder(ChildList::iterator hint, Widget* widget) {
    const int z = widget->zOrder;
    auto q = std::find_if(hint, children.end(), [z](const Widget* c) { return c->zOrder >= z; });
    if (q != children.end() && (q == children.begin() || (*q)->zOrder == z)) {
        children.insert(q, widget);
        return;
    }
    // Step back from q (or the end) to the last child at or below the
    // widget's zOrder and go in just after it.
    auto p = q;
    while (p != children.begin()) {
        --p;
        if ((*p)->zOrder <= z) {
            children.insert(std::next(p), widget);
            return;
        }
    }
    // Reached when the list is empty or every child before q has a higher zOrder.
    children.push_front(widget);
}

void WidgetContainer::Unlink(ChildList::iterator it) {
    // The cursor must move before the erase, which invalidates it. With children A, B, C and the
    // cursor on B, removing B leaves it on C, and the flag tells the walk not to advance again, so
    // C is still visited.
    if (it == updateIterator) {
        ++updateIterator;
        updateIteratorModified = true;
    }
    children.erase(it);
}

void WidgetContainer::AddWidget(Widget* widget) {
    // Only this container's list is checked, so a widget must leave its former parent before it is
    // added here.
    if (widget == nullptr || HasWidget(widget))
        return;
    InsertByZOrder(children.end(), widget);
    // Both links are set before AddedToManager and the marking, which need them. While this
    // container is itself detached the manager is null here, and the subtree receives it when an
    // ancestor is attached.
    widget->widgetManager = widgetManager;
    widget->parent = this;
    if (widgetManager != nullptr) {
        widget->AddedToManager(widgetManager);
        widget->MarkDirtyFull();
        widgetManager->RefreshMouseOver();
    }
    MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget) {
    if (!HasWidget(widget))
        return;
    // Detaching comes while the child is still linked and has its parent, because the area it
    // covered is marked through both.
    widget->DetachFromManager();
    widget->parent = nullptr;
    // The widget's leave, release and lost-focus handlers ran meanwhile and
    // may have moved it.
    const auto at = Find(widget);
    if (at != children.end())
        Unlink(at);
}

void WidgetContainer::DetachFromManager() {
    WidgetManager* manager = widgetManager;
    if (manager == nullptr)
        return;
    // Children go first, so each descendant drops its own references while it still knows the
    // manager.
    for (Widget* child : children)
        child->DetachFromManager();
    Widget* self = AsWidget();
    if (self != nullptr) {
        manager->DisableWidget(self);
        // The entries stay on the stack with the pointer nulled, so none refers to a widget that
        // the caller may delete next.
        for (auto& entry : manager->modalStack) {
            if (entry.previousBaseModal == self)
                entry.previousBaseModal = nullptr;
            if (entry.previousFocus == self)
                entry.previousFocus = nullptr;
        }
    }
    RemovedFromManager(manager);
    // Marks the area it covered through its parent, which is still set.
    if (self != nullptr)
        MarkDirtyFull(self);
    widgetManager = nullptr;
}

void WidgetContainer::DisableWidget(Widget*) {}

void WidgetContainer::SetFocus(Widget*) {}

void WidgetContainer::RemoveAllWidgets(bool deleteThem, bool recursive) {
    // Takes the front child afresh each time, as the handlers run by a removal may change the list
    // and would upset an iterator. With recursive set, a child is emptied before it is deleted.
    while (!children.empty()) {
        Widget* child = children.front();
        RemoveWidget(child);
        if (recursive)
            child->RemoveAllWidgets(deleteThem, recursive);
        if (deleteThem)
            delete child;
    }
}

namespace {
// Depth-first, each child before its own children; 1 when first is met
// first, 2 when second is, 0 when neither.
int FindFirstOf(const WidgetContainer::ChildList& children, const Widget* first, const Widget* second) {
    for (const Widget* child : children) {
        if (child == first)
            return 1;
        if (child == second)
            return 2;
        if (const int found = FindFirstOf(child->children, first, second))
            return found;
    }
    return 0;
}
} // namespace

// Parents are drawn before their children and lower siblings before higher ones, so coming first
// means being painted underneath. The search stops at the first match: the result is also true
// when second is not in the subtree or is the same widget.
bool WidgetContainer::IsBelow(const Widget* first, const Widget* second) const {
    return FindFirstOf(children, first, second) == 1;
}

void WidgetContainer::MarkAllDirty() {
    MarkDirty();
    for (Widget* child : children) {
        // Setting the flag first makes the child's own MarkDirty stop at once at this container,
        // instead of climbing to the root again for each node.
        child->dirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::Reorder(Widget* widget, Hint hint, Widget* reference) {
    const auto it = Find(widget);
    if (it == children.end())
        return;
    Unlink(it);
    // The end serves Hint::End and also a reference that is not found, including the widget
    // itself, which was just unlinked; the widget then lands on top of its zOrder band.
    auto at = children.end();
    if (hint == Hint::Begin) {
        at = children.begin();
    } else if (hint == Hint::Behind || hint == Hint::Infront) {
        at = Find(reference);
        if (hint == Hint::Infront && at != children.end())
            ++at;
    }
    InsertByZOrder(at, widget);
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToFront(Widget* widget) {
    Reorder(widget, Hint::End, nullptr);
}
void WidgetContainer::BringToBack(Widget* widget) {
    Reorder(widget, Hint::Begin, nullptr);
}
void WidgetContainer::PutBehind(Widget* widget, Widget* reference) {
    Reorder(widget, Hint::Behind, reference);
}
void WidgetContainer::PutInfront(Widget* widget, Widget* reference) {
    Reorder(widget, Hint::Infront, reference);
}

// A widget at 5, 5 inside one at 10, 20 under a root at 0, 0 gives 15, 25.
WidgetPos WidgetContainer::GetAbsPos() const {
    if (parent == nullptr)
        return WidgetPos{x, y};
    const WidgetPos base = parent->GetAbsPos();
    return WidgetPos{x + base.x, y + base.y};
}

// Only the manager's direct children are redrawn, so every marking climbs
// to the root; the sibling rules apply at the root only.
void WidgetContainer::MarkDirty() {
    if (parent != nullptr)
        parent->MarkDirty(AsWidget());
    else
        dirty = true;
}

void WidgetContainer::MarkDirty(Widget* child) {
    // The test for an already dirty child also ends the recursion between overlapping siblings, so
    // the flag has to be set before the loop below.
    if (child == nullptr || child->dirty)
        return;
    MarkDirty();
    child->dirty = true;
    if (parent != nullptr)
        return;
    if (child->seeThrough) {
        MarkDirtyFull(child);
        return;
    }
    auto it = Find(child);
    if (it == children.end())
        return;
    // Repainting the child paints over the siblings above it, so they must follow. It spreads: if
    // B overlaps A and C overlaps only B, marking A marks B and then C.
    for (++it; it != children.end(); ++it) {
        Widget* sibling = *it;
        if (sibling->visible && sibling->Intersects(child))
            MarkDirty(sibling);
    }
}

void WidgetContainer::MarkDirtyFull() {
    if (parent != nullptr)
        parent->MarkDirtyFull(AsWidget());
    else
        dirty = true;
}

// Unlike MarkDirty, this does not stop at a child that is already dirty, since an earlier plain
// mark may have left the siblings beneath it unmarked.
void WidgetContainer::MarkDirtyFull(Widget* child) {
    if (child == nullptr)
        return;
    MarkDirtyFull();
    child->dirty = true;
    if (parent != nullptr)
        return;
    const auto at = Find(child);
    if (at == children.end())
        return;
    // What lies under the child shows through it: mark it, down to the
    // first opaque sibling that covers the child's visible part.
    const Rect c = child->GetRect().Intersection(Rect(0, 0, width, height));
    for (auto it = at; it != children.begin();) {
        Widget* sibling = *--it;
        if (!sibling->visible)
            continue;
        const bool opaque = !sibling->seeThrough && !sibling->hasTransparentParts;
        // Two opposite corners are enough for a rectangle. A child at 90, 10 sized 20 by 20 in a
        // root 100 wide is cut to 10 by 20, so the corners tested are 90, 10 and 99, 29.
        if (opaque && sibling->Contains(c.x, c.y) && sibling->Contains(c.x + c.width - 1, c.y + c.height - 1)) {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkDirty(sibling);
    }
    // Starts at the child itself, whose flag is already set, so marking it again returns at once.
    for (auto it = at; it != children.end(); ++it) {
        Widget* sibling = *it;
        if (sibling->visible && sibling->Intersects(child))
            MarkDirty(sibling);
    }
}

// An override has to call this base version, or the descendants are left without a manager.
void WidgetContainer::AddedToManager(WidgetManager* manager) {
    for (Widget* child : children) {
        child->widgetManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager) {
    for (Widget* child : children) {
        manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        child->widgetManager = nullptr;
    }
    // The recursion above brings each descendant here too, so a popup deep in the subtree is also
    // forgotten.
    if (manager->popupWidget != nullptr && static_cast<WidgetContainer*>(manager->popupWidget) == this)
        manager->popupWidget = nullptr;
}

void WidgetContainer::Update() {
    ++updateCount;
}

template <class Visit> void WidgetContainer::WalkChildren(WidgetFlagState* state, Visit visit) {
    // The cursor lives in the container so that a child may remove or move
    // itself or its siblings from inside the walk: Unlink steps it on.
    updateIterator = children.begin();
    // The manager is tested on each turn because a visited child may detach this container.
    while (updateIterator != children.end() && widgetManager != nullptr) {
        updateIteratorModified = false;
        Widget* child = *updateIterator;
        if (child == widgetManager->baseModalWidget)
            state->aboveModal = true;
        visit(child);
        if (!updateIteratorModified)
            ++updateIterator;
    }
    // If a visited child started another walk of this container, the cursor now stands at the end.
    // The flag keeps the outer walk from stepping past it, and that walk then ends too.
    updateIteratorModified = true;
}

void WidgetContainer::UpdateAll(WidgetFlagState* state) {
    FlagWordsGuard guard(state, flagsMod);
    if (state->Has(FlagMarkDirty))
        MarkDirty();
    if (widgetManager == nullptr)
        return;
    // Update runs at most once per manager frame, even when a reorder has
    // the walk reach this container twice.
    if (state->Has(FlagUpdate) && lastManagerUpdateCount != widgetManager->updateCount) {
        // Stamped before Update runs, so a nested walk started from inside it does not run it
        // again in the same frame.
        lastManagerUpdateCount = widgetManager->updateCount;
        Update();
    }
    WalkChildren(state, [state](Widget* child) { child->UpdateAll(state); });
}

void WidgetContainer::UpdateF(float) {}

// There is no per-frame stamp here: UpdateF runs on every call, and twice if a reorder brings the
// walk back to this container.
void WidgetContainer::UpdateFAll(WidgetFlagState* state, float fraction) {
    FlagWordsGuard guard(state, flagsMod);
    if (widgetManager == nullptr)
        return;
    if (state->Has(FlagUpdate))
        UpdateF(fraction);
    WalkChildren(state, [state, fraction](Widget* child) { child->UpdateFAll(state, fraction); });
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawAll(WidgetFlagState* state, Graphics* g) {
    // The manager is used without a test, so this must be called only on an attached container.
    if (priority > widgetManager->minPendingOverlayPriority)
        widgetManager->FlushDeferredOverlays(priority);
    FlagWordsGuard guard(state, flagsMod);
    if (clip && state->Has(FlagClip))
        g->ClipRect(0, 0, width, height); // stays in force for the children
    // A leaf needs no state of its own, since the parent's loop below has already pushed one
    // around it.
    if (children.empty()) {
        if (state->Has(FlagDraw))
            Draw(g);
        return;
    }
    if (state->Has(FlagDraw)) {
        // Draw cannot disturb the state its children get.
        g->PushState();
        GraphicsStateGuard pop(*g);
        Draw(g);
    }
    for (Widget* child : children) {
        if (!child->visible)
            continue;
        if (child == widgetManager->baseModalWidget)
            state->aboveModal = true;
        g->PushState();
        GraphicsStateGuard pop(*g);
        g->Translate(child->x, child->y);
        child->DrawAll(state, g);
        child->dirty = false;
    }
}

// A root with two childless children notifies three nodes but adds only 1 to the count.
void WidgetContainer::TreeNotifyAll() {
    TreeNotify();
    if (!children.empty())
        ++g_treeNotifyCount;
    for (Widget* child : children)
        child->TreeNotifyAll();
}

void WidgetContainer::TreeNotify() {}

int WidgetContainer::TreeNotifyCount() {
    return g_treeNotifyCount;
}

// Goes from the top child down and searches a child's subtree before the child itself, so the
// deepest widget on top wins. found must not be null, as it is written on every path.
Widget* WidgetContainer::FindWidgetAt(int px, int py, uint32_t flags, bool* found, int* localX, int* localY) {
    flags = flagsMod.Apply(flags);
    bool below = false;
    const WidgetManager* manager = widgetManager;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Widget* child = *it;
        uint32_t f = child->flagsMod.Apply(flags);
        // Applied after the child's own modifier, so it has the last word on whether a child below
        // the modal widget is entered.
        if (below && manager != nullptr)
            f = manager->belowModalFlagsMod.Apply(f);
        if ((f & FlagAllowMouse) != 0 && child->visible) {
            const int cx = px - child->x, cy = py - child->y;
            // The child's rectangle is not tested before this call, so a grandchild that sticks
            // out of its parent can still be hit.
            if (Widget* inner = child->FindWidgetAt(cx, cy, f, found, localX, localY)) {
                *found = true;
                return inner;
            }
            // The hit rectangle is in this container's coordinates, while cx and cy are local and
            // ignore the insets: with px 30, child x 10 and a left inset of 4, the hit area starts
            // at 14 and cx is 20.
            const Rect hit = child->GetInsetRect();
            const bool inside = px >= hit.x && py >= hit.y && px < hit.x + hit.width && py < hit.y + hit.height;
            if (child->acceptsMouse && inside && child->IsPointVisible(cx, cy)) {
                if (localX != nullptr)
                    *localX = cx;
                if (localY != nullptr)
                    *localY = cy;
                *found = true;
                return child;
            }
        }
        // Tested after the child was tried, so the modal widget itself is not restricted, only the
        // siblings further down.
        if (manager != nullptr && child == manager->baseModalWidget)
            below = true;
    }
    *found = false;
    return nullptr;
}

} // namespace Quill
