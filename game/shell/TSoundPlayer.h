#pragma once

namespace Quill {

class GameApp;
class SoundManager;

// Hears every sound the game plays through its sound player and the
// heroine's voice lines, for diagnostics and the game tests.
class SoundObserver {
public:
    enum Kind { Effect, Voice, Line };
    // id: the effect or line id asked for, or -1 for a play by sample id;
    // slot: the sample id played (-1 when nothing could be loaded).
    virtual void SoundPlayed(Kind kind, int id, int slot) = 0;

protected:
    ~SoundObserver() = default;
};

// The one object through which screens and floor objects play effects,
// customers' voice lines and music. Effects are found in the application's
// sound table by id and loaded again from their file on every play, into a
// fresh sample id that the sound manager frees once it has stopped. Music
// plays through the media player, faded in and out by the music manager,
// which hands each step back to SetMusicVolume. Main thread only.
class TSoundPlayer {
public:
    // Registers itself as the registry's sound player.
    explicit TSoundPlayer(GameApp* app);
    ~TSoundPlayer();
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    // By id: an SFX_ effect id; otherwise a sample id to play as it is.
    void PlaySound(int number, bool byId);
    // The same lookup, played at the voice volume.
    void PlayVoice(int number, bool byId);
    // A freshly loaded sample id of one of the customer type's lines of that
    // kind, chosen at random; with type or kind -1, the effect of that id.
    // -1 when there is nothing to load.
    int LoadVoiceLine(int id, int type, int kind);

    void LoopSound(int slot);
    void StopSound(int slot);
    void StopAllSounds();
    // True silences every looping sample until a matching false.
    void PauseSounds(bool pause);
    bool IsSoundPlaying(int slot);
    void Unmute();

    // Starts the music of a key, fading it in to the player's volume.
    void PlayMusic(int key);
    // Fades out every stream and the music.
    void FadeOutMusic();
    // The music volume as a fraction 0 to 1; the media player follows.
    void SetMusicVolume(double fraction);
    // The global music volume, 0 to 100.
    int GetMusicVolume() const;
    void LoadMusicSpeeds();

    double GetLastMusicVolume() const { return mMusicVolume; }
    float GetFadeInSpeed() const { return mFadeInSpeed; }
    float GetFadeOutSpeed() const { return mFadeOutSpeed; }

    // The observer of every play, or null. Not owned.
    static void SetObserver(SoundObserver* observer);
    static void Notify(SoundObserver::Kind kind, int id, int slot);

private:
    // Loads the table entry of the id again; its sample id, or -1.
    int LoadEffect(int id);

    GameApp* mApp;
    SoundManager* mSoundManager;
    bool mSpeedsLoaded = false;
    float mFadeInSpeed = 0.0f;
    float mFadeOutSpeed = 0.0f;
    double mMusicVolume = -1.0;
};

} // namespace Quill
