/*
 * Plays samples held whole in one or more device buffers, and streams decoded piece by piece into
 * a two-half ring buffer. The first sound constructed opens the device and starts one pump thread,
 * which refills the halves that the play position has left. Sounds sit in an idle list or, while
 * streaming, in a pumped list; the lists are guarded by one global lock, which is also held while
 * the pump works. Loading comes before playing, and the loaded file bytes stay with the sound so
 * that a sample can be rebuilt after its buffer is lost.
 */
#include "engine/sound/KSound.h"

#include "engine/system/KMiscTools.h"
#include "engine/system/KResource.h"
#include "engine/system/KSysLock.h"
#include "engine/system/KSysThread.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

namespace {

constexpr uint32_t kStatusSounding = 0x1D; // playing or looping
constexpr int kPriorityLevel = 2;
// Decoded samples larger than this are refused rather than exhausting memory.
constexpr size_t kMaxSampleBytes = 256u << 20;

uint32_t readLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t readLe16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

// Process-wide sound state. The pump thread is stopped and joined by the
// destructor before the lists and the lock it uses go away.
struct KSound::System {
    std::once_flag once;
    bool initialised = false;
    std::unique_ptr<plat::SoundDevice> device;
    std::unique_ptr<plat::SoundBuffer> primary;
    int32_t attenuation[100];
    int streamVolume = 100;
    int sampleVolume = 100;
    bool suspended = false;
    KSysLock lock;
    KList<KSound> idle;
    KList<KSound> pumped;
    std::mutex wakeLock;
    std::condition_variable wake;
    bool stop = false;
    // Set when a stream starts, for a pump that sleeps with none to feed.
    bool streamStarted = false;
    std::unique_ptr<KSysThread> pump;

    System() {
        // Level 0 is set apart because the logarithm of zero is minus infinity.
        attenuation[0] = plat::kSoundVolumeMin;
        for (int i = 1; i < 100; ++i) {
            // Each factor of 0.92 in level costs 100 units of attenuation: level 92 gives -100,
            // level 50 about -831. The result is kept from falling below the device minimum.
            const double db = -100.0 * std::log(i / 100.0) / std::log(0.92);
            attenuation[i] = std::max<int32_t>(plat::kSoundVolumeMin, int32_t(db));
        }
    }

