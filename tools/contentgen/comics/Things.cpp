/*
 * Builds two lists of named pictures, one of the cast and one of props and effects, where an entry
 * holds a name, a pixel size and a function that paints it. Building a list paints nothing; the
 * work happens when a caller hands an entry's function a Picture, so the functions must own
 * whatever they capture. The painters trace a cairo path and then finish it with a helper such as
 * flat, shaded or outline, so later shapes cover earlier ones and the order of the steps decides
 * what is in front. Scattered effects take their positions from the loop index, not from random
 * numbers, so they come out the same on each run.
 */
#include "comics/Things.h"

#include "art/Art.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "comics/Cast.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace comics {

using namespace art;

namespace {

// ---------------------------------------------------------------------------
// The cast: figures stand with their feet near the picture's bottom. The
// large forms are for the scenes larger than the screen, which are shown
// at two thirds.

constexpr double kLarge = 1.5;

// The size and the figure grow together: at scale 1.0 the picture is 220 by 300 with the feet at y
// 290, and at 1.5 it is 330 by 450 with the feet at y 435 and 375 passed as the figure's height.
// The int casts drop any fraction, so a new scale may lose part of a pixel.
ThingPicture castFigure(const std::string& name, Who who, const Stance& stance, double scale = 1.0) {
    const int w = int(220 * scale), h = int(300 * scale);
    // Capturing by value matters here: name and stance are references, often to temporaries in the
    // list below, and are gone by the time the picture is painted. With [=] the lambda keeps its
    // own copy of the stance.
    return {name, w, h, [=](Picture& p) { standing(p.cr(), who, w / 2.0, h - 10 * scale, 250 * scale, stance); }};
}

// Only the mood is set; the other fields keep the defaults of Stance. The same holds for the
// builders below, so a changed default in Stance shows in many pictures at once.
Stance pose(Mood mood = Mood::Joy) {
    Stance s;
    s.pose.mood = mood;
    return s;
}

Stance cheering() {
    Stance s;
    s.pose.armsUp = true;
    return s;
}

// The wave amount and the held thing are independent, so one builder serves both a plain wave and
// a thing held up: the key uses 0.25, the microphone 0.75 and the ladle 0.95. The mood is left at
// its default.
Stance waving(double wave = 0.9, Held what = Held::Nothing) {
    Stance s;
    s.pose.wave = wave;
    s.held = what;
    return s;
}

// Sets holdFront instead of wave, for things carried before the body such as the tray and the
// ledger.
Stance holding(Held what, Mood mood = Mood::Joy) {
    Stance s;
    s.pose.holdFront = true;
    s.pose.mood = mood;
    s.held = what;
    return s;
}

Stance walking(int frame, Held what = Held::Nothing) {
    Stance s;
    // This replaces the whole pose, so any pose field set before it would be lost. Changes to a
    // walking pose must come after this line, as kid does with its own pose.
    s.pose = walkPose(frame);
    s.held = what;
    return s;
}

// A child of the school parade: small, with a cap or a bow and a drum or a flag.
ThingPicture kid(const std::string& name, Colour shirt, Colour hair, HairStyle style, Hat hat, Colour skin, bool drum) {
    // The child is placed by fixed numbers, not by the picture's size: middle at x 60, feet at y
    // 180, height 150. Changing 120 by 190 alone would leave the drawing off centre or cut off.
    return {name, 120, 190, [=](Picture& p) {
                cairo_t* cr = p.cr();
                Look look;
                look.shirt = shirt;
                look.hair = hair;
                look.hairStyle = style;
                look.hat = hat;
                look.skin = skin;
                // With alpha 0 the apron's colour does not show, so the children don't look like
                // diner staff.
                look.apron = withAlpha(palette::white, 0);
                look.trousers = hex(0x4a5a7a);
                // The walking pose comes first and the arms are then overridden: a drummer holds
                // both in front with no wave, a flag bearer waves at 0.75.
                Pose pose = walkPose(2);
                pose.holdFront = drum;
                pose.wave = drum ? 0 : 0.75;
                figure(cr, 60, 180, 150, look, pose);
                if (drum) {
                    // The drum spans x 38 to 82, centred on the figure's 60, and is painted after
                    // the figure so that it hangs in front. The ellipse for its skin sits on the
                    // box's top edge at y 118, with a half width of 22 to match the box's 44.
                    const Box d{38, 118, 44, 30};
                    roundedRect(cr, d, 6);
                    shaded(cr, palette::tomato, d, kSmallOutline);
                    ellipse(cr, 60, 118, 22, 6);
                    flat(cr, palette::paper, kSmallOutline);
                } else {
                    // The hand is looked up with the same position, height, look and pose as the
                    // figure call above. If one of the two changes without the other, the pole no
                    // longer passes through the hand.
                    const Point hand = handPosition(60, 180, 150, look, pose, 1);
                    cairo_move_to(cr, hand.x, hand.y + 10);
                    cairo_line_to(cr, hand.x, hand.y - 50);
                    outline(cr, 3);
                    // The flag is a triangle fixed to the top 22 pixels of the pole, from 50 to 28
                    // above the hand, with its tip 34 to the left.
                    cairo_move_to(cr, hand.x, hand.y - 50);
                    cairo_line_to(cr, hand.x - 34, hand.y - 40);
                    cairo_line_to(cr, hand.x, hand.y - 28);
                    cairo_close_path(cr);
                    flat(cr, palette::cheese, kSmallOutline);
                }
            }};
}

// ---------------------------------------------------------------------------
// Things

void gull(Picture& p, bool wingsUp) {
    cairo_t* cr = p.cr();
    // The body sits below the middle to leave room for raised wings. In the 70 by 44 picture it is
    // at y 27.3, so raised tips reach about y 9 and lowered ones about y 37, and the 32 pixel
    // reach on either side keeps within the width.
    const double cx = p.width() / 2.0, cy = p.height() * 0.62;
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy);
        if (wingsUp)
            cairo_curve_to(cr, cx + side * 10, cy - 22, cx + side * 22, cy - 26, cx + side * 32, cy - 18);
        else
            cairo_curve_to(cr, cx + side * 12, cy - 4, cx + side * 24, cy + 2, cx + side * 32, cy + 10);
        // The wing's lower edge, back from the tip to the body. The -2 is subtracted, so with
        // wings down the control point lies 2 below the centre, and with wings up 12 above it.
        cairo_curve_to(cr, cx + side * 20, cy - (wingsUp ? 12 : -2), cx + side * 10, cy - 2, cx, cy + 4);
        cairo_close_path(cr);
        // One box covers both wings in either position, so the shading does not shift between the
        // two frames.
        shaded(cr, palette::silver, {cx - 32, cy - 26, 64, 36}, kSmallOutline);
    }
    // The body goes on after the wings and hides the point where they meet.
    ellipse(cr, cx, cy + 2, 9, 6);
    flat(cr, palette::white, kSmallOutline);
    cairo_move_to(cr, cx + 7, cy);
    cairo_line_to(cr, cx + 14, cy + 2);
    cairo_line_to(cr, cx + 7, cy + 4);
    cairo_close_path(cr);
    flat(cr, palette::cheese, 1);
}

