/*
 * Checks the sound mixer sample by sample. With the manual backend time passes only when a test
 * calls render, advanceSound or the file writer, so positions and samples are exact. openManual
 * makes the device and makeBuffer fills a buffer through its lock; a test then plays it and
 * compares the mix with the source. The backend is a setting of the whole process, so each test
 * chooses its own before it creates a device; the last one runs on SDL's audio thread.
 */
#include "platform/dsound/SoundDevice.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using namespace plat;

namespace {

// One frame is two channels of two bytes, 4 in all, and 44100 * 4 gives the 176400 bytes a second.
// The tests turn frames into byte positions with the same 4.
const PcmFormat kStereo16{1, 2, 44100, 176400, 4, 16};

// The backend is chosen before the device is created, since creation depends on it. The check is
// an EXPECT because a function that returns a value cannot use ASSERT.
std::unique_ptr<SoundDevice> openManual() {
    setSoundBackend(SoundBackend::Manual);
    std::unique_ptr<SoundDevice> device;
    EXPECT_EQ(SoundDevice::create(device), kSoundOk);
    return device;
}

// A buffer holding the given interleaved frames.
std::unique_ptr<SoundBuffer> makeBuffer(SoundDevice& device, const PcmFormat& format, const void* bytes,
                                        uint32_t size) {
    SoundBufferDesc desc;
    desc.flags = kSoundBufferCtrlVolume | kSoundBufferCtrlPan;
    desc.bytes = size;
    desc.format = &format;
    std::unique_ptr<SoundBuffer> b;
    EXPECT_EQ(device.createBuffer(desc, b), kSoundOk);
    void* p = nullptr;
    uint32_t n = 0;
    // The final true locks the whole buffer whatever the offset and size say, so one span comes
    // back and n is the full size.
    EXPECT_EQ(b->lock(0, 0, &p, &n, nullptr, nullptr, true), kSoundOk);
    std::memcpy(p, bytes, n);
    b->unlock(p, n, nullptr, 0);
    return b;
}

// Left rises by 10 a frame and right falls by 10, so swapped sides or a shift by one frame show
// up. Values fit 16 bits up to frame 3276; tests that compare samples stay far below that.
std::vector<int16_t> ramp(int frames) {
    std::vector<int16_t> v(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        v[2 * i] = int16_t(i * 10);
        v[2 * i + 1] = int16_t(-i * 10);
    }
    return v;
}

// Mixes the next frames and moves each playing buffer on by as many, so successive calls continue
// where the last one ended.
std::vector<int16_t> render(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    renderSound(out.data(), frames);
    return out;
}

// The play position in bytes, not frames.
uint32_t position(const SoundBuffer& b) {
    uint32_t p = 0;
    b.getCurrentPosition(&p, nullptr);
    return p;
}

uint32_t status(const SoundBuffer& b) {
    uint32_t s = 0;
    b.getStatus(&s);
    return s;
}

} // namespace

TEST(SoundMixer, PlaysOnceAtFullVolumeThenStopsAndRewinds) {
    auto device = openManual();
    const auto frames = ramp(100);
    auto b = makeBuffer(*device, kStereo16, frames.data(), 400);
    ASSERT_EQ(b->play(false), kSoundOk);
    EXPECT_EQ(status(*b), kSoundStatusPlaying);

    const auto out = render(60);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.end()), std::vector<int16_t>(frames.begin(), frames.begin() + 120));
    EXPECT_EQ(position(*b), 60u * 4);

    // 40 frames are left of the 100. Index 39 is therefore the last one, frame 99, and the 20
    // frames after it are silent.
    const auto rest = render(60);
    EXPECT_EQ(rest[2 * 39], frames[2 * 99]);
    EXPECT_EQ(rest[2 * 40], 0) << "nothing after the end";
    EXPECT_EQ(status(*b), 0u);
    EXPECT_EQ(position(*b), 0u);
}

TEST(SoundMixer, LoopingBufferWrapsAndKeepsPlaying) {
    auto device = openManual();
    const auto frames = ramp(50);
    auto b = makeBuffer(*device, kStereo16, frames.data(), 200);
    b->play(true);
    EXPECT_EQ(status(*b), kSoundStatusPlaying | kSoundStatusLooping);
    const auto out = render(130);
    for (int i = 0; i < 130; ++i)
        ASSERT_EQ(out[2 * i], frames[2 * (i % 50)]) << i;
    // 130 frames are two full rounds of 50 and 30 more.
    EXPECT_EQ(position(*b), 30u * 4);
    b->stop();
    EXPECT_EQ(status(*b), 0u);
    EXPECT_EQ(position(*b), 30u * 4) << "stop keeps the position";
}

