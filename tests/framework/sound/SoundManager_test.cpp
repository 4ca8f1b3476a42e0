/*
 * Exercises the sample manager on a simulated clock and mixer: ids, volumes, delayed and chained
 * plays, loops, muting and warnings. A sample is loaded under an id and played, and a later Update
 * releases it once its plays have ended, unless it is kept, paused or looping. Tests move time
 * with tick, so delays, gaps and fade speeds are counted in updates. A sound pointer taken from
 * the manager must not be used after its id is released or loaded again.
 */
#include "framework/sound/SoundManager.h"

#include "framework/sound/SoundTestHost.h"

#include <functional>

using Quill::SoundManager;
using soundtest::LogCapture;

namespace {

// 441 frames in a 10 ms tick mean 44100 frames a second. The wave files advance at half that rate:
// 2205 of their frames last 10 updates, about 220 per update.
constexpr int kFramesPerUpdate = 441;

class SoundManagerTest : public soundtest::SoundFrameworkTest {
protected:
    // One 10 ms tick of the application: the mixer plays on, then the update.
    void tick() {
        // 10000 microseconds are the 10 ms. Clock and mixer move before Update, so a play begun by
        // this Update still stands at position 0 when startedNow looks.
        plat::advanceVirtualClock(10000);
        plat::advanceSound(kFramesPerUpdate);
        manager.Update();
    }

    // True when a voice of the id's sample was started since the last tick.
    bool startedNow(int id) {
        // The sound is null when nothing is loaded on the id; the loop condition then makes the
        // answer false.
        KSound* s = manager.GetSampleSound(id);
        for (int v = 0; s && v < s->getVoiceCount(); ++v) {
            // The position starts at 1, so one that was not filled in does not pass for a fresh
            // start.
            uint32_t status = 0, pos = 1;
            s->getVoice(v)->getStatus(&status);
            s->getVoice(v)->getCurrentPosition(&pos, nullptr);
            // A playing voice at position 0 was started after the mixer last moved. The status is
            // needed as well, because a stopped voice can also stand at 0.
            if ((status & plat::kSoundStatusPlaying) && pos == 0)
                return true;
        }
        return false;
    }

    SoundManager manager;
};

} // namespace

TEST_F(SoundManagerTest, IdsAreHandedOutFromTheTopAndPathsAreShared) {
    // Ids run from 0 to 1023, and the highest free one is handed out first.
    EXPECT_EQ(manager.GetFreeSampleId(), 1023);
    const std::wstring click = wav("click.wav", 1000);
    EXPECT_EQ(manager.AutoLoadSample(click, 70), 1023);
    EXPECT_EQ(manager.GetFreeSampleId(), 1022);
    EXPECT_EQ(manager.AutoLoadSample(click, 10), 1023) << "the same path is not loaded twice";
    // The second AutoLoadSample returned the existing id and left its volume at 70, not 10.
    EXPECT_EQ(manager.GetInitialSampleVolume(1023), 70);
    EXPECT_EQ(manager.AutoLoadSample(wav("bell.wav", 1000), 30), 1022);

    // Without an extension, ".ogg" and then ".wav" are tried; the record
    // keeps the path as given.
    const std::wstring bare = click.substr(0, click.size() - 4);
    // An explicit id loads the sound again although 1023 already holds it; sharing by path is what
    // AutoLoadSample does.
    EXPECT_TRUE(manager.LoadSample(5, bare, 150));
    EXPECT_EQ(manager.GetSamplePath(5), bare);
    EXPECT_EQ(manager.GetCurrentSampleVolume(5), 100) << "volumes are clamped";

    EXPECT_FALSE(manager.LoadSample(6, file("bad.wav", "not a wave"), 50));
    EXPECT_EQ(manager.GetSampleSound(6), nullptr) << "a failed load leaves the id free";
    EXPECT_EQ(manager.AutoLoadSample(file("bad2.wav", "nope"), 50), -1);

    manager.ReleaseSample(1023);
    EXPECT_TRUE(manager.GetSamplePath(1023).empty());
    // The released id is first in line again; without the release the next would be 1021, as 1022
    // is taken.
    EXPECT_EQ(manager.GetFreeSampleId(), 1023);
}

