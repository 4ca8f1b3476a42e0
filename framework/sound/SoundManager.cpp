#include "framework/sound/SoundManager.h"

#include "engine/sound/KSound.h"
#include "engine/system/KMiscTools.h"
#include "framework/sound/SoundHost.h"
#include "framework/sound/SoundWarning.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtil.h"

#include <algorithm>

namespace Quill {

namespace {

using sound::Warn;

const std::wstring kNoPath;

} // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    for (int id = 0; id < kSampleCount; ++id)
        ReleaseSample(id);
}

// --- loading and releasing ---

bool SoundManager::LoadSample(int id, const std::wstring& path, int volume) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::LoadSample: WARNING : Invalid sample ID.");
        return false;
    }
    volume = std::clamp(volume, 0, 100);
    ReleaseSample(id);
    ScopedLock guard(m_lock);
    Sample& s = m_samples[id];
    s.sound = std::make_unique<KSound>();
    s.paused = false;
    // The engine refuses to load while suspended; suspend again afterwards
    // when the application is in the background.
    KSound::resumeAll();
    bool loaded = false;
    for (const wchar_t* suffix : {L"", L".ogg", L".wav"}) {
        if (s.sound->loadSample(WideToNarrow(path + suffix).c_str(), volume, false, 2)) {
            loaded = true;
            break;
        }
    }
    if (!GetSoundHost().IsActive())
        KSound::suspendAll();
    if (!loaded) {
        s.sound.reset();
        return false;
    }
    s.path = path;
    s.initialVolume = volume;
    s.currentVolume = volume;
    return true;
}

int SoundManager::AutoLoadSample(const std::wstring& path, int volume) {
    ScopedLock guard(m_lock);
    // Only loaded records can match: a free record's empty path must not.
    for (int id = 0; id < kSampleCount; ++id)
        if (m_samples[id].sound && m_samples[id].path == path)
            return id;
    const int id = GetFreeSampleId();
    if (id < 0)
        return -1;
    return LoadSample(id, path, volume) ? id : -1;
}

void SoundManager::ReleaseSample(int id) {
    if (!IsValidId(id))
        return;
    ScopedLock guard(m_lock);
    Sample& s = m_samples[id];
    if (s.sound) {
        // Deferred work must not reach the sound once it is gone.
        m_looping.erase(id);
        for (Chained& c : m_chained)
            if (c.first == s.sound.get())
                c.first = nullptr;
        s.sound->stopSample();
        s.sound->freeSound();
        s.voice = false;
        s.fixedVolume = false;
        s.sound.reset();
    }
    s.path.clear();
    s.initialVolume = 0;
    s.fadeVolume = 0.0f;
    s.currentVolume = 0;
    s.paused = false;
    s.kept = false;
}

void SoundManager::KeepSample(int id) {
    if (!IsValidId(id))
        return;
    ScopedLock guard(m_lock);
    m_samples[id].kept = m_samples[id].sound != nullptr;
}

void SoundManager::ReleaseAllSamples() {
    for (int id = 0; id < kSampleCount; ++id)
        ReleaseSample(id);
}

int SoundManager::GetFreeSampleId() {
    ScopedLock guard(m_lock);
    for (int id = kSampleCount - 1; id >= 0; --id)
        if (!m_samples[id].sound)
            return id;
    return -1;
}

// --- playing ---

KSound* SoundManager::SampleSound(int id, const char* operation) {
    if (!IsValidId(id)) {
        Warn(("Quill::SoundManager::" + std::string(operation) + ": WARNING : Invalid sample ID.").c_str());
        return nullptr;
    }
    KSound* sound = m_samples[id].sound.get();
    if (!sound)
        Warn(("Quill::SoundManager::" + std::string(operation) +
              ": WARNING : No sound instance for specified sample ID.").c_str());
    return sound;
}

void SoundManager::RecordPlay(int id) {
    m_lastPlayed[id] = m_updateCount;
}