    ~System() {
        {
            // The flag changes under wakeLock so the pump cannot test it, miss the change and then
            // sleep through the notification.
            std::lock_guard<std::mutex> guard(wakeLock);
            stop = true;
        }
        wake.notify_all();
        pump.reset();
    }
};

// Holds the global sound lock for a scope.
class SoundLockGuard {
public:
    // Guards nest on one thread, for example when the destructor calls freeSound and that calls
    // stopStream, so KSysLock has to let its owner acquire it again.
    explicit SoundLockGuard(KSysLock& lock) : m_lock(lock) { m_lock.acquire(); }
    ~SoundLockGuard() { m_lock.release(); }
    SoundLockGuard(const SoundLockGuard&) = delete;
    SoundLockGuard& operator=(const SoundLockGuard&) = delete;

private:
    KSysLock& m_lock;
};

// The local static is built on first use, so sounds constructed during static initialisation of
// other sources still find it ready.
KSound::System& KSound::system() {
    static System s;
    return s;
}

// Runs once, under the once flag in the constructor. Only a failure to create the device leaves
// s.device empty; if a later step fails the device stays, and sounds can still try to create
// buffers on it.
void KSound::initSoundSystem(KSound* first) {
    System& s = system();
    // Steps after a failure are skipped, but the pump always starts.
    [&] {
        plat::SoundResult r = plat::SoundDevice::create(s.device);
        if (r != plat::kSoundOk) {
            s.device.reset();
            KMiscTools::messageBox("Warning", "Sound Card not detected. The game will continue without audio.");
            KMiscTools::log("Sound: DirectSoundCreate returned 0x%X, ERROR", unsigned(r));
            return;
        }
        KMiscTools::log("Sound: DirectSound initialized");
        r = s.device->setCooperativeLevel(nullptr, kPriorityLevel);
        if (r != plat::kSoundOk) {
            KMiscTools::log("Sound: SetCooperativeLevel returned 0x%X, ERROR", unsigned(r));
            return;
        }
        plat::SoundBufferDesc desc;
        desc.flags = plat::kSoundBufferPrimary | plat::kSoundBufferPositionNotify | plat::kSoundBufferAccuratePosition;
        r = s.device->createBuffer(desc, s.primary);
        if (r != plat::kSoundOk) {
            KMiscTools::log("Sound: CreateSoundBuffer (primary) returned 0x%X, ERROR", unsigned(r));
            return;
        }
        // Two channels of 16 bits make a 4-byte block, and 44100 blocks a second make 176400
        // bytes.
        r = s.primary->setFormat(plat::PcmFormat{1, 2, 44100, 176400, 4, 16});
        if (r != plat::kSoundOk) {
            KMiscTools::log("Sound: SetFormat (primary) returned 0x%X, ERROR", unsigned(r));
            return;
        }
        r = s.primary->play(true);
        if (r != plat::kSoundOk)
            KMiscTools::log("Sound: play (primary) returned 0x%X, ERROR", unsigned(r));
        else
            KMiscTools::log("Sound: primary buffer started");
    }();
    s.pump = std::make_unique<KSysThread>(&KSound::pumpThread, first, 0);
    s.pump->setThreadPriority(1);
    s.initialised = true;
}

// The pump waits on real time, not the program clock: under a test's virtual
// clock a sleeping background thread would otherwise move time for everyone.
// With no stream to feed it sleeps until one starts: an idle game has no
// thread waking for nothing.
void KSound::pumpThread(void*, int32_t) {
    System& s = system();
    for (;;) {
        bool feeding;
        {
            SoundLockGuard guard(s.lock);
            feeding = s.pumped.count > 0;
        }
        {
            std::unique_lock<std::mutex> lk(s.wakeLock);
            // While streams are fed only a stop cuts the wait short. Half a stream buffer has to
            // last well beyond these 20 ms, or the play position could cross a whole half between
            // two looks: 16-bit stereo at 44100 Hz uses 3528 bytes in that time.
            if (feeding)
                s.wake.wait_for(lk, std::chrono::milliseconds(20), [&s] { return s.stop; });
            else
                s.wake.wait(lk, [&s] { return s.stop || s.streamStarted; });
            if (s.stop)
                return;
            // Clearing the flag loses no stream: a sound joins the pumped list before the flag is
            // set, and the loop looks at that list again before it can sleep.
            s.streamStarted = false;
        }
        pumpStreams();
    }
}

// Wakes a pump that sleeps with no stream to feed. A stream started between
// the pump's look at the list and its sleep leaves the flag set, so the
// pump does not sleep through it.
void KSound::wakePump() {
    System& s = system();
    {
        std::lock_guard<std::mutex> guard(s.wakeLock);
        s.streamStarted = true;
    }
    s.wake.notify_one();
}

// Decoding and the user's fill and reset callbacks run here on the pump thread with the global
// lock held. A callback that waits for another thread needing that lock would deadlock. A stream
// that ends moves itself to the idle list during this walk, so forEach has to cope with the
// visited element being unlinked.
void KSound::pumpStreams() {
    System& s = system();
    SoundLockGuard guard(s.lock);
    s.pumped.forEach([](KSound* sound) { sound->pumpStream(); });
}

// The system is set up before the lock is taken and the sound is listed; new sounds start idle.
KSound::KSound() : m_decoder(std::make_unique<OggVorbis_File>()) {
    System& s = system();
    std::call_once(s.once, [this] { initSoundSystem(this); });
    SoundLockGuard guard(s.lock);
    s.idle.append(this);
}

KSound::~KSound() {
    System& s = system();
    {
        SoundLockGuard guard(s.lock);
        if (m_pumped) {
            s.pumped.unlink(this);
            // The flag is cleared before freeSound because stopStream would otherwise unlink the
            // sound again and append the dying object to the idle list. Holding the lock
            // throughout keeps the pump from using the sound meanwhile.
            m_pumped = false;
        } else {
            s.idle.unlink(this);
        }
        freeSound();
    }
}

// --- helpers ---

int32_t KSound::attenuationForLevel(int level) {
    // Level 100 shares the entry of level 99, about -12, since the table ends there.
    return system().attenuation[std::clamp(level, 0, 99)];
}

// The sound's own volume is scaled by the global one for its kind: 80 with a global volume of 50
// gives level 40. The choice depends on m_stream, which freeSound clears and startStreamDecoder
// sets.
int32_t KSound::levelAttenuation() const {
    const System& s = system();
    const int global = m_stream ? s.streamVolume : s.sampleVolume;
    return attenuationForLevel(m_volume * global / 100);
}

void KSound::applyVoiceSettings(plat::SoundBuffer* voice) const {
    voice->setVolume(levelAttenuation());
    voice->setPan(0);
}

plat::SoundBuffer* KSound::getVoice(int index) const {
    return index >= 0 && index < kMaxVoices ? m_voices[index].get() : nullptr;
}

bool KSound::isSuspended() {
    return system().suspended;
}

// False until the first sound has been constructed, because initialised is set at the end of the
// setup.
bool KSound::hasNoDevice() {
    return system().initialised && !system().device;
}

int KSound::detectFormat(const char* path) {
    if (!path)
        return -1;
    // Only the text after the last dot counts, whatever its case: "a.b.OGG" gives 1. A dot in a
    // folder name before a file without extension gives -1.
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return -1;
    if (strcasecmp(dot, ".wav") == 0)
        return 0;
    if (strcasecmp(dot, ".ogg") == 0)
        return 1;
    return -1;
}

// The index is not checked here, so callers must stay within 0 to kMaxVoices - 1. An empty slot is
// fine.
void KSound::releaseVoice(int voice) {
    if (m_voices[voice]) {
        m_voices[voice]->stop();
        m_voices[voice].reset();
    }
    m_duplicate[voice] = false;
}

// Also makes sample buffers. m_waveFormat must be set beforehand, as the description points to it.
// The old voice goes first and the new one is stored only once it has been filled, so on failure
// the slot is empty; callers test m_voices to find out.
void KSound::createStreamBuffer(int voice, uint32_t bytes) {
    releaseVoice(voice);
    System& s = system();
    if (!s.device)
        return;
    plat::SoundBufferDesc desc;
    desc.flags = plat::kSoundBufferCtrlVolume | plat::kSoundBufferCtrlPan | plat::kSoundBufferSoftware |
                 plat::kSoundBufferGlobalFocus | plat::kSoundBufferAccuratePosition;
    desc.bytes = bytes;
    desc.format = &m_waveFormat;
    std::unique_ptr<plat::SoundBuffer> buffer;
    plat::SoundResult r = s.device->createBuffer(desc, buffer);
    if (r != plat::kSoundOk) {
        KMiscTools::log("Sound: CreateSoundBuffer (secondary) returned 0x%X, ERROR", unsigned(r));
        return;
    }
    void* p = nullptr;
    uint32_t n = 0;
    r = buffer->lock(0, 0, &p, &n, nullptr, nullptr, true);
    if (r != plat::kSoundOk) {
        KMiscTools::log("Sound: Lock (create secondary) returned 0x%X, ERROR", unsigned(r));
        return;
    }
    // Silence is the midpoint 0x80 for unsigned 8-bit samples and zero for 16-bit ones. Whatever
    // the caller does not overwrite later stays quiet.
    std::memset(p, m_waveFormat.bitsPerSample == 8 ? 0x80 : 0, n);
    buffer->unlock(p, n, nullptr, 0);
    m_voices[voice] = std::move(buffer);
}

// --- WAV ---

bool KSound::parseWav(const unsigned char* data, long size, WavInfo& out) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    // Offsets are 64-bit so that a chunk length near 4 GB cannot wrap the position back into the
    // data. The limit is the smaller of the length in the header plus 8 and the bytes really
    // there.
    const uint64_t limit = std::min<uint64_t>(uint64_t(readLe32(data + 4)) + 8, uint64_t(size));
    bool haveFormat = false;
    bool haveData = false;
    uint64_t at = 12;
    // Chunks may come in either order and others are stepped over; the walk ends once both wanted
    // chunks are found.
    while (at + 8 <= limit && !(haveFormat && haveData)) {
        const unsigned char* chunk = data + at;
        const uint64_t length = readLe32(chunk + 4);
        const uint64_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields we read end at byte 16 of the chunk; a shorter or
            // truncated chunk is not a format.
            if (length >= 16 && body + 16 <= uint64_t(size)) {
                const uint16_t channels = readLe16(data + body + 2);
                const uint16_t bits = readLe16(data + body + 14);
                out.format.formatTag = 1;
                out.format.channels = channels;
                out.format.samplesPerSec = readLe32(data + body + 4);
                out.format.bitsPerSample = bits;
                // Block size and byte rate are worked out from channels and depth, not read from
                // the chunk, so they agree with each other: 16 bits and 2 channels give 4 bytes.
                out.format.blockAlign = uint16_t(uint32_t(bits) * channels / 8);
                out.format.avgBytesPerSec = out.format.samplesPerSec * out.format.blockAlign;
                haveFormat = true;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out.pcm = data + body;
            // A cut-off file plays what it has: a stated length of 5000 with 1200 bytes left gives
            // 1200. A chunk body starting at or past the end gives 0.
            out.pcmBytes = long(std::min<uint64_t>(length, uint64_t(size) - std::min<uint64_t>(body, uint64_t(size))));
            haveData = true;
        }
        // Chunks of odd length are followed by a pad byte.
        at = body + length + (length & 1);
    }
    return haveFormat;
}

