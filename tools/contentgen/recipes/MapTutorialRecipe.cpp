// The map tutorial's pictures (data/map/gui/map): its window, the Ok
// button, the two glows it pulses over the map and the "Skip tutorial"
// check box (unticked and ticked cels side by side).
#include "art/Art.h"
#include "art/Picture.h"
#include "art/Props.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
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

// A soft gold halo on the edge of a place of the map, brightest on the
// edge and fading outwards and a little inwards; the middle of the place
// stays clear. The dialog draws the glows at fixed points of the screen,
// and the map's layout puts their places there. The outward rings go as
// far as the picture leaves room, so that none is cut at its edge.
void halo(Picture& p, const Box& place, double radius) {
    cairo_t* cr = p.cr();
    const double room = std::min({place.x, place.y, p.width() - place.x - place.w, p.height() - place.y - place.h});
    for (int grow = std::min(6, int(room) - 2); grow >= -3; --grow) {
        const double g = grow;
        roundedRect(cr, {place.x - g, place.y - g, place.w + 2 * g, place.h + 2 * g}, std::max(radius + g, 2.0));
        cairo_set_line_width(cr, 1.5);
        // Paler than the gold of the buttons it frames, so it shows on them.
        setColour(cr, withAlpha(lighter(palette::gold, 0.6), 0.85 - std::abs(g) * (grow > 0 ? 0.12 : 0.2)));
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
        tasks.push_back(picture("tut_window", 310, 200, [](Picture& p) { darkPanel(p.cr(), {4, 4, 302, 192}, true); }));
        // The dialog draws Ok from the 73 x 39 part at (11, 12).
        for (int i = 0; i < 2; ++i) {
            const ButtonState state = i == 0 ? ButtonState::Normal : ButtonState::Hover;
            tasks.push_back(picture("buttons/button_" + std::to_string(i), 95, 63, [state](Picture& p) {
                button(p.cr(), {12, 13, 71, 37}, state);
            }));
        }
        // At (557, 41): the first three rows of the ranking, their text
        // from (562, 53); the picture reaches the screen's right edge.
        tasks.push_back(picture("tut_glow", 243, 80, [](Picture& p) { halo(p, {5, 12, 232, 60}, 4); }));
        // At (574, 462): the face of the map's Play button (the big button
        // picture's 212 x 52 face, 4 pixels in), the button at (576, 464).
        tasks.push_back(picture("tut_select_glow", 224, 64, [](Picture& p) { halo(p, {6, 6, 212, 52}, 14); }));
        tasks.push_back(picture("ticks_new", 64, 32, [](Picture& p) { checkBoxCels(p.cr()); }));
        return tasks;
    };
    return r;
}

} // namespace contentgen
