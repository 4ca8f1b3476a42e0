#pragma once

#include "sound/Synth.h"

#include <cstdint>
#include <vector>

namespace sound {

// Ogg Vorbis of a mono signal, or of interleaved stereo when channels is 2.
// The stream's serial number is given, not random, so that the same sound
// always gives the same file.
std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int channels, int rate, uint32_t serial,
                               float quality = 0.4f);
inline std::vector<uint8_t> encodeOgg(const Signal& s, uint32_t serial, float quality = 0.4f) {
    return encodeOgg(s.samples, 1, s.rate, serial, quality);
}
// 16-bit PCM WAV (interleaved when channels is 2), clipped to -1..1.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int channels, int rate);

// A serial number taken from a file name, so each file's stream differs.
uint32_t serialFor(const char* name);

} // namespace sound