// --- Ogg ---

size_t KSound::oggRead(void* out, size_t size, size_t count, void* self) {
    auto* k = static_cast<KSound*>(self);
    if (!k->m_fileData || size == 0)
        return 0;
    const size_t want = size * count;
    const size_t left = size_t(k->m_fileSize - k->m_readPosition);
    const size_t take = std::min(want, left) / size * size;
    std::memcpy(out, k->m_fileData.get() + k->m_readPosition, take);
    k->m_readPosition += long(take);
    return take / size;
}

// Returning 0 tells vorbisfile that the source can seek, which the rewinds through ov_time_seek
// depend on. The clamp keeps the position within the data, so oggRead's count of bytes left is
// never negative.
int KSound::oggSeek(void* self, int64_t offset, int whence) {
    auto* k = static_cast<KSound*>(self);
    int64_t target = k->m_fileSize;
    if (whence == SEEK_SET)
        target = offset;
    else if (whence == SEEK_CUR)
        target = k->m_readPosition + offset;
    k->m_readPosition = long(std::clamp<int64_t>(target, 0, k->m_fileSize));
    return 0;
}

// Called by ov_clear. The bytes belong to m_fileData and outlive the decoder, so this only
// rewinds.
int KSound::oggClose(void* self) {
    static_cast<KSound*>(self)->m_readPosition = 0;
    return 0;
}

long KSound::oggTell(void* self) {
    return static_cast<KSound*>(self)->m_readPosition;
}

