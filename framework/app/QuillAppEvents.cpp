/*
 * Carries engine events to the widgets in two steps, so that input is handled at one point of the
 * loop. EventCallback passes events to HandleEvent, which copies the queued types into m_events
 * but acts on a loss of focus at once. ProcessEventQueue, called from RunPass, takes the records
 * out in order of arrival, and DispatchEvent turns them into widget manager calls or application
 * actions. WindowHook stands apart from the queue and toggles full screen straight from the window
 * message.
 */
#include "framework/app/QuillAppBase.h"

#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/desktop/Messages.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kKeyReturn = 7, kKeyControlLeft = 8, kKeyControlRight = 9, kKeyD = 28;
// The engine's Alt+Enter accelerator command.
constexpr uintptr_t kAltEnterCommand = 1024;

bool IsQueuedType(int32_t type) {
    switch (type) {
    case K_EVENT_MOUSEMOVE:
    case K_EVENT_MOUSEUP:
    case K_EVENT_MOUSEDOWN:
    case K_EVENT_KEYDOWN:
    case K_EVENT_KEYUP:
    case K_EVENT_DBLCLICK:
    case K_EVENT_WHEEL:
    case K_EVENT_CONTEXTMENU:
    case K_EVENT_ACTIVATED:
    case K_EVENT_CHAR:
        return true;
    default:
        return type >= 100 && type <= 103; // touch records
    }
}

// Click counts as the widget manager takes them: 1 left, -1 right, 3 middle.
int ClickCount(int button) {
    switch (button) {
    case 1:
        return 1;
    case 2:
        return -1;
    case 3:
        return 3;
    default:
        return 0;
    }
}

bool ControlHeld() {
    return KMiscTools::isKeyDown(kKeyControlLeft) || KMiscTools::isKeyDown(kKeyControlRight);
}

} // namespace

bool QuillAppBase::EventCallback(KEvent* event) {
    if (GetApp() && event && event->type != K_EVENT_NONE)
        GetApp()->HandleEvent(event);
    return true;
}

bool QuillAppBase::WindowHook(KWindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
    namespace msg = plat::desktop::msg;
    // 13 in the low word is the Enter key; below, a high word of 1 marks a command that came from
    // an accelerator and not from a menu.
    const bool altEnter = message == msg::SysKeyDown && (wParam & 0xFFFF) == 13;
    const bool accelerator =
        message == msg::Command && ((wParam >> 16) & 0xFFFF) == 1 && (wParam & 0xFFFF) == kAltEnterCommand;
    if ((altEnter || accelerator) && GetApp())
        GetApp()->ToggleFullScreen();
    return true;
}

void QuillAppBase::HandleEvent(KEvent* event) {
    if (!event)
        return;
    // Handled without the queue: out of the foreground the loop waits in the present, so a queued
    // record might be read only once the focus is back.
    if (event->type == K_EVENT_DEACTIVATED) {
        LostFocus();
        return;
    }
    if (IsQueuedType(event->type))
        m_events.push_back(*event);
}

bool QuillAppBase::ProcessEventQueue() {
    if (m_events.empty())
        return false;
    // The pointer is drawn into the frame, and input may change what
    // widgets show without marking them.
    m_frameRequested = true;
    // Records queued while these are handled are taken too, up to the bound.
    for (int handled = 0; handled < kMaxEventsPerDrain && !m_events.empty(); ++handled) {
        // Copied and removed before the dispatch, since a handler may queue more records or change
        // the container.
        KEvent event = m_events.front();
        m_events.pop_front();
        DispatchEvent(event);
    }
    return true;
}

// Full screen with aspect correction shows the game pillarboxed; the
// graphic cursor reports desktop-wide x positions that are mapped back onto
// the 800 game pixels.
int QuillAppBase::MapX(int x) {
    if (!m_window || !m_window->isGraphicCursor() || !m_window->getAspectCorrection() || IsWindowed())
        return x;
    // On a 1920 by 1080 screen an 800 by 600 game gives k = 0.5625 / 0.75 = 0.75 and offset =
    // (1066.7 - 800) / 2 = 133.3. So x = 300 becomes 400 - 133.3, cut to 266, while 50 lies in the
    // left bar and clamps to 0, and 750 in the right bar clamps to 799.
    const float sw = float(GetScreenWidth()), sh = float(GetScreenHeight());
    const float gw = float(m_window->getWidth()), gh = float(m_window->getHeight());
    const float screenRatio = sh / sw, gameRatio = gh / gw;
    const float k = screenRatio / gameRatio;
    const float offset = (gw / k - 800.0f) * 0.5f;
    const int mapped = int(float(x) / k - offset);
    return std::clamp(mapped, 0, 799);
}

void QuillAppBase::DispatchEvent(KEvent& event) {
    WidgetManager* widgets = m_widgetManager;
    const int x = MapX(event.x), y = event.y;
    switch (event.type) {
    case K_EVENT_MOUSEMOVE:
        if (widgets)
            widgets->MouseMove(x, y);
        break;
    case K_EVENT_MOUSEDOWN:
    case K_EVENT_MOUSEUP: {
        const int clicks = ClickCount(event.button);
        if (!clicks || !widgets)
            break;
        if (event.type == K_EVENT_MOUSEDOWN)
            widgets->MouseDown(x, y, clicks);
        else
            widgets->MouseUp(x, y, clicks);
        break;
    }
    case K_EVENT_DBLCLICK:
        // A double click arrives as a press with count 2 or -2, the sign telling left from right
        // as in ClickCount.
        if (widgets && (event.button == 1 || event.button == 2))
            widgets->MouseDown(x, y, event.button == 1 ? 2 : -2);
        break;
    case K_EVENT_KEYDOWN:
        if (DebugKeyDown(event.key))
            break;
        // Ctrl+Return toggles full screen and still reaches the widgets as a key press, while
        // Ctrl+D stops here.
        if (event.key == kKeyReturn && ControlHeld())
            ToggleFullScreen();
        else if (event.key == kKeyD && ControlHeld())
            break;
        if (widgets)
            widgets->KeyDown(event.key);
        break;
    case K_EVENT_KEYUP:
        if (widgets)
            widgets->KeyUp(event.key);
        break;
    case K_EVENT_WHEEL:
        // Integer division passes on whole steps only: 240 gives 2, -120 gives -1 and 100 gives 0.
        if (widgets)
            widgets->MouseWheel(event.wheel / 120);
        break;
    case K_EVENT_CONTEXTMENU:
        ContextMenu();
        break;
    case K_EVENT_ACTIVATED:
        if (!IsWindowed() && widgets)
            widgets->MarkAllDirty();
        GotFocus();
        break;
    case K_EVENT_DEACTIVATED:
        LostFocus();
        break;
    case K_EVENT_CHAR:
        if (widgets)
            widgets->KeyChar(wchar_t(event.character));
        break;
    default:
        break;
    }
}

} // namespace Quill
