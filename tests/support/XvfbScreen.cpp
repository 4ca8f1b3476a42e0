#include "support/XvfbScreen.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace testsupport {

XvfbRun runTestUnderXvfb(const std::string& innerTest, const std::string& marker, const std::string& screenFolder,
                         int width, int height) {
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
                                "' " + self + " --gtest_filter=" + innerTest + " 2>&1";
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

} // namespace testsupport
