#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_SysWMmsg;

// Watches the system windows behind ours for being taken away under the
// program (another X client destroying them). A window lost that way must
// end the game the way a close does, and the requests the program still
// makes on it on the way out must not end the process with an X error.
namespace plat::desktop::nativewatch {

// Starts watching the window (nothing for drivers other than X11).
void watch(SDL_Window* window);
void forget(SDL_Window* window);
// Waits for the answers to the requests made so far, so that the errors of
// those made on windows already gone are dropped while it is still our
// handler that hears them (after destroying a window).
void settle();
// True once the system window is known to be gone.
bool gone(SDL_Window* window);
// A raw system event: true when it tells that a watched window was
// destroyed.
bool noteSystemEvent(const SDL_SysWMmsg* message);
// Windows found gone since the last call (from events or from the errors
// of requests made on them), each reported once; returns how many were
// written to out.
int takeLost(SDL_Window** out, int capacity);

} // namespace plat::desktop::nativewatch
