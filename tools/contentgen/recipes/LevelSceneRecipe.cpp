// The running level's own pictures: the button panel at the foot of the
// screen, the survival total panel, the closed sign, the level-complete
// banner, the two cups, the glows of a dish on a device, the work-progress
// gauge, the silver coin and the closing-time box with its timer.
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

// The survival total: a dark strip with a gold rim, for the light labels.
// It covers the top right corner down to the HUD's hanging board, tall
// enough for the total's big number.
void totalPanel(Picture& p) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {2, 2, p.width() - 4.0, p.height() - 4.0}, true);
}

// The closed sign hangs from two ropes under the ceiling, left of the door
// and of the closing-time box, and ends above the customers' order bubbles:
// the game slides it to (180, -8).
void closedSign(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Box board{6, 30, w - 12, h - 34};
    for (double x : {board.x + 30, board.x + board.w - 30}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, board.y + 6);
        outline(cr, 3);
    }
    roundedRect(cr, board, 12);
    shaded(cr, palette::woodWarm, board);
    const Box plate{board.x + 9, board.y + 8, board.w - 18, board.h - 16};
    roundedRect(cr, plate, 8);
    flat(cr, palette::paper, 2);
    TextStyle t;
    t.size = 30;
    t.fill = palette::moodBad;
    t.outlineWidth = 2.5;
    t.align = Align::Centre;
    text(cr, "Closed", w / 2, plate.cy() + 11, t);
}

// Gold lettering with the outline, centred on x with its baseline at y.
void goldCaption(cairo_t* cr, const std::string& words, double x, double y, double size, double outlineWidth) {
    TextStyle t;
    t.size = size;
    t.fill = palette::gold;
    t.outlineWidth = outlineWidth;
    t.align = Align::Centre;
    text(cr, words, x, y, t);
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
    goldCaption(cr, "Level complete!", w / 2, h / 2 + 15, 36, 3);
}

