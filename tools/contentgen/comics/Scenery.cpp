/*
 * Paints the still backgrounds of the comics with cairo and lists them in a table that pairs a
 * name and a size with a painter. A painter works strictly from back to front, sky first and near
 * things last, so later shapes hide the feet, joins and spare edges of earlier ones; moving a step
 * changes what is covered. Small helpers for a cloud bank, a pier or a stove take a position and
 * are shared by several scenes, while the harbour and the diner's room are each one routine driven
 * by a few state values. No state is kept between calls and the scatter is computed from indices,
 * so a scene comes out the same each time.
 */
#include "comics/Scenery.h"

#include "art/Art.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "comics/Cast.h"

#include <cairo.h>

#include <cmath>

namespace comics {

using namespace art;

namespace {

// Backgrounds are calmer than the actors on them.
Colour calm(Colour c) {
    // Lit things such as the night window, the sign's bulbs and the lanterns skip this, so they
    // stand out from the toned scene. Helpers such as sea() apply it themselves and therefore take
    // raw colours; toning first would apply it twice.
    return saturate(c, 0.7);
}

// A deterministic wobble, so hand-placed rows of things do not look ruled.
double wobble(int i, double seed) {
    // The result lies between -0.5 and 0.5, so a factor of 60 means 30 px either way, and callers
    // that add 0.5 get a range of 0 to 1. One step of i moves the angle two full turns plus about
    // 0.42 radians, so neighbours drift gradually. Callers offset i (i + 3, i + 7) to get a second
    // value that does not move in step with the first.
    return std::sin(i * 12.9898 + seed * 78.233) * 0.5;
}

// No save and restore here: the source colour stays changed afterwards, so whoever draws next must
// set their own.
void fillRect(cairo_t* cr, Box b, Colour c) {
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    setColour(cr, c);
    cairo_fill(cr);
}

// The box serves both as the path and as the span of the gradient. A caller that wants an edge too
// lays the path again and strokes it.
void gradientRect(cairo_t* cr, Box b, Colour top, Colour bottom) {
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    verticalGradient(cr, b, top, bottom);
}

// The save and restore keep the round cap and the width from leaking into later strokes. The path
// is not part of that saved state: anything left in it would be stroked along with the line, so it
// must be empty on entry. The cap reaches half the width past each end, which falls outside the
// picture for lines drawn from 0 to w.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Colour c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_set_line_width(cr, width);
    setColour(cr, c);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------
// The harbour outside

enum class Time { Dawn, Day, Night };
// Fixed and Tavis share the whole repaired building and differ only in the sign's words and their
// colour; Rundown switches the boards, cracks, torn awning and crooked sign.
enum class Diner { Rundown, Fixed, Tavis };

// The first two are the ends of the sky's gradient, the third is the base colour handed to sea().
struct Sky {
    Colour top, bottom, sea;
};

// The colours are returned untoned: harbour() calms the two sky colours and sea() calms its own.
Sky skyOf(Time t) {
    switch (t) {
    case Time::Dawn:
        return {hex(0x9ec9e8), hex(0xf8c9a0), hex(0x6fa7c4)};
    case Time::Day:
        return {hex(0x7cc0ee), palette::sky, hex(0x4f9cc8)};
    case Time::Night:
        return {hex(0x1d2147), hex(0x4a3f78), hex(0x2a3d66)};
    }
    // Reached only for a value outside the enumerators; it gives every path a return value.
    return {};
}

// Four clouds, each three overlapping ellipses with the middle one larger and higher. In a picture
// 1200 wide the first is centred at 144 and the last at 1080, each shifted by up to 30 px sideways
// and 20 px up or down.
void clouds(cairo_t* cr, double w, double y, Time t, double seed) {
    const Colour c = withAlpha(t == Time::Night ? hex(0x6a6a9a) : palette::white, t == Time::Night ? 0.35 : 0.8);
    for (int i = 0; i < 4; ++i) {
        const double cx = w * (0.12 + 0.26 * i) + 60 * wobble(i, seed), cy = y + 40 * wobble(i + 7, seed);
        for (int k = 0; k < 3; ++k)
            ellipse(cr, cx + (k - 1) * 42, cy - (k == 1 ? 16 : 0), k == 1 ? 50 : 38, k == 1 ? 30 : 24);
        // The three ellipses gather in one path and are filled together. Filled one by one, the
        // translucent colour would show darker or lighter lenses where they overlap.
        flat(cr, c, 0);
    }
}

// Large steps wrapped by fmod scatter the stars without a random generator. With w = 1200 and h =
// 352.8, star 6 gives 1223.8 and 522.2, which wrap to (23.8, 169.4). Every third star is larger.
// Both w and h must be above zero, or fmod yields no usable position.
void stars(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 60; ++i) {
        const double x = std::fmod(i * 197.3 + 40, w), y = std::fmod(i * 83.7 + 20, h);
        star(cr, x, y, 3 + 2 * (i % 3 == 0), 1.3);
        flat(cr, withAlpha(palette::iceVanilla, 0.8), 0);
    }
}

// The sea with a few wave strokes, from the horizon down to the pier.
void sea(cairo_t* cr, double w, double top, double bottom, Colour c) {
    gradientRect(cr, {0, top, w, bottom - top}, calm(lighter(c, 0.15)), calm(c));
    for (int row = 0; row < 6; ++row) {
        // The six rows share the height less a 20 px margin. Between 300 and 430 they are 18.3 px
        // apart, from 314 to about 406, so the strokes stay clear of the pier's edge.
        const double y = top + 14 + row * (bottom - top - 20) / 6;
        for (int i = 0; i < 9; ++i) {
            // Each row starts 67 px further along, so crests do not line up in columns; positions
            // past the right edge wrap round to the left.
            const double x = std::fmod(i * 151.0 + row * 67.0, w);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 10, y - 6, x + 22, y - 6, x + 32, y);
            cairo_set_line_width(cr, 2.5);
            setColour(cr, withAlpha(palette::white, 0.45));
            cairo_stroke(cr);
        }
    }
}

// Marsh reeds with feathery tops: the town's name in plants.
void reeds(cairo_t* cr, double x, double bottom, double height, int count, double seed) {
    for (int i = 0; i < count; ++i) {
        const double rx = x + i * 14 + 6 * wobble(i, seed), lean = 10 * wobble(i + 3, seed);
        // The wobble is moved to 0 to 1 first, so a reed is between 0.75 and 1.05 of the height
        // asked for: 67.5 to 94.5 px for 90.
        const double h = height * (0.75 + 0.3 * (wobble(i + 5, seed) + 0.5));
        line(cr, rx, bottom, rx + lean, bottom - h, 3, calm(darker(palette::lettuce, 0.2)));
        // The top is centred 8 px above the stem's end but reaches 11 px down, so the two overlap
        // by 3 px and no gap shows.
        ellipse(cr, rx + lean, bottom - h - 8, 4, 11);
        flat(cr, calm(palette::woodWarm), 0);
    }
}

