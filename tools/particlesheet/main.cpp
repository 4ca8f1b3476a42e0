// Contact sheets of the particle effects, for looking at them: every effect
// of data/particles/1.flare is run the way the game uses it (at a point,
// flying or following a mover) through the particle manager on the software
// device, at 60 frames a second, and five moments of it are cut out side by
// side, one effect a row, over a background that is half the light floor
// and half a dark panel. Ten effects a sheet.
//
// Usage (headless: SDL_VIDEODRIVER=offscreen):
//   particlesheet <game folder holding data/> <output prefix>
// writes <prefix>0.png, <prefix>1.png, ...
#include "engine/graphics/KGraphic.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowD3D9.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "game/shell/TParticleManager.h"
#include "platform/softgpu/Adapter.h"
#include "platform/softgpu/PresentTarget.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kCellW = 240, kCellH = 180;
constexpr float kCentreX = 400, kCentreY = 300;
// Moments cut out: one row of the overview, or the grid of a close look.
const std::vector<float> kOverviewTimes = {0.15f, 0.4f, 0.8f, 1.4f, 2.4f};
const std::vector<float> kDetailTimes = {0.1f, 0.3f, 0.6f, 1.0f, 1.6f, 2.4f};
constexpr int kDetailColumns = 3;
constexpr int kEffectsPerSheet = 10;
constexpr int kLastEffect = 38;
constexpr float kTicksPerFrame = 5.0f / 3.0f;

enum class Use { Point, Flying, FlyingWithPicture, Static, Mover };

struct Scenario {
    Use use;
    int dwell = 0;   // points
    float speed = 0; // flights
};

// How the game starts each effect.
Scenario scenarioOf(int number) {
    switch (number) {
    case 0:
        return {Use::FlyingWithPicture, 0, 6};
    case 7:
        return {Use::Flying, 0, 6};
    case 4:
        return {Use::Flying, 0, 2};
    case 1:
        return {Use::Point, 200};
    case 5:
        return {Use::Point, 75};
    case 10:
        return {Use::Point, 50};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return {Use::Point, 120};
    case 2:
    case 3:
    case 9:
        return {Use::Point, 999999};
    case 6:
    case 25:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
        return {Use::Mover};
    default:
        return {Use::Static};
    }
}

// A gold coin in each of 4 x 5 cels, turning as the cel changes.
Quill::SharedItemRef<Quill::QuillImage> coinPicture() {
    constexpr int kCel = 24, kRows = 4, kCols = 5;
    std::vector<uint32_t> pixels(size_t(kCel * kCols) * kCel * kRows, 0);
    for (int cel = 0; cel < kRows * kCols; ++cel) {
        const float squeeze = 0.35f + 0.65f * std::fabs(std::cos(float(cel) * 3.14159f / 10.0f));
        for (int y = 0; y < kCel; ++y)
            for (int x = 0; x < kCel; ++x) {
                const float dx = (float(x) - 11.5f) / (10.0f * squeeze), dy = (float(y) - 11.5f) / 10.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r > 1.0f)
                    continue;
                const uint32_t rgb = r > 0.8f ? 0x3b2a20 : r > 0.62f ? 0xf4b63a : 0xf7c948;
                const size_t at = size_t((cel / kCols) * kCel + y) * (kCel * kCols) + size_t((cel % kCols) * kCel + x);
                pixels[at] = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16);
            }
    }
    auto entry = std::make_shared<Quill::SharedItem<Quill::QuillImage>>();
    auto* image = new Quill::QuillImage;
    image->SetBits(pixels.data(), kCel * kCols, kCel * kRows);
    image->SetRows(kRows);
    image->SetCols(kCols);
    entry->SetItem(image);
    return Quill::SharedItemRef<Quill::QuillImage>(entry);
}

// The light floor on the left, a dark panel on the right (image layout).
std::vector<uint32_t> backgroundPixels() {
    std::vector<uint32_t> pixels(size_t(kScreenW) * kScreenH);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x)
            pixels[size_t(y) * kScreenW + x] = x < int(kCentreX) ? 0xFFC3E3F3u : 0xFF273B5Au;
    return pixels;
}

// A grid of cells cut from frames, each cell zoom times its size on screen.
class Sheet {
public:
    Sheet(int columns, int rows, int zoom)
        : m_columns(columns), m_rows(rows), m_zoom(zoom), m_width(kCellW * zoom * columns),
          m_pixels(size_t(m_width) * kCellH * zoom * rows, 0xFF000000u) {}

