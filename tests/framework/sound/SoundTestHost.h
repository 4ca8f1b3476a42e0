#pragma once

#include "engine/sound/KSound.h"
#include "engine/sound/SoundFixtures.h"
#include "framework/sound/MusicSoundBase.h"
#include "framework/sound/SoundHost.h"
#include "platform/dsound/SoundDevice.h"
#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundtest {

// Stands in for the application base and the game's profile and sound player.
class FakeSoundHost : public Quill::SoundHost {
public:
    bool active = true;
    bool shuttingDown = false;
    bool muted = false;
    int appMusicVolume = -1;
    int profileMusicVolume = 25;
    std::vector<double> playerVolumes;

    bool IsActive() override { return active; }
    bool IsShuttingDown() override { return shuttingDown; }
    bool IsMuted() override { return muted; }
    void SetAppMusicVolume(int volume) override { appMusicVolume = volume; }
    int GetProfileMusicVolume() override { return profileMusicVolume; }
    void SetPlayerMusicVolume(double fraction) override { playerVolumes.push_back(fraction); }
};

// Mixer output pulled by the test, the fake host installed and the
// process-wide volumes at their start values.
class SoundFrameworkTest : public ::testing::Test {
protected:
    // The backend is chosen here, before a derived test's managers make the
    // first engine sound.
    SoundFrameworkTest() {
        plat::setSoundBackend(plat::SoundBackend::Manual);
        plat::useVirtualClock(true);
    }

    void SetUp() override {
        Quill::SetSoundHost(&host);
        KSound::resumeAll();
        Quill::MusicSoundBase::SetGlobalSoundVolume(100);
        Quill::MusicSoundBase::SetGlobalMusicVolume(25);
        Quill::MusicSoundBase::SetVoiceVolume(50);
        Quill::MusicSoundBase::SetLocalSound(50);
        host.appMusicVolume = -1;
    }
    void TearDown() override { Quill::SetSoundHost(nullptr); }

    std::wstring file(const std::string& name, const std::string& bytes) {
        testsupport::writeFile(dir.file(name), bytes);
        const std::string path = dir.file(name);
        return std::wstring(path.begin(), path.end());
    }
    // A mono 22.05 kHz tone of the given length as a WAV file.
    std::wstring wav(const std::string& name, int frames) {
        return file(name, makeWav(tone(frames, 1, 440, 8000, 22050), 1, 22050));
    }

    static int32_t voiceVolume(KSound* sound, int voice = 0) {
        int32_t v = 0;
        sound->getVoice(voice)->getVolume(&v);
        return v;
    }

    FakeSoundHost host;
    testsupport::TempFolder dir;
};

} // namespace soundtest