void sunRays(Picture& p) {
    cairo_t* cr = p.cr();
    // The width serves for both axes, so the picture must be square. At 200 pixels the disc has
    // radius 44 and the rays run from 55 to 92.4, just inside the 100 available.
    const double c = p.width() / 2.0, r = p.width() * 0.22;
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees make the full circle. A ray is 0.12 radians wide to either
        // side of its angle at the base and narrows to a point.
        const double a = i * M_PI / 6;
        cairo_move_to(cr, c + std::cos(a - 0.12) * r * 1.25, c + std::sin(a - 0.12) * r * 1.25);
        cairo_line_to(cr, c + std::cos(a) * r * 2.1, c + std::sin(a) * r * 2.1);
        cairo_line_to(cr, c + std::cos(a + 0.12) * r * 1.25, c + std::sin(a + 0.12) * r * 1.25);
        cairo_close_path(cr);
        flat(cr, withAlpha(palette::cheese, 0.85), kSmallOutline);
    }
    ellipse(cr, c, c, r, r);
    shaded(cr, palette::cheese, {c - r, c - r, 2 * r, 2 * r});
}

void sign(Picture& p, const char* word, Colour colour) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_move_to(cr, w * 0.3, h * 0.25);
    cairo_line_to(cr, w / 2, 3);
    cairo_line_to(cr, w * 0.7, h * 0.25);
    outline(cr, 2);
    // In the 110 by 80 picture the board runs from y 20 to y 76, and the cord's two ends meet its
    // top edge at h * 0.25. The two values must move together.
    const Box b{4, h * 0.25, w - 8, h * 0.7};
    roundedRect(cr, b, 8);
    shaded(cr, palette::paper, b);
    TextStyle t;
    // The letter size follows the sign's height, not the word's length, so a word longer than
    // CLOSED needs a check that it still fits the board.
    t.size = h * 0.26;
    t.fill = colour;
    t.outlineWidth = 1.5;
    t.align = Align::Centre;
    text(cr, word, w / 2, b.y + b.h * 0.7, t);
}

// The key the heroine is handed, held in the middle of its picture so that
// it turns about itself; the size of the one in the old man's hand.
void keyPicture(Picture& p) {
    held(p.cr(), Held::Key, {p.width() * 0.5, p.height() * 0.5}, 230);
}

