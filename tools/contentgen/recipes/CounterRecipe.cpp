// The kitchen's own furniture beside the stoves: the waste bin with its
// lid shut and open, the compost bin that pops up over it on a throw, and
// the counter where the player parks a dish, in its three pieces, and the
// stations that add a topping to a dish.
#include "art/Art.h"
#include "art/Devices.h"
#include "art/Dishes.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;
const Colour kBinGreen = hex(0x4f9d5a);

// The recycling mark: three leaves chasing round a ring.
void recyclingMark(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 3; ++k) {
        const double a = -kPi / 2 + k * 2 * kPi / 3;
        leaf(cr, cx + r * 0.55 * std::cos(a), cy + r * 0.55 * std::sin(a), r * 0.9, a + kPi / 2);
    }
}

// One frame of the bin, 56 x 76: a round-shouldered green bin on the
// floor; open, its lid swings up at the back and the dark inside shows.
void wasteBin(cairo_t* cr, double ox, bool open) {
    cairo_save(cr);
    cairo_translate(cr, ox, 0);
    floorShadow(cr, 28, 72, 24, 4);
    // The body narrows a little toward the foot.
    cairo_move_to(cr, 7, 26);
    cairo_line_to(cr, 49, 26);
    cairo_line_to(cr, 45, 71);
    cairo_line_to(cr, 11, 71);
    cairo_close_path(cr);
    shaded(cr, kBinGreen, {7, 26, 42, 45});
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, 17 + k * 11, 33);
        cairo_line_to(cr, 18 + k * 10, 66);
    }
    detail(cr);
    ellipse(cr, 28, 48, 10, 10);
    shaded(cr, palette::white, {18, 38, 20, 20}, 1.2);
    recyclingMark(cr, 28, 48, 8);
    if (open) {
        // The mouth, then the lid standing up behind it.
        ellipse(cr, 28, 26, 22, 5);
        flat(cr, hex(0x2e2a24), 1.5);
        const Box lid{6, 7, 44, 12};
        cairo_save(cr);
        cairo_translate(cr, 28, 20);
        cairo_rotate(cr, -0.28);
        cairo_translate(cr, -28, -20);
        roundedRect(cr, lid, 5);
        shaded(cr, darker(kBinGreen, 0.15), lid);
        cairo_restore(cr);
    } else {
        const Box lid{4, 18, 48, 10};
        roundedRect(cr, lid, 5);
        shaded(cr, darker(kBinGreen, 0.15), lid);
        const Box grip{22, 14, 12, 5};
        roundedRect(cr, grip, 2);
        shaded(cr, palette::metal, grip, 1.2);
    }
    cairo_restore(cr);
}

// The compost bin, 48 x 48: a brown tub brimming with peel and leaves.
void compostBin(Picture& p) {
    cairo_t* cr = p.cr();
    leaf(cr, 16, 14, 14, -0.6);
    leaf(cr, 31, 12, 13, 0.5);
    ellipse(cr, 24, 18, 17, 5);
    flat(cr, palette::patty, 1.2);
    ellipse(cr, 20, 16, 4, 2.5);
    flat(cr, palette::juice, 0.8);
    cairo_move_to(cr, 6, 18);
    cairo_line_to(cr, 42, 18);
    cairo_line_to(cr, 38, 45);
    cairo_line_to(cr, 10, 45);
    cairo_close_path(cr);
    shaded(cr, palette::woodWarm, {6, 18, 36, 27});
    cairo_move_to(cr, 9, 28);
    cairo_line_to(cr, 39, 28);
    detail(cr);
    recyclingMark(cr, 24, 36, 6);
}

// A counter piece: a wooden top over a cupboard front. The sauce station
// and the microwave stand on the longer pieces, so those leave room. A
// piece that joins others runs to its sides (inset 0); one that stands on
// its own keeps clear of them.
void counter(Picture& p, int doors, double inset = 0) {
    cairo_t* cr = p.cr();
    const double w = p.width() - 2 * inset, h = p.height();
    cairo_translate(cr, inset, 0);
    const Box front{3, 12, w - 6, h - 15};
    roundedRect(cr, front, 3);
    shaded(cr, palette::wallMint, front);
    const double doorW = (w - 12) / doors;
    for (int d = 0; d < doors; ++d) {
        const Box door{6 + d * doorW + 2, 17, doorW - 4, h - 22};
        roundedRect(cr, door, 3);
        detail(cr);
        ellipse(cr, door.cx(), 22, 2, 2);
        flat(cr, palette::metal, 0.8);
    }
    const Box top{1, 3, w - 2, 12};
    roundedRect(cr, top, 4);
    shaded(cr, palette::woodWarm, top);
}

