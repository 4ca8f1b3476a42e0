#include "support/XvfbScreen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace testsupport {

namespace {

// Runs the inner test under xvfb-run; `wrap` turns the inner test's command
// line into the one xvfb-run starts.
XvfbRun runUnderXvfb(const std::string& innerTest, const std::string& marker, const std::string& screenFolder,
                     int width, int height, const std::function<std::string(const std::string&)>& wrap) {
    XvfbRun run;
    if (access("/usr/bin/xvfb-run", X_OK) != 0) {
        run.output = "xvfb-run is not installed";
        return run;
    }
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return run;
    // The X11 driver's session-bus library keeps one allocation for the
    // life of the process; that is not ours to report.
    char suppressions[] = "/tmp/quill_lsan_XXXXXX";
    const int fd = mkstemp(suppressions);
    if (fd < 0)
        return run;
    const char rule[] = "leak:libdbus-1.so\n";
    const bool written = write(fd, rule, sizeof rule - 1) == ssize_t(sizeof rule - 1);
    close(fd);
    if (!written) {
        unlink(suppressions);
        return run;
    }
    const std::string command = "env -u SDL_VIDEODRIVER " + marker + "=" + screenFolder +
                                " LSAN_OPTIONS=suppressions=" + suppressions + " xvfb-run -a -s '-screen 0 " +
                                std::to_string(width) + "x" + std::to_string(height) + "x24 -fbdir " + screenFolder +
                                "' " + wrap(std::string(self) + " --gtest_filter=" + innerTest) + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        const int status = pclose(pipe);
        run.ran = run.output.find("[ RUN      ]") != std::string::npos &&
                  run.output.find("[  SKIPPED ]") == std::string::npos;
        run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                     run.output.find("[  PASSED  ] 1 test") != std::string::npos;
    }
    unlink(suppressions);
    return run;
}

} // namespace

XvfbRun runTestUnderXvfb(const std::string& innerTest, const std::string& marker, const std::string& screenFolder,
                         int width, int height) {
    return runUnderXvfb(innerTest, marker, screenFolder, width, height,
                        [](const std::string& command) { return command; });
}

XvfbRun runTestUnderWeston(const std::string& innerTest, const std::string& marker, const std::string& screenFolder,
                           int width, int height) {
    if (access("/usr/bin/weston", X_OK) != 0) {
        XvfbRun run;
        run.output = "weston is not installed";
        return run;
    }
    // Weston shows its screen in a window of the virtual X server, drawn
    // without OpenGL, and listens on a socket in a runtime folder of the
    // run's own (the screen folder); the inner test starts once the
    // compositor has started its shell (a client finds no window manager
    // interface before) and the compositor is stopped after it.
    const std::string script =
        "export XDG_RUNTIME_DIR=" + screenFolder +
        "; weston --backend=x11-backend.so --use-pixman --socket=quill-test --idle-time=0 --width=" +
        std::to_string(width) + " --height=" + std::to_string(height) + " >" + screenFolder +
        "/weston.log 2>&1 & w=$!; for i in $(seq 400); do grep -q weston-desktop-shell " + screenFolder +
        "/weston.log && break; sleep 0.05; done; sleep 0.5; WAYLAND_DISPLAY=quill-test SDL_VIDEODRIVER=wayland "
        // SDL's renderer loads the system's graphics libraries for the
        // compositor's buffers and unloads them at exit: what they keep
        // is reported from modules gone by then, without usable stacks.
        "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ";
    return runUnderXvfb(innerTest, marker, screenFolder, width, height,
                        [&](const std::string& command) {
                            return "sh -c '" + script + command + "; s=$?; kill $w; wait $w; exit $s'";
                        });
}

namespace {

// The virtual X server's screen as 0xRRGGBB words, top row first; empty
// when its file cannot be read.
struct ScreenPixels {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

ScreenPixels readXvfbScreen(const std::string& screenFolder) {
    ScreenPixels screen;
    std::FILE* f = std::fopen((screenFolder + "/Xvfb_screen0").c_str(), "rb");
    if (!f)
        return screen;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    auto field = [&bytes](int index) {
        const unsigned char* p = bytes.data() + 4 * index;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    if (bytes.size() < 100)
        return screen;
    const uint32_t headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11);
    const uint32_t bytesPerLine = field(12), colours = field(19);
    const size_t start = size_t(headerSize) + size_t(colours) * 12;
    if (bitsPerPixel != 32 || bytes.size() < start + size_t(bytesPerLine) * height)
        return screen;
    screen.width = width;
    screen.height = height;
    screen.pixels.reserve(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = bytes.data() + start + size_t(y) * bytesPerLine + size_t(x) * 4;
            // The server writes its pixels in its own (little-endian) order.
            screen.pixels.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    return screen;
}

} // namespace

long countOnXvfbScreen(const std::string& screenFolder, uint32_t colour) {
    const ScreenPixels screen = readXvfbScreen(screenFolder);
    if (screen.pixels.empty())
        return -1;
    long count = 0;
    for (uint32_t value : screen.pixels)
        count += value == colour;
    return count;
}

long pixelOnXvfbScreen(const std::string& screenFolder, int x, int y) {
    const ScreenPixels screen = readXvfbScreen(screenFolder);
    if (x < 0 || y < 0 || uint32_t(x) >= screen.width || uint32_t(y) >= screen.height)
        return -1;
    return long(screen.pixels[size_t(y) * screen.width + size_t(x)]);
}

std::vector<uint32_t> areaOfXvfbScreen(const std::string& screenFolder, int x, int y, int width, int height) {
    const ScreenPixels screen = readXvfbScreen(screenFolder);
    std::vector<uint32_t> area;
    const int right = std::min(x + width, int(screen.width)), bottom = std::min(y + height, int(screen.height));
    for (int row = std::max(y, 0); row < bottom; ++row)
        for (int column = std::max(x, 0); column < right; ++column)
            area.push_back(screen.pixels[size_t(row) * screen.width + size_t(column)]);
    return area;
}

} // namespace testsupport