// Leaves m_decoderOpen true and m_waveFormat describing the output, or returns false with the
// decoder closed. The decoder keeps this sound as its data source, so the object must not move
// while it is open.
bool KSound::openOggStream() {
    closeOggStream();
    m_readPosition = 0;
    const ov_callbacks callbacks = {&KSound::oggRead, &KSound::oggSeek, &KSound::oggClose, &KSound::oggTell};
    if (ov_test_callbacks(this, m_decoder.get(), nullptr, 0, callbacks) != 0)
        return false;
    if (ov_test_open(m_decoder.get()) != 0) {
        ov_clear(m_decoder.get());
        return false;
    }
    m_decoderOpen = true;
    const vorbis_info* info = ov_info(m_decoder.get(), -1);
    const uint16_t channels = info ? uint16_t(std::clamp(info->channels, 0, 255)) : 0;
    const uint32_t rate = info && info->rate > 0 ? uint32_t(info->rate) : 0;
    // Samples are decoded as 16-bit, hence the factor 2: two channels at 44100 Hz give 176400
    // bytes a second and 4-byte blocks.
    m_waveFormat = plat::PcmFormat{1, channels, rate, rate * 2u * channels, uint16_t(2 * channels), 16};
    return true;
}

void KSound::closeOggStream() {
    if (m_decoderOpen)
        ov_clear(m_decoder.get());
    m_decoderOpen = false;
}

// Collects the output in steps of up to m_halfSize bytes, since ov_read may return fewer than
// asked; 0 marks the end. A negative result or a total above kMaxSampleBytes gives up, leaving pcm
// untouched.
bool KSound::decodeOgg(std::unique_ptr<unsigned char[]>& pcm, long& pcmBytes) {
    std::vector<unsigned char> all;
    std::vector<unsigned char> step(m_halfSize);
    for (;;) {
        int bitstream = 0;
        const long r =
            ov_read(m_decoder.get(), reinterpret_cast<char*>(step.data()), int(step.size()), 0, 2, 1, &bitstream);
        if (r == 0)
            break;
        if (r < 0 || all.size() + size_t(r) > kMaxSampleBytes) {
            closeOggStream();
            return false;
        }
        all.insert(all.end(), step.begin(), step.begin() + r);
    }
    pcm.reset(new unsigned char[all.size()]);
    if (!all.empty())
        std::memcpy(pcm.get(), all.data(), all.size());
    pcmBytes = long(all.size());
    return true;
}

// --- loading ---

bool KSound::loadSample(const char* path, int volume, bool loop, int voiceCount) {
    if (system().suspended || !path)
        return false;
    unsigned char* data = nullptr;
    long size = 0;
    if (!KResource::loadResource(path, data, size))
        return false;
    if (!loadSampleFromMemory(voiceCount, detectFormat(path), data, size, volume, loop)) {
        KMiscTools::log("Sound: cannot load sample \"%s\"", path);
        delete[] data;
        return false;
    }
    return true;
}

bool KSound::loadSampleFromMemory(int voiceCount, int format, unsigned char* data, long size, int volume, bool loop) {
    System& s = system();
    if (!s.device)
        return false;
    // Frees the old sound before taking the new bytes, as freeSound also resets m_fileData. A
    // caller passing the sound's own bytes back has to release them first, as reloadSample does.
    freeSound();
    m_fileData.reset(data);
    m_fileSize = size;
    m_loop = loop;
    m_requestedVoices = int16_t(voiceCount);
    m_format = format;

    // On failure the caller keeps (and frees) the bytes.
    auto fail = [this] {
        // The release has to precede freeSound, which would delete the bytes the caller still
        // owns.
        m_fileData.release();
        m_fileSize = 0;
        freeSound();
        return false;
    };

    std::unique_ptr<unsigned char[]> decoded;
    const unsigned char* pcm = nullptr;
    long pcmBytes = 0;
    if (format == 0) {
        WavInfo wav;
        if (!parseWav(data, size, wav))
            return fail();
        m_waveFormat = wav.format;
        pcm = wav.pcm;
        pcmBytes = wav.pcmBytes;
    } else if (format == 1) {
        const bool ok = openOggStream() && decodeOgg(decoded, pcmBytes);
        // A sample is decoded in full, so the decoder is no longer needed; the compressed bytes
        // remain in m_fileData for reloadSample.
        closeOggStream();
        if (!ok)
            return fail();
        pcm = decoded.get();
    } else {
        return fail();
    }

    const int voices = std::clamp(voiceCount, 0, kMaxVoices);
    for (int i = 0; i < voices; ++i) {
        m_duplicate[i] = false;
        // Voices after the first try to be duplicates of voice 0; if the device declines, the
        // voice gets a buffer of its own.
        if (i > 0 && s.device->duplicateBuffer(*m_voices[0], m_voices[i]) == plat::kSoundOk) {
            // Nudging the volume of a fresh duplicate makes sure its own
            // volume is in force rather than the original's.
            int32_t v = 0;
            m_voices[i]->getVolume(&v);
            m_voices[i]->setVolume(v != 0 ? 0 : -100);
            m_voices[i]->setVolume(v);
            m_duplicate[i] = true;
        } else {
            createStreamBuffer(i, uint32_t(std::max<long>(pcmBytes, 0)));
        }
        if (!m_voices[i])
            return fail();
    }
    for (int i = 0; i < voices; ++i) {
        void* p = nullptr;
        uint32_t n = 0;
        const plat::SoundResult r = m_voices[i]->lock(0, 0, &p, &n, nullptr, nullptr, true);
        if (r != plat::kSoundOk) {
            KMiscTools::log("Sound: Lock (sample) returned 0x%X, ERROR", unsigned(r));
            return fail();
        }
        // The copy is bounded by both the locked size and the PCM size.
        std::memcpy(p, pcm, std::min<size_t>(n, size_t(pcmBytes)));
        m_voices[i]->unlock(p, n, nullptr, 0);
        // Only the sample's own volume is used here; playSample applies the global sample volume
        // before each start.
        m_voices[i]->setVolume(attenuationForLevel(volume));
        m_voices[i]->setPan(0);
    }
    m_voiceCount = voices;
    m_nextVoice = 0;
    m_volume = volume;
    m_loaded = true;
    m_loop = loop;
    return true;
}

