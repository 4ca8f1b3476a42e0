#include "framework/sound/MusicSoundBase.h"

#include "engine/sound/KSound.h"
#include "engine/system/KMiscTools.h"
#include "framework/sound/SoundHost.h"

#include <atomic>

namespace Quill {
namespace {

std::atomic<int> g_musicVolume{25};
std::atomic<int> g_soundVolume{100};
std::atomic<int> g_voiceVolume{50};
std::atomic<int> g_localSoundVolume{50};

// A negative volume reads as a very large one and is refused too.
bool IsValidVolume(int volume) {
    return static_cast<unsigned>(volume) <= 100u;
}

} // namespace

MusicSoundBase::MusicSoundBase() : m_sound(std::make_unique<KSound>()) {}

MusicSoundBase::~MusicSoundBase() = default;

void MusicSoundBase::SetGlobalMusicVolume(int volume) {
    if (!IsValidVolume(volume)) {
        KMiscTools::log("Quill::MusicSoundBase::SetGlobalMusicVolume: WARNING : Invalid music volume.");
        return;
    }
    KSound::setGlobalVolumes(volume, g_soundVolume.load());
    g_musicVolume.store(volume);
    GetSoundHost().SetAppMusicVolume(volume);
}

void MusicSoundBase::SetGlobalSoundVolume(int volume) {
    if (!IsValidVolume(volume)) {
        KMiscTools::log("Quill::MusicSoundBase::SetGlobalSoundVolume: WARNING : Invalid sound volume.");
        return;
    }
    KSound::setGlobalVolumes(g_musicVolume.load(), volume);
    g_soundVolume.store(volume);
}

void MusicSoundBase::SetVoiceVolume(int volume) {
    if (!IsValidVolume(volume)) {
        KMiscTools::log("Quill::MusicSoundBase::SetVoiceVolume: WARNING : Invalid sound volume.");
        return;
    }
    g_voiceVolume.store(volume);
}

void MusicSoundBase::SetLocalSound(int volume) {
    if (!IsValidVolume(volume)) {
        KMiscTools::log("Quill::MusicSoundBase::SetLocalSound: WARNING : Invalid sound volume.");
        return;
    }
    g_localSoundVolume.store(volume);
}

int MusicSoundBase::GetGlobalMusicVolume() {
    return g_musicVolume.load();
}
int MusicSoundBase::GetGlobalSoundVolume() {
    return g_soundVolume.load();
}
int MusicSoundBase::GetVoiceVolume() {
    return g_voiceVolume.load();
}
int MusicSoundBase::GetLocalSound() {
    return g_localSoundVolume.load();
}

void MusicSoundBase::PauseAll() {
    KSound::suspendAll();
}

void MusicSoundBase::ResumeAll() {
    KSound::resumeAll();
}

} // namespace Quill
