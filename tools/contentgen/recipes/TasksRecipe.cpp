// The level's goals: the goal icons and checks (data/tasks), the task
// board in the bar and its glow (data/ingame, data/game_tutorial), the
// task dialog's window (data/images), the survival and relax time panel
// (data/ingame) and the backdrop of the last two smile stars (data/ui).
#include "art/Art.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace contentgen {
namespace {

using namespace art;

// --- goal icons, 48 x 48, each on a round paper badge ---

void badge(cairo_t* cr) {
    ellipse(cr, 24, 24, 21, 21);
    shaded(cr, palette::paper, {3, 3, 42, 42}, kSmallOutline);
}

void moneyIcon(Picture& p) {
    cairo_t* cr = p.cr();
    badge(cr);
    coin(cr, 20, 27, 10);
    coin(cr, 28, 20, 10);
}

void clientsIcon(Picture& p) {
    cairo_t* cr = p.cr();
    badge(cr);
    limb(cr, 24, 36, 24, 31, 16, palette::uniformBlue);
    face(cr, 24, 21, 10, palette::skin, Mood::Joy);
}

void staffIcon(Picture& p) {
    cairo_t* cr = p.cr();
    badge(cr);
    limb(cr, 24, 36, 24, 32, 16, palette::apronGreen);
    face(cr, 24, 25, 9, palette::skinTan, Mood::Calm);
    // A cook's cap.
    roundedRect(cr, {15, 8, 18, 10}, 4);
    shaded(cr, palette::white, {15, 8, 18, 10}, kSmallOutline);
}

void smilesIcon(Picture& p) {
    cairo_t* cr = p.cr();
    badge(cr);
    face(cr, 24, 24, 14, palette::moodMiddle, Mood::Joy);
}

// A dish under its cover on a plate, with a coin: a dish goal. The goal's
// own dish is drawn over the middle, so the plate's rim and the coin at
// the lower right are what show around it; at half size on the goals board
// they still read.
void sellIcon(Picture& p) {
    cairo_t* cr = p.cr();
    badge(cr);
    ellipse(cr, 22, 32, 17, 5);
    shaded(cr, palette::white, {5, 27, 34, 10}, kSmallOutline);
    cairo_move_to(cr, 9, 31);
    cairo_curve_to(cr, 9, 17, 15, 13, 22, 13);
    cairo_curve_to(cr, 29, 13, 35, 17, 35, 31);
    cairo_close_path(cr);
    shaded(cr, palette::metal, {9, 13, 26, 18}, kSmallOutline);
    shine(cr, {13, 17, 5, 9});
    ellipse(cr, 22, 11.5, 3, 2.5);
    shaded(cr, palette::metal, {19, 9, 6, 5}, kSmallOutline);
    coin(cr, 35, 35, 9);
}

void resourceIcon(Picture& p) {
    cairo_t* cr = p.cr();
    badge(cr);
    const Box crate{12, 16, 24, 20};
    roundedRect(cr, crate, 3);
    shaded(cr, palette::woodWarm, crate, kSmallOutline);
    for (double y : {22.0, 29.0}) {
        cairo_move_to(cr, 13, y);
        cairo_line_to(cr, 35, y);
        detail(cr, 1.2);
    }
}

// A green tick with the outline, scaled to the picture.
void check(Picture& p) {
    cairo_t* cr = p.cr();
    const double s = p.width() / 32.0;
    cairo_move_to(cr, 6 * s, 17 * s);
    cairo_line_to(cr, 13 * s, 25 * s);
    cairo_line_to(cr, 26 * s, 7 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 7 * s);
    cairo_stroke_preserve(cr);
    setColour(cr, palette::moodGood);
    cairo_set_line_width(cr, 4 * s);
    cairo_stroke(cr);
}

// --- the task board: a dark slate with a gold rim, so the white numbers
// read; the label sits in its top strip ---

void board(Picture& p, bool lit) {
    cairo_t* cr = p.cr();
    const Box b{1.5, 1.5, p.width() - 3.0, p.height() - 3.0};
    roundedRect(cr, b, 9);
    shaded(cr, lit ? lighter(palette::panel, 0.12) : darker(palette::panel, 0.2), b, 2);
    roundedRect(cr, {5, 5, b.w - 7, b.h - 7}, 7);
    setColour(cr, withAlpha(palette::gold, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int row = 0; row < 2; ++row) {
        cairo_move_to(cr, 12, 40 + row * 26.0);
        cairo_line_to(cr, p.width() - 12.0, 40 + row * 26.0);
        setColour(cr, withAlpha(palette::paper, 0.18));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, p.width() / 2.0, 16);
    cairo_line_to(cr, p.width() / 2.0, p.height() - 8.0);
    setColour(cr, withAlpha(palette::paper, 0.18));
    cairo_stroke(cr);
}

// Drawn at (-8, 218) on the screen: a soft gold ring around the board,
// which stands at (8, 456), 150 x 94.
void boardGlow(Picture& p) {
    cairo_t* cr = p.cr();
    for (int ring = 0; ring < 6; ++ring) {
        const double grow = 2.0 + ring * 2.0;
        roundedRect(cr, {16 - grow, 238 - grow, 150 + 2 * grow, 94 + 2 * grow}, 10 + grow);
        setColour(cr, withAlpha(palette::gold, 0.55 - ring * 0.08));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

// The task dialog's window: a dark panel with gold trim and six row wells.
void taskWindow(Picture& p) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {4, 4, p.width() - 8.0, p.height() - 8.0}, true);
    for (int row = 0; row < 6; ++row) {
        const Box well{30, 84 + row * 42.0, p.width() - 60.0, 38};
        roundedRect(cr, well, 8);
        setColour(cr, withAlpha(palette::paper, 0.08));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 40, 60);
    cairo_line_to(cr, p.width() - 40.0, 60);
    setColour(cr, withAlpha(palette::gold, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The time panel of survival and relax, top left, under the elapsed time.
void timePanel(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{2, 2, p.width() - 4.0, p.height() - 4.0};
    roundedRect(cr, b, 12);
    shaded(cr, palette::panel, b, 2);
    roundedRect(cr, {10, 38, b.w - 16, 46}, 8);
    flat(cr, darker(palette::panel, 0.3), 1.5);
}

void smileBackdrop(Picture& p) {
    cairo_t* cr = p.cr();
    glow(cr, p.width() / 2.0, p.height() / 2.0, p.width() / 2.0, palette::gold);
}

} // namespace

Recipe tasksRecipe() {
    Recipe r;
    r.name = "tasks";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{
            pictureTask("tasks/money", 48, 48, moneyIcon),
            pictureTask("tasks/clients", 48, 48, clientsIcon),
            pictureTask("tasks/personnels", 48, 48, staffIcon),
            pictureTask("tasks/smiles", 48, 48, smilesIcon),
            pictureTask("tasks/sell_food", 48, 48, sellIcon),
            pictureTask("tasks/resource", 48, 48, resourceIcon),
            pictureTask("tasks/task_check", 32, 32, check),
            pictureTask("tasks/sm_task_check", 16, 16, check),
            pictureTask("ingame/task_ui", 150, 94, [](Picture& p) { board(p, false); }),
            pictureTask("ingame/task_ui_2", 150, 94, [](Picture& p) { board(p, true); }),
            pictureTask("game_tutorial/glow_task", 182, 348, boardGlow),
            pictureTask("images/menu_taskslist", 460, 400, taskWindow),
            pictureTask("ingame/ui_surv_relax", 140, 92, timePanel),
            pictureTask("ui/smile_bg", 30, 30, smileBackdrop),
        };
    };
    return r;
}

} // namespace contentgen