bool KSound::loadStream(const char* path) {
    if (system().suspended || !path)
        return false;
    unsigned char* data = nullptr;
    long size = 0;
    if (!KResource::loadResource(path, data, size))
        return false;
    if (!loadStreamFromMemory(data, size)) {
        KMiscTools::log("Sound: cannot load stream \"%s\"", path);
        delete[] data;
        return false;
    }
    return true;
}

// True means that the source opened. Without a device or a buffer m_loaded stays false, and
// playStream then refuses. If the source does not open, the bytes are released again for the
// caller to free.
bool KSound::loadStreamFromMemory(unsigned char* data, long size) {
    freeSound();
    m_halfSize = kHalfSize;
    m_format = 1;
    m_fileData.reset(data);
    m_fileSize = size;
    if (!openOggStream()) {
        m_fileData.release();
        m_fileSize = 0;
        return false;
    }
    startStreamDecoder();
    return true;
}

bool KSound::loadStreamFromCallback(int channels, int bitsPerSample, int samplesPerSecond, ResetFunction reset,
                                    FillFunction fill, void* user, long halfSize) {
    freeSound();
    const plat::PcmFormat format{1,
                                 uint16_t(channels),
                                 uint32_t(samplesPerSecond),
                                 uint32_t(samplesPerSecond) * uint32_t(channels * bitsPerSample / 8),
                                 uint16_t(channels * bitsPerSample / 8),
                                 uint16_t(bitsPerSample)};
    if (!fill || !plat::isPlayableFormat(format) || halfSize < format.blockAlign || halfSize > (1 << 22))
        return false;
    m_waveFormat = format;
    // Rounds down to whole blocks so that a half never splits a frame: 10001 bytes with 4-byte
    // blocks become 10000. The check above leaves at least one block.
    m_halfSize = uint32_t(halfSize / format.blockAlign * format.blockAlign);
    // Marks the source as neither WAV nor Ogg, so stopStream rewinds it through the reset
    // callback.
    m_format = -1;
    m_resetFunction = reset;
    m_fillFunction = fill;
    m_fillUser = user;
    startStreamDecoder();
    return true;
}

// Needs m_waveFormat and m_halfSize set. The device buffer holds two halves in voice 0; the decode
// buffer holds one half, the unit fillStreamHalf works in.
void KSound::startStreamDecoder() {
    if (!system().device)
        return;
    if (!m_decodeBuffer)
        m_decodeBuffer.reset(new unsigned char[m_halfSize]);
    createStreamBuffer(0, 2 * m_halfSize);
    if (m_voices[0]) {
        m_loaded = true;
        m_voiceCount = 1;
        m_stream = true;
    } else {
        m_decodeBuffer.reset();
    }
}

// Order matters: stopStream rewinds through the decoder or the reset callback, and the decoder
// reads from m_fileData, so the stream stops first, the decoder closes next and the bytes go last.
// Format, volume, loop and requested voice count are kept. Calling it on an empty sound does
// nothing harmful.
void KSound::freeSound() {
    System& s = system();
    SoundLockGuard guard(s.lock);
    if (m_stream)
        stopStream();
    closeOggStream();
    for (int i = 0; i < kMaxVoices; ++i)
        releaseVoice(i);
    m_decodeBuffer.reset();
    m_fileData.reset();
    m_fileSize = 0;
    m_readPosition = 0;
    m_fillFunction = nullptr;
    m_resetFunction = nullptr;
    m_fillUser = nullptr;
    m_loaded = false;
    m_stream = false;
    m_voiceCount = 0;
}

// --- samples ---

bool KSound::reloadSample() {
    // Taking the bytes out first keeps them alive through the freeSound inside
    // loadSampleFromMemory. If loading fails they are deleted and the sound stays empty.
    unsigned char* bytes = m_fileData.release();
    const long size = m_fileSize;
    m_fileSize = 0;
    if (!bytes)
        return false;
    if (!loadSampleFromMemory(m_requestedVoices, m_format, bytes, size, m_volume, m_loop)) {
        delete[] bytes;
        return false;
    }
    return true;
}

void KSound::playSample() {
    if (!m_loaded || m_paused || system().suspended || m_voiceCount <= 0)
        return;
    // Voices are used in turn, so with three of them the starts go 0, 1, 2, 0. A voice still
    // sounding when its turn returns starts over from the beginning.
    const int v = m_nextVoice;
    auto start = [this, v]() -> plat::SoundResult {
        // Looked up on each attempt, because a reload between the two attempts replaces the
        // buffers. If the reload failed the voice is null and the attempt does nothing.
        plat::SoundBuffer* voice = getVoice(v);
        if (!voice)
            return plat::kSoundOk;
        applyVoiceSettings(voice);
        voice->setCurrentPosition(0);
        return voice->play(m_loop);
    };
    plat::SoundResult r = start();
    if (r == plat::kSoundBufferLost) {
        KMiscTools::log("Sound: buffer lost, reloading sample before playing");
        reloadSample();
        r = start();
    }
    if (r != plat::kSoundOk)
        KMiscTools::log("Sound: Play returned 0x%X for sample when playing, WARNING", unsigned(r));
    m_nextVoice = v + 1 >= m_voiceCount ? 0 : v + 1;
}

