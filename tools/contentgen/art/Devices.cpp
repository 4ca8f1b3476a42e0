#include "art/Devices.h"

#include "art/Props.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// The cookers are drawn for a 112 x 100 box: the game lays the plates, the
// dish button (a round badge over the middle of the front, about x 29-83,
// y 40-94) and the cook behind by that box, so what tells the cookers
// apart lies around the badge: the top, the sides and the feet.

constexpr double kPi = 3.14159265358979;

const Colour kCooktop = hex(0x4a4650);
const Colour kCharcoal = hex(0x46424d);
const Colour kDarkSteel = hex(0x5d616b);

void knob(cairo_t* cr, double x, double y, double r) {
    ellipse(cr, x, y, r, r);
    shaded(cr, palette::metalShine, {x - r, y - r, 2 * r, 2 * r}, kSmallOutline);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - r * 0.7);
    detail(cr, 1.2);
}

// Chrome at level 2, gold with a star at each end at level 3.
void levelBand(cairo_t* cr, Box band, int level) {
    if (level < 2)
        return;
    roundedRect(cr, band, band.h / 2);
    shaded(cr, level >= 3 ? palette::gold : palette::metalShine, band, kSmallOutline);
    if (level < 3)
        return;
    for (double x : {band.x + 8, band.x + band.w - 8}) {
        star(cr, x, band.cy(), 6, 2.8);
        flat(cr, highlightTone(palette::gold), 1.2);
    }
}

// The enamel range: a back guard with a clock, three gas burners on a dark
// cooktop, an oven below with knobs either side, on short round feet.
void range(cairo_t* cr, Box b, int level) {
    const Colour enamel = palette::enamel;
    floorShadow(cr, b.cx(), b.y + b.h - 7, b.w * 0.44, 4);
    for (double fx : {b.x + 12, b.x + b.w - 20}) {
        const Box foot{fx, b.y + b.h - 17, 8, 9};
        roundedRect(cr, foot, 3);
        shaded(cr, palette::metal, foot, kSmallOutline);
    }
    const Box guard{b.x + 12, b.y + 3, b.w - 24, 16};
    roundedRect(cr, guard, 6);
    shaded(cr, darker(enamel, 0.1), guard);
    ellipse(cr, b.cx(), b.y + 8.5, 4, 4);
    flat(cr, palette::paper, kSmallOutline);
    cairo_move_to(cr, b.cx(), b.y + 8.5);
    cairo_line_to(cr, b.cx(), b.y + 6);
    cairo_move_to(cr, b.cx(), b.y + 8.5);
    cairo_line_to(cr, b.cx() + 2, b.y + 9.5);
    detail(cr, 1.0);

    const Box front{b.x + 4, b.y + 30, b.w - 8, b.h - 44};
    roundedRect(cr, front, 9);
    shaded(cr, enamel, front);
    const Box top{b.x + 3, b.y + 12, b.w - 6, 25};
    roundedRect(cr, top, 7);
    shaded(cr, kCooktop, top);
    for (int i = 0; i < 3; ++i) {
        const double bx = b.x + b.w * (0.2 + 0.3 * i), by = b.y + 24;
        ellipse(cr, bx, by, 13, 7);
        flat(cr, hex(0x2c2a30), kSmallOutline);
        // The pan support: a ring and four fingers.
        ellipse(cr, bx, by, 8, 4);
        for (int k = 0; k < 4; ++k) {
            const double a = (k + 0.5) * kPi / 2;
            cairo_move_to(cr, bx + std::cos(a) * 5, by + std::sin(a) * 2.5);
            cairo_line_to(cr, bx + std::cos(a) * 12, by + std::sin(a) * 6);
        }
        cairo_set_line_width(cr, 2);
        setColour(cr, hex(0x8c8794));
        cairo_stroke(cr);
    }
    // The oven door under the dish button, its handle and window showing
    // round it; two knobs on each side.
    const Box door{front.x + 18, front.y + 12, front.w - 36, front.h - 18};
    roundedRect(cr, door, 6);
    flat(cr, darker(enamel, 0.12), 2);
    const Box window{door.x + 8, door.y + 10, door.w - 16, door.h - 18};
    roundedRect(cr, window, 4);
    shaded(cr, hex(0x3d3440), window, 2);
    shine(cr, {window.x + 4, window.y + 2, window.w * 0.3, window.h - 4});
    const Box handle{door.x + 6, front.y + 6, door.w - 12, 5};
    roundedRect(cr, handle, 2.5);
    shaded(cr, level >= 3 ? palette::gold : palette::metal, handle, kSmallOutline);
    for (double kx : {front.x + 7.5, front.x + front.w - 7.5})
        for (double ky : {front.y + 9.0, front.y + 21.0})
            knob(cr, kx, ky, 4);
    levelBand(cr, {front.x + 3, front.y + front.h - 9, front.w - 6, 6}, level);
}

