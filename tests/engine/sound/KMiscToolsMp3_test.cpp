/*
 * Plays generated mp3 files through KMiscTools and checks the result from two sides: the state the
 * media player reports for each file path, and the loudness of frames the tests pull from the
 * mixer. With the manual sound backend playback moves on when a test renders or advances it, so
 * the order of those calls decides where in the track each check falls. The tests cover volume,
 * repetition, replacement of one track by the next, stopping and a file that isn't there.
 */
#include "engine/system/KMiscTools.h"

#include "platform/dsound/SoundDevice.h"
#include "platform/mci/Mci.h"
#include "platform/mci/Mp3Fixture.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Rendering also moves playback on by `frames`, so two calls in a row hear different stretches.
// Samples are widened to int before std::abs, as -32768 has no positive int16_t.
int renderedPeak(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2);
    plat::renderSound(out.data(), frames);
    int p = 0;
    for (int16_t s : out)
        p = std::max(p, std::abs(int(s)));
    return p;
}

} // namespace

TEST(KMiscToolsMp3, PlaysOneTrackAtATimeThroughTheMediaPlayer) {
    plat::setSoundBackend(plat::SoundBackend::Manual);
    testsupport::TempFolder dir;
    const std::string first = dir.file("first.mp3");
    const std::string second = dir.file("second.mp3");
    testsupport::writeFile(first, testsupport::makeMp3(20));
    testsupport::writeFile(second, testsupport::makeMp3(20));

    EXPECT_EQ(KMiscTools::setMp3Volume(50), 0) << "nothing open";
    KMiscTools::playMp3(first.c_str(), 0);
    EXPECT_TRUE(plat::mciDeviceInfo(first.c_str()).playing);
    EXPECT_EQ(plat::mciDeviceInfo(first.c_str()).volume, 0);
    EXPECT_EQ(renderedPeak(4096), 0) << "started silent";

    EXPECT_EQ(KMiscTools::setMp3Volume(80), 0);
    // The media player counts volume to 1000 where setMp3Volume takes percent, so 80 becomes 800.
    EXPECT_EQ(plat::mciDeviceInfo(first.c_str()).volume, 800);
    EXPECT_GT(renderedPeak(4096), 3000);
    // Past the end of the track it repeats.
    plat::advanceSound(44100);
    // By now 4096 + 4096 + 44100 = 52292 frames have gone by, so sound here has to come from a
    // repeat.
    EXPECT_GT(renderedPeak(4096), 3000);
    EXPECT_GE(plat::mciDeviceInfo(first.c_str()).loops, 1u);

    KMiscTools::playMp3(second.c_str(), 100);
    EXPECT_FALSE(plat::mciDeviceInfo(first.c_str()).open) << "the earlier track was unloaded";
    EXPECT_EQ(plat::mciDeviceInfo(second.c_str()).volume, 1000);

    KMiscTools::stopMp3();
    EXPECT_FALSE(plat::mciDeviceInfo(second.c_str()).open);
    EXPECT_EQ(renderedPeak(4096), 0);
    EXPECT_EQ(KMiscTools::setMp3Volume(50), 0);
}

TEST(KMiscToolsMp3, MissingFileIsLoggedAndStaysQuiet) {
    plat::setSoundBackend(plat::SoundBackend::Manual);
    testsupport::TempFolder dir;
    KMiscTools::playMp3(dir.file("absent.mp3").c_str(), 100);
    EXPECT_FALSE(plat::mciDeviceInfo(dir.file("absent.mp3").c_str()).open);
    // Unlike the 0 returned when no track was ever opened or after stopMp3, a failed playMp3
    // leaves later volume calls returning an error.
    EXPECT_NE(KMiscTools::setMp3Volume(50), 0) << "the media player's error comes back";
    KMiscTools::stopMp3();
}