TEST_F(SoundManagerTest, LoadingWorksWhileSuspendedAndSuspendsAgainInTheBackground) {
    host.active = false;
    KSound::suspendAll();
    EXPECT_TRUE(manager.LoadSample(3, wav("a.wav", 1000), 50));
    EXPECT_TRUE(KSound::isSuspended());
}

TEST_F(SoundManagerTest, FinishedPlaysReleaseTheirIds) {
    const int id = manager.AutoLoadSample(wav("short.wav", 2000), 100);
    manager.PlaySample(id);
    EXPECT_EQ(manager.GetCurrentSampleVolume(id), 50) << "plain plays use the local sound volume";
    // Update runs without the mixer moving, so the play has not advanced and nothing may be
    // released.
    manager.Update();
    EXPECT_NE(manager.GetSampleSound(id), nullptr) << "still playing";

    manager.PauseSample(id);
    // 2000 frames last just over 9 updates, so in 30 ticks a running play would have ended; the
    // pause is what holds the sample.
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_NE(manager.GetSampleSound(id), nullptr) << "a paused sample stays loaded";
    // Once resumed, the play runs out within the next 30 ticks, and Update gives up sound, path
    // and id together.
    manager.ResumeSample(id);
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_EQ(manager.GetSampleSound(id), nullptr);
    EXPECT_TRUE(manager.GetSamplePath(id).empty());
    EXPECT_EQ(manager.GetFreeSampleId(), id);
}

// A sample its owner keeps stays loaded after its plays end, to be stopped
// and played again, until released; then its id is free for another.
TEST_F(SoundManagerTest, KeptSamplesOutliveTheirPlaysUntilReleased) {
    const int id = manager.GetFreeSampleId();
    ASSERT_TRUE(manager.LoadSample(id, wav("hum.wav", 2000), 100));
    // Exempts the sample from the release that follows a finished play. The exemption belongs to
    // this load: ReleaseSample ends it, and the reload at the end of the test is not kept.
    manager.KeepSample(id);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LogCapture log;
        manager.PlaySample(id);
        for (int i = 0; i < 30; ++i)
            tick();
        // Stopping a sample that had been released would log a missing sound instance, so the
        // empty log backs up the pointer check.
        manager.StopSample(id);
        EXPECT_NE(manager.GetSampleSound(id), nullptr) << "played out and still loaded";
        EXPECT_FALSE(log.contains("No sound instance"));
    }
    manager.ReleaseSample(id);
    EXPECT_EQ(manager.GetSampleSound(id), nullptr);
    EXPECT_EQ(manager.GetFreeSampleId(), id);
    // The id loaded afresh is released after its play as any other.
    ASSERT_TRUE(manager.LoadSample(id, wav("hum.wav", 2000), 100));
    manager.PlaySample(id);
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_EQ(manager.GetSampleSound(id), nullptr);
}

TEST_F(SoundManagerTest, VolumesFollowTheKindOfPlay) {
    const int fixed = manager.AutoLoadSample(wav("f.wav", 40000), 100);
    // A volume given with the first play becomes fixed: neither the later play at 80 nor
    // SetSampleVolume moves it from 30.
    manager.PlaySample(fixed, 30);
    manager.PlaySample(fixed, 80);
    EXPECT_EQ(manager.GetCurrentSampleVolume(fixed), 30);
    manager.SetSampleVolume(fixed, 70);
    EXPECT_EQ(manager.GetCurrentSampleVolume(fixed), 30) << "a fixed volume does not change";
    // The voice is checked as well, since the level reaches it converted to an attenuation.
    EXPECT_EQ(voiceVolume(manager.GetSampleSound(fixed)), KSound::attenuationForLevel(30));

    const int voice = manager.AutoLoadSample(wav("v.wav", 40000), 100);
    const int effect = manager.AutoLoadSample(wav("e.wav", 40000), 100);
    Quill::MusicSoundBase::SetVoiceVolume(40);
    manager.PlayVoiceSample(voice);
    EXPECT_EQ(manager.GetCurrentSampleVolume(voice), 40);
    // The first value goes to ordinary samples, the second to those played as voice. The effect
    // takes its 80 although it has not been played.
    manager.SetAllSampleVolumes(80, 20);
    EXPECT_EQ(manager.GetCurrentSampleVolume(voice), 20);
    EXPECT_EQ(manager.GetCurrentSampleVolume(effect), 80);
    // Sums are held within 0 to 100: 80 + 50 stops at 100, and 100 - 130 at 0, which the voice
    // carries as -10000.
    manager.IncSampleVolume(effect, 50);
    EXPECT_EQ(manager.GetCurrentSampleVolume(effect), 100);
    manager.IncSampleVolume(effect, -130);
    EXPECT_EQ(manager.GetCurrentSampleVolume(effect), 0);
    EXPECT_EQ(voiceVolume(manager.GetSampleSound(effect)), -10000);
}