// The charcoal grill: its red lid swung open behind the grate, a round
// kettle of charcoal under it with wooden shelves at the sides, on two
// splayed legs with wheels and a slatted shelf between them.
void grill(cairo_t* cr, Box b, int level) {
    floorShadow(cr, b.cx(), b.y + b.h - 7, b.w * 0.4, 4);
    for (int side : {-1, 1}) {
        const double top = b.cx() + side * 26, foot = b.cx() + side * 38;
        limb(cr, top, b.y + 62, foot, b.y + b.h - 13, 5, kDarkSteel);
        ellipse(cr, foot, b.y + b.h - 12, 6, 6);
        shaded(cr, hex(0x34313a), {foot - 6, b.y + b.h - 18, 12, 12}, kSmallOutline);
        ellipse(cr, foot, b.y + b.h - 12, 2, 2);
        flat(cr, palette::metal, 0);
    }
    const Box slats{b.x + 22, b.y + 74, b.w - 44, 7};
    roundedRect(cr, slats, 3);
    shaded(cr, palette::woodWarm, slats, kSmallOutline);
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, slats.x + slats.w * i / 4, slats.y + 1.5);
        cairo_line_to(cr, slats.x + slats.w * i / 4, slats.y + slats.h - 1.5);
    }
    detail(cr, 1.0);

    // The lid, open: a dome seen edge on behind the grate.
    cairo_move_to(cr, b.x + 16, b.y + 18);
    cairo_curve_to(cr, b.x + 20, b.y + 2, b.x + b.w - 20, b.y + 2, b.x + b.w - 16, b.y + 18);
    cairo_close_path(cr);
    shaded(cr, palette::tomato, {b.x + 16, b.y + 4, b.w - 32, 14});
    roundedRect(cr, {b.cx() - 8, b.y + 7, 16, 4}, 2);
    flat(cr, palette::metalShine, kSmallOutline);

    for (int side : {-1, 1}) {
        const Box shelf{side < 0 ? b.x + 3 : b.x + b.w - 27, b.y + 24, 24, 8};
        limb(cr, side < 0 ? shelf.x + 12 : shelf.x + 12, shelf.y + 8, b.cx() + side * 34, b.y + 44, 2.5, kDarkSteel);
        roundedRect(cr, shelf, 3);
        shaded(cr, palette::woodWarm, shelf, kSmallOutline);
    }
    // The kettle: as wide as the grate, rounded below.
    cairo_move_to(cr, b.x + 14, b.y + 20);
    cairo_line_to(cr, b.x + b.w - 14, b.y + 20);
    cairo_curve_to(cr, b.x + b.w - 14, b.y + 52, b.x + b.w - 28, b.y + 70, b.cx(), b.y + 70);
    cairo_curve_to(cr, b.x + 28, b.y + 70, b.x + 14, b.y + 52, b.x + 14, b.y + 20);
    cairo_close_path(cr);
    shaded(cr, kCharcoal, {b.x + 14, b.y + 20, b.w - 28, 50});
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            const double vx = b.cx() + side * 33;
            roundedRect(cr, {vx - 1.5, b.y + 42 + k * 6, 3, 4}, 1.5);
            flat(cr, hex(0x24212a), 0);
        }
    levelBand(cr, {b.x + 17, b.y + 38, b.w - 34, 5}, level);

    // Coals under a grate of bars, the front bar where the dishes stand.
    const Box bed{b.x + 15, b.y + 14, b.w - 30, 22};
    roundedRect(cr, bed, 6);
    shaded(cr, hex(0x2c2a30), bed, kOutline);
    for (int i = 0; i < 9; ++i) {
        ellipse(cr, bed.x + 7 + i * 9.2, bed.y + 12 + (i % 3) * 2.5, 3.5, 2.2);
        flat(cr, i % 4 == 1 ? darker(palette::tomato, 0.35) : hex(0x3e3a44), 0);
    }
    for (int bar = 0; bar < 5; ++bar) {
        const double y = bed.y + 3.5 + bar * 4;
        cairo_move_to(cr, bed.x + 3, y);
        cairo_line_to(cr, bed.x + bed.w - 3, y);
    }
    cairo_set_line_width(cr, 1.8);
    setColour(cr, palette::metal);
    cairo_stroke(cr);
}