// The height h is the tower alone. The lamp room adds 0.18 of it, so a tower of 170 stands about
// 201 px high above its foot at (x, bottom).
void lighthouse(cairo_t* cr, double x, double bottom, double h, bool lit) {
    const double w = h * 0.22;
    cairo_move_to(cr, x - w / 2, bottom);
    cairo_line_to(cr, x - w * 0.3, bottom - h);
    cairo_line_to(cr, x + w * 0.3, bottom - h);
    cairo_line_to(cr, x + w / 2, bottom);
    cairo_close_path(cr);
    shaded(cr, calm(palette::white), {x - w / 2, bottom - h, w, h});
    for (int i = 1; i <= 2; ++i) {
        const double y = bottom - h * i / 3.0;
        // The tower's half width falls from 0.5 w at the foot to 0.3 w at the top, and the band
        // uses the same slope: at a third of the height it is 0.433 w either side, at two thirds
        // 0.367 w. Changing the taper above means changing it here too.
        cairo_rectangle(cr, x - w * (0.5 - 0.2 * i / 3.0), y - h * 0.06, w * (1 - 0.4 * i / 3.0), h * 0.12);
        flat(cr, calm(palette::tomato), 0);
    }
    roundedRect(cr, {x - w * 0.35, bottom - h - h * 0.18, w * 0.7, h * 0.18}, 4);
    shaded(cr, calm(lit ? palette::cheese : palette::metal), {x - w * 0.35, bottom - h * 1.18, w * 0.7, h * 0.18});
    // 1.09 h is the middle of the lamp room, which runs from h to 1.18 h.
    if (lit)
        glow(cr, x, bottom - h * 1.09, h * 0.5, withAlpha(palette::cheese, 0.45));
}

// The far shore: low marsh houses, each its own width, height, roof and
// colour.
void farShore(cairo_t* cr, double w, double horizon, Time t) {
    const Colour roofs[3] = {hex(0x9a6f7a), hex(0x7a6a5a), hex(0x6f7f9a)};
    const Colour walls[3] = {hex(0xd9c8b0), hex(0xc8d0b8), hex(0xe0c0a8)};
    for (int i = 0; i < 7; ++i) {
        const double x = w * 0.45 + i * 80 + 12 * wobble(i, 3), hw = 22 + 10 * (wobble(i, 4) + 0.5);
        // The remainder is 0 for even i and 7 for odd i, so the walls alternate between 22 and 29
        // px. The wobble gives the half width its own spread of 22 to 32 px.
        const double wallH = 22 + (i * 7) % 14, top = horizon - wallH;
        const Colour roof = t == Time::Night ? darker(roofs[i % 3], 0.5) : calm(roofs[i % 3]);
        // The wall's index runs one ahead of the roof's, so the two lists can be edited separately
        // but pair up as roof 0 with wall 1, roof 1 with wall 2 and roof 2 with wall 0.
        const Colour wall = t == Time::Night ? darker(walls[(i + 1) % 3], 0.55) : calm(walls[(i + 1) % 3]);
        cairo_rectangle(cr, x - hw, top, hw * 2, wallH);
        flat(cr, wall, 1.5);
        // Gables, a flat roof with a chimney, or a hipped roof.
        if (i % 3 == 1) {
            cairo_rectangle(cr, x - hw - 3, top - 6, hw * 2 + 6, 6);
            flat(cr, roof, 1.5);
            cairo_rectangle(cr, x + hw * 0.4, top - 16, 7, 10);
            flat(cr, roof, 1.5);
        } else {
            // Half the length of the ridge. At 0 the two upper points coincide and the outline
            // becomes a gable; otherwise the ridge is as long as hw and the roof is hipped.
            const double peak = i % 3 == 0 ? 0 : hw * 0.5;
            cairo_move_to(cr, x - hw - 5, top);
            cairo_line_to(cr, x - peak, top - 18 - (i % 2) * 6);
            cairo_line_to(cr, x + peak, top - 18 - (i % 2) * 6);
            cairo_line_to(cr, x + hw + 5, top);
            cairo_close_path(cr);
            flat(cr, roof, 1.5);
        }
        // The lit window moves 8 px to the right on odd houses. It ends at most 12 px right of
        // centre and 16 px below the eaves, inside even the smallest wall of 22 by 22.
        if (t == Time::Night) {
            cairo_rectangle(cr, x - 6 + (i % 2) * 8, top + 7, 10, 9);
            flat(cr, palette::cheese, 0);
        }
    }
}

// The boardwalk of the pier: planks running across, seen a little from above.
void pier(cairo_t* cr, double w, double top, double bottom, Time t) {
    const Colour wood = t == Time::Night ? darker(palette::woodWarm, 0.45) : calm(palette::woodWarm);
    gradientRect(cr, {0, top, w, bottom - top}, lighter(wood, 0.08), darker(wood, 0.12));
    // The gap grows before it is added, so the seams spread towards the viewer: 18, 38.2, 60.7 px
    // below the top edge and so on until the bottom is reached.
    for (double y = top + 18, gap = 18; y < bottom; gap *= 1.12, y += gap)
        line(cr, 0, y, w, y, 2, withAlpha(palette::outline, 0.35));
    for (int i = 0; i < 14; ++i) {
        // Dividing by 13 puts the first of the 14 joints at the left edge and the last at w; odd
        // ones are shifted 40 px, and all slant 30 px to the left on the way down.
        const double x = i * w / 13;
        line(cr, x + (i % 2) * 40, top + 10, x + (i % 2) * 40 - 30, bottom, 1.5, withAlpha(palette::outline, 0.2));
    }
    // Drawn last, so the pier's back edge covers the foot of whatever was painted down to it.
    line(cr, 0, top, w, top, 4, palette::outline);
}

