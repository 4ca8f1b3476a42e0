/*
 * Collects the .png names under a folder and paints them in listing order, row by row, into a grid
 * of fixed cells at most six wide. Each picture is loaded, drawn and released in its own turn; the
 * finished sheet is then encoded, and the result of writing it is returned.
 */
#include "art/ContactSheet.h"

#include "art/Art.h"
#include "art/Picture.h"
#include "pipeline/Files.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace art {

bool writeContactSheet(const std::string& folder, const std::string& outPng) {
    std::vector<std::string> files;
    for (const std::string& f : contentgen::listFiles(folder))
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".png") == 0)
            files.push_back(f);
    if (files.empty()) {
        std::fprintf(stderr, "contentgen: no pictures under %s\n", folder.c_str());
        return false;
    }
    const int cellW = 200, cellH = 170, label = 18;
    const int columns = std::min<int>(6, int(files.size()));
    // Rounds up: 7 files give 6 columns and (7 + 5) / 6 = 2 rows. The empty check above keeps
    // columns from being 0.
    const int rows = int((files.size() + columns - 1) / columns);
    Picture sheet(columns * cellW, rows * cellH);
    cairo_t* cr = sheet.cr();
    setColour(cr, hex(0x404040));
    cairo_paint(cr);
    for (size_t i = 0; i < files.size(); ++i) {
        const double x = double(i % columns) * cellW, y = double(i / columns) * cellH;
        const Box area{x + 6, y + 6, cellW - 12.0, cellH - 12.0 - label};
        // Checkerboard behind the picture.
        for (int cy = 0; cy < int(area.h); cy += 8)
            for (int cx = 0; cx < int(area.w); cx += 8) {
                setColour(cr, ((cx + cy) / 8) % 2 ? hex(0xbdbdbd) : hex(0xeeeeee));
                // The area is 188 x 140, not a multiple of 8, so the last squares are cut to 4 px.
                cairo_rectangle(cr, area.x + cx, area.y + cy, std::min(8.0, area.w - cx), std::min(8.0, area.h - cy));
                cairo_fill(cr);
            }
        std::unique_ptr<Picture> p(Picture::loadPng(folder + "/" + files[i]));
        if (p->width() > 0) {
            // Shrinks but never enlarges: 376 x 140 gets 0.5 and is centred as 188 x 70. The width
            // test above avoids dividing by zero.
            const double scale = std::min({1.0, area.w / p->width(), area.h / p->height()});
            cairo_save(cr);
            cairo_translate(cr, area.x + (area.w - p->width() * scale) / 2,
                            area.y + (area.h - p->height() * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, p->surface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        char size[32];
        std::snprintf(size, sizeof(size), " %dx%d", p->width(), p->height());
        TextStyle style;
        style.size = 11;
        style.bold = false;
        text(cr, files[i] + size, x + 6, y + cellH - 8, style);
    }
    const std::vector<uint8_t> png = sheet.png();
    return contentgen::writeFile(outPng, png);
}

} // namespace art
