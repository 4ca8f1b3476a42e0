/*
 * Checks KSound by comparing what the mixer puts out, sample by sample, with what the source file
 * should give at the expected attenuation. Most tests use the manual backend: time passes when a
 * test renders or advances sound, and streams are refilled when it calls pumpStreams, so byte
 * positions can be asserted exactly. Samples are followed through their rotating voices, streams
 * through refills, looping, pausing, suspension and buffer loss. The last tests leave the fixture
 * where they need another backend: none at all, or a real-time one with the pump thread at work.
 */
#include "engine/sound/KSound.h"

#include "engine/sound/SoundFixtures.h"
#include "platform/dsound/SoundDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using soundtest::LogCapture;

namespace {

// Each test runs in its own process, so the sound system starts fresh with
// the backend chosen here.
class KSoundTest : public ::testing::Test {
protected:
    // The backend has to be chosen before anything touches KSound, because the sound system starts
    // with whatever is set at that moment.
    void SetUp() override {
        plat::setSoundBackend(plat::SoundBackend::Manual);
        // Also lets the suite run in one process, where the state carries over.
        KSound::resumeAll();
        // Has to follow resumeAll: while the system is suspended, a change of the global volumes
        // is ignored.
        KSound::setGlobalVolumes(100, 100);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        testsupport::writeFile(m_dir.file(name), bytes);
        return m_dir.file(name);
    }

    // Renders in steps shorter than half a stream buffer and runs the pump
    // after each, as the pump thread does every 20 ms in play.
    static std::vector<int16_t> renderPumped(int frames, int step = 1024) {
        // Output is interleaved stereo whatever the source, so frame i sits at out[2 * i] and
        // out[2 * i + 1].
        std::vector<int16_t> out(size_t(frames) * 2);
        for (int at = 0; at < frames; at += step) {
            // The last step is cut to what remains, so exactly `frames` frames pass and positions
            // stay predictable.
            const int n = std::min(step, frames - at);
            plat::renderSound(out.data() + size_t(at) * 2, n);
            KSound::pumpStreams();
        }
        return out;
    }

    // The position is in bytes within the voice's buffer, not in frames: a 16-bit stereo frame
    // counts 4. For a stream it is the place in the refilled buffer, not in the music.
    static uint32_t position(const KSound& s, int voice = 0) {
        uint32_t p = 0;
        s.getVoice(voice)->getCurrentPosition(&p, nullptr);
        return p;
    }

    // In hundredths of a decibel: 0 is unchanged and -10000 is silence.
    static int32_t voiceVolume(const KSound& s, int voice = 0) {
        int32_t v = 0;
        s.getVoice(voice)->getVolume(&v);
        return v;
    }

    // What the mixer makes of a sample at a voice's attenuation.
    static int16_t scaled(int16_t sample, int32_t attenuation) {
        // The gain is fixed point with 15 fraction bits, so the product is formed in 32 bits and
        // shifted back. Tests compare with equality, so this has to round exactly as the mixer
        // does; with sounds mixed together, each one is scaled before the sum.
        return int16_t((int32_t(sample) * plat::gainFromHundredthsDb(attenuation)) >> 15);
    }

    // As a fixture member it outlives the KSound objects in the test bodies, so their files stay
    // in place as long as they might be read.
    testsupport::TempFolder m_dir;
};

} // namespace

TEST_F(KSoundTest, AttenuationTableFollowsTheVolumeCurve) {
    // Halving the level takes off another 831: 50 gives -831 and 25 gives -1662. The top of the
    // table is -12 rather than 0, and level 100 shares it with 99, which is why the tests below
    // expect -12 at full volume. Levels below zero count as silence.
    const int rows[][2] = {{0, -10000}, {1, -5523}, {10, -2761}, {25, -1662}, {50, -831},
                           {75, -345},  {90, -126}, {99, -12},   {100, -12},  {-3, -10000}};
    for (const auto& r : rows)
        EXPECT_EQ(KSound::attenuationForLevel(r[0]), r[1]) << r[0];

    KSound s;
    ASSERT_TRUE(
        s.loadSample(write("a.wav", soundtest::makeWav(soundtest::tone(100, 2, 440, 8000), 2)).c_str(), 50, false, 1));
    EXPECT_EQ(voiceVolume(s), -831) << "the load volume applies without the global volume";
    s.setVolume(100);
    EXPECT_EQ(voiceVolume(s), -12);
    s.setVolume(0);
    EXPECT_EQ(voiceVolume(s), -10000);
    s.setVolume(100);
    // Reaches a voice that is already loaded, without another setVolume: 100 x 50 / 100 = 50,
    // which the table turns into -831. The second argument is the one that scales samples.
    KSound::setGlobalVolumes(100, 50);
    EXPECT_EQ(voiceVolume(s), -831) << "level = volume x sample volume / 100";
}