// The diner: a wooden harbour house with a big window, a door, an awning
// and a sign on the roof. Run down it is grey, boarded and crooked.
void dinerFront(cairo_t* cr, double x, double ground, double s, Diner state, Time t) {
    // (x, ground) is the foot of the left wall and s scales the whole house. At s = 1 the wall is
    // 560 by 300, the roof overhangs it by 30 at each side, and the sign's board tops out 140
    // above the wall, so a scene needs about 450 px of height above the ground line.
    const bool rundown = state == Diner::Rundown, night = t == Time::Night;
    const Colour wallBase = rundown ? hex(0xc9bda8) : palette::wallPeach;
    const Colour wall = night ? darker(wallBase, 0.45) : calm(wallBase);
    const Colour trim = night ? darker(palette::woodDark, 0.3) : calm(palette::woodDark);
    const double w = 560 * s, h = 300 * s;
    const Box body{x, ground - h, w, h};

    // Roof with the sign standing on it.
    cairo_move_to(cr, body.x - 30 * s, body.y + 10 * s);
    cairo_line_to(cr, body.x + w * 0.5, body.y - 90 * s);
    cairo_line_to(cr, body.x + w + 30 * s, body.y + 10 * s);
    cairo_close_path(cr);
    shaded(cr, night ? darker(palette::tomato, 0.5) : calm(rundown ? hex(0x8c6a5a) : palette::tomato),
           {body.x - 30 * s, body.y - 90 * s, w + 60 * s, 100 * s});
    // A wall this big takes its light as a gradient: one shadow blob would
    // read as a stain.
    cairo_rectangle(cr, body.x, body.y, w, h);
    verticalGradient(cr, body, lighter(wall, 0.08), darker(wall, 0.1));
    // The path is laid again because the gradient above was given the first one to fill.
    cairo_rectangle(cr, body.x, body.y, w, h);
    outline(cr);
    for (int i = 1; i < 9; ++i) {
        cairo_move_to(cr, body.x + 4, body.y + h * i / 9.0);
        cairo_line_to(cr, body.x + w - 4, body.y + h * i / 9.0);
        detail(cr, 1.2);
    }

    // The sign: a board on two posts, crooked when run down.
    cairo_save(cr);
    // From here to the restore the origin is the middle of the sign, so posts, board, lettering
    // and bulbs all tilt as one. The turn of -0.09 radians lifts the right end by about 16 px at
    // full size and drops the left end as much.
    cairo_translate(cr, body.x + w * 0.5, body.y - 105 * s);
    if (rundown)
        cairo_rotate(cr, -0.09);
    // The posts go first: their tops, at 40 s, lie under the board, which reaches down to 45 s,
    // and their feet run on over the front of the roof.
    for (int side : {-1, 1})
        line(cr, side * 120 * s, 40 * s, side * 120 * s, 95 * s, 8 * s, palette::outline);
    const Box board{-180 * s, -35 * s, 360 * s, 80 * s};
    roundedRect(cr, board, 12 * s);
    shaded(cr, night ? darker(palette::panel, 0.2) : palette::panel, board);
    roundedRect(cr, {board.x + 8 * s, board.y + 8 * s, board.w - 16 * s, board.h - 16 * s}, 8 * s);
    flat(cr, rundown ? calm(hex(0xd8cfbf)) : palette::paper, 0);
    TextStyle title;
    title.size = 40 * s;
    title.align = Align::Centre;
    // Being run down is tested first, so the faded colour wins over the two repaired ones.
    title.fill = rundown ? calm(hex(0x8a7a6a)) : state == Diner::Tavis ? palette::apronGreen : palette::tomato;
    title.outlineWidth = rundown ? 0 : 2.5 * s;
    text(cr, state == Diner::Tavis ? "TAVI'S DINER" : "PUDDOCK'S", 0, 19 * s, title);
    if (night && !rundown) {
        for (int i = 0; i < 9; ++i) {
            // Nine bulbs sit at the middles of nine equal parts of the board, so the row keeps
            // half a part free at either end: 20 px on a board of 360.
            ellipse(cr, board.x + board.w * (i + 0.5) / 9, board.y - 6 * s, 5 * s, 5 * s);
            flat(cr, palette::cheese, 1.2);
        }
    }
    cairo_restore(cr);

    // The big window, boarded up or shining.
    const Box window{body.x + 40 * s, body.y + 70 * s, 240 * s, 150 * s};
    roundedRect(cr, window, 10 * s);
    if (night)
        verticalGradient(cr, window, palette::cheese, palette::juice);
    else
        verticalGradient(cr, window, calm(lighter(palette::sky, 0.4)), calm(palette::paper));
    roundedRect(cr, window, 10 * s);
    outline(cr, 5 * s);
    // The glow is laid after the window's frame so it spills onto the wall, and before the awning
    // and the door, which stay in front of it.
    if (night)
        glow(cr, window.cx(), window.cy(), 200 * s, withAlpha(palette::cheese, 0.35));
    if (rundown) {
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // The planks cross at 0.25, 0.52 and 0.79 of the window's height, the outer two tilted
            // opposite ways and the middle one level. Each is 1.12 times the window's width, so it
            // overlaps the frame by 6 percent at either side.
            cairo_translate(cr, window.cx(), window.y + window.h * (0.25 + i * 0.27));
            cairo_rotate(cr, (i - 1) * 0.12);
            const Box plank{-window.w * 0.56, -13 * s, window.w * 1.12, 26 * s};
            cairo_rectangle(cr, plank.x, plank.y, plank.w, plank.h);
            shaded(cr, calm(hex(0xa48a6a)), plank);
            cairo_restore(cr);
        }
    } else {
        cairo_move_to(cr, window.cx(), window.y);
        cairo_line_to(cr, window.cx(), window.y + window.h);
        outline(cr, 4 * s);
    }

    // The awning over the window and door, striped, torn when run down.
    for (int i = 0; i < 10; ++i) {
        const double ax = body.x + 20 * s + i * (w - 40 * s) / 10, aw = (w - 40 * s) / 10;
        // A torn strip hangs 22 s lower, so its scalloped edge drops from about 71 s to 93 s below
        // the wall's top, past the window's upper edge at 70 s. Both torn strips are odd and so
        // pale ones.
        const double drop = rundown && (i == 3 || i == 7) ? 22 * s : 0;
        cairo_move_to(cr, ax, body.y + 30 * s);
        cairo_line_to(cr, ax + aw, body.y + 30 * s);
        cairo_line_to(cr, ax + aw, body.y + 62 * s + drop);
        cairo_curve_to(cr, ax + aw * 0.7, body.y + 74 * s + drop, ax + aw * 0.3, body.y + 74 * s + drop, ax,
                       body.y + 62 * s + drop);
        cairo_close_path(cr);
        const Colour stripe = i % 2 ? palette::paper : (rundown ? hex(0xb7928a) : palette::apronGreen);
        flat(cr, night ? darker(stripe, 0.4) : calm(stripe), 2);
    }

    // The door, with a little round window.
    const Box door{body.x + w - 190 * s, body.y + 90 * s, 120 * s, h - 90 * s};
    roundedRect(cr, door, 10 * s);
    shaded(cr, trim, door);
    ellipse(cr, door.cx(), door.y + 50 * s, 26 * s, 26 * s);
    if (night)
        flat(cr, palette::cheese, 3 * s);
    else
        flat(cr, calm(lighter(palette::sky, 0.3)), 3 * s);
    ellipse(cr, door.x + door.w - 22 * s, door.cy() + 20 * s, 7 * s, 7 * s);
    flat(cr, palette::gold, 1.5);

    if (rundown) {
        // Cracks and a loose gutter.
        cairo_move_to(cr, body.x + w * 0.62, body.y + 20 * s);
        cairo_line_to(cr, body.x + w * 0.6, body.y + 60 * s);
        cairo_line_to(cr, body.x + w * 0.64, body.y + 85 * s);
        detail(cr, 2);
        line(cr, body.x - 10 * s, body.y + 12 * s, body.x + 120 * s, body.y + 28 * s, 7 * s, calm(palette::metal));
    } else {
        // Flower boxes under the window.
        const Box box{window.x + 10 * s, window.y + window.h + 6 * s, window.w - 20 * s, 26 * s};
        roundedRect(cr, box, 5 * s);
        shaded(cr, night ? darker(palette::woodWarm, 0.4) : calm(palette::woodWarm), box);
        for (int i = 0; i < 7; ++i) {
            // Seven flowers leave six gaps between insets of 14 s: in a box 220 wide they stand 32
            // apart.
            ellipse(cr, box.x + 14 * s + i * (box.w - 28 * s) / 6, box.y - 4 * s, 10 * s, 10 * s);
            flat(cr, night ? darker(palette::icePink, 0.4) : calm(i % 2 ? palette::icePink : palette::cheese), 1.5);
        }
    }
}

