// The restaurant's room for each of the eight stages: the street seen
// through the windows, the back wall, the customers' floor, the kitchen
// floor and the entrance door. One room drawn from a few choices per
// stage, so the stages differ by their colours and street while the floor
// plan stays the same. The walls, the floor and the door come plain and in
// two bought designs, each design clearly finer than the plain room.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/Props.h"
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
    int stage = 1; // 1-8: picks the view, the wall surface, the floor and the keepsakes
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
    // Stage 7's harbour blue awning and white siding set it apart from
    // stage 1's red awning over plaster.
    {hex(0xd8e6f4), palette::woodWarm, hex(0x8e5a34), hex(0xeef2f6), hex(0xb6c4dc), hex(0xc4e4f4), hex(0xe8b87a),
     hex(0xb6d09a), hex(0x44679a)},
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

// --- the view through the windows: each café stands somewhere else ---

void cloudRow(cairo_t* cr, int stage, double w) {
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, 70 + i * 220 + stage * 13 % 60, 18 + 6 * std::sin(i * 1.7 + stage), 46, 11);
        flat(cr, withAlpha(palette::white, 0.8), 0);
    }
    (void)w;
}

void pavement(cairo_t* cr, double w, double h, Colour c) {
    cairo_rectangle(cr, 0, h - 18, w, 18);
    flat(cr, calm(c), 0);
    cairo_move_to(cr, 0, h - 18);
    cairo_line_to(cr, w, h - 18);
    outline(cr, 2);
}

// The avenue's fountain, its foot at (cx, foot): a stone basin of water,
// a column carrying a smaller bowl, and jets arcing down from its top.
void fountain(cairo_t* cr, double cx, double foot) {
    const Colour stone = calm(hex(0xd9d2c4)), water = calm(hex(0x7cc0e8));
    const Box basin{cx - 66, foot - 24, 132, 24};
    roundedRect(cr, basin, 6);
    shaded(cr, stone, basin, 2);
    ellipse(cr, cx, basin.y + 2, 62, 6);
    flat(cr, water, 1.5);
    const Box column{cx - 6, foot - 56, 12, 34};
    roundedRect(cr, column, 3);
    shaded(cr, stone, column, 2);
    cairo_move_to(cr, cx - 24, foot - 58);
    cairo_curve_to(cr, cx - 20, foot - 48, cx + 20, foot - 48, cx + 24, foot - 58);
    cairo_close_path(cr);
    shaded(cr, stone, {cx - 24, foot - 58, 48, 10}, 2);
    ellipse(cr, cx, foot - 58, 24, 4);
    flat(cr, water, 1.5);
    // The jets: from the spout over the top bowl down into the basin.
    for (int side : {-1, 1})
        for (int k = 0; k < 2; ++k) {
            const double reach = 30 + k * 18;
            cairo_move_to(cr, cx, foot - 70);
            cairo_curve_to(cr, cx + side * reach * 0.4, foot - 84, cx + side * reach, foot - 70,
                           cx + side * (reach + 6), foot - 24);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 3);
            setColour(cr, withAlpha(palette::white, 0.85));
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 1.5);
            setColour(cr, water);
            cairo_stroke(cr);
        }
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, cx - 40 + i * 20, basin.y + 2, 5, 1.5);
        flat(cr, withAlpha(palette::white, 0.7), 0);
    }
}

// A row of town houses across the street, their windows lit when it is
// evening.
void townHouses(cairo_t* cr, const Room& r, int stage, double h, bool evening) {
    for (int i = 0; i < 7; ++i) {
        const double hx = i * 122.0 - 20 + (stage * 17) % 40;
        const double top = 26 + ((i * 37 + stage * 11) % 22);
        const Box house{hx, top, 110, h - top};
        const Colour c = calm(i % 2 ? r.houseA : r.houseB);
        cairo_rectangle(cr, house.x, house.y, house.w, house.h);
        shaded(cr, evening ? darker(c, 0.35) : c, house, 2);
        for (int k = 0; k < 3; ++k) {
            const Box win{house.x + 12 + k * 33, house.y + 12, 22, 20};
            roundedRect(cr, win, 3);
            flat(cr, evening ? ((i + k) % 3 ? palette::cheese : darker(c, 0.5)) : calm(lighter(r.sky, 0.2)), 1.5);
        }
    }
}

