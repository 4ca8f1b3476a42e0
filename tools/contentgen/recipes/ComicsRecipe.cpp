// The comics' pictures and sounds under data/comics/: the black bar above
// and below the scenes, the four speakers' portraits, the painted scenes
// (bg/), the cast in their poses (cast/), the things that move (things/) and
// the scenes' sound effects (sounds/). The scripts themselves are hand-written
// under content/properties/comics/; the spoken lines are made with the other
// voices (the voices recipe).
#include "art/Art.h"
#include "art/Picture.h"
#include "comics/Cast.h"
#include "comics/Scenery.h"
#include "comics/Things.h"
#include "recipes/Recipes.h"
#include "sound/Effects.h"
#include "sound/SoundFile.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace art;

// The bars cover the scene's top and bottom, the bottom one holding the
// speech; the same picture serves both, so it is symmetric. The speech
// starts a fifth of the screen above its bottom (y 480): the bar reaches
// 16 pixels higher, so that its gold rim runs above the first line and the
// portraits rather than through them.
constexpr int kBarWidth = 800, kBarHeight = 136;
// Portraits stand left of the speech, which starts 90 pixels in.
constexpr int kPortraitWidth = 84, kPortraitHeight = 110;

void bar(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_rectangle(cr, 0, 0, p.width(), p.height());
    verticalGradient(cr, {0, 0, double(p.width()), double(p.height())}, hex(0x1a120e), hex(0x1a120e));
    for (double y : {5.0, p.height() - 6.0}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, p.width(), y);
        cairo_set_line_width(cr, 2);
        setColour(cr, withAlpha(palette::gold, 0.55));
        cairo_stroke(cr);
    }
}

Task pictureTask(const std::string& file, int w, int h, std::function<void(Picture&)> draw, int cost = 1) {
    return {file, cost, [=](Output& out) {
                Picture p(w, h);
                draw(p);
                return p.save(out, "comics/" + file + ".png");
            }};
}

// --- sounds, in the game's families: wooden pops, bright metal, noise ---

using namespace sound;

constexpr double kPeak = -3.0;

Signal gulls() {
    Signal s = silence(1.2);
    for (int i = 0; i < 3; ++i) {
        Signal cry = tone(Wave::Triangle, 1500 - i * 120, 900, 0.22, 0.6);
        mixInto(cry, tone(Wave::Sine, 3000 - i * 200, 1800, 0.22, 0.25));
        envelope(cry, 0.01, 0.05, 0.7, 0.1);
        mixInto(s, cry, 0.1 + i * 0.32 + (i == 2 ? 0.1 : 0), 1.0);
    }
    return s;
}

Signal doorbell() {
    Signal s = chime(noteHz(84), 0.9);
    mixInto(s, chime(noteHz(80), 0.9), 0.35, 0.9);
    return s;
}

Signal keyJingle() {
    Signal s = silence(0.5);
    const int notes[5] = {96, 100, 98, 103, 99};
    for (int i = 0; i < 5; ++i)
        mixInto(s, chime(noteHz(notes[i]), 0.18), i * 0.06, 0.5);
    return s;
}

Signal cartBell() {
    Signal s = silence(1.0);
    for (int i = 0; i < 4; ++i)
        mixInto(s, chime(noteHz(i % 2 ? 88 : 91), 0.35), i * 0.14, 0.8);
    return s;
}

Signal camera() {
    Signal s = woodTick(2.0);
    Signal whine = tone(Wave::Sine, 2000, 6000, 0.4, 0.25);
    envelope(whine, 0.02, 0.1, 0.6, 0.2);
    mixInto(s, whine, 0.05, 1.0);
    return s;
}

Signal rainLoop() {
    Signal s = noise(3.0, 91, 0.6);
    bandPass(s, 2500, 0.7);
    Signal drops = silence(3.0);
    uint32_t x = 93;
    for (double t = 0.02; t < 2.9; t += 0.07) {
        x = x * 1664525u + 1013904223u;
        mixInto(drops, pop(1800 + double(x >> 22), 900, 0.03), t, 0.25);
    }
    mixInto(s, drops, 0, 1.0);
    loopSeam(s, 0.2);
    return s;
}

Signal kettle() {
    Signal s = tone(Wave::Sine, 1400, 2300, 1.4, 0.6);
    tremolo(s, 9, 0.3);
    Signal hiss = noise(1.4, 95, 0.25);
    highPass(hiss, 4000);
    mixInto(s, hiss, 0, 1.0);
    envelope(s, 0.3, 0.2, 0.9, 0.2);
    return s;
}

