#include "platform/desktop/Input.h"

#include <atomic>

namespace plat::desktop {
namespace {

std::atomic<bool> g_havePosition{false};
std::atomic<int> g_x{0}, g_y{0};
std::atomic<int> g_cursorCount{0};
std::atomic<bool> g_keys[256];

} // namespace

bool cursorClientPosition(int& x, int& y) {
    if (!g_havePosition.load())
        return false;
    x = g_x.load();
    y = g_y.load();
    return true;
}

void setCursorClientPosition(int x, int y) {
    g_x.store(x);
    g_y.store(y);
    g_havePosition.store(true);
}

bool warpCursor(int clientX, int clientY) {
    setCursorClientPosition(clientX, clientY);
    return true;
}

int showCursor(bool show) { return show ? ++g_cursorCount : --g_cursorCount; }

bool isVirtualKeyDown(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && g_keys[virtualKey].load(); }

void setVirtualKeyDown(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256)
        g_keys[virtualKey].store(down);
}

} // namespace plat::desktop
