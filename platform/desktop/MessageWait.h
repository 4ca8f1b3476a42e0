#pragma once

// Waiting for the desktop's input without holding the processor.
namespace plat::desktop {

// A wait with no display to watch (the offscreen or dummy driver) sleeps at
// most this long, so that input is still read at the pace of the game's
// updates.
constexpr int kUnwatchedWaitMs = 10;

// Waits at most `milliseconds` for desktop input or a posted message and
// answers whether one is queued. On a desktop's display (X or Wayland) the
// wait sleeps on the display connection, so input ends it at once; without
// one it sleeps at most kUnwatchedWaitMs. Under the virtual clock the clock
// moves on by the time asked unless a message is queued already.
bool waitForMessages(int milliseconds);

} // namespace plat::desktop
