#pragma once

// Decoded sound files and the numbers that say how they will sound: their
// loudness, peak, the samples at their ends, the jump at a loop's seam and,
// for speech, the voice's median pitch.

#include <string>
#include <vector>

namespace contentcheck {

struct Audio {
    std::vector<float> samples; // interleaved
    int channels = 0, rate = 0;
    double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
};

// Ogg Vorbis or MP3 by the file's extension; false when it does not decode.
bool decodeSound(const std::string& file, Audio& audio);

struct SoundLevels {
    double seconds = 0;
    double lufs = -200;   // integrated loudness
    double rmsDb = -200;  // over the whole file
    double peakDb = -200; // highest sample
    double first = 0;     // magnitude of the first sample
    double last = 0;      // and of the last
    double seam = 0;      // last sample to first, against the largest step near it
    double trailing = 0;  // seconds under -50 dBFS at the end
};

SoundLevels measure(const Audio& audio);

// Median fundamental of the voiced stretches of mono speech, in Hz (0 when
// nothing is voiced): autocorrelation over 40 ms frames side by side,
// 70-400 Hz.
double medianPitch(const Audio& audio);

} // namespace contentcheck
