#pragma once

namespace plat::desktop {

// Pointer and keyboard state as the desktop reports it. The window keeps it
// current from the events it receives; tests set it directly.

// Pointer position in the game window's client pixels; false when no
// window has reported one.
bool cursorClientPosition(int& x, int& y);
void setCursorClientPosition(int x, int y);

// Moves the system pointer to a client position of the game window.
bool warpCursor(int clientX, int clientY);

// Raises (show) or lowers (hide) the system cursor's display count and
// returns the new count; the cursor is visible while the count is >= 0.
int showCursor(bool show);

// Key state by virtual-key number (0..255).
bool isVirtualKeyDown(int virtualKey);
void setVirtualKeyDown(int virtualKey, bool down);

} // namespace plat::desktop
