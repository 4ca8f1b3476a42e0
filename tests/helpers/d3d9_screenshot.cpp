// Opens the Direct3D 9 game window on whatever display the environment gives
// (a virtual X server for the screenshot), draws a small scene through
// KGraphic, and saves what the window shows as PNG files: one windowed, one
// in full screen with the aspect correction, where a desktop wider than 4:3
// shows black bars and the side frames.
//
// Usage: d3d9_screenshot <windowed.png> <fullscreen.png>
// Exits 0 on success, 3 when no video driver started, 1 on any failure.
#include "engine/graphics/KGraphic.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Pixels in the engine's layout (A B G R from the top byte).
uint32_t rgba(int r, int g, int b, int a = 255) {
    // Every component must lie in 0 to 255, since nothing is masked and a larger or negative value
    // would spill into its neighbours. For example, rgba(255, 220, 90) gives 0xFF5ADCFF.
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}

bool writePng(const std::string& path, int w, int h, std::vector<uint32_t> pixels) {
    KImage image;
    auto* copy = new uint32_t[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), copy);
    image.setPixels(w, h, true, copy);
    // encodeImage hands back the encoded bytes through data; this function then owns them and
    // releases them on both paths after a successful encode.
    unsigned char* data = nullptr;
    long size = 0;
    if (!image.encodeImage(K_IMAGE_PNG, data, size))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        delete[] data;
        return false;
    }
    std::fwrite(data, 1, size_t(size), f);
    std::fclose(f);
    delete[] data;
    return true;
}

// Side frames: a carved wooden border, 300 x 600, its inner edge darker.
bool writeFrames(const std::string& folder) {
    std::vector<uint32_t> left(300 * 600), right(300 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 300; ++x) {
            const int grain = int(18 * std::sin(y * 0.05 + std::sin(x * 0.3) * 2));
            // The darkening starts past column 270 and reaches (299 - 270) * 4 = 116 at the inner
            // edge.
            const int edge = x > 270 ? (x - 270) * 4 : 0;
            const int r = 140 + grain - edge, g = 90 + grain / 2 - edge, b = 45 - edge / 2;
            // Only a lower clamp is needed. At x = 299 blue is 45 - 58 = -13 and becomes 0, while
            // red never exceeds 140 + 18.
            left[size_t(y) * 300 + x] = rgba(std::max(r, 0), std::max(g, 0), std::max(b, 0));
            // Mirrors the row, so the dark column 299 of the left frame becomes column 0 of the
            // right one and both dark edges face the picture.
            right[size_t(y) * 300 + (299 - x)] = left[size_t(y) * 300 + x];
        }
    return writePng(folder + "/left.png", 300, 600, left) && writePng(folder + "/right.png", 300, 600, right);
}

// Holds the pixel arrays next to the graphics made from them, so the arrays stay alive while the
// scenes are drawn.
struct Pictures {
    std::unique_ptr<KGraphic> sky, sun, hut;
    std::vector<uint32_t> skyPixels, sunPixels, hutPixels;
};

void makePictures(Pictures& p) {
    p.skyPixels.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The horizon is a wave that stays within 12 rows of row 420.
            const bool ground = y > 420 + int(12 * std::sin(x * 0.02));
            // The colours stay in range without clamping: the sky starts at (90, 150, 235) in row
            // 0, and green in the ground falls to 140 - 179 / 4 = 96 in row 599.
            p.skyPixels[size_t(y) * kWidth + x] =
                ground ? rgba(70 + (x * 7 + y * 3) % 20, 140 - (y - 420) / 4, 60) : rgba(90 + y / 5, 150 + y / 6, 235);
        }
    p.sunPixels.resize(96 * 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // 47.5 is the middle of columns 0 to 95. The disc is opaque up to radius 36 and fades
            // out by 48: a distance of 42 gives alpha 127.
            const double d = std::hypot(x - 47.5, y - 47.5);
            const int a = d < 36 ? 255 : d < 48 ? int(255 * (48 - d) / 12) : 0;
            p.sunPixels[size_t(y) * 96 + x] = rgba(255, 220, 90, a);
        }
    p.hutPixels.resize(128 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The roof widens downwards, from under 8 columns either side of x = 64 in row 0 to
            // under 63 in row 55. The door lies inside the wall, so the choice below has to test
            // door before wall.
            const bool roof = y < 56 && std::abs(x - 64) < y + 8;
            const bool wall = y >= 56 && x >= 16 && x < 112;
            const bool door = wall && x >= 52 && x < 76 && y >= 84;
            p.hutPixels[size_t(y) * 128 + x] = roof   ? rgba(160, 60, 40)
                                               : door ? rgba(70, 40, 20)
                                               : wall ? rgba(220, 200, 150)
                                                      : rgba(0, 0, 0, 0);
        }
    p.sky.reset(KMiscTools::createKGraphic());
    p.sun.reset(KMiscTools::createKGraphic());
    p.hut.reset(KMiscTools::createKGraphic());
    p.sky->makePictureFromArray(p.skyPixels.data(), kWidth, kHeight, true, false);
    p.sun->makePictureFromArray(p.sunPixels.data(), 96, 96, true, true);
    p.hut->makePictureFromArray(p.hutPixels.data(), 128, 128, true, true);
}

