/*
 * Drives the music command strings end to end: a generated MP3 is written to a temporary folder,
 * opened, played and controlled by text commands, and judged by the PCM that comes out. The manual
 * sound backend lets the tests move time with advanceSound and renderSound, so nothing waits for a
 * clock. An alias exists from a successful open until unload, and the other commands find their
 * device by it. The last test stands apart because it needs a backend with no sound device.
 */
#include "platform/mci/Mci.h"

#include "platform/dsound/SoundDevice.h"
#include "platform/mci/Mp3Fixture.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Widened to int before the absolute value, so that -32768 gives 32768 instead of overflowing 16
// bits.
int peak(const std::vector<int16_t>& pcm) {
    int p = 0;
    for (int16_t s : pcm)
        p = std::max(p, std::abs(int(s)));
    return p;
}

// A frame is two samples, one for each channel, so 4096 frames fill 8192 values.
std::vector<int16_t> render(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    renderSound(out.data(), frames);
    return out;
}

uint32_t send(const std::string& command) {
    return mciSendString(command.c_str());
}

class MciTest : public ::testing::Test {
protected:
    void SetUp() override {
        setSoundBackend(SoundBackend::Manual);
        // 40 frames of 1152 samples: a little over one second.
        testsupport::writeFile(m_dir.file("tune.mp3"), testsupport::makeMp3(40));
        m_path = m_dir.file("tune.mp3");
    }
    testsupport::TempFolder m_dir;
    std::string m_path;
};

} // namespace

TEST_F(MciTest, PlaysLoopsAndSetsTheVolume) {
    // The path doubles as the alias, so the later commands and mciDeviceInfo name the device by
    // its path.
    ASSERT_EQ(send("open " + m_path + " type mp3audio alias " + m_path), kMciOk);
    EXPECT_TRUE(mciDeviceInfo(m_path.c_str()).open);
    EXPECT_EQ(peak(render(4096)), 0) << "silent until played";

    ASSERT_EQ(send("play " + m_path + " repeat from 0"), kMciOk);
    advanceSound(4096);
    const int full = peak(render(4096));
    EXPECT_GT(full, 3000);

    // Past the end of the file the track starts again without stopping.
    advanceSound(44100);
    // The file holds 40 * 1152 = 46080 samples, and the two advances alone make 4096 + 44100 =
    // 48196, which is past the end once.
    EXPECT_GE(mciDeviceInfo(m_path.c_str()).loops, 1u);
    EXPECT_TRUE(mciDeviceInfo(m_path.c_str()).playing);
    EXPECT_GT(peak(render(4096)), 3000);

    ASSERT_EQ(send("setaudio " + m_path + " volume to 500"), kMciOk);
    EXPECT_EQ(mciDeviceInfo(m_path.c_str()).volume, 500);
    // Volume runs to 1000, so 500 should halve the peak; the tolerance is a twentieth of the full
    // level, because this is a different stretch of the tone.
    EXPECT_NEAR(peak(render(4096)), full / 2, full / 20);
    ASSERT_EQ(send("setaudio " + m_path + " volume to 0"), kMciOk);
    EXPECT_EQ(peak(render(4096)), 0);

    ASSERT_EQ(send("stop " + m_path), kMciOk);
    EXPECT_FALSE(mciDeviceInfo(m_path.c_str()).playing);
    ASSERT_EQ(send("unload " + m_path), kMciOk);
    EXPECT_FALSE(mciDeviceInfo(m_path.c_str()).open);
    // Unloading frees the alias, so the same stop command that worked above now finds no device.
    EXPECT_EQ(send("stop " + m_path), kMciDeviceNotOpen);
}

