#pragma once

// The building blocks of the game's sound families, so that every effect of
// a family shares its timbre: wooden ticks and pops for the interface, bright
// metal for money, filtered noise for cooking, bells for "done", rising
// major arpeggios for success and a falling minor second for failure.

#include "sound/Synth.h"

#include <vector>

namespace sound {

// A soft wooden tick (band-passed noise burst with a short body tone).
Signal woodTick(double pitch = 1.0);
// A round pop, its pitch gliding from f0 to f1.
Signal pop(double f0, double f1, double seconds = 0.09);
// A struck metal bar: a sine with inharmonic partials and a long decay.
Signal chime(double hz, double seconds = 0.5);
// A mallet note (marimba-like: warm, short).
Signal mallet(double hz, double seconds = 0.35);
// Notes (MIDI numbers) one after the other every step seconds, each voiced
// by the given maker, overlapping in their tails.
Signal arpeggio(const std::vector<int>& notes, double step, Signal (*voice)(double hz, double seconds),
                double noteSeconds);
// Frying: crackling high-passed noise, seconds long.
Signal sizzle(double seconds, uint32_t seed);
// Air moving: swept band of noise from low to high or back.
Signal whoosh(double seconds, bool rising, uint32_t seed);
// A dull falling buzz: two notes a minor second apart, downward.
Signal failure(double hz);
// Makes a loop seamless: its last fade seconds are mixed over its start.
void loopSeam(Signal& s, double fade);

} // namespace sound
