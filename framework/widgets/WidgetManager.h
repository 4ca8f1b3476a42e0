#pragma once

#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetContainer.h"

#include <climits>
#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace Quill {

class Dialog;
class WidgetHost;

// The root of the widget tree and the only way input enters it. It decides
// which widget gets each mouse event (hit test with flag masks, capture
// while a button is held, enter and leave), holds the keyboard focus and
// the held keys, keeps the stack of modal widgets, registers dialogs by id,
// and draws the overlays widgets defer to the end of the screen draw.
//
// Mouse buttons arrive as signed click counts: 1 left, 2 left double,
// -1 right, -2 right double, 3 middle. Main thread only.
class WidgetManager : public WidgetContainer {
public:
    struct ModalEntry {
        Widget* widget = nullptr;
        Widget* previousBaseModal = nullptr;
        Widget* previousFocus = nullptr;
        WidgetFlagsMod previousBelowModalFlagsMod;
    };
    struct Overlay {
        Widget* widget = nullptr; // null once drawn
        int priority = 0;
    };
    static constexpr int kNoOverlayPriority = INT_MAX;
    static constexpr int kKeyCount = 255;

    Widget* defaultTabWidget = nullptr;  // gets character 23 typed with control held
    Graphics* currentGraphics = nullptr; // only during DrawScreen
    WidgetHost* application;
    Widget* popupWidget = nullptr; // removed when a press lands outside it
    std::vector<Overlay> deferredOverlays;
    int minPendingOverlayPriority = kNoOverlayPriority;
    bool appHasFocus = true;
    Widget* focusWidget = nullptr;
    Widget* lastDownWidget = nullptr; // holds the capture
    Widget* overWidget = nullptr;
    Widget* baseModalWidget = nullptr;
    WidgetFlagsMod lostFocusFlagsMod;
    WidgetFlagsMod belowModalFlagsMod;
    WidgetFlagsMod defaultModalFlagsMod{0, FlagAllowMouse | FlagAllowFocus};
    std::vector<ModalEntry> modalStack;
    Rect screenArea, sourceArea;
    bool mouseIn = false;
    int lastMouseX = 0, lastMouseY = 0;
    uint32_t downButtons = 0; // held buttons of the captured widget: 1 left, 2 right, 4 middle
    uint32_t physicalDownButtons = 0;
    uint32_t lastInputUpdateCount = 0;
    bool keyDown[kKeyCount] = {}; // by engine key code
    int lastDownButtonId = 0;     // 1 left, -1 right, 2 middle
    uint32_t defaultFlags = kDefaultWidgetFlags;
    std::map<uint32_t, Dialog*> dialogsById;
    std::list<Dialog*> dialogs;

    explicit WidgetManager(WidgetHost* app);
    // Leaves the children and the dialogs alone.
    ~WidgetManager() override;

    void SetScreenArea(const Rect& screenRect, const Rect& sourceRect);
    // One frame of the update walk; the manager's updateCount is the frame
    // count of the whole tree.
    bool UpdateFrame();
    void UpdateFrameF(float fraction);
    // Draws the dirty top-level widgets, then the deferred overlays. True
    // when a widget was drawn.
    bool DrawScreen(Graphics* g);

    bool MouseMove(int px, int py);
    bool MouseDown(int px, int py, int clickCount);
    bool MouseUp(int px, int py, int clickCount);
    bool MouseWheel(int notches);
    bool KeyDown(int keyCode);
    bool KeyUp(int keyCode);
    bool KeyChar(wchar_t character);

    void AddDialog(uint32_t id, Dialog* dialog);
    bool KillDialog(uint32_t id, bool removeWidget, bool deleteWidget);
    bool KillDialog(uint32_t id);
    bool KillDialog(Dialog* dialog);
    Dialog* GetDialog(uint32_t id) const;

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;
    void RefreshMouseOver();
    void TrackMouse(int px, int py);
    void DeferOverlay(Widget* widget, int overlayPriority);
    void FlushDeferredOverlays(int maxPriority);

    void SetModalBase(Widget* widget, const WidgetFlagsMod& modifier);
    void PushModal(Widget* widget, const WidgetFlagsMod& modifier);
    void PopModal(Widget* widget);

    // The default flags, changed by lostFocusFlagsMod while the
    // application is not focused.
    uint32_t EffectiveFlags() const;
    // Control (engine key 8 or 9) or shift (5 or 6) held.
    bool IsControlDown() const { return keyDown[8] || keyDown[9]; }
    bool IsShiftDown() const { return keyDown[5] || keyDown[6]; }

    // A disabled widget counts as none: the point does not fall through.
    Widget* GetWidgetAt(int px, int py, int* localX, int* localY);

private:
    WidgetFlagState MakeFlagState() const;
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void ReleaseHeldButtons(Widget* widget, uint32_t buttons);
    void MouseDrag(int px, int py);
    void DrawDirtyChildren(WidgetFlagState* state, Graphics* g, bool* drawn);
    static uint32_t ButtonBit(int clickCount);
    static int ButtonId(int clickCount);
};

} // namespace Quill
