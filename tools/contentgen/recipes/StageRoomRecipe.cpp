// The restaurant's room for each of the eight stages: the street seen
// through the windows, the back wall, the customers' floor, the kitchen
// floor and the entrance door. One room drawn from a few choices per
// stage, so the stages differ by their colours and street while the floor
// plan stays the same. The walls, the floor and the door come plain and in
// two bought designs, each design clearly finer than the plain room.
#include "art/Art.h"
#include "art/Picture.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace art;

// What sets one stage's room apart.
struct Room {
    Colour wall, trim, floor, tileA, tileB, sky, houseA, houseB, awning;
};

const Room kRooms[8] = {
    {palette::wallCream, palette::woodWarm, palette::woodWarm, hex(0xe9e2d4), hex(0xc9d6dc), palette::sky,
     hex(0xe6a57e), hex(0x9cc7a4), palette::tomato},
    {palette::wallMint, palette::woodDark, hex(0xc48a56), hex(0xf1ead8), hex(0xb8d8c0), palette::sky, hex(0xd9c27a),
     hex(0xb49ac8), palette::apronGreen},
    {palette::wallPeach, palette::woodWarm, hex(0xa86a3e), hex(0xf3e6d2), hex(0xe4b08c), hex(0xbfe4f2), hex(0x8fb8d8),
     hex(0xe9c77c), palette::uniformBlue},
    {palette::sky, palette::woodDark, hex(0x9a6238), hex(0xe8eef2), hex(0xaac4d8), hex(0xcdebf7), hex(0xe39a8a),
     hex(0xa7c98a), palette::cheese},
    {hex(0xf4d9e0), palette::woodWarm, palette::woodWarm, hex(0xf5ece6), hex(0xe2bccb), palette::sky, hex(0x9ec2c0),
     hex(0xe3b26e), palette::uniformViolet},
    {hex(0xe9e1b0), palette::woodDark, hex(0xb07c4a), hex(0xf1edd8), hex(0xd2c98c), hex(0xb5dcee), hex(0xc78c6a),
     hex(0x8fb2d6), hex(0x4f9a9a)},
    {hex(0xd8e6f4), palette::woodWarm, hex(0x8e5a34), hex(0xeef2f6), hex(0xb6c4dc), hex(0xc4e4f4), hex(0xe8b87a),
     hex(0xb6d09a), palette::tomato},
    {hex(0xf1d2b4), palette::woodDark, hex(0xa4683c), hex(0xf4eadc), hex(0xd8b08a), palette::sky, hex(0xa6a0cc),
     hex(0xe0a088), palette::gold},
};

// Backgrounds are calmer than the people and food on them.
Colour calm(Colour c) {
    return saturate(c, 0.7);
}

// The windows of the back wall, in wall-picture coordinates; the doorway
// lies between the second and the third.
const Box kWindows[] = {{24, 16, 176, 86}, {236, 16, 196, 86}, {584, 16, 192, 86}};
constexpr double kDoorX = 469, kDoorW = 78;
constexpr double kWallHeight = 136;

// The street across the road, seen through the windows: sky, houses with
// windows and a strip of pavement.
void street(Picture& p, const Room& r, int stage) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, {0, 0, w, h}, calm(lighter(r.sky, 0.35)), calm(r.sky));
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, 70 + i * 220 + stage * 13 % 60, 18 + 6 * std::sin(i * 1.7 + stage), 46, 11);
        flat(cr, withAlpha(palette::white, 0.8), 0);
    }
    for (int i = 0; i < 7; ++i) {
        const double hx = i * 122.0 - 20 + (stage * 17) % 40;
        const double top = 26 + ((i * 37 + stage * 11) % 22);
        const Box house{hx, top, 110, h - top};
        const Colour c = calm(i % 2 ? r.houseA : r.houseB);
        cairo_rectangle(cr, house.x, house.y, house.w, house.h);
        shaded(cr, c, house, 2);
        for (int k = 0; k < 3; ++k) {
            const Box win{house.x + 12 + k * 33, house.y + 12, 22, 20};
            roundedRect(cr, win, 3);
            flat(cr, calm(lighter(r.sky, 0.2)), 1.5);
        }
    }
    cairo_rectangle(cr, 0, h - 18, w, 18);
    flat(cr, calm(hex(0xc9c2b6)), 0);
    cairo_move_to(cr, 0, h - 18);
    cairo_line_to(cr, w, h - 18);
    outline(cr, 2);
}