Signal drum() {
    Signal s = silence(1.6);
    const double beats[7] = {0, 0.2, 0.4, 0.5, 0.6, 1.0, 1.2};
    for (int i = 0; i < 7; ++i) {
        Signal hit = pop(160, 70, 0.18);
        Signal snare = noise(0.12, 97 + uint32_t(i), 0.4);
        bandPass(snare, 1800, 0.8);
        decay(snare, 0.002, 0.04);
        mixInto(hit, snare, 0, i % 2 ? 1.0 : 0.4);
        mixInto(s, hit, beats[i], 1.0);
    }
    return s;
}

Signal cheer() {
    Signal s = noise(2.2, 99, 0.7);
    bandPass(s, 1100, 0.6);
    envelope(s, 0.25, 0.4, 0.7, 0.8);
    uint32_t x = 101;
    for (double t = 0.1; t < 1.6; t += 0.09) {
        x = x * 1664525u + 1013904223u;
        const double f = 700 + double(x >> 23);
        Signal whoop = tone(Wave::Triangle, f, f * 1.4, 0.16, 0.25);
        envelope(whoop, 0.02, 0.05, 0.6, 0.06);
        mixInto(s, whoop, t, 1.0);
    }
    return s;
}

Signal fireworkBurst() {
    Signal s = whoosh(0.6, true, 103);
    Signal bang = noise(0.5, 105, 1.0);
    lowPass(bang, 900);
    decay(bang, 0.003, 0.12);
    mixInto(s, bang, 0.55, 1.0);
    uint32_t x = 107;
    for (double t = 0.7; t < 1.5; t += 0.035) {
        x = x * 1664525u + 1013904223u;
        mixInto(s, woodTick(1.5 + double(x >> 28) * 0.1), t, 0.3);
    }
    return s;
}

Signal tada() {
    return arpeggio({72, 76, 79, 84}, 0.09, mallet, 0.45);
}

struct ComicsSound {
    const char* file;
    Signal (*make)();
};

const ComicsSound kSounds[] = {
    {"gulls", gulls},
    {"doorbell", doorbell},
    {"key", keyJingle},
    {"sizzle", [] { return sizzle(1.6, 111); }},
    {"cart_bell", cartBell},
    {"camera", camera},
    {"rain", rainLoop},
    {"kettle", kettle},
    {"drum", drum},
    {"cheer", cheer},
    {"firework", fireworkBurst},
    {"pop", [] { return pop(380, 760, 0.1); }},
    {"whoosh", [] { return whoosh(0.4, false, 113); }},
    {"tada", tada},
};

} // namespace

Recipe comicsRecipe() {
    Recipe r;
    r.name = "comics";
    r.source = __FILE__;
    r.modules = {"art", "comics", "sound"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks;
        tasks.push_back(pictureTask("paddleimage", kBarWidth, kBarHeight, bar));
        const std::pair<const char*, comics::Who> speakers[] = {
            {"tavy", comics::Who::Tavi},
            {"mr", comics::Who::Puddock},
            {"tv", comics::Who::Dilly},
            {"sec", comics::Who::Wren},
        };
        for (const auto& [file, who] : speakers)
            tasks.push_back(pictureTask(std::string("avatars/") + file, kPortraitWidth, kPortraitHeight,
                                        [who = who](Picture& p) { comics::portrait(p, who); }));
        for (const comics::SceneryPicture& s : comics::sceneries())
            tasks.push_back(pictureTask("bg/" + s.name, s.width, s.height, s.draw, s.width > 800 ? 3 : 2));
        for (const comics::ThingPicture& c : comics::castPictures())
            tasks.push_back(pictureTask("cast/" + c.name, c.width, c.height, c.draw));
        for (const comics::ThingPicture& t : comics::thingPictures())
            tasks.push_back(pictureTask("things/" + t.name, t.width, t.height, t.draw));
        for (const ComicsSound& s : kSounds)
            tasks.push_back({std::string("sound ") + s.file, 1, [s](Output& out) {
                                 Signal signal = s.make();
                                 finishEffect(signal, kPeak);
                                 const std::string file = std::string("comics/sounds/") + s.file + ".ogg";
                                 const std::vector<uint8_t> ogg = encodeOgg(signal, serialFor(file.c_str()));
                                 return !ogg.empty() && out.write(file, ogg);
                             }});
        return tasks;
    };
    return r;
}

} // namespace contentgen
