// The counter where orders are taken and served: the order tables with
// their price tag, the packing of a dish (a paper wrap round a cooked
// dish's foot, a paper bag for the rest), the bonus table with its
// charge bar, the order bubble, the menu book a customer leafs through, the
// spot each customer stands on, the marks of a dish that will go to nobody,
// and the chime of the bonus table.
#include "art/Art.h"
#include "art/Dishes.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"
#include "sound/Effects.h"
#include "sound/SoundFile.h"
#include "sound/Synth.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace contentgen {
namespace {

using namespace art;

// Counter pieces: 108 px apart, so neighbours join; the worktop is the top
// 24 px, the dark front below carries the price.
constexpr int kTableW = 108, kTableH = 64;
constexpr double kTop = 24;

enum class End { Left, Centre, Right, Single };

// One piece of the counter. Rounded only at the ends that stand free.
void counter(Picture& p, End end, Colour top, Colour front, bool star) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const double l = (end == End::Left || end == End::Single) ? 3 : 0;
    const double r = (end == End::Right || end == End::Single) ? w - 3 : w;
    // Front panel.
    cairo_rectangle(cr, l, kTop - 4, r - l, h - kTop);
    shaded(cr, front, {l, kTop - 4, r - l, h - kTop});
    // Panel grooves.
    for (double gx = l + 18; gx < r - 8; gx += 36) {
        cairo_move_to(cr, gx, kTop + 6);
        cairo_line_to(cr, gx, h - 6);
        detail(cr);
    }
    // Worktop with a lip.
    roundedRect(cr, {l, 3, r - l, kTop - 1}, (end == End::Centre) ? 0 : 6);
    shaded(cr, top, {l, 3, r - l, kTop - 1});
    cairo_move_to(cr, l + 4, 8);
    cairo_line_to(cr, r - 4, 8);
    cairo_set_line_width(cr, 2);
    setColour(cr, withAlpha(palette::white, 0.45));
    cairo_stroke(cr);
    // A serving tray on the worktop, where the dish stands.
    ellipse(cr, 52, 18, 26, 6);
    shaded(cr, palette::metal, {26, 12, 52, 12}, kSmallOutline);
    if (star) {
        art::star(cr, 24, 42, 10, 5);
        shaded(cr, palette::gold, {14, 32, 20, 20}, kSmallOutline);
    }
}

Task counterTask(const std::string& file, End end, bool bonus = false, bool lit = true) {
    return pictureTask(file, kTableW, kTableH, [=](Picture& p) {
        const Colour top = bonus ? (lit ? palette::gold : palette::silver) : palette::wallCream;
        const Colour front = bonus ? (lit ? darker(palette::enamel, 0.1) : hex(0x8d8f93)) : palette::woodDark;
        counter(p, end, top, front, bonus);
    });
}

// --- boxes: 4 columns x 2 rows of 56 x 48 cels, cel k closes k/7 of the way ---
constexpr int kBoxCols = 4, kBoxRows = 2, kCelW = 56, kCelH = 48;

template <typename DrawCel> Task boxSheet(const std::string& file, DrawCel drawCel) {
    return pictureTask(file, kCelW * kBoxCols, kCelH * kBoxRows, [=](Picture& p) {
        for (int k = 0; k < kBoxCols * kBoxRows; ++k) {
            cairo_t* cr = p.cr();
            cairo_save(cr);
            cairo_translate(cr, (k % kBoxCols) * kCelW, (k / kBoxCols) * kCelH);
            cairo_rectangle(cr, 0, 0, kCelW, kCelH);
            cairo_clip(cr);
            drawCel(cr, k / 7.0);
            cairo_restore(cr);
        }
    });
}

const Colour kCardboard = hex(0xf0d9a8);
const Colour kBagPaper = hex(0xd9b17c);

