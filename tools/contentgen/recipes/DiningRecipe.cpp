// The dining room's furniture: the customer tables and their chairs in
// three designs for each stage, the decorations standing on two tables, the
// pieces standing along the wall (a potted plant, a menu board, a coat
// stand), the plate in front of an eating customer and the tip coin lying
// on a table.
#include "art/Art.h"
#include "art/Dishes.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;

// What sets one stage's furniture apart: its wood, its cloth and the
// shape of its table tops.
struct Furniture {
    Colour wood, cloth, cushion, flower;
    bool square = false;
};

const Furniture kFurniture[8] = {
    {palette::woodWarm, palette::tomato, palette::tomato, palette::icePink},
    {palette::woodDark, palette::apronGreen, palette::apronGreen, palette::cheese, true},
    {palette::woodWarm, palette::uniformBlue, palette::uniformBlue, palette::tomato},
    {palette::woodDark, palette::cheese, palette::juice, palette::iceBlue, true},
    {hex(0xc98a55), palette::uniformViolet, palette::uniformViolet, palette::iceVanilla},
    {palette::woodDark, hex(0x4f9a9a), hex(0x4f9a9a), palette::tomato, true},
    {palette::woodWarm, palette::tomato, palette::juice, palette::icePink},
    {hex(0xa4683c), palette::gold, palette::gold, palette::uniformViolet, true},
};

// A table top centred at (cx, cy): an ellipse, or for a square table a
// rounded rectangle of the same extent.
void tableTop(cairo_t* cr, bool square, double cx, double cy, double rx, double ry) {
    if (square)
        roundedRect(cr, {cx - rx, cy - ry, 2 * rx, 2 * ry}, ry * 0.6);
    else
        ellipse(cr, cx, cy, rx, ry);
}

