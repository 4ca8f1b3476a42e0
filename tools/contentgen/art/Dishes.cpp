#include "art/Dishes.h"

#include "art/Props.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr double kPi = 3.14159265358979;

// The layer step the game stacks the dish pictures with, in pixels of a
// dish 36 px wide (settings_ingame.xml, Food_dY). Each layer is at most
// kLayer thick, so a clear gap shows between any two neighbours.
constexpr double kStep = 8, kLayer = 6, kRefWidth = 36;

double lineFor(double w) {
    return w < 40 ? kSmallOutline : kOutline;
}

// The double burger's bun is toasted well darker, so that it reads apart
// from the burger's at a glance. The cheeseburger keeps the plain bun: a
// paler one came too near its cheese, which must stand out; its heel shows
// the cheese that ran down onto it instead.
Colour bunOf(int dish) {
    return dish == 3 ? darker(palette::bun, 0.22) : palette::bun;
}

// How far the filling of a dish rises above one plain patty: the
// cheeseburger's slice and the double burger's second patty push every
// layer above them up by this much (in reference pixels).
double fillingRise(int dish) {
    return dish == 2 ? 4 : dish == 3 ? 6 : 0;
}

void patty(cairo_t* cr, double cx, double top, double w, double h) {
    const Box b{cx - w / 2, top, w, h};
    roundedRect(cr, b, h * 0.45);
    shaded(cr, palette::patty, b, lineFor(w));
    // Grill marks.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * w * 0.22 - w * 0.04, top + h * 0.3);
        cairo_line_to(cr, cx + i * w * 0.22 + w * 0.04, top + h * 0.7);
        detail(cr, 1.0);
    }
}

// A thick slab of melted cheese whose front runs down in three drips.
void cheeseSlab(cairo_t* cr, double cx, double top, double w, double h, double drip, Colour colour = palette::cheese) {
    const double l = cx - w / 2, r = cx + w / 2, b = top + h;
    cairo_move_to(cr, l, top + h * 0.3);
    cairo_curve_to(cr, l, top, l, top, l + h * 0.4, top);
    cairo_line_to(cr, r - h * 0.4, top);
    cairo_curve_to(cr, r, top, r, top, r, top + h * 0.3);
    cairo_line_to(cr, r, b);
    // Three drips of different lengths, rounded at their ends.
    const double drips[3][2] = {{0.72, 0.7}, {0.45, 1.0}, {0.2, 0.55}};
    for (const auto& d : drips) {
        const double x = l + w * d[0], half = w * 0.055, end = b + drip * d[1];
        cairo_line_to(cr, x + half, b);
        cairo_line_to(cr, x + half, end - half);
        cairo_arc(cr, x, end - half, half, 0, kPi);
        cairo_line_to(cr, x - half, b);
    }
    cairo_line_to(cr, l, b);
    cairo_close_path(cr);
    shaded(cr, colour, {l, top, w, h + drip}, lineFor(w));
}

// The cheeseburger's heel: the cheese that ran off the patty lies along
// its top and drips down its front.
void cheeseRun(cairo_t* cr, Box heel, double ow) {
    const double l = heel.x + heel.w * 0.12, r = heel.x + heel.w * 0.88, top = heel.y - 0.5, h = heel.h * 0.32;
    cairo_move_to(cr, l, top);
    cairo_line_to(cr, r, top);
    cairo_line_to(cr, r, top + h);
    const double drips[2][2] = {{0.7, 0.75}, {0.3, 0.55}};
    for (const auto& d : drips) {
        const double x = heel.x + heel.w * d[0], half = heel.w * 0.05, end = heel.y + heel.h * d[1];
        cairo_line_to(cr, x + half, top + h);
        cairo_line_to(cr, x + half, end - half);
        cairo_arc(cr, x, end - half, half, 0, kPi);
        cairo_line_to(cr, x - half, top + h);
    }
    cairo_line_to(cr, l, top + h);
    cairo_close_path(cr);
    flat(cr, lighter(saturate(palette::cheese, 1.2), 0.1), ow * 0.8);
}

