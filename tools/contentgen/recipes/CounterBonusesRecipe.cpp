// The bonus stations on the left counter: the sauce bottle with its dish
// stand, the microwave (idle, open with its interior lit, heating) with the
// glass door drawn over a dish inside, the counter pieces they stand on,
// and the microwave's hum and its ding.
#include "art/Art.h"
#include "art/Picture.h"
#include "art/PictureTask.h"
#include "recipes/Recipes.h"
#include "sound/Effects.h"
#include "sound/SoundFile.h"
#include "sound/Synth.h"

#include <cairo.h>

#include <functional>
#include <string>

namespace contentgen {
namespace {

using namespace art;

// A red squeeze bottle with a white cap and a drop on its label, standing
// behind the round tray a dish is set down on (in front, on the right).
constexpr int kSauceW = 48, kSauceH = 56;
void sauceStation(Picture& p) {
    cairo_t* cr = p.cr();
    // Bottle: shoulders, body, cap, nozzle.
    const double bx = 3.5, bw = 19, top = 14, bottom = 48;
    cairo_move_to(cr, 11, 2);
    cairo_line_to(cr, 13, 2);
    cairo_line_to(cr, 14.5, 9);
    cairo_line_to(cr, 9.5, 9);
    cairo_close_path(cr);
    flat(cr, palette::white, kSmallOutline);
    roundedRect(cr, {5, 8, 14, 8}, 2);
    shaded(cr, palette::white, {5, 8, 14, 8}, kSmallOutline);
    roundedRect(cr, {bx, top, bw, bottom - top}, 6);
    shaded(cr, palette::tomato, {bx, top, bw, bottom - top});
    shine(cr, {bx + 3, top + 4, 4, bottom - top - 12});
    // Label with a drop.
    roundedRect(cr, {bx + 3, 26, bw - 6, 14}, 3);
    flat(cr, palette::paper, kSmallOutline);
    cairo_move_to(cr, bx + bw / 2, 28);
    cairo_curve_to(cr, bx + bw / 2 + 5, 34, bx + bw / 2 + 4, 38.5, bx + bw / 2, 38.5);
    cairo_curve_to(cr, bx + bw / 2 - 4, 38.5, bx + bw / 2 - 5, 34, bx + bw / 2, 28);
    flat(cr, palette::enamel, kSmallOutline * 0.7);
    // The tray the dish stands on, with a red rim.
    ellipse(cr, 30, 49, 16, 5.5);
    shaded(cr, palette::metal, {14, 43.5, 32, 11}, kSmallOutline);
    ellipse(cr, 30, 48.5, 11, 3);
    detail(cr);
}

// --- the microwave: a white box, the window on the left, the panel with a
// dial and two buttons on the right ---
constexpr int kWaveW = 76, kWaveH = 58;
const Box kWindow{6, 10, 46, 38};

enum class Door { Idle, Open, Heating };

void microwaveBody(cairo_t* cr) {
    roundedRect(cr, {3, 4, kWaveW - 6.0, kWaveH - 8.0}, 5);
    shaded(cr, palette::silver, {3, 4, kWaveW - 6.0, kWaveH - 8.0});
    // Feet.
    for (double fx : {8.0, kWaveW - 14.0}) {
        cairo_rectangle(cr, fx, kWaveH - 5, 6, 4);
        flat(cr, palette::outline, 0);
    }
    // Panel.
    roundedRect(cr, {57, 9, 13, 38}, 2);
    flat(cr, palette::metalShine, kSmallOutline);
    ellipse(cr, 63.5, 18, 4.5, 4.5);
    shaded(cr, palette::metal, {59, 13.5, 9, 9}, kSmallOutline);
    cairo_move_to(cr, 63.5, 18);
    cairo_line_to(cr, 63.5, 14.5);
    detail(cr);
    for (double by : {29.0, 37.0}) {
        roundedRect(cr, {60, by, 7, 4.5}, 1.5);
        flat(cr, by < 30 ? palette::moodGood : palette::enamel, kSmallOutline * 0.7);
    }
}

void microwave(Picture& p, Door state) {
    cairo_t* cr = p.cr();
    microwaveBody(cr);
    roundedRect(cr, kWindow, 3);
    if (state == Door::Idle) {
        verticalGradient(cr, kWindow, hex(0x3c4a55), hex(0x25303a));
        roundedRect(cr, kWindow, 3);
        outline(cr, kSmallOutline);
        shine(cr, {kWindow.x + 4, kWindow.y + 3, 5, kWindow.h - 8});
        return;
    }
    // Lit inside: warm light, the turntable; heating glows orange.
    const Colour inside = state == Door::Heating ? palette::juice : palette::iceVanilla;
    verticalGradient(cr, kWindow, lighter(inside, 0.3), inside);
    ellipse(cr, kWindow.cx(), kWindow.y + kWindow.h - 6, 18, 4);
    flat(cr, withAlpha(palette::white, 0.6), kSmallOutline * 0.7);
    if (state == Door::Heating) {
        glow(cr, kWindow.cx(), kWindow.cy(), 20, withAlpha(palette::cheese, 0.7));
        // The little lamp on the panel is on.
        ellipse(cr, 63.5, 6.5, 2, 2);
        flat(cr, palette::moodMiddle, kSmallOutline * 0.7);
    }
    roundedRect(cr, kWindow, 3);
    outline(cr, kSmallOutline);
}

// The glass door over a dish inside: a frame with a tinted pane and a
// handle, so the dish shows through.
void cover(Picture& p) {
    cairo_t* cr = p.cr();
    roundedRect(cr, {kWindow.x - 3, kWindow.y - 3, kWindow.w + 6, kWindow.h + 6}, 4);
    roundedRect(cr, kWindow, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shaded(cr, palette::silver, {kWindow.x - 3, kWindow.y - 3, kWindow.w + 6, kWindow.h + 6}, kSmallOutline);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRect(cr, kWindow, 3);
    setColour(cr, withAlpha(palette::iceBlue, 0.35));
    cairo_fill(cr);
    shine(cr, {kWindow.x + 4, kWindow.y + 3, 5, kWindow.h - 8});
    roundedRect(cr, {kWindow.x + kWindow.w - 4, kWindow.y + 6, 3, kWindow.h - 12}, 1.5);
    flat(cr, palette::metal, kSmallOutline * 0.7);
}

// --- sounds ---

// A low electric hum with a faint turntable rattle, two seconds; it loops
// cleanly if the heating runs longer.
sound::Signal microwaveHum() {
    using namespace sound;
    Signal s = tone(sound::Wave::Saw, 110, 110, 2.0, 0.5);
    lowPass(s, 700);
    Signal body = tone(sound::Wave::Sine, 220, 220, 2.0, 0.35);
    mixInto(s, body);
    Signal rattle = noise(2.0, 43, 0.12);
    bandPass(rattle, 1800, 2.0);
    tremolo(rattle, 6.0, 0.8);
    mixInto(s, rattle);
    tremolo(s, 3.0, 0.15);
    loopSeam(s, 0.05);
    finishLoop(s);
    return s;
}

// The bell when the heating is done.
sound::Signal microwaveDing() {
    using namespace sound;
    Signal s = chime(noteHz(88), 0.9);
    Signal second = chime(noteHz(84), 0.7);
    mixInto(s, second, 0.0, 0.5);
    finishEffect(s);
    return s;
}

Task soundTask(const std::string& file, sound::Signal (*make)()) {
    return {file, 1, [file, make](Output& out) {
                const std::string name = file + ".ogg";
                const std::vector<uint8_t> ogg = sound::encodeOgg(make(), sound::serialFor(name.c_str()));
                return !ogg.empty() && out.write(name, ogg);
            }};
}

} // namespace

Recipe counterBonusesRecipe() {
    Recipe r;
    r.name = "counter bonuses";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{
            pictureTask("game_bonuses/sauce", kSauceW, kSauceH, sauceStation),
            pictureTask("game_bonuses/microwave/mcrwave1", kWaveW, kWaveH,
                        [](Picture& p) { microwave(p, Door::Idle); }),
            pictureTask("game_bonuses/microwave/mcrwave2", kWaveW, kWaveH,
                        [](Picture& p) { microwave(p, Door::Open); }),
            pictureTask("game_bonuses/microwave/mcrwave3", kWaveW, kWaveH,
                        [](Picture& p) { microwave(p, Door::Heating); }),
            pictureTask("game_bonuses/microwave/cover", kWaveW, kWaveH, cover),
        };
    };
    return r;
}

Recipe counterBonusSoundsRecipe() {
    Recipe r;
    r.name = "counter bonus sounds";
    r.source = __FILE__;
    r.modules = {"sound"};
    r.tasks = [](const Output&) {
        return std::vector<Task>{soundTask("sounds/microwave_process", microwaveHum),
                                 soundTask("sounds/microwave_end", microwaveDing)};
    };
    return r;
}

} // namespace contentgen