void cobwebPicture(Picture& p) {
    cairo_t* cr = p.cr();
    // Colour and width are set once because spokes and rings form a single path, stroked once at
    // the end. Stroking them separately would make the half transparent white brighter wherever
    // threads cross.
    setColour(cr, withAlpha(palette::white, 0.75));
    cairo_set_line_width(cr, 1.6);
    const double cx = p.width() / 2.0, cy = p.height() / 2.0, r = p.width() * 0.45;
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(i * M_PI / 4), cy + r * std::sin(i * M_PI / 4));
    }
    for (int ring = 1; ring <= 4; ++ring) {
        // Dividing by 4.3 and not 4 keeps the outer ring short of the spoke ends: with r at 40.5
        // the rings fall at about 9.4, 18.8, 28.3 and 37.7.
        const double rr = r * ring / 4.3;
        // Nine points for eight sides: the last, at a full turn, lands on the first and closes the
        // ring.
        for (int i = 0; i <= 8; ++i) {
            const double a = i * M_PI / 4;
            if (i == 0)
                cairo_move_to(cr, cx + rr, cy);
            else
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
    }
    cairo_stroke(cr);
    ellipse(cr, cx + 6, cy + 10, 5, 6);
    flat(cr, hex(0x3b2a20), 0);
}

// Specks of dust in the light: a wide, sparse layer.
void dust(Picture& p) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 70; ++i) {
        // Stepping by a fixed amount and wrapping with fmod scatters the specks over the sheet
        // without random numbers. In the 800 by 300 sheet speck 8 gets 909.6, wrapped to x 109.6,
        // and 490.4, wrapped to y 190.4. The radii cycle through 1.5, 2.5 and 3.5.
        const double x = std::fmod(i * 113.7, p.width()), y = std::fmod(i * 61.3, p.height());
        ellipse(cr, x, y, 1.5 + (i % 3), 1.5 + (i % 3));
        flat(cr, withAlpha(palette::iceVanilla, 0.6), 0);
    }
}

void burgerPicture(Picture& p) {
    const double w = p.width(), h = p.height();
    fitInside(p.cr(), {2, 2, w - 4, h - 4}, {w / 2, h / 2},
              [w, h](cairo_t* cr) { burger(cr, w / 2, h - 6, w * 0.8, true); });
}

void iceCart(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The parasol on its pole: a low dome of six panels, whole inside the
    // picture.
    const double rimY = h * 0.3, rx = w * 0.45, ry = h * 0.24;
    // The pole is drawn first: the panels then cover its upper part, and the cart, whose top is at
    // h * 0.5, hides its foot at h * 0.55.
    cairo_move_to(cr, w / 2, rimY - ry);
    cairo_line_to(cr, w / 2, h * 0.55);
    outline(cr, 5);
    for (int i = 0; i < 6; ++i) {
        // Cairo's y axis points down, so angles from pi to two pi trace the upper half of the
        // circle. Six steps of 30 degrees fill it from left to right.
        const double a0 = M_PI + i * M_PI / 6, a1 = a0 + M_PI / 6;
        cairo_move_to(cr, w / 2, rimY - ry);
        // The scale turns a unit circle into the dome's ellipse. It is undone before the panel is
        // painted, since cairo keeps the path points already placed but would otherwise stretch
        // the outline's width too. The arc also joins itself to the dome's top by a straight line,
        // which makes the panel's first side.
        cairo_save(cr);
        cairo_translate(cr, w / 2, rimY);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a1);
        cairo_restore(cr);
        cairo_close_path(cr);
        flat(cr, i % 2 ? palette::paper : palette::icePink, 2);
    }
    ellipse(cr, w / 2, rimY - ry, 6, 6);
    flat(cr, palette::tomato, 2);
    // The cart: a box with scoops showing, on two wheels.
    const Box box{w * 0.1, h * 0.5, w * 0.8, h * 0.33};
    roundedRect(cr, box, 12);
    shaded(cr, palette::iceBlue, box);
    for (int i = 0; i < 3; ++i) {
        const Colour c = i == 0 ? palette::icePink : i == 1 ? palette::iceVanilla : hex(0x9fd8a8);
        // The scoops stand at a quarter, a half and three quarters of the cart's width, centred 4
        // pixels above its top edge so that they overlap it.
        ellipse(cr, box.x + box.w * (0.25 + i * 0.25), box.y - 4, w * 0.09, h * 0.05);
        shaded(cr, c, {box.x + box.w * (0.25 + i * 0.25) - w * 0.09, box.y - 12, w * 0.18, h * 0.1});
    }
    TextStyle t;
    t.size = h * 0.1;
    t.align = Align::Centre;
    t.fill = palette::white;
    t.outlineWidth = 2;
    text(cr, "ICE CREAM", box.cx(), box.cy() + h * 0.04, t);
    for (double x : {box.x + 30, box.x + box.w - 30}) {
        // At a picture height of 280 a wheel is centred at y 243.6 with radius 28, so it ends at
        // 271.6, inside the picture. It is painted over the cart's lower edge at y 232.4.
        ellipse(cr, x, h * 0.87, h * 0.1, h * 0.1);
        shaded(cr, palette::metal, {x - h * 0.1, h * 0.77, h * 0.2, h * 0.2});
        ellipse(cr, x, h * 0.87, h * 0.03, h * 0.03);
        flat(cr, palette::outline, 0);
    }
}

void iceCreamPicture(Picture& p) {
    iceCream(p.cr(), p.width() / 2.0, p.height() - 4, p.height() - 10);
}

void orangePicture(Picture& p) {
    orange(p.cr(), p.width() / 2.0, p.height() / 2.0 + 3, p.width() * 0.38);
}

