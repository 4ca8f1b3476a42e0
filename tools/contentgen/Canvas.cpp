/*
 * Draws simple shapes into an array of straight-alpha pixels and writes the result as a PNG. The
 * shapes work out a coverage for each pixel and pass it to blend, which does the clipping and the
 * compositing, so they may reach past the picture's edges. Saving repacks the pixels in the
 * engine's order, encodes them in memory and hands the bytes to the file writer.
 */
#include "Canvas.h"

#include "engine/image/KImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace contentgen {

Rgba mix(Rgba a, Rgba b, float t) {
    auto ch = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), fill) {}

// Unlike blend this does not check its range: x and y must lie inside the picture.
Rgba Canvas::get(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
        return;
    Rgba& d = m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
    const float a = float(c.a) / 255.0f * std::min(coverage, 1.0f);
    const float da = float(d.a) / 255.0f;
    const float outA = a + da * (1 - a);
    // Nothing visible results, and the division by outA below would be by zero.
    if (outA <= 0)
        return;
    auto ch = [&](uint8_t s, uint8_t dd) {
        // Dividing by outA keeps colours free of alpha: opaque red at half coverage over an empty
        // pixel stays 255 red, with alpha 128.
        return uint8_t(std::lround((float(s) * a + float(dd) * da * (1 - a)) / outA));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), uint8_t(std::lround(outA * 255))};
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            blend(i, j, c);
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
        for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            // Roughly the distance in pixels from the pixel's centre to the edge, negative inside,
            // and exact for circles. Coverage is full half a pixel inside and gone half a pixel
            // outside.
            const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            blend(x, y, c, 0.5f - d);
        }
}

void Canvas::line(float x1, float y1, float x2, float y2, float thickness, Rgba c) {
    const float minX = std::min(x1, x2) - thickness, maxX = std::max(x1, x2) + thickness;
    const float minY = std::min(y1, y2) - thickness, maxY = std::max(y1, y2) + thickness;
    const float vx = x2 - x1, vy = y2 - y1;
    // The floor avoids dividing by zero when both ends coincide; the line then becomes a dot.
    const float len2 = std::max(vx * vx + vy * vy, 1e-6f);
    for (int y = int(minY); y <= int(maxY); ++y)
        for (int x = int(minX); x <= int(maxX); ++x) {
            const float px = float(x) + 0.5f - x1, py = float(y) + 0.5f - y1;
            // Clamping to the segment makes the nearest point an end point beyond either end,
            // which rounds the caps.
            const float t = std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f);
            const float ex = px - t * vx, ey = py - t * vy;
            // At thickness 4 the coverage is full up to 1.5 pixels from the centre line and zero
            // from 2.5.
            blend(x, y, c, thickness * 0.5f + 0.5f - std::sqrt(ex * ex + ey * ey));
        }
}

std::vector<uint32_t> Canvas::enginePixels() const {
    std::vector<uint32_t> out(m_pixels.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const Rgba& p = m_pixels[i];
        out[i] = uint32_t(p.a) << 24 | uint32_t(p.b) << 16 | uint32_t(p.g) << 8 | p.r;
    }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    std::vector<uint32_t> pixels = enginePixels();
    KImage image;
    // The image takes the array and frees it: hand it a copy it may own.
    auto* owned = new uint32_t[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), owned);
    image.setPixels(m_width, m_height, true, owned);
    unsigned char* data = nullptr;
    long size = 0;
    if (!image.encodeImage(K_IMAGE_PNG, data, size)) {
        std::fprintf(stderr, "contentgen: cannot encode %s\n", path.c_str());
        return false;
    }
    const bool ok = writeBytes(path, data, size_t(size));
    // The encoder's buffer is the caller's to free, whether or not the write succeeded.
    delete[] data;
    return ok;
}

bool writeBytes(const std::string& path, const void* data, size_t size) {
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the file cannot be opened below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    if (!out) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace contentgen
