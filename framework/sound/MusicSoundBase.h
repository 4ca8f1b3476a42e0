#pragma once

#include <memory>

class KSound;

namespace Quill {

// Common base of the sound and music managers: one engine sound of its own
// (the first one made starts the engine's sound system) and the
// process-wide music, sound, voice and local-sound volumes (0 to 100).
class MusicSoundBase {
public:
    MusicSoundBase();
    virtual ~MusicSoundBase();
    MusicSoundBase(const MusicSoundBase&) = delete;
    MusicSoundBase& operator=(const MusicSoundBase&) = delete;

    virtual void Update() = 0;

    static void SetGlobalMusicVolume(int volume);
    static void SetGlobalSoundVolume(int volume);
    static void SetVoiceVolume(int volume);
    static void SetLocalSound(int volume);
    static int GetGlobalMusicVolume();
    static int GetGlobalSoundVolume();
    static int GetVoiceVolume();
    static int GetLocalSound();

    static void PauseAll();
    static void ResumeAll();

protected:
    std::unique_ptr<KSound> m_sound;
};

} // namespace Quill