void orangeCrate(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The first five oranges form the lower row and the other four a row 20 higher, shifted 20 to
    // the right, because i / 5 is a whole number division. In a picture 160 wide the lower row is
    // at x 26, 53, 80, 107 and 134, the upper at 46, 73, 100 and 127. The crate is painted
    // afterwards and hides the bottom of the lower row.
    const Box crate{6, h * 0.45, w - 12, h * 0.5};
    for (int i = 0; i < 9; ++i)
        orange(cr, 26 + (i % 5) * (w - 52) / 4 + (i / 5) * 20, h * 0.42 - (i / 5) * 20, 18);
    roundedRect(cr, crate, 6);
    shaded(cr, palette::woodWarm, crate);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, crate.x + 4, crate.y + crate.h * i / 3);
        cairo_line_to(cr, crate.x + crate.w - 4, crate.y + crate.h * i / 3);
        detail(cr, 2);
    }
}

void juicePicture(Picture& p) {
    juiceGlass(p.cr(), p.width() / 2.0, p.height() - 4, p.height() * 0.78);
}

void cakePicture(Picture& p) {
    cake(p.cr(), p.width() / 2.0, p.height() - 6, p.width() * 0.85);
}

void tvVan(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The dish on the roof first, the body over its foot.
    cairo_move_to(cr, w * 0.3, h * 0.22);
    cairo_line_to(cr, w * 0.36, h * 0.08);
    outline(cr, 5);
    ellipse(cr, w * 0.37, h * 0.08, w * 0.08, h * 0.05);
    shaded(cr, palette::metalShine, {w * 0.29, h * 0.03, w * 0.16, h * 0.1});
    const Box body{w * 0.04, h * 0.2, w * 0.92, h * 0.58};
    roundedRect(cr, body, 24);
    shaded(cr, palette::white, body);
    roundedRect(cr, {w * 0.72, h * 0.26, w * 0.2, h * 0.22}, 10);
    flat(cr, lighter(palette::sky, 0.2), kOutline);
    // The show's name in a band along the side.
    const Box band{body.x, h * 0.5, w * 0.68, h * 0.16};
    // The band starts 2 pixels in from the body's edge to leave its outline showing. It lies
    // between the window, which ends at h * 0.48, and the wheels, which begin at h * 0.67, and
    // stops about where the window begins.
    cairo_rectangle(cr, band.x + 2, band.y, band.w, band.h);
    flat(cr, hex(0xd8418c), 0);
    TextStyle t;
    t.size = h * 0.085;
    t.align = Align::Centre;
    t.fill = palette::white;
    t.outlineWidth = 2.5;
    text(cr, "QUILLMARSH COOKS!", band.cx(), band.y + band.h * 0.7, t);
    star(cr, w * 0.14, h * 0.34, h * 0.08, h * 0.035);
    flat(cr, palette::gold);
    for (double x : {w * 0.22, w * 0.78}) {
        ellipse(cr, x, h * 0.8, h * 0.13, h * 0.13);
        shaded(cr, hex(0x3a3434), {x - h * 0.13, h * 0.67, h * 0.26, h * 0.26});
        ellipse(cr, x, h * 0.8, h * 0.06, h * 0.06);
        flat(cr, palette::metal, 2);
    }
}

void flash(Picture& p) {
    cairo_t* cr = p.cr();
    // One centre and radius for both axes, so this too needs a square picture. The star's points
    // reach 0.8 of the way out, which leaves the glow's rim visible round them.
    const double c = p.width() / 2.0;
    glow(cr, c, c, c, withAlpha(palette::white, 0.9));
    star(cr, c, c, c * 0.8, c * 0.18);
    flat(cr, withAlpha(palette::white, 0.95), 0);
}

void potato(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, p.width() / 2.0, p.height() / 2.0, p.width() * 0.42, p.height() * 0.36);
    shaded(cr, hex(0xc99a5b), {0, 0, double(p.width()), double(p.height())}, kSmallOutline);
    for (int i = 0; i < 3; ++i) {
        // Three spots in a shallow zigzag: in the 40 by 32 picture at 12, 20 and 28 across, with
        // the middle one lower, at y 16 against 12.8.
        ellipse(cr, p.width() * (0.3 + i * 0.2), p.height() * (0.4 + 0.1 * (i % 2)), 1.6, 1.6);
        flat(cr, withAlpha(palette::outline, 0.6), 0);
    }
}

void friesPicture(Picture& p) {
    fries(p.cr(), p.width() / 2.0, p.height() - 4, p.width() * 0.8);
}