// The one routine behind the three harbour scenes. Night swaps calm() for darkened colours and
// lights the lamps; dawn and day differ only in the sky and sea colours, the seed of the clouds
// and the sun's glow.
void harbour(Picture& p, Time t, Diner d) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // Between the bars a scene shows its rows 180 to 720: the sign, the
    // door and the pier in front all fall inside.
    const double horizon = h * 0.49, pierTop = h * 0.67, ground = h * 0.72;
    const Sky sky = skyOf(t);
    gradientRect(cr, {0, 0, w, horizon}, calm(sky.top), calm(sky.bottom));
    if (t == Time::Night)
        stars(cr, w, horizon * 0.8);
    clouds(cr, w, horizon * 0.4, t, t == Time::Dawn ? 1 : 2);
    // The glow is centred on the horizon before the shore and sea are painted, so they cover its
    // lower half and it reads as a sun about to rise.
    if (t == Time::Dawn)
        glow(cr, w * 0.78, horizon, 160, withAlpha(palette::cheese, 0.7));
    farShore(cr, w, horizon, t);
    // The strip overlaps the houses' feet by 4 px and ends exactly where the sea begins, at
    // horizon + 6, so no sky shows through between them.
    fillRect(cr, {0, horizon - 4, w, 10}, t == Time::Night ? hex(0x3a3a5a) : calm(hex(0x8fa070)));
    sea(cr, w, horizon + 6, pierTop, sky.sea);
    // The lighthouse on its rocks at the end of the breakwater.
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, w * 0.9 + (i - 1.5) * 34, pierTop - 40 + (i % 2) * 8, 30, 20);
        // All four rocks are shaded with the box of the whole pile, not their own.
        shaded(cr, t == Time::Night ? hex(0x4a4a60) : calm(hex(0x9a958c)), {w * 0.9 - 90, pierTop - 60, 180, 40});
    }
    lighthouse(cr, w * 0.9, pierTop - 50, 170, t == Time::Night);
    pier(cr, w, pierTop, h, t);
    dinerFront(cr, w * 0.08, ground, 1.0, d, t);
    // Posts of the pier's rail and a rope between them.
    const Colour post = t == Time::Night ? darker(palette::woodDark, 0.4) : calm(palette::woodDark);
    for (int i = 0; i < 4; ++i) {
        const double x = w * 0.62 + i * 110;
        roundedRect(cr, {x, pierTop - 70, 22, 95}, 6);
        shaded(cr, post, {x, pierTop - 70, 22, 95});
    }
    // The rope runs from the middle of the first post to the middle of the last: 11 is half a
    // post's width and 341 is three spacings of 110 plus 11. Changing the posts above means
    // changing these too.
    line(cr, w * 0.62 + 11, pierTop - 55, w * 0.62 + 341, pierTop - 55, 5, calm(palette::bun));
    reeds(cr, w * 0.02, ground, 90, 6, 1);
    // This clump fills the gap between the house's right wall, at 656 in a picture 1200 wide, and
    // the first post at 744.
    reeds(cr, w * 0.56, ground, 80, 5, 2);
}

// This wrapper and the two after it fix the time and the diner's state, since a painter in the
// table takes just the picture.
void harbourDawn(Picture& p) {
    harbour(p, Time::Dawn, Diner::Rundown);
}
void harbourSummer(Picture& p) {
    harbour(p, Time::Day, Diner::Fixed);
}
void harbourNight(Picture& p) {
    harbour(p, Time::Night, Diner::Tavis);
}

// ---------------------------------------------------------------------------
// The diner inside

struct Room {
    // Given untoned, as room() calms it. The presets below fill this struct by position, so a
    // reordered or inserted field would silently change what their true and false mean.
    Colour wall;
    // Darkens the stove and the jars, puts out the hotplates, closes the menu, takes away the
    // curtains and adds cobwebs and a brown film over the picture.
    bool dusty;
    bool rain;  // the windows show rain
    bool party; // bunting and the golden ladle on the wall
};

void stove(cairo_t* cr, double x, double floorY, bool dusty) {
    const Box body{x, floorY - 150, 150, 150};
    roundedRect(cr, body, 10);
    shaded(cr, calm(dusty ? darker(palette::enamel, 0.25) : palette::enamel), body);
    roundedRect(cr, {x + 20, floorY - 95, 110, 70}, 8);
    flat(cr, calm(darker(palette::metal, 0.3)), 2.5);
    for (int i = 0; i < 2; ++i) {
        // The hotplates are centred on the stove's top edge, so half of each rises above the body
        // and they look seen from slightly above.
        ellipse(cr, x + 45 + i * 60, floorY - 150, 24, 8);
        flat(cr, dusty ? calm(hex(0x5a5050)) : hex(0x4a3a3a), 2);
        if (!dusty)
            glow(cr, x + 45 + i * 60, floorY - 150, 26, withAlpha(palette::juice, 0.5));
    }
}

