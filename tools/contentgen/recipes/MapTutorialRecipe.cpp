// The map tutorial's pictures (data/map/gui/map): its window, the Ok
// button, the two glows it pulses over the map and the "Skip tutorial"
// check box (unticked and ticked cels side by side).
#include "art/Art.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr const char* kFolder = "map/gui/map/";

Task picture(const std::string& name, int width, int height, std::function<void(Picture&)> draw) {
    return {name, 1, [=](Output& out) {
                Picture p(width, height);
                draw(p);
                return p.save(out, kFolder + name + ".png");
            }};
}

// A soft gold halo filling the picture, to pulse over a place of the map.
void halo(Picture& p) {
    cairo_t* cr = p.cr();
    const double w = p.width(), h = p.height();
    for (int i = 0; i < 6; ++i) {
        const double inset = 2 + i * 3;
        roundedRect(cr, {inset, inset, w - 2 * inset, h - 2 * inset}, 14);
        cairo_set_line_width(cr, 4);
        setColour(cr, withAlpha(palette::gold, 0.12 + i * 0.1));
        cairo_stroke(cr);
    }
}

} // namespace

Recipe mapTutorialRecipe() {
    Recipe r;
    r.name = "map-tutorial";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks;
        tasks.push_back(picture("tut_window", 310, 200,
                                [](Picture& p) { darkPanel(p.cr(), {4, 4, 302, 192}, true); }));
        // The dialog draws Ok from the 73 x 39 part at (11, 12).
        for (int i = 0; i < 2; ++i) {
            const ButtonState state = i == 0 ? ButtonState::Normal : ButtonState::Hover;
            tasks.push_back(picture("buttons/button_" + std::to_string(i), 95, 63,
                                    [state](Picture& p) { button(p.cr(), {12, 13, 71, 37}, state); }));
        }
        tasks.push_back(picture("tut_glow", 236, 64, halo));
        tasks.push_back(picture("tut_select_glow", 216, 64, halo));
        tasks.push_back(picture("ticks_new", 64, 32, [](Picture& p) { checkBoxCels(p.cr()); }));
        return tasks;
    };
    return r;
}

} // namespace contentgen