// Wallpaper for the piers between the windows: design 2 has stripes in
// two tones of the wall colour, design 3 a trellis of small diamonds.
void wallpaper(cairo_t* cr, const Room& r, int design, double w) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    if (design == 2) {
        setColour(cr, calm(darker(r.wall, 0.08)));
        for (double x = 0; x < w; x += 18)
            cairo_rectangle(cr, x, 0, 8, kWallHeight);
        cairo_fill(cr);
    } else if (design == 3) {
        setColour(cr, calm(withAlpha(palette::gold, 0.55)));
        for (double y = 22; y < kWallHeight; y += 16)
            for (double x = ((int(y) / 16) % 2) * 10; x < w; x += 20) {
                cairo_move_to(cr, x, y - 5);
                cairo_line_to(cr, x + 4, y);
                cairo_line_to(cr, x, y + 5);
                cairo_line_to(cr, x - 4, y);
                cairo_close_path(cr);
            }
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Curtains gathered at both sides of a window, with a valance on top.
void curtains(cairo_t* cr, const Box& win, Colour cloth, bool valance) {
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? win.x + win.w : win.x;
        const double dir = side ? -1 : 1;
        cairo_new_path(cr);
        cairo_move_to(cr, x0 - dir * 4, win.y - 2);
        cairo_line_to(cr, x0 + dir * 30, win.y - 2);
        cairo_curve_to(cr, x0 + dir * 22, win.y + 30, x0 + dir * 8, win.y + 44, x0 + dir * 16, win.y + win.h);
        cairo_line_to(cr, x0 - dir * 4, win.y + win.h);
        cairo_close_path(cr);
        shaded(cr, cloth, {std::min(x0 - dir * 4, x0 + dir * 30), win.y, 34, win.h}, 2);
        cairo_move_to(cr, x0 + dir * 10, win.y + 4);
        cairo_curve_to(cr, x0 + dir * 8, win.y + 30, x0 + dir * 4, win.y + 50, x0 + dir * 6, win.y + win.h - 4);
        detail(cr, 1.2);
    }
    if (!valance)
        return;
    cairo_new_path(cr);
    cairo_move_to(cr, win.x - 6, win.y - 4);
    cairo_line_to(cr, win.x + win.w + 6, win.y - 4);
    cairo_line_to(cr, win.x + win.w + 6, win.y + 8);
    const int waves = int(win.w / 28) + 1;
    for (int i = waves; i > 0; --i) {
        const double xa = win.x - 6 + (win.w + 12) * i / waves, xb = win.x - 6 + (win.w + 12) * (i - 1) / waves;
        cairo_curve_to(cr, xa - 4, win.y + 18, xb + 4, win.y + 18, xb, win.y + 8);
    }
    cairo_close_path(cr);
    shaded(cr, cloth, {win.x - 6, win.y - 4, win.w + 12, 20}, 2);
}

// A wall lamp on a pier: a brass arm and a glowing shade.
void sconce(cairo_t* cr, double cx, double y) {
    glow(cr, cx, y + 6, 14, withAlpha(palette::cheese, 0.45));
    roundedRect(cr, {cx - 2, y + 8, 4, 12}, 1.5);
    flat(cr, palette::gold, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 8, y + 10);
    cairo_line_to(cr, cx - 5, y);
    cairo_line_to(cr, cx + 5, y);
    cairo_line_to(cr, cx + 8, y + 10);
    cairo_close_path(cr);
    shaded(cr, palette::iceVanilla, {cx - 8, y, 16, 10}, 1.5);
}

