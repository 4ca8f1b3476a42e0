// The in-game tutorial's pictures (data/game_tutorial): the skip box
// (unticked and ticked cels side by side), the glows it pulses around the
// money panel and the smiles meter at the end of the first tutorial, the
// patch that hides the text under the mouse, and the mouse itself with its
// left (cel 0) and right (cel 1) button lit.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"

#include <cairo.h>

namespace contentgen {
namespace {

using namespace art;

// A soft gold ring around a panel that stands 16 pixels in from the
// picture's top-left corner, like the task board's glow.
void panelGlow(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width() - 32.0, h = p.height() - 32.0;
    for (int ring = 0; ring < 6; ++ring) {
        const double grow = 2.0 + ring * 2.0;
        roundedRect(cr, {16 - grow, 16 - grow, w + 2 * grow, h + 2 * grow}, 10 + grow);
        setColour(cr, withAlpha(palette::gold, 0.55 - ring * 0.08));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

// The window's dark wood inset, plain, laid over the end of the text.
void textCover(Picture& p) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {0, 0, double(p.width()), double(p.height())}, 8);
    setColour(cr, darker(palette::panel, 0.25));
    cairo_fill(cr);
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
            // Around the money panel (150 x 34) and the smiles meter (212 x 46).
            pictureTask("game_tutorial/glow_money", 182, 66, panelGlow),
            pictureTask("game_tutorial/glow_smile", 244, 78, panelGlow),
            pictureTask("game_tutorial/text_cover", 64, 72, textCover),
            pictureTask("game_tutorial/mouse2", 96, 56, mouse),
        };
    };
    return r;
}

} // namespace contentgen