void KSound::stopSample() {
    for (auto& voice : m_voices)
        if (voice)
            voice->stop();
    // Stopping also ends a pause; otherwise playSample would keep refusing.
    m_paused = false;
}

void KSound::pauseSample() {
    m_paused = true;
    for (int i = 0; i < kMaxVoices; ++i) {
        if (!m_voices[i])
            continue;
        uint32_t pos = 0;
        m_voices[i]->getCurrentPosition(&pos, nullptr);
        m_savedPositions[i] = int32_t(pos);
        m_voices[i]->stop();
    }
    // The later position of the last two voices is given to all in use: with three voices at 500,
    // 1200 and 900, each gets 1200. Resuming starts just one voice, and so the place does not
    // depend on which one it is.
    if (m_voiceCount >= 2) {
        const int32_t a = m_savedPositions[m_voiceCount - 2];
        const int32_t b = m_savedPositions[m_voiceCount - 1];
        const int32_t keep = a > b ? a : b;
        for (int i = 0; i < m_voiceCount; ++i)
            m_savedPositions[i] = keep;
    }
}

void KSound::resumeSample() {
    auto resumeVoices = [this]() -> plat::SoundResult {
        plat::SoundResult r = plat::kSoundOk;
        for (int i = 0; i < kMaxVoices; ++i) {
            if (!m_voices[i])
                continue;
            applyVoiceSettings(m_voices[i].get());
            m_voices[i]->setCurrentPosition(uint32_t(std::max(m_savedPositions[i], 0)));
            // Only the voice whose turn is next gets started; the others just receive their
            // settings and position.
            if (plat::SoundBuffer* next = getVoice(m_nextVoice))
                r = next->play(m_loop);
        }
        return r;
    };
    plat::SoundResult r = resumeVoices();
    if (r == plat::kSoundBufferLost) {
        KMiscTools::log("Sound: buffer lost, reloading sample before resuming");
        // Reloading empties the sound; the places to resume from survive it.
        int32_t saved[kMaxVoices];
        std::copy(std::begin(m_savedPositions), std::end(m_savedPositions), saved);
        reloadSample();
        std::copy(std::begin(saved), std::end(saved), m_savedPositions);
        r = resumeVoices();
    }
    if (r != plat::kSoundOk) {
        KMiscTools::log("Sound: Play returned 0x%X for sample when resuming, WARNING", unsigned(r));
        // m_paused stays set, so a later resume can try again.
        return;
    }
    m_paused = false;
}

bool KSound::isPlaying() {
    if (!m_loaded || m_paused || system().suspended)
        return false;
    if (m_stream) {
        // The pump thread stops streams that run out.
        SoundLockGuard guard(system().lock);
        // A paused stream stays in the pumped list too, which is why m_paused is tested earlier.
        return m_pumped;
    }
    for (const auto& voice : m_voices) {
        uint32_t status = 0;
        if (voice && voice->getStatus(&status) == plat::kSoundOk && (status & kStatusSounding))
            return true;
    }
    return false;
}

// --- streams ---

long KSound::readStreamBytes(unsigned char* out, long bytes) {
    if (m_fillFunction)
        return m_fillFunction(m_fillUser, out, bytes);
    if (!m_decoderOpen)
        return -1;
    int bitstream = 0;
    return ov_read(m_decoder.get(), reinterpret_cast<char*>(out), int(bytes), 0, 2, 1, &bitstream);
}

// Decodes one half into m_decodeBuffer and copies it to its place in the ring. False means an
// error or no bytes at all; in the latter case the half has still been filled with silence, so
// callers also look at m_sourceEnd.
bool KSound::fillStreamHalf(int half) {
    if (!m_decodeBuffer || !m_voices[0])
        return false;
    long decoded = 0;
    const long want = long(m_halfSize);
    while (decoded < want) {
        long r = readStreamBytes(m_decodeBuffer.get() + decoded, want - decoded);
        // A looping source is rewound and read once more. If that read gives nothing either, the
        // loop below ends instead of spinning on an empty source.
        if (r <= 0 && m_streamLoop) {
            if (m_fillFunction) {
                if (m_resetFunction)
                    m_resetFunction(m_fillUser);
            } else {
                ov_time_seek(m_decoder.get(), 0);
            }
            r = readStreamBytes(m_decodeBuffer.get() + decoded, want - decoded);
        }
        // An error leaves before the device buffer is locked, so the old contents stay.
        if (r < 0)
            return false;
        if (r == 0)
            break;
        // Capped so that decoded cannot exceed the half, even if a callback reports more than it
        // was asked for.
        decoded += std::min(r, want - decoded);
    }
    // A half the source could not fill holds its last bytes: the stream ends
    // there, at a place in the buffer the pump lets the play position reach.
    if (decoded < want && !m_streamLoop && m_sourceEnd < 0)
        m_sourceEnd = long(half) * want + decoded;
    // Ring offsets count from the start of half 0: with halves of 1000 bytes, a source that runs
    // out 300 bytes into half 1 ends at 1300. Only the first end is kept, as later refills find
    // nothing and must not move it.
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    const plat::SoundResult r = m_voices[0]->lock(uint32_t(half) * m_halfSize, m_halfSize, &p1, &n1, &p2, &n2, false);
    if (r != plat::kSoundOk) {
        KMiscTools::log("Sound: Lock (stream) returned 0x%X, FAILED", unsigned(r));
    } else {
        const int silence = m_waveFormat.bitsPerSample == 8 ? 0x80 : 0;
        std::memset(static_cast<unsigned char*>(p1) + decoded, silence, n1 - size_t(decoded));
        std::memcpy(p1, m_decodeBuffer.get(), size_t(decoded));
        m_voices[0]->unlock(p1, n1, p2, n2);
    }
    return decoded > 0;
}

