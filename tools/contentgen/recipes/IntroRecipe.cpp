// The two start-up logos: our studio's and the game's title art. The logo
// screen fades them in and out over black.
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>

namespace contentgen {
namespace {

using namespace art;

// Velmora Craft: a round badge with a quill crossing a leaf, the name under it.
void studioLogo(Picture& p) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2.0, cy = 250;
    glow(cr, cx, cy, 190, withAlpha(palette::gold, 0.25));
    ellipse(cr, cx, cy, 120, 120);
    shaded(cr, palette::panel, {cx - 120, cy - 120, 240, 240}, 4);
    ellipse(cr, cx, cy, 102, 102);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, 92, 92);
    shaded(cr, palette::paper, {cx - 92, cy - 92, 184, 184}, 2);
    leaf(cr, cx - 62, cy + 40, 110, -0.75);
    leaf(cr, cx - 20, cy + 52, 70, -0.2);
    // The quill: a long feather with a dark nib, slanting up to the right.
    cairo_save(cr);
    cairo_translate(cr, cx + 8, cy + 8);
    cairo_rotate(cr, -0.9);
    cairo_move_to(cr, -78, 0);
    cairo_curve_to(cr, -30, -30, 40, -34, 80, -6);
    cairo_curve_to(cr, 40, 20, -30, 18, -78, 0);
    cairo_close_path(cr);
    shaded(cr, palette::sky, {-78, -34, 158, 54}, kOutline);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, -40 + i * 18, -2);
        cairo_line_to(cr, -30 + i * 18, -16 + std::abs(i - 2.5) * 2);
    }
    detail(cr, 1.5);
    cairo_move_to(cr, -100, 2);
    cairo_line_to(cr, 70, -4);
    outline(cr, 3);
    cairo_move_to(cr, -112, 4);
    cairo_line_to(cr, -96, 1);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);

    TextStyle name;
    name.size = 64;
    name.fill = palette::paper;
    name.outlineWidth = 3;
    name.align = Align::Centre;
    text(cr, "Velmora Craft", cx, 470, name);
    TextStyle tag = name;
    tag.size = 22;
    tag.bold = false;
    tag.fill = palette::gold;
    tag.outlineWidth = 0;
    text(cr, "games made by hand", cx, 512, tag);
}

// Quillmarsh: Tavi's Harvest: the name on a wooden sign above the heroine
// with a burger, an ice cream and a juice around her.
void titleArt(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    // A calm sky with a warm floor band, rounded like a postcard.
    roundedRect(cr, {10, 10, w - 20, h - 20}, 14);
    verticalGradient(cr, {10, 10, w - 20, h - 20}, saturate(lighter(palette::sky, 0.3), 0.7),
                     saturate(palette::wallPeach, 0.7));
    roundedRect(cr, {10, h * 0.72, w - 20, h * 0.28 - 10}, 14);
    flat(cr, saturate(palette::woodWarm, 0.7), 0);
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, 110 + i * 150, 150 + 25 * std::sin(i * 1.7), 52, 20);
        flat(cr, withAlpha(palette::white, 0.7), 0);
    }
    roundedRect(cr, {10, 10, w - 20, h - 20}, 14);
    outline(cr, 4);

    // The sign.
    const Box sign{90, 40, w - 180, 170};
    for (int side : {-1, 1}) {
        cairo_move_to(cr, w / 2 + side * 200, 10);
        cairo_line_to(cr, w / 2 + side * 200, 50);
        outline(cr, 4);
    }
    panel(cr, sign, true);
    TextStyle title;
    title.size = 78;
    title.fill = palette::tomato;
    title.outlineWidth = 4;
    title.align = Align::Centre;
    text(cr, "Quillmarsh", w / 2, 140, title);
    TextStyle sub = title;
    sub.size = 36;
    sub.fill = palette::apronGreen;
    sub.outlineWidth = 3;
    text(cr, "Tavi's Harvest", w / 2, 188, sub);

    figure(cr, w / 2, h * 0.9, 300, taviLook(), [] {
        Pose pose;
        pose.armsUp = true;
        return pose;
    }());
    burger(cr, 200, h * 0.86, 130, true);
    iceCream(cr, 610, h * 0.88, 150);
    juiceGlass(cr, 700, h * 0.88, 90);
}

} // namespace

Recipe introRecipe() {
    Recipe r;
    r.name = "intro";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{
            {"logo_1", 1,
             [](Output& out) {
                 Picture p(800, 600);
                 studioLogo(p);
                 return p.save(out, "intro/logo_1.png");
             }},
            {"logo_2", 1,
             [](Output& out) {
                 Picture p(800, 600);
                 titleArt(p);
                 return p.save(out, "intro/logo_2.png");
             }},
        };
    };
    return r;
}

} // namespace contentgen