void SoundManager::PlaySample(int id) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::PlaySample: WARNING : Invalid sample ID.");
        return;
    }
    ScopedLock guard(m_lock);
    if (m_samples[id].sound) {
        SetSampleVolume(id, GetLocalSound());
        m_samples[id].sound->playSample();
        RecordPlay(id);
    } else {
        Warn("Quill::SoundManager::PlaySample: WARNING : No sound instance for specified sample ID.");
    }
    m_played.push_back(id);
}

void SoundManager::PlayVoiceSample(int id) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::PlaySample: WARNING : Invalid sample ID.");
        return;
    }
    ScopedLock guard(m_lock);
    SetSampleVolume(id, GetVoiceVolume());
    if (m_samples[id].sound) {
        m_samples[id].voice = true;
        m_samples[id].sound->playSample();
        RecordPlay(id);
    }
    m_played.push_back(id);
}

void SoundManager::PlaySample(int id, int volume) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::PlaySample: WARNING : Invalid sample ID.");
        return;
    }
    ScopedLock guard(m_lock);
    if (m_samples[id].sound) {
        SetSampleVolume(id, volume);
        m_samples[id].fixedVolume = true;
        m_samples[id].sound->playSample();
        RecordPlay(id);
    } else {
        Warn("Quill::SoundManager::PlaySample: WARNING : No sound instance for specified sample ID.");
    }
    m_played.push_back(id);
}

void SoundManager::PlaySampleThrottled(int id, int minimumGap) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::PlaySample: WARNING : Invalid sample ID.");
        return;
    }
    ScopedLock guard(m_lock);
    const auto last = m_lastPlayed.find(id);
    if (last == m_lastPlayed.end() || minimumGap < m_updateCount - last->second)
        PlaySample(id);
    else
        m_played.push_back(id);
}

void SoundManager::PlaySampleDelayed(int id, int delay) {
    ScopedLock guard(m_lock);
    m_delayed.push_back({id, delay});
}

void SoundManager::PlaySamplesChained(int firstId, int secondId, int delay) {
    if (!IsValidId(firstId) || !IsValidId(secondId)) {
        Warn("Quill::SoundManager::PlaySamplesChained: WARNING : Invalid sample ID.");
        return;
    }
    ScopedLock guard(m_lock);
    KSound* first = m_samples[firstId].sound.get();
    if (!first || !m_samples[secondId].sound) {
        Warn("Quill::SoundManager::PlaySamplesChained: WARNING : No sound instance for specified sample ID.");
        return;
    }
    first->playSample();
    m_chained.push_back({firstId, secondId, delay, first});
}

void SoundManager::StopSample(int id) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::StopSample: WARNING : Invalid sample ID.");
        return;
    }
    ScopedLock guard(m_lock);
    if (m_samples[id].sound)
        m_samples[id].sound->stopSample();
    else
        Warn("Quill::SoundManager::StopSample: WARNING : No sound instance for specified sample ID.");
}

void SoundManager::StopAllSamples() {
    ScopedLock guard(m_lock);
    for (int id = kSampleCount - 1; id >= 0; --id)
        if (m_samples[id].sound)
            StopSample(id);
}

void SoundManager::PauseSample(int id) {
    ScopedLock guard(m_lock);
    KSound* sound = SampleSound(id, "PauseSample");
    if (!sound)
        return;
    sound->pauseSample();
    m_samples[id].paused = true;
}

void SoundManager::ResumeSample(int id) {
    ScopedLock guard(m_lock);
    KSound* sound = SampleSound(id, "PauseSample");
    if (!sound)
        return;
    sound->resumeSample();
    m_samples[id].paused = false;
}

void SoundManager::PauseSample(int id, bool pause) {
    ScopedLock guard(m_lock);
    KSound* sound = SampleSound(id, "PauseSample");
    if (!sound)
        return;
    sound->pause(pause);
}

bool SoundManager::IsSamplePlaying(int id) {
    ScopedLock guard(m_lock);
    KSound* sound = SampleSound(id, "IsSamplePlaying");
    if (!sound)
        return false;
    return sound->isPlaying();
}

// --- volumes ---

