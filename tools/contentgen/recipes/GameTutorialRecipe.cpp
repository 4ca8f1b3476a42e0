// The in-game tutorial's pictures (data/game_tutorial): the skip box
// (unticked and ticked cels side by side), the two glows the first tutorial
// pulses at fixed places on the left at its end, the dish shown beside the
// mouse in the tip on left and right clicks, and the mouse itself with its
// left (cel 0) and right (cel 1) button lit.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

namespace contentgen {
namespace {

using namespace art;

// The first tutorial pulses these at (3, 169) and (3, 126), beside the
// topping stations, while its last steps point at the cash and the smiles
// count. Those stand at the top right, above where these pictures can
// reach, and the steps' arrows show them: the glows draw nothing, rather
// than ring a station that the steps do not mean.
void noGlow(Picture&) {}

// The dish the tip's mouse clicks, on its plate: the tip draws it left of
// the mouse, under the text.
void tipDish(Picture& p) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2.0, plateY = p.height() - 14.0;
    ellipse(cr, cx, plateY, 28, 9);
    shaded(cr, palette::white, {cx - 28, plateY - 9, 56, 18}, kSmallOutline);
    ellipse(cr, cx, plateY - 1, 18, 5);
    detail(cr, 1.2);
    burger(cr, cx, plateY + 1, 46);
}

// A cream mouse, one cel per button: the pressed button glows gold.
void mouse(Picture& p) {
    cairo_t* cr = p.cr();
    for (int cel = 0; cel < 2; ++cel) {
        const double x0 = cel * 48.0;
        const Box body{x0 + 8, 4, 32, 48};
        roundedRect(cr, body, 15);
        shaded(cr, palette::paper, body, kSmallOutline);
        const Box lit{x0 + (cel == 0 ? 10.0 : 25.0), 6, 13, 17};
        roundedRect(cr, lit, 5);
        setColour(cr, palette::gold);
        cairo_fill(cr);
        cairo_move_to(cr, x0 + 24, 5);
        cairo_line_to(cr, x0 + 24, 24);
        cairo_move_to(cr, x0 + 9, 24);
        cairo_line_to(cr, x0 + 39, 24);
        detail(cr);
        glow(cr, lit.x + lit.w / 2, lit.y + lit.h / 2, 10, withAlpha(palette::gold, 0.6));
    }
}

} // namespace

Recipe gameTutorialRecipe() {
    Recipe r;
    r.name = "game-tutorial";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{
            pictureTask("game_tutorial/ticks", 64, 32, [](Picture& p) { checkBoxCels(p.cr()); }),
            pictureTask("game_tutorial/glow_money", 4, 4, noGlow),
            pictureTask("game_tutorial/glow_smile", 4, 4, noGlow),
            pictureTask("game_tutorial/text_cover", 64, 72, tipDish),
            pictureTask("game_tutorial/mouse2", 96, 56, mouse),
        };
    };
    return r;
}

} // namespace contentgen
