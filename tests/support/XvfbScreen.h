#pragma once

// Tests that need a real X display run a test of their own program again
// under a virtual X server, which keeps its screen as an XWD file in a
// folder the outer test reads.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct XvfbRun {
    bool ran = false; // the inner test ran (a display could be started and it did not skip)
    bool passed = false;
    std::string output;
};

// Runs this test program with only the inner test selected under xvfb-run,
// with a 24-bit screen of the given size kept in screenFolder and the
// environment variable `marker` set to that folder (the inner test skips
// without it).
XvfbRun runTestUnderXvfb(const std::string& innerTest, const std::string& marker, const std::string& screenFolder,
                         int width = 640, int height = 480);

// The same with a Wayland compositor (weston) showing its screen in a window
// on the virtual X server, and the inner test started as its client (SDL's
// Wayland driver). ran is false when weston is not installed.
XvfbRun runTestUnderWeston(const std::string& innerTest, const std::string& marker, const std::string& screenFolder,
                           int width = 640, int height = 480);

// Pixels of one colour (0xRRGGBB) on the virtual X server's screen; -1 when
// its file cannot be read.
long countOnXvfbScreen(const std::string& screenFolder, uint32_t colour);
// The colour (0xRRGGBB) of one pixel of that screen; -1 when its file
// cannot be read or the pixel is off the screen.
long pixelOnXvfbScreen(const std::string& screenFolder, int x, int y);
// The pixels (0xRRGGBB, top row first) of a rectangle of that screen, cut to
// the screen; empty when its file cannot be read.
std::vector<uint32_t> areaOfXvfbScreen(const std::string& screenFolder, int x, int y, int width, int height);

} // namespace testsupport
