#include "Pictures.h"

#include "Canvas.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace contentgen {
namespace {

const Rgba kWoodDark{92, 58, 34};
const Rgba kWoodLight{156, 106, 62};
const Rgba kLeaf{86, 142, 64};
const Rgba kLeafLight{142, 190, 96};
const Rgba kCream{246, 232, 196};

// A carved wooden post with a climbing vine: the side frames fill the room
// left and right of the 4:3 picture on wide screens.
Canvas sideFrame(bool left) {
    const int w = 320, h = 600;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Planks 40 pixels wide with a grain that waves down the post.
            const float grain = 0.5f + 0.5f * std::sin(float(y) * 0.05f + float(x % 40) * 0.4f +
                                                      std::sin(float(y) * 0.011f) * 3.0f);
            Rgba wood = mix(kWoodDark, kWoodLight, 0.35f + 0.4f * grain);
            if (x % 40 == 0)
                wood = mix(wood, {40, 24, 14}, 0.6f);
            c.blend(x, y, wood);
        }
    // The inner edge, next to the game picture, gets a light bevel.
    const int edge = left ? w - 6 : 0;
    c.fillRect(edge, 0, 6, h, mix(kCream, kWoodLight, 0.4f));
    // The vine: a wavy stem with leaves on alternate sides.
    const float stemX = left ? 230.0f : 90.0f;
    float px = stemX, py = 0;
    for (int y = 4; y <= h; y += 4) {
        const float x = stemX + 22.0f * std::sin(float(y) * 0.021f);
        c.line(px, py, x, float(y), 5.0f, {60, 104, 44});
        px = x;
        py = float(y);
        if (y % 48 == 0) {
            const float side = (y / 48) % 2 ? 1.0f : -1.0f;
            c.fillEllipse(x + side * 16.0f, float(y) - 6.0f, 15.0f, 8.0f, kLeaf);
            c.fillEllipse(x + side * 14.0f, float(y) - 8.0f, 7.0f, 3.5f, kLeafLight);
        }
    }
    return c;
}

// The window icon: a cream plate with a leaf on a wooden disc.
Canvas iconPicture() {
    Canvas c(32, 32);
    c.fillEllipse(16, 16, 15.5f, 15.5f, kWoodDark);
    c.fillEllipse(16, 16, 13.0f, 13.0f, kCream);
    c.fillEllipse(17, 14, 8.0f, 5.0f, kLeaf);
    c.line(10, 21, 22, 10, 1.5f, {60, 104, 44});
    return c;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One 32-bit bitmap in an icon file: header, rows bottom-up in
// blue-green-red-alpha order, then an empty transparency mask.
std::vector<uint8_t> iconFile(const Canvas& c) {
    const uint32_t w = uint32_t(c.width()), h = uint32_t(c.height());
    const uint32_t maskRow = ((w + 31) / 32) * 4;
    const uint32_t imageSize = 40 + w * h * 4 + maskRow * h;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, 1); // one image
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(h));
    out.push_back(0);
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, imageSize);
    put32(out, 22);
    put32(out, 40);
    put32(out, w);
    put32(out, h * 2); // colour and mask
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, w * h * 4);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = int(h) - 1; y >= 0; --y)
        for (uint32_t x = 0; x < w; ++x) {
            const Rgba p = c.get(int(x), y);
            out.insert(out.end(), {p.b, p.g, p.r, p.a});
        }
    out.insert(out.end(), size_t(maskRow) * h, uint8_t(0));
    return out;
}

} // namespace

bool makePictures(const std::string& data) {
    bool ok = sideFrame(true).savePng(data + "/images/frame/left.png");
    ok = sideFrame(false).savePng(data + "/images/frame/right.png") && ok;
    const std::vector<uint8_t> icon = iconFile(iconPicture());
    ok = writeBytes(data + "/main.ico", icon.data(), icon.size()) && ok;
    return ok;
}

} // namespace contentgen