// A wicker basket with an arched handle, a checked cloth over its rim.
void basket(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double rim = h * 0.45;
    // The handle behind the cloth: a thick cane arch.
    cairo_move_to(cr, w * 0.22, rim + 4);
    cairo_curve_to(cr, w * 0.24, 2, w * 0.76, 2, w * 0.78, rim + 4);
    tube(cr, 9, palette::bun);
    // The body, rounded toward its foot, woven in rows of cane.
    const Box body{8, rim, w - 16, h - 4 - rim};
    cairo_move_to(cr, body.x, body.y);
    cairo_line_to(cr, body.x + body.w, body.y);
    cairo_curve_to(cr, body.x + body.w, body.y + body.h * 0.8, body.x + body.w * 0.85, body.y + body.h,
                   body.x + body.w * 0.7, body.y + body.h);
    cairo_line_to(cr, body.x + body.w * 0.3, body.y + body.h);
    cairo_curve_to(cr, body.x + body.w * 0.15, body.y + body.h, body.x, body.y + body.h * 0.8, body.x, body.y);
    cairo_close_path(cr);
    // The outline is needed three times, for the shading, the clip and the final line, and
    // clipping or filling uses up cairo's current path. The copy belongs to this function and must
    // be destroyed before shape is given the cloth's path.
    cairo_path_t* shape = cairo_copy_path(cr);
    shaded(cr, palette::bun, body);
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    for (int row = 0; row < 4; ++row)
        for (int i = -1; i < 12; ++i) {
            // Canes are 11 wide every 13 pixels, and odd rows shift by half a step like bricks.
            // Starting at column -1 fills the gap the shift leaves at the left; at 150 wide the
            // last column passes the right side, and the clip trims both. A wider basket would
            // need more columns.
            const double y = body.y + 4 + row * body.h / 4, x = body.x + i * 13 + (row % 2) * 6.5;
            roundedRect(cr, {x, y, 11, body.h / 4 - 3}, 3);
            detail(cr, 1.2);
        }
    // The restore lifts the clip, and the body's line is then drawn again because the weave was
    // painted over it.
    cairo_restore(cr);
    cairo_append_path(cr, shape);
    outline(cr);
    cairo_path_destroy(shape);
    // The cloth: red and white checks spilling over the rim.
    cairo_move_to(cr, w * 0.18, rim + 2);
    cairo_curve_to(cr, w * 0.22, rim - 16, w * 0.45, rim - 20, w * 0.52, rim - 12);
    cairo_curve_to(cr, w * 0.6, rim - 22, w * 0.8, rim - 14, w * 0.84, rim + 2);
    cairo_line_to(cr, w * 0.7, rim + 14);
    cairo_line_to(cr, w * 0.55, rim + 4);
    cairo_line_to(cr, w * 0.3, rim + 12);
    cairo_close_path(cr);
    shape = cairo_copy_path(cr);
    shaded(cr, palette::white, {w * 0.18, rim - 22, w * 0.66, 36});
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    setColour(cr, withAlpha(palette::tomato, 0.75));
    // Stripes 3.5 wide every 7 pixels, across and down, gathered into one path and filled once.
    // Their crossings therefore get the same tint as the rest of a stripe; separate fills would
    // darken them.
    for (int i = 0; i < 16; ++i) {
        cairo_rectangle(cr, w * 0.16 + i * 7, rim - 24, 3.5, 40);
        cairo_rectangle(cr, w * 0.16, rim - 24 + i * 7, w * 0.7, 3.5);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, shape);
    outline(cr);
    cairo_path_destroy(shape);
    // The rim: a rolled band of cane.
    roundedRect(cr, {4, rim - 2, w - 8, 9}, 4.5);
    shaded(cr, darker(palette::bun, 0.1), {4, rim - 2, w - 8, 9});
}

// Streaks of rain on a transparent sheet as tall as the screen; two copies
// one above the other loop as the sheet falls.
void rain(Picture& p) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 90; ++i) {
        // The number of streaks is fixed while the positions wrap to the picture's size, so the
        // 260 by 150 window sheet gets the same 90 streaks as the 800 by 600 one and looks far
        // denser.
        const double x = std::fmod(i * 97.1, p.width()), y = std::fmod(i * 157.3, p.height());
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 6, y + 22);
        cairo_set_line_width(cr, 2);
        setColour(cr, withAlpha(palette::iceBlue, 0.7));
        cairo_stroke(cr);
    }
}

void teapotPicture(Picture& p) {
    teapot(p.cr(), p.width() * 0.58, p.height() - 4, p.height() * 0.62, false);
}

void steamPicture(Picture& p) {
    const double w = p.width(), h = p.height();
    fitInside(p.cr(), {2, 2, w - 4, h - 4}, {w / 2, h / 2}, [w, h](cairo_t* cr) { steam(cr, w / 2, h - 4, h - 12); });
}

void teacup(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    ellipse(cr, w / 2, h - 8, w * 0.45, 6);
    shaded(cr, palette::white, {w * 0.05, h - 14, w * 0.9, 12}, kSmallOutline);
    // Without a new sub path, a current point left from before would be joined to the start of the
    // arc by a stray line. The handle comes before the cup so that the cup covers its upper end.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w * 0.8, h * 0.5, h * 0.16, -M_PI / 2, M_PI / 2);
    outline(cr, 3);
    cairo_move_to(cr, w * 0.15, h * 0.3);
    cairo_line_to(cr, w * 0.85, h * 0.3);
    // A curve goes only three quarters of the way to a pair of level control points: here from 0.3
    // to 0.75 of the height, not to 0.9. In the 56 pixel picture that is y 42, exactly the top of
    // the saucer, whose middle is at 48 with a half height of 6.
    cairo_curve_to(cr, w * 0.85, h * 0.9, w * 0.15, h * 0.9, w * 0.15, h * 0.3);
    cairo_close_path(cr);
    shaded(cr, palette::white, {w * 0.15, h * 0.3, w * 0.7, h * 0.55}, kSmallOutline);
    ellipse(cr, w / 2, h * 0.32, w * 0.33, h * 0.06);
    flat(cr, palette::tea, 0);
}

