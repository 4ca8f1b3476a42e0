/*
 * Draws food, drinks and a check box onto a cairo context, building a path for each part and then
 * painting it, from the back to the front. Apart from the check box, a shape is placed by an
 * anchor point and scaled by one size, from which its other measures follow as fractions. Y grows
 * downward, so subtracting from bottom moves up. Larger props reuse smaller ones: the cooler is a
 * juice glass with decorations, the orange carries a leaf, and ice cream and candyfloss share a
 * cone. Tilted parts are drawn in a moved and rotated frame between save and restore, so later
 * parts are not tilted too.
 */
#include "art/Props.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

// Stacks the layers upward from bottom, with y as the lower edge of the next one. The size given
// is the width; at w = 100 the gap is 3 and the stack comes to about 80 high, without the steam.
void burger(cairo_t* cr, double cx, double bottom, double w, bool hot) {
    const double h = w * 0.78, ow = w < 40 ? kSmallOutline : kOutline;
    const double gap = std::max(1.5, w * 0.03);
    double y = bottom;
    // Draws one slab standing on y, then moves y above it by the slab's height and the gap. A
    // larger inset makes the slab narrower on both sides.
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
        // Odd points drop to the lower edge and even ones return to the upper, which gives four
        // teeth.
        for (int i = 0; i <= 8; ++i)
            cairo_line_to(cr, b.x + b.w * i / 8.0, b.y + (i % 2 ? b.h : 0));
        cairo_line_to(cr, b.x + b.w, b.y);
        cairo_close_path(cr);
        shaded(cr, palette::lettuce, b, ow);
        // Less than the full frill height is added, because the teeth hang 0.03 h below y into the
        // gap over the patty.
        y -= b.h * 0.7 + gap;
    }
    // Cheese: a slab with a drip.
    {
        const double top = y - h * 0.08;
        cairo_move_to(cr, cx - w * 0.48, top);
        cairo_line_to(cr, cx + w * 0.48, top);
        cairo_line_to(cr, cx + w * 0.48, top + h * 0.08);
        cairo_line_to(cr, cx + w * 0.12, top + h * 0.08);
        // The tip of the drip reaches 0.1 h below the slab and lies over the lettuce, which is why
        // the cheese is painted after it.
        cairo_line_to(cr, cx + w * 0.02, top + h * 0.18);
        cairo_line_to(cr, cx - w * 0.08, top + h * 0.08);
        cairo_line_to(cr, cx - w * 0.48, top + h * 0.08);
        cairo_close_path(cr);
        shaded(cr, palette::cheese, {cx - w * 0.5, top, w, h * 0.18}, ow);
        // Set from the slab's top, so the drip does not affect where the bun sits.
        y = top - gap;
    }
    // The top bun: a dome with sesame seeds.
    const Box dome{cx - w / 2, y - h * 0.38, w, h * 0.38};
    cairo_move_to(cr, dome.x, dome.y + dome.h);
    // The control points lie above the box because the curve covers just three quarters of the way
    // to them: its peak ends 0.06 of the dome's height below the box top.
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

namespace {

// A cone standing on its point at (cx, bottom), its rim halfWidth either side.
void cone(cairo_t* cr, double cx, double bottom, double halfWidth, double height, Colour colour) {
    cairo_move_to(cr, cx, bottom);
    cairo_line_to(cr, cx - halfWidth, bottom - height);
    cairo_line_to(cr, cx + halfWidth, bottom - height);
    cairo_close_path(cr);
    shaded(cr, colour, {cx - halfWidth, bottom - height, halfWidth * 2, height});
}

} // namespace