void shelf(cairo_t* cr, double x, double y, double w, bool dusty) {
    roundedRect(cr, {x, y, w, 14}, 4);
    shaded(cr, calm(palette::woodDark), {x, y, w, 14});
    // One jar per full 46 px: a shelf of 320 holds six, and one narrower than 46 stays empty.
    for (int i = 0; i < int(w / 46); ++i) {
        const double jx = x + 20 + i * 46;
        roundedRect(cr, {jx - 14, y - 40, 28, 40}, 6);
        const Colour jar = i % 3 == 0 ? palette::tomato : i % 3 == 1 ? palette::cheese : palette::lettuce;
        shaded(cr, calm(dusty ? darker(jar, 0.3) : jar), {jx - 14, y - 40, 28, 40});
        shine(cr, {jx - 14, y - 40, 28, 40});
    }
}

void cobweb(cairo_t* cr, double x, double y, double r, int corner) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The web is drawn fanning right and down from its corner; bit 1 mirrors it sideways and bit 2
    // upside down. So 0 suits a top left corner and 1 a top right one.
    cairo_scale(cr, corner & 1 ? -1 : 1, corner & 2 ? -1 : 1);
    setColour(cr, withAlpha(palette::white, 0.6));
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i <= 5; ++i) {
        const double a = i * M_PI / 10;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    for (int ring = 1; ring <= 4; ++ring) {
        // Dividing by 4.5 keeps the outermost thread at 0.89 r, so the spokes stick out beyond it.
        const double rr = r * ring / 4.5;
        cairo_move_to(cr, rr, 0);
        for (int i = 1; i <= 5; ++i) {
            const double a = i * M_PI / 10, mid = (i - 0.5) * M_PI / 10;
            // Both control points are the same spot, halfway between two spokes and pulled in to
            // 0.85 of the ring's radius, which makes the thread sag towards the corner.
            cairo_curve_to(cr, rr * 0.85 * std::cos(mid), rr * 0.85 * std::sin(mid), rr * 0.85 * std::cos(mid),
                           rr * 0.85 * std::sin(mid), rr * std::cos(a), rr * std::sin(a));
        }
    }
    // Spokes and rings are stroked as one path, so the translucent white does not build up where
    // they cross.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void bunting(cairo_t* cr, double w, double y) {
    const Colour flags[4] = {palette::tomato, palette::cheese, palette::lettuce, palette::iceBlue};
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w * 0.3, y + 40, w * 0.7, y + 40, w, y);
    outline(cr, 2);
    for (int i = 0; i < 14; ++i) {
        // The flags follow the string's parabola a little more shallowly: at the middle the string
        // hangs 30 px below y and the flags' upper edge 24 px, so the cloth overlaps the string.
        const double t = (i + 0.5) / 14, x = w * t, fy = y + 40 * 0.75 * 4 * t * (1 - t) * 0.8;
        cairo_move_to(cr, x - 18, fy);
        cairo_line_to(cr, x + 18, fy);
        cairo_line_to(cr, x, fy + 34);
        cairo_close_path(cr);
        flat(cr, calm(flags[i % 4]), 2);
    }
}