// The HUD's signboards hung under the ceiling in the wall's corners: the
// left one holds the level name, the two timers (in the dark inset) and the
// trophy; the right one the money and the smiles meter. The HUD text reads
// on them rather than on the window glass.
void hudBoards(cairo_t* cr, double w) {
    const Box boards[] = {{4, -12, 156, 120}, {w - 226, -12, 224, 120}};
    for (const Box& b : boards) {
        roundedRect(cr, b, 12);
        shaded(cr, palette::woodDark, b);
        // Planks: two grain lines across the board.
        for (double y : {b.y + 40, b.y + 80}) {
            cairo_move_to(cr, b.x + 6, y);
            cairo_line_to(cr, b.x + b.w - 6, y);
        }
        detail(cr, 1.5);
    }
    // Dark insets: the two timers on the left, the smiles meter's row on
    // the right.
    for (const Box& inset : {Box{12, 46, 100, 56}, Box{w - 214, 66, 206, 42}}) {
        roundedRect(cr, inset, 8);
        flat(cr, darker(palette::panel, 0.3), 1.5);
    }
}

// The back wall: the stage's colour above a wooden wainscot, big windows
// onto the street, a doorway, and an awning edge along the top. Design 2
// adds striped paper, light curtains and lamps on the piers; design 3 a
// gold trellis paper, gilt window frames with drapes, and a wooden cornice
// with lamps instead of the awning.
void wall(Picture& p, const Room& r, int design) {
    cairo_t* cr = p.cr();
    const double w = p.width();
    // The wall with the windows cut out (even-odd fill).
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, kWallHeight);
    for (const Box& win : kWindows) {
        cairo_new_sub_path(cr);
        cairo_rectangle(cr, win.x, win.y, win.w, win.h);
    }
    const Colour paper = design == 3 ? lighter(r.awning, 0.55) : r.wall;
    verticalGradient(cr, {0, 0, w, kWallHeight}, calm(lighter(paper, 0.15)), calm(paper));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, kWallHeight);
    for (const Box& win : kWindows) {
        cairo_new_sub_path(cr);
        cairo_rectangle(cr, win.x, win.y, win.w, win.h);
    }
    wallpaper(cr, r, design, w);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Window frames and their crossbars.
    for (const Box& win : kWindows) {
        cairo_rectangle(cr, win.x, win.y, win.w, win.h);
        if (design == 1) {
            outline(cr, 5);
        } else {
            setColour(cr, design == 3 ? palette::gold : palette::white);
            cairo_set_line_width(cr, 7);
            cairo_stroke_preserve(cr);
            outline(cr, 2);
        }
        cairo_move_to(cr, win.cx(), win.y);
        cairo_line_to(cr, win.cx(), win.y + win.h);
        outline(cr, 3);
        cairo_rectangle(cr, win.x - 4, win.y + win.h, win.w + 8, 7);
        shaded(cr, calm(r.trim), {win.x - 4, win.y + win.h, win.w + 8, 7}, 2);
        cairo_move_to(cr, win.x + 10, win.y + win.h - 10);
        cairo_line_to(cr, win.x + 34, win.y + 8);
        setColour(cr, withAlpha(palette::white, 0.35));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    if (design >= 2)
        for (const Box& win : kWindows)
            curtains(cr, win, calm(design == 3 ? r.awning : lighter(r.tileB, 0.2)), design == 3);
    // The doorway (the door itself stands in it).
    const Box door{kDoorX, 36, kDoorW, kWallHeight - 36};
    roundedRect(cr, door, 8);
    shaded(cr, calm(darker(r.trim, 0.1)), door);
    roundedRect(cr, {door.x + 8, door.y + 8, door.w - 16, 40}, 6);
    flat(cr, calm(lighter(r.sky, 0.3)), 2);
    // Wainscot and skirting along the bottom.
    const Box wainscot{0, kWallHeight - 16, w, 16};
    cairo_rectangle(cr, wainscot.x - 3, wainscot.y, wainscot.w + 6, wainscot.h);
    shaded(cr, calm(r.trim), wainscot, 2);
    // Lamps on the piers between the windows and beside the door.
    if (design >= 2)
        for (double cx : {218.0, 450.0, 566.0})
            sconce(cr, cx, 40);
    if (design == 3) {
        // A wooden cornice with a gold bead instead of the awning.
        cairo_rectangle(cr, -2, -2, w + 4, 14);
        shaded(cr, calm(r.trim), {0, 0, w, 14}, 2);
        cairo_move_to(cr, 0, 9);
        cairo_line_to(cr, w, 9);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        hudBoards(cr, w);
        return;
    }
    // The awning's scalloped edge along the ceiling.
    const Colour stripe = design == 2 ? calm(r.tileB) : palette::paper;
    for (int i = 0; i * 40 < w; ++i) {
        const double x0 = i * 40.0;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + 40, 0);
        cairo_line_to(cr, x0 + 40, 8);
        cairo_curve_to(cr, x0 + 30, 18, x0 + 10, 18, x0, 8);
        cairo_close_path(cr);
        flat(cr, i % 2 ? (design == 2 ? stripe : palette::paper) : calm(r.awning), 2);
    }
    hudBoards(cr, w);
}

