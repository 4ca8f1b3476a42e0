// The bonus machines on the floor: the coffee machine, whose strip pours a
// cup, and the gramophone, whose record turns, with the notes that float
// out of it.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace art;

constexpr double kPi = 3.14159265358979;
constexpr int kCoffeeW = 80, kCoffeeH = 72;
constexpr int kMusicW = 62, kMusicH = 96;

// One coffee frame (of ten) at (ox, oy): a red machine with a chrome
// spout; the coffee runs into the cup through the middle frames.
void coffeeFrame(cairo_t* cr, double ox, double oy, int frame) {
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    const Box body{14, 14, 52, 54};
    roundedRect(cr, body, 8);
    shaded(cr, palette::enamel, body);
    const Box cap{10, 8, 60, 12};
    roundedRect(cr, cap, 5);
    shaded(cr, palette::metal, cap);
    const Box spout{34, 30, 12, 8};
    roundedRect(cr, spout, 2);
    shaded(cr, palette::metalShine, spout, 1.5);
    ellipse(cr, 54, 26, 5, 5);
    shaded(cr, frame > 0 && frame < 9 ? palette::moodGood : palette::silver, {49, 21, 10, 10}, 1.2);
    // The cup, and the stream while it pours.
    const Box cup{31, 50, 18, 14};
    roundedRect(cr, cup, 4);
    shaded(cr, palette::white, cup, 1.5);
    if (frame >= 2 && frame <= 7) {
        cairo_rectangle(cr, 39, 38, 3, 12);
        flat(cr, palette::patty, 0);
    }
    if (frame >= 3) {
        ellipse(cr, 40, 52, 7, 2);
        flat(cr, palette::patty, 0);
    }
    if (frame >= 6)
        steam(cr, 40, 48, 10 + frame);
    cairo_restore(cr);
}

// One gramophone frame at (ox, oy): a wooden box with a record on top and
// a brass horn; the record's shine turns with the frame.
void gramophoneFrame(cairo_t* cr, double ox, double oy, int frame, int frames) {
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    floorShadow(cr, 31, 92, 26, 4);
    const Box box{8, 62, 46, 28};
    roundedRect(cr, box, 4);
    shaded(cr, palette::woodWarm, box);
    ellipse(cr, 31, 62, 22, 6);
    flat(cr, hex(0x2e2a24), 1.2);
    const double a = 2 * kPi * frame / std::max(frames, 1);
    cairo_move_to(cr, 31, 62);
    cairo_line_to(cr, 31 + 18 * std::cos(a), 62 + 5 * std::sin(a));
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::silver);
    cairo_stroke(cr);
    // The horn rises from the back and opens toward the room.
    const double swell = 1 + 0.04 * std::sin(a);
    cairo_move_to(cr, 40, 58);
    cairo_curve_to(cr, 44, 40, 40, 26, 30, 18);
    cairo_line_to(cr, 30 - 20 * swell, 4);
    cairo_curve_to(cr, 2, 16, 8, 32 * swell, 16, 34);
    cairo_curve_to(cr, 28, 30, 34, 40, 34, 58);
    cairo_close_path(cr);
    shaded(cr, palette::gold, {2, 4, 44, 56});
    ellipse(cr, 14, 20, 5, 12);
    flat(cr, darker(palette::gold, 0.35), 1);
    cairo_restore(cr);
}

// A music note: a filled head and its stem, one or two flags.
void note(Picture& p, bool beamed) {
    cairo_t* cr = p.cr();
    ellipse(cr, 8, 22, 6, 4.5);
    flat(cr, palette::panel, 1.5);
    cairo_move_to(cr, 13, 22);
    cairo_line_to(cr, 13, 4);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::panel);
    cairo_stroke(cr);
    cairo_move_to(cr, 13, 4);
    cairo_curve_to(cr, 18, 6, 20, 10, 18, 14);
    if (beamed) {
        cairo_move_to(cr, 13, 9);
        cairo_curve_to(cr, 18, 11, 20, 15, 18, 19);
    }
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

} // namespace

Recipe bonusDevicesRecipe() {
    Recipe r;
    r.name = "bonus devices";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{
            pictureTask("game_bonuses/coffee_2", 5 * kCoffeeW, 2 * kCoffeeH,
                        [](Picture& p) {
                            for (int f = 0; f < 10; ++f)
                                coffeeFrame(p.cr(), (f % 5) * kCoffeeW, (f / 5) * kCoffeeH, f);
                        }),
            pictureTask("game_bonuses/music_1", 8 * kMusicW, kMusicH,
                        [](Picture& p) {
                            for (int f = 0; f < 8; ++f)
                                gramophoneFrame(p.cr(), f * kMusicW, 0, f, 8);
                        }),
            pictureTask("game_bonuses/note1", 24, 28, [](Picture& p) { note(p, false); }),
            pictureTask("game_bonuses/note2", 24, 28, [](Picture& p) { note(p, true); }),
        };
    };
    return r;
}

} // namespace contentgen