TEST_F(SoundManagerTest, ThrottledPlaysKeepTheirGap) {
    // 200000 frames last about 900 updates, so the play does not end and the sample is not
    // released during the test.
    const int id = manager.AutoLoadSample(wav("t.wav", 200000), 100);
    std::vector<int> played;
    for (int u = 1; u <= 15; ++u) {
        tick();
        manager.PlaySampleThrottled(id, 10);
        if (startedNow(id))
            played.push_back(u);
    }
    // The play at update 1 with a gap of 10 blocks updates 2 to 11; the next one gets through at
    // 12.
    EXPECT_EQ(played, (std::vector<int>{1, 12}));
}

TEST_F(SoundManagerTest, DelayedPlaysCountUpdates) {
    LogCapture log;
    const int soon = manager.AutoLoadSample(wav("soon.wav", 200000), 100);
    const int later = manager.AutoLoadSample(wav("later.wav", 200000), 100);
    // A delay of 0 still waits for the next Update and a delay of 3 lets three updates pass, so
    // the starts fall on updates 1 and 4.
    manager.PlaySampleDelayed(soon, 0);
    manager.PlaySampleDelayed(later, 3);
    // The bad id is reported when its delay runs out, so the warning names Update and not this
    // method.
    manager.PlaySampleDelayed(4000, 0);
    std::vector<int> soonAt, laterAt;
    for (int u = 1; u <= 6; ++u) {
        tick();
        if (startedNow(soon))
            soonAt.push_back(u);
        if (startedNow(later))
            laterAt.push_back(u);
    }
    EXPECT_EQ(soonAt, std::vector<int>{1});
    EXPECT_EQ(laterAt, std::vector<int>{4});
    EXPECT_TRUE(log.contains("Quill::SoundManager::Update: WARNING : Invalid sample ID."));
}

TEST_F(SoundManagerTest, ChainedPlayFollowsTheFirstEvenWithoutDelay) {
    const int first = manager.AutoLoadSample(wav("first.wav", 2205), 100); // 10 updates long
    const int second = manager.AutoLoadSample(wav("second.wav", 200000), 100);
    const int third = manager.AutoLoadSample(wav("third.wav", 200000), 100);
    manager.PlaySamplesChained(first, second, 0);
    EXPECT_TRUE(manager.IsSamplePlaying(first));
    int secondAt = 0;
    // Ends at the first update that finds the second sample playing; secondAt stays 0 if that does
    // not happen within 20.
    for (int u = 1; u <= 20 && !secondAt; ++u) {
        tick();
        if (manager.IsSamplePlaying(second))
            secondAt = u;
    }
    // The first play takes 10 updates, and up to two more may pass before its end is noticed and
    // the second sample starts.
    EXPECT_GE(secondAt, 10);
    EXPECT_LE(secondAt, 12);
    EXPECT_FALSE(manager.IsSamplePlaying(first));

    // Releasing the first sample while the chain waits: the chain goes on
    // after its delay and never touches the released sound.
    manager.PlaySamplesChained(second, third, 2);
    manager.ReleaseSample(second);
    // With a delay of 2, nothing starts on the first tick and the third sample starts on the
    // second.
    tick();
    EXPECT_FALSE(manager.IsSamplePlaying(third));
    tick();
    EXPECT_TRUE(manager.IsSamplePlaying(third));
}

