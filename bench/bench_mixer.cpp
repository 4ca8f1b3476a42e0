// Mixing one second of 44.1 kHz stereo from 16 playing voices: our mixer
// against SDL2's own SDL_MixAudioFormat on the same voices, in the blocks of
// 1024 frames an audio callback asks for. Goal: at most 1.5 times SDL's time.
#include "platform/dsound/SoundDevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kVoices = 16;
constexpr int kFrames = 44100;
constexpr int kBlock = 1024;

// Each voice is a sine of its own pitch, 110 Hz for voice 0 and 665 Hz for voice 15, with the
// right channel the negative of the left. At a peak of 6000 no single voice clips, but 16 of them
// together can pass the 16-bit range.
std::vector<int16_t> voiceSamples(int voice) {
    std::vector<int16_t> v(size_t(kFrames) * 2);
    for (int i = 0; i < kFrames; ++i) {
        const double s = std::sin(2 * M_PI * (110.0 + 37.0 * voice) * i / 44100.0);
        v[2 * i] = int16_t(s * 6000);
        v[2 * i + 1] = int16_t(-s * 6000);
    }
    return v;
}

// Both mixers take their volumes from here, so they do the same work: voice 0 plays at full level,
// voice 15 at -1500, which is -15 dB.
int32_t voiceVolume(int voice) {
    return -voice * 100;
} // hundredths of a decibel

struct Voices {
    std::vector<std::vector<int16_t>> samples;
    Voices() {
        for (int v = 0; v < kVoices; ++v)
            samples.push_back(voiceSamples(v));
    }
};

const Voices& voices() {
    static Voices v;
    return v;
}

void BM_OurMixer(benchmark::State& state) {
    // The loop below pulls each block itself through renderSound, so the backend is chosen before
    // the device is made.
    plat::setSoundBackend(plat::SoundBackend::Manual);
    std::unique_ptr<plat::SoundDevice> device;
    if (plat::SoundDevice::create(device) != plat::kSoundOk) {
        state.SkipWithError("no mixer");
        return;
    }
    // The sizes must agree: 2 channels of 16 bits make 4 bytes a frame, and 44100 frames of 4
    // bytes make 176400 bytes a second.
    const plat::PcmFormat format{1, 2, 44100, 176400, 4, 16};
    std::vector<std::unique_ptr<plat::SoundBuffer>> buffers;
    for (int v = 0; v < kVoices; ++v) {
        plat::SoundBufferDesc desc;
        desc.flags = plat::kSoundBufferCtrlVolume;
        desc.bytes = kFrames * 4;
        desc.format = &format;
        std::unique_ptr<plat::SoundBuffer> b;
        device->createBuffer(desc, b);
        void* p = nullptr;
        uint32_t n = 0;
        b->lock(0, 0, &p, &n, nullptr, nullptr, true);
        std::memcpy(p, voices().samples[size_t(v)].data(), n);
        b->unlock(p, n, nullptr, 0);
        b->setVolume(voiceVolume(v));
        b->play(true);
        // The vector keeps the buffers alive through the measured loop and, declared after the
        // device, destroys them before it.
        buffers.push_back(std::move(b));
    }
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        // 44100 frames make 43 full blocks and a last one of 68, which std::min cuts to size.
        for (int done = 0; done < kFrames; done += kBlock) {
            plat::renderSound(out.data(), std::min(kBlock, kFrames - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_OurMixer)->Unit(benchmark::kMicrosecond);

void BM_SdlMixAudioFormat(benchmark::State& state) {
    int volumes[kVoices];
    // Turns hundredths of a decibel into SDL's linear scale up to 128: voice 0 gets 128, voice 15
    // gets 128 * 10^-0.75, rounded to 23.
    for (int v = 0; v < kVoices; ++v)
        volumes[v] = int(std::lround(SDL_MIX_MAXVOLUME * std::pow(10.0, voiceVolume(v) / 2000.0)));
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        for (int done = 0; done < kFrames; done += kBlock) {
            const int n = std::min(kBlock, kFrames - done);
            // SDL adds each voice to what the block already holds, so without clearing it the
            // previous block would be mixed in again.
            std::memset(out.data(), 0, size_t(n) * 4);
            for (int v = 0; v < kVoices; ++v)
                SDL_MixAudioFormat(
                    reinterpret_cast<Uint8*>(out.data()),
                    reinterpret_cast<const Uint8*>(voices().samples[size_t(v)].data() + size_t(done) * 2), AUDIO_S16SYS,
                    Uint32(n) * 4, volumes[v]);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SdlMixAudioFormat)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
