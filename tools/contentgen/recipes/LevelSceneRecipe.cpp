// The running level's own pictures: the button panel at the foot of the
// screen, the survival total panel, the closed sign, the level-complete
// banner, the two cups, the glows of a dish on a device, the work-progress
// gauge and the silver coin.
#include "art/Art.h"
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

// The panel under the bar's buttons: the task board's paper on the left,
// and the sockets of the menu button (top right), the staff button and the
// help button (bottom).
void buttonPanel(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w - 14, 0);
    cairo_arc(cr, w - 14, 14, 14, -kPi / 2, 0);
    cairo_line_to(cr, w, h + 4);
    cairo_line_to(cr, 0, h + 4);
    cairo_close_path(cr);
    shaded(cr, palette::panel, {0, 0, w, h});
    roundedRect(cr, {8, 4, 150, 94}, 10);
    shaded(cr, palette::paper, {8, 4, 150, 94}, 2);
    for (int row = 0; row < 3; ++row) {
        cairo_move_to(cr, 20, 34 + row * 26.0);
        cairo_line_to(cr, 146, 34 + row * 26.0);
        detail(cr, 1.2);
    }
    for (const Box socket : {Box{158, 4, 80, 46}, Box{12, 102, 62, 42}, Box{158, 96, 62, 48}}) {
        roundedRect(cr, socket, 12);
        flat(cr, darker(palette::panel, 0.25), 2);
    }
}

// The survival total: a small paper strip with a wooden rim.
void totalPanel(Picture& p) {
    cairo_t* cr = p.cr();
    panel(cr, {2, 2, p.width() - 4.0, p.height() - 4.0}, true);
}

// The closed sign hangs from two ropes.
void closedSign(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    for (double x : {110.0, w - 110.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 60);
        outline(cr, 4);
    }
    const Box board{40, 50, w - 80, h - 58};
    roundedRect(cr, board, 16);
    shaded(cr, palette::woodWarm, board);
    roundedRect(cr, {board.x + 14, board.y + 12, board.w - 28, board.h - 24}, 10);
    flat(cr, palette::paper, 2);
    TextStyle t;
    t.size = 46;
    t.fill = palette::moodBad;
    t.outlineWidth = 3;
    t.align = Align::Centre;
    text(cr, "Closed", w / 2, board.y + board.h / 2 + 16, t);
}

// The level-complete banner: a gold-trimmed panel with the caption and a
// star at each end.
void levelComplete(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    panel(cr, {30, 14, w - 60, h - 28}, true);
    for (double x : {34.0, w - 34.0}) {
        star(cr, x, h / 2, 30, 14);
        shaded(cr, palette::gold, {x - 30, h / 2 - 30, 60, 60});
    }
    TextStyle t;
    t.size = 36;
    t.fill = palette::gold;
    t.outlineWidth = 3;
    t.align = Align::Centre;
    text(cr, "Level complete!", w / 2, h / 2 + 15, t);
}

// A cup on its foot: gold for the expert, silver for the master.
void cup(Picture& p, Colour metal) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double cx = w / 2;
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * w * 0.34, h * 0.32, w * 0.12, 0, 2 * kPi);
        outline(cr, kSmallOutline * 2);
    }
    cairo_move_to(cr, cx - w * 0.34, h * 0.12);
    cairo_line_to(cr, cx + w * 0.34, h * 0.12);
    cairo_curve_to(cr, cx + w * 0.34, h * 0.52, cx + w * 0.12, h * 0.62, cx + w * 0.06, h * 0.66);
    cairo_line_to(cr, cx + w * 0.06, h * 0.8);
    cairo_line_to(cr, cx + w * 0.24, h * 0.84);
    cairo_line_to(cr, cx + w * 0.24, h * 0.94);
    cairo_line_to(cr, cx - w * 0.24, h * 0.94);
    cairo_line_to(cr, cx - w * 0.24, h * 0.84);
    cairo_line_to(cr, cx - w * 0.06, h * 0.8);
    cairo_line_to(cr, cx - w * 0.06, h * 0.66);
    cairo_curve_to(cr, cx - w * 0.12, h * 0.62, cx - w * 0.34, h * 0.52, cx - w * 0.34, h * 0.12);
    cairo_close_path(cr);
    shaded(cr, metal, {cx - w * 0.34, h * 0.12, w * 0.68, h * 0.82}, kSmallOutline);
    shine(cr, {cx - w * 0.24, h * 0.16, w * 0.14, h * 0.36});
    star(cr, cx, h * 0.36, w * 0.12, w * 0.055);
    flat(cr, highlightTone(metal), 0);
}

// The glow behind a dish on a device; the dish grows a layer with each
// topping, so the glow grows with it.
void dishGlow(Picture& p, int toppings) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double ry = 14 + toppings * 4;
    glow(cr, w / 2, h - 8 - ry, w / 2 - 2, withAlpha(palette::cheese, 0.55));
    ellipse(cr, w / 2, h - 8 - ry, w / 2 - 8, ry);
    setColour(cr, withAlpha(palette::white, 0.25));
    cairo_fill(cr);
}

// The work gauge: a round dial filling clockwise, one cel per tenth.
void progressGauge(Picture& p, int cels) {
    cairo_t* cr = p.cr();
    const double cel = p.height();
    for (int i = 0; i < cels; ++i) {
        const double cx = i * cel + cel / 2, cy = cel / 2, r = cel / 2 - 3;
        ellipse(cr, cx, cy, r, r);
        flat(cr, palette::paper, kSmallOutline);
        const double fraction = (i + 1) / double(cels);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r - 3, -kPi / 2, -kPi / 2 + fraction * 2 * kPi);
        cairo_close_path(cr);
        setColour(cr, fraction < 1 ? palette::moodMiddle : palette::moodGood);
        cairo_fill(cr);
        ellipse(cr, cx, cy, r, r);
        outline(cr, kSmallOutline);
    }
}

void silverCoin(Picture& p) {
    cairo_t* cr = p.cr();
    const double r = p.width() / 2.0 - 1.5;
    ellipse(cr, r + 1.5, r + 1.5, r, r);
    shaded(cr, palette::silver, {1.5, 1.5, 2 * r, 2 * r}, kSmallOutline);
    star(cr, r + 1.5, r + 1.5, r * 0.45, r * 0.2);
    flat(cr, highlightTone(palette::silver), 0);
}

} // namespace

Recipe levelSceneRecipe() {
    Recipe r;
    r.name = "level scene";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks{
            pictureTask("ingame/ui", 240, 148, buttonPanel),
            pictureTask("ingame/total_ui", 222, 34, totalPanel),
            pictureTask("gfx/closed", 440, 150, closedSign),
            pictureTask("gfx/level_complete", 460, 110, levelComplete),
            pictureTask("ui/trophy_expert", 40, 44, [](Picture& p) { cup(p, palette::gold); }),
            pictureTask("ui/trophy_master", 40, 44, [](Picture& p) { cup(p, palette::silver); }),
            pictureTask("objects/prgrss_ind", 400, 40, [](Picture& p) { progressGauge(p, 10); }),
            pictureTask("coins/coin_silver", 20, 20, silverCoin),
        };
        for (int toppings = 0; toppings < 4; ++toppings)
            tasks.push_back(pictureTask("foods/burger_" + std::to_string(toppings) + "_glow", 72, 72,
                                        [toppings](Picture& p) { dishGlow(p, toppings); }));
        return tasks;
    };
    return r;
}

} // namespace contentgen