// Where a board line starting at i x 50 on the wall runs at depth y.
double boardX(int i, double y, double h) {
    return 400 + (i * 50.0 - 400) * (0.55 + 0.85 * y / h);
}

double rowY(int row) {
    return row * row * 3.4 + row * 8.0;
}

// Design 2: polished tiles in a checkerboard of two tones of the wall
// colour (unlike the kitchen's tiles), following the boards' perspective,
// with a shine across them.
void tiledFloor(Picture& p, const Room& r) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, calm(lighter(r.wall, 0.45)));
    cairo_fill(cr);
    for (int row = 0; rowY(row) < h; ++row) {
        const double y0 = rowY(row), y1 = std::min(rowY(row + 1), h);
        for (int i = -6; i <= 22; ++i) {
            if ((i + row) % 2 == 0)
                continue;
            cairo_move_to(cr, boardX(i, y0, h), y0);
            cairo_line_to(cr, boardX(i + 1, y0, h), y0);
            cairo_line_to(cr, boardX(i + 1, y1, h), y1);
            cairo_line_to(cr, boardX(i, y1, h), y1);
            cairo_close_path(cr);
        }
    }
    setColour(cr, calm(darker(r.wall, 0.22)));
    cairo_fill(cr);
    for (int i = -6; i <= 22; ++i) {
        cairo_move_to(cr, boardX(i, 0, h), 0);
        cairo_line_to(cr, boardX(i, h, h), h);
    }
    for (int row = 1; rowY(row) < h; ++row) {
        cairo_move_to(cr, 0, rowY(row));
        cairo_line_to(cr, w, rowY(row));
    }
    detail(cr, 1.0);
    // The polish: soft light bands from the windows.
    for (double x : {100.0, 340.0, 680.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 90, 0);
        cairo_line_to(cr, x + 30, 140);
        cairo_line_to(cr, x - 60, 140);
        cairo_close_path(cr);
        setColour(cr, withAlpha(palette::white, 0.18));
        cairo_fill(cr);
    }
}

// Design 3: the wooden floor waxed darker, with a long patterned rug under
// the dining tables.
void ruggedFloor(Picture& p, const Room& r) {
    cairo_t* cr = p.cr();
    const double h = p.height();
    const Box rug{40, 34, 720, 98};
    roundedRect(cr, rug, 10);
    shaded(cr, calm(darker(r.awning, 0.1)), rug, 2.5);
    const Box inner{rug.x + 10, rug.y + 8, rug.w - 20, rug.h - 16};
    roundedRect(cr, inner, 6);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A row of medallions along the rug.
    for (int i = 0; i < 9; ++i) {
        const double cx = inner.x + 40 + i * (inner.w - 80) / 8.0, cy = inner.cy();
        cairo_move_to(cr, cx, cy - 14);
        cairo_line_to(cr, cx + 18, cy);
        cairo_line_to(cr, cx, cy + 14);
        cairo_line_to(cr, cx - 18, cy);
        cairo_close_path(cr);
        flat(cr, calm(lighter(r.awning, 0.45)), 1.2);
        ellipse(cr, cx, cy, 4, 4);
        flat(cr, palette::gold, 1.0);
    }
    // Fringes at both ends.
    for (double y = rug.y + 6; y < rug.y + rug.h - 4; y += 6)
        for (double x : {rug.x - 6, rug.x + rug.w}) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 6, y);
        }
    setColour(cr, palette::paper);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    (void)h;
}