TEST_F(MciTest, AcceptsOnlyTheMusicCommands) {
    ASSERT_EQ(send("open " + m_path + " type mp3audio alias song"), kMciOk);
    struct Case {
        std::string command;
        uint32_t result;
    };
    // The song stays open throughout, so a refusal of a command naming it comes from the wording
    // or the value. Words are case sensitive, play must repeat from 0, and a volume must be a
    // whole number from 0 to 1000.
    const Case cases[] = {
        {"", kMciUnrecognizedCommand},
        {"close song", kMciUnrecognizedCommand},
        {"play song", kMciUnrecognizedCommand},
        {"play song repeat from 10", kMciUnrecognizedCommand},
        {"PLAY song repeat from 0", kMciUnrecognizedCommand},
        {"open " + m_path + " type waveaudio alias other", kMciUnrecognizedCommand},
        {"open " + m_path + " type mp3audio alias song", kMciDeviceAlreadyOpen},
        {"setaudio song volume to 1001", kMciBadInteger},
        {"setaudio song volume to -5", kMciBadInteger},
        {"setaudio song volume to 5x", kMciBadInteger},
        {"setaudio song volume 5", kMciUnrecognizedCommand},
        {"setaudio other volume to 5", kMciDeviceNotOpen},
        {"stop", kMciUnrecognizedCommand},
        {"stop other", kMciDeviceNotOpen},
        {"set song time format ms", kMciUnrecognizedCommand},
        {std::string(1100, 'x'), kMciCommandTooLong},
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(c.command), c.result) << c.command;
    EXPECT_EQ(mciSendString(nullptr), kMciUnrecognizedCommand);
    EXPECT_EQ(send("unload song"), kMciOk);
}

TEST_F(MciTest, PathsAreOnlyFileNames) {
    // Text that a shell or a command parser would act on is just a file
    // name that does not exist.
    const std::string odd = m_dir.file("x; rm -rf $HOME `id` | true");
    EXPECT_EQ(send("open " + odd + " type mp3audio alias a"), kMciFileNotFound);
    testsupport::writeFile(m_dir.file("notes.mp3"), "these are not sound frames at all");
    // This file exists, so the error must come from its contents, and the failed open leaves no
    // alias behind.
    EXPECT_EQ(send("open " + m_dir.file("notes.mp3") + " type mp3audio alias b"), kMciInvalidFile);
    EXPECT_FALSE(mciDeviceInfo("b").open);
    // A path with spaces and the alias keywords in it still opens.
    const std::string spaced = m_dir.file("my type mp3audio alias tune.mp3");
    testsupport::writeFile(spaced, testsupport::makeMp3(4));
    // The separator text occurs three times in this command: inside the path, between path and
    // alias, and inside the alias. Cutting at the first or the last one would give a wrong path.
    EXPECT_EQ(send("open " + spaced + " type mp3audio alias " + spaced), kMciOk);
    EXPECT_EQ(send("unload " + spaced), kMciOk);
}

TEST_F(MciTest, AListenerHearsEveryCommandWithItsResult) {
    std::vector<std::pair<std::string, uint32_t>> heard;
    // The callback is a plain function pointer, so the lambda captures nothing and reaches the
    // vector through the user pointer.
    setMciCommandListener(
        [](const char* command, uint32_t result, void* user) {
            static_cast<std::vector<std::pair<std::string, uint32_t>>*>(user)->emplace_back(command, result);
        },
        &heard);
    send("open " + m_path + " type mp3audio alias t");
    send("setaudio t volume to 2000");
    send("unload t");
    // Removed before the vector goes out of scope; the unload sent next must not be recorded.
    setMciCommandListener(nullptr, nullptr);
    send("unload t");
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"open " + m_path + " type mp3audio alias t", kMciOk},
        {"setaudio t volume to 2000", kMciBadInteger},
        {"unload t", kMciOk},
    };
    EXPECT_EQ(heard, expected);
}

// Does not use the fixture, whose SetUp would select the manual backend.
TEST(MciNoSoundCard, OpenFailsQuietly) {
    setSoundBackend(SoundBackend::None);
    testsupport::TempFolder dir;
    testsupport::writeFile(dir.file("t.mp3"), testsupport::makeMp3(4));
    EXPECT_EQ(send("open " + dir.file("t.mp3") + " type mp3audio alias t"), kMciNoSoundDevice);
    EXPECT_EQ(send("play t repeat from 0"), kMciDeviceNotOpen);
}
