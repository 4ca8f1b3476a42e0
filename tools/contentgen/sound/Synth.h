#pragma once

// Sound synthesis on mono float signals in -1..1: oscillators, seeded noise,
// envelopes, simple filters and mixing. Effects are written as short
// functions of these, so every sound of a family shares its timbre.

#include <cstdint>
#include <functional>
#include <vector>

namespace sound {

constexpr int kRate = 44100;

struct Signal {
    int rate = kRate;
    std::vector<float> samples;
    double seconds() const { return double(samples.size()) / rate; }
};

enum class Wave { Sine, Triangle, Square, Saw };

// A tone whose frequency moves from f0 to f1 (exponentially) over its length.
Signal tone(Wave wave, double f0, double f1, double seconds, double amplitude = 1.0);
// White noise from a fixed seed, so that the same call gives the same sound.
Signal noise(double seconds, uint32_t seed, double amplitude = 1.0);
Signal silence(double seconds);

// Multiplies by an attack-decay-sustain-release shape (times in seconds,
// sustain a level); the release ends the signal.
void envelope(Signal& s, double attack, double decay, double sustain, double release);
// Multiplies by exp(-t / time) after an attack, for plucks, ticks and bells.
void decay(Signal& s, double attack, double time);
// Short fades at both ends, so no sound starts or stops with a click.
void fadeEnds(Signal& s, double in = 0.003, double out = 0.005);

// One-pole filters and a resonant band pass (cutoff in Hz).
void lowPass(Signal& s, double cutoff);
void highPass(Signal& s, double cutoff);
void bandPass(Signal& s, double centre, double q);
// Amplitude wobble (tremolo) at rate Hz with the given depth 0..1.
void tremolo(Signal& s, double rate, double depth);

// Adds b into a starting at the given time, growing a as needed.
void mixInto(Signal& a, const Signal& b, double at = 0.0, double gain = 1.0);
// Joins signals one after the other.
Signal sequence(const std::vector<Signal>& parts);
// Scales so the highest peak sits at the given level in dBFS (-3 for effects).
void normalise(Signal& s, double peakDb);
double peakDb(const Signal& s);
// Root-mean-square level in dBFS.
double rmsDb(const Signal& s);

// The frequency of a MIDI note number (69 = A 440 Hz).
double noteHz(int note);

} // namespace sound