void lantern(Picture& p, Colour c) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_move_to(cr, w / 2, 2);
    cairo_line_to(cr, w / 2, h * 0.15);
    outline(cr, 2);
    // The glow is laid down before the body so that it shows only as a halo around it.
    glow(cr, w / 2, h * 0.55, w * 0.5, withAlpha(c, 0.5));
    ellipse(cr, w / 2, h * 0.55, w * 0.3, h * 0.36);
    shaded(cr, c, {w * 0.2, h * 0.19, w * 0.6, h * 0.72}, kSmallOutline);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, w / 2 + i * w * 0.15, h * 0.2);
        cairo_line_to(cr, w / 2 + i * w * 0.15, h * 0.9);
        detail(cr, 1);
    }
}

void boat(Picture& p, Colour hull) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_move_to(cr, w * 0.5, h * 0.05);
    cairo_line_to(cr, w * 0.5, h * 0.62);
    cairo_line_to(cr, w * 0.85, h * 0.6);
    cairo_close_path(cr);
    shaded(cr, palette::paper, {w * 0.5, h * 0.05, w * 0.35, h * 0.57}, kSmallOutline);
    cairo_move_to(cr, w * 0.05, h * 0.65);
    cairo_line_to(cr, w * 0.95, h * 0.65);
    cairo_line_to(cr, w * 0.8, h * 0.95);
    cairo_line_to(cr, w * 0.2, h * 0.95);
    cairo_close_path(cr);
    shaded(cr, hull, {w * 0.05, h * 0.65, w * 0.9, h * 0.3});
}

void coolerPicture(Picture& p) {
    cooler(p.cr(), p.width() * 0.42, p.height() - 4, p.height() * 0.6);
}

void balloon(Picture& p, Colour c) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The string starts at h * 0.6, a little above the balloon's lowest point at h * 0.62, so the
    // balloon painted over it leaves no gap.
    cairo_move_to(cr, w / 2, h * 0.6);
    cairo_curve_to(cr, w * 0.3, h * 0.75, w * 0.7, h * 0.85, w / 2, h - 2);
    outline(cr, 1.5);
    ellipse(cr, w / 2, h * 0.32, w * 0.42, h * 0.3);
    shaded(cr, c, {w * 0.08, h * 0.02, w * 0.84, h * 0.6});
    shine(cr, {w * 0.08, h * 0.02, w * 0.84, h * 0.6});
}

void lollipopPicture(Picture& p) {
    // The width is used for the height position as well, on purpose different from the other
    // pictures: in the 150 by 300 sheet the centre passed is 75, 75, in the upper half, with the
    // lower half left free.
    lollipop(p.cr(), p.width() / 2.0, p.width() / 2.0, p.width() * 0.44, palette::tomato);
}

void ferrisWheel(Picture& p) {
    cairo_t* cr = p.cr();
    // The rim stops at 0.86 of the half width to leave room for the cabins. At 520 pixels it has
    // radius 223.6, and a cabin of radius 20 reaches 243.6 of the 260 available. The cabins keep
    // their size in pixels, so a smaller wheel would crowd them and cut them off.
    const double c = p.width() / 2.0, r = c * 0.86;
    const Colour cabins[4] = {palette::tomato, palette::cheese, palette::iceBlue, palette::lettuce};
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
    }
    outline(cr, 3);
    ellipse(cr, c, c, r, r);
    outline(cr, 7);
    ellipse(cr, c, c, r * 0.55, r * 0.55);
    outline(cr, 3);
    for (int i = 0; i < 12; ++i) {
        // The extra half step hangs the cabins midway between the spokes. Twelve cabins over four
        // colours use each colour three times.
        const double a = i * M_PI / 6 + M_PI / 12;
        const double x = c + r * std::cos(a), y = c + r * std::sin(a);
        ellipse(cr, x, y, 20, 20);
        shaded(cr, cabins[i % 4], {x - 20, y - 20, 40, 40});
        ellipse(cr, x, y, 6, 6);
        flat(cr, palette::gold, 0);
    }
    ellipse(cr, c, c, 18, 18);
    shaded(cr, palette::metal, {c - 18, c - 18, 36, 36});
}

// The cloud is about 0.62 of the candyfloss's height wide: as tall as the
// picture allows with the cloud whole between its sides.
void candyflossPicture(Picture& p) {
    // The smaller of two limits wins. At 110 by 190 the height allows 182, but the sides allow
    // only (55 - 6) / 0.31, about 158, so 158 is used.
    candyfloss(p.cr(), p.width() / 2.0, p.height() - 4, std::min(p.height() - 8.0, (p.width() / 2.0 - 6) / 0.31));
}