// Both halves are filled before the sound starts, and the sound joins the pumped list last, so the
// pump does not touch a stream that is still being prepared. Starting a playing stream again
// rewinds it through stopStream.
bool KSound::playStream(bool loop) {
    System& s = system();
    if (m_paused && !s.suspended)
        return false;
    stopStream();
    if (!m_loaded || !m_voices[0])
        return false;
    m_pumped = false;
    // A looping stream wraps inside the first two halves too, so one shorter
    // than the buffer has no gap at its first wrap.
    m_streamLoop = loop;
    // For streams this field is the half to refill next, not a voice. Half 0 is due first, once
    // playback has moved on to half 1.
    m_nextVoice = 0;
    m_sourceEnd = -1;
    m_tailBytes = -1;
    // A source that ends inside the first half leaves the second silent.
    const bool filled = fillStreamHalf(0) && (fillStreamHalf(1) || m_sourceEnd >= 0);
    m_streamLoop = false;
    if (!filled)
        return false;
    if (m_sourceEnd >= 0)
        startTail(0);
    plat::SoundBuffer* voice = m_voices[0].get();
    voice->setVolume(levelAttenuation());
    voice->setCurrentPosition(0);
    plat::SoundResult r = voice->play(true);
    if (r == plat::kSoundBufferLost) {
        KMiscTools::log("Sound: buffer lost, re-creating for stream");
        createStreamBuffer(0, 2 * m_halfSize);
    }
    if (r != plat::kSoundOk)
        KMiscTools::log("Sound: Play returned 0x%X for stream, WARNING", unsigned(r));
    SoundLockGuard guard(s.lock);
    s.idle.unlink(this);
    s.pumped.append(this);
    m_pumped = true;
    m_streamLoop = loop;
    // Called after the append, so a woken pump finds the stream in the list. The global lock is
    // held here while wakeLock is taken; the pump never holds both, so the order cannot deadlock.
    wakePump();
    return true;
}

// Returns the sound to the idle list and rewinds its source, so the next playStream begins at the
// start. It runs on callers' threads and, when a stream runs out, on the pump thread. While
// everything is suspended it does nothing.
void KSound::stopStream() {
    System& s = system();
    if (s.suspended)
        return;
    SoundLockGuard guard(s.lock);
    if (m_pumped) {
        s.pumped.unlink(this);
        s.idle.append(this);
    }
    if (m_loaded && m_voices[0]) {
        m_voices[0]->stop();
        if (m_format == 1 && m_decoderOpen)
            ov_time_seek(m_decoder.get(), 0);
        else if (m_fillFunction && m_resetFunction)
            m_resetFunction(m_fillUser);
    }
    m_savedPositions[0] = -1;
    m_paused = false;
    m_pumped = false;
    m_streamLoop = false;
    m_sourceEnd = -1;
    m_tailBytes = -1;
}

void KSound::pause(bool pause) {
    System& s = system();
    if (!m_loaded || s.suspended)
        return;
    // Samples are handled without the lock, as the pump does not touch them.
    if (!m_stream) {
        // Looping samples keep their place; one-shot samples simply stop.
        if (!m_loop) {
            if (pause)
                stopSample();
        } else if (pause) {
            pauseSample();
        } else if (m_paused) {
            resumeSample();
        }
        return;
    }
    SoundLockGuard guard(s.lock);
    if (pause) {
        // Pausing twice must not replace the saved position, and only a stream that was started
        // can be paused.
        if (m_paused || !m_pumped)
            return;
        m_savedPositions[0] = 0;
        if (m_voices[0]) {
            uint32_t pos = 0;
            m_voices[0]->getCurrentPosition(&pos, nullptr);
            m_voices[0]->stop();
            // The stream stays in the pumped list while paused; pumpStream skips it, so no data is
            // decoded or lost until it resumes.
            m_paused = true;
            m_savedPositions[0] = int32_t(pos);
        }
        return;
    }
    if (!m_paused || !m_pumped || !m_voices[0])
        return;
    auto resume = [this]() {
        applyVoiceSettings(m_voices[0].get());
        // The halves still hold their data, so playback picks up at the saved byte and m_nextVoice
        // remains right.
        m_voices[0]->setCurrentPosition(uint32_t(std::max(m_savedPositions[0], 0)));
        return m_voices[0]->play(true);
    };
    plat::SoundResult r = resume();
    if (r == plat::kSoundBufferLost) {
        KMiscTools::log("Sound: buffer lost, re-creating for stream");
        createStreamBuffer(0, 2 * m_halfSize);
        m_savedPositions[0] = 0;
        r = m_voices[0] ? resume() : r;
    }
    if (r != plat::kSoundOk) {
        KMiscTools::log("Sound: Play returned 0x%X for stream, WARNING", unsigned(r));
        return;
    }
    m_paused = false;
    m_savedPositions[0] = -1;
}