// The double burger's wholegrain heel: pale oat flakes on its crust.
void grainFlecks(cairo_t* cr, Box heel) {
    const double flecks[5][2] = {{0.2, 0.35}, {0.36, 0.62}, {0.52, 0.3}, {0.68, 0.6}, {0.83, 0.38}};
    for (const auto& f : flecks) {
        ellipse(cr, heel.x + heel.w * f[0], heel.y + heel.h * f[1], heel.w * 0.045, heel.h * 0.14);
        flat(cr, hex(0xf1dcae), 0.8);
    }
}

// The top bun: a dome with sesame seeds; a hot one is toasted darker and
// shines.
void topBun(cairo_t* cr, int dish, double cx, double base, double w, double h, bool hot) {
    const Box dome{cx - w / 2, base - h, w, h};
    cairo_move_to(cr, dome.x + h * 0.2, base);
    cairo_curve_to(cr, dome.x - w * 0.04, base, dome.x - w * 0.02, base - h * 1.3, cx, base - h * 1.3);
    cairo_curve_to(cr, dome.x + w * 1.02, base - h * 1.3, dome.x + w * 1.04, base, dome.x + w - h * 0.2, base);
    cairo_close_path(cr);
    shaded(cr, hot ? darker(bunOf(dish), 0.1) : bunOf(dish), dome, lineFor(w));
    for (int i = 0; i < 5; ++i) {
        const double sx = cx + (i - 2) * w * 0.15, sy = base - h * (0.6 + 0.15 * (i % 2));
        ellipse(cr, sx, sy, w * 0.035, w * 0.02);
        flat(cr, hex(0xfff3d6), 0);
    }
    if (hot)
        shine(cr, {cx - w * 0.3, base - h * 0.9, w * 0.22, h * 0.35});
}

void lettuce(cairo_t* cr, double cx, double bottom, double w, double h) {
    // A ruffled leaf well wider than the bun, its lower edge in round
    // scallops: the green brim shows on both sides of any burger.
    const Box b{cx - w * 0.55, bottom - h, w * 1.1, h};
    const int n = 7;
    cairo_move_to(cr, b.x, b.y + h * 0.35);
    cairo_curve_to(cr, b.x, b.y, b.x + h * 0.3, b.y, b.x + h * 0.6, b.y);
    cairo_line_to(cr, b.x + b.w - h * 0.6, b.y);
    cairo_curve_to(cr, b.x + b.w - h * 0.3, b.y, b.x + b.w, b.y, b.x + b.w, b.y + h * 0.35);
    for (int i = n; i > 0; --i) {
        const double x0 = b.x + b.w * i / n, x1 = b.x + b.w * (i - 1) / n;
        cairo_curve_to(cr, x0, bottom + h * 0.25, x1, bottom + h * 0.25, x1, b.y + h * 0.45);
    }
    cairo_close_path(cr);
    shaded(cr, saturate(palette::lettuce, 1.1), b, lineFor(w));
    // Veins.
    for (int i = 1; i < n; ++i) {
        cairo_move_to(cr, b.x + b.w * (i - 0.5) / n, b.y + h * 0.3);
        cairo_line_to(cr, b.x + b.w * (i - 0.5) / n, bottom - h * 0.1);
        detail(cr, 0.8);
    }
}

void tomatoSlices(cairo_t* cr, double cx, double bottom, double w, double h) {
    for (int i : {-1, 1, 0}) {
        const double sx = cx + i * w * 0.3, rx = w * 0.19;
        const Box b{sx - rx, bottom - h, 2 * rx, h};
        roundedRect(cr, b, h * 0.45);
        shaded(cr, palette::tomato, b, lineFor(w));
        // The pale seed chambers of a cut slice.
        for (int s : {-1, 1}) {
            ellipse(cr, sx + s * rx * 0.42, bottom - h * 0.5, rx * 0.22, h * 0.2);
            flat(cr, lighter(palette::tomato, 0.45), 0);
        }
    }
}