void poster(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    panel(cr, {3, 3, w - 6, h - 6}, true);
    TextStyle t;
    t.size = h * 0.15;
    t.align = Align::Centre;
    t.fill = palette::tomato;
    t.outlineWidth = 2;
    text(cr, "GOLDEN LADLE", w / 2, h * 0.3, t);
    // The same style is changed and reused, so the order matters: the title is drawn large with an
    // outline, then the two smaller lines without one.
    t.size = h * 0.09;
    t.fill = palette::outline;
    t.outlineWidth = 0;
    text(cr, "Cooking contest", w / 2, h * 0.45, t);
    text(cr, "at the Grand Fair", w / 2, h * 0.56, t);
    held(cr, Held::Ladle, {w * 0.5, h * 0.9}, h * 0.9);
}

// The golden ladle on its own, glowing, bowl up and whole.
void ladlePicture(Picture& p) {
    cairo_t* cr = p.cr();
    glow(cr, p.width() * 0.55, p.height() * 0.3, p.width() * 0.45, withAlpha(palette::cheese, 0.6));
    // The last argument is not the length of the ladle as drawn: it is 380 here in a picture 200
    // high, just as keyPicture passes 230 for one of 60.
    held(cr, Held::Ladle, {p.width() * 0.55, p.height() * 0.86}, p.height() * 1.9);
}

// A burst of sparks: rays of dots from the middle, each a colour.
void firework(Picture& p, Colour c) {
    cairo_t* cr = p.cr();
    const double m = p.width() / 2.0;
    glow(cr, m, m, m * 0.5, withAlpha(c, 0.5));
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        for (int k = 1; k <= 4; ++k) {
            // At 260 pixels the four dots of a ray lie at 50.7, 75.4, 100.1 and 124.8 from the
            // middle, shrinking from 4.3 to 2.2 in radius. The outermost ends at 127, just inside
            // the 130 available; a fifth would fall outside.
            const double r = m * (0.2 + 0.19 * k);
            ellipse(cr, m + r * std::cos(a), m + r * std::sin(a), 5 - k * 0.7, 5 - k * 0.7);
            flat(cr, k % 2 ? c : palette::white, 0);
        }
    }
}