// The griddle: a dark steel plate with a grease trough at its front, in a
// splash guard at the back and sides, on a steel cabinet with two doors and
// a plinth that stands on the floor.
void griddle(cairo_t* cr, Box b, int level) {
    floorShadow(cr, b.cx(), b.y + b.h - 7, b.w * 0.46, 4);
    const Box plinth{b.x + 5, b.y + 82, b.w - 10, 9};
    roundedRect(cr, plinth, 3);
    shaded(cr, hex(0x4e4a55), plinth, kSmallOutline);
    const Box cabinet{b.x + 7, b.y + 36, b.w - 14, 48};
    roundedRect(cr, cabinet, 5);
    shaded(cr, palette::metal, cabinet);
    for (int side : {-1, 1}) {
        const Box door{side < 0 ? cabinet.x + 5 : b.cx() + 2, cabinet.y + 10, cabinet.w / 2 - 7, cabinet.h - 16};
        roundedRect(cr, door, 3);
        detail(cr, 1.5);
        roundedRect(cr, {b.cx() + side * 6 - 1.5, door.y + 8, 3, 14}, 1.5);
        flat(cr, palette::metalShine, 1.0);
    }
    for (double kx : {cabinet.x + 8.0, cabinet.x + cabinet.w - 8.0})
        knob(cr, kx, cabinet.y + 6.5, 3.5);
    levelBand(cr, {cabinet.x + 3, cabinet.y + cabinet.h - 8, cabinet.w - 6, 5}, level);

    // The splash guard: the back wall and the two side wings.
    const Box back{b.x + 7, b.y + 3, b.w - 14, 14};
    roundedRect(cr, back, 4);
    shaded(cr, palette::metal, back);
    for (int side : {-1, 1}) {
        const double outer = side < 0 ? b.x + 3 : b.x + b.w - 3, inner = side < 0 ? b.x + 10 : b.x + b.w - 10;
        cairo_move_to(cr, inner, b.y + 6);
        cairo_line_to(cr, outer, b.y + 12);
        cairo_line_to(cr, outer, b.y + 36);
        cairo_line_to(cr, inner, b.y + 34);
        cairo_close_path(cr);
        shaded(cr, palette::metalShine, {std::min(inner, outer), b.y + 6, 7, 30}, kSmallOutline);
    }
    const Box plate{b.x + 9, b.y + 13, b.w - 18, 21};
    roundedRect(cr, plate, 3);
    shaded(cr, kDarkSteel, plate);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, plate.x + 10 + i * 30, plate.y + 5);
        cairo_line_to(cr, plate.x + 22 + i * 30, plate.y + 5);
    }
    cairo_set_line_width(cr, 1.5);
    setColour(cr, withAlpha(palette::metalShine, 0.6));
    cairo_stroke(cr);
    const Box trough{b.x + 4, b.y + 32, b.w - 8, 7};
    roundedRect(cr, trough, 3.5);
    shaded(cr, palette::metalShine, trough, kSmallOutline);
    cairo_move_to(cr, trough.x + 5, trough.cy());
    cairo_line_to(cr, trough.x + trough.w - 5, trough.cy());
    detail(cr, 1.5);
}

