#pragma once

// Spoken lines through espeak-ng. The speech library is not thread-safe and
// carries state from one line to the next: every call here holds one lock,
// and a recipe speaks all its lines from one task in a fixed order, so that
// each build gives the same files.

#include "sound/Synth.h"

#include <string>

namespace voice {

struct VoiceSettings {
    std::string variant = "en-us+f4"; // language and voice variant
    int pitch = 60;                   // 0..100
    int range = 60;                   // pitch range 0..100
    int rate = 165;                   // words per minute
};

// The text spoken, trimmed of leading and trailing silence, faded at both
// ends and peaking at peakDb. Empty when the speech library is missing.
sound::Signal speak(const std::string& text, const VoiceSettings& settings, double peakDb = -3.0);

} // namespace voice
