#pragma once

#include "engine/system/KSysLock.h"
#include "framework/sound/MusicSoundBase.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class KSound;

namespace Quill {

// The music service: a table of 256 streamed tracks that fade in and out one
// step per update, and the one MP3 track of the engine's media player, faded
// towards the player's music volume through the game's sound player.
class MusicManager : public MusicSoundBase {
public:
    static constexpr int kStreamCount = 256;

    MusicManager();
    ~MusicManager() override;

    void Update() override;
    virtual void SetStreamVolume(int id, int volume);
    virtual void IncStreamVolume(int id, int delta);
    virtual int GetCurrentStreamVolume(int id);
    virtual void StopStream(int id);
    virtual void PauseStream(int id, bool pause);
    virtual bool IsStreamPlaying(int id);
    virtual void FadeOutStream(int id, float speed);
    // The unused integer is kept for callers that pass one.
    virtual void PlayStream(int id, int unused, double fadeInSpeed, bool noLoop);
    virtual void FadeOutAllStreams(int unused, double speed);
    virtual int GetFreeStreamId();
    virtual KSound* GetSoundInstance(int id);
    virtual void ReserveStreamId(int id);
    virtual void ReleaseStreamId(int id);

    bool LoadStream(int id, const std::wstring& path);
    int AutoLoadStream(const std::wstring& path, bool force);
    void UnloadStream(int id);
    void UnloadAllStreams();
    void PlayStream(int id, bool loop, float fadeInSpeed);
    void PlayMusicFile(const std::wstring& path, float fadeInSpeed);
    int GetMusicVolume();

    // Read by the game's sound player: music is playing through the media player.
    bool IsMediaPlayerActive();
    bool HasFade(int id);

private:
    struct Stream {
        std::unique_ptr<KSound> sound;
        std::wstring path;
        float fadeVolume = 0.0f;
        int volume = 0;
    };
    struct Fade {
        KSound* sound;
        float speed;
    };

    static bool IsValidId(int id) { return static_cast<unsigned>(id) < static_cast<unsigned>(kStreamCount); }
    void UpdateStreamFades();
    void UpdateMediaPlayer();

    Stream m_streams[kStreamCount];
    std::map<int, Fade> m_fades;
    std::set<int> m_reserved;
    KSysLock m_lock;
    float m_current = 0.0f;
    float m_target = 0.0f;
    bool m_fadeIn = false;
    bool m_fadeOut = false;
    float m_fadeInSpeed = 0.0f;
    float m_fadeOutSpeed = 0.0f;
    bool m_mediaPlayerActive = false;
};

} // namespace Quill
