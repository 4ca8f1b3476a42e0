// The side frames that fill the room left and right of the 4:3 picture on
// wide screens, and the window icon.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>

namespace contentgen {
namespace {

// A carved wooden post of planks with a climbing vine; the edge next to the
// game picture gets a light bevel.
void sideFrame(art::Picture& p, bool left) {
    using namespace art;
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    const Colour wood = saturate(palette::woodDark, 0.7);
    for (int plank = 0; plank < int(w / 40) + 1; ++plank) {
        const Box b{plank * 40.0, -4, 40, h + 8};
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        setColour(cr, plank % 2 ? wood : lighter(wood, 0.06));
        cairo_fill(cr);
        // Grain: a few long wavy detail lines per plank.
        for (int g = 0; g < 3; ++g) {
            const double gx = b.x + 9 + g * 11;
            cairo_move_to(cr, gx, 0);
            for (int y = 0; y <= int(h); y += 20)
                cairo_line_to(cr, gx + 3 * std::sin(y * 0.02 + plank + g), y);
            setColour(cr, withAlpha(shadowTone(wood), 0.5));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, b.x, 0);
        cairo_line_to(cr, b.x, h);
        detail(cr, 2);
    }
    const double edge = left ? w - 8 : 0;
    cairo_rectangle(cr, edge, 0, 8, h);
    setColour(cr, highlightTone(palette::woodWarm));
    cairo_fill_preserve(cr);
    outline(cr);

    const double stemX = left ? w * 0.7 : w * 0.3;
    cairo_move_to(cr, stemX, 0);
    for (int y = 0; y <= int(h); y += 6)
        cairo_line_to(cr, stemX + 22 * std::sin(y * 0.021), y);
    cairo_set_line_width(cr, 9);
    setColour(cr, palette::outline);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, darker(palette::lettuce, 0.3));
    cairo_stroke(cr);
    for (int y = 30; y < int(h); y += 48) {
        const double x = stemX + 22 * std::sin(y * 0.021);
        const double side = (y / 48) % 2 ? 1 : -1;
        leaf(cr, x, y, 34, side > 0 ? -0.5 : M_PI + 0.5);
    }
}

// The icon: a burger on a cream disc with the warm outline.
void icon(art::Picture& p) {
    using namespace art;
    cairo_t* cr = p.cr();
    ellipse(cr, 16, 16, 14.5, 14.5);
    shaded(cr, palette::paper, {1.5, 1.5, 29, 29}, kSmallOutline);
    burger(cr, 16, 25, 20);
}

} // namespace

Recipe frameRecipe() {
    Recipe r;
    r.name = "frame";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks;
        for (bool left : {true, false})
            tasks.push_back({left ? "left" : "right", 1, [left](Output& out) {
                                 art::Picture p(320, 600);
                                 sideFrame(p, left);
                                 return p.save(out, left ? "images/frame/left.png" : "images/frame/right.png");
                             }});
        tasks.push_back({"icon", 1, [](Output& out) {
                             art::Picture p(32, 32);
                             icon(p);
                             return out.write("main.ico", art::iconFile(p));
                         }});
        return tasks;
    };
    return r;
}

} // namespace contentgen
