#pragma once

// Loudness as listeners hear it: K-weighted, gated integrated loudness in
// LUFS (ITU-R BS.1770), so that voices, effects and music can be levelled to
// targets that sound alike, and a limiter that keeps a levelled mix off the
// top without hard clipping.

#include "sound/Synth.h"

#include <vector>

namespace sound {

// Integrated loudness of interleaved samples (channels 1 or 2, each channel
// weighted 1). 400 ms blocks overlapping by 75 %, an absolute gate at
// -70 LUFS and a relative gate 10 LU under the ungated level. A sound
// shorter than one block is measured as one block of its own length.
// Returns -200 for silence.
double integratedLufs(const std::vector<float>& samples, int channels, int rate);
inline double integratedLufs(const Signal& s) {
    return integratedLufs(s.samples, 1, s.rate);
}

// Scales interleaved samples to the given loudness and limits any peak above
// ceilingDb (dBFS) with a short look-ahead gain ride so it does not click,
// in a few rounds, as the limiting takes some loudness off again.
void levelTo(std::vector<float>& samples, int channels, int rate, double lufs, double ceilingDb);
inline void levelTo(Signal& s, double lufs, double ceilingDb) {
    levelTo(s.samples, 1, s.rate, lufs, ceilingDb);
}

// Holds peaks above ceilingDb (dBFS) down with a 2 ms look-ahead gain ride
// that recovers over about 80 ms, so the ride itself does not click.
void limitPeaks(std::vector<float>& samples, int channels, int rate, double ceilingDb);

} // namespace sound
