#include "sound/Loudness.h"

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

// A biquad in direct form I with its own state.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages (a high shelf of about +4 dB above 1.5 kHz,
// then a high pass near 38 Hz), derived for any sample rate through the
// bilinear transform of their analogue prototypes.
Biquad shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}

Biquad highPassStage(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double toLufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200;
}

} // namespace

double integratedLufs(const std::vector<float>& samples, int channels, int rate) {
    if (channels < 1 || rate <= 0 || samples.size() < size_t(channels))
        return -200;
    const size_t frames = samples.size() / size_t(channels);
    // K-weighted squares, summed over the channels, per frame.
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad a = shelf(rate), b = highPassStage(rate);
        for (size_t i = 0; i < frames; ++i) {
            const double y = b.run(a.run(samples[i * size_t(channels) + size_t(c)]));
            power[i] += y * y;
        }
    }
    // Mean power of each 400 ms block, stepping 100 ms.
    const size_t block = std::min(frames, size_t(0.4 * rate)), step = std::max<size_t>(1, size_t(0.1 * rate));
    std::vector<double> blocks;
    for (size_t at = 0; at + block <= frames; at += step) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i)
            sum += power[i];
        blocks.push_back(sum / double(block));
    }
    const auto gatedMean = [&](double threshold) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (toLufs(z) > threshold) {
                sum += z;
                ++n;
            }
        return n ? sum / double(n) : 0.0;
    };
    const double ungated = gatedMean(-70);
    if (ungated <= 0)
        return -200;
    return toLufs(gatedMean(toLufs(ungated) - 10));
}

void levelTo(std::vector<float>& samples, int channels, int rate, double lufs, double ceilingDb) {
    // Limiting takes some loudness off; a few rounds of gain and limiting
    // settle on the target.
    for (int round = 0; round < 4; ++round) {
        const double now = integratedLufs(samples, channels, rate);
        if (now <= -200 || std::abs(now - lufs) < 0.05)
            return;
        const double gain = std::pow(10.0, (lufs - now) / 20);
        for (float& v : samples)
            v = float(v * gain);
        limitPeaks(samples, channels, rate, ceilingDb);
    }
}

void limitPeaks(std::vector<float>& samples, int channels, int rate, double ceilingDb) {
    // The gain each frame needs to stay under the ceiling.
    const double ceiling = std::pow(10.0, ceilingDb / 20);
    const size_t ch = size_t(std::max(1, channels)), frames = samples.size() / ch;
    std::vector<double> need(frames, 1.0);
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < ch; ++c) {
            const double v = std::abs(samples[i * ch + c]);
            if (v > ceiling)
                need[i] = std::min(need[i], ceiling / v);
        }
    // Each over casts its need back over the look-ahead; the gain then
    // follows the lowest need at once and recovers slowly.
    const size_t ahead = size_t(0.002 * rate);
    std::vector<double> lowest(need);
    for (size_t i = 0; i < frames; ++i)
        if (need[i] < 1.0)
            for (size_t j = i > ahead ? i - ahead : 0; j < i; ++j)
                lowest[j] = std::min(lowest[j], need[i] + (1.0 - need[i]) * double(i - j) / double(ahead + 1));
    const double release = 1 - std::exp(-1.0 / (0.08 * rate));
    double g = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        g = lowest[i] < g ? lowest[i] : g + (lowest[i] - g) * release;
        for (size_t c = 0; c < ch; ++c)
            samples[i * ch + c] = float(samples[i * ch + c] * g);
    }
}

} // namespace sound
