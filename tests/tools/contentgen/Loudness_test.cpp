#include "sound/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<float> sine(double hz, double amplitude, double seconds, int channels, int rate = 48000) {
    std::vector<float> s;
    for (int i = 0; i < int(seconds * rate); ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(float(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    return s;
}

double peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s)
        p = std::max(p, double(std::abs(v)));
    return p;
}

} // namespace

// The reference points of the K-weighted meter: a full-scale 997 Hz tone in
// one channel reads -3.01 LUFS, in both 0 LUFS, at either common rate; the
// low-frequency stage weighs a 40 Hz tone down and the shelf a 4 kHz one up.
TEST(Loudness, ReadsTheReferenceTones) {
    for (int rate : {44100, 48000}) {
        EXPECT_NEAR(sound::integratedLufs(sine(997, 1.0, 2, 1, rate), 1, rate), -3.01, 0.05) << rate;
        EXPECT_NEAR(sound::integratedLufs(sine(997, 1.0, 2, 2, rate), 2, rate), 0.0, 0.05) << rate;
        EXPECT_NEAR(sound::integratedLufs(sine(997, 0.1, 2, 1, rate), 1, rate), -23.01, 0.05) << rate;
    }
    EXPECT_LT(sound::integratedLufs(sine(40, 1.0, 2, 1), 1, 48000), -3.01 - 0.5);
    EXPECT_GT(sound::integratedLufs(sine(4000, 1.0, 2, 1), 1, 48000), -3.01 + 3.0);
}

// Quiet stretches do not pull the level down: a tone with long silences
// reads as the tone alone, and silence has no loudness at all.
TEST(Loudness, GatesOutSilence) {
    std::vector<float> gapped = sine(997, 0.5, 1, 1);
    gapped.resize(gapped.size() * 4, 0.0f);
    // (Blocks that straddle the tone's ends take a little off: not 6 dB.)
    EXPECT_NEAR(sound::integratedLufs(gapped, 1, 48000), sound::integratedLufs(sine(997, 0.5, 1, 1), 1, 48000), 1.0);
    EXPECT_LE(sound::integratedLufs(std::vector<float>(48000, 0.0f), 1, 48000), -200);
    EXPECT_LE(sound::integratedLufs({}, 1, 48000), -200);
    // Shorter than one block: measured over its own length.
    EXPECT_NEAR(sound::integratedLufs(sine(997, 1.0, 0.1, 1), 1, 48000), -3.01, 0.2);
}

// Levelling reaches the target; a mix with a loud transient is held under
// the ceiling without touching the rest of it much.
TEST(Loudness, LevelsToATargetUnderACeiling) {
    std::vector<float> s = sine(997, 0.01, 2, 2);
    sound::levelTo(s, 2, 48000, -14, -1);
    EXPECT_NEAR(sound::integratedLufs(s, 2, 48000), -14, 0.1);
    EXPECT_LE(peak(s), std::pow(10, -1 / 20.0) + 1e-6);

    std::vector<float> spiky = sine(997, 0.05, 3, 1);
    for (size_t i = 60000; i < 60100; ++i)
        spiky[i] = 0.9f;
    sound::levelTo(spiky, 1, 48000, -10, -1);
    EXPECT_LE(peak(spiky), std::pow(10, -1 / 20.0) + 1e-6);
    EXPECT_NEAR(sound::integratedLufs(spiky, 1, 48000), -10, 0.2);
}
