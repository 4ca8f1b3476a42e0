#pragma once

// Instrument notes through FluidSynth and the General MIDI sound font, for
// effects that want a real bell or marimba and for the music.

#include <vector>

namespace sound {

// The General MIDI sound font every rendering uses.
const char* soundFontPath();

struct ChannelSetup {
    int channel = 0; // 9 is the drum kit
    int program = 0; // General MIDI program 0..127
    int volume = 100;
    int pan = 64;
    int reverb = 30;
    int chorus = 0;
};

struct Note {
    double start = 0, length = 0.25; // seconds
    int channel = 0, key = 60, velocity = 100;
};

// Renders the notes into interleaved stereo at 44.1 kHz, seconds long.
// Deterministic: one synthesiser per call, no threads of its own.
std::vector<float> renderNotes(const std::vector<ChannelSetup>& channels, const std::vector<Note>& notes,
                               double seconds);

} // namespace sound
