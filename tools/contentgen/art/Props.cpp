#include "art/Props.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

void burger(cairo_t* cr, double cx, double bottom, double w, bool hot) {
    const double h = w * 0.78, ow = w < 40 ? kSmallOutline : kOutline;
    const double gap = std::max(1.5, w * 0.03);
    double y = bottom;
    auto layer = [&](double height, double inset, Colour c, double radius) {
        const Box b{cx - w / 2 + inset, y - height, w - 2 * inset, height};
        roundedRect(cr, b, radius);
        shaded(cr, c, b, ow);
        y -= height + gap;
    };
    layer(h * 0.16, w * 0.04, palette::bun, h * 0.07);
    layer(h * 0.17, 0, palette::patty, h * 0.08);
    // Lettuce: a wavy frill wider than the patty.
    {
        const Box b{cx - w * 0.54, y - h * 0.09, w * 1.08, h * 0.12};
        cairo_move_to(cr, b.x, b.y + b.h * 0.5);
        for (int i = 0; i <= 8; ++i)
            cairo_line_to(cr, b.x + b.w * i / 8.0, b.y + (i % 2 ? b.h : 0));
        cairo_line_to(cr, b.x + b.w, b.y);
        cairo_close_path(cr);
        shaded(cr, palette::lettuce, b, ow);
        y -= b.h * 0.7 + gap;
    }
    // Cheese: a slab with a drip.
    {
        const double top = y - h * 0.08;
        cairo_move_to(cr, cx - w * 0.48, top);
        cairo_line_to(cr, cx + w * 0.48, top);
        cairo_line_to(cr, cx + w * 0.48, top + h * 0.08);
        cairo_line_to(cr, cx + w * 0.12, top + h * 0.08);
        cairo_line_to(cr, cx + w * 0.02, top + h * 0.18);
        cairo_line_to(cr, cx - w * 0.08, top + h * 0.08);
        cairo_line_to(cr, cx - w * 0.48, top + h * 0.08);
        cairo_close_path(cr);
        shaded(cr, palette::cheese, {cx - w * 0.5, top, w, h * 0.18}, ow);
        y = top - gap;
    }
    // The top bun: a dome with sesame seeds.
    const Box dome{cx - w / 2, y - h * 0.38, w, h * 0.38};
    cairo_move_to(cr, dome.x, dome.y + dome.h);
    cairo_curve_to(cr, dome.x, dome.y - dome.h * 0.25, dome.x + dome.w, dome.y - dome.h * 0.25, dome.x + dome.w,
                   dome.y + dome.h);
    cairo_close_path(cr);
    shaded(cr, palette::bun, dome, ow);
    for (int i = 0; i < 5; ++i) {
        const double sx = cx + (i - 2) * w * 0.16, sy = dome.y + dome.h * (0.35 + 0.12 * (i % 2));
        ellipse(cr, sx, sy, w * 0.03, w * 0.018);
        flat(cr, hex(0xfff3d6), 0);
    }
    if (hot)
        steam(cr, cx, dome.y - h * 0.08, h * 0.5);
}

void iceCream(cairo_t* cr, double cx, double bottom, double height) {
    const double w = height * 0.5;
    cairo_move_to(cr, cx, bottom);
    cairo_line_to(cr, cx - w * 0.45, bottom - height * 0.5);
    cairo_line_to(cr, cx + w * 0.45, bottom - height * 0.5);
    cairo_close_path(cr);
    shaded(cr, palette::bun, {cx - w * 0.45, bottom - height * 0.5, w * 0.9, height * 0.5});
    cairo_move_to(cr, cx - w * 0.25, bottom - height * 0.42);
    cairo_line_to(cr, cx + w * 0.12, bottom - height * 0.16);
    cairo_move_to(cr, cx + w * 0.25, bottom - height * 0.42);
    cairo_line_to(cr, cx - w * 0.12, bottom - height * 0.16);
    detail(cr, 1.2);
    const Colour scoops[3] = {palette::iceBlue, palette::iceVanilla, palette::icePink};
    for (int i = 0; i < 3; ++i) {
        const double sy = bottom - height * (0.56 + i * 0.16);
        ellipse(cr, cx + (i == 1 ? w * 0.04 : -w * 0.03), sy, w * 0.46, height * 0.12);
        shaded(cr, scoops[i], {cx - w * 0.46, sy - height * 0.12, w * 0.92, height * 0.24});
    }
    ellipse(cr, cx + w * 0.05, bottom - height * 0.94, w * 0.1, w * 0.1);
    flat(cr, palette::tomato);
}

void juiceGlass(cairo_t* cr, double cx, double bottom, double height, Colour drink) {
    const double w = height * 0.55;
    const Box glass{cx - w / 2, bottom - height, w, height};
    cairo_move_to(cr, glass.x, glass.y);
    cairo_line_to(cr, glass.x + w * 0.1, bottom);
    cairo_line_to(cr, glass.x + w * 0.9, bottom);
    cairo_line_to(cr, glass.x + w, glass.y);
    cairo_close_path(cr);
    flat(cr, withAlpha(palette::sky, 0.35), 0);
    cairo_move_to(cr, glass.x + w * 0.03, glass.y + height * 0.22);
    cairo_line_to(cr, glass.x + w * 0.1, bottom);
    cairo_line_to(cr, glass.x + w * 0.9, bottom);
    cairo_line_to(cr, glass.x + w * 0.97, glass.y + height * 0.22);
    cairo_close_path(cr);
    shaded(cr, drink, {glass.x, glass.y + height * 0.22, w, height * 0.78}, 0);
    cairo_move_to(cr, glass.x, glass.y);
    cairo_line_to(cr, glass.x + w * 0.1, bottom);
    cairo_line_to(cr, glass.x + w * 0.9, bottom);
    cairo_line_to(cr, glass.x + w, glass.y);
    outline(cr);
    cairo_move_to(cr, cx + w * 0.15, glass.y + height * 0.25);
    cairo_line_to(cr, cx + w * 0.35, glass.y - height * 0.2);
    cairo_set_line_width(cr, std::max(2.0, w * 0.08));
    setColour(cr, palette::tomato);
    cairo_stroke(cr);
    shine(cr, glass);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, palette::gold, {cx - r, cy - r, 2 * r, 2 * r}, r < 20 ? kSmallOutline : kOutline);
    ellipse(cr, cx, cy, r * 0.68, r * 0.68);
    detail(cr, std::max(1.0, r * 0.08));
    star(cr, cx, cy, r * 0.42, r * 0.2);
    flat(cr, highlightTone(palette::gold), 0);
}

void leaf(cairo_t* cr, double cx, double cy, double length, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.35, length * 0.75, -length * 0.3, length, 0);
    cairo_curve_to(cr, length * 0.75, length * 0.3, length * 0.3, length * 0.35, 0, 0);
    cairo_close_path(cr);
    shaded(cr, palette::lettuce, {0, -length * 0.3, length, length * 0.6}, length < 30 ? kSmallOutline : kOutline);
    cairo_move_to(cr, length * 0.1, 0);
    cairo_line_to(cr, length * 0.8, 0);
    detail(cr, std::max(1.0, length * 0.04));
    cairo_restore(cr);
}

} // namespace art
