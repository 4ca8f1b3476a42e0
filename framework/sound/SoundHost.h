#pragma once

namespace Quill {

// What the sound and music managers need to know of the layers above them:
// the application's state, and the player's music volume. The application
// base implements it (and forwards the game's part); until one is set, the
// managers behave as for an active, unmuted application without a profile.
class SoundHost {
public:
    // The application window is active (loads suspend sound again when not).
    virtual bool IsActive() = 0;
    virtual bool IsShuttingDown() = 0;
    virtual bool IsMuted() = 0;
    // Stores the application's own record of the music volume, 0 to 100.
    // Called from MusicSoundBase::SetGlobalMusicVolume, so it must only
    // store: calling back into the volume setters would recurse.
    virtual void SetAppMusicVolume(int volume) = 0;
    // The current player's "MUSIC_VOLUME" setting, 25 when there is none.
    virtual int GetProfileMusicVolume() = 0;
    // Each step of the media-player fade goes to the game's sound player as
    // a fraction 0 to 1.
    virtual void SetPlayerMusicVolume(double fraction) = 0;

protected:
    ~SoundHost() = default;
};

// The host in use; null restores the defaults. Not owned.
void SetSoundHost(SoundHost* host);
SoundHost& GetSoundHost();

} // namespace Quill
