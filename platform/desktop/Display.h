#pragma once

#include <vector>

// The desktop's screens: size, DPI, refresh rate and display modes. Backed
// by SDL's video subsystem; tests set every value through the overrides so
// that the window's arithmetic is checked without a real screen.
namespace plat::desktop {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;
};

// Starts SDL's video subsystem once; false when no video driver starts
// (windows then exist only as records and nothing is shown).
bool videoAvailable();

// Closes the video subsystem at the end of the program (after the last
// window is gone); SDL's own helpers are released with it.
void shutdownVideo();

// Primary screen size in pixels (the current display mode's size).
int desktopWidth();
int desktopHeight();
// Horizontal logical DPI of the primary screen (96 when unknown).
int horizontalDpi();
// Refresh rate of the current display mode in Hz, 0 when unknown.
int currentRefreshRate();

// The mode at modeIndex of display deviceIndex; false past the last one.
bool displayMode(int deviceIndex, int modeIndex, DisplayMode& out);

// Switches the primary display to the mode (full screen), or back to the
// desktop's own mode with null. The desktop size follows the mode. A
// full-screen OpenGL window takes the mode over the whole screen; a window
// drawn through its surface leaves the real display in its own mode and
// has its frames scaled over the whole screen instead.
bool changeDisplaySettings(const DisplayMode* mode);
// The mode set by changeDisplaySettings; false while the desktop's own mode
// is in use.
bool changedDisplayMode(DisplayMode& mode);

// Test overrides; a value of 0 (or an empty list) means "ask the system".
void setTestDesktopSize(int width, int height);
void setTestDpi(int dpi);
void setTestRefreshRate(int hz);
void setTestDisplayModes(const std::vector<DisplayMode>& modes);
void clearTestOverrides();

} // namespace plat::desktop