// The customers' floor: wooden boards running into the room, seen a little
// from above, from the wall down to the front of the screen.
void customersFloor(Picture& p, const Room& r, int design) {
    if (design == 2) {
        tiledFloor(p, r);
        return;
    }
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Room waxed = [&] {
        Room darkerRoom = r;
        darkerRoom.floor = darker(saturate(r.floor, 1.2), 0.12);
        return darkerRoom;
    }();
    const Room& wood = design == 3 ? waxed : r;
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, {0, 0, w, h}, calm(lighter(wood.floor, 0.12)), calm(darker(wood.floor, 0.08)));
    for (int i = -6; i <= 22; ++i) {
        cairo_move_to(cr, 400 + (i * 50.0 - 400) * 0.55, 0);
        cairo_line_to(cr, 400 + (i * 50.0 - 400) * 1.4, h);
        detail(cr, 1.2);
    }
    for (int row = 1; row < 12; ++row) {
        const double y = row * row * 3.4 + row * 8.0;
        if (y >= h)
            break;
        for (int i = 0; i < 16; ++i) {
            const double x = i * 56.0 + (row % 2) * 28.0;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 20, y);
            detail(cr, 1.0);
        }
    }
    if (design == 3)
        ruggedFloor(p, r);
}

// The edge between the customers' floor and the kitchen, left to right:
// the two work columns reach up to screen y 230, the counter's band to 340
// (picture y 0 is screen y 216).
void kitchenEdge(cairo_t* cr, double width) {
    cairo_move_to(cr, 0, 14);
    cairo_line_to(cr, 140, 14);
    cairo_line_to(cr, 140, 124);
    cairo_line_to(cr, 660, 124);
    cairo_line_to(cr, 660, 14);
    cairo_line_to(cr, width, 14);
}

// The kitchen floor: tiles in the stage's two colours under the left and
// right work columns and behind the counter; the rest stays clear so that
// the customers' floor shows.
void staffFloor(Picture& p, const Room& r) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    kitchenEdge(cr, w);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColour(cr, calm(r.tileA));
    cairo_fill(cr);
    constexpr double tile = 32;
    for (int ty = 0; ty * tile < h; ++ty)
        for (int tx = 0; tx * tile < w; ++tx)
            if ((tx + ty) % 2) {
                cairo_rectangle(cr, tx * tile, 14 + ty * tile, tile, tile);
                setColour(cr, calm(r.tileB));
                cairo_fill(cr);
            }
    cairo_restore(cr);
    kitchenEdge(cr, w);
    outline(cr, 3);
}

// The entrance door's cels: the door swinging open on its left hinge in
// five steps, the street's light showing through the widening gap.
constexpr int kDoorFrames = 5;
constexpr double kDoorOpening[kDoorFrames] = {0.0, 0.62, 1.05, 1.36, 1.52};

