#include "art/Dishes.h"

#include "art/Props.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr double kPi = 3.14159265358979;

double lineFor(double w) {
    return w < 40 ? kSmallOutline : kOutline;
}

Colour bunOf(int dish) {
    return dish == 2 ? lighter(palette::bun, 0.12) : dish == 3 ? darker(palette::bun, 0.12) : palette::bun;
}

void patty(cairo_t* cr, double cx, double top, double w, double h) {
    const Box b{cx - w / 2, top, w, h};
    roundedRect(cr, b, h * 0.45);
    shaded(cr, palette::patty, b, lineFor(w));
    // Grill marks.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * w * 0.22 - w * 0.05, top + h * 0.3);
        cairo_line_to(cr, cx + i * w * 0.22 + w * 0.05, top + h * 0.7);
        detail(cr, 1.0);
    }
}

void cheeseSlice(cairo_t* cr, double cx, double top, double w, double h) {
    cairo_move_to(cr, cx - w / 2, top);
    cairo_line_to(cr, cx + w / 2, top);
    cairo_line_to(cr, cx + w / 2, top + h);
    cairo_line_to(cr, cx + w * 0.2, top + h);
    cairo_line_to(cr, cx + w * 0.1, top + h * 1.9);
    cairo_line_to(cr, cx, top + h);
    cairo_line_to(cr, cx - w / 2, top + h);
    cairo_close_path(cr);
    shaded(cr, palette::cheese, {cx - w / 2, top, w, h * 1.9}, lineFor(w));
}

// The top bun: a dome with sesame seeds; a hot one is toasted darker and
// shines.
void topBun(cairo_t* cr, int dish, double cx, double base, double w, bool hot) {
    const double h = w * 0.42;
    const Box dome{cx - w / 2, base - h, w, h};
    cairo_move_to(cr, dome.x, base);
    cairo_curve_to(cr, dome.x - w * 0.02, base - h * 1.3, dome.x + w * 1.02, base - h * 1.3, dome.x + w, base);
    cairo_close_path(cr);
    shaded(cr, hot ? darker(bunOf(dish), 0.1) : bunOf(dish), dome, lineFor(w));
    for (int i = 0; i < 5; ++i) {
        const double sx = cx + (i - 2) * w * 0.15, sy = base - h * (0.55 + 0.15 * (i % 2));
        ellipse(cr, sx, sy, w * 0.035, w * 0.02);
        flat(cr, hex(0xfff3d6), 0);
    }
    if (hot)
        shine(cr, {cx - w * 0.3, base - h * 0.9, w * 0.22, h * 0.35});
}

} // namespace

void dishLayer(cairo_t* cr, DishLayer layer, int dish, double cx, double base, double w) {
    const double ow = lineFor(w);
    switch (layer) {
    case DishLayer::Bottom: {
        const Box b{cx - w * 0.46, base - w * 0.22, w * 0.92, w * 0.22};
        roundedRect(cr, b, w * 0.09);
        shaded(cr, bunOf(dish), b, ow);
        break;
    }
    case DishLayer::Meat:
        // Stacked on the heel: its lower edge just above the heel's top.
        if (dish == 3) {
            patty(cr, cx, base - w * 0.36, w, w * 0.13);
            patty(cr, cx, base - w * 0.22, w * 0.96, w * 0.13);
        } else {
            patty(cr, cx, base - w * 0.3, w, w * 0.2);
        }
        if (dish == 2)
            cheeseSlice(cr, cx, base - w * 0.32, w * 0.96, w * 0.07);
        break;
    case DishLayer::Topping1: {
        // Lettuce: a wavy frill wider than the patty.
        const Box b{cx - w * 0.54, base - w * 0.27, w * 1.08, w * 0.16};
        cairo_move_to(cr, b.x, b.y + b.h * 0.5);
        for (int i = 0; i <= 6; ++i)
            cairo_line_to(cr, b.x + b.w * i / 6.0, b.y + (i % 2 ? b.h : b.h * 0.2));
        cairo_line_to(cr, b.x + b.w, b.y);
        cairo_close_path(cr);
        shaded(cr, palette::lettuce, b, ow);
        break;
    }
    case DishLayer::Topping2:
        // Tomato: two round slices side by side.
        for (double side : {-1.0, 1.0}) {
            const double sx = cx + side * w * 0.22;
            ellipse(cr, sx, base - w * 0.21, w * 0.24, w * 0.08);
            shaded(cr, palette::tomato, {sx - w * 0.24, base - w * 0.29, w * 0.48, w * 0.16}, ow);
        }
        break;
    case DishLayer::Topping3:
        // Cheese; the cheeseburger has its slice already and takes onion
        // rings.
        if (dish == 2) {
            for (double side : {-1.0, 0.0, 1.0}) {
                ellipse(cr, cx + side * w * 0.3, base - w * 0.2, w * 0.16, w * 0.05);
                cairo_set_line_width(cr, w * 0.04);
                setColour(cr, hex(0xc9a0d8));
                cairo_stroke_preserve(cr);
                outline(cr, 1.0);
            }
        } else {
            cheeseSlice(cr, cx, base - w * 0.25, w, w * 0.07);
        }
        break;
    case DishLayer::Top:
    case DishLayer::TopHot:
        topBun(cr, dish, cx, base - w * 0.11, w, layer == DishLayer::TopHot);
        break;
    }
}