// A round or square table seen from the front and a little above, 64 x 50, its foot
// on the bottom edge. Design 1 is bare wood, 2 wears a checked cloth, 3 a
// white cloth with a gold hem.
void table(cairo_t* cr, const Furniture& f, int design) {
    const double cx = 32;
    floorShadow(cr, cx, 46, 20, 4);
    // The foot and the leg.
    ellipse(cr, cx, 46, 14, 3.5);
    shaded(cr, darker(f.wood, 0.15), {18, 42, 28, 8});
    roundedRect(cr, {cx - 4, 16, 8, 30}, 2);
    shaded(cr, darker(f.wood, 0.1), {cx - 4, 16, 8, 30});
    // The top: its edge, then its face.
    const Colour top = design == 3 ? palette::white : f.wood;
    tableTop(cr, f.square, cx, 16, 30, 10);
    shaded(cr, darker(top, design == 3 ? 0.08 : 0.2), {2, 6, 60, 20});
    tableTop(cr, f.square, cx, 13, 30, 9);
    shaded(cr, top, {2, 4, 60, 18});
    if (design == 2) {
        // Checks of the cloth on the table's face.
        cairo_save(cr);
        tableTop(cr, f.square, cx, 13, 28.5, 7.8);
        cairo_clip(cr);
        setColour(cr, withAlpha(f.cloth, 0.75));
        for (int i = 0; i < 8; ++i) {
            cairo_rectangle(cr, 2 + i * 8, 0, 4, 30);
            cairo_rectangle(cr, 0, 4 + i * 4, 64, 2);
        }
        cairo_fill(cr);
        cairo_restore(cr);
        tableTop(cr, f.square, cx, 13, 30, 9);
        outline(cr);
    }
    if (design == 3) {
        // The cloth's hem hangs over the edge.
        cairo_new_path(cr);
        cairo_move_to(cr, 3, 16);
        cairo_curve_to(cr, 10, 30, 54, 30, 61, 16);
        setColour(cr, palette::gold);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    if (design == 1) {
        cairo_new_path(cr);
        cairo_move_to(cr, 12, 11);
        cairo_curve_to(cr, 24, 8, 40, 8, 52, 11);
        detail(cr, 1.2);
    }
}

// A chair beside a table, 26 x 48. Side 1 stands left of the table with
// its back on the left; side 3 is its mirror image.
void chair(cairo_t* cr, const Furniture& f, int design, int side) {
    if (side == 3) {
        cairo_translate(cr, 26, 0);
        cairo_scale(cr, -1, 1);
    }
    floorShadow(cr, 13, 45, 11, 3);
    const Colour wood = design == 3 ? darker(f.wood, 0.25) : f.wood;
    // Legs, then the back post and the seat.
    for (double lx : {5.0, 20.0}) {
        roundedRect(cr, {lx - 2, 28, 4, 19}, 1.5);
        shaded(cr, darker(wood, 0.12), {lx - 2, 28, 4, 19});
    }
    roundedRect(cr, {2, 2, 7, 30}, 3);
    shaded(cr, wood, {2, 2, 7, 30});
    roundedRect(cr, {2, 25, 22, 7}, 3);
    shaded(cr, wood, {2, 25, 22, 7});
    if (design >= 2) {
        // A cushion on the seat and on the back.
        roundedRect(cr, {4, 21, 19, 6}, 3);
        shaded(cr, f.cushion, {4, 21, 19, 6}, kSmallOutline);
        roundedRect(cr, {3.5, 6, 4, 14}, 2);
        shaded(cr, f.cushion, {3.5, 6, 4, 14}, kSmallOutline);
    }
}

// A small vase of flowers for table 2, 24 x 34, its foot on the bottom.
void vase(cairo_t* cr, const Furniture& f) {
    for (int i = 0; i < 3; ++i) {
        const double a = (i - 1) * 0.45;
        const double tx = 12 + std::sin(a) * 9, ty = 9 - std::cos(a) * 3;
        cairo_new_path(cr);
        cairo_move_to(cr, 12, 22);
        cairo_line_to(cr, tx, ty);
        setColour(cr, darker(palette::lettuce, 0.2));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int k = 0; k < 5; ++k) {
            const double pa = k * 2 * kPi / 5;
            ellipse(cr, tx + std::cos(pa) * 3, ty + std::sin(pa) * 3, 2.6, 2.6);
            flat(cr, f.flower, 0.8);
        }
        ellipse(cr, tx, ty, 2, 2);
        flat(cr, palette::cheese, 0.8);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 7, 20);
    cairo_curve_to(cr, 3, 26, 5, 33, 12, 33);
    cairo_curve_to(cr, 19, 33, 21, 26, 17, 20);
    cairo_close_path(cr);
    shaded(cr, palette::iceBlue, {3, 20, 18, 13}, kSmallOutline);
    shine(cr, {7, 23, 3, 6});
}

// A candle in a little holder for table 4, 24 x 34.
void candle(cairo_t* cr, const Furniture& f) {
    glow(cr, 12, 8, 9, withAlpha(palette::cheese, 0.6));
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 2);
    cairo_curve_to(cr, 16, 7, 15, 12, 12, 12);
    cairo_curve_to(cr, 9, 12, 8, 7, 12, 2);
    flat(cr, palette::juice, 0.8);
    roundedRect(cr, {8, 12, 8, 16}, 2);
    shaded(cr, palette::iceVanilla, {8, 12, 8, 16}, kSmallOutline);
    ellipse(cr, 12, 30, 10, 3.5);
    shaded(cr, f.cushion, {2, 26, 20, 8}, kSmallOutline);
}