// A cooked dish is packed in a paper wrap round its foot, so that the
// dish itself stays in view: its patty, cheese, toppings and marks read
// as in the order bubble, on the table and in the carrier's hands. The
// game draws the wrap's cels with their top-left corner 6 px left of and
// 5 px above the dish picture's, so the dish's foot stands at (28, 45)
// and its bottom bun spans x 11 to 45.
constexpr double kWrapCx = 28, kWrapFoot = 46, kWrapHalf = 19, kWrapTop = 39;

// The wrap's edge at height t of its rise: a row of soft paper points.
void wrapEdge(cairo_t* cr, double left, double right, double top) {
    const int points = 6;
    const double step = (right - left) / points;
    for (int i = 0; i <= points; ++i)
        cairo_line_to(cr, left + i * step, top + (i % 2 ? 1.5 : -0.5));
}

// The back of the wrap: it stands up behind the dish as it closes, only
// its sides showing beside the bun.
void clamBack(cairo_t* cr, double t) {
    const double top = kWrapFoot - (kWrapFoot - kWrapTop + 2) * t;
    cairo_move_to(cr, kWrapCx - kWrapHalf, kWrapFoot);
    wrapEdge(cr, kWrapCx - kWrapHalf, kWrapCx + kWrapHalf, top);
    cairo_line_to(cr, kWrapCx + kWrapHalf, kWrapFoot);
    cairo_close_path(cr);
    shaded(cr, darker(kCardboard, 0.15), {kWrapCx - kWrapHalf, top, 2 * kWrapHalf, kWrapFoot - top}, kSmallOutline);
}

// The front of the wrap: from a sheet under the dish it folds up round the
// bottom bun; closed, a leaf sticker seals it.
void clamFront(cairo_t* cr, double t) {
    const double top = kWrapFoot - 2 - (kWrapFoot - 2 - kWrapTop) * t;
    const double half = kWrapHalf + 1 - t;
    cairo_move_to(cr, kWrapCx - half + 2, kWrapFoot);
    cairo_line_to(cr, kWrapCx - half, top);
    wrapEdge(cr, kWrapCx - half, kWrapCx + half, top);
    cairo_line_to(cr, kWrapCx + half - 2, kWrapFoot);
    cairo_close_path(cr);
    shaded(cr, kCardboard, {kWrapCx - half, top, 2 * half, kWrapFoot - top}, kSmallOutline);
    if (t > 0.9)
        leaf(cr, kWrapCx, (top + kWrapFoot) / 2, 8, -0.6);
}

// The paper bag: its back wall rises behind the food.
void bagBack(cairo_t* cr, double) {
    cairo_rectangle(cr, 10, 10, 36, 34);
    shaded(cr, darker(kBagPaper, 0.12), {10, 10, 36, 34});
}

// The front wall, and the top edge folding over as t reaches 1.
void bagFront(cairo_t* cr, double t) {
    cairo_rectangle(cr, 9, 30, 38, 14);
    shaded(cr, kBagPaper, {9, 30, 38, 14});
    const double fold = 10 + 20 * t; // the flap's lower edge
    if (t > 0.01) {
        cairo_rectangle(cr, 9, 10, 38, fold - 10);
        shaded(cr, lighter(kBagPaper, 0.08), {9, 10, 38, fold - 10});
        cairo_move_to(cr, 12, fold - 3);
        for (double x = 12; x <= 44; x += 4)
            cairo_line_to(cr, x, fold - ((int(x) / 4) % 2 ? 1 : 4));
        detail(cr);
    }
    if (t > 0.9) {
        ellipse(cr, 28, 38, 5, 5);
        flat(cr, palette::tomato, kSmallOutline);
    }
}

void costIcon(Picture& p) {
    coin(p.cr(), 9, 9, 7);
}

// The marks a dish waiting on an order table shows, 26 x 26: the dish will
// go to nobody as things stand.
constexpr int kMarkSize = 26;