// A cup on its foot: gold for the expert, silver for the master.
void cupShape(cairo_t* cr, double w, double h, Colour metal) {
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

void cup(Picture& p, Colour metal) {
    const double w = p.width(), h = p.height();
    // The handles reach past the cup's sides: the whole cup is kept inside.
    fitInside(p.cr(), {1, 1, w - 2, h - 2}, {w / 2, h / 2}, [&](cairo_t* cr) { cupShape(cr, w, h, metal); });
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

// --- the closing-time box: its crate, the spotlight over it, the timer
// hanging below, the caption above and the timer's big digits ---

// An open wooden crate seen a little from above, its dark inside showing,
// with a gold band and a paper label with a plate on it.
void closingCrate(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Box body{12, 30, w - 24, h - 40};
    roundedRect(cr, body, 12);
    shaded(cr, palette::woodWarm, body);
    for (double y : {body.y + body.h * 0.36, body.y + body.h * 0.68}) {
        cairo_move_to(cr, body.x + 6, y);
        cairo_line_to(cr, body.x + body.w - 6, y);
        detail(cr);
    }
    // The opening: the crate's dark inside under its rim.
    ellipse(cr, w / 2, body.y + 2, body.w / 2 - 2, 18);
    shaded(cr, palette::woodDark, {body.x, body.y - 16, body.w, 36});
    ellipse(cr, w / 2, body.y + 4, body.w / 2 - 14, 11);
    flat(cr, darker(palette::panel, 0.35), kSmallOutline);
    // The label.
    const Box label{w / 2 - 34, body.y + body.h * 0.42, 68, body.h * 0.42};
    roundedRect(cr, label, 8);
    shaded(cr, palette::paper, label, kSmallOutline);
    ellipse(cr, label.cx(), label.cy() + 2, 22, 10);
    shaded(cr, palette::white, {label.cx() - 22, label.cy() - 8, 44, 20}, kSmallOutline);
    ellipse(cr, label.cx(), label.cy() + 1, 11, 5);
    detail(cr, 1.2);
    // Gold corners: the box belongs to the reward family of the interface.
    for (double x : {body.x + 10, body.x + body.w - 10}) {
        ellipse(cr, x, body.y + body.h - 12, 6, 6);
        shaded(cr, palette::gold, {x - 6, body.y + body.h - 18, 12, 12}, kSmallOutline);
    }
}

// Soft gold rays fanning down from the top centre; drawn over the crate.
void closingLight(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    for (int ray = -3; ray <= 3; ++ray) {
        const double spread = 0.17 * ray;
        cairo_move_to(cr, w / 2, 0);
        cairo_line_to(cr, w / 2 + std::tan(spread - 0.05) * h, h);
        cairo_line_to(cr, w / 2 + std::tan(spread + 0.05) * h, h);
        cairo_close_path(cr);
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(fade, 0, 1.0, 0.93, 0.65, 0.45);
        cairo_pattern_add_color_stop_rgba(fade, 1, 1.0, 0.85, 0.4, 0.0);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    }
}

// A round dial in a gold rim with its hour marks; the digits are drawn
// into its face.
void closingTimer(Picture& p) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0, r = c - 4;
    // The hook it hangs from.
    roundedRect(cr, {c - 7, 2, 14, 12}, 4);
    shaded(cr, palette::metal, {c - 7, 2, 14, 12}, kSmallOutline);
    ellipse(cr, c, c + 2, r, r - 2);
    shaded(cr, palette::gold, {c - r, 4, 2 * r, 2 * r - 4});
    ellipse(cr, c, c + 3, r - 9, r - 11);
    shaded(cr, palette::paper, {c - r + 9, 13, 2 * r - 18, 2 * r - 22}, kSmallOutline);
    for (int mark = 0; mark < 12; ++mark) {
        const double a = mark * kPi / 6;
        cairo_move_to(cr, c + std::cos(a) * (r - 14), c + 3 + std::sin(a) * (r - 16));
        cairo_line_to(cr, c + std::cos(a) * (r - 19), c + 3 + std::sin(a) * (r - 21));
        detail(cr, mark % 3 == 0 ? 2.5 : 1.5);
    }
    shine(cr, {c - r + 12, 16, r, r * 0.6});
}

void closingTitle(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    panel(cr, {4, 4, w - 8, h - 8}, true);
    goldCaption(cr, "Closing time!", w / 2, h / 2 + 8, 22, 2.5);
}

void closingDigit(Picture& p, int digit) {
    goldCaption(p.cr(), std::to_string(digit), p.width() / 2.0, p.height() / 2.0 + 18, 50, 3);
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
            pictureTask("ingame/total_ui", 222, 38, totalPanel),
            pictureTask("gfx/closed", 168, 98, closedSign),
            pictureTask("gfx/level_complete", 460, 110, levelComplete),
            pictureTask("ui/trophy_expert", 40, 44, [](Picture& p) { cup(p, palette::gold); }),
            pictureTask("ui/trophy_master", 40, 44, [](Picture& p) { cup(p, palette::silver); }),
            pictureTask("objects/prgrss_ind", 400, 40, [](Picture& p) { progressGauge(p, 10); }),
            pictureTask("coins/coin_silver", 20, 20, silverCoin),
            pictureTask("game_bonuses/box/box", 190, 124, closingCrate),
            pictureTask("game_bonuses/box/light1", 220, 170, closingLight),
            pictureTask("game_bonuses/box/timer", 112, 112, closingTimer),
            pictureTask("game_bonuses/box/title", 184, 46, closingTitle),
        };
        for (int digit = 0; digit <= 9; ++digit)
            tasks.push_back(pictureTask("game_bonuses/box/" + std::to_string(digit), 56, 56,
                                        [digit](Picture& p) { closingDigit(p, digit); }));
        for (int toppings = 0; toppings < 4; ++toppings)
            tasks.push_back(pictureTask("foods/burger_" + std::to_string(toppings) + "_glow", 72, 72,
                                        [toppings](Picture& p) { dishGlow(p, toppings); }));
        return tasks;
    };
    return r;
}

} // namespace contentgen
