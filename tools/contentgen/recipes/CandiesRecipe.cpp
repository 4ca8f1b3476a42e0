// The candies plate: a round plate (empty, as the carried item's own
// picture, and the one drawn with candies heaped on it) and the wrapped
// candy drawn once for each candy left.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"

#include <cairo.h>

namespace contentgen {
namespace {

using namespace art;

constexpr int kPlateW = 62, kPlateH = 50;

void plate(Picture& p) {
    cairo_t* cr = p.cr();
    floorShadow(cr, 31, 38, 28, 8);
    ellipse(cr, 31, 30, 29, 14);
    shaded(cr, palette::white, {2, 16, 58, 28});
    ellipse(cr, 31, 29, 20, 9);
    detail(cr);
    // A ring of colour round the rim.
    ellipse(cr, 31, 30, 25.5, 12);
    setColour(cr, withAlpha(palette::icePink, 0.9));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// A round sweet in a twisted wrapper, striped like a peppermint.
void candy(Picture& p) {
    cairo_t* cr = p.cr();
    for (int side : {-1, 1}) {
        const double cx = 9 + side * 5;
        cairo_move_to(cr, 9 + side * 3.5, 7);
        cairo_line_to(cr, cx + side * 2.5, 3);
        cairo_line_to(cr, cx + side * 2.5, 11);
        cairo_close_path(cr);
        flat(cr, palette::cheese, 1.0);
    }
    ellipse(cr, 9, 7, 5, 5);
    shaded(cr, palette::tomato, {4, 2, 10, 10}, 1.0);
    cairo_save(cr);
    ellipse(cr, 9, 7, 4.3, 4.3);
    cairo_clip(cr);
    setColour(cr, withAlpha(palette::white, 0.85));
    cairo_set_line_width(cr, 1.3);
    for (double dx : {-4.0, 0.0, 4.0}) {
        cairo_move_to(cr, 9 + dx - 3, 2);
        cairo_line_to(cr, 9 + dx + 3, 12);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

Recipe candiesRecipe() {
    Recipe r;
    r.name = "candies plate";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{
            pictureTask("game_bonuses/candies_plate_1_0", kPlateW, kPlateH, plate),
            pictureTask("game_bonuses/candies_plate_2_0", kPlateW, kPlateH, plate),
            pictureTask("game_bonuses/candy_2", 18, 14, candy),
        };
    };
    return r;
}

} // namespace contentgen
