/*
 * Routes mouse and keyboard input into a widget tree, runs its frame updates and draws its
 * top-level widgets and deferred overlays. Mouse events pass through a hit test until a press
 * makes its target the captured widget, which then gets drags and releases until the last held
 * button goes up. Pointers to the widgets under the mouse, under capture, in focus and at the
 * modal base are shared by nearly all the input code. They are mostly updated before a widget's
 * handler is called, because handlers can call back into the manager. UpdateFrame advances the
 * frame count that input handlers stamp, and DrawScreen must be running for overlays to be drawn.
 */
#include "framework/widgets/WidgetManager.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/InputCodes.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"

#include <algorithm>

namespace Quill {

namespace {
constexpr wchar_t kCharControlTab = 23;
} // namespace

// The root is its own manager, set through the inherited field.
WidgetManager::WidgetManager(WidgetHost* app) : application(app) {
    widgetManager = this;
}

WidgetManager::~WidgetManager() = default;

void WidgetManager::SetScreenArea(const Rect& screenRect, const Rect& sourceRect) {
    screenArea = screenRect;
    sourceArea = sourceRect;
    // The offset counts as a margin on both sides: an area 800 wide at x 100 gives a width of
    // 1000. Drawing later shifts by -screenArea.x to match.
    width = screenRect.width + 2 * screenRect.x;
    height = screenRect.height + 2 * screenRect.y;
}

uint32_t WidgetManager::EffectiveFlags() const {
    return appHasFocus ? defaultFlags : lostFocusFlagsMod.Apply(defaultFlags);
}

WidgetFlagState WidgetManager::MakeFlagState() const {
    WidgetFlagState state;
    state.aboveModalFlags = EffectiveFlags();
    state.belowModalFlags = belowModalFlagsMod.Apply(state.aboveModalFlags);
    // With no modal base everything counts as above it. Otherwise a walk starts below and switches
    // when it reaches baseModalWidget, as DrawDirtyChildren does.
    state.aboveModal = baseModalWidget == nullptr;
    return state;
}

bool WidgetManager::UpdateFrame() {
    WidgetFlagState state = MakeFlagState();
    ++updateCount;
    lastManagerUpdateCount = updateCount; // the manager's own Update does not run
    UpdateAll(&state);
    return dirty;
}

void WidgetManager::UpdateFrameF(float fraction) {
    WidgetFlagState state = MakeFlagState();
    UpdateFAll(&state, fraction);
}

// The sign is tested first, so -1 and -2 both give the right button's bit, 2. Click counts 1 and 2
// share bit 1, so a double click holds the same button as a single one.
uint32_t WidgetManager::ButtonBit(int clickCount) {
    if (clickCount < 0)
        return 2;
    return clickCount == 3 ? 4 : 1;
}

int WidgetManager::ButtonId(int clickCount) {
    if (clickCount < 0)
        return -1;
    return clickCount == 3 ? 2 : 1;
}

Widget* WidgetManager::GetWidgetAt(int px, int py, int* localX, int* localY) {
    bool found = false;
    Widget* widget = FindWidgetAt(px, py, EffectiveFlags(), &found, localX, localY);
    // The hit test may already have written local coordinates when a disabled widget is turned
    // into null, so callers must not use them without a widget.
    return widget != nullptr && widget->disabled ? nullptr : widget;
}

void WidgetManager::EnterWidget(Widget* widget) {
    widget->isOver = true;
    widget->MouseEnter();
    if (widget->showHandCursor)
        widget->ShowFinger(true);
}

void WidgetManager::LeaveWidget(Widget* widget) {
    widget->isOver = false;
    widget->MouseLeave();
    if (widget->showHandCursor)
        widget->ShowFinger(false);
}

// Works out which widget is under the point and sends leave, enter and move in that order. The
// position is stored before any handler runs, so a handler that calls RefreshMouseOver works with
// the new point.
void WidgetManager::TrackMouse(int px, int py) {
    const int oldX = lastMouseX, oldY = lastMouseY;
    lastMouseX = px;
    lastMouseY = py;
    int localX = 0, localY = 0;
    Widget* under = GetWidgetAt(px, py, &localX, &localY);
    if (under != overWidget) {
        // The old widget hears of it with no over widget set; a handler that
        // already tracked the mouse again has entered the new one itself.
        if (Widget* old = overWidget) {
            overWidget = nullptr;
            LeaveWidget(old);
            if (overWidget != nullptr)
                return;
        }
        overWidget = under;
        if (under != nullptr) {
            EnterWidget(under);
            under->MouseMove(localX, localY);
        }
    } else if ((px != oldX || py != oldY) && under != nullptr) {
        under->MouseMove(localX, localY);
    }
}

bool WidgetManager::MouseMove(int px, int py) {
    lastInputUpdateCount = updateCount;
    // downButtons is also set by a press that hit no widget. Moves then still go to MouseDrag,
    // which finds no capture and sends nothing until the release.
    if (downButtons != 0) {
        MouseDrag(px, py);
    } else {
        mouseIn = true;
        TrackMouse(px, py);
    }
    return true;
}

void WidgetManager::MouseDrag(int px, int py) {
    lastInputUpdateCount = updateCount;
    mouseIn = true;
    lastMouseX = px;
    lastMouseY = py;
    // During a drag no widget but the captured one may be the over widget, so another one is left
    // before the drag is delivered.
    if (overWidget != nullptr && overWidget != lastDownWidget) {
        Widget* old = overWidget;
        overWidget = nullptr;
        LeaveWidget(old);
    }
    Widget* captured = lastDownWidget;
    if (captured == nullptr)
        return;
    // Drag coordinates are relative to the captured widget and may lie outside it: a pointer at
    // 90, 85 over a widget at 100, 80 gives -10, 5.
    const WidgetPos abs = captured->GetAbsPos();
    captured->MouseDrag(px - abs.x, py - abs.y);
    int localX = 0, localY = 0;
    // The drag handler may have let go of the capture.
    if (GetWidgetAt(px, py, &localX, &localY) == captured && captured == lastDownWidget) {
        if (overWidget != captured) {
            overWidget = captured;
            EnterWidget(captured);
        }
    } else if (overWidget != nullptr) {
        Widget* old = overWidget;
        overWidget = nullptr;
        LeaveWidget(old);
    }
}

bool WidgetManager::MouseDown(int px, int py, int clickCount) {
    lastInputUpdateCount = updateCount;
    const uint32_t bit = ButtonBit(clickCount);
    physicalDownButtons |= bit;
    // Brings the over widget up to date first, so a widget pressed without a preceding move has
    // been entered before its MouseDown.
    TrackMouse(px, py);
    if (popupWidget != nullptr && !popupWidget->Contains(px, py)) {
        Widget* popup = popupWidget;
        // Cleared before the removal, so code that runs during it finds no popup to close again.
        // The hit test comes afterwards, so the same press can reach what lay under the popup.
        popupWidget = nullptr;
        RemoveWidget(popup);
    }
    int localX = px, localY = py;
    Widget* target = GetWidgetAt(px, py, &localX, &localY);
    if (target == nullptr) {
        localX = px;
        localY = py;
    }
    // While a button is held every press belongs to the captured widget.
    if (lastDownWidget != nullptr)
        target = lastDownWidget;
    // The capture is recorded before the focus change and the press handler, so if either disables
    // the widget, DisableWidget finds the capture and releases it.
    downButtons |= bit;
    lastDownButtonId = ButtonId(clickCount);
    lastDownWidget = target;
    if (target != nullptr) {
        if (target->WantsFocus())
            SetFocus(target);
        target->isDown = true;
        target->MouseDown(localX, localY, clickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(int px, int py, int clickCount) {
    lastInputUpdateCount = updateCount;
    const uint32_t bit = ButtonBit(clickCount);
    physicalDownButtons &= ~bit;
    Widget* captured = lastDownWidget;
    // A release counts for the capture only if its press did. With left and right held (3),
    // releasing left leaves 2 and the capture stays; releasing right then ends it.
    if (captured != nullptr && (downButtons & bit) != 0) {
        downButtons &= ~bit;
        if (downButtons == 0)
            lastDownWidget = nullptr;
        captured->isDown = false;
        captured->MouseUp(px - captured->x, py - captured->y, clickCount);
    } else {
        downButtons &= ~bit;
    }
    // Widgets other than the captured one were not entered while the button was held, so the one
    // now under the pointer gets its enter here.
    TrackMouse(px, py);
    return true;
}

bool WidgetManager::MouseWheel(int notches) {
    lastInputUpdateCount = updateCount;
    // The focused widget takes the wheel even when the pointer is over another one.
    if (focusWidget != nullptr)
        focusWidget->MouseWheel(notches);
    else if (overWidget != nullptr)
        overWidget->MouseWheel(notches);
    return true;
}

bool WidgetManager::KeyDown(int keyCode) {
    lastInputUpdateCount = updateCount;
    // The check protects the array alone; a code outside 0 to 254 is still passed to the focused
    // widget.
    if (keyCode >= 0 && keyCode < kKeyCount)
        keyDown[keyCode] = true;
    if (focusWidget != nullptr)
        focusWidget->KeyDown(keyCode);
    return true;
}

bool WidgetManager::KeyUp(int keyCode) {
    lastInputUpdateCount = updateCount;
    if (keyCode >= 0 && keyCode < kKeyCount)
        keyDown[keyCode] = false;
    // Tested after keyDown is updated, so it depends on control still being held when tab goes up.
    // The press itself was passed on by KeyDown.
    if (keyCode == kKeyTab && IsControlDown())
        return true;
    if (focusWidget != nullptr)
        focusWidget->KeyUp(keyCode);
    return true;
}

bool WidgetManager::KeyChar(wchar_t character) {
    lastInputUpdateCount = updateCount;
    if (character == kCharControlTab && IsControlDown()) {
        if (defaultTabWidget != nullptr)
            defaultTabWidget->KeyChar(character);
        // Consumed even without a default tab widget, so the focused widget never sees this
        // character while control is held.
        return true;
    }
    if (focusWidget != nullptr)
        focusWidget->KeyChar(character);
    return true;
}

// Passing null, or a widget that belongs to another manager, clears the focus. The old widget
// hears LostFocus while focusWidget still points to it.
void WidgetManager::SetFocus(Widget* widget) {
    if (widget == focusWidget)
        return;
    if (focusWidget != nullptr)
        focusWidget->LostFocus();
    if (widget != nullptr && widget->widgetManager == this) {
        focusWidget = widget;
        // While the application is unfocused the widget is recorded as the focus but is not told.
        if (appHasFocus)
            widget->GotFocus();
    } else {
        focusWidget = nullptr;
    }
}

// Sends one MouseUp for each bit set, at the last known mouse position. A mask of 5 gives a left
// release, then a middle one, with click counts 1 and 3.
void WidgetManager::ReleaseHeldButtons(Widget* widget, uint32_t buttons) {
    static constexpr struct {
        uint32_t bit;
        int clickCount;
    } kButtons[] = {{1, 1}, {2, -1}, {4, 3}};
    for (const auto& b : kButtons) {
        if ((buttons & b.bit) == 0)
            continue;
        widget->isDown = false;
        widget->MouseUp(lastMouseX - widget->x, lastMouseY - widget->y, b.clickCount);
    }
}

// Detaches the widget from the over, capture, focus and modal base roles. Each pointer is cleared
// before the matching handler runs, so a nested call does not send the same notice twice.
void WidgetManager::DisableWidget(Widget* widget) {
    if (widget == nullptr)
        return;
    if (widget == overWidget) {
        overWidget = nullptr;
        LeaveWidget(widget);
    }
    if (widget == lastDownWidget) {
        lastDownWidget = nullptr;
        ReleaseHeldButtons(widget, downButtons);
        downButtons = 0;
    }
    if (widget == focusWidget) {
        focusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == baseModalWidget)
        baseModalWidget = nullptr;
}

void WidgetManager::RefreshMouseOver() {
    if (lastDownWidget != nullptr) {
        // While a widget holds the capture this can take the over state away but not give it;
        // entering again is left to MouseDrag or to the TrackMouse after the release.
        if (overWidget != nullptr && GetWidgetAt(lastMouseX, lastMouseY, nullptr, nullptr) != lastDownWidget) {
            Widget* old = overWidget;
            overWidget = nullptr;
            LeaveWidget(old);
        }
        return;
    }
    // mouseIn is set by the first move or drag. Before that the stored position may be just the
    // initial 0, 0, which must not enter a widget.
    if (mouseIn)
        TrackMouse(lastMouseX, lastMouseY);
}

// Installs the base and its modifier first, then takes mouse and focus from widgets below the
// base, as far as the modifier removes those flags. A modifier that removes neither leaves the
// current over, capture and focus widgets alone.
void WidgetManager::SetModalBase(Widget* widget, const WidgetFlagsMod& modifier) {
    baseModalWidget = widget;
    belowModalFlagsMod = modifier;
    if (modifier.Removes(FlagAllowMouse)) {
        if (overWidget != nullptr && IsBelow(overWidget, widget)) {
            Widget* old = overWidget;
            overWidget = nullptr;
            LeaveWidget(old);
        }
        if (lastDownWidget != nullptr && IsBelow(lastDownWidget, widget)) {
            Widget* captured = lastDownWidget;
            // Copied because downButtons is zeroed before the release handlers run; they then see
            // a manager with no buttons held.
            const uint32_t held = downButtons;
            downButtons = 0;
            lastDownWidget = nullptr;
            ReleaseHeldButtons(captured, held);
        }
    }
    if (modifier.Removes(FlagAllowFocus) && focusWidget != nullptr && IsBelow(focusWidget, widget)) {
        Widget* old = focusWidget;
        focusWidget = nullptr;
        old->LostFocus();
    }
}

void WidgetManager::PushModal(Widget* widget, const WidgetFlagsMod& modifier) {
    // Saved before SetModalBase, which replaces the base and the modifier and may clear the focus
    // that PopModal is to give back.
    modalStack.push_back(ModalEntry{widget, baseModalWidget, focusWidget, belowModalFlagsMod});
    SetModalBase(widget, modifier);
}

void WidgetManager::PopModal(Widget* widget) {
    if (modalStack.empty() || modalStack.back().widget != widget)
        return; // a later modal widget is still up
    // Entries whose saved base was detached meanwhile unwind together.
    for (bool last = false; !last && !modalStack.empty();) {
        const ModalEntry entry = modalStack.back();
        // Push A, disable A so the base becomes null, then push B: B's entry has a null previous
        // base. Popping B therefore goes on to A's entry and stops there, as it is the last one.
        // With A still the base, B's entry names A and one step is enough.
        last = entry.previousBaseModal != nullptr || modalStack.size() == 1;
        SetModalBase(entry.previousBaseModal, entry.previousBelowModalFlagsMod);
        // Focus that survived the change of base is kept; the saved widget gets it back only when
        // nothing else holds it.
        if (focusWidget == nullptr) {
            focusWidget = entry.previousFocus;
            if (focusWidget != nullptr)
                focusWidget->GotFocus();
        }
        modalStack.pop_back();
    }
}

// Null and an id already in use are ignored, so the caller still has to deal with a dialog that
// was not taken.
void WidgetManager::AddDialog(uint32_t id, Dialog* dialog) {
    if (dialog == nullptr || dialogsById.count(id) != 0)
        return;
    // A width of 0 means no layout yet. In a 1000 by 600 manager the dialog becomes 500 wide,
    // centred at x 250, with its top at y 120 and its preferred height for that width.
    if (dialog->width == 0) {
        const int w = width / 2;
        dialog->Resize((width - w) / 2, height / 5, w, dialog->GetPreferredHeight(w));
    }
    dialogsById[id] = dialog;
    dialogs.push_back(dialog);
    AddWidget(dialog);
    if (dialog->IsModal())
        PushModal(dialog, defaultModalFlagsMod);
}

bool WidgetManager::KillDialog(uint32_t id, bool removeWidget, bool deleteWidget) {
    const auto it = dialogsById.find(id);
    if (it == dialogsById.end())
        return false;
    Dialog* dialog = it->second;
    // Unregistered first, so a nested call with the same id returns false instead of closing the
    // dialog twice.
    dialogsById.erase(it);
    dialogs.remove(dialog);
    // Asking for deletion implies removal, since a dialog about to be deleted must not stay in the
    // tree.
    if (removeWidget || deleteWidget)
        RemoveWidget(dialog);
    if (dialog->IsModal())
        PopModal(dialog);
    if (deleteWidget) {
        if (application != nullptr)
            application->SafeDeleteWidget(dialog);
        else
            KMiscTools::log("Quill::WidgetManager::KillDialog: WARNING : no application to delete dialog %u.", id);
    }
    return true;
}

bool WidgetManager::KillDialog(uint32_t id) {
    return KillDialog(id, true, true);
}

// Goes through the dialog's id, so it returns false for null and when that id is not registered.
bool WidgetManager::KillDialog(Dialog* dialog) {
    return dialog != nullptr && KillDialog(dialog->id, true, true);
}

Dialog* WidgetManager::GetDialog(uint32_t id) const {
    const auto it = dialogsById.find(id);
    return it == dialogsById.end() ? nullptr : it->second;
}

void WidgetManager::DeferOverlay(Widget* widget, int overlayPriority) {
    deferredOverlays.push_back(Overlay{widget, overlayPriority});
    // Keeps the lowest waiting priority at hand, which is where the next flush starts.
    minPendingOverlayPriority = std::min(minPendingOverlayPriority, overlayPriority);
}

// Draws in rising priority, one value per pass, while finding the next value. With 0, 5 and 10
// waiting and a limit of 10, it draws 0, then 5, and returns with 10 still pending for a later
// call.
void WidgetManager::FlushDeferredOverlays(int maxPriority) {
    if (currentGraphics == nullptr)
        return; // only a screen draw has somewhere to draw them
    for (;;) {
        int next = kNoOverlayPriority;
        // By index and re-reading the size: an overlay may defer more.
        for (size_t i = 0; i < deferredOverlays.size(); ++i) {
            Overlay& entry = deferredOverlays[i];
            if (entry.widget == nullptr)
                continue;
            if (entry.priority == minPendingOverlayPriority) {
                Widget* widget = entry.widget;
                const int overlayPriority = entry.priority;
                // Marked as drawn, with widget and priority copied out, before DrawOverlay runs:
                // an overlay that defers another can make the vector reallocate, after which entry
                // must not be touched.
                entry.widget = nullptr;
                currentGraphics->PushState();
                GraphicsStateGuard pop(*currentGraphics);
                currentGraphics->Translate(-screenArea.x, -screenArea.y);
                currentGraphics->Translate(widget->x, widget->y);
                currentGraphics->SetSmoothing(true);
                widget->DrawOverlay(currentGraphics, overlayPriority);
            } else if (entry.priority < next) {
                next = entry.priority;
            }
        }
        minPendingOverlayPriority = next;
        // No undrawn entry was found, so the list holds just spent entries and can be emptied.
        if (next == kNoOverlayPriority) {
            deferredOverlays.clear();
            return;
        }
        if (next >= maxPriority)
            return;
    }
}

void WidgetManager::DrawDirtyChildren(WidgetFlagState* state, Graphics* g, bool* drawn) {
    g->PushState();
    GraphicsStateGuard pop(*g);
    g->Translate(-screenArea.x, -screenArea.y);
    for (Widget* child : children) {
        // Checked before the skip below, so a modal base that is clean or hidden still switches
        // the flags for the children after it.
        if (child == baseModalWidget)
            state->aboveModal = true;
        // A hidden child keeps its dirty mark and is drawn once it becomes visible.
        if (!child->dirty || !child->visible)
            continue;
        g->PushState();
        GraphicsStateGuard popChild(*g);
        g->SetSmoothing(true);
        g->Translate(child->x, child->y);
        child->DrawAll(state, g);
        child->dirty = false;
        *drawn = true;
    }
}

bool WidgetManager::DrawScreen(Graphics* g) {
    WidgetFlagState state = MakeFlagState();
    const bool anyDirty = std::any_of(children.begin(), children.end(), [](const Widget* c) { return c->dirty; });
    // Overlays left from earlier must go before the children draw, since the children fill the
    // list again. Anything deferred outside a draw is dropped here.
    minPendingOverlayPriority = kNoOverlayPriority;
    deferredOverlays.clear();
    g->PushState();
    GraphicsStateGuard pop(*g);
    currentGraphics = g;
    bool drawn = false;
    if (anyDirty)
        DrawDirtyChildren(&state, g, &drawn);
    g->PushState();
    {
        GraphicsStateGuard popOverlays(*g);
        // The highest possible limit lets the flush run until the list is empty, while
        // currentGraphics is still set.
        FlushDeferredOverlays(kNoOverlayPriority);
    }
    currentGraphics = nullptr;
    return drawn;
}

} // namespace Quill
