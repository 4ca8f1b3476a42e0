#include "framework/sound/MusicManager.h"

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

} // namespace

MusicManager::MusicManager() = default;

MusicManager::~MusicManager() {
    ScopedLock guard(m_lock);
    m_reserved.clear();
    for (int id = 0; id < kStreamCount; ++id)
        UnloadStream(id);
}

// --- update ---

void MusicManager::Update() {
    ScopedLock guard(m_lock);
    UpdateStreamFades();
    UpdateMediaPlayer();
}

// At most one fade finishes per update; the ones after it wait for the next.
void MusicManager::UpdateStreamFades() {
    for (auto it = m_fades.begin(); it != m_fades.end(); ++it) {
        Fade& fade = it->second;
        if (fade.speed == 0.0f)
            continue;
        Stream& s = m_streams[it->first];
        float v = s.fadeVolume + fade.speed;
        bool fadedOut = false;
        bool fadedIn = false;
        if (v < 0.0f) {
            v = 0.0f;
            fadedOut = true;
        }
        if (int(v) > s.volume) {
            v = float(s.volume);
            fadedIn = true;
        }
        s.fadeVolume = v;
        if (fade.sound)
            fade.sound->setVolume(int(v));
        if (fadedOut || fadedIn) {
            fade.speed = 0.0f;
            if (fadedOut && s.sound)
                s.sound->stopStream();
            m_fades.erase(it);
            return;
        }
    }
}

void MusicManager::UpdateMediaPlayer() {
    SoundHost& host = GetSoundHost();
    if (m_fadeIn && !host.IsMuted()) {
        if (m_target > m_current) {
            m_current += m_fadeInSpeed;
        } else {
            m_current = m_target;
            m_fadeIn = false;
        }
        host.SetPlayerMusicVolume(m_current / 100.0);
    }
    if (m_fadeOut) {
        if (m_current >= m_target) {
            m_current -= m_fadeOutSpeed;
        } else {
            KMiscTools::stopMp3();
            m_current = m_target;
            m_mediaPlayerActive = false;
            m_fadeOut = false;
        }
        host.SetPlayerMusicVolume(m_current / 100.0);
    }
}

// --- stream table ---

void MusicManager::SetStreamVolume(int id, int volume) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::SetStreamVolume: WARNING : Invalid stream ID.");
        return;
    }
    ScopedLock guard(m_lock);
    Stream& s = m_streams[id];
    if (!s.sound) {
        Warn("Quill::MusicManager::SetStreamVolume: WARNING : No sound instance for specified stream ID.");
        return;
    }
    s.volume = std::clamp(volume, 0, 100);
    s.sound->setVolume(s.volume);
}

void MusicManager::IncStreamVolume(int id, int delta) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::IncStreamVolume: WARNING : Invalid stream ID.");
        return;
    }
    ScopedLock guard(m_lock);
    Stream& s = m_streams[id];
    if (!s.sound) {
        Warn("Quill::MusicManager::IncStreamVolume: WARNING : No sound instance for specified stream ID.");
        return;
    }
    s.volume = std::clamp(s.volume + delta, 0, 100);
    s.sound->setVolume(s.volume);
}

int MusicManager::GetCurrentStreamVolume(int id) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::GetCurrentStreamVolume: WARNING : Invalid stream ID.");
        return 0;
    }
    ScopedLock guard(m_lock);
    const Stream& s = m_streams[id];
    if (!s.sound) {
        Warn("Quill::MusicManager::GetCurrentStreamVolume: WARNING : No sound instance for specified stream ID.");
        return 0;
    }
    return m_fades.count(id) ? int(s.fadeVolume) : s.volume;
}

void MusicManager::StopStream(int id) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::StopStream: WARNING : Invalid stream ID.");
        return;
    }
    ScopedLock guard(m_lock);
    if (!m_streams[id].sound) {
        Warn("Quill::MusicManager::StopStream: WARNING : No sound instance for specified stream ID.");
        return;
    }
    m_streams[id].sound->stopStream();
}

void MusicManager::PauseStream(int id, bool pause) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::PauseStream: WARNING : Invalid stream ID.");
        return;
    }
    ScopedLock guard(m_lock);
    if (!m_streams[id].sound) {
        Warn("Quill::MusicManager::PauseStream: WARNING : No sound instance for specified stream ID.");
        return;
    }
    m_streams[id].sound->pause(pause);
}

bool MusicManager::IsStreamPlaying(int id) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::IsStreamPlaying: WARNING : Invalid stream ID.");
        return false;
    }
    ScopedLock guard(m_lock);
    // A pending fade counts as playing (id 0 excepted), even after a stop.
    if (id != 0 && m_fades.count(id))
        return true;
    if (!m_streams[id].sound) {
        Warn("Quill::MusicManager::IsStreamPlaying: WARNING : No sound instance for specified stream ID.");
        return false;
    }
    return m_streams[id].sound->isPlaying();
}

void MusicManager::FadeOutStream(int id, float speed) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::FadeOutStream: WARNING : Invalid stream ID.");
        return;
    }
    ScopedLock guard(m_lock);
    Stream& s = m_streams[id];
    if (!s.sound) {
        Warn("Quill::MusicManager::FadeOutStream: WARNING : No sound instance for specified stream ID.");
        return;
    }
    if (!s.sound->isPlaying()) {
        Warn("Quill::MusicManager::FadeOutStream: WARNING : Trying to fade out a not playing stream.");
        return;
    }
    if (speed < 0.0f) {
        Warn("Quill::MusicManager::FadeOutStream: WARNING : Fade out speed is < 0.");
        return;
    }
    s.fadeVolume = float(s.volume);
    m_fades[id] = {s.sound.get(), -speed};
}

