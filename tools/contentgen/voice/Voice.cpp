#include "voice/Voice.h"

#include "sound/Loudness.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace voice {
namespace {

std::mutex g_lock;
bool g_ready = false;
int g_rate = 22050;

int collect(short* samples, int count, espeak_EVENT* events) {
    auto* out = static_cast<std::vector<float>*>(events->user_data);
    for (int i = 0; samples && i < count; ++i)
        out->push_back(samples[i] / 32768.0f);
    return 0;
}

bool ready() {
    if (g_ready)
        return true;
    espeak_ng_InitializePath(nullptr);
    if (espeak_ng_Initialize(nullptr) != ENS_OK)
        return false;
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK)
        return false;
    espeak_SetSynthCallback(collect);
    g_rate = espeak_ng_GetSampleRate();
    g_ready = true;
    return true;
}

// Cuts the quiet before the first and after the last sound.
void trim(std::vector<float>& s) {
    const float quiet = 0.01f;
    size_t first = 0, last = s.size();
    while (first < s.size() && std::abs(s[first]) < quiet)
        ++first;
    while (last > first && std::abs(s[last - 1]) < quiet)
        --last;
    const size_t margin = 200;
    first = first > margin ? first - margin : 0;
    last = std::min(s.size(), last + margin);
    s = std::vector<float>(s.begin() + long(first), s.begin() + long(last));
}

} // namespace

sound::Signal speak(const std::string& text, const VoiceSettings& settings, double lufs) {
    sound::Signal signal;
    std::lock_guard<std::mutex> guard(g_lock);
    if (!ready())
        return signal;
    if (espeak_SetVoiceByName(settings.variant.c_str()) != EE_OK)
        return signal;
    espeak_SetParameter(espeakRATE, settings.rate, 0);
    espeak_SetParameter(espeakPITCH, settings.pitch, 0);
    espeak_SetParameter(espeakRANGE, settings.range, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    // The voice variants add breath noise from the C library's random
    // generator: seeding it for each line makes every run speak alike.
    std::srand(1);
    std::vector<float> samples;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    espeak_Synchronize();
    trim(samples);
    signal.rate = g_rate;
    signal.samples = std::move(samples);
    // A touch of low pass takes the buzz off the synthetic voice.
    sound::lowPass(signal, 6000);
    sound::fadeEnds(signal, 0.006, 0.02);
    sound::levelTo(signal, lufs, kVoiceCeiling);
    return signal;
}

} // namespace voice
