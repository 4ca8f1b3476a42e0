/*
 * Generates mono signals and shapes, filters, mixes and measures them. Generators return a new
 * signal at kRate, while the shaping and filter methods rewrite the samples they are given, so the
 * order of calls matters. Filters start from zero state on each call, and results depend on the
 * arguments alone. Nothing here clips: a mix may go beyond -1..1 until normalise scales it. Levels
 * use -200 dB to stand for silence, which normalise tests for.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

Signal tone(Wave wave, double f0, double f1, double seconds, double amplitude) {
    Signal s;
    const size_t n = size_t(std::max(0.0, seconds) * kRate);
    s.samples.resize(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = n > 1 ? double(i) / double(n - 1) : 0;
        // The glide moves by equal ratios in equal times: from 200 to 800 Hz it passes 400 at the
        // halfway point. Both frequencies must be above zero for the ratio to work.
        const double f = f0 * std::pow(f1 / f0, t);
        double v = 0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(2 * M_PI * phase);
            break;
        case Wave::Triangle:
            // Phase 0 gives -1 and phase 0.5 gives 1, so unlike the sine this wave starts at full
            // swing and needs an attack or a fade to avoid a click.
            v = 1 - 4 * std::abs(phase - 0.5);
            break;
        case Wave::Square:
            v = phase < 0.5 ? 0.8 : -0.8;
            break;
        case Wave::Saw:
            v = 2 * phase - 1;
            break;
        }
        s.samples[i] = float(v * amplitude);
        // Phase counts cycles and is summed step by step, so the waveform stays continuous while
        // the frequency changes. Keeping the fraction alone holds it in 0..1, as the shapes above
        // expect.
        phase += f / kRate;
        phase -= std::floor(phase);
    }
    return s;
}

Signal noise(double seconds, uint32_t seed, double amplitude) {
    Signal s;
    s.samples.resize(size_t(std::max(0.0, seconds) * kRate));
    // The added 1 gives seed 0 a working start, since a xorshift state of zero would stay zero.
    uint32_t x = seed * 2654435761u + 1;
    for (float& v : s.samples) {
        // xorshift: fast, and the same on every machine.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = float((double(x) / 4294967295.0 * 2 - 1) * amplitude);
    }
    return s;
}

Signal silence(double seconds) {
    Signal s;
    s.samples.assign(size_t(std::max(0.0, seconds) * kRate), 0.0f);
    return s;
}

void envelope(Signal& s, double attack, double decayTime, double sustain, double release) {
    const double total = s.seconds();
    // The release multiplies whatever the other stages give: with 1 s of sound and a release of
    // 0.2, the gain at 0.9 s is half the sustain. A release longer than the signal starts at once
    // and is cut off before it reaches zero.
    const double releaseStart = std::max(0.0, total - release);
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = double(i) / s.rate;
        double g;
        // The strict comparisons skip a stage of zero length, so neither division meets a zero.
        if (t < attack)
            g = t / attack;
        else if (t < attack + decayTime)
            g = 1 - (1 - sustain) * (t - attack) / decayTime;
        else
            g = sustain;
        if (t > releaseStart && release > 0)
            g *= std::max(0.0, 1 - (t - releaseStart) / release);
        s.samples[i] *= float(g);
    }
}

void decay(Signal& s, double attack, double time) {
    for (size_t i = 0; i < s.samples.size(); ++i) {
        const double t = double(i) / s.rate;
        // The level falls to about 37 % after each further time seconds: with time 0.1 it is about
        // 0.135 at 0.2 s past the attack.
        const double g = t < attack ? t / attack : std::exp(-(t - attack) / time);
        s.samples[i] *= float(g);
    }
}

void fadeEnds(Signal& s, double in, double out) {
    const size_t nIn = std::min(s.samples.size(), size_t(in * s.rate));
    const size_t nOut = std::min(s.samples.size(), size_t(out * s.rate));
    for (size_t i = 0; i < nIn; ++i)
        s.samples[i] *= float(double(i) / nIn);
    // Counts inward from the last sample, which becomes exactly zero. In a signal shorter than
    // both fades together they overlap and multiply.
    for (size_t i = 0; i < nOut; ++i)
        s.samples[s.samples.size() - 1 - i] *= float(double(i) / nOut);
}

void lowPass(Signal& s, double cutoff) {
    // The share of the remaining distance the output covers per sample: 1000 Hz at 44100 gives
    // about 0.13.
    const double a = 1 - std::exp(-2 * M_PI * cutoff / s.rate);
    double y = 0;
    for (float& v : s.samples) {
        y += a * (v - y);
        v = float(y);
    }
}

void highPass(Signal& s, double cutoff) {
    const double rc = 1 / (2 * M_PI * cutoff), dt = 1.0 / s.rate, a = rc / (rc + dt);
    double y = 0, previous = 0;
    for (float& v : s.samples) {
        // Only the change in input feeds the output, so a constant offset dies away.
        y = a * (y + v - previous);
        previous = v;
        v = float(y);
    }
}

void bandPass(Signal& s, double centre, double q) {
    // A biquad band pass with constant peak gain.
    const double w = 2 * M_PI * centre / s.rate, alpha = std::sin(w) / (2 * q);
    const double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& v : s.samples) {
        const double x = v;
        const double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        v = float(y);
    }
}

void tremolo(Signal& s, double rate, double depth) {
    // The gain starts at 1 and dips to 1 - depth half a period later: a depth of 0.4 swings
    // between 1 and 0.6.
    for (size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] *= float(1 - depth * 0.5 * (1 - std::cos(2 * M_PI * rate * double(i) / s.rate)));
}

void mixInto(Signal& a, const Signal& b, double at, double gain) {
    // The offset counts in a's rate and b is not resampled, so both must share one rate.
    const size_t offset = size_t(std::max(0.0, at) * a.rate);
    if (a.samples.size() < offset + b.samples.size())
        a.samples.resize(offset + b.samples.size(), 0.0f);
    for (size_t i = 0; i < b.samples.size(); ++i)
        a.samples[offset + i] += float(b.samples[i] * gain);
}

Signal sequence(const std::vector<Signal>& parts) {
    Signal out;
    for (const Signal& p : parts)
        out.samples.insert(out.samples.end(), p.samples.begin(), p.samples.end());
    return out;
}

double peakDb(const Signal& s) {
    float peak = 0;
    for (float v : s.samples)
        peak = std::max(peak, std::abs(v));
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

double rmsDb(const Signal& s) {
    double sum = 0;
    for (float v : s.samples)
        sum += double(v) * v;
    const double rms = s.samples.empty() ? 0 : std::sqrt(sum / s.samples.size());
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

void normalise(Signal& s, double level) {
    const double peak = peakDb(s);
    if (peak <= -200)
        return;
    // Raising a peak of -9 dB to -3 takes 6 dB, a factor of about 2.
    const double gain = std::pow(10.0, (level - peak) / 20);
    for (float& v : s.samples)
        v = float(v * gain);
}

double noteHz(int note) {
    // Twelve semitones double the frequency: note 60 is 9 below 69 and gives about 261.6 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace sound
