// The restaurant's room for each of the eight stages: the street seen
// through the windows, the back wall, the customers' floor and the kitchen
// floor. One room drawn from a few choices per stage, so the stages differ
// by their colours and street while the floor plan stays the same.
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

// The back wall: the stage's colour above a wooden wainscot, big windows
// onto the street, a doorway, and an awning edge along the top.
void wall(Picture& p, const Room& r) {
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
    verticalGradient(cr, {0, 0, w, kWallHeight}, calm(lighter(r.wall, 0.15)), calm(r.wall));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Window frames and their crossbars.
    for (const Box& win : kWindows) {
        cairo_rectangle(cr, win.x, win.y, win.w, win.h);
        outline(cr, 5);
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
    // The awning's scalloped edge along the ceiling.
    for (int i = 0; i * 40 < w; ++i) {
        const double x0 = i * 40.0;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + 40, 0);
        cairo_line_to(cr, x0 + 40, 8);
        cairo_curve_to(cr, x0 + 30, 18, x0 + 10, 18, x0, 8);
        cairo_close_path(cr);
        flat(cr, calm(i % 2 ? palette::paper : r.awning), 2);
    }
}

// The customers' floor: wooden boards running into the room, seen a little
// from above, from the wall down to the front of the screen.
void customersFloor(Picture& p, const Room& r) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradient(cr, {0, 0, w, h}, calm(lighter(r.floor, 0.12)), calm(darker(r.floor, 0.08)));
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

Task roomTask(int stage, const char* file, int width, int height, void (*draw)(Picture&, const Room&)) {
    return {"stage_" + std::to_string(stage) + "/" + file, 1, [=](Output& out) {
                Picture p(width, height);
                draw(p, kRooms[stage - 1]);
                return p.save(out, "stage_" + std::to_string(stage) + "/" + file + ".png");
            }};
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
            tasks.push_back(roomTask(stage, "walls_1", 802, 136, wall));
            tasks.push_back(roomTask(stage, "client_floor_1", 800, 504, customersFloor));
            tasks.push_back(roomTask(stage, "staff_floor", 800, 384, staffFloor));
        }
        return tasks;
    };
    return r;
}

} // namespace contentgen
