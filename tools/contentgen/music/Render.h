#pragma once

#include "music/Score.h"
#include "sound/Fluid.h"

#include <cstdint>
#include <vector>

namespace music {

// The loudness every tune is levelled to (LUFS): louder than the effects'
// quieter members, under the voices' peaks.
constexpr double kMusicLoudness = -14.0;

// Every note of the piece: the melody as written, the bass, the chords and
// the drums played in the score's styles, on channels lead 0, comp 1,
// bass 2, counter 3, drums 9. The last bar's drums lead into the first.
std::vector<sound::Note> arrange(const Score& score);

// The piece as a seamless loop of interleaved stereo at 44.1 kHz, exactly
// its composed length: whatever still sounds at the end (release tails,
// reverb) is mixed back into its start. Levelled to kMusicLoudness, peaks
// under -1 dBFS.
std::vector<float> renderLoop(const Score& score);

// MP3 (128 kbit/s) with the encoder's info tag, which tells decoders the
// delay and padding to trim so the decoded length equals the input's.
std::vector<uint8_t> encodeMp3(const std::vector<float>& stereo);

} // namespace music
