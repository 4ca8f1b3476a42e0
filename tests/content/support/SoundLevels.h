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

// The fundamental of each voiced stretch of mono speech, in Hz:
// autocorrelation over 40 ms frames side by side, 70-400 Hz, the stronger
// frames only (vowels, not breath or consonants).
std::vector<double> pitchTrack(const Audio& audio);
// Its median (0 when nothing is voiced).
double medianPitch(const Audio& audio);
// How far the pitch moves across a line: semitones from the 10th to the 90th
// percentile of its track, so that a stray octave error counts little (0 for
// fewer than three voiced frames). Flat, robotic speech stays near 1.
double pitchSpread(const std::vector<double>& pitchTrack);

} // namespace contentcheck