// A bow of the ribbon's colour with a paper price tag hanging from it on
// its right, within 25 px of the knot.
void bowWithTag(cairo_t* cr, double x, double y, Colour ribbon) {
    cairo_move_to(cr, x + 2, y + 2);
    cairo_curve_to(cr, x + 4, y + 5, x + 5, y + 7, x + 7, y + 9);
    detail(cr, 1.0);
    cairo_save(cr);
    cairo_translate(cr, x + 7, y + 9);
    cairo_rotate(cr, 0.45);
    const Box tag{0, -5.5, 17, 11};
    cairo_move_to(cr, tag.x, tag.cy());
    cairo_line_to(cr, tag.x + 4, tag.y);
    cairo_line_to(cr, tag.x + tag.w, tag.y);
    cairo_line_to(cr, tag.x + tag.w, tag.y + tag.h);
    cairo_line_to(cr, tag.x + 4, tag.y + tag.h);
    cairo_close_path(cr);
    shaded(cr, palette::paper, tag, kSmallOutline);
    coin(cr, tag.x + 10.5, tag.cy(), 3.2);
    cairo_restore(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + side * 4, y - 6, x + side * 11, y - 5, x + side * 10, y);
        cairo_curve_to(cr, x + side * 11, y + 4, x + side * 4, y + 4, x, y);
        cairo_close_path(cr);
        shaded(cr, ribbon, {x + std::min(0, side * 11), y - 5, 11, 9}, kSmallOutline);
    }
    ellipse(cr, x, y, 2.6, 2.6);
    flat(cr, darker(ribbon, 0.15), kSmallOutline);
}

} // namespace

void cooker(cairo_t* cr, Box box, Cooker kind, int level) {
    switch (kind) {
    case Cooker::Stove:
        range(cr, box, level);
        return;
    case Cooker::Grill:
        grill(cr, box, level);
        return;
    case Cooker::Griddle:
        griddle(cr, box, level);
        return;
    }
}

void forSale(cairo_t* cr, Box b, const Wrapping& w, const std::function<void(cairo_t*)>& device) {
    cairo_push_group(cr);
    device(cr);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    // The clear film pales and cools every colour under it.
    setColour(cr, withAlpha(hex(0xe3eaf0), 0.55));
    cairo_mask(cr, shape);
    // The ribbon and the film's sheen, only where the device is.
    const Colour ribbon = palette::gold;
    constexpr double kBand = 7;
    cairo_push_group(cr);
    cairo_rectangle(cr, w.ribbonX - kBand / 2, w.bowY, kBand, w.bottom - w.bowY);
    cairo_rectangle(cr, b.x, w.ribbonY - kBand / 2, b.w, kBand);
    setColour(cr, ribbon);
    cairo_fill(cr);
    for (double edge : {-kBand / 2, kBand / 2}) {
        cairo_move_to(cr, w.ribbonX + edge, w.bowY);
        cairo_line_to(cr, w.ribbonX + edge, w.bottom);
        cairo_move_to(cr, b.x, w.ribbonY + edge);
        cairo_line_to(cr, b.x + b.w, w.ribbonY + edge);
    }
    setColour(cr, darker(ribbon, 0.3));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (double x : {b.x + b.w * 0.16, b.x + b.w * 0.28}) {
        cairo_move_to(cr, x, b.y + b.h * 0.55);
        cairo_line_to(cr, x + b.h * 0.3, b.y + b.h * 0.2);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, withAlpha(palette::white, 0.7));
    cairo_stroke(cr);
    cairo_pattern_t* wrap = cairo_pop_group(cr);
    cairo_set_source(cr, wrap);
    cairo_mask(cr, shape);
    cairo_pattern_destroy(wrap);
    cairo_pattern_destroy(shape);
    bowWithTag(cr, w.ribbonX, w.bowY, ribbon);
}

} // namespace art