TEST(SoundMixer, VolumeAndPanScaleEachSide) {
    auto device = openManual();
    std::vector<int16_t> loud(200, 20000);
    struct Case {
        int32_t volume, pan;
        double left, right;
    };
    // Volume and pan count in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-6/20) =
    // 0.501. A positive pan lowers the left side and a negative one the right. With -600 and 600
    // the left loses 12 dB, 0.251, and the right only the volume's 6.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},     {-600, 0, 0.501, 0.501}, {-10000, 0, 0.0, 0.0},
        {0, 10000, 0.0, 1.0}, {0, -600, 1.0, 0.501},   {-600, 600, 0.251, 0.501},
    };
    for (const Case& c : cases) {
        auto b = makeBuffer(*device, kStereo16, loud.data(), 400);
        ASSERT_EQ(b->setVolume(c.volume), kSoundOk);
        ASSERT_EQ(b->setPan(c.pan), kSoundOk);
        b->play(false);
        const auto out = render(10);
        EXPECT_NEAR(out[0] / 20000.0, c.left, 0.002) << c.volume << "/" << c.pan;
        EXPECT_NEAR(out[1] / 20000.0, c.right, 0.002) << c.volume << "/" << c.pan;
        // Plays out the 90 frames that remain, so this sound has ended before the next case.
        advanceSound(100);
    }
    auto b = makeBuffer(*device, kStereo16, loud.data(), 400);
    // Volume can only lower a sound, so 0 is the top and -10000 the bottom.
    EXPECT_EQ(b->setVolume(1), kSoundInvalidParam);
    EXPECT_EQ(b->setVolume(-10001), kSoundInvalidParam);
    EXPECT_EQ(b->setPan(10001), kSoundInvalidParam);
}

TEST(SoundMixer, VoicesAddAndClip) {
    auto device = openManual();
    std::vector<int16_t> loud(200, 20000);
    auto a = makeBuffer(*device, kStereo16, loud.data(), 400);
    auto b = makeBuffer(*device, kStereo16, loud.data(), 400);
    a->play(false);
    b->play(false);
    // 20000 + 20000 = 40000 is held at the 16-bit maximum; wrapping round would give -25536.
    EXPECT_EQ(render(1)[0], 32767);
}

TEST(SoundMixer, DuplicateSharesMemoryButNotPosition) {
    auto device = openManual();
    const auto frames = ramp(100);
    auto a = makeBuffer(*device, kStereo16, frames.data(), 400);
    std::unique_ptr<SoundBuffer> b;
    ASSERT_EQ(device->duplicateBuffer(*a, b), kSoundOk);
    EXPECT_TRUE(b->sharesMemoryWith(*a));
    a->play(false);
    advanceSound(10);
    b->play(false);
    advanceSound(5);
    // The original ran 10 frames alone and 5 together with the duplicate, which has played only
    // those 5.
    EXPECT_EQ(position(*a), 15u * 4);
    EXPECT_EQ(position(*b), 5u * 4);
    a.reset(); // the duplicate keeps the memory alive
    const auto out = render(1);
    // Only the duplicate's frame 5 is heard, value 50. The destroyed original would have added its
    // frame 15.
    EXPECT_EQ(out[0], frames[2 * 5]);
}

TEST(SoundMixer, ConvertsMonoEightBitAndOtherRates) {
    auto device = openManual();
    const PcmFormat mono8{1, 1, 22050, 22050, 1, 8};
    const uint8_t bytes[] = {128, 192, 64, 255};
    auto b = makeBuffer(*device, mono8, bytes, 4);
    b->play(false);
    const auto out = render(10);
    // At half the output rate each source sample is heard twice, on both sides. 8-bit samples are
    // centred on 128, so 192 becomes 64 << 8 and 64 its negative. Four samples fill eight frames,
    // and the last two are silent.
    const int16_t expect[] = {0, 0, 64 << 8, 64 << 8, -(64 << 8), -(64 << 8), 127 << 8, 127 << 8, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[2 * i], expect[i]) << i;
        EXPECT_EQ(out[2 * i + 1], expect[i]) << i;
    }
}

