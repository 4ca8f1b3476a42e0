/*
 * Drives the music manager through streams and an MP3 track and checks volumes, fades, stream ids
 * and warnings. Fades move through Update, so a fade speed is in volume points per call and the
 * tests count calls instead of waiting. Streams are observed through their sound instance, the
 * track through the volumes the host records and the state of the MCI device. Host fields such as
 * muted, active and shuttingDown set the surroundings and must be changed before the call they
 * should affect.
 */
#include "framework/sound/MusicManager.h"

#include "framework/sound/SoundTestHost.h"
#include "platform/mci/Mci.h"
#include "platform/mci/Mp3Fixture.h"

#include <cmath>

using Quill::MusicManager;
using soundtest::LogCapture;

namespace {

class MusicManagerTest : public soundtest::SoundFrameworkTest {
protected:
    std::wstring ogg(const std::string& name, int frames = 60000) {
        return file(name, soundtest::makeOgg(soundtest::tone(frames, 2, 330, 9000), 2));
    }
    // Loads and starts a stream at full record volume 25, without a fade.
    void startStream(int id, const std::string& name) {
        // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(music.LoadStream(id, ogg(name)));
        music.PlayStream(id, true, 0.0f);
        ASSERT_TRUE(music.IsStreamPlaying(id));
    }
    // Takes one reading after each Update, so the first element is the volume after one step. The
    // stream must stay loaded throughout, because the instance is used without a null check.
    std::vector<int> volumesOverUpdates(int id, int updates) {
        std::vector<int> v;
        for (int i = 0; i < updates; ++i) {
            music.Update();
            v.push_back(music.GetSoundInstance(id)->getVolume());
        }
        return v;
    }

    // As a member of the derived class, it is built after the base fixture's state and destroyed
    // before it.
    MusicManager music;
};

// Turns volume fractions into whole percents. Rounding matters: 0.29 * 100 comes out slightly
// below 29, and a plain cast would make it 28.
std::vector<int> percents(const std::vector<double>& fractions) {
    std::vector<int> out;
    for (double f : fractions)
        out.push_back(int(std::lround(f * 100)));
    return out;
}

} // namespace

// Speed 5 raises the volume from 0 by 5 per update. The fifth update arrives at 25 without ending
// the fade; the sixth, whose step would pass 25, ends it and leaves the volume there.
TEST_F(MusicManagerTest, StreamFadesInToItsVolume) {
    ASSERT_TRUE(music.LoadStream(3, ogg("a.ogg")));
    EXPECT_EQ(music.GetCurrentStreamVolume(3), 25);
    music.PlayStream(3, true, 5.0f);
    EXPECT_TRUE(music.IsStreamPlaying(3));
    EXPECT_EQ(music.GetSoundInstance(3)->getVolume(), 0);
    EXPECT_EQ(volumesOverUpdates(3, 5), (std::vector<int>{5, 10, 15, 20, 25}));
    EXPECT_TRUE(music.HasFade(3)) << "at 25 the fade is not over yet";
    music.Update();
    EXPECT_FALSE(music.HasFade(3));
    EXPECT_EQ(music.GetSoundInstance(3)->getVolume(), 25);
    EXPECT_TRUE(music.IsStreamPlaying(3));
}

TEST_F(MusicManagerTest, StreamFadesOutAndStops) {
    startStream(4, "b.ogg");
    music.FadeOutStream(4, 10.0f);
    // 25 falls to 15, to 5 and then to -5, which is held at 0. Passing below zero ends the fade
    // and stops the stream in the same update.
    EXPECT_EQ(volumesOverUpdates(4, 3), (std::vector<int>{15, 5, 0}));
    EXPECT_FALSE(music.HasFade(4));
    EXPECT_FALSE(music.IsStreamPlaying(4));

    LogCapture log;
    music.FadeOutStream(4, 10.0f);
    EXPECT_TRUE(log.contains("Quill::MusicManager::FadeOutStream: WARNING : Trying to fade out a not playing stream."));
    EXPECT_FALSE(music.HasFade(4));
}

// Update stops going through the fades once one of them finishes, so a later one misses that step.
// Stream 1 falls from 25 by 30 and is done at once; stream 2 stays at 25 and reaches 15 one call
// later.
TEST_F(MusicManagerTest, OnlyOneFadeFinishesPerUpdate) {
    startStream(1, "one.ogg");
    startStream(2, "two.ogg");
    music.FadeOutStream(1, 30.0f);
    music.FadeOutStream(2, 10.0f);
    music.Update(); // stream 1 finishes; stream 2 waits
    EXPECT_FALSE(music.HasFade(1));
    EXPECT_EQ(music.GetCurrentStreamVolume(2), 25);
    music.Update();
    EXPECT_EQ(music.GetCurrentStreamVolume(2), 15);
}