TEST_F(SoundManagerTest, LoopingSamplesFadeInRestartAndFadeOut) {
    // 2205 frames play for 10 updates, far fewer than the ticks below, so the loop has to restart
    // the sample several times and must not let it be released in between.
    const int id = manager.AutoLoadSample(wav("loop.wav", 2205), 100);
    manager.LoopSample(id, 2.0f);
    KSound* sound = manager.GetSampleSound(id);
    EXPECT_EQ(voiceVolume(sound), KSound::attenuationForLevel(0)) << "a fade starts from silence";
    // Speed 2 gives a volume of 2 x u, so update 25 arrives at 50, and one more tick ends the
    // fade.
    for (int u = 1; u <= 25; ++u) {
        tick();
        ASSERT_EQ(sound->getVolume(), 2 * u) << u;
    }
    tick();
    EXPECT_EQ(sound->getVolume(), 50) << "the fade ended at the local sound volume";
    EXPECT_TRUE(manager.IsLooping(id));

    // Longer than the sample: the update restarts it whenever it stops.
    for (int u = 0; u < 40; ++u) {
        tick();
        ASSERT_TRUE(sound->isPlaying()) << u;
    }

    // From 50 at 25 per update the volume goes to 25 and then 0; the third step would be -25, and
    // that ends the loop.
    manager.FadeOutLoopingSample(id, 25.0f);
    tick();
    EXPECT_EQ(sound->getVolume(), 25);
    tick();
    EXPECT_EQ(sound->getVolume(), 0);
    EXPECT_TRUE(manager.IsLooping(id)) << "the fade ends once it passes below zero";
    tick();
    EXPECT_FALSE(manager.IsLooping(id));

    LogCapture log;
    manager.FadeOutLoopingSample(id, 5.0f);
    EXPECT_TRUE(
        log.contains("Quill::SoundManager::FadeOutLoopingSample: WARNING : Trying to fade out a not looping sample."));
    // A negative speed is refused, whereas 0 is allowed and starts the loop without a fade, as the
    // next test uses it.
    manager.LoopSample(id, -1.0f);
    EXPECT_TRUE(log.contains("Quill::SoundManager::LoopSample: WARNING : Fade out speed is < 0."));
}

TEST_F(SoundManagerTest, MuteCountsNestAndNeverGoBelowZero) {
    const int a = manager.AutoLoadSample(wav("a.wav", 200000), 100);
    const int b = manager.AutoLoadSample(wav("b.wav", 200000), 100);
    // With speed 0 both loops start at the local sound volume of 50, which is the value unmuting
    // must bring back.
    manager.LoopSample(a, 0.0f);
    manager.LoopSample(b, 0.0f);
    KSound* sa = manager.GetSampleSound(a);
    KSound* sb = manager.GetSampleSound(b);
    // Mutes are counted: two mutes and one unmute leave the count at 1, so both loops stay silent
    // until the second unmute.
    manager.MuteLoopingSamples(true);
    manager.MuteLoopingSamples(true);
    manager.MuteLoopingSamples(false);
    EXPECT_EQ(sa->getVolume(), 0);
    EXPECT_EQ(sb->getVolume(), 0);
    manager.MuteLoopingSamples(false);
    EXPECT_EQ(sa->getVolume(), 50);
    // Set on the sound itself, past the manager, so that a volume restored by the extra unmute can
    // be told from one left alone.
    sa->setVolume(7);
    manager.MuteLoopingSamples(false);
    EXPECT_EQ(manager.GetMuteCount(), 0);
    EXPECT_EQ(sa->getVolume(), 50) << "unmuting at zero restores again";
}

TEST_F(SoundManagerTest, ReleasedOrReloadedLoopsLeaveNoEntryBehind) {
    const int id = manager.AutoLoadSample(wav("r.wav", 2205), 100);
    manager.LoopSample(id, 1.0f);
    manager.ReleaseSample(id);
    EXPECT_FALSE(manager.IsLooping(id));
    manager.LoopSample(id, 0.0f); // no sound: warns, adds nothing
    EXPECT_FALSE(manager.IsLooping(id));
    EXPECT_TRUE(manager.LoadSample(id, wav("r2.wav", 2205), 100));
    manager.LoopSample(id, 0.0f);
    // Loading onto an id in use drops the loop begun on the old sound; an entry left behind would
    // have Update act on the new one.
    EXPECT_TRUE(manager.LoadSample(id, wav("r3.wav", 2205), 100));
    EXPECT_FALSE(manager.IsLooping(id));
    // Twenty updates, twice the length of the sample, give a leftover entry time to show itself.
    for (int u = 0; u < 20; ++u)
        tick();
}