TEST_F(KSoundTest, PlaysRotateThroughTheVoices) {
    const auto pcm = soundtest::tone(4000, 2, 440, 8000);
    KSound s;
    ASSERT_TRUE(s.loadSample(write("two.wav", soundtest::makeWav(pcm, 2)).c_str(), 100, false, 2));
    ASSERT_EQ(s.getVoiceCount(), 2);
    EXPECT_TRUE(s.getVoice(1)->sharesMemoryWith(*s.getVoice(0))) << "later voices duplicate the first";

    s.playSample(); // voice 0
    plat::advanceSound(100);
    s.playSample(); // voice 1
    plat::advanceSound(50);
    // Voice 0 has run 100 + 50 frames and voice 1 just the last 50. Starting the second play must
    // not disturb the first.
    EXPECT_EQ(position(s, 0), 150u * 4);
    EXPECT_EQ(position(s, 1), 50u * 4);
    // Both voices sound together.
    std::vector<int16_t> out(2);
    plat::renderSound(out.data(), 1);
    // pcm is interleaved, so the left sample of frame 150 is pcm[300] and that of frame 50 is
    // pcm[100].
    EXPECT_EQ(out[0], scaled(pcm[300], -12) + scaled(pcm[100], -12));

    s.playSample(); // voice 0 again, from its start
    // With two voices the third play comes round to voice 0 and restarts it although it is still
    // sounding. Voice 1 runs on, now at 51 because one frame was rendered above.
    EXPECT_EQ(position(s, 0), 0u);
    EXPECT_EQ(position(s, 1), 51u * 4);
    EXPECT_TRUE(s.isPlaying());
    // The clip is 4000 frames long, so this carries both voices past their end, and isPlaying
    // turns false when neither sounds.
    plat::advanceSound(4000);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(KSoundTest, WavParsingHonoursPadBytesAndChunkLengths) {
    const auto pcm = soundtest::tone(64, 1, 1000, 9000);
    using namespace soundtest;
    const std::string fmt = chunk("fmt ", fmtBody(1, 22050, 16));
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        long frames;
    };
    // A PCM format body is 16 bytes; cutting it to 12 drops the block alignment and the bits per
    // sample, without which the data cannot be read.
    std::string shortFmt = fmtBody(1, 22050, 16).substr(0, 12);
    std::string claimsMore = chunk("data", pcmBytes(pcm));
    // Byte 4 is the low byte of the little-endian length after the four-letter id. 64 mono 16-bit
    // samples are 128 bytes, and this makes the chunk claim 255. The parser has to stop at the end
    // of the file and still give 64 frames.
    claimsMore[4] = char(0xFF); // length far beyond the file
    // The 3-byte LIST body is followed by a pad byte, since RIFF chunks start at even offsets. A
    // parser stepping by the bare length would look for "fmt " one byte too early and miss it.
    const Case cases[] = {
        {"plain", riff(fmt + chunk("data", pcmBytes(pcm))), true, 64},
        {"odd chunk with pad byte first", riff(chunk("LIST", "abc") + fmt + chunk("data", pcmBytes(pcm))), true, 64},
        {"data claiming more than the file", riff(fmt + claimsMore), true, 64},
        {"fmt chunk too short", riff(chunk("fmt ", shortFmt) + chunk("data", pcmBytes(pcm))), false, 0},
        {"no fmt chunk", riff(chunk("data", pcmBytes(pcm))), false, 0},
        {"no data chunk", riff(fmt), false, 0},
        {"not RIFF", "RIFX" + riff(fmt).substr(4), false, 0},
        {"unplayable format", riff(chunk("fmt ", fmtBody(7, 22050, 16)) + chunk("data", pcmBytes(pcm))), false, 0},
    };
    for (const Case& c : cases) {
        KSound s;
        EXPECT_EQ(s.loadSample(write("c.wav", c.bytes).c_str(), 100, false, 1), c.loads) << c.name;
        EXPECT_EQ(s.isLoaded(), c.loads) << c.name;
        if (c.loads) {
            // Mono 16-bit sound takes 2 bytes a frame, so 64 frames need a buffer of 128 bytes.
            EXPECT_EQ(s.getVoice(0)->sizeBytes(), uint32_t(c.frames * 2)) << c.name;
        }
    }
    KSound::WavInfo info;
    const std::string odd = riff(chunk("LIST", "abc") + fmt + chunk("data", pcmBytes(pcm)));
    ASSERT_TRUE(KSound::parseWav(reinterpret_cast<const unsigned char*>(odd.data()), long(odd.size()), info));
    EXPECT_EQ(info.format.samplesPerSec, 22050u);
    EXPECT_EQ(info.format.blockAlign, 2);
    EXPECT_EQ(std::memcmp(info.pcm, pcm.data(), 128), 0);
}