TEST_F(MusicManagerTest, PlayStreamSpeeds) {
    LogCapture log;
    ASSERT_TRUE(music.LoadStream(7, ogg("c.ogg")));
    music.SetStreamVolume(7, 60);
    // A negative speed is refused before anything starts, so the stream does not play at all.
    music.PlayStream(7, false, -1.0f);
    EXPECT_TRUE(log.contains("Quill::MusicManager::PlayStream: WARNING : Invalid fade speed (must be > 0)."));
    EXPECT_FALSE(music.IsStreamPlaying(7));
    music.PlayStream(7, 0, 0.0, true); // no loop, no fade
    EXPECT_TRUE(music.IsStreamPlaying(7));
    EXPECT_FALSE(music.HasFade(7));
    // Speed 0 skips the fade, so the 60 set before playing applies from the start.
    EXPECT_EQ(music.GetSoundInstance(7)->getVolume(), 60);
}

TEST_F(MusicManagerTest, FreeIdsReservationsAndSharedPaths) {
    // Ids are handed out from 255 downwards. A reserved id is passed over even though nothing is
    // loaded on it.
    EXPECT_EQ(music.GetFreeStreamId(), 255);
    music.ReserveStreamId(255);
    EXPECT_EQ(music.GetFreeStreamId(), 254);
    const std::wstring path = ogg("shared.ogg", 20000);
    const int id = music.AutoLoadStream(path, false);
    EXPECT_EQ(id, 254);
    EXPECT_EQ(music.AutoLoadStream(path, false), 254) << "already loaded";
    // Forcing loads the same path a second time under a new id: 255 is reserved and 254 in use,
    // which leaves 253.
    EXPECT_EQ(music.AutoLoadStream(path, true), 253) << "forced";
    music.ReleaseStreamId(255);
    EXPECT_EQ(music.GetFreeStreamId(), 255);
    EXPECT_EQ(music.AutoLoadStream(file("bad.ogg", "not ogg"), false), -1);

    // With all 256 ids reserved, the load below fails for want of an id and not because of its
    // file.
    for (int i = 0; i < 256; ++i)
        music.ReserveStreamId(i);
    LogCapture log;
    EXPECT_EQ(music.GetFreeStreamId(), -1);
    EXPECT_EQ(music.AutoLoadStream(ogg("more.ogg", 20000), false), -1);
    EXPECT_TRUE(log.contains("Quill::MusicManager::AutoLoadStream: WARNING : No valid stream ID left."));
}

// StopStream leaves a pending fade in place, and for stream 5 that fade alone makes
// IsStreamPlaying answer true. Stream 0 is treated differently and answers false. No Update runs
// in between, so neither fade has taken a step.
TEST_F(MusicManagerTest, PendingFadeCountsAsPlayingExceptForStreamZero) {
    startStream(0, "zero.ogg");
    startStream(5, "five.ogg");
    music.FadeOutStream(0, 1.0f);
    music.FadeOutStream(5, 1.0f);
    music.StopStream(0);
    music.StopStream(5);
    EXPECT_FALSE(music.IsStreamPlaying(0));
    EXPECT_TRUE(music.IsStreamPlaying(5));
}

TEST_F(MusicManagerTest, UnloadingAStreamDropsItsFade) {
    startStream(9, "u.ogg");
    music.FadeOutStream(9, 1.0f);
    music.UnloadStream(9);
    EXPECT_FALSE(music.HasFade(9));
    EXPECT_EQ(music.GetSoundInstance(9), nullptr);
    // A fade still listed after the unload would make this update reach for a sound that is gone.
    music.Update();
    ASSERT_TRUE(music.LoadStream(9, ogg("u2.ogg")));
    music.PlayStream(9, true, 2.0f);
    // Loading onto an id in use replaces its sound, so the fade begun on the old one has to go
    // too. The closing Update runs with the new sound in place.
    ASSERT_TRUE(music.LoadStream(9, ogg("u3.ogg"))); // reload during a fade
    EXPECT_FALSE(music.HasFade(9));
    music.Update();
}

TEST_F(MusicManagerTest, StreamsLoadWhileSuspended) {
    host.active = false;
    KSound::suspendAll();
    EXPECT_TRUE(music.LoadStream(2, ogg("s.ogg")));
    EXPECT_TRUE(KSound::isSuspended());
}

