/*
 * Builds short effects as Signals by layering sine and triangle tones with filtered noise, shaping
 * the layers with decays or envelopes and fading the ends in nearly every case. The builders leave
 * the final level to two finishers, one for one-shot effects and one for loops. Noise seeds are
 * fixed or passed in, and nothing is kept between calls.
 */
#include "sound/Effects.h"

#include "sound/Loudness.h"

#include <algorithm>
#include <cmath>

namespace sound {

Signal woodTick(double pitch) {
    Signal body = tone(Wave::Sine, 900 * pitch, 700 * pitch, 0.06, 0.7);
    decay(body, 0.002, 0.015);
    Signal click = noise(0.03, 7, 0.8);
    bandPass(click, 2500 * pitch, 2.5);
    decay(click, 0.001, 0.006);
    mixInto(body, click);
    fadeEnds(body, 0.002, 0.01);
    return body;
}

Signal pop(double f0, double f1, double seconds) {
    Signal s = tone(Wave::Sine, f0, f1, seconds, 0.9);
    Signal overtone = tone(Wave::Triangle, f0 * 2, f1 * 2, seconds, 0.15);
    mixInto(s, overtone);
    decay(s, 0.003, seconds * 0.35);
    fadeEnds(s, 0.003, 0.01);
    return s;
}

Signal chime(double hz, double seconds) {
    Signal s = tone(Wave::Sine, hz, hz, seconds, 0.6);
    const double partials[][2] = {{2.76, 0.25}, {5.40, 0.12}, {2.0, 0.15}};
    for (const auto& p : partials) {
        // Each partial decays by itself here and again with the whole mix below, so the overtones
        // die away first and the ring ends on the fundamental. At 440 Hz they sit at 1214.4, 2376
        // and 880 Hz.
        Signal part = tone(Wave::Sine, hz * p[0], hz * p[0], seconds, p[1]);
        decay(part, 0.002, seconds * 0.15);
        mixInto(s, part);
    }
    decay(s, 0.002, seconds * 0.3);
    fadeEnds(s, 0.002, 0.03);
    return s;
}

Signal mallet(double hz, double seconds) {
    Signal s = tone(Wave::Sine, hz, hz, seconds, 0.7);
    Signal four = tone(Wave::Sine, hz * 4, hz * 4, seconds, 0.2);
    decay(four, 0.001, 0.02);
    mixInto(s, four);
    Signal knock = noise(0.02, 3, 0.25);
    lowPass(knock, 3000);
    decay(knock, 0.001, 0.004);
    mixInto(s, knock);
    decay(s, 0.003, seconds * 0.3);
    fadeEnds(s, 0.003, 0.02);
    return s;
}

// Any voice taking a pitch and a length fits, such as chime or mallet. Notes overlap when
// noteSeconds exceeds step: with 0.4 and 0.1, the third note runs from 0.2 to 0.6 seconds. No
// notes give an empty signal.
Signal arpeggio(const std::vector<int>& notes, double step, Signal (*voice)(double, double), double noteSeconds) {
    Signal out;
    for (size_t i = 0; i < notes.size(); ++i)
        mixInto(out, voice(noteHz(notes[i]), noteSeconds), step * double(i));
    return out;
}

Signal sizzle(double seconds, uint32_t seed) {
    Signal s = noise(seconds, seed, 0.5);
    highPass(s, 2500);
    // Crackles: short bright bursts scattered over the hiss.
    Signal crackles = silence(seconds);
    uint32_t x = seed + 99;
    // Stopping 0.02 seconds early lets the last 0.012 second burst end inside the hiss.
    for (double t = 0.01; t < seconds - 0.02; t += 0.018) {
        x = x * 1664525u + 1013904223u;
        // The top byte passes for 90 of its 256 values, so roughly a third of the steps crackle,
        // and the same seed repeats the same pattern.
        if ((x >> 24) < 90) {
            Signal c = noise(0.012, x, 1.0);
            highPass(c, 4000);
            decay(c, 0.0005, 0.002);
            mixInto(crackles, c, t);
        }
    }
    mixInto(s, crackles);
    lowPass(s, 9000);
    return s;
}

Signal whoosh(double seconds, bool rising, uint32_t seed) {
    Signal s = noise(seconds, seed, 1.0);
    // Piecewise band pass: each slice filtered at its own centre.
    Signal out;
    const int slices = 12;
    for (int i = 0; i < slices; ++i) {
        const double t = (i + 0.5) / slices;
        // The centre moves by equal ratios over three octaves: rising, the first slice is near 436
        // Hz and the last near 2934 Hz.
        const double centre = rising ? 400 * std::pow(8.0, t) : 3200 * std::pow(1 / 8.0, t);
        Signal slice;
        // Multiplying before dividing makes each slice start where the previous one ended, so no
        // sample is lost or doubled.
        const size_t a = s.samples.size() * size_t(i) / slices, b = s.samples.size() * size_t(i + 1) / slices;
        slice.samples.assign(s.samples.begin() + long(a), s.samples.begin() + long(b));
        bandPass(slice, centre, 1.2);
        out.samples.insert(out.samples.end(), slice.samples.begin(), slice.samples.end());
    }
    envelope(out, seconds * 0.4, 0.0, 1.0, seconds * 0.55);
    fadeEnds(out);
    return out;
}

Signal failure(double hz) {
    // Round tones (a sine with a little triangle for body) rather than a
    // buzz: a mistake is told, not scolded.
    const auto soft = [](double f0, double f1, double seconds) {
        Signal s = tone(Wave::Sine, f0, f1, seconds, 0.5);
        mixInto(s, tone(Wave::Triangle, f0, f1, seconds, 0.15));
        lowPass(s, 1200);
        return s;
    };
    Signal a = soft(hz, hz, 0.16);
    // Starts one semitone under the first tone and sinks another half: 440 Hz is answered by about
    // 415 falling to 403.
    Signal b = soft(hz * std::pow(2, -1 / 12.0), hz * std::pow(2, -1.5 / 12.0), 0.26);
    envelope(a, 0.01, 0.05, 0.7, 0.04);
    envelope(b, 0.01, 0.08, 0.6, 0.14);
    Signal s = sequence({a, b});
    fadeEnds(s);
    return s;
}

void loopSeam(Signal& s, double fade) {
    // At most half the signal, so head and tail cannot overlap.
    const size_t n = std::min(s.samples.size() / 2, size_t(fade * s.rate));
    if (n == 0)
        return;
    // The tail is folded onto the head with complementary gains; the result
    // is shorter by the fade and its end meets its start.
    const size_t keep = s.samples.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / n;
        // With 1000 samples and a fade of 100, sample 0 becomes old sample 900, which followed
        // 899, now the last one.
        s.samples[i] = float(s.samples[i] * t + s.samples[keep + i] * (1 - t));
    }
    s.samples.resize(keep);
}

void finishEffect(Signal& s, double peakDb) {
    fadeEnds(s, 0.006, 0.01);
    s.samples.resize(s.samples.size() + size_t(0.02 * s.rate), 0.0f);
    normalise(s, peakDb);
    // Only effects above the target are levelled again; quieter ones stay at their peak level.
    if (integratedLufs(s) > kEffectLoudness)
        levelTo(s, kEffectLoudness, peakDb);
}

void finishLoop(Signal& s) {
    const double rms = rmsDb(s);
    // Near silence would need an enormous gain, so it is left alone.
    if (rms <= -200)
        return;
    const double gain = std::pow(10.0, (kLoopRms - rms) / 20);
    for (float& v : s.samples)
        v = float(v * gain);
    limitPeaks(s.samples, 1, s.rate, -3.0);
}

} // namespace sound