void room(Picture& p, const Room& r) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // Furniture is placed in fixed pixels from here on, made for the 800 by 600 size the table
    // gives the four room scenes. The stove and the tiles follow floorY, but the window, shelf and
    // counter do not.
    const double floorY = 400;
    gradientRect(cr, {0, 0, w, floorY}, calm(lighter(r.wall, 0.15)), calm(r.wall));
    // Wainscot below, a wide window on the left.
    gradientRect(cr, {0, 300, w, floorY - 300}, calm(palette::woodWarm), calm(palette::woodDark));
    line(cr, 0, 300, w, 300, 3, palette::outline);
    const Box window{40, 110, 300, 170};
    roundedRect(cr, window, 12);
    if (r.rain)
        verticalGradient(cr, window, calm(hex(0x7d8ea3)), calm(hex(0xaab6c2)));
    else
        verticalGradient(cr, window, calm(lighter(palette::sky, 0.35)), calm(palette::sky));
    if (!r.rain) {
        // The harbour outside: sea and the lighthouse far away.
        cairo_save(cr);
        roundedRect(cr, window, 12);
        // The clip keeps the sea and the lighthouse inside the rounded window, and the restore
        // lifts it again before the frame is drawn over the edge.
        cairo_clip(cr);
        fillRect(cr, {window.x, window.y + 110, window.w, 60}, calm(hex(0x5fa7cc)));
        lighthouse(cr, window.x + 240, window.y + 120, 70, false);
        cairo_restore(cr);
    } else {
        cairo_save(cr);
        roundedRect(cr, window, 12);
        cairo_clip(cr);
        for (int i = 0; i < 40; ++i) {
            // Steps of 37 and 53 wrap at the window's sides to scatter the drops: drop 9 gives 333
            // and 477, which become 33 and 137 from the window's corner.
            const double x = window.x + std::fmod(i * 37.0, window.w), y = window.y + std::fmod(i * 53.0, window.h);
            line(cr, x, y, x - 5, y + 16, 1.5, withAlpha(palette::white, 0.55));
        }
        cairo_restore(cr);
    }
    roundedRect(cr, window, 12);
    outline(cr, 6);
    line(cr, window.cx(), window.y, window.cx(), window.y + window.h, 5, palette::outline);
    line(cr, window.x, window.cy(), window.x + window.w, window.cy(), 5, palette::outline);
    if (!r.dusty) {
        // Curtains tied back.
        for (int side : {-1, 1}) {
            const double cx = side < 0 ? window.x : window.x + window.w;
            cairo_move_to(cr, cx - 22, window.y - 12);
            cairo_line_to(cr, cx + 22, window.y - 12);
            cairo_curve_to(cr, cx + 10, window.y + 80, cx + 20, window.y + 140, cx + 12, window.y + window.h + 10);
            cairo_line_to(cr, cx - 12, window.y + window.h + 10);
            cairo_curve_to(cr, cx - 20, window.y + 140, cx - 10, window.y + 80, cx - 22, window.y - 12);
            cairo_close_path(cr);
            shaded(cr, calm(palette::tomato), {cx - 22, window.y - 12, 44, window.h + 22});
        }
    }
    shelf(cr, 430, 150, 320, r.dusty);
    // A menu board beside the shelf.
    const Box board{420, 180, 150, 100};
    roundedRect(cr, board, 8);
    shaded(cr, calm(hex(0x3e4a3f)), board);
    TextStyle chalk;
    chalk.size = 20;
    chalk.fill = withAlpha(palette::white, r.dusty ? 0.4 : 0.9);
    chalk.align = Align::Centre;
    text(cr, "MENU", board.cx(), board.y + 30, chalk);
    // The same style is altered for the smaller lines, so the heading has to be drawn before this.
    chalk.size = 13;
    chalk.bold = false;
    text(cr, r.dusty ? "closed" : "burgers  2", board.cx(), board.y + 56, chalk);
    text(cr, r.dusty ? "" : "specials  3", board.cx(), board.y + 78, chalk);
    stove(cr, 620, floorY, r.dusty);

    // The floor: checked tiles in perspective.
    gradientRect(cr, {0, floorY, w, h - floorY}, calm(palette::paper), calm(darker(palette::paper, 0.12)));
    for (int i = -8; i <= 16; ++i) {
        // The joints are 60 px apart at the wall and 140 px at the bottom edge, fanning out evenly
        // from the middle. In a picture 600 high they aim at one point 150 px above the floor
        // line. The range of i runs well past both sides so the corners are covered too.
        cairo_move_to(cr, w / 2 + (i - 4) * 60, floorY);
        cairo_line_to(cr, w / 2 + (i - 4) * 140, h);
        detail(cr, 1.2);
    }
    // The same widening as on the pier: rows at 420, 445, 476.25 and onwards, the gap growing by a
    // quarter each time.
    for (double y = floorY + 20, gap = 20; y < h; gap *= 1.25, y += gap) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        detail(cr, 1.2);
    }
    line(cr, 0, floorY, w, floorY, 3, palette::outline);
    // The counter across the front left.
    const Box counter{-10, 330, 380, 120};
    roundedRect(cr, counter, 8);
    shaded(cr, calm(palette::woodWarm), counter);
    roundedRect(cr, {-14, 322, 388, 20}, 6);
    flat(cr, calm(r.dusty ? hex(0xc8c0b0) : palette::paper), kOutline);

    if (r.dusty) {
        cobweb(cr, 0, 0, 120, 0);
        cobweb(cr, w, 0, 90, 1);
        cobweb(cr, 430, 110, 50, 0);
        // The film goes over the whole room including the cobwebs, so anything that should look
        // dusty must be painted before it.
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, withAlpha(hex(0x5a4a3a), 0.22));
        cairo_fill(cr);
    }
    if (r.party) {
        bunting(cr, w, 40);
        // The golden ladle over the counter, in a frame.
        const Box frame{470, 40, 120, 90};
        panel(cr, frame, true);
        cairo_save(cr);
        cairo_translate(cr, frame.cx() - 4, frame.y + 76);
        cairo_rotate(cr, 0.25);
        // With the hand at the origin and a figure's height of 150, the ladle reaches about 49 px
        // above this point and 7 px below before turning. It adds its own 0.2 radians to the 0.25
        // set here.
        held(cr, Held::Ladle, {0, 0}, 150);
        cairo_restore(cr);
    }
}

void dinerDusty(Picture& p) {
    room(p, {hex(0xc9c0a8), true, false, false});
}
void dinerKitchen(Picture& p) {
    room(p, {palette::wallMint, false, false, false});
}
void dinerRain(Picture& p) {
    room(p, {palette::wallCream, false, true, false});
}
void dinerParty(Picture& p) {
    room(p, {palette::wallPeach, false, false, true});
}

// ---------------------------------------------------------------------------
// Out in the town

void stall(cairo_t* cr, double x, double ground, Colour awning, int fruit) {
    // The stall is 200 px wide from x, standing on ground. A fruit value of 0 heaps oranges, 1
    // tomato-red balls, and anything else lettuce-green ones.
    const Box table{x, ground - 90, 200, 90};
    roundedRect(cr, table, 6);
    shaded(cr, calm(palette::woodWarm), table);
    for (int side : {0, 1})
        line(cr, x + 10 + side * 180, ground - 90, x + 10 + side * 180, ground - 250, 8, palette::outline);
    for (int i = 0; i < 5; ++i) {
        // Five strips of 44 px make an awning of 220, which overhangs the table by 10 px at each
        // end.
        const double ax = x - 10 + i * 44;
        cairo_move_to(cr, ax, ground - 260);
        cairo_line_to(cr, ax + 44, ground - 260);
        cairo_line_to(cr, ax + 44, ground - 225);
        cairo_curve_to(cr, ax + 30, ground - 212, ax + 14, ground - 212, ax, ground - 225);
        cairo_close_path(cr);
        flat(cr, calm(i % 2 ? palette::paper : awning), 2);
    }
    // Crates heaped with fruit.
    for (int c = 0; c < 2; ++c) {
        const Box crate{x + 14 + c * 92, ground - 130, 80, 42};
        roundedRect(cr, crate, 4);
        shaded(cr, calm(palette::woodDark), crate);
        for (int i = 0; i < 6; ++i) {
            // The integer division makes two rows of three, the second 16 px higher. The lower row
            // is drawn over the crate's rim, so the fruit seems to bulge out of it.
            const double fx = crate.x + 12 + (i % 3) * 28, fy = crate.y - 4 - (i / 3) * 16;
            if (fruit == 0)
                orange(cr, fx, fy, 13);
            else {
                ellipse(cr, fx, fy, 13, 12);
                shaded(cr, calm(fruit == 1 ? palette::tomato : palette::lettuce), {fx - 13, fy - 12, 26, 24});
            }
        }
    }
}