    void Cut(const KImage& frame, int row, int column) {
        const int left = int(kCentreX) - kCellW / 2, top = int(kCentreY) - kCellH / 2;
        for (int y = 0; y < kCellH * m_zoom; ++y)
            for (int x = 0; x < kCellW * m_zoom; ++x) {
                uint32_t p = frame.getPixels()[size_t(top + y / m_zoom) * frame.getWidth() + size_t(left + x / m_zoom)];
                if (x == 0 || y == 0)
                    p = 0; // cell borders
                const size_t at = size_t(row * kCellH * m_zoom + y) * m_width + size_t(column * kCellW * m_zoom + x);
                m_pixels[at] = p | 0xFF000000u;
            }
    }
    bool Write(const std::string& path) {
        KImage image;
        auto* pixels = new uint32_t[m_pixels.size()];
        std::copy(m_pixels.begin(), m_pixels.end(), pixels);
        image.setPixels(m_width, kCellH * m_zoom * m_rows, false, pixels);
        const bool ok = image.encodeToFile(path.c_str(), K_IMAGE_PNG, "particlesheet", "write");
        if (ok)
            std::printf("%s\n", path.c_str());
        return ok;
    }

private:
    int m_columns, m_rows, m_zoom, m_width;
    std::vector<uint32_t> m_pixels;
};

// Runs one effect and cuts the frame at each time into the sheet: in one row
// from the given one, or in a grid of the given width.
void runEffect(int number, KWindowD3D9& window, KGraphic& background, Quill::Graphics& screen,
               const std::vector<float>& times, Sheet& sheet, int row, int gridColumns) {
    Quill::TParticleManager manager;
    manager.Init();
    const Scenario s = scenarioOf(number);
    float moverX = kCentreX - 70, moverY = kCentreY;
    if (s.use == Use::FlyingWithPicture) {
        manager.SetImage(coinPicture());
        manager.SetFrameDelay(10);
    }
    switch (s.use) {
    case Use::Point:
        manager.SpawnEffectAt(number, kCentreX, kCentreY, s.dwell);
        break;
    case Use::Flying:
    case Use::FlyingWithPicture:
        manager.SpawnFlyingEffect(number, kCentreX - 100, kCentreY + 60, kCentreX + 100, kCentreY - 60, s.speed,
                                  s.use == Use::Flying ? 'f' : 'F');
        break;
    case Use::Static:
        moverX = kCentreX;
        [[fallthrough]];
    case Use::Mover:
        manager.AddEffect(number, &moverX, &moverY, false);
        break;
    }
    float ticks = 0, time = 0;
    size_t cut = 0;
    for (int frame = 0; cut < times.size(); ++frame) {
        time = float(frame + 1) / 60.0f;
        for (ticks += kTicksPerFrame; ticks >= 1.0f; ticks -= 1.0f)
            manager.Update();
        if (s.use == Use::Mover) {
            moverX = kCentreX - 70 + 140.0f * (0.5f - 0.5f * std::cos(time * 1.6f));
            moverY = kCentreY + 25.0f * std::sin(time * 3.2f);
        }
        manager.UpdateFlying(kTicksPerFrame);
        if (time + 1e-4f < times[cut])
            continue;
        background.blitRect(0, 0, kScreenW, kScreenH, 0, 0);
        manager.Draw(&screen);
        Quill::Graphics::EndRenderTarget();
        KImage image;
        if (window.getBackBufferAsImage(0, 0, &image))
            sheet.Cut(image, row + int(cut) / gridColumns, int(cut) % gridColumns);
        ++cut;
    }
    manager.Release();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s <game folder holding data/> <output prefix> [first last]\n", argv[0]);
        return 2;
    }
    const std::string prefix = argv[2];
    if (::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "particlesheet: cannot enter %s\n", argv[1]);
        return 1;
    }
    plat::softgpu::resetAdapter();
    std::unique_ptr<KWindowD3D9> window(static_cast<KWindowD3D9*>(KMiscTools::createKWindow(3, 0)));
    if (!window->createGameWindow(kScreenW, kScreenH, 32, true, "particle sheet")) {
        std::fprintf(stderr, "particlesheet: no window on the software device\n");
        return 1;
    }
    plat::softgpu::setPresentTarget(nullptr);
    const std::vector<uint32_t> backgroundBits = backgroundPixels();
    std::unique_ptr<KGraphic> background(KMiscTools::createKGraphic());
    background->makePictureFromArray(backgroundBits.data(), kScreenW, kScreenH, true, false);
    bool ok = true;
    {
        Quill::Graphics screen;
        if (argc == 5) {
            for (int number = std::atoi(argv[3]); number <= std::atoi(argv[4]); ++number) {
                const int rows = int(kDetailTimes.size()) / kDetailColumns;
                Sheet sheet(kDetailColumns, rows, 2);
                runEffect(number, *window, *background, screen, kDetailTimes, sheet, 0, kDetailColumns);
                ok = sheet.Write(prefix + "e" + std::to_string(number) + ".png") && ok;
            }
        }
        for (int first = 0, sheetNumber = 0; argc == 3 && first <= kLastEffect;
             first += kEffectsPerSheet, ++sheetNumber) {
            const int rows = std::min(kEffectsPerSheet, kLastEffect + 1 - first);
            const int columns = int(kOverviewTimes.size());
            Sheet sheet(columns, rows, 1);
            for (int row = 0; row < rows; ++row)
                runEffect(first + row, *window, *background, screen, kOverviewTimes, sheet, row, columns);
            ok = sheet.Write(prefix + std::to_string(sheetNumber) + ".png") && ok;
        }
    }
    background.reset();
    window.reset();
    return ok ? 0 : 1;
}