void dishStack(cairo_t* cr, int dish, double cx, double base, double w, double step) {
    dishLayer(cr, DishLayer::Bottom, dish, cx, base, w);
    dishLayer(cr, DishLayer::Meat, dish, cx, base - step, w);
    dishLayer(cr, DishLayer::Top, dish, cx, base - 2 * step, w);
}

void singleFood(cairo_t* cr, int kind, int variant, double cx, double bottom, double h) {
    const double size = h * (0.78 + 0.11 * variant);
    switch (kind) {
    case 0:
        iceCream(cr, cx, bottom, size);
        break;
    case 1:
        cake(cr, cx, bottom, size * 0.95);
        break;
    case 2:
        juiceGlass(cr, cx, bottom, size,
                   variant == 0   ? palette::juice
                   : variant == 1 ? palette::lettuce
                                  : palette::tomato);
        break;
    case 3:
        fries(cr, cx, bottom, size * 0.7);
        break;
    case 4:
        teapot(cr, cx, bottom, size * 0.85, true);
        break;
    case 5:
        cooler(cr, cx, bottom, size,
               variant == 0   ? palette::juice
               : variant == 1 ? palette::iceBlue
                              : palette::icePink);
        break;
    case 6:
        lollipop(cr, cx, bottom - size * 0.62, size * 0.3,
                 variant == 0   ? palette::tomato
                 : variant == 1 ? palette::lettuce
                                : palette::uniformViolet);
        break;
    default:
        candyfloss(cr, cx, bottom, size);
        break;
    }
}

void stove(cairo_t* cr, Box b, Colour enamel, int level) {
    floorShadow(cr, b.cx(), b.y + b.h - 3, b.w * 0.48, 5);
    // Legs.
    for (double lx : {b.x + 10, b.x + b.w - 18}) {
        const Box leg{lx, b.y + b.h - 12, 8, 9};
        roundedRect(cr, leg, 2);
        shaded(cr, palette::metal, leg, kOutline);
    }
    // The front: enamel body with rounded lower corners.
    const Box front{b.x + 3, b.y + 30, b.w - 6, b.h - 42};
    roundedRect(cr, front, 10);
    shaded(cr, enamel, front);
    // The cooktop seen from above, behind the front.
    const Box top{b.x + 2, b.y + 6, b.w - 4, 30};
    roundedRect(cr, top, 8);
    shaded(cr, hex(0x4a4650), top);
    for (int i = 0; i < 3; ++i) {
        const double bx = b.x + b.w * (0.2 + 0.3 * i), by = b.y + 21;
        ellipse(cr, bx, by, 13, 7);
        flat(cr, hex(0x2c2a30), 1.5);
        ellipse(cr, bx, by, 8, 4);
        cairo_set_line_width(cr, 2);
        setColour(cr, hex(0x8c8794));
        cairo_stroke(cr);
    }
    // Oven door and its window.
    const Box door{front.x + 14, front.y + 14, front.w - 28, front.h - 20};
    roundedRect(cr, door, 6);
    flat(cr, darker(enamel, 0.12), 2);
    const Box window{door.x + 10, door.y + 8, door.w - 20, door.h - 16};
    roundedRect(cr, window, 4);
    shaded(cr, hex(0x3d3440), window, 2);
    shine(cr, {window.x + 4, window.y + 2, window.w * 0.3, window.h - 4});
    // The handle bar and the knobs.
    const Box handle{door.x + 8, front.y + 6, door.w - 16, 5};
    roundedRect(cr, handle, 2.5);
    shaded(cr, level >= 3 ? palette::gold : palette::metal, handle, 1.5);
    for (double kx : {front.x + 7, front.x + front.w - 7}) {
        ellipse(cr, kx, front.y + 9, 4.5, 4.5);
        shaded(cr, palette::metalShine, {kx - 4.5, front.y + 4.5, 9, 9}, 1.5);
    }
    // Trim by level: chrome band at level 2, gold at level 3.
    if (level >= 2) {
        const Box band{front.x + 2, front.y + front.h - 7, front.w - 4, 5};
        roundedRect(cr, band, 2.5);
        shaded(cr, level >= 3 ? palette::gold : palette::metalShine, band, 1.5);
    }
    if (level >= 3) {
        star(cr, front.x + front.w / 2, front.y + front.h - 4.5, 6, 2.8);
        flat(cr, highlightTone(palette::gold), 1.2);
    }
}

void coveredStove(cairo_t* cr, Box b) {
    floorShadow(cr, b.cx(), b.y + b.h - 3, b.w * 0.48, 5);
    // A grey dust sheet draped over the stove's shape, folds hanging down.
    cairo_move_to(cr, b.x + 4, b.y + b.h - 6);
    cairo_curve_to(cr, b.x, b.y + 30, b.x + 6, b.y + 8, b.x + 24, b.y + 8);
    cairo_line_to(cr, b.x + b.w - 24, b.y + 8);
    cairo_curve_to(cr, b.x + b.w - 6, b.y + 8, b.x + b.w, b.y + 30, b.x + b.w - 4, b.y + b.h - 6);
    for (int i = 4; i >= 0; --i)
        cairo_line_to(cr, b.x + 4 + (b.w - 8) * i / 5.0 + (b.w - 8) / 10.0, b.y + b.h - (i % 2 ? 2 : 8));
    cairo_close_path(cr);
    shaded(cr, hex(0xb9b4bd), b);
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, b.x + b.w * i / 5.0, b.y + 40);
        cairo_line_to(cr, b.x + b.w * i / 5.0 + 3, b.y + b.h - 10);
        detail(cr, 1.2);
    }
}

} // namespace art