TEST_F(MusicManagerTest, Mp3TrackFadesInToTheProfileVolume) {
    host.profileMusicVolume = 40;
    const std::wstring path = file("theme.mp3", testsupport::makeMp3(20));
    // Copied character by character, which is right for plain ASCII paths; the MCI query takes
    // narrow text.
    const std::string narrow(path.begin(), path.end());
    music.PlayMusicFile(path, 5.0f);
    EXPECT_TRUE(music.IsMediaPlayerActive());
    EXPECT_TRUE(plat::mciDeviceInfo(narrow.c_str()).playing);
    EXPECT_EQ(plat::mciDeviceInfo(narrow.c_str()).volume, 0);
    EXPECT_EQ(music.GetMusicVolume(), 40) << "the target while fading";

    host.muted = true;
    // The muted update records no volume and does not advance the fade, so the sequence below
    // still begins at 5.
    music.Update();
    EXPECT_TRUE(host.playerVolumes.empty()) << "the fade waits while muted";
    host.muted = false;
    // Ten updates give nine volumes: eight steps from 5 to 40, one that repeats 40 while ending
    // the fade, and a last update with nothing left to do.
    for (int i = 0; i < 10; ++i)
        music.Update();
    // The step that reaches the target ends the fade, applying it once more.
    EXPECT_EQ(percents(host.playerVolumes), (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 40}));
    EXPECT_EQ(music.GetMusicVolume(), 25) << "after the fade, the global music volume";
}

TEST_F(MusicManagerTest, FadeOutAllWalksTheMusicDownAndStopsTheTrack) {
    const std::wstring path = file("theme.mp3", testsupport::makeMp3(20));
    const std::string narrow(path.begin(), path.end());
    startStream(6, "bg.ogg");
    // At speed 100 the fade-in is over after one update, so the track stands at 25 when the
    // fade-out begins.
    music.PlayMusicFile(path, 100.0f);
    music.Update();
    host.playerVolumes.clear();

    music.FadeOutAllStreams(1, 1.0);
    EXPECT_TRUE(music.HasFade(6));
    EXPECT_EQ(music.GetMusicVolume(), 0);
    // 26 steps of 1 down from 25: the first gives 24 and the last -1, with the track still open.
    // The update after these sets 0 and closes it.
    for (int i = 0; i < 26; ++i)
        music.Update();
    ASSERT_EQ(host.playerVolumes.size(), 26u);
    EXPECT_EQ(percents(host.playerVolumes).front(), 24);
    EXPECT_EQ(percents(host.playerVolumes).back(), -1) << "the last step passes the target";
    EXPECT_TRUE(music.IsMediaPlayerActive());
    music.Update();
    EXPECT_FALSE(music.IsMediaPlayerActive());
    EXPECT_EQ(percents(host.playerVolumes).back(), 0);
    EXPECT_FALSE(plat::mciDeviceInfo(narrow.c_str()).open);
    EXPECT_FALSE(music.IsStreamPlaying(6)) << "the stream faded out too";
}

TEST_F(MusicManagerTest, NoMusicStartsDuringShutdown) {
    host.shuttingDown = true;
    const std::wstring path = file("late.mp3", testsupport::makeMp3(4));
    // With the shutdown flag set beforehand, the call returns without opening a device.
    music.PlayMusicFile(path, 5.0f);
    EXPECT_FALSE(music.IsMediaPlayerActive());
    const std::string narrow(path.begin(), path.end());
    EXPECT_FALSE(plat::mciDeviceInfo(narrow.c_str()).open);
}

// Stream ids run from 0 to 255. An id past either end must give a warning naming the method and a
// neutral result: 0, false or a null pointer.
TEST_F(MusicManagerTest, BadIdsWarn) {
    LogCapture log;
    music.SetStreamVolume(256, 5);
    music.IncStreamVolume(-1, 5);
    EXPECT_EQ(music.GetCurrentStreamVolume(300), 0);
    music.StopStream(256);
    music.PauseStream(256, true);
    EXPECT_FALSE(music.IsStreamPlaying(-2));
    music.FadeOutStream(999, 1.0f);
    music.PlayStream(256, true, 1.0f);
    EXPECT_EQ(music.GetSoundInstance(256), nullptr);
    EXPECT_FALSE(music.LoadStream(256, L"x.ogg"));
    for (const char* op : {"SetStreamVolume", "IncStreamVolume", "GetCurrentStreamVolume", "StopStream", "PauseStream",
                           "IsStreamPlaying", "FadeOutStream", "PlayStream", "GetSoundInstance", "LoadStream"})
        EXPECT_TRUE(log.contains(std::string("Quill::MusicManager::") + op + ": WARNING : Invalid stream ID.")) << op;
    // Id 10 is in range but has no stream, which has a warning of its own.
    music.StopStream(10);
    EXPECT_TRUE(log.contains("Quill::MusicManager::StopStream: WARNING : No sound instance for specified stream ID."));
    EXPECT_EQ(music.GetSoundInstance(10), nullptr);
}