// Once the source has ended, the bytes still to be heard from the play
// position up to the end of the last decoded ones.
void KSound::startTail(uint32_t position) {
    const long ring = 2 * long(m_halfSize);
    // Adding the ring keeps the difference positive across the wrap. With halves of 1000 bytes, an
    // end at 300 and a position of 1200 leave 1100 bytes: 800 to the end of the ring and 300 after
    // it.
    m_tailBytes = (m_sourceEnd - long(position) + ring) % ring;
    m_tailPosition = position;
}

// A half is refilled as soon as the play position has left it. A stream that
// does not loop plays on through its last decoded bytes (the rest of the
// buffer is silent) and stops once the position has passed them.
void KSound::pumpStream() {
    if (!m_voices[0] || m_paused)
        return;
    uint32_t pos = 0;
    m_voices[0]->getCurrentPosition(&pos, nullptr);
    if (m_tailBytes >= 0) {
        const long ring = 2 * long(m_halfSize);
        // Takes off the distance played since the last look, wrap included: in a ring of 2000,
        // moving from 1900 to 100 is 200 bytes. A full turn between two looks would go unnoticed,
        // so this relies on the pump running often enough.
        m_tailBytes -= (long(pos) - long(m_tailPosition) + ring) % ring;
        m_tailPosition = pos;
        if (m_tailBytes <= 0) {
            stopStream();
            return;
        }
    }
    // Noted before the refills so that startTail runs once, on the pass in which the source ends.
    const bool ended = m_sourceEnd >= 0;
    bool ok = true;
    // With halves of 1000 bytes, a position of 1040 refills half 0 and makes half 1 due; when the
    // position wraps to 30, half 1 is refilled. Checking which half is due stops a second refill
    // during the same pass through a half.
    if (m_nextVoice == 0 && pos >= m_halfSize) {
        ok = fillStreamHalf(0) && ok;
        m_nextVoice = 1;
    }
    if (m_nextVoice == 1 && pos < m_halfSize) {
        ok = fillStreamHalf(1) && ok;
        m_nextVoice = 0;
    }
    if (!ended && m_sourceEnd >= 0)
        startTail(pos);
    // A decoding error leaves the half as it was: nothing sensible to play on.
    if (!ok && !m_streamLoop && m_sourceEnd < 0)
        stopStream();
}

// --- volumes and suspension ---

void KSound::setVolume(int volume) {
    // Stored even when nothing is loaded or sound is suspended; playing or resuming works out the
    // level from it later.
    m_volume = volume;
    if (!m_loaded || system().suspended)
        return;
    for (auto& voice : m_voices)
        if (voice)
            voice->setVolume(levelAttenuation());
}

// Each sound's setVolume is called with its own volume, just to work out the attenuation again
// from the new global levels. Loaded sounds in both lists change at once. While suspended the new
// values are not stored.
void KSound::setGlobalVolumes(int streamVolume, int sampleVolume) {
    System& s = system();
    if (s.suspended)
        return;
    SoundLockGuard guard(s.lock);
    s.streamVolume = streamVolume;
    s.sampleVolume = sampleVolume;
    s.pumped.forEach([](KSound* k) { k->setVolume(k->m_volume); });
    s.idle.forEach([](KSound* k) { k->setVolume(k->m_volume); });
}

void KSound::suspendAll() {
    System& s = system();
    if (!s.initialised || s.suspended)
        return;
    SoundLockGuard guard(s.lock);
    auto suspend = [](KSound* k) {
        k->m_suspendFlag = false;
        k->pause(true);
        // Only sounds that pause really paused are marked. A one-shot sample is stopped instead,
        // leaves m_paused false and so is not resumed. Sounds paused earlier by their user are
        // skipped below and stay paused after resumeAll.
        if (k->m_paused)
            k->m_suspendFlag = true;
    };
    s.pumped.forEach([&](KSound* k) {
        if (!k->m_paused)
            suspend(k);
    });
    s.idle.forEach([&](KSound* k) {
        if (!k->m_paused && k->isPlaying())
            suspend(k);
    });
    // Set after the walks, because pause and isPlaying return early once sound is suspended.
    s.suspended = true;
}

void KSound::resumeAll() {
    System& s = system();
    if (!s.initialised || !s.suspended)
        return;
    SoundLockGuard guard(s.lock);
    // Cleared first, since pause would otherwise ignore each resume below.
    s.suspended = false;
    auto resume = [](KSound* k) {
        if (k->m_suspendFlag) {
            k->pause(false);
            k->m_suspendFlag = false;
        }
    };
    s.pumped.forEach(resume);
    s.idle.forEach(resume);
}