void market(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    gradientRect(cr, {0, 0, w, 340}, calm(hex(0x8fcdf0)), calm(palette::sky));
    clouds(cr, w, 120, Time::Day, 5);
    // Town houses behind the square.
    for (int i = 0; i < 6; ++i) {
        // The houses are 130 px wide at steps of 140, starting off the left edge, with their eaves
        // between 135 and 165. Their feet all end at 330, where the square begins.
        const double x = i * 140 - 20, top = 150 + 30 * wobble(i, 8);
        const Colour c = i % 3 == 0 ? palette::wallPeach : i % 3 == 1 ? palette::wallMint : palette::wallCream;
        cairo_rectangle(cr, x, top, 130, 330 - top);
        shaded(cr, calm(c), {x, top, 130, 330 - top});
        cairo_move_to(cr, x - 8, top);
        cairo_line_to(cr, x + 65, top - 50);
        cairo_line_to(cr, x + 138, top);
        cairo_close_path(cr);
        flat(cr, calm(hex(0x9a5a4a)), kOutline);
        for (int k = 0; k < 2; ++k) {
            roundedRect(cr, {x + 20 + k * 55, top + 40, 36, 44}, 5);
            flat(cr, calm(lighter(palette::sky, 0.3)), 2);
        }
    }
    // The cobbled square.
    gradientRect(cr, {0, 330, w, h - 330}, calm(hex(0xd8c6a6)), calm(hex(0xb9a283)));
    for (int row = 0; row < 10; ++row)
        for (int i = 0; i < 20; ++i) {
            // Rows spread and stones grow towards the viewer: the first rows lie at 345, 361.5 and
            // 383. Odd rows move by half a stone's spacing, like brickwork.
            const double y = 345 + row * (14 + row * 2.5), x = i * 44 + (row % 2) * 22;
            ellipse(cr, x, y, 16 + row, 5 + row * 0.6);
            detail(cr, 1);
        }
    line(cr, 0, 330, w, 330, 3, palette::outline);
    stall(cr, 30, 430, palette::juice, 0);
    stall(cr, 560, 430, palette::lettuce, 1);
    // Bunting over the square.
    bunting(cr, w, 20);
}

void terrace(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    gradientRect(cr, {0, 0, w, 300}, calm(hex(0x5a4f8a)), calm(hex(0xf0a070)));
    stars(cr, w, 120);
    glow(cr, 620, 300, 180, withAlpha(palette::juice, 0.55));
    // A full disc centred on the horizon; the sea painted from 300 downwards hides its lower half,
    // which makes it a setting sun.
    ellipse(cr, 620, 300, 60, 60);
    flat(cr, calm(palette::juice), 0);
    // Night is passed for the darkened houses with lit windows, although the sky here is a sunset.
    farShore(cr, w, 300, Time::Night);
    sea(cr, w, 300, 430, hex(0x4a5c8a));
    // The terrace deck with a low rail (boats pass above it on the water),
    // tables under the string of lanterns.
    pier(cr, w, 430, h, Time::Day);
    for (int i = 0; i < 9; ++i) {
        const double x = i * 100 + 10;
        roundedRect(cr, {x, 412, 14, 40}, 4);
        flat(cr, calm(palette::woodDark), 2);
    }
    line(cr, 0, 418, w, 418, 7, calm(palette::woodDark));
    // Two café tables under cloths, each with its bistro chairs and a
    // candle.
    for (int t = 0; t < 2; ++t) {
        const double tx = 190 + t * 410;
        for (int side : {-1, 1}) {
            const double cx = tx + side * 105;
            roundedRect(cr, {cx - 4, 468, 8, 92}, 3);
            flat(cr, calm(palette::woodDark), kOutline);
            roundedRect(cr, {cx + side * 4 - 24, 512, 48, 12}, 5);
            shaded(cr, calm(palette::woodWarm), {cx + side * 4 - 24, 512, 48, 12});
            for (double lx : {cx - 18.0, cx + 18.0}) {
                // The leg is drawn twice, dark at 6 px and then wood at 3 px, which leaves an edge
                // of 1.5 px all round. The comparison with cx splays each leg away from the
                // chair's middle.
                line(cr, lx, 524, lx + (lx < cx ? -4 : 4), 575, 6, palette::outline);
                line(cr, lx, 524, lx + (lx < cx ? -4 : 4), 575, 3, calm(palette::woodDark));
            }
        }
        line(cr, tx, 490, tx, 566, 10, palette::outline);
        line(cr, tx, 490, tx, 566, 5, calm(palette::metal));
        ellipse(cr, tx, 570, 34, 7);
        shaded(cr, calm(palette::metal), {tx - 34, 563, 68, 14});
        // The cloth comes after the pole and hides its upper end; the ellipse added next is the
        // table top seen from above.
        cairo_move_to(cr, tx - 84, 470);
        cairo_curve_to(cr, tx - 84, 430, tx + 84, 430, tx + 84, 470);
        cairo_line_to(cr, tx + 80, 502);
        cairo_curve_to(cr, tx + 40, 510, tx - 40, 510, tx - 80, 502);
        cairo_close_path(cr);
        shaded(cr, calm(t ? palette::icePink : palette::paper), {tx - 84, 440, 168, 70});
        ellipse(cr, tx, 458, 80, 16);
        flat(cr, calm(lighter(t ? palette::icePink : palette::paper, 0.15)), 2);
        roundedRect(cr, {tx - 5, 436, 10, 20}, 3);
        shaded(cr, palette::iceVanilla, {tx - 5, 436, 10, 20}, kSmallOutline);
        // The glow goes down before the flame, which stays crisp on top of it.
        glow(cr, tx, 430, 26, withAlpha(palette::cheese, 0.6));
        ellipse(cr, tx, 430, 3, 5);
        flat(cr, palette::juice, 0);
    }
    // The string of lanterns across the top.
    cairo_move_to(cr, 0, 60);
    cairo_curve_to(cr, w * 0.3, 140, w * 0.7, 140, w, 60);
    outline(cr, 2);
    const Colour bulbs[3] = {palette::cheese, palette::juice, palette::icePink};
    for (int i = 0; i < 15; ++i) {
        // Using w * u for x is close enough, though the wire's controls sit at 0.3 w and 0.7 w: at
        // u = 0.25 the curve is really at 0.241 w. The middle lantern, with u = 0.5, gets 60 + 60
        // + 6 = 126, the last 6 px letting it hang below the wire.
        const double u = (i + 0.5) / 15, x = w * u;
        // The wire's curve at u (a cubic from (0, 60) to (w, 60) with both
        // controls at 140).
        const double y = 60 + 3 * u * (1 - u) * 80 + 6;
        glow(cr, x, y + 8, 22, withAlpha(bulbs[i % 3], 0.5));
        roundedRect(cr, {x - 3, y - 4, 6, 5}, 1.5);
        flat(cr, palette::outline, 0);
        ellipse(cr, x, y + 8, 7, 9);
        shaded(cr, bulbs[i % 3], {x - 7, y - 1, 14, 18}, 2);
    }
}

