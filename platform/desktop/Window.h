#pragma once

#include "platform/desktop/Messages.h"

#include <cstdint>
#include <string>

// Windows, window classes and message queues of the desktop stand-in, on
// SDL2. A window belongs to a class that names its window procedure; input
// arrives as messages queued for the window and is delivered by peeking and
// dispatching, as the game's window procedure expects. Every window and
// message function runs on the main thread; postMessage may come from any.
namespace plat::desktop {

struct WindowRecord;
using WindowHandle = WindowRecord*;
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
    WindowHandle window = nullptr; // null: a message of the thread (the quit message)
    uint32_t message = msg::Null;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct WindowClass {
    std::wstring name;
    WindowProc procedure = nullptr;
    bool doubleClicks = false; // button presses close together arrive as double clicks
    std::string iconPath;      // empty: no icon
};

// Registering a name that is already registered fails.
bool registerClass(const WindowClass& windowClass);
bool unregisterClass(const std::wstring& name);
bool isClassRegistered(const std::wstring& name);

// Pop-up: no frame; Framed: caption, system menu and minimise box.
enum class Style { Popup, Framed };

// Outer size of a window of this style whose client area is width x height.
void outerSize(Style style, int width, int height, int& outerWidth, int& outerHeight);

struct CreateParams {
    std::wstring className;
    std::u16string title;
    Style style = Style::Framed;
    int x = 0, y = 0; // outer top-left on the desktop
    int outerWidth = 0, outerHeight = 0;
    bool openGL = false; // the window will carry an OpenGL context
};

// Creates the window hidden; null when the class is unknown. The window
// exists as a record even when no video driver starts.
WindowHandle createWindow(const CreateParams& params);
// Sends msg::Destroy to the window's procedure, then removes the window and
// every message queued for it.
bool destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);

void setUserData(WindowHandle window, void* data);
void* userData(WindowHandle window);

void setWindowText(WindowHandle window, const std::u16string& text);
std::u16string windowText(WindowHandle window);

void setStyle(WindowHandle window, Style style);
Style windowStyle(WindowHandle window);
// Places the window by its outer rectangle. A pop-up at (0, 0) that covers
// the whole desktop is the full-screen window.
void setWindowRect(WindowHandle window, int x, int y, int outerWidth, int outerHeight);
void windowRect(WindowHandle window, int& x, int& y, int& outerWidth, int& outerHeight);
void clientSize(WindowHandle window, int& width, int& height);
bool isFullScreenWindow(WindowHandle window);

enum class Show { Hide, Normal, Minimized };
// Showing a window normally also brings it to the foreground; minimising
// the foreground window deactivates it.
void showWindow(WindowHandle window, Show how);
bool isVisible(WindowHandle window);
bool isMinimized(WindowHandle window);

// The foreground window gets activation messages when it changes (the old
// one an inactive msg::Activate, the new one an active one) and receives
// the keyboard input. Null puts another program in front.
bool setForegroundWindow(WindowHandle window);
WindowHandle foregroundWindow();
void setFocus(WindowHandle window);
// Flashes the window's taskbar entry; flashCount counts the calls.
void flashWindow(WindowHandle window);
int flashCount(WindowHandle window);

// Places every window again (after a display-mode change).
void reapplyWindowGeometry();

// A client pixel of the window as a pixel of its SDL window: they differ
// on a full-screen window whose picture is scaled to the screen.
void clientToWindowPixels(WindowHandle window, int& x, int& y);

// The SDL window behind a window, for the renderers; null when none.
void* nativeWindow(WindowHandle window);

// The message queue.
void postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void postQuitMessage(int exitCode);
// Takes the oldest message, of the given window only when window is not
// null (the quit message then stays queued). Collects desktop input first.
bool peekMessage(Message& out, WindowHandle window, bool remove);
// Waits for the next message of any window or of the thread; false for the
// quit message.
bool getMessage(Message& out);
intptr_t dispatchMessage(const Message& message);
intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Characters are queued by the desktop beside the key messages, so this
// only exists to keep the usual loop shape.
void translateMessage(const Message& message);
// What a window does with a message its procedure passes on: a close
// destroys the window, Alt+F4 and the close command ask to close, the
// minimise command minimises.
intptr_t defaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Accelerator {
    uint8_t flags = 0; // 0x10: with Alt
    uint16_t key = 0;  // virtual key
    uint16_t command = 0;
};
using AcceleratorTable = const Accelerator*;
// When the message is a key press matching an entry, sends msg::Command
// (wParam: command | 1 << 16) to the window and answers true.
bool translateAccelerator(WindowHandle window, const Accelerator* table, int count, const Message& message);

// Desktop input in the desktop's own terms. The SDL event pump and tests
// both come through injectInput, which runs the keyboard hooks, keeps the
// key and pointer state and queues the messages.
struct InputEvent {
    enum Kind { KeyDown, KeyUp, Text, MouseMove, ButtonDown, ButtonUp, Wheel, FocusGained, FocusLost, CloseRequest };
    Kind kind = MouseMove;
    WindowHandle window = nullptr; // null: the foreground window
    int virtualKey = 0;
    int scanCode = 0;
    bool extended = false;
    char32_t character = 0;
    int x = 0, y = 0; // client pixels
    int button = 1;   // 1 left, 2 right, 3 middle
    int clicks = 1;   // 2 for the second press of a double click
    int wheel = 0;    // 120 per notch, positive away from the user
};
void injectInput(const InputEvent& event);
// Turns pending SDL events into desktop input.
void pumpSystemEvents();

// Forgets every window, class, queued message and foreground state (tests).
void resetDesktop();

} // namespace plat::desktop
