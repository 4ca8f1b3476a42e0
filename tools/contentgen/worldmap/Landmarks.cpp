/*
 * Draws the map's cafés and keepsakes as Cairo vector pictures and gives the name and weather of a
 * stage's district. The public methods pick a picture by stage and draw it through atFoot, in a
 * frame whose origin is the middle of the foot and whose y runs downward, so heights are negative.
 * Small helpers lay a path and paint it, and painting order is the only depth: what comes later
 * covers what came before. Animated keepsakes repeat after four frames, and no state is kept
 * between calls.
 */
#include "worldmap/Landmarks.h"

#include "art/Props.h"

#include <cairo.h>

#include <cmath>
#include <functional>

namespace worldmap {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;

// Walls, roofs and glass pass through here so that large areas share one saturation, while small
// accents such as gold, fruit and flags mostly take their palette colour directly.
Colour calm(Colour c) {
    return saturate(c, 0.85);
}

// Draws in a frame whose origin is a foot's middle, at the given scale.
void atFoot(cairo_t* cr, double cx, double base, double scale, const std::function<void()>& draw) {
    // Moving comes before scaling, so cx and base stay in the caller's units and the foot stays
    // put at any scale: at scale 0.5 the local point (10, -40) lands at (cx + 5, base - 20). Line
    // widths set inside draw shrink or grow along with the picture.
    cairo_save(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, scale, scale);
    draw();
    cairo_restore(cr);
}

void box(cairo_t* cr, Box b, Colour c, double radius = 2, double line = kOutline) {
    roundedRect(cr, b, radius);
    shaded(cr, c, b, line);
}

// A pane of glass with its cross bar.
void window(cairo_t* cr, Box b) {
    roundedRect(cr, b, 2);
    flat(cr, calm(palette::sky), kSmallOutline);
    // The bars stop one unit short of the pane's edge, to stay clear of its outline.
    cairo_move_to(cr, b.cx(), b.y + 1);
    cairo_line_to(cr, b.cx(), b.y + b.h - 1);
    cairo_move_to(cr, b.x + 1, b.cy());
    cairo_line_to(cr, b.x + b.w - 1, b.cy());
    detail(cr, 1.2);
    // The slanted reflection is painted after the bars and so runs over them.
    cairo_move_to(cr, b.x + b.w * 0.25, b.y + b.h * 0.7);
    cairo_line_to(cr, b.x + b.w * 0.4, b.y + b.h * 0.3);
    setColour(cr, withAlpha(palette::white, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// The top is a half circle as wide as the door, so b.h must be at least b.w / 2. A door of 14 by
// 32 gets straight sides of 25 under an arch of 7.
void door(cairo_t* cr, Box b) {
    cairo_new_path(cr);
    cairo_move_to(cr, b.x, b.y + b.h);
    cairo_line_to(cr, b.x, b.y + b.w / 2);
    // With y running down, the angles from pi to 2 pi lead over the top from left to right,
    // joining the two sides without a break.
    cairo_arc(cr, b.cx(), b.y + b.w / 2, b.w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_close_path(cr);
    shaded(cr, calm(palette::woodDark), b, kSmallOutline);
    ellipse(cr, b.x + b.w * 0.78, b.y + b.h * 0.6, 1.2, 1.2);
    flat(cr, palette::gold, 0);
}

// Vertical stripes of two colours across the current path, which is kept
// for the caller to outline.
void stripes(cairo_t* cr, Box b, double width, Colour a, Colour c) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColour(cr, a);
    cairo_fill_preserve(cr);
    setColour(cr, c);
    for (double x = b.x + width; x < b.x + b.w; x += 2 * width)
        cairo_rectangle(cr, x, b.y, width, b.h);
    cairo_fill(cr);
    cairo_restore(cr);
}

// An awning over [x0, x1] from y down to y + depth, its hem in scallops.
void awning(cairo_t* cr, double x0, double x1, double y, double depth, Colour a, Colour c) {
    // Scallops are about 9 units wide and at least three in number. Rounding the count down and
    // dividing again makes them fit exactly: a width of 88 gives 9 scallops of about 9.8.
    const int n = std::max(3, int((x1 - x0) / 9));
    const double step = (x1 - x0) / n;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - 2, y);
    cairo_line_to(cr, x1 + 2, y);
    cairo_line_to(cr, x1, y + depth);
    // The hem runs from right to left because the path has just arrived at the right corner. Each
    // arc goes from angle 0 through the bottom to pi and ends where the next begins, so the
    // outline has no gaps.
    for (int i = n - 1; i >= 0; --i)
        cairo_arc(cr, x0 + step * (i + 0.5), y + depth, step / 2, 0, kPi);
    cairo_close_path(cr);
    stripes(cr, {x0 - 2, y, x1 - x0 + 4, depth + step}, step / 2, a, c);
    outline(cr, kSmallOutline);
}

// A pointed roof from x0 to x1 over y, its top at y - height.
void gable(cairo_t* cr, double x0, double x1, double y, double height, Colour c) {
    polygon(cr, {{x0, y}, {(x0 + x1) / 2, y - height}, {x1, y}});
    shaded(cr, c, {x0, y - height, x1 - x0, height});
}

// Strokes the current path twice: outline, then colour, as for the
// anchor's arms.
void thickStroke(cairo_t* cr, double width, Colour c) {
    // The first stroke is wider by kSmallOutline on each side, and that margin is what remains
    // visible once the second stroke covers its middle. The path must survive the first stroke,
    // hence the preserve. Round caps reach past the end points by half the width, and the save
    // keeps caps and joins from leaking into later strokes.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, width + kSmallOutline * 2);
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A thick line drawn with its outline, as for a pole or a rope.
void rod(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Colour c) {
    // No new path is started here, so points a caller left in the current path would be stroked
    // along with the rod.
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    thickStroke(cr, width, c);
}

// A striped parasol of radius r in colour and white on a pole from foot
// up to top.
void parasol(cairo_t* cr, double x, double foot, double top, double r, double pole, Colour colour) {
    // The pole goes first so that the canopy hides its upper end. The canopy's centre lies 2 below
    // top: with top -40 and r 12 the crown reaches -50.
    rod(cr, x, foot, x, top, pole, calm(palette::woodDark));
    cairo_new_path(cr);
    cairo_arc(cr, x, top + 2, r, kPi, 2 * kPi);
    cairo_close_path(cr);
    stripes(cr, {x - r, top + 2 - r, 2 * r, r}, r / 3, colour, palette::white);
    outline(cr, kSmallOutline);
}

// A row of small flags hanging from a sagging string.
void bunting(cairo_t* cr, double x0, double y0, double x1, double y1, double sag) {
    const Colour flags[4] = {palette::tomato, palette::cheese, palette::uniformBlue, palette::lettuce};
    // A straight line between the ends plus a parabola that is 0 at both ends and 1 in the middle,
    // so the middle flag hangs lower by the full sag.
    auto at = [&](double t) { return Point{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)}; };
    cairo_move_to(cr, x0, y0);
    // A cubic curve reaches three quarters of the way to its control points, so 1.3 times the sag
    // gives about 0.98 of it in the middle. This keeps the string close to the flags, which are
    // placed by the parabola above.
    cairo_curve_to(cr, x0 + (x1 - x0) / 3, y0 + sag * 1.3, x0 + (x1 - x0) * 2 / 3, y1 + sag * 1.3, x1, y1);
    detail(cr, 1.2);
    // Starts at 1 and stops at 7, leaving the two fixing points bare.
    for (int i = 1; i < 8; ++i) {
        const Point p = at(i / 8.0);
        polygon(cr, {{p.x - 3, p.y}, {p.x + 3, p.y}, {p.x, p.y + 6}});
        flat(cr, flags[i % 4], 1.0);
    }
}

void harbourDiner(cairo_t* cr) {
    floorShadow(cr, 0, -1, 50, 8);
    // A long diner car of bright metal with a red band and round windows.
    const Box body{-44, -40, 88, 38};
    box(cr, body, calm(palette::metal), 14);
    // The band is wider than the car, from -46 to 46 against -44 to 44, and the clip trims it to
    // the rounded ends. The restore must come before the windows, or they would be clipped as
    // well.
    cairo_save(cr);
    roundedRect(cr, body, 14);
    cairo_clip(cr);
    cairo_rectangle(cr, -46, -20, 92, 7);
    flat(cr, calm(palette::tomato), 0);
    cairo_restore(cr);
    // The last window ends at x 8, leaving room for the door that starts at 16.
    for (double x : {-30.0, -14.0, 2.0}) {
        ellipse(cr, x, -30, 6, 6);
        flat(cr, calm(palette::sky), kSmallOutline);
        ellipse(cr, x - 2, -32, 1.8, 1.8);
        flat(cr, withAlpha(palette::white, 0.8), 0);
    }
    door(cr, {16, -34, 14, 32});
    shine(cr, {-40, -38, 60, 12});
    // The burger sign on its posts over the roof.
    rod(cr, -10, -40, -10, -50, 2.5, calm(palette::metal));
    rod(cr, 10, -40, 10, -50, 2.5, calm(palette::metal));
    // Painted after its posts, so it covers them where they meet.
    burger(cr, 0, -47, 34);
    // A mooring post with its coiled rope.
    roundedRect(cr, {-52, -14, 9, 14}, 3);
    shaded(cr, hex(0x4a4a55), {-52, -14, 9, 14}, kSmallOutline);
    ellipse(cr, -47.5, -14, 6, 2.5);
    flat(cr, hex(0x5a5a66), kSmallOutline);
    ellipse(cr, 42, -3, 9, 3.5);
    flat(cr, calm(palette::bun), kSmallOutline);
    ellipse(cr, 42, -3.5, 4.5, 1.5);
    detail(cr, 1.2);
}

void iceCreamKiosk(cairo_t* cr) {
    floorShadow(cr, 0, -1, 48, 7);
    // The pier's planks under it.
    roundedRect(cr, {-48, -8, 96, 8}, 2);
    shaded(cr, calm(palette::woodWarm), {-48, -8, 96, 8}, kSmallOutline);
    // The gaps between the planks are gathered into one path and stroked together below. They run
    // from -7 to -1, inside the deck's own outline.
    for (double x = -40; x < 48; x += 10) {
        cairo_move_to(cr, x, -7);
        cairo_line_to(cr, x, -1);
    }
    detail(cr, 1.0);
    // A round kiosk in candy stripes with its serving hatch.
    cairo_new_path(cr);
    cairo_move_to(cr, -26, -42);
    cairo_line_to(cr, -26, -12);
    // The curved foot makes the wall look round. Its lowest point is -12 + 0.75 * 6 = -7.5, half a
    // unit below the deck's top at -8, so no gap shows between kiosk and planks.
    cairo_curve_to(cr, -26, -6, 26, -6, 26, -12);
    cairo_line_to(cr, 26, -42);
    cairo_close_path(cr);
    stripes(cr, {-26, -42, 52, 36}, 6.5, calm(palette::icePink), palette::white);
    outline(cr, kOutline);
    roundedRect(cr, {-15, -36, 30, 14}, 3);
    flat(cr, calm(palette::sky), kSmallOutline);
    roundedRect(cr, {-17, -23, 34, 4}, 1.5);
    flat(cr, calm(palette::woodWarm), kSmallOutline);
    // The cone roof with a scalloped hem and a giant cone on its tip.
    gable(cr, -34, 34, -40, 24, calm(palette::iceBlue));
    // Goes on after the roof and spans y -42 to -38 before its scallops, which hides the straight
    // eaves line at -40.
    awning(cr, -32, 32, -42, 4, calm(palette::iceBlue), palette::white);
    // Set 4 units below the roof's tip at y -64, so that cone and roof overlap.
    iceCream(cr, 0, -60, 22);
    // A striped beach parasol beside it.
    parasol(cr, 40, -8, -40, 12, 2, calm(palette::tomato));
}

void marketHall(cairo_t* cr) {
    floorShadow(cr, 0, -1, 52, 8);
    // A wide hall open on three arches, its crates of oranges inside.
    const Box hall{-44, -40, 88, 38};
    box(cr, hall, calm(palette::wallPeach), 3);
    // The arches are centred at x -26, 0 and 26 and are 20 wide, leaving pillars of 6 between
    // them.
    for (int i = -1; i <= 1; ++i) {
        const Box arch{i * 26.0 - 10, -28, 20, 26};
        cairo_new_path(cr);
        cairo_move_to(cr, arch.x, arch.y + arch.h);
        cairo_line_to(cr, arch.x, arch.y + 10);
        // The radius of 10 is half the arch's width and also the drop from its top to where the
        // curve starts; the three values have to change together.
        cairo_arc(cr, arch.cx(), arch.y + 10, 10, kPi, 2 * kPi);
        cairo_line_to(cr, arch.x + arch.w, arch.y + arch.h);
        cairo_close_path(cr);
        flat(cr, darker(palette::panel, 0.1), kSmallOutline);
        roundedRect(cr, {arch.x + 3, -9, 14, 7}, 1);
        flat(cr, calm(palette::woodWarm), 1.0);
        // Centres at 5.5, 10 and 14.5 from the arch's left side keep the fruit symmetric about its
        // middle at 10.
        for (int k = 0; k < 3; ++k) {
            ellipse(cr, arch.x + 5.5 + k * 4.5, -10, 2.6, 2.6);
            flat(cr, palette::juice, 0.8);
        }
    }
    awning(cr, -44, 44, -40, 6, calm(palette::lettuce), palette::white);
    // The big roof with an orange on its gable.
    gable(cr, -52, 52, -40, 24, calm(palette::woodWarm));
    orange(cr, 0, -50, 6);
    // Crates and a barrow of fruit in front.
    for (double x : {-54.0, 46.0}) {
        roundedRect(cr, {x, -10, 12, 9}, 1);
        shaded(cr, calm(palette::woodWarm), {x, -10, 12, 9}, kSmallOutline);
        ellipse(cr, x + 3.5, -11, 2.8, 2.8);
        flat(cr, palette::juice, 0.8);
        ellipse(cr, x + 8.5, -11, 2.8, 2.8);
        flat(cr, palette::cheese, 0.8);
    }
}

void studioCafe(cairo_t* cr) {
    floorShadow(cr, 0, -1, 46, 8);
    // A tall studio on the quay: two floors, a flat roof with its aerial
    // and dish, the red on-air lamp over the door.
    const Box body{-30, -64, 60, 62};
    box(cr, body, calm(hex(0xbcd0dd)), 3);
    roundedRect(cr, {-34, -68, 68, 7}, 2);
    shaded(cr, calm(palette::woodDark), {-34, -68, 68, 7}, kSmallOutline);
    window(cr, {-22, -56, 16, 12});
    window(cr, {6, -56, 16, 12});
    window(cr, {-24, -32, 24, 18});
    door(cr, {8, -30, 15, 28});
    roundedRect(cr, {-10, -44, 20, 8}, 3);
    flat(cr, palette::tomato, kSmallOutline);
    // The glow lies over the red lamp but under the white strip, which therefore stays crisp. All
    // three are centred on (0, -40).
    glow(cr, 0, -40, 9, withAlpha(palette::tomato, 0.5));
    roundedRect(cr, {-6, -41.5, 12, 3}, 1.5);
    flat(cr, palette::white, 0);
    // Aerial and dish.
    rod(cr, 18, -68, 18, -84, 1.6, calm(palette::metal));
    rod(cr, 12, -80, 24, -80, 1.6, calm(palette::metal));
    rod(cr, 14, -75, 22, -75, 1.6, calm(palette::metal));
    // The dish is drawn around its own origin so that it can be tilted. The arc from 0 to pi is
    // the lower half of a circle, a bowl open at the top, and a negative angle turns it
    // anticlockwise, so it faces up and to the left by about 29 degrees.
    cairo_save(cr);
    cairo_translate(cr, -14, -74);
    cairo_rotate(cr, -0.5);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 9, 0, kPi);
    cairo_close_path(cr);
    shaded(cr, palette::white, {-9, 0, 18, 9}, kSmallOutline);
    cairo_restore(cr);
    // A box of fries on the wall and a camera on its tripod by the door.
    fries(cr, -42, -22, 14);
    // Both legs start at (38, -18), on the lower edge of the camera body that is painted over
    // their joint.
    rod(cr, 38, -18, 33, -2, 1.5, hex(0x4a4a55));
    rod(cr, 38, -18, 43, -2, 1.5, hex(0x4a4a55));
    roundedRect(cr, {31, -28, 15, 10}, 2);
    shaded(cr, hex(0x4a4a55), {31, -28, 15, 10}, kSmallOutline);
    ellipse(cr, 31, -23, 3, 3.5);
    flat(cr, calm(palette::sky), kSmallOutline);
}

void teaHouse(cairo_t* cr) {
    floorShadow(cr, 0, -1, 40, 7);
    // A tall narrow house under a steep slate roof, smoke from its chimney.
    roundedRect(cr, {8, -76, 8, 16}, 1);
    shaded(cr, calm(palette::woodWarm), {8, -76, 8, 16}, kSmallOutline);
    for (int i = 0; i < 3; ++i) {
        // Each puff is larger, higher and further right than the one before: centres (14, -81),
        // (18, -85.5) and (22, -90), with widths from 3 to 5 in radius.
        ellipse(cr, 14 + i * 4, -81 - i * 4.5, 3 + i, 2.5 + i * 0.8);
        flat(cr, withAlpha(palette::white, 0.85), 1.0);
    }
    const Box body{-22, -50, 44, 48};
    box(cr, body, calm(palette::wallCream), 3);
    // Painted after the chimney to hide its foot. The slope passes y -60.9 at the chimney's right
    // side, x 16, just above the foot at -60; a lower or narrower roof would leave the chimney
    // floating.
    gable(cr, -28, 28, -48, 30, calm(hex(0x6d7f9c)));
    ellipse(cr, 0, -60, 5, 5);
    flat(cr, calm(palette::sky), kSmallOutline);
    window(cr, {-18, -42, 11, 11});
    window(cr, {7, -42, 11, 11});
    door(cr, {-7, -28, 14, 26});
    // The teacup sign on its bracket.
    rod(cr, 22, -38, 34, -38, 1.6, calm(palette::woodDark));
    cairo_new_path(cr);
    cairo_move_to(cr, 27, -34);
    cairo_line_to(cr, 41, -34);
    // Controls 10 below the rim let the bowl sink by 7.5, which fits the 8 units of height given
    // to the shading.
    cairo_curve_to(cr, 41, -24, 27, -24, 27, -34);
    cairo_close_path(cr);
    shaded(cr, palette::white, {27, -34, 14, 8}, kSmallOutline);
    // The angles from -pi/2 to pi/2 lead round the right side, so the handle is an open half ring
    // that begins just beyond the rim's end at x 41.
    cairo_arc(cr, 42, -31, 2.5, -kPi / 2, kPi / 2);
    outline(cr, 1.5);
    rod(cr, 34, -38, 34, -34, 1, calm(palette::woodDark));
    // An open umbrella drying by the door, and a puddle.
    ellipse(cr, -34, -2, 11, 2.5);
    flat(cr, withAlpha(calm(palette::sky), 0.8), 1.0);
    rod(cr, -34, -24, -32, -4, 1.5, calm(palette::woodDark));
    cairo_new_path(cr);
    cairo_arc(cr, -34, -22, 12, kPi, 2 * kPi);
    cairo_close_path(cr);
    stripes(cr, {-46, -34, 24, 12}, 6, calm(palette::tomato), calm(darker(palette::tomato, 0.15)));
    outline(cr, kSmallOutline);
}

void terraceCafe(cairo_t* cr) {
    floorShadow(cr, 4, -1, 52, 8);
    // A low café with a deck of tables under paper lanterns.
    roundedRect(cr, {0, -11, 50, 9}, 2);
    shaded(cr, calm(palette::woodWarm), {0, -11, 50, 9}, kSmallOutline);
    for (double x = 8; x < 50; x += 8) {
        cairo_move_to(cr, x, -10);
        cairo_line_to(cr, x, -3);
    }
    detail(cr, 1.0);
    const Box body{-44, -40, 46, 38};
    // The house is painted after the deck and covers its first 2 units, so the two join without a
    // gap.
    box(cr, body, calm(palette::wallPeach), 3);
    roundedRect(cr, {-48, -46, 54, 8}, 3);
    shaded(cr, calm(palette::woodDark), {-48, -46, 54, 8}, kSmallOutline);
    window(cr, {-38, -32, 18, 16});
    door(cr, {-14, -30, 13, 28});
    cooler(cr, -24, -46, 20);
    // Parasol and table on the deck.
    parasol(cr, 30, -11, -40, 15, 1.8, calm(palette::juice));
    roundedRect(cr, {20, -22, 20, 3}, 1);
    flat(cr, calm(palette::woodWarm), 1.2);
    rod(cr, 12, -20, 12, -11, 1.2, calm(palette::woodDark));
    rod(cr, 48, -20, 48, -11, 1.2, calm(palette::woodDark));
    // The string of lanterns from the roof to a post at the deck's end.
    rod(cr, 50, -11, 50, -50, 1.6, calm(palette::woodDark));
    cairo_move_to(cr, 4, -44);
    // The lantern positions below follow this curve by a formula of their own, so moving its ends
    // or controls means changing that formula too.
    cairo_curve_to(cr, 20, -36, 36, -38, 50, -50);
    detail(cr, 1.0);
    const Colour lights[4] = {palette::tomato, palette::cheese, palette::juice, palette::icePink};
    for (int i = 0; i < 4; ++i) {
        // At t 0 and 1 this gives the string's ends, (4, -44) and (50, -50), and at 0.5 the
        // string's own height of -39.5. The 0.7 and 4.6 keep lanterns off both ends: t runs from
        // about 0.15 to 0.80. The first one falls near (11, -41), and the 3 added when drawing
        // hangs it beneath the string.
        const double t = (i + 0.7) / 4.6, x = 4 + 46 * t, y = -44 + 6 * 4 * t * (1 - t) - 6 * t * t;
        glow(cr, x, y + 3, 6, withAlpha(palette::cheese, 0.5));
        ellipse(cr, x, y + 3, 2.8, 3.4);
        flat(cr, lights[i], 1.0);
    }
}

void sweetShop(cairo_t* cr) {
    floorShadow(cr, 0, -1, 48, 8);
    // A candy-striped shop with a round bay window and bunting.
    const Box body{-32, -46, 64, 44};
    roundedRect(cr, body, 3);
    stripes(cr, body, 6, calm(palette::icePink), palette::white);
    outline(cr, kOutline);
    cairo_new_path(cr);
    cairo_move_to(cr, -36, -44);
    // The dome rises three quarters of the way to its controls, to about y -60.5, and its feet
    // stand 4 units outside the walls.
    cairo_curve_to(cr, -34, -66, 34, -66, 36, -44);
    cairo_close_path(cr);
    shaded(cr, calm(palette::wallMint), {-36, -62, 72, 18});
    awning(cr, -30, 6, -34, 5, calm(palette::tomato), palette::white);
    ellipse(cr, -12, -18, 12, 10);
    flat(cr, calm(palette::sky), kSmallOutline);
    const Colour sweets[3] = {palette::tomato, palette::cheese, palette::lettuce};
    // The sweets are centred at x -18, -12 and -6, evenly about the window's middle, and must
    // follow the glass or it would cover them.
    for (int i = 0; i < 3; ++i) {
        ellipse(cr, -18 + i * 6, -14, 2.4, 2.4);
        flat(cr, sweets[i], 0.8);
    }
    door(cr, {10, -30, 14, 28});
    // Hangs from y -46 to -41 in the middle, across the foot of the roof, and so has to be painted
    // after it.
    bunting(cr, -34, -46, 34, -46, 5);
    // The giant lollipop standing as its sign.
    rod(cr, -44, -30, -44, -2, 2.5, palette::white);
    lollipop(cr, -44, -46, 11, palette::tomato);
}

void fairPavilion(cairo_t* cr) {
    floorShadow(cr, 0, -1, 52, 8);
    // A Ferris wheel turning behind a striped fair tent.
    const double wx = 26, wy = -46, r = 26;
    rod(cr, wx, wy, wx - 12, 0, 2, calm(palette::metal));
    rod(cr, wx, wy, wx + 12, 0, 2, calm(palette::metal));
    // The wheel, with its legs and cars, is finished before the tent is begun, so the tent's right
    // side covers part of it.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_move_to(cr, wx, wy);
        cairo_line_to(cr, wx + r * std::cos(a), wy + r * std::sin(a));
    }
    detail(cr, 1.2);
    ellipse(cr, wx, wy, r, r);
    outline(cr, 2.5);
    const Colour cars[4] = {palette::tomato, palette::cheese, palette::uniformBlue, palette::lettuce};
    for (int i = 0; i < 8; ++i) {
        // The extra pi/8 puts each car halfway between two spokes, which stand pi/4 apart.
        const double a = i * kPi / 4 + kPi / 8;
        // Only the position follows the angle; the car itself is not rotated and so hangs upright
        // everywhere on the rim.
        roundedRect(cr, {wx + r * std::cos(a) - 3.5, wy + r * std::sin(a) - 2, 7, 6}, 1.5);
        flat(cr, cars[i % 4], 1.0);
    }
    // The tent.
    const Box body{-40, -34, 56, 32};
    roundedRect(cr, body, 2);
    stripes(cr, body, 7, calm(palette::tomato), calm(palette::iceVanilla));
    outline(cr, kOutline);
    polygon(cr, {{-12, -2}, {-5, -24}, {2, -2}});
    flat(cr, darker(palette::panel, 0.1), kSmallOutline);
    polygon(cr, {{-46, -32}, {-12, -68}, {22, -32}});
    stripes(cr, {-46, -68, 68, 36}, 7, calm(palette::iceVanilla), calm(palette::tomato));
    outline(cr, kOutline);
    awning(cr, -44, 20, -34, 4, calm(palette::cheese), calm(palette::tomato));
    rod(cr, -12, -68, -12, -80, 1.4, calm(palette::woodDark));
    polygon(cr, {{-12, -80}, {-1, -77}, {-12, -73}});
    flat(cr, palette::uniformBlue, 1.0);
    // The candyfloss stand's sign.
    rod(cr, -50, -20, -50, -2, 1.8, calm(palette::woodDark));
    candyfloss(cr, -50, -18, 22);
}

// The plinth every keepsake stands on: wood with a gold plate.
void plinth(cairo_t* cr) {
    // The plinth's top lies at y -12, and the keepsakes are laid out to rest on that line.
    // Changing its height means shifting them, their glints and the cover as well.
    floorShadow(cr, 0, -1, 20, 3.5);
    roundedRect(cr, {-17, -12, 34, 11}, 3);
    shaded(cr, calm(palette::woodDark), {-17, -12, 34, 11}, kSmallOutline);
    roundedRect(cr, {-8, -9.5, 16, 5}, 1.5);
    shaded(cr, palette::gold, {-8, -9.5, 16, 5}, 1.0);
}

// A four-pointed twinkle, bright at its middle.
void twinkle(cairo_t* cr, double x, double y, double r) {
    glow(cr, x, y, r * 1.4, withAlpha(palette::white, 0.7));
    cairo_move_to(cr, x, y - r);
    // Both control points of a side share one place close to the centre, which pulls the side
    // inward and leaves four sharp points. With r 4.5 that place is about 0.7 from the middle on
    // each axis.
    cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    cairo_close_path(cr);
    flat(cr, palette::white, 0);
}

// The parts are stroked one at a time, each with its own outline, so the order decides the joints:
// the shank overlaps the ring, and the crossbar and arms overlap the shank.
void anchor(cairo_t* cr) {
    cairo_arc(cr, 0, -50, 4.5, 0, 2 * kPi);
    thickStroke(cr, 3, palette::gold);
    cairo_move_to(cr, 0, -45);
    cairo_line_to(cr, 0, -16);
    thickStroke(cr, 4.5, palette::gold);
    cairo_move_to(cr, -10, -40);
    cairo_line_to(cr, 10, -40);
    thickStroke(cr, 4, palette::gold);
    cairo_move_to(cr, -15, -27);
    // The two curves mirror each other and meet at (0, -15), at the foot of the shank. Being one
    // path, they get a single outline without a seam in the middle.
    cairo_curve_to(cr, -13, -17, -5, -15, 0, -15);
    cairo_curve_to(cr, 5, -15, 13, -17, 15, -27);
    thickStroke(cr, 4, palette::gold);
    // Multiplying x by side mirrors one triangle to both arms. Each covers the round end of its
    // arm at (15, -27) or (-15, -27).
    for (int side : {-1, 1}) {
        polygon(cr, {{side * 15.0, -32}, {side * 19.0, -25}, {side * 11.0, -25}});
        flat(cr, palette::gold, kSmallOutline);
    }
    shine(cr, {-3, -44, 6, 26});
}

void fruitBasket(cairo_t* cr) {
    cairo_arc(cr, 0, -26, 13, kPi, 2 * kPi);
    thickStroke(cr, 2.5, calm(palette::woodWarm));
    // Handle and fruit come before the basket, whose front then hides their lower parts and makes
    // them seem to sit inside.
    orange(cr, -7, -29, 6);
    orange(cr, 7, -29, 6);
    orange(cr, 0, -34, 6);
    polygon(cr, {{-16, -28}, {16, -28}, {12, -12}, {-12, -12}});
    shaded(cr, calm(palette::bun), {-16, -28, 32, 16}, kSmallOutline);
    for (double y : {-23.0, -17.0}) {
        // The basket's sides close in by 4 over a height of 16, a quarter unit per unit. The weave
        // follows them with a margin of 2: at y -23 the line runs from -12.75 to 12.75 while the
        // sides stand at 14.75.
        cairo_move_to(cr, -14 + (y + 28) * 0.25, y);
        cairo_line_to(cr, 14 - (y + 28) * 0.25, y);
    }
    detail(cr, 1.0);
}

// The clapperboard, its clapper lifted by the frame's angle.
void clapperboard(cairo_t* cr, int frame) {
    const Box board{-16, -34, 32, 22};
    roundedRect(cr, board, 2);
    shaded(cr, hex(0x3d3d48), board, kSmallOutline);
    for (double y : {-27.0, -21.0}) {
        cairo_move_to(cr, -12, y);
        cairo_line_to(cr, 12, y);
    }
    setColour(cr, withAlpha(palette::white, 0.8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Angles in radians, where negative values raise the free right end: shut in frame 0, open to
    // about 34 degrees in frame 2, and closing again in frame 3.
    const double lift[4] = {0, -0.35, -0.6, -0.2};
    cairo_save(cr);
    // The origin moves to the hinge at the board's upper left before turning, so the clapper
    // swings about that corner and not about its own middle.
    cairo_translate(cr, -16, -35);
    cairo_rotate(cr, lift[frame % 4]);
    roundedRect(cr, {0, -6, 32, 6}, 1.5);
    cairo_save(cr);
    // The clip holds the slanted stripes inside the bar; the last one starts at x 26 and would
    // otherwise reach 34 on a bar of 32.
    cairo_clip_preserve(cr);
    setColour(cr, hex(0x3d3d48));
    cairo_fill_preserve(cr);
    setColour(cr, palette::white);
    for (double x = 2; x < 32; x += 8) {
        polygon(cr, {{x, 0}, {x + 4, -6}, {x + 8, -6}, {x + 4, 0}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The stripes replaced the bar's path, so it is laid again, now outside the clip that would
    // have cut off the outer half of the outline.
    roundedRect(cr, {0, -6, 32, 6}, 1.5);
    outline(cr, kSmallOutline);
    cairo_restore(cr);
}

void lantern(cairo_t* cr, int frame) {
    rod(cr, -14, -12, -14, -52, 2, calm(palette::woodDark));
    rod(cr, -14, -52, 2, -52, 2, calm(palette::woodDark));
    // Over four frames the offset is 0, 1.5, 0 and -1.5, so the swing returns to its start without
    // a jump. Everything below the hook is placed from cx and moves with it.
    const double sway = std::sin(frame * kPi / 2) * 1.5, cx = 2 + sway;
    rod(cr, 2, -52, cx, -46, 1, palette::outline);
    const double glowAlpha[4] = {0.45, 0.65, 0.8, 0.6};
    // The light lies behind the body and is strongest in frame 2.
    glow(cr, cx, -32, 20, withAlpha(palette::cheese, glowAlpha[frame % 4]));
    ellipse(cr, cx, -32, 12, 13);
    shaded(cr, palette::tomato, {cx - 12, -45, 24, 26}, kSmallOutline);
    for (double k : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, cx + k * 12, -44);
        // The ribs bulge to 21 times k at mid-height from 12 times k at the ends: the outer ones
        // go from 6 to 10.5, inside the body's radius of 12, and the middle one stays straight.
        cairo_curve_to(cr, cx + k * 24, -36, cx + k * 24, -28, cx + k * 12, -20);
    }
    detail(cr, 1.0);
    // The gold caps come last to hide the ends of the ribs at y -44 and -20.
    for (double y : {-46.0, -21.0}) {
        roundedRect(cr, {cx - 6, y, 12, 4}, 1.5);
        flat(cr, palette::gold, 1.0);
    }
}

// The parade drum, its two sticks beating in turn.
void drum(cairo_t* cr, int frame) {
    const Box body{-15, -32, 30, 18};
    roundedRect(cr, body, 3);
    shaded(cr, palette::uniformBlue, body, kSmallOutline);
    cairo_move_to(cr, -13, -30);
    for (int i = 0; i < 6; ++i)
        cairo_line_to(cr, -13 + (i + 0.5) * 26 / 6.0 + 0.0, i % 2 ? -30 : -16);
    setColour(cr, palette::white);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The hoops are painted after the zigzag cord and cover its turning points at y -30 and -16.
    for (double y : {-32.0, -14.0}) {
        roundedRect(cr, {-16, y - 2, 32, 4}, 2);
        flat(cr, palette::tomato, 1.0);
    }
    ellipse(cr, 0, -33, 15, 4.5);
    flat(cr, palette::paper, kSmallOutline);
    const double raise[4] = {0, 0.5, 0.1, -0.4};
    for (int side : {-1, 1}) {
        // An angle of -pi/2 points straight up, and side leans the stick outward by 0.65 plus or
        // minus the raise. The opposite signs make the sticks alternate: in frame 1 the left leans
        // by 1.15 and the right by 0.15, in frame 3 the left by 0.25 and the right by 1.05.
        const double a = -kPi / 2 + side * (0.65 + (side < 0 ? raise[frame % 4] : -raise[frame % 4]));
        const double x0 = side * 5, y0 = -35;
        rod(cr, x0, y0, x0 + std::cos(a) * 20, y0 + std::sin(a) * 20, 2, calm(palette::woodWarm));
        ellipse(cr, x0 + std::cos(a) * 20, y0 + std::sin(a) * 20, 2.4, 2.4);
        flat(cr, palette::white, 1.0);
    }
}

// The Golden Ladle on its stand, a rosette at its foot.
void goldenLadle(cairo_t* cr) {
    // The handle ends at (-1, -26), within the bowl's ellipse, and is painted first so that the
    // bowl hides that end.
    rod(cr, 10, -56, -1, -26, 3.5, palette::gold);
    ellipse(cr, -5, -21, 11, 7.5);
    shaded(cr, palette::gold, {-16, -28.5, 22, 15}, kSmallOutline);
    ellipse(cr, -5, -23, 7, 3);
    flat(cr, darker(palette::gold, 0.2), 0);
    shine(cr, {-13, -27, 10, 10});
    // The ribbon tails start inside the rosette's circle and are painted before it, so they seem
    // to come out from behind.
    for (int side : {-1, 1}) {
        polygon(cr, {{10, -20}, {10.0 + side * 4, -8}, {10.0 + side * 1.5, -10}});
        flat(cr, palette::uniformBlue, 1.0);
    }
    ellipse(cr, 10, -22, 5, 5);
    shaded(cr, palette::uniformBlue, {5, -27, 10, 10}, 1.0);
    ellipse(cr, 10, -22, 2, 2);
    flat(cr, palette::gold, 0);
}

// Where the glint of each keepsake shows, one place a frame.
const Point kGlints[kStages][4] = {
    {{-1, -50}, {8, -40}, {13, -27}, {-10, -40}}, {{-4, -44}, {4, -30}, {-6, -22}, {6, -38}},
    {{-9, -32}, {3, -38}, {9, -30}, {-2, -24}},   {{10, -30}, {-8, -24}, {4, -20}, {-12, -30}},
    {{-5, -24}, {6, -28}, {0, -18}, {-8, -30}},   {{-4, -40}, {8, -30}, {-6, -26}, {6, -40}},
    {{-8, -28}, {8, -26}, {0, -20}, {-10, -24}},  {{8, -52}, {4, -40}, {-10, -22}, {0, -22}},
};

} // namespace

const char* districtName(int stage) {
    static const char* const kNames[kStages] = {"Old Harbour", "Sunny Pier",   "Market Square", "Otter Quay",
                                                "Sedge Hill",  "Lantern Pier", "Brambleway",    "Fair Green"};
    // Adding kStages before the second remainder also brings negative stages into range: -1 gives
    // the last name. The result points to static text that the caller must not free.
    return kNames[((stage % kStages) + kStages) % kStages];
}

Weather weather(int stage) {
    // The cases match the order of the names and cafés: 4 is the tea house with its puddle and
    // umbrella, 5 the terrace with its lanterns. A negative stage matches neither and gets
    // sunshine.
    switch (stage % kStages) {
    case 4:
        return Weather::Rain;
    case 5:
        return Weather::Evening;
    default:
        return Weather::Sunny;
    }
}

void cafe(cairo_t* cr, int stage, double cx, double base, double scale) {
    // The order is shared with the names, the weather, the keepsake cases and kGlints, so moving a
    // café means moving its entry in all of them. The remainder is used as an index directly, so
    // stage must not be negative.
    static void (*const kCafes[kStages])(cairo_t*) = {harbourDiner, iceCreamKiosk, marketHall, studioCafe,
                                                      teaHouse,     terraceCafe,   sweetShop,  fairPavilion};
    atFoot(cr, cx, base, scale, [&] { kCafes[stage % kStages](cr); });
}

void keepsake(cairo_t* cr, int stage, double cx, double base, double scale, int frame) {
    atFoot(cr, cx, base, scale, [&] {
        // The plinth goes first, the keepsake stands on it, and the twinkle comes last so that
        // nothing covers it.
        plinth(cr);
        switch (stage % kStages) {
        case 0:
            anchor(cr);
            break;
        case 1:
            iceCream(cr, 0, -12, 40);
            break;
        case 2:
            fruitBasket(cr);
            break;
        case 3:
            clapperboard(cr, frame);
            break;
        case 4: {
            teapot(cr, 0, -12, 30, false);
            // The steam rises one step a frame.
            const double rise = (frame % 4) * 3.0;
            for (int i = 0; i < 2; ++i) {
                // The puffs are 9 apart and rise by 0, 3, 6 and 9 while fading. In frame 3 the
                // lower one reaches y -51, the height at which the upper one starts in frame 0, so
                // the rise seems to go on when the frames repeat.
                const double y = -42 - rise - i * 9, x = -12 + std::sin((frame + i) * kPi / 2) * 2;
                ellipse(cr, x, y, 3 - i * 0.5, 2.5 - i * 0.4);
                flat(cr, withAlpha(palette::white, 0.9 - (frame % 4) * 0.15), 1.0);
            }
            break;
        }
        case 5:
            lantern(cr, frame);
            break;
        case 6:
            drum(cr, frame);
            break;
        default:
            goldenLadle(cr);
            break;
        }
        // The glint moves to another place each frame. Both remainders are indexes here, so stage
        // and frame must not be negative.
        const Point g = kGlints[stage % kStages][frame % 4];
        twinkle(cr, g.x, g.y, 4.5);
    });
}

void coveredKeepsake(cairo_t* cr, double cx, double base, double scale) {
    // Takes no stage, so the cover looks the same whichever keepsake it stands for.
    atFoot(cr, cx, base, scale, [&] {
        plinth(cr);
        cairo_move_to(cr, -16, -12);
        cairo_curve_to(cr, -16, -30, -12, -44, 0, -44);
        cairo_curve_to(cr, 12, -44, 16, -30, 16, -12);
        // The hem swings above and below the plinth's top at -12 like loose cloth, and its second
        // curve returns to the starting point.
        cairo_curve_to(cr, 10, -15, 5, -11, 0, -13);
        cairo_curve_to(cr, -5, -11, -10, -15, -16, -12);
        cairo_close_path(cr);
        shaded(cr, calm(palette::silver), {-16, -44, 32, 32}, kSmallOutline);
        TextStyle mark;
        mark.size = 16;
        mark.fill = palette::outline;
        mark.align = Align::Centre;
        text(cr, "?", 0, -20, mark);
    });
}

} // namespace worldmap