// The plate, 56 x 26: a white plate with a gold rim.
void plate(Picture& p) {
    cairo_t* cr = p.cr();
    ellipse(cr, 28, 14, 26, 10);
    shaded(cr, palette::white, {2, 4, 52, 20});
    ellipse(cr, 28, 13, 17, 6);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, palette::gold);
    cairo_stroke(cr);
}

// The topping a station adds, heaped in its tray and drawn as it lies on a
// dish: the station in slot k gives a dish its topping k + 1 (kind 0
// lettuce, 1 tomato slices, 2 onion rings).
void toppingHeap(cairo_t* cr, int kind, double cx, double bottom) {
    topping(cr, kind + 1, cx - 3, bottom, 36);
    topping(cr, kind + 1, cx + 3, bottom - 6, 32);
}

// A topping station, 100 x 72: a small counter with a tray of its topping,
// a work board where the dish is set and its topping painted large on the
// front, so that it reads at a glance. Its trim shows its level: wood,
// then silver, then gold with stars.
void toppingStation(cairo_t* cr, int kind, int level) {
    floorShadow(cr, 50, 66, 44, 3.5);
    const Box front{5, 30, 90, 36};
    roundedRect(cr, front, 4);
    shaded(cr, kind == 0 ? palette::wallMint : kind == 1 ? palette::wallPeach : palette::wallCream, front);
    const Colour trim = level >= 3 ? palette::gold : level == 2 ? palette::silver : palette::woodWarm;
    const Box top{3, 24, 94, 10};
    roundedRect(cr, top, 4);
    shaded(cr, trim, top);
    // The tray of toppings on the left, the cutting board on the right.
    const Box tray{8, 8, 46, 20};
    roundedRect(cr, tray, 4);
    shaded(cr, palette::metal, tray);
    toppingHeap(cr, kind, 31, 25);
    const Box board{60, 16, 34, 10};
    roundedRect(cr, board, 3);
    shaded(cr, palette::woodWarm, board, 1.5);
    topping(cr, kind + 1, 54, 60, 58);
    for (int s = 0; s < level - 1; ++s) {
        star(cr, 14 + s * 14, 41, 5, 2.2);
        flat(cr, palette::gold, 1);
    }
}

Recipe counterRecipe(const char* name, std::function<std::vector<Task>()> tasks) {
    Recipe r;
    r.name = name;
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [tasks](const Output&) { return tasks(); };
    return r;
}

} // namespace

Recipe recyclerRecipe() {
    return counterRecipe("recycler", [] {
        return std::vector<Task>{
            pictureTask("recycler/recycler_0", 112, 76,
                        [](Picture& p) {
                            wasteBin(p.cr(), 0, false);
                            wasteBin(p.cr(), 56, true);
                        }),
            pictureTask("images/compostbin", 48, 48, compostBin),
        };
    });
}

Recipe centreTableRecipe() {
    return counterRecipe("centre table", [] {
        return std::vector<Task>{
            pictureTask("foodcentertable/plate", 56, 26, plate),
            pictureTask("foodcentertable/center_table_0", 118, 56, [](Picture& p) { counter(p, 2, 2); }),
            pictureTask("game_bonuses/left_table", 140, 56, [](Picture& p) { counter(p, 3); }),
            pictureTask("game_bonuses/centr_table", 180, 56, [](Picture& p) { counter(p, 4); }),
        };
    });
}

Recipe toppingStationsRecipe() {
    return counterRecipe("topping stations", [] {
        std::vector<Task> tasks;
        for (int kind = 0; kind < 3; ++kind) {
            const std::string name = "foodsupgrade/upgrade_" + std::to_string(kind);
            for (int level = 1; level <= 3; ++level)
                tasks.push_back(pictureTask(name + "_0_" + std::to_string(level), 100, 72,
                                            [kind, level](Picture& p) { toppingStation(p.cr(), kind, level); }));
            // Not bought: the first level's station in its wrapping, the bow
            // on the topping tray.
            tasks.push_back(pictureTask(name + "_2", 100, 72, [kind](Picture& p) {
                forSale(p.cr(), {0, 0, 100, 72}, {70, 46, 17, 62},
                        [kind](cairo_t* cr) { toppingStation(cr, kind, 1); });
            }));
        }
        return tasks;
    });
}

} // namespace contentgen
