#pragma once

#include <cstdint>

namespace plat::desktop {

// Pointer and keyboard state as the desktop reports it. The window layer
// keeps it current from the input it delivers; tests set it directly.

// Pointer position in the game window's client pixels; false when no
// window has reported one.
bool cursorClientPosition(int& x, int& y);
void setCursorClientPosition(int x, int y);

// Moves the system pointer to a client position of the game window.
bool warpCursor(int clientX, int clientY);

// Raises (show) or lowers (hide) the system cursor's display count and
// returns the new count; the cursor is visible while the count is >= 0.
int showCursor(bool show);
int cursorDisplayCount();

// Key state by virtual-key number (0..255).
bool isVirtualKeyDown(int virtualKey);
void setVirtualKeyDown(int virtualKey, bool down);
void clearKeyState();

// Confines the pointer to a rectangle of client pixels (inclusive edges);
// null releases it. cursorClip reports the current rectangle.
struct ClipRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
void clipCursor(const ClipRect* rect);
bool cursorClip(ClipRect& rect);

// The pointer's shape: one of the desktop's own shapes, or an image.
enum class SystemCursor { Arrow, Hand, IBeam, Wait, Cross, SizeAll, SizeNS, SizeWE, No };
void setSystemCursor(SystemCursor shape);
// pixels: width x height values alpha << 24 | blue << 16 | green << 8 | red.
bool setCursorImage(const uint32_t* pixels, int width, int height, int hotX, int hotY);

// Low-level keyboard hook: sees every key event of the desktop before any
// window does. A non-zero answer swallows the event: no window receives it.
// The key state already follows the key when the hooks run.
struct KeyboardHookRecord {
    int virtualKey = 0;
    int scanCode = 0;
    bool extended = false;
    bool altHeld = false;
};
// code is 0 for an ordinary key event; message is msg::KeyDown, KeyUp,
// SysKeyDown or SysKeyUp.
using KeyboardHookProc = intptr_t (*)(int code, uint32_t message, const KeyboardHookRecord& record, void* user);
using HookHandle = int;
// Returns 0 when no hook could be installed.
HookHandle installKeyboardHook(KeyboardHookProc proc, void* user);
bool removeKeyboardHook(HookHandle hook);
// Runs the hooks, newest first; true when one swallowed the event.
bool runKeyboardHooks(uint32_t message, const KeyboardHookRecord& record);

} // namespace plat::desktop