TEST_F(KSoundTest, UnknownExtensionsAndMissingFilesFail) {
    LogCapture log;
    const std::string wav = soundtest::makeWav(soundtest::tone(100, 2, 440, 8000), 2);
    KSound s;
    // The content is a sound WAV file; the name alone gets it refused, as the format is chosen by
    // extension.
    EXPECT_FALSE(s.loadSample(write("tone.mp3", wav).c_str(), 100, false, 1));
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(log.contains("Sound: cannot load sample"));
    EXPECT_FALSE(s.loadSample(m_dir.file("missing.wav").c_str(), 100, false, 1));
    // The opposite case: the extension is accepted and the decoder has to refuse the content.
    EXPECT_FALSE(s.loadStream(write("noise.ogg", "OggS but not really").c_str()));
    EXPECT_EQ(KSound::detectFormat("A.WAV"), 0);
    // The last extension decides, in any letter case: 0 stands for WAV, 1 for Ogg and -1 for
    // neither.
    EXPECT_EQ(KSound::detectFormat("x.wav.Ogg"), 1);
    EXPECT_EQ(KSound::detectFormat("noext"), -1);
}

TEST_F(KSoundTest, OggSampleDecodesWhole) {
    const auto pcm = soundtest::tone(20000, 1, 300, 12000);
    const std::string ogg = soundtest::makeOgg(pcm, 1);
    // Vorbis is lossy, so the output is compared with a separate decode of the same bytes and not
    // with the tone that went in.
    const auto reference = soundtest::decodeOgg(ogg);
    KSound s;
    ASSERT_TRUE(s.loadSample(write("tone.ogg", ogg).c_str(), 100, false, 3));
    EXPECT_EQ(s.getVoice(0)->sizeBytes(), reference.size() * 2);
    s.playSample();
    std::vector<int16_t> out(2000);
    plat::renderSound(out.data(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(out[2 * i], scaled(reference[i], -12)) << i;
}

// A stream that does not loop is heard to its last sample, whether it ends
// in its first half, its second or after many refills; then it stops by
// itself and rewinds.
TEST_F(KSoundTest, StreamPlaysEverySampleThenStops) {
    struct Case {
        double seconds;
        int channels, rate;
    } cases[] = {{1.3, 1, 22050}, {2.0, 2, 44100}, {0.1, 2, 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.channels) + " channels at " +
                     std::to_string(c.rate) + " Hz");
        // 1.3 s at 22050 Hz makes 28665 frames, which the mixer spreads over 57330 output frames;
        // 0.1 s at 44100 Hz makes 4410, less than one half of the stream buffer.
        const int frames = int(c.seconds * c.rate);
        const std::string ogg =
            soundtest::makeOgg(soundtest::tone(frames, c.channels, 220, 10000, c.rate), c.channels, c.rate);
        const auto reference = soundtest::decodeOgg(ogg);
        const int heard = int(reference.size()) / c.channels * (44100 / c.rate); // the mixer repeats slower frames
        KSound s;
        ASSERT_TRUE(s.loadStream(write("music.ogg", ogg).c_str()));
        ASSERT_TRUE(s.isStream());
        ASSERT_TRUE(s.playStream(false));
        EXPECT_TRUE(s.isPlaying());

        // The extra 20000 frames leave room to see the stream stop and to check that no stale
        // buffer content is heard after it.
        const auto out = renderPumped(heard + 20000);
        // Maps an output frame back to its source frame: at 22050 Hz the factor is 2, so output
        // frames 6 and 7 both take source frame 3. A mono source has channel 0 alone, and the min
        // sends it to both sides.
        auto expected = [&](int frame, int channel) {
            const size_t source = size_t(frame / (44100 / c.rate)) * c.channels;
            return scaled(reference[source + size_t(std::min(channel, c.channels - 1))], -12);
        };
        for (int i = 0; i < heard; ++i) {
            ASSERT_EQ(out[2 * i], expected(i, 0)) << i;
            ASSERT_EQ(out[2 * i + 1], expected(i, 1)) << i;
        }
        // This loop counts single samples, not frames, so it starts at 2 * heard and covers both
        // channels.
        for (int i = 2 * heard; i < int(out.size()); ++i)
            ASSERT_EQ(out[i], 0) << "nothing but silence after the end, at " << i / 2;
        EXPECT_FALSE(s.isPlaying()) << "the stream stopped by itself";

        // Stopped means rewound: the next play starts from the beginning.
        ASSERT_TRUE(s.playStream(false));
        const auto again = renderPumped(heard);
        for (int i = 0; i < heard; ++i)
            ASSERT_EQ(again[2 * i], expected(i, 0)) << i;
        // The second render ends right at the last audible frame, where the stream need not have
        // noticed its end yet, so it is stopped by hand.
        s.stopStream();
    }
}

// However short the stream, its loop meets itself without a silent frame:
// longer than the buffer, shorter than it, shorter than one half.
TEST_F(KSoundTest, LoopingStreamPlaysOnAcrossItsEnd) {
    for (const int frames : {30000, 13230, 4410}) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        const std::string ogg = soundtest::makeOgg(soundtest::tone(frames, 2, 330, 10000), 2);
        const auto reference = soundtest::decodeOgg(ogg);
        const size_t length = reference.size() / 2;
        KSound s;
        ASSERT_TRUE(s.loadStream(write("loop.ogg", ogg).c_str()));
        ASSERT_TRUE(s.playStream(true));
        // Three whole passes and 500 frames of a fourth, so the seam is crossed three times.
        const auto out = renderPumped(int(length) * 3 + 500);
        // The modulo makes the frame after the last one equal to the first: with a length of 4410,
        // output frame 4410 must be reference frame 0. A gap or a repeated frame at the seam
        // shifts everything after it and fails here.
        for (size_t i = 0; i < length * 3 + 500; ++i)
            ASSERT_EQ(out[2 * i], scaled(reference[2 * (i % length)], -12)) << i;
        EXPECT_TRUE(s.isPlaying());
        s.stopStream();
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(KSoundTest, SuspendAndResumeKeepTheStreamPosition) {
    const std::string ogg = soundtest::makeOgg(soundtest::tone(60000, 2, 330, 10000), 2);
    const std::string wav = soundtest::makeWav(soundtest::tone(44100, 2, 440, 8000), 2);
    KSound stream, sample;
    ASSERT_TRUE(stream.loadStream(write("s.ogg", ogg).c_str()));
    ASSERT_TRUE(sample.loadSample(write("s.wav", wav).c_str(), 100, false, 1));
    stream.playStream(true);
    sample.playSample();
    renderPumped(5000);
    const uint32_t before = position(stream);

    KSound::suspendAll();
    EXPECT_TRUE(KSound::isSuspended());
    EXPECT_FALSE(stream.isPlaying());
    // The pump keeps running while suspended; it must neither restart the stream nor move its
    // position.
    const auto silent = renderPumped(3000);
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), long(silent.size()));
    EXPECT_EQ(position(stream), before);
    // While suspended the globals cannot change and nothing loads.
    KSound::setGlobalVolumes(10, 10);
    KSound other;
    // The same bytes loaded fine before suspendAll, so the refusal comes from the suspended state.
    EXPECT_FALSE(other.loadSample(write("o.wav", wav).c_str(), 100, false, 1));

    KSound::resumeAll();
    EXPECT_TRUE(stream.isPlaying());
    EXPECT_EQ(position(stream), before);
    EXPECT_FALSE(sample.isPlaying()) << "a one-shot sample does not come back";
    // Had the call with 10 been taken, level 10 would show as -2761 here.
    EXPECT_EQ(voiceVolume(stream), -12) << "global volumes were left alone";
    renderPumped(1000);
    EXPECT_EQ(position(stream), before + 1000 * 4);
}

