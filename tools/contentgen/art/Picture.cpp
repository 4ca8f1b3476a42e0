/*
 * Owns a cairo surface together with the context that draws on it, and turns the result into PNG
 * bytes, plain RGBA rows or an icon file. The PNG path goes from png() to save(); the icon path
 * goes from pixel() through rgba() to iconFile(). Cairo stores colours multiplied by alpha, and
 * pixel() is the one place that undoes this, so the functions built on it work with plain colours.
 */
#include "art/Picture.h"

#include "pipeline/Pipeline.h"

#include <cairo.h>

#include <algorithm>

namespace art {

Picture::Picture(int width, int height)
    : m_width(width), m_height(height), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

// Takes over the surface: the destructor releases it, so the caller must not. The size is read
// from the surface itself.
Picture::Picture(cairo_surface_t* adopted)
    : m_width(cairo_image_surface_get_width(adopted)), m_height(cairo_image_surface_get_height(adopted)),
      m_surface(adopted), m_cr(cairo_create(adopted)) {}

Picture::~Picture() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

namespace {
// Cairo may deliver the PNG in several pieces, so each is appended to the vector passed as
// closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

std::vector<uint8_t> Picture::png() const {
    cairo_surface_flush(m_surface);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(m_surface, appendBytes, &bytes);
    return bytes;
}

bool Picture::save(contentgen::Output& out, const std::string& relative) const {
    const std::vector<uint8_t> bytes = png();
    return !bytes.empty() && out.write(relative, bytes);
}

Colour Picture::pixel(int x, int y) const {
    // Pending drawing must reach the surface memory before it is read directly.
    cairo_surface_flush(m_surface);
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {0, 0, 0, 0};
    const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    const double a = (p >> 24) / 255.0;
    if (a == 0)
        return {0, 0, 0, 0};
    // Divides the alpha back out: a stored red of 64 with alpha 128 gives 64/128 = 0.5. Alpha 0
    // has returned above, which avoids a division by zero.
    return {((p >> 16) & 0xFF) / 255.0 / a, ((p >> 8) & 0xFF) / 255.0 / a, (p & 0xFF) / 255.0 / a, a};
}

std::vector<uint8_t> Picture::rgba() const {
    std::vector<uint8_t> out;
    out.reserve(size_t(m_width) * m_height * 4);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const Colour c = pixel(x, y);
            auto byte = [](double v) { return uint8_t(std::clamp(v * 255.0 + 0.5, 0.0, 255.0)); };
            out.insert(out.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
        }
    return out;
}

Picture* Picture::loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of a surface object, which still has to be
    // destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return new Picture(0, 0);
    }
    return new Picture(s);
}

namespace {
// Low byte first, as icon files need; bits above the lower 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
} // namespace

std::vector<uint8_t> iconFile(const Picture& picture) {
    // Directory entry, then one bitmap: header, rows bottom-up in
    // blue-green-red-alpha order and an empty transparency mask.
    const uint32_t w = uint32_t(picture.width()), h = uint32_t(picture.height());
    // Mask rows hold one bit per pixel, padded to 32 bits: a width of 48 gives 2 words, 8 bytes.
    const uint32_t maskRow = ((w + 31) / 32) * 4;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    out.insert(out.end(), {uint8_t(w), uint8_t(h), 0, 0});
    put16(out, 1);
    put16(out, 32);
    put32(out, 40 + w * h * 4 + maskRow * h);
    // The bitmap starts after the 6-byte file header and the 16-byte directory entry.
    put32(out, 22);
    // The height is doubled because it counts the colour rows and the mask rows together.
    for (uint32_t v : {40u, w, h * 2})
        put32(out, v);
    put16(out, 1);
    put16(out, 32);
    for (uint32_t v : {0u, w * h * 4, 0u, 0u, 0u, 0u})
        put32(out, v);
    const std::vector<uint8_t> pixels = picture.rgba();
    for (int y = int(h) - 1; y >= 0; --y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    out.insert(out.end(), size_t(maskRow) * h, uint8_t(0));
    return out;
}

} // namespace art