void SoundManager::SetSampleVolume(int id, int volume) {
    SetGlobalSoundVolume(100);
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::SetSampleVolume: WARNING : Invalid sample ID.");
        return;
    }
    volume = std::clamp(volume, 0, 100);
    ScopedLock guard(m_lock);
    Sample& s = m_samples[id];
    if (!s.sound) {
        Warn("Quill::SoundManager::SetSampleVolume: WARNING : No sound instance for specified sample ID.");
        return;
    }
    if (s.fixedVolume)
        return;
    s.currentVolume = volume;
    s.sound->setVolume(volume);
    const auto loop = m_looping.find(id);
    if (loop != m_looping.end())
        loop->second.sound->setVolume(volume);
}

void SoundManager::IncSampleVolume(int id, int step) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::IncSampleVolume: WARNING : Invalid sample ID.");
        return;
    }
    ScopedLock guard(m_lock);
    Sample& s = m_samples[id];
    if (!s.sound) {
        Warn("Quill::SoundManager::IncSampleVolume: WARNING : No sound instance for specified sample ID.");
        return;
    }
    s.currentVolume = std::clamp(s.currentVolume + step, 0, 100);
    s.sound->setVolume(s.currentVolume);
    const auto loop = m_looping.find(id);
    if (loop != m_looping.end())
        loop->second.sound->setVolume(s.currentVolume);
}

int SoundManager::GetInitialSampleVolume(int id) {
    ScopedLock guard(m_lock);
    KSound* sound = SampleSound(id, "GetInitialSampleVolume");
    if (!sound)
        return 0;
    return m_samples[id].initialVolume;
}

int SoundManager::GetCurrentSampleVolume(int id) {
    ScopedLock guard(m_lock);
    KSound* sound = SampleSound(id, "GetCurrentSampleVolume");
    if (!sound)
        return 0;
    return m_samples[id].currentVolume;
}

void SoundManager::SetAllSampleVolumes(int soundVolume, int voiceVolume) {
    soundVolume = std::clamp(soundVolume, 0, 100);
    voiceVolume = std::clamp(voiceVolume, 0, 100);
    ScopedLock guard(m_lock);
    for (int id = 0; id < kSampleCount; ++id)
        if (m_samples[id].sound)
            SetSampleVolume(id, m_samples[id].voice ? voiceVolume : soundVolume);
}

// --- looping ---

void SoundManager::LoopSample(int id, float fadeInSpeed) {
    SetGlobalSoundVolume(100);
    if (!IsValidId(id))
        return;
    ScopedLock guard(m_lock);
    if (m_looping.count(id))
        return;
    if (fadeInSpeed < 0.0f) {
        Warn("Quill::SoundManager::LoopSample: WARNING : Fade out speed is < 0.");
        return;
    }
    Sample& s = m_samples[id];
    if (!s.sound) {
        Warn("Quill::SoundManager::LoopSample: WARNING : No sound instance for specified sample ID.");
        return;
    }
    SetSampleVolume(id, GetLocalSound());
    if (fadeInSpeed == 0.0f) {
        s.sound->setVolume(s.currentVolume);
    } else {
        s.fadeVolume = 0.0f;
        s.sound->setVolume(0);
    }
    s.sound->playSample();
    m_looping[id] = {s.sound.get(), fadeInSpeed};
}

void SoundManager::StopLoopingSample(int id) {
    ScopedLock guard(m_lock);
    const auto it = m_looping.find(id);
    if (it == m_looping.end())
        return;
    it->second.sound->stopSample();
    m_looping.erase(it);
}

void SoundManager::StopAllLoopingSamples() {
    ScopedLock guard(m_lock);
    while (!m_looping.empty())
        StopLoopingSample(m_looping.begin()->first);
}

void SoundManager::MuteLoopingSamples(bool mute) {
    ScopedLock guard(m_lock);
    m_muteCount = mute ? m_muteCount + 1 : std::max(0, m_muteCount - 1);
    if (!mute && m_muteCount != 0)
        return;
    for (auto& [id, loop] : m_looping)
        loop.sound->setVolume(mute ? 0 : m_samples[id].currentVolume);
}

