#pragma once

#include "engine/system/KSysLock.h"
#include "framework/sound/MusicSoundBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSound;

namespace Quill {

// The table of sound effects: 1024 sample ids, each holding at most one
// engine sound, with plays that may be delayed, chained after another sample
// or looped with fades. Samples started by the plain plays are released by
// the update once they have finished, so the game can load, play and forget.
class SoundManager : public MusicSoundBase {
public:
    static constexpr int kSampleCount = 1024;

    SoundManager();
    ~SoundManager() override;

    void Update() override;
    virtual int AutoLoadSample(const std::wstring& path, int volume);
    virtual bool LoadSample(int id, const std::wstring& path, int volume);
    virtual void ReleaseAllSamples();
    virtual void ReleaseSample(int id);
    // The loaded sample stays loaded after its plays end, until released:
    // for an owner that plays it again and again. Other samples are
    // released once a play of them has ended.
    void KeepSample(int id);
    virtual void PlaySampleThrottled(int id, int minimumGap);
    virtual void PlaySample(int id);
    virtual void PlayVoiceSample(int id);
    virtual void PlaySample(int id, int volume);
    virtual void PlaySampleDelayed(int id, int delay);
    virtual void SetSampleVolume(int id, int volume);
    virtual void IncSampleVolume(int id, int step);
    virtual void PauseSample(int id);
    virtual void ResumeSample(int id);
    virtual int GetInitialSampleVolume(int id);
    virtual int GetCurrentSampleVolume(int id);
    virtual void PlaySamplesChained(int firstId, int secondId, int delay);
    virtual void StopSample(int id);
    virtual void StopAllSamples();
    virtual int GetFreeSampleId();
    virtual void PauseSample(int id, bool pause);
    virtual bool IsSamplePlaying(int id);
    virtual void LoopSample(int id, float fadeInSpeed);
    virtual void StopLoopingSample(int id);
    virtual void StopAllLoopingSamples();
    virtual void MuteLoopingSamples(bool mute);
    virtual void FadeOutLoopingSample(int id, float fadeOutSpeed);

    void SetAllSampleVolumes(int soundVolume, int voiceVolume);

    // For the options screen and tests: what a record holds.
    const std::wstring& GetSamplePath(int id) const;
    KSound* GetSampleSound(int id) const;
    int GetUpdateCount() const { return m_updateCount; }
    int GetMuteCount() const { return m_muteCount; }
    bool IsLooping(int id);

private:
    struct Sample {
        std::unique_ptr<KSound> sound;
        std::wstring path;
        int initialVolume = 0;
        float fadeVolume = 0.0f;
        int currentVolume = 0;
        bool voice = false;
        bool fixedVolume = false;
        bool paused = false;
        bool kept = false;
    };
    struct Delayed {
        int id;
        int countdown;
    };
    struct Chained {
        int firstId;
        int secondId;
        int delay;
        KSound* first; // null once the first sample was released
    };
    struct Looping {
        KSound* sound;
        float speed;
    };

    // The sample's sound, or null after the operation's warning about a
    // bad id or a missing sound. Called under the manager's lock.
    KSound* SampleSound(int id, const char* operation);
    static bool IsValidId(int id) { return static_cast<unsigned>(id) < static_cast<unsigned>(kSampleCount); }
    void RecordPlay(int id);
    void PlayDeferred(int id);
    void UpdateDelayed();
    void UpdateChained();
    void UpdatePlayed();
    void UpdateLooping();

    Sample m_samples[kSampleCount];
    std::map<int, int> m_lastPlayed;
    std::vector<Delayed> m_delayed;
    std::vector<Chained> m_chained;
    std::map<int, Looping> m_looping;
    int m_updateCount = 0;
    int m_muteCount = 0;
    KSysLock m_lock;
    std::vector<int> m_played;
};

} // namespace Quill