void boardwalk(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    gradientRect(cr, {0, 0, w, 260}, calm(hex(0x88c9ee)), calm(palette::sky));
    clouds(cr, w, 90, Time::Day, 9);
    // The sea runs on down behind the huts to the boardwalk's edge.
    sea(cr, w, 260, 350, hex(0x4f9cc8));
    // Beach huts along the boardwalk.
    for (int i = 0; i < 5; ++i) {
        // Five huts at steps of 160 fill the 800 px: the last one spans 670 to 780, and its roof
        // ends at 790. Their feet at 350 meet the boardwalk, whose edge line is drawn over them.
        const double x = 30 + i * 160;
        const Colour c = i % 3 == 0 ? palette::icePink : i % 3 == 1 ? palette::iceBlue : palette::iceVanilla;
        cairo_rectangle(cr, x, 230, 110, 120);
        shaded(cr, calm(c), {x, 230, 110, 120});
        for (int k = 1; k < 5; ++k) {
            cairo_move_to(cr, x + k * 22, 232);
            cairo_line_to(cr, x + k * 22, 348);
            detail(cr, 1.2);
        }
        cairo_move_to(cr, x - 10, 230);
        cairo_line_to(cr, x + 55, 190);
        cairo_line_to(cr, x + 120, 230);
        cairo_close_path(cr);
        flat(cr, calm(palette::tomato), kOutline);
    }
    pier(cr, w, 350, h, Time::Day);
    bunting(cr, w, 30);
}

void fair(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // The sky reaches down to the grass, a hedge of trees along its foot.
    gradientRect(cr, {0, 0, w, h * 0.7}, calm(hex(0x6fb8e8)), calm(hex(0xf6d0a8)));
    clouds(cr, w, 140, Time::Day, 11);
    for (int i = 0; i < 16; ++i) {
        const double x = i * w / 15 + 20 * wobble(i, 12), r = 46 + 12 * wobble(i + 4, 12);
        // The crown reaches a quarter of r below the grass line, 11.5 px for r = 46. The grass is
        // painted later and cuts it off, so the hedge has no visible lower edge.
        ellipse(cr, x, h * 0.7 - r * 0.55, r, r * 0.8);
        flat(cr, calm(darker(palette::lettuce, 0.25 + 0.1 * (i % 2))), 2);
    }
    // The Ferris wheel's stand (its wheel turns as a layer) and the tents.
    const double wheelX = w * 0.72, wheelY = h * 0.36;
    for (int side : {-1, 1})
        line(cr, wheelX, wheelY, wheelX + side * 150, h * 0.7, 14, calm(palette::woodDark));
    for (int i = 0; i < 3; ++i) {
        // The tents reach down to 0.72 h while the grass, painted after them, starts at 0.7 h, so
        // their lowest 18 px are covered and they look set into the ground.
        const double x = 40 + i * 260, base = h * 0.72;
        const Colour c = i == 1 ? palette::iceBlue : palette::tomato;
        cairo_move_to(cr, x, base);
        cairo_line_to(cr, x + 20, base - 190);
        cairo_line_to(cr, x + 110, base - 300);
        cairo_line_to(cr, x + 200, base - 190);
        cairo_line_to(cr, x + 220, base);
        cairo_close_path(cr);
        shaded(cr, calm(c), {x, base - 300, 220, 300});
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, x + 110, base - 300);
            // The seams run from the peak to the quarter points of the 220 px base.
            cairo_line_to(cr, x + k * 55, base);
            outline(cr, 2);
        }
        star(cr, x + 110, base - 320, 18, 8);
        flat(cr, palette::gold);
    }
    // The fairground: trodden grass and a path.
    gradientRect(cr, {0, h * 0.7, w, h * 0.3}, calm(palette::lettuce), calm(darker(palette::lettuce, 0.2)));
    // The path narrows from half the picture's width at the bottom to 0.07 of it at the grass
    // line, which gives the depth.
    cairo_move_to(cr, w * 0.3, h);
    cairo_curve_to(cr, w * 0.45, h * 0.85, w * 0.5, h * 0.75, w * 0.55, h * 0.7);
    cairo_line_to(cr, w * 0.62, h * 0.7);
    cairo_curve_to(cr, w * 0.62, h * 0.8, w * 0.68, h * 0.9, w * 0.8, h);
    cairo_close_path(cr);
    flat(cr, calm(hex(0xe0c89a)), 0);
    line(cr, 0, h * 0.7, w, h * 0.7, 3, palette::outline);
    bunting(cr, w, 30);
}

// The last picture: the diner under fireworks, with a thank-you sign.
void thanks(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    gradientRect(cr, {0, 0, w, h}, calm(hex(0x1d2147)), calm(hex(0x54407a)));
    stars(cr, w, h * 0.5);
    // At full size the house is 560 wide, so an x of 120 centres it in 800. Its sign rises to y
    // 105 and the bulbs to about 94, leaving the strip above for the headline at 58.
    dinerFront(cr, 120, 545, 1.0, Diner::Tavis, Time::Night);
    fillRect(cr, {0, 545, w, h - 545}, darker(palette::woodWarm, 0.45));
    line(cr, 0, 545, w, 545, 4, palette::outline);
    TextStyle t;
    t.size = 44;
    t.fill = palette::gold;
    t.outlineWidth = 3;
    t.align = Align::Centre;
    text(cr, "Thank you for playing!", w / 2, 58, t);
    // The headline's style is reused, so the alignment carries over and only size, colour and
    // outline change.
    t.size = 24;
    t.fill = palette::paper;
    t.outlineWidth = 2;
    text(cr, "Tavi's Diner is open every day. Come back hungry!", w / 2, 584, t);
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid and nobody has to free it. Several painters place things in fixed pixels; a size changed
// here needs their coordinates changed as well.
const std::vector<SceneryPicture>& sceneries() {
    static const std::vector<SceneryPicture> all = {
        {"harbour_dawn", 1200, 900, harbourDawn},
        {"harbour_summer", 1200, 900, harbourSummer},
        {"harbour_night", 1200, 900, harbourNight},
        {"diner_dusty", 800, 600, dinerDusty},
        {"diner_kitchen", 800, 600, dinerKitchen},
        {"diner_rain", 800, 600, dinerRain},
        {"diner_party", 800, 600, dinerParty},
        {"market", 800, 600, market},
        {"terrace", 800, 600, terrace},
        {"boardwalk", 800, 600, boardwalk},
        {"fair", 1200, 900, fair},
        {"thanks", 800, 600, thanks},
    };
    return all;
}

} // namespace comics