void SoundManager::FadeOutLoopingSample(int id, float fadeOutSpeed) {
    ScopedLock guard(m_lock);
    const auto it = m_looping.find(id);
    if (it == m_looping.end()) {
        Warn("Quill::SoundManager::FadeOutLoopingSample: WARNING : Trying to fade out a not looping sample.");
        return;
    }
    if (fadeOutSpeed < 0.0f) {
        Warn("Quill::SoundManager::FadeOutLoopingSample: WARNING : Fade out speed is < 0.");
        return;
    }
    m_samples[id].fadeVolume = float(m_samples[id].currentVolume);
    it->second.speed = -fadeOutSpeed;
}

bool SoundManager::IsLooping(int id) {
    ScopedLock guard(m_lock);
    return m_looping.count(id) != 0;
}

const std::wstring& SoundManager::GetSamplePath(int id) const {
    return IsValidId(id) ? m_samples[id].path : kNoPath;
}

KSound* SoundManager::GetSampleSound(int id) const {
    return IsValidId(id) ? m_samples[id].sound.get() : nullptr;
}

// --- the update ---

void SoundManager::Update() {
    ScopedLock guard(m_lock);
    ++m_updateCount;
    UpdateDelayed();
    UpdateChained();
    UpdatePlayed();
    UpdateLooping();
}

// A play that was waiting: its volume is left as it is.
void SoundManager::PlayDeferred(int id) {
    if (!IsValidId(id)) {
        Warn("Quill::SoundManager::Update: WARNING : Invalid sample ID.");
    } else if (!m_samples[id].sound) {
        Warn("Quill::SoundManager::Update: WARNING : No sound instance for specified sample ID.");
    } else {
        m_samples[id].sound->playSample();
        RecordPlay(id);
    }
}

void SoundManager::UpdateDelayed() {
    for (size_t i = 0; i < m_delayed.size();) {
        if (m_delayed[i].countdown != 0) {
            --m_delayed[i].countdown;
            ++i;
            continue;
        }
        const int id = m_delayed[i].id;
        m_delayed.erase(m_delayed.begin() + long(i));
        PlayDeferred(id);
    }
}

void SoundManager::UpdateChained() {
    for (size_t i = 0; i < m_chained.size();) {
        Chained& c = m_chained[i];
        if (c.first && c.first->isPlaying()) {
            ++i;
            continue;
        }
        // A delay of 0 (or less) plays as soon as the first has ended.
        if (--c.delay > 0) {
            ++i;
            continue;
        }
        const int second = c.secondId;
        m_chained.erase(m_chained.begin() + long(i));
        PlayDeferred(second);
    }
}

void SoundManager::UpdatePlayed() {
    for (size_t i = 0; i < m_played.size();) {
        const int id = m_played[i];
        Sample* s = IsValidId(id) ? &m_samples[id] : nullptr;
        if (s && s->sound && (s->sound->isPlaying() || s->paused)) {
            ++i;
            continue;
        }
        m_played.erase(m_played.begin() + long(i));
        if (s && s->sound && !s->kept)
            ReleaseSample(id);
    }
}

void SoundManager::UpdateLooping() {
    for (auto it = m_looping.begin(); it != m_looping.end(); ++it) {
        const int id = it->first;
        Looping& loop = it->second;
        Sample& s = m_samples[id];
        if (loop.speed != 0.0f) {
            float v = s.fadeVolume + loop.speed;
            bool endedDown = false;
            bool endedUp = false;
            if (v < 0.0f) {
                v = 0.0f;
                endedDown = true;
            }
            if (int(v) > s.currentVolume) {
                v = float(s.currentVolume);
                endedUp = true;
            }
            s.fadeVolume = v;
            loop.sound->setVolume(int(v));
            if (endedDown) {
                // Silent now: it plays out and is not restarted.
                m_looping.erase(it);
                return;
            }
            if (endedUp) {
                loop.speed = 0.0f;
                return;
            }
        }
        if (!loop.sound->isPlaying()) {
            if (s.sound) {
                s.sound->playSample();
                RecordPlay(id);
            } else {
                Warn("Quill::SoundManager::Update: WARNING : No sound instance for specified sample ID.");
            }
        }
    }
}

} // namespace Quill
