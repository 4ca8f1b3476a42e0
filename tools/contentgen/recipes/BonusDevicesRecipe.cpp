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

// One coffee frame (of ten) at (ox, oy): an espresso machine with cups
// warming on its top, a pressure gauge whose needle rises while it works,
// a portafilter with its black handle, a steam wand and a drip tray; the
// coffee runs into the cup through the middle frames.
void coffeeFrame(cairo_t* cr, double ox, double oy, int frame) {
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    const bool working = frame > 0 && frame < 9;
    floorShadow(cr, 40, 67, 30, 3);
    // Cups upside down on the warming tray.
    for (double x : {18.0, 30.0, 42.0}) {
        polygon(cr, {{x, 10}, {x + 10, 10}, {x + 8.5, 4}, {x + 1.5, 4}});
        shaded(cr, palette::white, {x, 4, 10, 6}, kSmallOutline);
    }
    const Box body{14, 16, 52, 50};
    roundedRect(cr, body, 8);
    shaded(cr, palette::enamel, body);
    const Box cap{10, 9, 60, 10};
    roundedRect(cr, cap, 4);
    shaded(cr, palette::metal, cap);
    shine(cr, {14, 11, 24, 3});
    // The steam wand down the left side.
    cairo_move_to(cr, 15, 28);
    cairo_line_to(cr, 9, 30);
    cairo_line_to(cr, 9, 48);
    tube(cr, 3, palette::metalShine, kSmallOutline);
    // The gauge: its needle rises while the machine works.
    ellipse(cr, 21.5, 27, 5.5, 5.5);
    shaded(cr, palette::white, {16, 21.5, 11, 11}, 1.5);
    const double needle = working ? -0.3 - 0.12 * std::min(frame, 5) : -2.6;
    cairo_move_to(cr, 21.5, 27);
    cairo_line_to(cr, 21.5 + 4 * std::cos(needle), 27 + 4 * std::sin(needle));
    cairo_set_line_width(cr, 1.5);
    setColour(cr, palette::tomato);
    cairo_stroke(cr);
    ellipse(cr, 58, 24, 2.5, 2.5);
    flat(cr, working ? palette::moodGood : palette::silver, 1.2);
    // The group head and the portafilter with its handle to the right.
    const Box head{29, 24, 22, 7};
    roundedRect(cr, head, 2);
    shaded(cr, palette::metalShine, head, 1.5);
    const Box basket{32, 31, 16, 6};
    roundedRect(cr, basket, 2.5);
    shaded(cr, palette::metal, basket, 1.5);
    roundedRect(cr, {47, 32, 22, 4.5}, 2.2);
    shaded(cr, hex(0x2e2a24), {47, 32, 22, 4.5}, 1.2);
    roundedRect(cr, {38.5, 37, 4, 2.5}, 1);
    flat(cr, palette::metal, 1);
    // The drip tray under the cup.
    const Box tray{22, 62, 36, 5};
    roundedRect(cr, tray, 2);
    shaded(cr, palette::metal, tray, 1.5);
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, tray.x + i * 6, tray.y + 1.5);
        cairo_line_to(cr, tray.x + i * 6, tray.y + 3.5);
    }
    detail(cr, 1);
    // The cup, and the stream while it pours.
    const Box cup{31, 49, 18, 13};
    roundedRect(cr, cup, 4);
    shaded(cr, palette::white, cup, 1.5);
    ellipse(cr, 51, 55, 3.5, 4);
    outline(cr, 2);
    if (frame >= 2 && frame <= 7) {
        cairo_rectangle(cr, 39, 39, 3, 11);
        flat(cr, palette::patty, 0);
    }
    if (frame >= 3) {
        ellipse(cr, 40, 51, 7, 2);
        flat(cr, palette::patty, 0);
    }
    if (frame >= 6)
        steam(cr, 40, 47, 8 + frame);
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

// The gramophone's notes: a single note with its flag, or two notes
// joined by a beam.
void note(Picture& p, bool beamed) {
    cairo_t* cr = p.cr();
    const auto head = [cr](double x, double y) {
        ellipse(cr, x, y, 4.6, 3.6);
        flat(cr, palette::panel, 1.2);
    };
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::panel);
    if (!beamed) {
        head(8, 22);
        cairo_move_to(cr, 12, 22);
        cairo_line_to(cr, 12, 4);
        cairo_curve_to(cr, 17, 6, 19, 10, 17, 14);
        setColour(cr, palette::panel);
        cairo_stroke(cr);
        return;
    }
    head(6, 23);
    head(17, 20);
    cairo_move_to(cr, 9.5, 23);
    cairo_line_to(cr, 9.5, 7);
    cairo_move_to(cr, 20.5, 20);
    cairo_line_to(cr, 20.5, 4);
    setColour(cr, palette::panel);
    cairo_stroke(cr);
    polygon(cr, {{8.5, 5}, {21.5, 2}, {21.5, 6}, {8.5, 9}});
    flat(cr, palette::panel, 0);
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
