// The super button in the corner of the floor: a big red push button (at
// rest and lit) inside a round gauge of two half rings, each half with a
// dark track, a bright fill and a rim; and the button's whoosh-and-ding.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"
#include "sound/Effects.h"
#include "sound/SoundFile.h"
#include "sound/Synth.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace art;

// The gauge ring about the button's hub; every piece is drawn with the hub
// at its own point (hx, hy) of its picture.
constexpr double kInner = 17.5, kOuter = 23.0;

enum class Half { Left, Right, Both };

void halfRing(cairo_t* cr, double hx, double hy, double inner, double outer, Half half) {
    const double a0 = half == Half::Right ? -M_PI / 2 : M_PI / 2;
    const double a1 = half == Half::Both ? a0 + 2 * M_PI : a0 + M_PI;
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy, outer, a0, a1);
    cairo_arc_negative(cr, hx, hy, inner, a1, a0);
    cairo_close_path(cr);
}

void track(Picture& p, double hx, double hy, Half half) {
    cairo_t* cr = p.cr();
    halfRing(cr, hx, hy, kInner - 1, kOuter + 1, half);
    setColour(cr, hex(0x3a2c25));
    cairo_fill(cr);
}

void fill(Picture& p, Half half) {
    cairo_t* cr = p.cr();
    const double h = p.width() / 2.0;
    halfRing(cr, h, h, kInner + 0.5, kOuter - 0.5, half);
    setColour(cr, palette::cheese);
    cairo_fill_preserve(cr);
    setColour(cr, withAlpha(palette::white, 0.35));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void rim(Picture& p, Half half) {
    cairo_t* cr = p.cr();
    const double h = p.width() / 2.0;
    for (double r : {kOuter + 1.5, kInner - 1.5}) {
        const double a0 = half == Half::Right ? -M_PI / 2 : M_PI / 2;
        cairo_new_path(cr);
        cairo_arc(cr, h, h, r, a0, a0 + M_PI);
        outline(cr, kSmallOutline);
    }
}

// The domed push button on its grey collar, its hub at (16, 17).
void pushButton(Picture& p, bool lit) {
    cairo_t* cr = p.cr();
    ellipse(cr, 16, 18, 14, 15);
    shaded(cr, palette::metal, {2, 3, 28, 30}, kSmallOutline);
    const Colour red = lit ? lighter(palette::tomato, 0.25) : palette::tomato;
    ellipse(cr, 16, 16.5, 12, 11);
    shaded(cr, red, {4, 5.5, 24, 22}, kSmallOutline);
    ellipse(cr, 12, 12, 4, 2.5);
    setColour(cr, withAlpha(palette::white, 0.6));
    cairo_fill(cr);
    if (lit)
        glow(cr, 16, 16.5, 14, withAlpha(palette::cheese, 0.5));
    // A lightning mark: the kitchen is done at once.
    cairo_move_to(cr, 17.5, 9);
    cairo_line_to(cr, 12.5, 17.5);
    cairo_line_to(cr, 16, 17.5);
    cairo_line_to(cr, 14.5, 24);
    cairo_line_to(cr, 20, 15);
    cairo_line_to(cr, 16.5, 15);
    cairo_close_path(cr);
    flat(cr, palette::white, 1.0);
}

sound::Signal buttonSound() {
    using namespace sound;
    Signal s = whoosh(0.35, true, 19);
    Signal bell = arpeggio({79, 84, 88}, 0.06, chime, 0.5);
    mixInto(s, bell, 0.25, 0.8);
    finishEffect(s);
    return s;
}

} // namespace

Recipe bonusButtonRecipe() {
    Recipe r;
    r.name = "super button";
    r.source = __FILE__;
    r.modules = {"art", "sound"};
    r.tasks = [](const Output&) {
        const std::string dir = "game_bonuses/button/";
        return std::vector<Task>{
            pictureTask(dir + "b_red_0", 40, 37, [](Picture& p) { pushButton(p, false); }),
            pictureTask(dir + "b_red", 40, 37, [](Picture& p) { pushButton(p, true); }),
            // Drawn at (-10, -11) and (16, -7) from the button: hub at (26, 28) and (0, 24).
            pictureTask(dir + "b_red_bg_part_left", 26, 56, [](Picture& p) { track(p, 26, 28, Half::Left); }),
            pictureTask(dir + "b_red_bg_part_right", 26, 48, [](Picture& p) { track(p, 0, 24, Half::Right); }),
            // The fills turn about their centre.
            pictureTask(dir + "b_red_scale_part_left", 46, 46, [](Picture& p) { fill(p, Half::Left); }),
            pictureTask(dir + "b_red_scale_part_right", 46, 46, [](Picture& p) { fill(p, Half::Right); }),
            // Drawn at (-10, -9): hub at (26, 26).
            pictureTask(dir + "b_red_0_bg_left", 52, 52, [](Picture& p) { rim(p, Half::Left); }),
            pictureTask(dir + "b_red_0_bg_right", 52, 52, [](Picture& p) { rim(p, Half::Right); }),
            {"sounds/bonus_button", 1,
             [](Output& out) {
                 const std::vector<uint8_t> ogg =
                     sound::encodeOgg(buttonSound(), sound::serialFor("sounds/bonus_button.ogg"));
                 return !ogg.empty() && out.write("sounds/bonus_button.ogg", ogg);
             }},
        };
    };
    return r;
}

} // namespace contentgen
