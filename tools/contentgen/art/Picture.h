#pragma once

#include "art/Colour.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace contentgen {
class Output;
}

namespace art {

// A picture being drawn: a cairo ARGB surface with its drawing context.
// Recipes draw on cr() with the helpers of Art.h and save it as PNG.
class Picture {
public:
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }

    // PNG bytes (no time stamp, so equal pictures give equal files).
    std::vector<uint8_t> png() const;
    bool save(contentgen::Output& out, const std::string& relative) const;
    // The pixel at (x, y), not premultiplied.
    Colour pixel(int x, int y) const;
    // Non-premultiplied RGBA rows, top to bottom.
    std::vector<uint8_t> rgba() const;

    // Loads a PNG file; an empty picture (0x0) when it cannot be read.
    static Picture* loadPng(const std::string& path);

private:
    explicit Picture(cairo_surface_t* adopted);
    int m_width, m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// A Windows icon file holding one 32-bit image of the picture.
std::vector<uint8_t> iconFile(const Picture& picture);

} // namespace art
