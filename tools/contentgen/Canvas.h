#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba mix(Rgba a, Rgba b, float t);

// A picture drawn by code, saved through the engine's encoders.
class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgba get(int x, int y) const;
    // Blends the colour over the pixel by its alpha times coverage (0..1).
    void blend(int x, int y, Rgba colour, float coverage = 1.0f);
    void fillRect(int x, int y, int w, int h, Rgba colour);
    // Anti-aliased filled circle and ellipse.
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba colour);
    // Anti-aliased thick line.
    void line(float x1, float y1, float x2, float y2, float thickness, Rgba colour);

    // Pixels as the engine lays them out: alpha << 24 | blue << 16 | green << 8 | red.
    std::vector<uint32_t> enginePixels() const;
    bool savePng(const std::string& path) const;

private:
    int m_width, m_height;
    std::vector<Rgba> m_pixels;
};

// Writes bytes to a file, creating its folders; logs and returns false on failure.
bool writeBytes(const std::string& path, const void* data, size_t size);

} // namespace contentgen