TEST_F(KSoundTest, PausedStreamIgnoresPlayUntilResumed) {
    const std::string ogg = soundtest::makeOgg(soundtest::tone(60000, 2, 330, 10000), 2);
    KSound s;
    ASSERT_TRUE(s.loadStream(write("p.ogg", ogg).c_str()));
    s.playStream(false);
    renderPumped(3000);
    s.pause(true);
    EXPECT_TRUE(s.isPaused());
    // A play during a pause is refused, and it must not rewind either: the position stays at 3000
    // frames, 12000 bytes.
    EXPECT_FALSE(s.playStream(false));
    EXPECT_EQ(position(s), 3000u * 4);
    s.pause(false);
    // pause(false) starts the sound again by itself, with no further playStream call.
    EXPECT_TRUE(s.isPlaying());
    renderPumped(1000);
    EXPECT_EQ(position(s), 4000u * 4);
}

TEST_F(KSoundTest, PauseAndResumeSampleContinueFromTheLaterVoice) {
    const auto pcm = soundtest::tone(8000, 2, 440, 8000);
    KSound s;
    ASSERT_TRUE(s.loadSample(write("v.wav", soundtest::makeWav(pcm, 2)).c_str(), 100, false, 2));
    s.playSample();
    plat::advanceSound(300);
    s.playSample();
    plat::advanceSound(100);
    // At this point voice 0 has played 300 + 100 = 400 frames and voice 1 has played 100; both
    // places are saved.
    s.pauseSample();
    EXPECT_FALSE(s.isPlaying());
    plat::advanceSound(100);
    // The 100 frames advanced during the pause must not count, or this would read 500.
    EXPECT_EQ(position(s, 0), 400u * 4);
    s.resumeSample();
    EXPECT_FALSE(s.isPaused());
    // The larger of the last two saved places wins, and the voice that next
    // names plays on from there.
    EXPECT_EQ(position(s, 0), 400u * 4);
    // isPlaying does not tell which voice sounds, so voice 0 is asked directly.
    uint32_t status = 0;
    s.getVoice(0)->getStatus(&status);
    EXPECT_TRUE(status & plat::kSoundStatusPlaying);
}