// Sliced red onion: wide rings lying across each other, each pale flesh
// with its violet skin round the outer edge and a big dark hole, outlined
// only outside so that the thin flesh shows: rings, not a row of beads.
void onionRings(cairo_t* cr, double cx, double bottom, double w, double h) {
    const double skin = std::max(1.0, w * 0.03);
    // Centre, half width and lift (in layer heights) of each ring, the
    // middle one on top.
    const double rings[3][3] = {{-0.26, 0.24, 0.05}, {0.27, 0.23, 0.0}, {0.0, 0.3, 0.1}};
    for (const auto& ring : rings) {
        const double ox = cx + ring[0] * w, rx = ring[1] * w, ry = h * 0.55, cy = bottom - ry - ring[2] * h;
        ellipse(cr, ox, cy, rx, ry);
        shaded(cr, palette::onionFlesh, {ox - rx, cy - ry, 2 * rx, 2 * ry}, lineFor(w));
        ellipse(cr, ox, cy, rx - skin * 0.5 - lineFor(w) / 2, ry - skin * 0.5 - lineFor(w) / 2);
        cairo_set_line_width(cr, skin);
        setColour(cr, palette::onion);
        cairo_stroke(cr);
        ellipse(cr, ox, cy + ry * 0.05, rx * 0.6, ry * 0.32);
        setColour(cr, darker(palette::onion, 0.45));
        cairo_fill(cr);
    }
}

} // namespace

void dishLayer(cairo_t* cr, DishLayer layer, int dish, double cx, double base, double w) {
    const double k = w / kRefWidth, ow = lineFor(w);
    // Every layer above the heel rests with its foot 1 px over the base, so
    // lifted by one step it floats a 2 px gap over the layer below; layers
    // over the filling also clear what the filling adds.
    const double foot = base - k, above = foot - fillingRise(dish) * k;
    switch (layer) {
    case DishLayer::Bottom: {
        const Box b{cx - w * 0.47, base - (kStep - 1) * k, w * 0.94, (kStep - 1) * k};
        cairo_move_to(cr, b.x, b.y);
        cairo_line_to(cr, b.x + b.w, b.y);
        cairo_curve_to(cr, b.x + b.w, b.y + b.h, b.x + b.w, b.y + b.h, b.x + b.w - b.h, b.y + b.h);
        cairo_line_to(cr, b.x + b.h, b.y + b.h);
        cairo_curve_to(cr, b.x, b.y + b.h, b.x, b.y + b.h, b.x, b.y);
        cairo_close_path(cr);
        shaded(cr, bunOf(dish), b, ow);
        if (dish == 2)
            cheeseRun(cr, b, ow);
        else if (dish == 3)
            grainFlecks(cr, b);
        break;
    }
    case DishLayer::Meat:
        if (dish == 3) {
            patty(cr, cx, foot - 5 * k, w * 1.02, 5 * k);
            patty(cr, cx, foot - 11 * k, w * 0.98, 5 * k);
        } else {
            patty(cr, cx, foot - kLayer * k, w * 1.04, kLayer * k);
        }
        if (dish == 2) {
            // The cheeseburger's own slice: thicker, brighter and yellower
            // than the bun, its drips running far down the dark patty, so
            // that it reads as a cheeseburger even 36 pixels wide.
            cheeseSlab(cr, cx, foot - (kLayer + 4) * k, w * 1.1, 5 * k, 7 * k,
                       lighter(saturate(palette::cheese, 1.2), 0.1));
        }
        break;
    case DishLayer::Topping1:
        topping(cr, 1, cx, above, w);
        break;
    case DishLayer::Topping2:
        topping(cr, 2, cx, above, w);
        break;
    case DishLayer::Topping3:
        topping(cr, 3, cx, above, w);
        break;
    case DishLayer::Top:
    case DishLayer::TopHot:
        topBun(cr, dish, cx, above, w, 13 * k, layer == DishLayer::TopHot);
        break;
    }
}

void topping(cairo_t* cr, int kind, double cx, double bottom, double w) {
    const double k = w / kRefWidth;
    switch (kind) {
    case 1:
        lettuce(cr, cx, bottom, w, (kLayer + 0.5) * k);
        break;
    case 2:
        tomatoSlices(cr, cx, bottom, w, (kLayer - 0.5) * k);
        break;
    default:
        onionRings(cr, cx, bottom, w, kLayer * k);
        break;
    }
}

void dishStack(cairo_t* cr, int dish, double cx, double base, double w) {
    const double step = kStep * w / kRefWidth;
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

} // namespace art