TEST(SoundMixer, RefusesUnplayableBuffers) {
    auto device = openManual();
    std::unique_ptr<SoundBuffer> b;
    SoundBufferDesc desc;
    desc.bytes = 400;
    // Each entry has one unusable field: six channels, 32 bits, a rate of zero, a frame size of 3
    // where 4 is needed, and a format tag other than 1.
    const PcmFormat bad[] = {{1, 6, 44100, 0, 12, 16},
                             {1, 2, 44100, 0, 8, 32},
                             {1, 2, 0, 0, 4, 16},
                             {1, 2, 44100, 0, 3, 16},
                             {3, 2, 44100, 0, 4, 16}};
    for (const PcmFormat& f : bad) {
        desc.format = &f;
        EXPECT_EQ(device->createBuffer(desc, b), kSoundBadFormat);
    }
    desc.format = &kStereo16;
    desc.bytes = 0;
    EXPECT_EQ(device->createBuffer(desc, b), kSoundInvalidParam) << "a sound of no bytes gets no buffer";
}

TEST(SoundMixer, LockWrapsPastTheEnd) {
    auto device = openManual();
    std::vector<int16_t> zero(200, 0);
    auto b = makeBuffer(*device, kStereo16, zero.data(), 400);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // 300 + 200 runs 100 bytes past the end, so the lock returns two spans: bytes 300 to 399, then
    // 0 to 99.
    ASSERT_EQ(b->lock(300, 200, &p1, &n1, &p2, &n2, false), kSoundOk);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(n2, 100u);
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 300);
    EXPECT_EQ(b->lock(400, 4, &p1, &n1, &p2, &n2, false), kSoundInvalidParam);

    // Positions must fall on a whole frame inside the buffer.
    std::vector<uint8_t> odd(401, 0);
    // 401 bytes hold 100 whole frames and one spare byte. The last frame starts at 396; 400 is
    // inside the buffer but has no full frame behind it, and the refused call leaves the position
    // alone.
    auto c = makeBuffer(*device, kStereo16, odd.data(), 401);
    EXPECT_EQ(c->setCurrentPosition(396), kSoundOk);
    EXPECT_EQ(c->setCurrentPosition(400), kSoundInvalidParam);
    EXPECT_EQ(position(*c), 396u);
}

TEST(SoundMixer, LostBuffersRefuseUntilRestored) {
    auto device = openManual();
    const auto frames = ramp(100);
    auto b = makeBuffer(*device, kStereo16, frames.data(), 400);
    b->play(true);
    loseSoundBuffers();
    // An exact match, so the playing and looping bits must be gone as well.
    EXPECT_EQ(status(*b), kSoundStatusBufferLost) << "a lost buffer stops";
    EXPECT_EQ(b->play(false), kSoundBufferLost);
    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(b->lock(0, 0, &p, &n, nullptr, nullptr, true), kSoundBufferLost);
    EXPECT_EQ(b->restore(), kSoundOk);
    EXPECT_EQ(b->play(false), kSoundOk);
    EXPECT_EQ(render(1)[0], 0) << "restored memory is silent until refilled";
}

TEST(SoundMixer, NoSoundCardRefusesTheDevice) {
    setSoundBackend(SoundBackend::None);
    std::unique_ptr<SoundDevice> device;
    EXPECT_EQ(SoundDevice::create(device), kSoundNoDriver);
    EXPECT_FALSE(device);
}

TEST(SoundMixer, WavFileSinkWritesTheMix) {
    auto device = openManual();
    const auto frames = ramp(100);
    auto b = makeBuffer(*device, kStereo16, frames.data(), 400);
    b->play(false);
    testsupport::TempFolder dir;
    ASSERT_TRUE(renderSoundToWavFile(dir.file("mix.wav"), 100));
    const std::string wav = testsupport::readFile(dir.file("mix.wav"));
    // 44 bytes of header and 100 frames of 4 bytes. At full volume a single sound passes through
    // the mix unchanged, so the data can be compared byte for byte.
    ASSERT_EQ(wav.size(), 44u + 400u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(std::memcmp(wav.data() + 44, frames.data(), 400), 0);
}

// A real run: SDL's dummy driver pulls the mix on its own thread.
TEST(SoundMixer, RunsThroughTheSdlAudioDevice) {
    // Must be set before the device is created, so that SDL picks the driver that needs no sound
    // card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setSoundBackend(SoundBackend::Audio);
    std::unique_ptr<SoundDevice> device;
    ASSERT_EQ(SoundDevice::create(device), kSoundOk);
    const auto frames = ramp(4410);
    auto b = makeBuffer(*device, kStereo16, frames.data(), uint32_t(frames.size() * 2));
    // The sound lasts a tenth of a second; looping keeps it playing however late the status is
    // read.
    b->play(true);
    // The mix advances on another thread, so the test polls. After five seconds it gives up, and
    // the check below fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixedFrameCount() < 2048 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(mixedFrameCount(), 2048u);
    EXPECT_TRUE(status(*b) & kSoundStatusPlaying);
}