TEST_F(KSoundTest, LostSampleBufferIsReloadedBeforePlaying) {
    LogCapture log;
    const auto pcm = soundtest::tone(4000, 2, 440, 8000);
    KSound s;
    ASSERT_TRUE(s.loadSample(write("l.wav", soundtest::makeWav(pcm, 2)).c_str(), 100, false, 2));
    // Takes the contents of the buffers away behind the object's back; playSample has to notice
    // and reload before it starts the voice.
    plat::loseSoundBuffers();
    s.playSample();
    EXPECT_TRUE(log.contains("Sound: buffer lost, reloading sample before playing"));
    // The loss has to be found before the voice is started, not through a failed Play.
    EXPECT_FALSE(log.contains("Play returned"));
    EXPECT_TRUE(s.isPlaying());
    std::vector<int16_t> out(20);
    plat::renderSound(out.data(), 10);
    // Both arrays are interleaved stereo, so index 10 is the left sample of frame 5 in each.
    EXPECT_EQ(out[10], scaled(pcm[10], -12)) << "the reloaded voice holds the sound again";
}

TEST_F(KSoundTest, LostStreamBufferIsRecreatedOnResume) {
    LogCapture log;
    const std::string ogg = soundtest::makeOgg(soundtest::tone(60000, 2, 330, 10000), 2);
    KSound s;
    ASSERT_TRUE(s.loadStream(write("ls.ogg", ogg).c_str()));
    s.playStream(true);
    renderPumped(2000);
    s.pause(true);
    // The loss falls inside the pause, so it is up to pause(false) to find it and build a new
    // buffer.
    plat::loseSoundBuffers();
    s.pause(false);
    EXPECT_TRUE(log.contains("Sound: buffer lost, re-creating for stream"));
    EXPECT_TRUE(s.isPlaying());
    // The new buffer starts from its beginning; the old position would have been 2000 * 4 = 8000.
    EXPECT_EQ(position(s), 0u);
    renderPumped(20000);
    EXPECT_GT(position(s), 0u);
}

