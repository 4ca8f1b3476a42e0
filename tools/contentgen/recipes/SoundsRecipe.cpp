// The sound effects, one Ogg file each under data/sounds/, named after the
// effect in lower case (sound.xml lists them), and the sounds the game loads
// by file: the closing-time box's and the lost cup's. Cooking loops ("_process")
// last a few seconds, swell and ebb once over their length and loop without a
// seam; the rest are short one-shots.
#include "pipeline/Files.h"
#include "recipes/Recipes.h"
#include "sound/Effects.h"
#include "sound/Fluid.h"
#include "sound/SoundFile.h"

#include <cmath>
#include <string>

namespace contentgen {
namespace {

using namespace sound;

// Effects peak at -3 dBFS; the mistakes' sounds, heard often, lower.
constexpr double kPeak = -3.0;
constexpr double kMistakePeak = -10.0;
// Long enough that a loop's repeat is not heard as a pattern.
constexpr double kLoopSeconds = 3.6;

// E major for money, C major for success.
const std::vector<int> kCoin{76, 83};
Signal coinChime() {
    return arpeggio(kCoin, 0.06, chime, 0.35);
}

Signal bellDone(int note) {
    Signal s = chime(noteHz(note), 0.45);
    mixInto(s, chime(noteHz(note + 7), 0.35), 0.09, 0.7);
    return s;
}

// A cooking loop: a bed of the given texture with its seam hidden, that
// swells and ebbs over its length. Its quietest point is at the seam, so
// the work sound comes in softly when it starts (the game starts loops at
// full volume at once) and the swell keeps the repeats from sounding alike.
Signal cookingLoop(Signal bed) {
    loopSeam(bed, 0.3);
    const double n = double(bed.samples.size());
    for (size_t i = 0; i < bed.samples.size(); ++i) {
        const double t = 2 * M_PI * double(i) / n;
        bed.samples[i] *= float(0.5 + 0.25 * (1 - std::cos(t)) + 0.08 * std::sin(3 * t) * std::sin(t / 2));
    }
    return bed;
}

Signal hum(double hz, double seconds, double wobble) {
    Signal s = tone(Wave::Saw, hz, hz, seconds, 0.4);
    lowPass(s, hz * 3);
    tremolo(s, wobble, 0.4);
    return s;
}

Signal bubbles(double seconds, uint32_t seed, double pitch) {
    Signal s = silence(seconds);
    uint32_t x = seed;
    for (double t = 0.0; t < seconds - 0.08; t += 0.045) {
        x = x * 1664525u + 1013904223u;
        const double f = pitch * (1 + double(x >> 24) / 255.0);
        mixInto(s, pop(f, f * 1.8, 0.05), t, 0.5);
    }
    return s;
}

Signal staffPop(bool up, double pitch) {
    return up ? pop(380 * pitch, 760 * pitch, 0.1) : pop(700 * pitch, 340 * pitch, 0.1);
}

struct Effect {
    const char* element;
    Signal (*make)();
    double peak = kPeak;
};

// Every effect the game's sound table names, by its element name.
const Effect kEffects[] = {
    {"Attract_star_add",
     [] {
         return arpeggio({84, 88, 91, 96}, 0.045, chime, 0.3);
     }},
    {"Task_compl",
     [] {
         return arpeggio({72, 76, 79, 84}, 0.08, mallet, 0.4);
     }},
    {"Anti_smile", [] { return failure(330); }, kMistakePeak},
    {"Button_Click", [] { return woodTick(1.0); }},
    {"Button_Over", [] { return pop(520, 640, 0.06); }},
    {"Burger_take",
     [] {
         return sequence({woodTick(0.8), pop(300, 420, 0.07)});
     }},
    {"Burger_put",
     [] {
         return sequence({pop(420, 260, 0.08), woodTick(0.7)});
     }},
    {"SimpleFood_take", [] { return pop(440, 620, 0.08); }},
    {"SimpleFood_put", [] { return pop(600, 400, 0.08); }},
    {"Level_complete",
     [] {
         Signal s = arpeggio({60, 64, 67, 72, 76, 79, 84}, 0.09, mallet, 0.5);
         mixInto(s, arpeggio({84, 88, 91}, 0.05, chime, 0.5), 0.6, 0.6);
         return s;
     }},
    {"Level_start",
     [] {
         return arpeggio({67, 72, 76, 79}, 0.07, mallet, 0.35);
     }},
    {"Money_fly", coinChime},
    {"Money_not_enough", [] { return failure(260); }, kMistakePeak},
    {"Smile",
     [] {
         return arpeggio({79, 84}, 0.06, mallet, 0.25);
     }},
    {"Food_fly", [] { return whoosh(0.3, true, 11); }},
    {"Upgrade1",
     [] {
         return arpeggio({72, 76, 79}, 0.07, chime, 0.4);
     }},
    {"Upgrade2",
     [] {
         return arpeggio({72, 76, 79, 84}, 0.07, chime, 0.4);
     }},
    {"Upgrade3",
     [] {
         Signal s = arpeggio({72, 76, 79, 84, 88}, 0.06, chime, 0.45);
         mixInto(s, arpeggio({84, 91}, 0.05, mallet, 0.35), 0.3, 0.7);
         return s;
     }},
    {"FoodUpg_process", [] { return cookingLoop(hum(110, kLoopSeconds, 6)); }},
    {"FoodUpg_compl",
     [] {
         // The upgrade machine's bell rings twice, a fifth up, unlike the
         // single bells of the makers.
         Signal s = bellDone(76);
         mixInto(s, bellDone(83), 0.14, 0.8);
         return s;
     }},
    {"Recycle",
     [] {
         Signal s = noise(0.25, 31, 0.6);
         bandPass(s, 900, 0.8);
         decay(s, 0.005, 0.08);
         mixInto(s, whoosh(0.3, false, 32), 0.08, 0.8);
         return s;
     }},
    {"Stove_compl", [] { return bellDone(84); }},
    {"Stove_process", [] { return cookingLoop(sizzle(kLoopSeconds, 41)); }},
    {"SimpleFood_ice_process",
     [] {
         Signal s = hum(70, kLoopSeconds, 3);
         Signal crunch = sizzle(kLoopSeconds, 51);
         lowPass(crunch, 3000);
         mixInto(s, crunch, 0, 0.5);
         return cookingLoop(s);
     }},
    {"SimpleFood_cake_process", [] { return cookingLoop(hum(55, kLoopSeconds, 1.5)); }},
    {"SimpleFood_juice_process", [] { return cookingLoop(bubbles(kLoopSeconds, 61, 500)); }},
    {"SimpleFood_potato_process",
     [] {
         Signal s = sizzle(kLoopSeconds, 71);
         lowPass(s, 5000);
         return cookingLoop(s);
     }},
    {"SimpleFood_tea_process",
     [] {
         Signal s = noise(kLoopSeconds, 81, 0.4);
         bandPass(s, 1800, 6);
         mixInto(s, bubbles(kLoopSeconds, 82, 300), 0, 0.7);
         return cookingLoop(s);
     }},
    {"SimpleFood_candyfloss_process", [] { return cookingLoop(hum(160, kLoopSeconds, 9)); }},
    {"SimpleFood_cocktail_process",
     [] {
         // Ice rattling in the shaker under each shake.
         Signal s = noise(kLoopSeconds, 89, 0.25);
         bandPass(s, 3200, 1.2);
         for (int i = 0; i * 0.14 < kLoopSeconds - 0.1; ++i) {
             Signal shake = noise(0.12, 90 + uint32_t(i), 0.8);
             bandPass(shake, i % 2 ? 3500 : 2800, 1.5);
             decay(shake, 0.006, 0.05);
             mixInto(s, shake, i * 0.14, i % 4 == 0 ? 1.0 : 0.75);
         }
         return cookingLoop(s);
     }},
    {"SimpleFood_lollipop_process", [] { return cookingLoop(bubbles(kLoopSeconds, 101, 260)); }},
    {"Mini_Bonus",
     [] {
         return arpeggio({76, 80, 83}, 0.05, chime, 0.3);
     }},
    {"SimpleFood_ice_done", [] { return bellDone(88); }},
    {"SimpleFood_cake_done", [] { return bellDone(79); }},
    {"SimpleFood_juice_done", [] { return bellDone(86); }},
    {"SimpleFood_potato_done", [] { return bellDone(77); }},
    {"SimpleFood_tea_done", [] { return bellDone(81); }},
    {"SimpleFood_candyfloss_done", [] { return bellDone(91); }},
    {"SimpleFood_cocktail_done", [] { return bellDone(83); }},
    {"SimpleFood_lollipop_done", [] { return bellDone(89); }},
    {"Bonus_coffee",
     [] {
         Signal s = bubbles(0.3, 111, 350);
         mixInto(s, arpeggio({72, 79}, 0.08, mallet, 0.3), 0.25);
         return s;
     }},
    {"Bonus_music",
     [] {
         return arpeggio({72, 76, 79, 76, 84}, 0.1, mallet, 0.3);
     }},
    {"Bonus_candies",
     [] {
         Signal s = noise(0.18, 121, 0.5);
         highPass(s, 3000);
         tremolo(s, 30, 0.8);
         mixInto(s, arpeggio({84, 91}, 0.06, chime, 0.3), 0.12);
         return s;
     }},
    {"New_staff",
     [] {
         Signal s = staffPop(true, 1.0);
         mixInto(s, arpeggio({67, 72, 76}, 0.07, mallet, 0.3), 0.08);
         return s;
     }},
    {"Staff_deselect", [] { return staffPop(false, 1.0); }},
    {"Staff_error_put", [] { return failure(220); }, kMistakePeak},
    {"Staff_select", [] { return staffPop(true, 1.0); }},
    {"Staff_2_deselect", [] { return staffPop(false, 1.3); }},
    {"Staff_2_error_put", [] { return failure(280); }, kMistakePeak},
    {"Staff_2_select", [] { return staffPop(true, 1.3); }},
    {"Map_Bonus_take",
     [] {
         return arpeggio({76, 80, 83, 88}, 0.06, chime, 0.4);
     }},
    {"Map_Line_up", [] { return whoosh(0.35, true, 131); }},
    {"Map_Score_up",
     [] {
         return arpeggio({79, 83, 86}, 0.05, mallet, 0.2);
     }},
    {"Map_New_Stage",
     [] {
         return arpeggio({60, 67, 72, 76, 79, 84}, 0.1, mallet, 0.5);
     }},
    {"Stat_Silver_cup",
     [] {
         return arpeggio({79, 84, 88}, 0.09, chime, 0.5);
     }},
    {"Stat_Golden_cup",
     [] {
         return arpeggio({72, 79, 84, 88, 91, 96}, 0.08, chime, 0.55);
     }},
    {"Stat_Smile",
     [] {
         return arpeggio({76, 81}, 0.06, mallet, 0.25);
     }},
    {"Stat_Score", [] { return woodTick(1.4); }},
};

// The closing-time box's sounds (data/game_bonuses/box/box_1 to box_5) and
// the lost cup (data/sounds/losecup), by file.
struct NamedSound {
    const char* file;
    Signal (*make)();
};

// The countdown's tick-tock: one second with a tick on each half, each
// tick over before the next, so the loop has no seam (the quiet after each
// tick is the clock's beat, not a tail).
Signal countdownLoop() {
    Signal s = silence(1.0);
    mixInto(s, woodTick(1.3), 0.0, 1.0);
    mixInto(s, woodTick(0.95), 0.5, 0.9);
    return s;
}

const NamedSound kNamedSounds[] = {
    {"game_bonuses/box/box_1.ogg", countdownLoop},
    {"game_bonuses/box/box_2.ogg",
     [] {
         Signal s = whoosh(0.3, true, 211);
         mixInto(s, arpeggio({72, 76, 79}, 0.06, mallet, 0.25), 0.18, 0.9);
         return s;
     }},
    {"game_bonuses/box/box_3.ogg",
     [] {
         Signal s = whoosh(0.35, false, 223);
         mixInto(s, woodTick(0.6), 0.3, 1.0);
         return s;
     }},
    {"game_bonuses/box/box_4.ogg",
     [] {
         return arpeggio({72, 76, 79, 84, 88}, 0.07, chime, 0.45);
     }},
    {"game_bonuses/box/box_5.ogg",
     [] {
         Signal s = arpeggio({67, 63, 60}, 0.12, mallet, 0.3);
         mixInto(s, failure(196), 0.3, 0.8);
         return s;
     }},
    // The cup slips away: a falling minor step on bright metal.
    {"sounds/losecup.ogg",
     [] {
         return arpeggio({84, 83, 79}, 0.09, chime, 0.35);
     }},
};

bool writeSound(Output& out, const std::string& file, Signal s, bool loop, double peak = kPeak) {
    if (loop)
        finishLoop(s);
    else
        finishEffect(s, peak);
    const std::vector<uint8_t> ogg = encodeOgg(s, serialFor(file.c_str()));
    return !ogg.empty() && out.write(file, ogg);
}

} // namespace

Recipe soundsRecipe() {
    Recipe r;
    r.name = "sounds";
    r.source = __FILE__;
    r.modules = {"sound"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks;
        for (const Effect& e : kEffects)
            tasks.push_back({e.element, 1, [e](Output& out) {
                                 const bool loop = std::string(e.element).find("_process") != std::string::npos;
                                 return writeSound(out, "sounds/" + lowerCase(e.element) + ".ogg", e.make(), loop,
                                                   e.peak);
                             }});
        for (const NamedSound& n : kNamedSounds)
            tasks.push_back({n.file, 1, [n](Output& out) {
                                 // The countdown loops as it is, a clock's tick at its own level.
                                 const bool countdown = n.make == countdownLoop;
                                 Signal s = n.make();
                                 if (countdown)
                                     normalise(s, kPeak);
                                 return countdown ? out.write(n.file, encodeOgg(s, serialFor(n.file)))
                                                  : writeSound(out, n.file, s, false);
                             }});
        return tasks;
    };
    return r;
}

} // namespace contentgen