void drawScene(Pictures& p, int frame) {
    p.sky->blitRect(0, 0, kWidth, kHeight, 0, 0);
    p.sun->blitAlphaRect(0, 0, 96, 96, 620, 60);
    for (int i = 0; i < 4; ++i)
        p.hut->blitAlphaRectFx(0, 0, 128, 128, short(60 + i * 180), short(330 - i * 8), i == 3 ? 8.0f : 0.0f,
                               0.8f + 0.1f * i, 1.0f);
    p.sky->drawRect(40, 540, 760, 580, 0.1f, 0.1f, 0.15f, 0.6f);
    p.sky->drawLine(40, 540, 760, 540, 1, 0.85f, 0.3f, 1);
    // The bar grows by 7 per frame. Frame 4 ends at x = 78 and frame 64 at 498, so the two
    // captures in main can be told apart; the longest bar ends at 743, inside the panel.
    p.sky->drawRect(50, 550, 50 + 7 * (frame % 100), 570, 1, 0.85f, 0.3f, 1);
}

bool captureWindow(KWindow* window, const std::string& path) {
    auto* sdlWindow = static_cast<SDL_Window*>(plat::desktop::nativeWindow(window->getWindowHandle()));
    SDL_Surface* shown = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (!shown)
        return false;
    // Converts to the layout that rgba() builds, which is what writePng is given elsewhere.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba)
        return false;
    std::vector<uint32_t> pixels(size_t(rgba->w) * rgba->h);
    // Copies row by row because pitch is in bytes and may include padding after the last pixel of
    // a row.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch),
                    rgba->w, pixels.data() + size_t(y) * rgba->w);
    const bool ok = writePng(path, rgba->w, rgba->h, pixels);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(sdlWindow, &windowW, &windowH);
    std::printf("captured %dx%d (window %dx%d) into %s\n", rgba->w, rgba->h, windowW, windowH, path.c_str());
    // Only the converted copy is freed; the surface from SDL_GetWindowSurface belongs to the
    // window.
    SDL_FreeSurface(rgba);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <windowed.png> <fullscreen.png>\n", argv[0]);
        return 1;
    }
    if (!plat::desktop::videoAvailable()) {
        std::printf("no video driver\n");
        return 3;
    }
    // The side frames are read from data/images/frame under the current
    // folder: made here in a private temporary folder.
    char folder[] = "/tmp/quill-shot-XXXXXX";
    // mkdtemp replaces the X characters in place, so folder must be a writable array, and it holds
    // the real name afterwards.
    if (!mkdtemp(folder))
        return 1;
    const std::string frames = std::string(folder) + "/data/images/frame";
    std::error_code error;
    std::filesystem::create_directories(frames, error);
    // The frames must exist before the folder change makes the relative path data/images/frame
    // point at them. Output paths on the command line should be absolute, because relative ones
    // resolve inside this temporary folder from here on.
    if (error || !writeFrames(frames) || chdir(folder) != 0)
        return 1;

    std::unique_ptr<KWindow> window(KMiscTools::createKWindow(3, 0));
    window->setAspectCorrection(true);
    if (!window->createGameWindow(kWidth, kHeight, 32, true, "Quillmarsh: first picture"))
        return 1;
    Pictures pictures;
    makePictures(pictures);
    for (int frame = 0; frame < 5; ++frame) {
        drawScene(pictures, frame);
        window->flipBackBuffer(false);
    }
    SDL_Delay(100);
    if (!captureWindow(window.get(), argv[1]))
        return 1;
    if (!window->toggleFullScreen(true))
        return 1;
    for (int frame = 0; frame < 5; ++frame) {
        // Starts at 60 so that the progress bar differs from the windowed picture.
        drawScene(pictures, 60 + frame);
        window->flipBackBuffer(false);
    }
    SDL_Delay(100);
    const bool ok = captureWindow(window.get(), argv[2]);
    std::printf("full screen %s, actual picture %dx%d\n", window->isWidescreen() ? "pillarboxed" : "not corrected",
                window->getActualWidth(), window->getActualHeight());
    // Releases the graphics first, then the window, and only then shuts down video, so nothing is
    // destroyed after the system it was created on.
    pictures = Pictures{};
    window.reset();
    plat::desktop::shutdownVideo();
    std::filesystem::remove_all(folder, error);
    return ok ? 0 : 1;
}