void roundTree(cairo_t* cr, double x, double ground, double size, Colour leaf) {
    roundedRect(cr, {x - size * 0.08, ground - size * 0.6, size * 0.16, size * 0.6}, 2);
    shaded(cr, calm(palette::woodDark), {x - 4, ground - size * 0.6, 8, size * 0.6}, 1.5);
    for (int k = 0; k < 3; ++k) {
        ellipse(cr, x + (k - 1) * size * 0.28, ground - size * (0.8 + (k == 1) * 0.22), size * 0.34, size * 0.3);
        shaded(cr, calm(leaf), {x - size * 0.6, ground - size * 1.3, size * 1.2, size * 0.8}, 2);
    }
}

void reeds(cairo_t* cr, double x, double ground, double height) {
    for (int k = 0; k < 5; ++k) {
        const double bx = x + k * 5, lean = (k - 2) * 2.5;
        cairo_move_to(cr, bx, ground);
        cairo_curve_to(cr, bx, ground - height * 0.5, bx + lean, ground - height * 0.8, bx + lean * 1.5,
                       ground - height * (0.8 + 0.05 * (k % 3)));
        setColour(cr, calm(darker(palette::lettuce, 0.25)));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        if (k % 2 == 0) {
            ellipse(cr, bx + lean * 1.5, ground - height * (0.8 + 0.05 * (k % 3)), 2.5, 6);
            flat(cr, calm(palette::woodDark), 1);
        }
    }
}

void boat(cairo_t* cr, double x, double water, double size, Colour hull, Colour sail) {
    cairo_move_to(cr, x - size * 0.5, water - size * 0.18);
    cairo_line_to(cr, x + size * 0.5, water - size * 0.18);
    cairo_line_to(cr, x + size * 0.36, water);
    cairo_line_to(cr, x - size * 0.36, water);
    cairo_close_path(cr);
    shaded(cr, calm(hull), {x - size / 2, water - size * 0.18, size, size * 0.18}, 1.5);
    cairo_move_to(cr, x, water - size * 0.2);
    cairo_line_to(cr, x, water - size * 0.95);
    cairo_line_to(cr, x + size * 0.4, water - size * 0.25);
    cairo_close_path(cr);
    shaded(cr, calm(sail), {x, water - size * 0.95, size * 0.4, size * 0.7}, 1.5);
}