TEST(KSoundNoCard, RunsSilentWithoutASoundCard) {
    // Uses plain TEST because the fixture would select the manual backend in its SetUp.
    plat::setSoundBackend(plat::SoundBackend::None);
    // Has to exist before the first use of KSound, since the messages expected below are written
    // when the sound system starts.
    LogCapture log;
    testsupport::TempFolder dir;
    testsupport::writeFile(dir.file("a.wav"), soundtest::makeWav(soundtest::tone(100, 2, 440, 8000), 2));
    testsupport::writeFile(dir.file("m.ogg"), soundtest::makeOgg(soundtest::tone(20000, 2, 440, 8000), 2));
    KSound s;
    EXPECT_TRUE(KSound::hasNoDevice());
    EXPECT_TRUE(log.contains("Sound: DirectSoundCreate returned 0x"));
    EXPECT_TRUE(log.contains("Sound Card not detected. The game will continue without audio."));
    EXPECT_FALSE(s.loadSample(dir.file("a.wav").c_str(), 100, false, 2));
    // Playing with nothing loaded has to be harmless, as callers go on making these calls on a
    // machine without sound.
    s.playSample();
    EXPECT_FALSE(s.isPlaying());
    KSound m;
    EXPECT_TRUE(m.loadStream(dir.file("m.ogg").c_str())) << "the source opened";
    // For a stream the result of loading and isLoaded can differ: the first speaks for the source,
    // the second for the buffer.
    EXPECT_FALSE(m.isLoaded()) << "but there is no buffer to play it in";
    EXPECT_FALSE(m.playStream(true));
    EXPECT_FALSE(m.isPlaying());
    // No result to check: these have to return normally with no device behind them.
    KSound::suspendAll();
    KSound::resumeAll();
}

TEST_F(KSoundTest, CallbackStreamPlaysWhatTheFunctionGives) {
    // Declared before the KSound, so it is destroyed after it: the stream is given its address as
    // user data. `next` runs on from one refill to the next, so a refill that is lost, repeated or
    // out of order breaks the count.
    struct Counter {
        int16_t next = 0;
        int resets = 0;
    } counter;
    auto fill = [](void* user, void* buffer, long bytes) -> long {
        auto* c = static_cast<Counter*>(user);
        auto* out = static_cast<int16_t*>(buffer);
        // The request is in bytes and the samples are 16 bits, hence half as many. Returning the
        // full amount each time means this source never reports an end.
        for (long i = 0; i < bytes / 2; ++i)
            out[i] = c->next++;
        return bytes;
    };
    auto reset = [](void* user) {
        static_cast<Counter*>(user)->next = 0;
        static_cast<Counter*>(user)->resets++;
    };
    KSound s;
    ASSERT_TRUE(s.loadStreamFromCallback(1, 16, 44100, reset, fill, &counter, 4096));
    ASSERT_TRUE(s.playStream(false));
    // 512 frames of 16-bit mono are 1024 bytes, so a step stays shorter than half of the 4096
    // passed above and the pump gets its turn before the data runs out.
    const auto out = renderPumped(6000, 512);
    for (int i = 0; i < 6000; ++i)
        ASSERT_EQ(out[2 * i], scaled(int16_t(i), -12)) << i;
    s.stopStream();
    EXPECT_EQ(counter.resets, 2) << "each stop rewinds the source, the one before playing included";
}

// A real run: SDL's dummy driver plays in real time and only the pump
// thread refills the stream, until it runs out and stops itself. With no
// stream left the pump sleeps until one starts: a second play after the
// first ended is carried to its end as well.
TEST(KSoundRealRun, PumpThreadCarriesAStreamToItsEnd) {
    // Has to be set before the backend is started, since SDL reads it when it opens its audio
    // driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::setSoundBackend(plat::SoundBackend::Audio);
    testsupport::TempFolder dir;
    // About 0.6 s: four halves of the stream buffer.
    testsupport::writeFile(dir.file("m.ogg"), soundtest::makeOgg(soundtest::tone(26000, 2, 330, 9000), 2));
    KSound s;
    ASSERT_FALSE(KSound::hasNoDevice());
    ASSERT_TRUE(s.loadStream(dir.file("m.ogg").c_str()));
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        ASSERT_TRUE(s.playStream(false));
        // A limit for each play, so that a stream the pump thread fails to finish gives a failed
        // check instead of a hung test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Just waits: no pumpStreams call here, so a finished stream proves that the pump thread
        // did the refilling.
        while (s.isPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(s.isPlaying());
        // The count runs on over both plays, hence the factor `play`. Each play must add at least
        // two halves of the buffer, divided by 4 bytes a frame, so at least one refill has been
        // heard.
        EXPECT_GE(plat::mixedFrameCount(), uint64_t(play * 2 * KSound::kHalfSize / 4));
    }
}