void iceCream(cairo_t* cr, double cx, double bottom, double height) {
    const double w = height * 0.5;
    cone(cr, cx, bottom, w * 0.45, height * 0.5, palette::bun);
    // Two crossing lines for the waffle pattern, kept inside the cone. At height 100 the cone is
    // 18.9 wide either side at 42 above the point, and the lines start at 12.5.
    cairo_move_to(cr, cx - w * 0.25, bottom - height * 0.42);
    cairo_line_to(cr, cx + w * 0.12, bottom - height * 0.16);
    cairo_move_to(cr, cx + w * 0.25, bottom - height * 0.42);
    cairo_line_to(cr, cx - w * 0.12, bottom - height * 0.16);
    detail(cr, 1.2);
    const Colour scoops[3] = {palette::iceBlue, palette::iceVanilla, palette::icePink};
    for (int i = 0; i < 3; ++i) {
        // Centres are 0.16 of the height apart and each scoop reaches 0.12 up and down, so
        // neighbours overlap and the upper one covers the lower. The first also dips below the
        // cone's rim at 0.5.
        const double sy = bottom - height * (0.56 + i * 0.16);
        ellipse(cr, cx + (i == 1 ? w * 0.04 : -w * 0.03), sy, w * 0.46, height * 0.12);
        shaded(cr, scoops[i], {cx - w * 0.46, sy - height * 0.12, w * 0.92, height * 0.24});
    }
    ellipse(cr, cx + w * 0.05, bottom - height * 0.94, w * 0.1, w * 0.1);
    flat(cr, palette::tomato);
}