// A potted plant standing by the wall, 34 x 58, its foot on the bottom.
void plant(cairo_t* cr, const Furniture& f) {
    floorShadow(cr, 17, 55, 13, 3);
    const Colour leaf = saturate(palette::lettuce, 0.8);
    for (int i = 0; i < 7; ++i) {
        const double a = -1.25 + i * 0.42;
        const double tx = 17 + std::sin(a) * 15, ty = 30 - std::cos(a) * 26;
        cairo_new_path(cr);
        cairo_move_to(cr, 17, 34);
        cairo_curve_to(cr, 17 + std::sin(a) * 14 - 5, 30 - std::cos(a) * 12, tx - 3, ty + 4, tx, ty);
        cairo_curve_to(cr, tx + 4, ty + 6, 17 + std::sin(a) * 8 + 5, 32 - std::cos(a) * 8, 17, 34);
        shaded(cr, i % 2 ? leaf : darker(leaf, 0.12), {tx - 6, ty, 12, 34 - ty}, kSmallOutline);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 34);
    cairo_line_to(cr, 28, 34);
    cairo_line_to(cr, 25, 55);
    cairo_line_to(cr, 9, 55);
    cairo_close_path(cr);
    shaded(cr, f.cloth, {6, 34, 22, 21}, 2);
    roundedRect(cr, {4, 31, 26, 6}, 2);
    shaded(cr, lighter(f.cloth, 0.1), {4, 31, 26, 6}, 2);
}

// A standing chalk menu board, 40 x 62: an easel of the stage's wood with
// a dark board showing three dishes and their prices as chalk marks.
void menuBoard(cairo_t* cr, const Furniture& f) {
    floorShadow(cr, 20, 59, 17, 3);
    for (double lx : {6.0, 34.0}) {
        cairo_move_to(cr, lx, 12);
        cairo_line_to(cr, lx + (lx < 20 ? -3 : 3), 60);
        setColour(cr, darker(f.wood, 0.1));
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        outline(cr, 1.2);
    }
    const Box board{3, 4, 34, 40};
    roundedRect(cr, board, 3);
    shaded(cr, f.wood, board, 2);
    const Box slate{6, 7, 28, 34};
    roundedRect(cr, slate, 2);
    flat(cr, hex(0x3f4a44), 1.2);
    setColour(cr, withAlpha(palette::white, 0.85));
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 10, 12);
    cairo_line_to(cr, 30, 12);
    cairo_stroke(cr);
    for (int row = 0; row < 3; ++row) {
        const double y = 19 + row * 7;
        cairo_move_to(cr, 10, y);
        cairo_line_to(cr, 21, y);
        cairo_move_to(cr, 26, y);
        cairo_line_to(cr, 30, y);
    }
    cairo_stroke(cr);
    ellipse(cr, 13, 12, 1.6, 1.6);
    setColour(cr, f.flower);
    cairo_fill(cr);
}

// A coat stand by the wall, 26 x 74, a coat and a hat hanging on it.
void coatStand(cairo_t* cr, const Furniture& f) {
    floorShadow(cr, 13, 71, 11, 3);
    ellipse(cr, 13, 70, 10, 3);
    shaded(cr, darker(f.wood, 0.15), {3, 67, 20, 6}, 2);
    roundedRect(cr, {11, 6, 4, 64}, 2);
    shaded(cr, f.wood, {11, 6, 4, 64}, 1.5);
    for (double dir : {-1.0, 1.0}) {
        cairo_move_to(cr, 13, 12);
        cairo_line_to(cr, 13 + dir * 9, 6);
        setColour(cr, f.wood);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        outline(cr, 1);
    }
    // The coat hanging on the right hook.
    cairo_new_path(cr);
    cairo_move_to(cr, 17, 9);
    cairo_curve_to(cr, 25, 14, 25, 34, 23, 44);
    cairo_line_to(cr, 14, 44);
    cairo_curve_to(cr, 13, 30, 13, 16, 17, 9);
    cairo_close_path(cr);
    shaded(cr, f.cushion, {13, 9, 12, 35}, 1.5);
    // The hat on the left hook.
    ellipse(cr, 5, 9, 5, 1.8);
    flat(cr, darker(f.wood, 0.35), 1.2);
    roundedRect(cr, {2, 3, 6, 6}, 2);
    flat(cr, darker(f.wood, 0.35), 1.2);
}

// A piece of furniture drawn to fill its picture, kept whole inside it:
// the pieces that reach their picture's edges shrink a little about its
// middle.
Task furnitureTask(const std::string& file, int w, int h, std::function<void(cairo_t*)> draw) {
    return pictureTask(file, w, h, [w, h, draw](Picture& p) {
        fitInside(p.cr(), {1.5, 1.5, w - 3.0, h - 3.0}, {w / 2.0, h / 2.0}, draw);
    });
}

