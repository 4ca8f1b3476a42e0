// The candies plate: a round plate at each of the bonus's two levels
// (empty: the game draws a wrapped candy on it for each candy left) and
// that candy.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"

#include <cairo.h>

namespace contentgen {
namespace {

using namespace art;

constexpr int kPlateW = 62, kPlateH = 50;

// The plate the candies bonus hands out: at level 1 a plain plate with a
// pink ring, at level 2 a gold-rimmed dish raised on a foot.
void plate(Picture& p, int level) {
    cairo_t* cr = p.cr();
    if (level == 1) {
        floorShadow(cr, 31, 38, 28, 8);
        ellipse(cr, 31, 30, 27, 13);
        shaded(cr, palette::white, {4, 17, 54, 26});
        ellipse(cr, 31, 29, 18.5, 8.5);
        detail(cr);
        // A ring of colour round the rim.
        ellipse(cr, 31, 30, 23.5, 11);
        setColour(cr, withAlpha(palette::icePink, 0.9));
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        return;
    }
    floorShadow(cr, 31, 44, 16, 3.5);
    polygon(cr, {{22, 44}, {40, 44}, {34, 30}, {28, 30}});
    shaded(cr, palette::gold, {22, 30, 18, 14});
    ellipse(cr, 31, 43, 10, 2.5);
    shaded(cr, palette::gold, {21, 40.5, 20, 5}, kSmallOutline);
    ellipse(cr, 31, 24, 28, 12);
    shaded(cr, palette::gold, {3, 12, 56, 24});
    ellipse(cr, 31, 23.5, 23, 9);
    shaded(cr, palette::white, {8, 14.5, 46, 18}, kSmallOutline);
    ellipse(cr, 31, 24, 15, 5.5);
    detail(cr);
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
            pictureTask("game_bonuses/candies_plate_1_0", kPlateW, kPlateH, [](Picture& p) { plate(p, 1); }),
            pictureTask("game_bonuses/candies_plate_2_0", kPlateW, kPlateH, [](Picture& p) { plate(p, 2); }),
            pictureTask("game_bonuses/candy_2", 18, 14, candy),
        };
    };
    return r;
}

} // namespace contentgen