// Painted in layers: tinted glass, drink, glass edge, straw, shine. The straw rises a fifth of the
// height above the rim, so the picture needs that much room over the given height.
void juiceGlass(cairo_t* cr, double cx, double bottom, double height, Colour drink) {
    const double w = height * 0.55;
    const Box glass{cx - w / 2, bottom - height, w, height};
    cairo_move_to(cr, glass.x, glass.y);
    cairo_line_to(cr, glass.x + w * 0.1, bottom);
    cairo_line_to(cr, glass.x + w * 0.9, bottom);
    cairo_line_to(cr, glass.x + w, glass.y);
    cairo_close_path(cr);
    flat(cr, withAlpha(palette::sky, 0.35), 0);
    // The drink starts 0.22 down the glass. The wall has moved in by 0.022 w there, so an inset of
    // 0.03 w keeps the drink within it.
    cairo_move_to(cr, glass.x + w * 0.03, glass.y + height * 0.22);
    cairo_line_to(cr, glass.x + w * 0.1, bottom);
    cairo_line_to(cr, glass.x + w * 0.9, bottom);
    cairo_line_to(cr, glass.x + w * 0.97, glass.y + height * 0.22);
    cairo_close_path(cr);
    shaded(cr, drink, {glass.x, glass.y + height * 0.22, w, height * 0.78}, 0);
    // The path is left open at the top so that no line is drawn across the rim.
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

void fries(cairo_t* cr, double cx, double bottom, double w) {
    const double h = w * 1.1, ow = w < 40 ? kSmallOutline : kOutline;
    // Sticks fanned out of the box, a few darker for the crunch.
    for (int i = 0; i < 9; ++i) {
        const double x = cx + (i - 4) * w * 0.085;
        // The sine gives uneven lengths that are the same on every run: tops lie between 0.73 and
        // 0.97 of h above the bottom.
        const double top = bottom - h * (0.85 + 0.12 * std::sin(i * 1.7));
        cairo_save(cr);
        cairo_translate(cr, x, bottom - h * 0.4);
        cairo_rotate(cr, (i - 4) * 0.05);
        // Measured from the pivot set by the translation, 0.4 h above the bottom. Each stick turns
        // about that point, up to 0.2 radians at the outer ones.
        const Box stick{-w * 0.045, top - (bottom - h * 0.4), w * 0.09, h * 0.5};
        roundedRect(cr, stick, w * 0.02);
        shaded(cr, i % 3 ? palette::cheese : darker(palette::cheese, 0.12), stick, ow * 0.7);
        cairo_restore(cr);
    }
    // The box: wider at the top, red with a white band.
    cairo_move_to(cr, cx - w * 0.5, bottom - h * 0.5);
    cairo_line_to(cr, cx + w * 0.5, bottom - h * 0.5);
    cairo_line_to(cr, cx + w * 0.38, bottom);
    cairo_line_to(cr, cx - w * 0.38, bottom);
    cairo_close_path(cr);
    shaded(cr, palette::tomato, {cx - w * 0.5, bottom - h * 0.5, w, h * 0.5}, ow);
    cairo_move_to(cr, cx - w * 0.46, bottom - h * 0.36);
    cairo_line_to(cr, cx + w * 0.46, bottom - h * 0.36);
    cairo_line_to(cr, cx + w * 0.43, bottom - h * 0.26);
    cairo_line_to(cr, cx - w * 0.43, bottom - h * 0.26);
    cairo_close_path(cr);
    flat(cr, palette::white, 0);
    star(cr, cx, bottom - h * 0.13, w * 0.1, w * 0.05);
    flat(cr, palette::cheese, 0);
}

void teapot(cairo_t* cr, double cx, double bottom, double height, bool hot) {
    const double r = height * 0.42;
    const double cy = bottom - r;
    // Spout and handle behind the belly.
    cairo_move_to(cr, cx - r * 0.7, cy + r * 0.1);
    cairo_curve_to(cr, cx - r * 1.2, cy, cx - r * 1.3, cy - r * 0.5, cx - r * 1.55, cy - r * 0.7);
    cairo_line_to(cr, cx - r * 1.35, cy - r * 0.75);
    cairo_curve_to(cr, cx - r * 1.2, cy - r * 0.5, cx - r * 1.0, cy - r * 0.35, cx - r * 0.7, cy - r * 0.35);
    cairo_close_path(cr);
    shaded(cr, palette::wallMint, {cx - r * 1.6, cy - r * 0.8, r, r});
    // Starts a fresh path piece, as an arc otherwise gets joined by a line to any current point.
    // The outer arc runs down and the inner one back up, which makes a half ring.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + r * 0.95, cy - r * 0.05, r * 0.42, -M_PI / 2, M_PI / 2);
    cairo_arc_negative(cr, cx + r * 0.95, cy - r * 0.05, r * 0.24, M_PI / 2, -M_PI / 2);
    cairo_close_path(cr);
    shaded(cr, palette::wallMint, {cx + r * 0.7, cy - r * 0.5, r * 0.7, r * 0.9});
    ellipse(cr, cx, cy, r, r * 0.92);
    shaded(cr, palette::wallMint, {cx - r, cy - r, 2 * r, 2 * r});
    // Lid with a knob, and a band of dots.
    ellipse(cr, cx, cy - r * 0.85, r * 0.55, r * 0.16);
    shaded(cr, lighter(palette::wallMint, 0.1), {cx - r * 0.55, cy - r, r * 1.1, r * 0.3});
    ellipse(cr, cx, cy - r * 1.05, r * 0.14, r * 0.12);
    flat(cr, palette::gold);
    for (int i = -2; i <= 2; ++i) {
        // Dots further from the middle sit lower, by 0.04 r per step, so the row bends.
        ellipse(cr, cx + i * r * 0.32, cy + r * 0.05 + std::abs(i) * r * 0.04, r * 0.07, r * 0.07);
        flat(cr, palette::icePink, 0);
    }
    if (hot)
        steam(cr, cx - r * 1.45, cy - r * 0.85, height * 0.45);
}

void cooler(cairo_t* cr, double cx, double bottom, double height, Colour drink) {
    juiceGlass(cr, cx, bottom, height, drink);
    // Repeats the glass proportions of juiceGlass(); the slice and the umbrella sit on the rim
    // only while the two agree.
    const double w = height * 0.55, top = bottom - height;
    // An orange slice on the rim.
    cairo_new_sub_path(cr);
    // With y downward, the angles from pi to 2 pi trace the upper half of the circle.
    cairo_arc(cr, cx - w * 0.42, top + height * 0.05, w * 0.26, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    shaded(cr, palette::juice, {cx - w * 0.7, top - w * 0.2, w * 0.55, w * 0.3});
    // The paper umbrella, tilted over the glass.
    cairo_save(cr);
    cairo_translate(cr, cx + w * 0.1, top - height * 0.05);
    // Leans to the left by about 20 degrees, away from the straw on the right.
    cairo_rotate(cr, -0.35);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -height * 0.32);
    cairo_set_line_width(cr, std::max(1.5, height * 0.025));
    setColour(cr, palette::woodDark);
    cairo_stroke(cr);
    const double ur = height * 0.24;
    cairo_move_to(cr, -ur, -height * 0.3);
    // The curve peaks at three quarters of its control height, 0.675 ur above the edge, so the
    // ribs below start at 0.68 ur. The canopy also covers the top end of the stick.
    cairo_curve_to(cr, -ur * 0.8, -height * 0.3 - ur * 0.9, ur * 0.8, -height * 0.3 - ur * 0.9, ur, -height * 0.3);
    cairo_close_path(cr);
    shaded(cr, palette::icePink, {-ur, -height * 0.3 - ur * 0.7, ur * 2, ur * 0.7});
    for (int i = -1; i <= 1; i += 2) {
        cairo_move_to(cr, 0, -height * 0.3 - ur * 0.68);
        cairo_line_to(cr, i * ur * 0.5, -height * 0.3);
        detail(cr, 1.2);
    }
    cairo_restore(cr);
}

void lollipop(cairo_t* cr, double cx, double cy, double radius, Colour colour) {
    const double ow = radius < 20 ? kSmallOutline : kOutline;
    // The stick starts at the centre of the head, which is painted over it, leaving 1.2 radii
    // showing below.
    roundedRect(cr, {cx - radius * 0.08, cy, radius * 0.16, radius * 2.2}, radius * 0.06);
    flat(cr, palette::white, ow);
    ellipse(cr, cx, cy, radius, radius);
    shaded(cr, palette::white, {cx - radius, cy - radius, radius * 2, radius * 2}, ow);
    // The swirl: a spiral band of colour from the rim to the middle.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, radius * 0.22);
    setColour(cr, colour);
    for (int i = 0; i <= 60; ++i) {
        // The angle makes 2.1 turns while the distance shrinks from 0.85 to 0.05 of the radius.
        // Turns are thus about 0.38 radius apart, and a band 0.22 wide leaves white between them.
        const double t = i / 60.0, a = t * 4.2 * M_PI, r = radius * (0.85 - 0.8 * t);
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    ellipse(cr, cx - radius * 0.35, cy - radius * 0.4, radius * 0.18, radius * 0.1);
    flat(cr, withAlpha(palette::white, 0.7), 0);
    // The rim is drawn once more, on top of the swirl and the highlight.
    ellipse(cr, cx, cy, radius, radius);
    outline(cr, ow);
}

void candyfloss(cairo_t* cr, double cx, double bottom, double height) {
    cone(cr, cx, bottom, height * 0.35 * 0.3, height * 0.4, palette::iceBlue);
    // The cloud: overlapping puffs, outlined as one.
    // Low enough that its lowest puff sits in the cone's mouth.
    const double cy = bottom - height * 0.6, r = height * 0.2;
    // Offset x, offset y and radius of each puff, in units of r. The lowest one ends 0.23 of the
    // height below the cloud's centre, at 0.37 above the bottom, just under the cone's rim at 0.4.
    const double puffs[7][3] = {{0, 0, 1.0},       {-0.8, 0.15, 0.75}, {0.8, 0.15, 0.75}, {-0.45, -0.6, 0.7},
                                {0.45, -0.6, 0.7}, {0, -0.9, 0.6},     {0, 0.45, 0.7}};
    for (const auto& p : puffs)
        ellipse(cr, cx + p[0] * r, cy + p[1] * r, p[2] * r, p[2] * r);
    // The path is kept because it is needed twice. The stroke goes first at double width; the fill
    // then hides its inner half and the lines where puffs overlap, leaving one edge around the
    // whole cloud. The copy must be destroyed by hand.
    cairo_path_t* cloud = cairo_copy_path(cr);
    outline(cr, kOutline * 2);
    cairo_append_path(cr, cloud);
    flat(cr, palette::icePink, 0);
    cairo_path_destroy(cloud);
    for (const auto& p : puffs) {
        ellipse(cr, cx + p[0] * r - p[2] * r * 0.25, cy + p[1] * r - p[2] * r * 0.3, p[2] * r * 0.35, p[2] * r * 0.2);
        flat(cr, withAlpha(palette::white, 0.45), 0);
    }
}

void cake(cairo_t* cr, double cx, double bottom, double w) {
    const double h = w * 0.62;
    const Box body{cx - w / 2, bottom - h * 0.75, w, h * 0.75};
    roundedRect(cr, body, w * 0.08);
    shaded(cr, hex(0xa0603a), body);
    // A cream layer through the middle and cream on top with drips.
    roundedRect(cr, {body.x + 2, body.y + body.h * 0.45, body.w - 4, body.h * 0.12}, 3);
    flat(cr, palette::iceVanilla, 0);
    cairo_move_to(cr, body.x, body.y + body.h * 0.18);
    for (int i = 0; i <= 6; ++i) {
        const double x = body.x + body.w * i / 6.0;
        // Odd points hang lower, giving three drips from left to right. The path then goes up the
        // right side and back over the top.
        cairo_line_to(cr, x, body.y + body.h * (i % 2 ? 0.32 : 0.16));
    }
    cairo_line_to(cr, body.x + body.w, body.y - h * 0.08);
    cairo_curve_to(cr, body.x + body.w, body.y - h * 0.2, body.x, body.y - h * 0.2, body.x, body.y - h * 0.08);
    cairo_close_path(cr);
    shaded(cr, palette::icePink, {body.x, body.y - h * 0.2, body.w, h * 0.45});
    // The cream peaks 0.17 h above the body, and this ball's lower edge lies at about 0.07 h, so
    // it looks sunk into the cream.
    ellipse(cr, cx, body.y - h * 0.2, w * 0.08, w * 0.08);
    shaded(cr, palette::tomato, {cx - w * 0.08, body.y - h * 0.28, w * 0.16, w * 0.16});
}

void orange(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    shaded(cr, palette::juice, {cx - r, cy - r, 2 * r, 2 * r}, r < 15 ? kSmallOutline : kOutline);
    leaf(cr, cx, cy - r * 0.85, r * 0.8, -0.5);
}

// (cx, cy) is the stalk end and angle is in radians: 0 points right, and negative values turn the
// tip upward, as orange() does with -0.5.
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

// Two cels of 32 pixels side by side, empty then ticked, so the target needs 64 by 32 pixels. The
// sizes are fixed; the second box starts at x = 32 + 5 = 37.
void checkBoxCels(cairo_t* cr) {
    for (int cel = 0; cel < 2; ++cel) {
        const Box box{cel * 32.0 + 5, 5, 22, 22};
        roundedRect(cr, box, 4);
        shaded(cr, palette::paper, box, kSmallOutline);
        if (cel == 1) {
            cairo_move_to(cr, box.x + 4, box.y + 11);
            cairo_line_to(cr, box.x + 9, box.y + 17);
            cairo_line_to(cr, box.x + 19, box.y + 3);
            cairo_set_line_width(cr, 3.5);
            setColour(cr, palette::moodGood);
            cairo_stroke(cr);
        }
    }
}

} // namespace art
