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

// Every line is levelled to one loudness, so that all speakers sound alike
// loud next to each other and to the effects.
constexpr double kVoiceLoudness = -16.0;
// Speech peaks high over its loudness; the encoder adds a little more.
constexpr double kVoiceCeiling = -1.5;

// The text spoken, trimmed of leading and trailing silence, faded at both
// ends and levelled to the given loudness (LUFS), its peaks held under
// kVoiceCeiling. Empty when the speech library is missing.
sound::Signal speak(const std::string& text, const VoiceSettings& settings, double lufs = kVoiceLoudness);

} // namespace voice