void MusicManager::PlayStream(int id, int, double fadeInSpeed, bool noLoop) {
    PlayStream(id, !noLoop, float(fadeInSpeed));
}

void MusicManager::PlayStream(int id, bool loop, float fadeInSpeed) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::PlayStream: WARNING : Invalid stream ID.");
        return;
    }
    if (fadeInSpeed < 0.0f) {
        Warn("Quill::MusicManager::PlayStream: WARNING : Invalid fade speed (must be > 0).");
        return;
    }
    ScopedLock guard(m_lock);
    Stream& s = m_streams[id];
    if (!s.sound) {
        Warn("Quill::MusicManager::PlayStream: WARNING : No sound instance for specified stream ID.");
        return;
    }
    if (fadeInSpeed != 0.0f) {
        s.fadeVolume = 0.0f;
        s.sound->setVolume(0);
        m_fades[id] = {s.sound.get(), fadeInSpeed};
    }
    s.sound->playStream(loop);
}

void MusicManager::FadeOutAllStreams(int, double speed) {
    for (int id = 0; id < kStreamCount; ++id) {
        bool playing = false;
        {
            ScopedLock guard(m_lock);
            playing = m_streams[id].sound && m_streams[id].sound->isPlaying();
        }
        if (playing)
            FadeOutStream(id, float(speed));
    }
    // Also walks the music volume down when no track is playing.
    ScopedLock guard(m_lock);
    m_fadeIn = false;
    m_fadeOutSpeed = float(speed);
    m_fadeOut = true;
    m_current = float(GetGlobalMusicVolume());
    m_target = 0.0f;
}

int MusicManager::GetFreeStreamId() {
    ScopedLock guard(m_lock);
    for (int id = kStreamCount - 1; id >= 0; --id)
        if (!m_streams[id].sound && !m_reserved.count(id))
            return id;
    return -1;
}

KSound* MusicManager::GetSoundInstance(int id) {
    ScopedLock guard(m_lock);
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::GetSoundInstance: WARNING : Invalid stream ID.");
        return nullptr;
    }
    return m_streams[id].sound.get();
}

void MusicManager::ReserveStreamId(int id) {
    ScopedLock guard(m_lock);
    m_reserved.insert(id);
}

void MusicManager::ReleaseStreamId(int id) {
    ScopedLock guard(m_lock);
    m_reserved.erase(id);
}

bool MusicManager::HasFade(int id) {
    ScopedLock guard(m_lock);
    return m_fades.count(id) != 0;
}

// --- loading ---

bool MusicManager::LoadStream(int id, const std::wstring& path) {
    if (!IsValidId(id)) {
        Warn("Quill::MusicManager::LoadStream: WARNING : Invalid stream ID.");
        return false;
    }
    UnloadStream(id);
    ScopedLock guard(m_lock);
    Stream& s = m_streams[id];
    s.sound = std::make_unique<KSound>();
    // The engine refuses to load while suspended.
    KSound::resumeAll();
    const bool loaded = s.sound->loadStream(WideToNarrow(path).c_str());
    if (!GetSoundHost().IsActive())
        KSound::suspendAll();
    if (loaded) {
        s.path = path;
        s.volume = 25;
    } else {
        s.sound.reset();
    }
    return loaded;
}

int MusicManager::AutoLoadStream(const std::wstring& path, bool force) {
    if (!force) {
        ScopedLock guard(m_lock);
        // A free record's empty path never matches.
        for (int id = 0; id < kStreamCount; ++id)
            if (m_streams[id].sound && m_streams[id].path == path)
                return id;
    }
    const int id = GetFreeStreamId();
    if (id == -1) {
        Warn("Quill::MusicManager::AutoLoadStream: WARNING : No valid stream ID left.");
        return -1;
    }
    return LoadStream(id, path) ? id : -1;
}

void MusicManager::UnloadStream(int id) {
    if (!IsValidId(id))
        return;
    ScopedLock guard(m_lock);
    Stream& s = m_streams[id];
    // The fade refers to the sound that goes away here.
    m_fades.erase(id);
    if (s.sound) {
        s.sound->stopStream();
        s.sound->freeSound();
        s.sound.reset();
    }
    s.path.clear();
    s.fadeVolume = 0.0f;
    s.volume = 0;
}

void MusicManager::UnloadAllStreams() {
    for (int id = 0; id < kStreamCount; ++id)
        UnloadStream(id);
}

// --- media player ---

void MusicManager::PlayMusicFile(const std::wstring& path, float fadeInSpeed) {
    SoundHost& host = GetSoundHost();
    if (host.IsShuttingDown())
        return;
    KMiscTools::playMp3(WideToNarrow(path).c_str(), 0);
    ScopedLock guard(m_lock);
    m_fadeInSpeed = fadeInSpeed;
    m_mediaPlayerActive = true;
    m_fadeIn = true;
    m_fadeOut = false;
    // The fade climbs from wherever the last one left the volume.
    m_target = float(host.GetProfileMusicVolume());
}

int MusicManager::GetMusicVolume() {
    ScopedLock guard(m_lock);
    if (m_fadeIn || m_fadeOut)
        return int(m_target);
    return GetGlobalMusicVolume();
}

bool MusicManager::IsMediaPlayerActive() {
    ScopedLock guard(m_lock);
    return m_mediaPlayerActive;
}

} // namespace Quill