void waterBand(cairo_t* cr, double y, double w, double h, Colour water) {
    cairo_rectangle(cr, 0, y, w, h - y);
    verticalGradient(cr, {0, y, w, h - y}, calm(lighter(water, 0.2)), calm(water));
    for (int i = 0; i < 14; ++i) {
        const double x = i * 61.0 + (i % 3) * 11, wy = y + 8 + (i % 4) * 6;
        cairo_move_to(cr, x, wy);
        cairo_curve_to(cr, x + 6, wy - 3, x + 12, wy + 3, x + 18, wy);
        setColour(cr, withAlpha(palette::white, 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// What the windows of each café look out on: a town street, the marsh
// shore, a park, the harbour, the market square, the hill farms, a town
// evening and the grand avenue.
void street(Picture& p, const Room& r, int stage) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const int view = stage - 1;
    const bool evening = view == 6;
    cairo_rectangle(cr, 0, 0, w, h);
    if (evening)
        verticalGradient(cr, {0, 0, w, h}, calm(hex(0x8a7bc4)), calm(hex(0xf4a86a)));
    else
        verticalGradient(cr, {0, 0, w, h}, calm(lighter(r.sky, 0.35)), calm(r.sky));
    if (!evening)
        cloudRow(cr, stage, w);
    switch (view) {
    case 1: // the marsh shore: far woods, open water, reeds and a boardwalk
        for (int i = 0; i < 12; ++i) {
            ellipse(cr, i * 72.0 + 20, 46, 48, 18);
            flat(cr, calm(darker(palette::lettuce, 0.35)), 0);
        }
        waterBand(cr, 50, w, h, hex(0x6fb3c9));
        for (int i = 0; i < 9; ++i)
            reeds(cr, i * 94.0 + 10, h - 14, 34 + (i % 3) * 8);
        boat(cr, 520, 72, 40, palette::woodWarm, palette::paper);
        cairo_rectangle(cr, 0, h - 14, w, 14);
        shaded(cr, calm(palette::woodWarm), {0, h - 14, w, 14}, 2);
        for (double x = 30; x < w; x += 60) {
            cairo_move_to(cr, x, h - 14);
            cairo_line_to(cr, x, h);
        }
        detail(cr, 1.2);
        break;
    case 2: // the park: lawn, round trees, a path and a bench
        cairo_rectangle(cr, 0, 54, w, h - 54);
        flat(cr, calm(hex(0x9ccf6e)), 0);
        for (int i = 0; i < 8; ++i)
            roundTree(cr, i * 108.0 + 40, 66 + (i % 2) * 6, 56 + (i % 3) * 8,
                      i % 2 ? palette::lettuce : darker(palette::lettuce, 0.15));
        for (double x : {150.0, 470.0}) {
            roundedRect(cr, {x, 70, 50, 6}, 2);
            shaded(cr, calm(palette::woodWarm), {x, 70, 50, 6}, 1.5);
            roundedRect(cr, {x, 62, 50, 5}, 2);
            shaded(cr, calm(palette::woodWarm), {x, 62, 50, 5}, 1.5);
        }
        pavement(cr, w, h, hex(0xe3cf9f));
        break;
    case 3: // the harbour: sea to the horizon, sails and a quay
        waterBand(cr, 40, w, h, hex(0x4f9ac4));
        boat(cr, 120, 70, 54, palette::tomato, palette::paper);
        boat(cr, 390, 58, 36, palette::uniformBlue, palette::cheese);
        boat(cr, 660, 76, 60, palette::paper, palette::tomato);
        for (double x : {240.0, 560.0}) {
            cairo_move_to(cr, x, 22);
            cairo_curve_to(cr, x + 5, 17, x + 9, 17, x + 12, 22);
            cairo_curve_to(cr, x + 15, 17, x + 19, 17, x + 24, 22);
            outline(cr, 1.8);
        }
        pavement(cr, w, h, hex(0xb9b2a6));
        for (double x = 40; x < w; x += 160) {
            roundedRect(cr, {x, h - 28, 12, 14}, 4);
            shaded(cr, calm(hex(0x5a5f6a)), {x, h - 28, 12, 14}, 1.5);
        }
        break;
    case 4: // the market square: stalls under striped awnings
        townHouses(cr, r, stage, h, false);
        for (int i = 0; i < 5; ++i) {
            const double x = 20 + i * 160.0;
            const Colour c = i % 2 ? palette::apronGreen : palette::tomato;
            cairo_rectangle(cr, x, 62, 120, 24);
            shaded(cr, calm(palette::woodWarm), {x, 62, 120, 24}, 2);
            for (int k = 0; k < 6; ++k) {
                cairo_rectangle(cr, x - 6 + k * 22, 44, 22, 14);
                flat(cr, k % 2 ? palette::paper : calm(c), 1.5);
            }
            for (int k = 0; k < 6; ++k) {
                ellipse(cr, x + 14 + k * 18, 62, 7, 6);
                flat(cr, k % 3 == 0 ? palette::tomato : k % 3 == 1 ? palette::juice : palette::lettuce, 1.2);
            }
        }
        pavement(cr, w, h, hex(0xd8c7a8));
        break;
    case 5: // the hill farms: rolling fields and a windmill
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 0, 50 + i * 16);
            for (int k = 0; k <= 8; ++k)
                cairo_line_to(cr, k * 100.0, 50 + i * 16 + 10 * std::sin(k * 1.3 + i * 2));
            cairo_line_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            flat(cr, calm(i == 0 ? hex(0x9ccf6e) : i == 1 ? palette::cheese : hex(0x7fb85a)), 1.5);
        }
        cairo_move_to(cr, 600, 70);
        cairo_line_to(cr, 612, 24);
        cairo_line_to(cr, 628, 24);
        cairo_line_to(cr, 640, 70);
        cairo_close_path(cr);
        shaded(cr, calm(palette::paper), {600, 24, 40, 46}, 2);
        for (int k = 0; k < 4; ++k) {
            const double a = k * M_PI / 2 + 0.4;
            cairo_move_to(cr, 620, 28);
            cairo_line_to(cr, 620 + 30 * std::cos(a), 28 + 30 * std::sin(a));
            setColour(cr, palette::outline);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        for (double x : {120.0, 300.0})
            roundTree(cr, x, 80, 40, palette::lettuce);
        break;
    case 6: // evening in town: dusk, lit windows and street lamps
        townHouses(cr, r, stage, h, true);
        pavement(cr, w, h, hex(0x8c8494));
        for (double x = 90; x < w; x += 200) {
            cairo_rectangle(cr, x - 2, h - 58, 4, 42);
            flat(cr, hex(0x3b2a20), 0);
            glow(cr, x, h - 60, 16, withAlpha(palette::cheese, 0.7));
            ellipse(cr, x, h - 60, 6, 6);
            flat(cr, palette::cheese, 1.5);
        }
        break;
    case 7: // the grand avenue: tall stone fronts with columns, a fountain
        for (int i = 0; i < 5; ++i) {
            const Box front{i * 170.0 - 10, 8, 156, h};
            cairo_rectangle(cr, front.x, front.y, front.w, front.h);
            shaded(cr, calm(i % 2 ? hex(0xe8dcc4) : hex(0xd8cbb6)), front, 2);
            for (int k = 0; k < 4; ++k) {
                roundedRect(cr, {front.x + 14 + k * 38, 20, 12, 60}, 3);
                shaded(cr, calm(palette::paper), {front.x + 14 + k * 38, 20, 12, 60}, 1.5);
            }
            cairo_rectangle(cr, front.x, 14, front.w, 6);
            flat(cr, calm(palette::gold), 1.5);
        }
        pavement(cr, w, h, hex(0xcfc8bd));
        fountain(cr, 400, h - 8);
        break;
    default: // a town street: houses across the road
        townHouses(cr, r, stage, h, false);
        pavement(cr, w, h, hex(0xc9c2b6));
        break;
    }
}

// The wall of each café in its plain design: stage 1 plain plaster, then
// brick, wood panelling, stone blocks, dotted paper, reed slats, siding
// boards and a gilt damask, over the stage's colour. Clips to the current
// path (the wall without its windows).
void wallSurface(cairo_t* cr, const Room& r, int stage, double w) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    const Colour line = withAlpha(palette::outline, 0.28);
    const Colour tone = calm(darker(r.wall, 0.07));
    switch (stage - 1) {
    case 1: // brick courses
        for (int row = 0; row * 12 < kWallHeight; ++row)
            for (double x = (row % 2) * 14 - 14; x < w; x += 28) {
                cairo_rectangle(cr, x + 1, row * 12.0 + 1, 26, 10);
                setColour(cr, (row + int(x / 28)) % 3 ? tone : calm(darker(r.wall, 0.12)));
                cairo_fill(cr);
            }
        break;
    case 2: // vertical boards
        for (double x = 0; x < w; x += 22) {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, kWallHeight);
        }
        setColour(cr, line);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 3: // big stone blocks
        for (int row = 0; row * 26 < kWallHeight; ++row)
            for (double x = (row % 2) * 30 - 30; x < w; x += 60) {
                roundedRect(cr, {x + 2, row * 26.0 + 2, 56, 22}, 5);
                setColour(cr, (row + int(x / 60)) % 2 ? tone : calm(lighter(r.wall, 0.06)));
                cairo_fill_preserve(cr);
                setColour(cr, line);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
        break;
    case 4: // dotted paper
        for (double y = 10; y < kWallHeight; y += 16)
            for (double x = (int(y) / 16 % 2) * 9; x < w; x += 18) {
                ellipse(cr, x, y, 3, 3);
                setColour(cr, calm(withAlpha(r.awning, 0.35)));
                cairo_fill(cr);
            }
        break;
    case 5: // reed slats in pairs
        for (double x = 0; x < w; x += 12) {
            cairo_rectangle(cr, x, 0, 5, kWallHeight);
            setColour(cr, tone);
            cairo_fill(cr);
        }
        for (double y = 40; y < kWallHeight; y += 44) {
            cairo_rectangle(cr, 0, y, w, 4);
            setColour(cr, calm(palette::woodWarm));
            cairo_fill(cr);
        }
        break;
    case 6: // horizontal siding: each board lit along its top, shaded under its lap
        for (double y = 12; y < kWallHeight; y += 14) {
            cairo_rectangle(cr, 0, y - 10, w, 3);
            setColour(cr, withAlpha(palette::white, 0.45));
            cairo_fill(cr);
            cairo_rectangle(cr, 0, y, w, 4);
            setColour(cr, calm(darker(r.wall, 0.16)));
            cairo_fill(cr);
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
            setColour(cr, line);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        break;
    case 7: // gilt damask: small lozenges and dots
        for (double y = 14; y < kWallHeight; y += 22)
            for (double x = (int(y) / 22 % 2) * 14; x < w; x += 28) {
                cairo_move_to(cr, x, y - 7);
                cairo_curve_to(cr, x + 6, y - 3, x + 6, y + 3, x, y + 7);
                cairo_curve_to(cr, x - 6, y + 3, x - 6, y - 3, x, y - 7);
                setColour(cr, calm(withAlpha(palette::gold, 0.45)));
                cairo_fill(cr);
            }
        break;
    default:
        break;
    }
    cairo_restore(cr);
}

// One keepsake hung on each pier of the wall, the café's own: a framed
// picture, a life ring, a clock, an anchor, a string of peppers, a wheat
// sheaf, a star poster and a gilt mirror.
void pierKeepsake(cairo_t* cr, int stage, double cx, double y) {
    switch (stage - 1) {
    case 1: // life ring
        ellipse(cr, cx, y + 14, 12, 12);
        ellipse(cr, cx, y + 14, 6, 6);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        shaded(cr, palette::white, {cx - 12, y + 2, 24, 24}, 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        for (int k = 0; k < 4; ++k) {
            const double a = k * M_PI / 2 + M_PI / 4;
            cairo_arc(cr, cx, y + 14, 9, a - 0.3, a + 0.3);
            setColour(cr, palette::tomato);
            cairo_set_line_width(cr, 5.5);
            cairo_stroke(cr);
        }
        break;
    case 2: // round clock
        ellipse(cr, cx, y + 14, 12, 12);
        shaded(cr, palette::paper, {cx - 12, y + 2, 24, 24}, 2.5);
        cairo_move_to(cr, cx, y + 14);
        cairo_line_to(cr, cx, y + 6);
        cairo_move_to(cr, cx, y + 14);
        cairo_line_to(cr, cx + 6, y + 16);
        outline(cr, 2);
        break;
    case 3: // anchor
        cairo_move_to(cr, cx, y + 4);
        cairo_line_to(cr, cx, y + 28);
        cairo_move_to(cr, cx - 7, y + 10);
        cairo_line_to(cr, cx + 7, y + 10);
        cairo_move_to(cr, cx - 11, y + 20);
        cairo_curve_to(cr, cx - 9, y + 30, cx + 9, y + 30, cx + 11, y + 20);
        setColour(cr, palette::outline);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        setColour(cr, palette::metal);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        ellipse(cr, cx, y + 3, 3.5, 3.5);
        flat(cr, palette::metal, 1.5);
        break;
    case 4: // a string of peppers
        cairo_move_to(cr, cx, y);
        cairo_line_to(cr, cx, y + 30);
        outline(cr, 1.5);
        for (int k = 0; k < 4; ++k) {
            ellipse(cr, cx + (k % 2 ? 4 : -4), y + 6 + k * 7, 3.5, 5);
            shaded(cr, k % 2 ? palette::tomato : palette::juice, {cx - 8, y + k * 7, 16, 12}, 1.2);
        }
        break;
    case 5: // wheat sheaf
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, cx, y + 30);
            cairo_line_to(cr, cx + k * 4, y + 6);
            setColour(cr, calm(palette::bun));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            ellipse(cr, cx + k * 4, y + 6, 2.5, 5);
            flat(cr, palette::bun, 1);
        }
        roundedRect(cr, {cx - 5, y + 18, 10, 4}, 2);
        flat(cr, palette::tomato, 1.2);
        break;
    case 6: // a star poster
        roundedRect(cr, {cx - 11, y, 22, 30}, 2);
        shaded(cr, hex(0x5a4a8a), {cx - 11, y, 22, 30}, 2);
        star(cr, cx, y + 13, 7, 3);
        flat(cr, palette::cheese, 1);
        break;
    case 7: // gilt oval mirror
        ellipse(cr, cx, y + 15, 11, 15);
        shaded(cr, palette::gold, {cx - 11, y, 22, 30}, 2);
        ellipse(cr, cx, y + 15, 7, 11);
        flat(cr, calm(lighter(palette::sky, 0.3)), 1.2);
        shine(cr, {cx - 4, y + 8, 3, 10});
        break;
    default: // a small framed landscape
        roundedRect(cr, {cx - 12, y + 2, 24, 26}, 2);
        shaded(cr, palette::woodWarm, {cx - 12, y + 2, 24, 26}, 2);
        cairo_rectangle(cr, cx - 8, y + 6, 16, 18);
        flat(cr, calm(palette::sky), 0);
        cairo_move_to(cr, cx - 8, y + 24);
        cairo_line_to(cr, cx - 2, y + 14);
        cairo_line_to(cr, cx + 3, y + 19);
        cairo_line_to(cr, cx + 8, y + 12);
        cairo_line_to(cr, cx + 8, y + 24);
        cairo_close_path(cr);
        flat(cr, calm(palette::lettuce), 1);
        break;
    }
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

// The HUD's signboards under the ceiling, both clear of the customers'
// floor, which starts at y 96. The left one holds the level name and the two
// timers, each in a dark inset, with the cup beside the timers. The right
// one hangs lower on two ropes, below the corner where survival and relax
// lay their total panel and above the menu board that stands on the floor
// at x 560-600, and holds the cash by its coin and the smiles by a happy
// face, each in a dark inset. The HUD's light text reads on the insets (the
// game draws it at the layout's points in settings_ingame.xml).
constexpr double kHudBottom = 92, kRightBoardTop = 38, kRightBoardBottom = 76;

void hudBoard(cairo_t* cr, Box b) {
    roundedRect(cr, b, 12);
    shaded(cr, palette::woodDark, b);
    cairo_move_to(cr, b.x + 6, b.y + b.h / 2);
    cairo_line_to(cr, b.x + b.w - 6, b.y + b.h / 2);
    detail(cr, 1.5);
}

void hudInset(cairo_t* cr, Box b) {
    roundedRect(cr, b, 7);
    flat(cr, darker(palette::panel, 0.3), 1.5);
}

void hudBoards(cairo_t* cr, double w) {
    hudBoard(cr, {4, -12, 156, kHudBottom + 12});
    hudInset(cr, {12, 0, 140, 26});
    hudInset(cr, {12, 30, 92, 58});

    const Box right{w - 222, kRightBoardTop, 218, kRightBoardBottom - kRightBoardTop};
    for (double x : {right.x + 22, right.x + right.w - 22}) {
        cairo_move_to(cr, x, -2);
        cairo_line_to(cr, x, right.y + 6);
        outline(cr, 3);
    }
    hudBoard(cr, right);
    const Box cash{right.x + 6, right.y + 4, 92, 30}, smiles{right.x + 102, right.y + 4, 112, 30};
    hudInset(cr, cash);
    hudInset(cr, smiles);
    coin(cr, cash.x + 14, cash.cy(), 9);
    face(cr, smiles.x + 14, smiles.cy(), 9, palette::moodGood, Mood::Joy);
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
    if (design == 1)
        wallSurface(cr, r, r.stage, w);
    else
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
    for (double cx : {218.0, 450.0, 566.0})
        pierKeepsake(cr, r.stage, cx, 66);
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

// One cell of the floor's perspective grid: board column i, row row.
void floorCell(cairo_t* cr, double i0, double i1, int row, double h) {
    const double y0 = rowY(row), y1 = std::min(rowY(row + 1), h);
    cairo_move_to(cr, boardX(0, y0, h) + (boardX(1, y0, h) - boardX(0, y0, h)) * i0, y0);
    cairo_line_to(cr, boardX(0, y0, h) + (boardX(1, y0, h) - boardX(0, y0, h)) * i1, y0);
    cairo_line_to(cr, boardX(0, y1, h) + (boardX(1, y1, h) - boardX(0, y1, h)) * i1, y1);
    cairo_line_to(cr, boardX(0, y1, h) + (boardX(1, y1, h) - boardX(0, y1, h)) * i0, y1);
    cairo_close_path(cr);
}

// The plain floor of each café: stage 1 long planks, then a weathered
// boardwalk, a herringbone parquet, stone flags, terracotta checks, narrow
// pale strips, two-tone boards and veined marble.
void plainFloor(Picture& p, const Room& r, const Room& wood) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Colour base = calm(wood.floor);
    auto fillCells = [&](double width, auto colourOf, bool outlined) {
        for (int row = 0; rowY(row) < h; ++row)
            for (double i = -8; i <= 24; i += width) {
                floorCell(cr, i, i + width, row, h);
                setColour(cr, colourOf(int(std::floor(i / width)), row));
                if (outlined) {
                    cairo_fill_preserve(cr);
                    detail(cr, 1.0);
                } else {
                    cairo_fill(cr);
                }
            }
    };
    switch (r.stage - 1) {
    case 1: { // weathered boardwalk: wide grey boards, nail heads
        const Colour grey = calm(mix(wood.floor, hex(0x9a948a), 0.55));
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, grey);
        cairo_fill(cr);
        for (double i = -8; i <= 24; i += 1.5) {
            cairo_move_to(cr, boardX(0, 0, h) + (boardX(1, 0, h) - boardX(0, 0, h)) * i, 0);
            cairo_line_to(cr, boardX(0, h, h) + (boardX(1, h, h) - boardX(0, h, h)) * i, h);
            detail(cr, 1.6);
            for (int row = 1; rowY(row) < h; row += 3) {
                const double y = rowY(row), x = boardX(0, y, h) + (boardX(1, y, h) - boardX(0, y, h)) * (i + 0.2);
                ellipse(cr, x, y, 1.6, 1.2);
                setColour(cr, withAlpha(palette::outline, 0.5));
                cairo_fill(cr);
            }
        }
        break;
    }
    case 2: // herringbone parquet: each cell split on a slant that flips
        fillCells(
            1, [&](int, int) { return base; }, false);
        for (int row = 0; rowY(row) < h; ++row)
            for (int i = -8; i <= 24; ++i) {
                const double y0 = rowY(row), y1 = std::min(rowY(row + 1), h);
                const double a = boardX(i, (i + row) % 2 ? y0 : y1, h), b = boardX(i + 1, (i + row) % 2 ? y1 : y0, h);
                cairo_move_to(cr, a, (i + row) % 2 ? y0 : y1);
                cairo_line_to(cr, b, (i + row) % 2 ? y1 : y0);
                cairo_line_to(cr, boardX(i + 1, y0, h), y0);
                cairo_close_path(cr);
                setColour(cr, calm(darker(wood.floor, 0.07)));
                cairo_fill(cr);
                floorCell(cr, i, i + 1, row, h);
                detail(cr, 0.9);
            }
        break;
    case 3: // stone flags of two tones
        fillCells(
            2, [&](int i, int row) { return calm((i * 7 + row * 3) % 3 ? hex(0xcfc3ae) : hex(0xb9ad98)); }, true);
        break;
    case 4: // terracotta and cream checks
        fillCells(
            1,
            [&](int i, int row) {
                return calm((i + row) % 2 ? mix(hex(0xd98b5f), hex(0xf3e3c3), 0.3) : hex(0xf3e3c3));
            },
            true);
        break;
    case 5: // narrow pale strips
        fillCells(
            0.5, [&](int i, int row) { return calm(lighter(wood.floor, 0.2 + 0.08 * ((i * 5 + row) % 3))); }, true);
        break;
    case 6: // boards of two tones in turn
        fillCells(
            1, [&](int i, int) { return calm(i % 2 ? wood.floor : darker(wood.floor, 0.15)); }, false);
        for (int i = -8; i <= 24; ++i) {
            cairo_move_to(cr, boardX(i, 0, h), 0);
            cairo_line_to(cr, boardX(i, h, h), h);
        }
        detail(cr, 1.2);
        break;
    case 7: { // veined marble with a gold inlay band
        fillCells(
            2, [&](int i, int row) { return calm((i + row) % 2 ? hex(0xf2eee8) : hex(0xdcd6ce)); }, true);
        for (int k = 0; k < 14; ++k) {
            const double x = k * 61.0, y = 20 + (k * 37) % 300;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 20, y + 10, x + 30, y - 6, x + 56, y + 14);
            setColour(cr, withAlpha(hex(0x9a8f86), 0.5));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        cairo_rectangle(cr, 0, rowY(3), w, 5);
        flat(cr, palette::gold, 1.2);
        break;
    }
    default: // long planks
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
        break;
    }
}

// The customers' floor: the café's own floor running into the room, seen
// a little from above, from the wall down to the front of the screen.
void customersFloor(Picture& p, const Room& r, int design) {
    if (design == 2) {
        tiledFloor(p, r);
        return;
    }
    const Room waxed = [&] {
        Room darkerRoom = r;
        darkerRoom.floor = darker(saturate(r.floor, 1.2), 0.12);
        return darkerRoom;
    }();
    plainFloor(p, r, design == 3 ? waxed : r);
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

// The street seen through the open doorway: sky over the houses across
// the way in the stage's colours, a lit window, the pavement at their foot.
void streetThroughDoor(cairo_t* cr, const Room& r, Box way) {
    cairo_save(cr);
    cairo_rectangle(cr, way.x, way.y, way.w, way.h);
    cairo_clip(cr);
    verticalGradient(cr, way, calm(lighter(r.sky, 0.25)), calm(lighter(r.sky, 0.45)));
    cairo_paint(cr);
    const double ground = way.y + way.h * 0.8;
    const Box across{way.x - 6, way.y + way.h * 0.28, way.w * 0.7, ground - way.y - way.h * 0.28};
    cairo_rectangle(cr, across.x, across.y, across.w, across.h);
    shaded(cr, calm(r.houseA), across, 1.5);
    const Box next{across.x + across.w, way.y + way.h * 0.4, way.w * 0.5, ground - way.y - way.h * 0.4};
    cairo_rectangle(cr, next.x, next.y, next.w, next.h);
    shaded(cr, calm(r.houseB), next, 1.5);
    for (int i = 0; i < 2; ++i) {
        const Box window{across.x + 12 + i * 22, across.y + 10, 13, 17};
        roundedRect(cr, window, 2);
        flat(cr, calm(lighter(r.sky, 0.1)), 1.2);
    }
    cairo_rectangle(cr, next.x + 8, next.y + 10, 12, 14);
    flat(cr, calm(palette::iceVanilla), 1.2);
    cairo_rectangle(cr, way.x, ground, way.w, way.y + way.h - ground);
    verticalGradient(cr, {way.x, ground, way.w, way.y + way.h - ground}, calm(hex(0xd8cfc0)), calm(hex(0xb9ae9c)));
    cairo_move_to(cr, way.x, ground);
    cairo_line_to(cr, way.x + way.w, ground);
    outline(cr, 1.5);
    cairo_restore(cr);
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
        // The gap: the street beyond the doorway.
        streetThroughDoor(cr, r, way);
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
                Room room = kRooms[stage - 1];
                room.stage = stage;
                draw(p, room, design);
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