// Nobody stands at the counter to hand the dish over: a service bell.
void bellMark(Picture& p) {
    cairo_t* cr = p.cr();
    // The dome over its base plate, its knob on top.
    cairo_move_to(cr, 4, 19);
    cairo_curve_to(cr, 4, 9, 9, 7, 13, 7);
    cairo_curve_to(cr, 17, 7, 22, 9, 22, 19);
    cairo_close_path(cr);
    shaded(cr, palette::gold, {4, 7, 18, 12}, kSmallOutline);
    shine(cr, {7, 10, 4, 6});
    roundedRect(cr, {2, 19, 22, 5}, 2);
    shaded(cr, palette::metal, {2, 19, 22, 5}, kSmallOutline);
    ellipse(cr, 13, 5.5, 2.5, 2);
    shaded(cr, palette::metal, {10.5, 3.5, 5, 4}, kSmallOutline);
}

// Nobody waiting has ordered the dish: a paper speech bubble with a
// question mark.
void nobodyMark(Picture& p) {
    cairo_t* cr = p.cr();
    // One outline around the body and its tail, down at the left.
    const double left = 2, top = 2, right = 24, bottom = 19, r = 6;
    cairo_new_path(cr);
    cairo_arc(cr, left + r, top + r, r, M_PI, 1.5 * M_PI);
    cairo_arc(cr, right - r, top + r, r, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, right - r, bottom - r, r, 0, 0.5 * M_PI);
    cairo_line_to(cr, 13, bottom);
    cairo_line_to(cr, 6, 24.5);
    cairo_line_to(cr, 8, bottom);
    cairo_arc(cr, left + r, bottom - r, r, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    shaded(cr, palette::paper, {left, top, right - left, bottom - top}, kSmallOutline);
    TextStyle style;
    style.size = 15;
    style.fill = palette::moodBad;
    style.outlineWidth = 0;
    style.align = Align::Centre;
    text(cr, "?", 13, 16, style);
}

// A fat green check with a white rim: part of the order is served.
void servedCheck(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 7, 17);
    cairo_line_to(cr, 13, 24);
    cairo_line_to(cr, 25, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 9);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, palette::moodGood);
    cairo_stroke(cr);
}

// The super menu sign: a gold ribbon with a star.
void superMenu(Picture& p) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {2, 4, p.width() - 4.0, 16}, 5);
    shaded(cr, palette::gold, {2, 4, p.width() - 4.0, 16}, kSmallOutline);
    art::star(cr, p.width() / 2.0, 12.5, 9.5, 4.5);
    shaded(cr, palette::tomato, {p.width() / 2.0 - 9.5, 3, 19, 19}, kSmallOutline);
}

// The bonus table's bar: a dark slot and the fill drawn into it.
void barSlot(Picture& p) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {0.5, 0.5, p.width() - 1.0, p.height() - 1.0}, 4);
    flat(cr, palette::panel, kSmallOutline);
}

void barFill(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 1, 2, 60, 8);
    verticalGradient(cr, {1, 2, 60, 8}, highlightTone(palette::moodGood), palette::moodGood);
}

// The order bubble: a round white cloud with its tail pointing down to the
// customer's mood bubble. Its body is 70 high: the settings stand it over
// the tallest customer's mood bubble, which hides the tip of the tail.
constexpr int kBubbleW = 92, kBubbleH = 84;
constexpr double kBubbleBody = 70;
// Pale sky rather than white, so the white steam of a hot dish shows.
const Colour kBubbleFill = mix(palette::white, palette::sky, 0.35);
void bubble(Picture& p) {
    cairo_t* cr = p.cr();
    const double bottom = 3 + kBubbleBody;
    // Body and tail as one outline, so no line crosses where they meet.
    const double x0 = 3, y0 = 3, x1 = kBubbleW - 3.0, r = 20;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + r, y0);
    cairo_line_to(cr, x1 - r, y0);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, x1, bottom - r);
    cairo_arc(cr, x1 - r, bottom - r, r, 0, M_PI / 2);
    cairo_line_to(cr, 58, bottom);
    cairo_line_to(cr, 44, kBubbleH - 2);
    cairo_line_to(cr, 35, bottom);
    cairo_line_to(cr, x0 + r, bottom);
    cairo_arc(cr, x0 + r, bottom - r, r, M_PI / 2, M_PI);
    cairo_line_to(cr, x0, y0 + r);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    setColour(cr, kBubbleFill);
    cairo_fill_preserve(cr);
    outline(cr);
    cairo_move_to(cr, 14, 16);
    cairo_curve_to(cr, 18, 10, 26, 8, 32, 8);
    cairo_set_line_width(cr, 2);
    setColour(cr, withAlpha(palette::sky, 0.7));
    cairo_stroke(cr);
}