void confetti(Picture& p) {
    cairo_t* cr = p.cr();
    const Colour colours[5] = {palette::tomato, palette::cheese, palette::iceBlue, palette::lettuce, palette::icePink};
    for (int i = 0; i < 80; ++i) {
        const double x = std::fmod(i * 131.7, p.width()), y = std::fmod(i * 71.9, p.height());
        // Saved and restored for each piece, or the moves and turns would add up from one to the
        // next. The rectangle is centred on the origin so that it turns about its own middle.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, i * 0.7);
        cairo_rectangle(cr, -5, -3, 10, 6);
        setColour(cr, colours[i % 5]);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// The crowd in front of the night harbour: heads and raised arms in a row.
void crowd(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Colour shades[3] = {hex(0x2c2546), hex(0x3a3058), hex(0x241f3a)};
    for (int i = 0; i < 26; ++i) {
        // In the 1200 pixel strip people stand 48 apart, from edge to edge, nudged by up to 10 so
        // the spacing looks uneven. Head centres vary between 0.2 and 0.5 of the height, y 44 to
        // 110.
        const double x = i * w / 25 + 10 * std::sin(i * 3.1), top = h * (0.35 + 0.15 * std::sin(i * 1.7));
        // Every third person raises an arm. The colours also repeat every three, so a raised arm
        // has the first shade, the same as its owner.
        if (i % 3 == 0) {
            cairo_move_to(cr, x - 10, top + 30);
            cairo_line_to(cr, x - 26, top - 20);
            cairo_set_line_width(cr, 10);
            setColour(cr, shades[i % 3]);
            cairo_stroke(cr);
        }
        ellipse(cr, x, top, 22, 24);
        flat(cr, shades[i % 3], 0);
        // The body is as tall as the whole picture and starts below the head, so its foot and
        // lower rounded corners fall outside the picture.
        roundedRect(cr, {x - 32, top + 20, 64, h}, 20);
        flat(cr, shades[i % 3], 0);
    }
}

} // namespace

// The list is built on the first call and kept until the program ends, so callers may hold on to
// the reference. The large variants carry a name ending in _l and must be given kLarge, since the
// default scale is 1.0 and nothing checks the name against it.
const std::vector<ThingPicture>& castPictures() {
    static const std::vector<ThingPicture> all = {
        castFigure("tavi_idle", Who::Tavi, pose()),
        castFigure("tavi_cheer", Who::Tavi, cheering()),
        castFigure("tavi_wave", Who::Tavi, waving()),
        castFigure("tavi_tray", Who::Tavi, holding(Held::Tray)),
        castFigure("tavi_worry", Who::Tavi, pose(Mood::Worry)),
        castFigure("puddock_idle", Who::Puddock, pose(Mood::Calm)),
        castFigure("puddock_wave", Who::Puddock, waving()),
        castFigure("puddock_key", Who::Puddock, waving(0.25, Held::Key)),
        castFigure("puddock_walk", Who::Puddock, walking(2)),
        castFigure("dilly_mic", Who::Dilly, waving(0.75, Held::Microphone)),
        castFigure("wren_ledger", Who::Wren, holding(Held::Ledger, Mood::Calm)),
        castFigure("wren_idle", Who::Wren, pose()),
        castFigure("tavi_suitcase_l", Who::Tavi, walking(2, Held::Suitcase), kLarge),
        castFigure("tavi_idle_l", Who::Tavi, pose(), kLarge),
        castFigure("tavi_wave_l", Who::Tavi, waving(), kLarge),
        castFigure("tavi_worry_l", Who::Tavi, pose(Mood::Worry), kLarge),
        castFigure("tavi_ladle_l", Who::Tavi, waving(0.95, Held::Ladle), kLarge),
        castFigure("puddock_wave_l", Who::Puddock, waving(), kLarge),
        castFigure("wren_ledger_l", Who::Wren, holding(Held::Ledger, Mood::Calm), kLarge),
        castFigure("dilly_mic_l", Who::Dilly, waving(0.75, Held::Microphone), kLarge),
        kid("kid_1", palette::tomato, hex(0x3a2a20), HairStyle::Short, Hat::Cap, palette::skinTan, true),
        kid("kid_2", palette::iceBlue, hex(0xe0b050), HairStyle::Ponytail, Hat::Bow, palette::skin, false),
        kid("kid_3", palette::lettuce, hex(0x201818), HairStyle::Curly, Hat::None, palette::skinDeep, false),
    };
    return all;
}

// Built once on first use, like the cast list. Painters that need a colour, a word or a wing
// position are wrapped in a lambda; the rest are named directly. The sizes are part of the
// drawing: the sun, flash, ferris wheel and fireworks must stay square, and painters with fixed
// pixel offsets need checking after any change of size.
const std::vector<ThingPicture>& thingPictures() {
    static const std::vector<ThingPicture> all = {
        {"gull_1", 70, 44, [](Picture& p) { gull(p, true); }},
        {"gull_2", 70, 44, [](Picture& p) { gull(p, false); }},
        {"sun", 200, 200, sunRays},
        {"sign_closed", 110, 80, [](Picture& p) { sign(p, "CLOSED", palette::tomato); }},
        {"sign_open", 110, 80, [](Picture& p) { sign(p, "OPEN", palette::apronGreen); }},
        {"key", 60, 60, keyPicture},
        {"cobweb", 90, 90, cobwebPicture},
        {"dust", 800, 300, dust},
        {"burger", 110, 100, burgerPicture},
        {"ice_cart", 300, 280, iceCart},
        {"ice_cream", 70, 130, iceCreamPicture},
        {"orange", 44, 48, orangePicture},
        {"orange_crate", 160, 120, orangeCrate},
        {"juice", 70, 110, juicePicture},
        {"cake", 130, 100, cakePicture},
        {"tv_van", 460, 300, tvVan},
        {"flash", 140, 140, flash},
        {"potato", 40, 32, potato},
        {"fries", 100, 120, friesPicture},
        {"basket", 150, 90, basket},
        {"rain", 800, 600, rain},
        {"rain_window", 260, 150, rain},
        {"teapot", 160, 130, teapotPicture},
        {"steam", 60, 80, steamPicture},
        {"teacup", 70, 56, teacup},
        {"lantern_1", 40, 64, [](Picture& p) { lantern(p, palette::juice); }},
        {"lantern_2", 40, 64, [](Picture& p) { lantern(p, palette::icePink); }},
        {"lantern_3", 40, 64, [](Picture& p) { lantern(p, palette::cheese); }},
        {"boat_1", 150, 110, [](Picture& p) { boat(p, palette::tomato); }},
        {"boat_2", 150, 110, [](Picture& p) { boat(p, palette::uniformBlue); }},
        {"cooler", 90, 150, coolerPicture},
        {"balloon_1", 50, 100, [](Picture& p) { balloon(p, palette::tomato); }},
        {"balloon_2", 50, 100, [](Picture& p) { balloon(p, palette::iceBlue); }},
        {"balloon_3", 50, 100, [](Picture& p) { balloon(p, palette::cheese); }},
        {"lollipop", 150, 300, lollipopPicture},
        {"ferris_wheel", 520, 520, ferrisWheel},
        {"candyfloss", 110, 190, candyflossPicture},
        {"poster", 260, 200, poster},
        {"ladle", 120, 200, ladlePicture},
        {"firework_1", 260, 260, [](Picture& p) { firework(p, palette::tomato); }},
        {"firework_2", 260, 260, [](Picture& p) { firework(p, palette::gold); }},
        {"firework_3", 260, 260, [](Picture& p) { firework(p, palette::iceBlue); }},
        {"confetti", 800, 600, confetti},
        {"crowd", 1200, 220, crowd},
    };
    return all;
}

} // namespace comics