TEST_F(SoundManagerTest, GlobalVolumesRefuseOutOfRangeValues) {
    LogCapture log;
    // The setter stores the value and also passes it on to the host.
    Quill::MusicSoundBase::SetGlobalMusicVolume(40);
    EXPECT_EQ(host.appMusicVolume, 40);
    // Values outside 0 to 100 are refused and the old ones stay, unlike the volume given to
    // LoadSample, which is clamped.
    Quill::MusicSoundBase::SetGlobalMusicVolume(101);
    Quill::MusicSoundBase::SetGlobalSoundVolume(-1);
    Quill::MusicSoundBase::SetVoiceVolume(200);
    Quill::MusicSoundBase::SetLocalSound(-5);
    EXPECT_EQ(Quill::MusicSoundBase::GetGlobalMusicVolume(), 40);
    EXPECT_EQ(host.appMusicVolume, 40);
    EXPECT_EQ(Quill::MusicSoundBase::GetGlobalSoundVolume(), 100);
    EXPECT_EQ(Quill::MusicSoundBase::GetVoiceVolume(), 50);
    EXPECT_EQ(Quill::MusicSoundBase::GetLocalSound(), 50);
    EXPECT_TRUE(log.contains("Quill::MusicSoundBase::SetGlobalMusicVolume: WARNING : Invalid music volume."));
    EXPECT_TRUE(log.contains("Quill::MusicSoundBase::SetGlobalSoundVolume: WARNING : Invalid sound volume."));
    EXPECT_TRUE(log.contains("Quill::MusicSoundBase::SetVoiceVolume: WARNING : Invalid sound volume."));
    EXPECT_TRUE(log.contains("Quill::MusicSoundBase::SetLocalSound: WARNING : Invalid sound volume."));
}

TEST_F(SoundManagerTest, BadIdsAndEmptyIdsWarnAndChangeNothing) {
    LogCapture log;
    // Pairs a call with the method name expected in its warning. The two can differ: the row named
    // PauseSample calls ResumeSample, whose warnings carry that name.
    struct Case {
        const char* name;
        std::function<void(int)> call;
    };
    const Case cases[] = {
        {"PlaySample", [&](int id) { manager.PlaySample(id); }},
        {"SetSampleVolume", [&](int id) { manager.SetSampleVolume(id, 5); }},
        {"IncSampleVolume", [&](int id) { manager.IncSampleVolume(id, 5); }},
        {"PauseSample", [&](int id) { manager.ResumeSample(id); }},
        {"GetInitialSampleVolume", [&](int id) { EXPECT_EQ(manager.GetInitialSampleVolume(id), 0); }},
        {"GetCurrentSampleVolume", [&](int id) { EXPECT_EQ(manager.GetCurrentSampleVolume(id), 0); }},
        {"StopSample", [&](int id) { manager.StopSample(id); }},
        {"IsSamplePlaying", [&](int id) { EXPECT_FALSE(manager.IsSamplePlaying(id)); }},
        {"PlaySamplesChained", [&](int id) { manager.PlaySamplesChained(id, id, 0); }},
    };
    for (const Case& c : cases) {
        const std::string prefix = std::string("Quill::SoundManager::") + c.name + ": WARNING : ";
        c.call(1024);
        c.call(-1);
        // Exactly two, one for 1024 and one for -1. The chained row passes the bad id twice in a
        // call and must still warn once.
        EXPECT_EQ(log.count(prefix + "Invalid sample ID."), 2u) << c.name;
        // Id 17 is in range but has nothing loaded, which leads to the other warning.
        c.call(17);
        EXPECT_TRUE(log.contains(prefix + "No sound instance for specified sample ID.")) << c.name;
    }
    EXPECT_FALSE(manager.LoadSample(1024, L"x.wav", 50));
    EXPECT_TRUE(log.contains("Quill::SoundManager::LoadSample: WARNING : Invalid sample ID."));
    manager.ReleaseSample(5000);
    manager.LoopSample(-3, 1.0f);
    // The top id is still free, so none of the refused calls took one.
    EXPECT_EQ(manager.GetFreeSampleId(), 1023);
}