// --- the menu book: 4 x 4 cels of 40 x 32 ---
constexpr int kBookW = 40, kBookH = 32;

// A book of the given open share (0 shut, 1 flat open) with an optional
// page turning at `turn` (0 right, 1 left; negative: none).
void book(cairo_t* cr, double open, double turn) {
    const double cx = kBookW / 2.0, spine = 6, bottom = 28;
    // Shut, the cover faces the viewer; open, the two pages spread.
    const double half = open > 0.2 ? std::max(10.0, 16 * open) : 10;
    const Colour cover = palette::tomato;
    // Covers.
    roundedRect(cr, {cx - half - 1, spine - 1, half * 2 + 2, bottom - spine + 2}, 3);
    shaded(cr, cover, {cx - half - 1, spine - 1, half * 2 + 2, bottom - spine + 2}, kSmallOutline);
    if (open > 0.2) {
        // Pages and a few lines of print.
        cairo_rectangle(cr, cx - half + 2, spine + 2, half * 2 - 4, bottom - spine - 4);
        flat(cr, palette::paper, 1);
        for (double y = spine + 7; y < bottom - 3; y += 4) {
            cairo_move_to(cr, cx - half + 5, y);
            cairo_line_to(cr, cx - 3, y);
            cairo_move_to(cr, cx + 3, y);
            cairo_line_to(cr, cx + half - 5, y);
        }
        detail(cr, 1);
        cairo_move_to(cr, cx, spine + 2);
        cairo_line_to(cr, cx, bottom - 2);
        detail(cr, 1.2);
    } else {
        ellipse(cr, cx, (spine + bottom) / 2.0, 4, 4);
        flat(cr, palette::gold, 1);
    }
    if (turn >= 0) {
        // The turning page: from the right half over the spine to the left.
        const double edge = cx + (half - 3) * std::cos(turn * 3.14159265);
        cairo_move_to(cr, cx, spine + 2);
        cairo_curve_to(cr, (cx + edge) / 2, spine - 3, edge, spine, edge, spine + 3);
        cairo_line_to(cr, edge, bottom - 3);
        cairo_curve_to(cr, edge, bottom - 2, (cx + edge) / 2, bottom - 6, cx, bottom - 2);
        cairo_close_path(cr);
        flat(cr, lighter(palette::paper, 0.3), 1);
    }
}

void menuBook(Picture& p) {
    cairo_t* cr = p.cr();
    for (int k = 0; k < 16; ++k) {
        double open = 1, turn = -1;
        if (k < 4)
            open = k / 3.0; // opening
        else if (k < 10)
            turn = (k - 4) / 5.0; // leafing
        else
            open = 1 - (k - 10) / 5.0; // closing
        cairo_save(cr);
        cairo_translate(cr, (k % 4) * kBookW, (k / 4) * kBookH);
        cairo_rectangle(cr, 0, 0, kBookW, kBookH);
        cairo_clip(cr);
        book(cr, open, turn);
        cairo_restore(cr);
    }
}

// The spot a customer stands on to order: a round mat in the stage's tone.
const Colour kMatTones[8] = {palette::tomato,  palette::apronGreen,    palette::uniformBlue, palette::juice,
                             palette::icePink, palette::uniformViolet, palette::cheese,      palette::tea};
