/*
 * Keeps the pointer, key, cursor and keyboard hook state that the window layer feeds and the
 * program queries, passing changes on to SDL where a window or video is available. Position,
 * display count and keys are atomics; the clip, the hook list and the current cursor are plain
 * variables without a lock, so calls that use them must not overlap across threads. Positions are
 * held in client pixels and converted to window pixels only when handed to SDL.
 */
#include "platform/desktop/Input.h"

#include "platform/desktop/Display.h"
#include "platform/desktop/Window.h"

#include <SDL.h>

#include <atomic>
#include <vector>

namespace plat::desktop {
namespace {

std::atomic<bool> g_havePosition{false};
std::atomic<int> g_x{0}, g_y{0};
std::atomic<int> g_cursorCount{0};
std::atomic<bool> g_keys[256];

bool g_clipped = false;
ClipRect g_clip;

struct Hook {
    HookHandle handle;
    KeyboardHookProc proc;
    void* user;
};
std::vector<Hook> g_hooks;
HookHandle g_nextHook = 1;

SDL_Cursor* g_cursor = nullptr;

SDL_Window* pointerWindow() {
    return static_cast<SDL_Window*>(nativeWindow(foregroundWindow()));
}

// Takes ownership of the cursor. The new one is set before the old is freed, so SDL is never left
// showing a freed cursor; null keeps the present shape.
void useCursor(SDL_Cursor* cursor) {
    if (!cursor)
        return;
    SDL_SetCursor(cursor);
    if (g_cursor)
        SDL_FreeCursor(g_cursor);
    g_cursor = cursor;
}

} // namespace

bool cursorClientPosition(int& x, int& y) {
    if (!g_havePosition.load())
        return false;
    x = g_x.load();
    y = g_y.load();
    return true;
}

void setCursorClientPosition(int x, int y) {
    // Both edges are inclusive: with a clip from 0 to 639, an x of 700 is stored as 639.
    if (g_clipped) {
        x = x < g_clip.left ? g_clip.left : x > g_clip.right ? g_clip.right : x;
        y = y < g_clip.top ? g_clip.top : y > g_clip.bottom ? g_clip.bottom : y;
    }
    g_x.store(x);
    g_y.store(y);
    g_havePosition.store(true);
}

bool warpCursor(int clientX, int clientY) {
    setCursorClientPosition(clientX, clientY);
    if (SDL_Window* w = pointerWindow()) {
        // Read back rather than taken from the arguments, because the clip may have moved the
        // position.
        int x = g_x.load(), y = g_y.load();
        clientToWindowPixels(foregroundWindow(), x, y);
        SDL_WarpMouseInWindow(w, x, y);
    }
    return true;
}

int showCursor(bool show) {
    const int before = g_cursorCount.load();
    const int after = show ? ++g_cursorCount : --g_cursorCount;
    // SDL is called only when the count crosses between 0 and -1. Going from -1 to -2 changes
    // nothing on screen, and two shows are then needed to bring the cursor back.
    if ((before >= 0) != (after >= 0) && videoAvailable())
        SDL_ShowCursor(after >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return after;
}

int cursorDisplayCount() {
    return g_cursorCount.load();
}

bool isVirtualKeyDown(int virtualKey) {
    return virtualKey >= 0 && virtualKey < 256 && g_keys[virtualKey].load();
}

void setVirtualKeyDown(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256)
        g_keys[virtualKey].store(down);
}

void clearKeyState() {
    for (auto& k : g_keys)
        k.store(false);
}

void clipCursor(const ClipRect* rect) {
    // Recorded even when there is no window, so setCursorClientPosition still clamps to it. A
    // position stored earlier is not moved until the next one arrives.
    g_clipped = rect != nullptr;
    if (rect)
        g_clip = *rect;
    SDL_Window* w = pointerWindow();
    if (!w)
        return;
    if (rect) {
        // The clip is given in client pixels; a picture scaled to the
        // screen spreads them over more of the window's.
        int left = rect->left, top = rect->top, right = rect->right + 1, bottom = rect->bottom + 1;
        clientToWindowPixels(foregroundWindow(), left, top);
        clientToWindowPixels(foregroundWindow(), right, bottom);
        // The inclusive right and bottom edges had 1 added before conversion, making them
        // exclusive. Unscaled, 0 to 639 gives a width of 640.
        const SDL_Rect r{left, top, right - left, bottom - top};
        SDL_SetWindowMouseRect(w, &r);
    } else {
        SDL_SetWindowMouseRect(w, nullptr);
    }
}

// Leaves rect untouched when no clip is set.
bool cursorClip(ClipRect& rect) {
    if (g_clipped)
        rect = g_clip;
    return g_clipped;
}

void setSystemCursor(SystemCursor shape) {
    if (!videoAvailable())
        return;
    // Indexed by the SystemCursor value, so the order must match the enum: SizeNS is 6 and picks
    // SDL_SYSTEM_CURSOR_SIZENS.
    static const SDL_SystemCursor kShapes[] = {
        SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_HAND,      SDL_SYSTEM_CURSOR_IBEAM,
        SDL_SYSTEM_CURSOR_WAIT,   SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEALL,
        SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZEWE,    SDL_SYSTEM_CURSOR_NO,
    };
    useCursor(SDL_CreateSystemCursor(kShapes[int(shape)]));
}

bool setCursorImage(const uint32_t* pixels, int width, int height, int hotX, int hotY) {
    if (!pixels || width <= 0 || height <= 0 || !videoAvailable())
        return false;
    // The surface borrows the caller's pixels without copying them. The colour cursor made from it
    // keeps its own copy, so the surface can be freed at once.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s)
        return false;
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    useCursor(c);
    return c != nullptr;
}

HookHandle installKeyboardHook(KeyboardHookProc proc, void* user) {
    if (!proc)
        return 0;
    g_hooks.push_back({g_nextHook, proc, user});
    // Handles count up from 1, which leaves 0 free to mean failure.
    return g_nextHook++;
}

bool removeKeyboardHook(HookHandle hook) {
    for (auto it = g_hooks.begin(); it != g_hooks.end(); ++it) {
        if (it->handle == hook) {
            g_hooks.erase(it);
            return true;
        }
    }
    return false;
}

bool runKeyboardHooks(uint32_t message, const KeyboardHookRecord& record) {
    // A hook may remove itself (or another) while it runs: walk a copy.
    const std::vector<Hook> hooks = g_hooks;
    // The first non-zero answer stops the walk, so older hooks do not see that event. Because of
    // the copy, a hook removed during the walk may still be called once more, and one added waits
    // for the next event; whatever user points to must outlive the walk.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (it->proc(0, message, record, it->user) != 0)
            return true;
    return false;
}

} // namespace plat::desktop