// One door leaf of w x h at the origin, in the look of a design.
void doorLeaf(cairo_t* cr, const Room& r, int design, double w, double h) {
    const Colour wood = design == 1 ? calm(darker(r.trim, 0.05)) : design == 2 ? calm(r.awning) : darker(r.trim, 0.3);
    roundedRect(cr, {0, 0, w, h}, 3);
    shaded(cr, wood, {0, 0, w, h}, 2);
    if (design == 1) {
        ellipse(cr, w / 2, 16, 11, 10);
        flat(cr, calm(lighter(r.sky, 0.3)), 2);
        shine(cr, {w / 2 - 6, 9, 4, 8});
        roundedRect(cr, {8, 32, w - 16, h - 38}, 3);
        detail(cr, 1.4);
    } else if (design == 2) {
        for (int pane = 0; pane < 2; ++pane) {
            const Box glass{6 + pane * (w - 12) / 2, 6, (w - 12) / 2 - 2, 24};
            roundedRect(cr, glass, 2);
            flat(cr, calm(lighter(r.sky, 0.3)), 1.5);
            shine(cr, {glass.x + 3, glass.y + 3, 3, 10});
        }
        roundedRect(cr, {6, h - 16, w - 12, 10}, 2);
        flat(cr, palette::white, 1.5);
    } else {
        // An arched pane of coloured glass with gold leading.
        cairo_new_path(cr);
        cairo_move_to(cr, 7, 30);
        cairo_line_to(cr, 7, 18);
        cairo_curve_to(cr, 7, 2, w - 7, 2, w - 7, 18);
        cairo_line_to(cr, w - 7, 30);
        cairo_close_path(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        const Colour panes[] = {palette::iceBlue, palette::cheese, palette::icePink, palette::lettuce};
        for (int k = 0; k < 4; ++k) {
            cairo_rectangle(cr, 7 + k * (w - 14) / 4, 0, (w - 14) / 4 + 1, 30);
            setColour(cr, calm(panes[k]));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        roundedRect(cr, {6, h - 14, w - 12, 9}, 2);
        flat(cr, palette::gold, 1.5);
    }
    ellipse(cr, w - 9, h * 0.55, 3, 3);
    flat(cr, palette::gold, 1.2);
}

// The door picture of a walls design: five cels in a row. The second
// design's cel is larger by its white casing around the same doorway.
void door(Picture& p, const Room& r, int design) {
    cairo_t* cr = p.cr();
    const double cellW = p.width() / kDoorFrames, cellH = p.height();
    const double inset = design == 2 ? 4 : 0;
    const Box way{inset + 1, inset, cellW - 2 * inset - 2, cellH - inset};
    for (int f = 0; f < kDoorFrames; ++f) {
        cairo_save(cr);
        cairo_translate(cr, f * cellW, 0);
        if (design == 2) {
            // The casing: white posts and a lintel with a keystone.
            cairo_rectangle(cr, 0, 0, cellW, cellH + 3);
            shaded(cr, palette::white, {0, 0, cellW, cellH}, 2);
            cairo_move_to(cr, cellW / 2 - 7, 0);
            cairo_line_to(cr, cellW / 2 + 7, 0);
            cairo_line_to(cr, cellW / 2 + 5, 7);
            cairo_line_to(cr, cellW / 2 - 5, 7);
            cairo_close_path(cr);
            flat(cr, calm(r.awning), 1.5);
        }
        // The gap: the street's light beyond the doorway.
        cairo_rectangle(cr, way.x, way.y, way.w, way.h);
        verticalGradient(cr, way, calm(lighter(r.sky, 0.4)), calm(hex(0xc9c2b6)));
        cairo_rectangle(cr, way.x, way.y, way.w, way.h);
        outline(cr, 2);
        // The leaf, narrowed by its turn on the hinge.
        const double turn = std::cos(kDoorOpening[f]);
        cairo_translate(cr, way.x, way.y);
        cairo_scale(cr, turn, 1.0);
        doorLeaf(cr, r, design, way.w, way.h);
        cairo_restore(cr);
    }
}

Task roomTask(int stage, const std::string& file, int width, int height, int design,
              void (*draw)(Picture&, const Room&, int)) {
    return {"stage_" + std::to_string(stage) + "/" + file, 1, [=](Output& out) {
                Picture p(width, height);
                draw(p, kRooms[stage - 1], design);
                return p.save(out, "stage_" + std::to_string(stage) + "/" + file + ".png");
            }};
}

void staffFloorOf(Picture& p, const Room& r, int) {
    staffFloor(p, r);
}

} // namespace

Recipe stageRoomRecipe() {
    Recipe r;
    r.name = "stage rooms";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks;
        for (int stage = 1; stage <= 8; ++stage) {
            tasks.push_back({"stage_" + std::to_string(stage) + "/outside_street", 1, [stage](Output& out) {
                                 Picture p(800, 104);
                                 street(p, kRooms[stage - 1], stage);
                                 return p.save(out, "stage_" + std::to_string(stage) + "/outside_street.png");
                             }});
            for (int design = 1; design <= 3; ++design) {
                const std::string d = std::to_string(design);
                tasks.push_back(roomTask(stage, "walls_" + d, 802, 136, design, wall));
                tasks.push_back(roomTask(stage, "client_floor_" + d, 800, 504, design, customersFloor));
                const bool cased = design == 2;
                tasks.push_back(roomTask(stage, design == 1 ? "door" : "door_" + d, (cased ? 88 : 80) * kDoorFrames,
                                         cased ? 62 : 58, design, door));
            }
            tasks.push_back(roomTask(stage, "staff_floor", 800, 384, 1, staffFloorOf));
        }
        return tasks;
    };
    return r;
}

} // namespace contentgen