void orderMat(Picture& p, int stage) {
    cairo_t* cr = p.cr();
    const Colour tone = kMatTones[(stage - 1) % 8];
    ellipse(cr, p.width() / 2.0, p.height() / 2.0, p.width() / 2.0 - 2, p.height() / 2.0 - 2);
    shaded(cr, saturate(tone, 0.7), {2, 2, p.width() - 4.0, p.height() - 4.0}, kSmallOutline);
    ellipse(cr, p.width() / 2.0, p.height() / 2.0, p.width() / 2.0 - 7, p.height() / 2.0 - 4);
    detail(cr, 1.2);
}

// A bright rising sparkle: the bonus table hands a dish over by itself.
sound::Signal superChime() {
    using namespace sound;
    Signal s = arpeggio({72, 76, 79, 84}, 0.05, chime, 0.4);
    Signal shimmer = noise(0.5, 35, 0.25);
    highPass(shimmer, 6000);
    decay(shimmer, 0.01, 0.35);
    mixInto(s, shimmer, 0.12, 0.5);
    finishEffect(s);
    return s;
}

Recipe ordersRecipe(const char* name, std::vector<std::string> modules, std::function<std::vector<Task>()> tasks) {
    Recipe r;
    r.name = name;
    r.source = __FILE__;
    r.modules = std::move(modules);
    r.tasks = [tasks](const Output&) { return tasks(); };
    return r;
}

} // namespace

Recipe orderTablesRecipe() {
    return ordersRecipe("order tables", {"art"}, [] {
        std::vector<Task> tasks{
            counterTask("articles/order_table_left", End::Left),
            counterTask("articles/order_table_center", End::Centre),
            counterTask("articles/order_table_right", End::Right),
            counterTask("game_bonuses/article/active", End::Single, true, true),
            counterTask("game_bonuses/article/inactive", End::Single, true, false),
            pictureTask("articles/cost_ico", 18, 18, costIcon),
            pictureTask("articles/mark_bell", kMarkSize, kMarkSize, bellMark),
            pictureTask("articles/mark_nobody", kMarkSize, kMarkSize, nobodyMark),
            pictureTask("game_bonuses/scale_bg", 62, 12, barSlot),
            pictureTask("game_bonuses/scale", 62, 12, barFill),
        };
        const End ends[4] = {End::Left, End::Centre, End::Right, End::Single};
        for (int t = 1; t <= 4; ++t)
            for (int v = 0; v <= 1; ++v)
                tasks.push_back(counterTask("articles/order_table" + std::to_string(t) + "_" + std::to_string(v),
                                            ends[t - 1], t == 4, v == 0));
        return tasks;
    });
}

Recipe orderBoxesRecipe() {
    return ordersRecipe("order boxes", {"art"}, [] {
        return std::vector<Task>{
            boxSheet("articles/other_b", clamBack),
            boxSheet("articles/other_t", clamFront),
            boxSheet("articles/special_b", bagBack),
            boxSheet("articles/special_t", bagFront),
        };
    });
}

Recipe orderBubbleRecipe() {
    return ordersRecipe("order bubble", {"art"}, [] {
        std::vector<Task> tasks{
            pictureTask("clients/order_bg_1", kBubbleW, kBubbleH, bubble),
            pictureTask("clients/menu", kBookW * 4, kBookH * 4, menuBook),
            pictureTask("articles/tick", 32, 32, servedCheck),
            pictureTask("articles/super_menu", 60, 24, superMenu),
        };
        for (int stage = 1; stage <= 8; ++stage)
            tasks.push_back(pictureTask("stage_" + std::to_string(stage) + "/client_article_0", 48, 16,
                                        [stage](Picture& p) { orderMat(p, stage); }));
        return tasks;
    });
}

Recipe orderSoundRecipe() {
    return ordersRecipe("order sound", {"sound"}, [] {
        return std::vector<Task>{{"sounds/super_article", 1, [](Output& out) {
                                      const std::vector<uint8_t> ogg =
                                          sound::encodeOgg(superChime(), sound::serialFor("sounds/super_article.ogg"));
                                      return !ogg.empty() && out.write("sounds/super_article.ogg", ogg);
                                  }}};
    });
}

} // namespace contentgen