// The plate in front of an eating customer, 40 x 34: a burger, stacked as
// the kitchen cooks it, and fries on a white plate, seen from a little
// above. The table draws the picture centred on its food point: the plate
// lies 5 pixels under the picture's middle, so that the burger's bun stays
// whole under the top edge.
constexpr int kPlateW = 40, kPlateH = 34;
void plate(Picture& p, bool eaten) {
    cairo_t* cr = p.cr();
    cairo_translate(cr, 0, 5);
    ellipse(cr, 20, 16, 18, 6.5);
    shaded(cr, palette::white, {2, 9, 36, 14}, kSmallOutline);
    ellipse(cr, 20, 15.5, 12, 3.8);
    detail(cr, 1);
    if (eaten) {
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, 12 + i * 4.2, 14 + (i % 2) * 2.5, 1.3, 1);
            flat(cr, palette::bun, 0.6);
        }
        return;
    }
    dishStack(cr, 1, 16, 18, 19);
    fries(cr, 29, 19, 10);
}

void plateGlow(Picture& p) {
    cairo_t* cr = p.cr();
    glow(p.cr(), 22, 18, 20, withAlpha(palette::white, 0.8));
    ellipse(cr, 22, 18, 19, 7.5);
    setColour(cr, palette::white);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The tip: a coin turning on the spot, ten cels of 32 x 32 in 5 x 2.
void tipCoin(Picture& p) {
    cairo_t* cr = p.cr();
    for (int f = 0; f < 10; ++f) {
        const double cx = (f % 5) * 32 + 16, cy = (f / 5) * 32 + 16;
        const double turn = std::max(0.18, std::fabs(std::cos(f * kPi / 10.0)));
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, turn, 1.0);
        coin(cr, 0, 0, 12);
        cairo_restore(cr);
    }
}

std::vector<Task> diningTasks() {
    std::vector<Task> tasks{
        pictureTask("table/food", kPlateW, kPlateH, [](Picture& p) { plate(p, false); }),
        pictureTask("table/food_end", kPlateW, kPlateH, [](Picture& p) { plate(p, true); }),
        pictureTask("table/food_end_glow", 44, 36, plateGlow),
        pictureTask("game_bonuses/money", 160, 64, tipCoin),
    };
    for (int stage = 1; stage <= 8; ++stage) {
        const Furniture& f = kFurniture[stage - 1];
        const std::string folder = "stage_" + std::to_string(stage) + "/";
        for (int design = 1; design <= 3; ++design) {
            const std::string d = std::to_string(design);
            tasks.push_back(furnitureTask(folder + "table_" + d + "_0", 64, 50,
                                          [&f, design](cairo_t* cr) { table(cr, f, design); }));
            for (int side : {1, 3})
                tasks.push_back(furnitureTask(folder + "chair_" + d + "_" + std::to_string(side), 26, 48,
                                              [&f, design, side](cairo_t* cr) { chair(cr, f, design, side); }));
        }
        tasks.push_back(furnitureTask(folder + "decor1", 24, 34, [&f](cairo_t* cr) { vase(cr, f); }));
        tasks.push_back(furnitureTask(folder + "decor2", 24, 34, [&f](cairo_t* cr) { candle(cr, f); }));
        tasks.push_back(furnitureTask(folder + "plant", 34, 58, [&f](cairo_t* cr) { plant(cr, f); }));
        tasks.push_back(furnitureTask(folder + "menu_board", 40, 62, [&f](cairo_t* cr) { menuBoard(cr, f); }));
        tasks.push_back(furnitureTask(folder + "coat_stand", 26, 74, [&f](cairo_t* cr) { coatStand(cr, f); }));
    }
    return tasks;
}

} // namespace

Recipe diningRecipe() {
    Recipe r;
    r.name = "dining room";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) { return diningTasks(); };
    return r;
}

} // namespace contentgen
