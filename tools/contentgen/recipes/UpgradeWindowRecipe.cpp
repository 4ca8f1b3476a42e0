// The upgrade windows: the interior window's tabs, bobbing arrow, design
// buttons and description card; the purchase window's panel, the staff
// upgrade's portraits and the money icon beside a price.
#include "art/Art.h"
#include "art/Figure.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <string>

namespace contentgen {
namespace {

using namespace art;

// A part's tab: a dark wooden sign just tall enough for the "Pick" label
// the window writes 7 pixels under its top edge, with nothing under the
// label to clash with it.
void tabSign(Picture& p, double top) {
    cairo_t* cr = p.cr();
    const Box board{2, top, p.width() - 4.0, p.height() - top - 3.0};
    darkPanel(cr, board, true);
}

// The walls' tab hangs from a nail on two cords, above its sign.
void wallsTab(Picture& p) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2.0;
    cairo_move_to(cr, 24, 16);
    cairo_line_to(cr, cx, 4);
    cairo_line_to(cr, p.width() - 24.0, 16);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    tabSign(p, 13);
    ellipse(cr, cx, 4, 3.5, 3.5);
    shaded(cr, palette::metal, {cx - 3.5, 0.5, 7, 7}, kSmallOutline);
}

// A fat gold arrow pointing down at the tab under it.
void arrow(Picture& p) {
    cairo_t* cr = p.cr();
    const double cx = p.width() / 2.0, h = p.height();
    cairo_move_to(cr, cx - 7, 2);
    cairo_line_to(cr, cx + 7, 2);
    cairo_line_to(cr, cx + 7, h * 0.45);
    cairo_line_to(cr, cx + 15, h * 0.45);
    cairo_line_to(cr, cx, h - 2);
    cairo_line_to(cr, cx - 15, h * 0.45);
    cairo_line_to(cr, cx - 7, h * 0.45);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    shaded(cr, palette::gold, {cx - 15, 2, 30, h - 4}, kSmallOutline);
}

// A design's button: a round dark plate with a gold rim, for the gold
// number the window writes on it.
void designButton(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{1.5, 1.5, p.width() - 3.0, p.height() - 3.0};
    roundedRect(cr, b, 10);
    shaded(cr, palette::panel, b, kSmallOutline);
    roundedRect(cr, {b.x + 3, b.y + 3, b.w - 6, b.h - 6}, 8);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::gold);
    cairo_stroke(cr);
}

// A part's description card: two lines of text, centred by the window.
void infoCard(Picture& p) {
    darkPanel(p.cr(), {1, 1, p.width() - 2.0, p.height() - 2.0});
}

// The interior window's own panel, behind its header text.
void interiorPanel(Picture& p) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {2, 2, p.width() - 4.0, p.height() - 4.0}, true);
    for (double x : {18.0, p.width() - 18.0}) {
        star(cr, x, 18, 7, 3.2);
        shaded(cr, palette::gold, {x - 7, 11, 14, 14}, kSmallOutline);
    }
}

void buyPanel(Picture& p) {
    cairo_t* cr = p.cr();
    darkPanel(cr, {2, 2, p.width() - 4.0, p.height() - 4.0}, true);
    // A thin rule under the name line.
    cairo_move_to(cr, 40, 50);
    cairo_line_to(cr, p.width() - 40.0, 50);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, withAlpha(palette::gold, 0.6));
    cairo_stroke(cr);
}

void moneyIcon(Picture& p) {
    coin(p.cr(), p.width() / 2.0, p.height() / 2.0, p.width() / 2.0 - 2);
}

// The staff upgrade of a level: a worker in the uniform of that level on a
// paper badge, with one gold star per level.
void staffPortrait(Picture& p, int level) {
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0;
    ellipse(cr, c, c, c - 3, c - 3);
    shaded(cr, palette::paper, {3, 3, p.width() - 6.0, p.height() - 6.0});
    cairo_save(cr);
    ellipse(cr, c, c, c - 5, c - 5);
    cairo_clip(cr);
    figure(cr, c, p.height() + 34.0, 120, staffLook(0, std::min(level, 3)), idlePose(0, 8));
    cairo_restore(cr);
    for (int i = 0; i < level; ++i) {
        const double sx = c + (i - (level - 1) / 2.0) * 15;
        const double sy = p.height() - 16.0;
        star(cr, sx, sy, 7, 3.2);
        shaded(cr, palette::gold, {sx - 7, sy - 7, 14, 14}, kSmallOutline);
    }
}

} // namespace

Recipe upgradeWindowRecipe() {
    Recipe r;
    r.name = "upgrade windows";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks{
            pictureTask("upgrade/tab_floor", 128, 36, [](Picture& p) { tabSign(p, 2); }),
            pictureTask("upgrade/tab_walls", 128, 48, wallsTab),
            pictureTask("upgrade/arrow", 128, 24, arrow),
            pictureTask("upgrade/b_upgrade_small", 56, 36, designButton),
            pictureTask("upgrade/interior_info", 210, 46, infoCard),
            pictureTask("upgrade/buy_panel", 424, 296, buyPanel),
            pictureTask("gfx/money_ico", 24, 24, moneyIcon),
            pictureTask("map/info_bonus", 300, 110, interiorPanel),
        };
        for (int level = 1; level <= 4; ++level)
            tasks.push_back(pictureTask("upgrade/upg_staff" + std::to_string(level), 100, 100,
                                        [level](Picture& p) { staffPortrait(p, level); }));
        return tasks;
    };
    return r;
}

} // namespace contentgen
