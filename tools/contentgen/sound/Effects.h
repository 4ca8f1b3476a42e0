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

// The loudest a one-shot effect may be, in LUFS: dense sounds (noise,
// buzzes) peak-normalised would stand far out of their family.
constexpr double kEffectLoudness = -15.0;
// The level of a looping work sound (RMS, dBFS): under the music and the
// effects, so it sits behind the play.
constexpr double kLoopRms = -18.0;

// Ready to write as a one-shot: 6 ms fade in, 10 ms fade out and 20 ms of
// silence after it (the encoder's ringing dies there, not in the sound),
// peaking at peakDb, brought down to kEffectLoudness where it is louder.
void finishEffect(Signal& s, double peakDb = -3.0);
// Ready to write as a loop: levelled to kLoopRms, peaks (crackles) held
// under -3 dBFS.
void finishLoop(Signal& s);

} // namespace sound
