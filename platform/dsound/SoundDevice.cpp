/*
 * Mixes sound buffers and pulled sources in software into interleaved 16-bit stereo, either for an
 * SDL audio device or for a caller that asks for frames. Creating a device opens the process-wide
 * mixer; secondary buffers then register with it and only change their own state, which mix()
 * reads while it advances their positions. One recursive lock guards that state, because with the
 * Audio backend mixing runs on SDL's thread. The backend has to be chosen before the first device
 * is created, since opening happens once. Gains are fixed-point numbers with 15 fraction bits, and
 * sums are clamped to 16 bits only after everything has been added.
 */
#include "platform/dsound/SoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace plat {

// The one mixer of the process. It is never destroyed: buffers owned by
// static objects unregister from it during exit, after other statics are gone.
class SoundMixer {
public:
    static SoundMixer& get() {
        static SoundMixer* mixer = new SoundMixer;
        return *mixer;
    }

    // Recursive because locked code can come back for it: createBuffer() assigns to its out
    // pointer under the lock, and a buffer that pointer held before is destroyed there, which
    // locks again.
    std::recursive_mutex lock;
    SoundBackend backend = SoundBackend::Audio;
    // Set by the first open(), whether or not it succeeds; from then on the backend is fixed.
    bool opened = false;
    bool available = false;
    SDL_AudioDeviceID audioDevice = 0;
    // Output frames mixed so far; silence that renderSound() writes without mixing does not count.
    uint64_t mixed = 0;
    // Not owned: each buffer takes itself out in its destructor. Primary buffers are never listed.
    std::vector<SoundBuffer*> buffers;
    struct Source {
        SoundSource* source;
        // 32768 leaves the source's samples unchanged.
        int32_t gain;
    };
    std::vector<Source> sources;
    // Left and right sums of the current mix() call; a member so that its memory is reused from
    // call to call.
    std::vector<int32_t> accumulator;
    std::vector<int16_t> scratch;

    bool open();
    void mix(int16_t* out, int frames);
    void loseAll() {
        // Positions are kept. restore() only clears the loss, so a buffer that was playing needs a
        // new play() as well.
        for (SoundBuffer* b : buffers) {
            b->m_lost = true;
            b->m_playing = false;
        }
    }

private:
    static void audioCallback(void* user, Uint8* stream, int bytes);
    void mixBuffer(SoundBuffer& b, int32_t* acc, int frames);
    void mixSources(int32_t* acc, int frames);
};

namespace {

// Source frames to advance per output frame, with 32 fraction bits. A buffer at half the output
// rate gets 0x80000000, so each of its frames is heard twice. The rate is widened first because
// the shift would push it out of 32 bits.
uint64_t stepFor(uint32_t rate) {
    return (uint64_t(rate) << 32) / kSoundOutputRate;
}

// Brings both sample sizes to the signed 16-bit range. 8-bit samples are unsigned around 128: 0
// gives -32768, 128 gives 0 and 255 gives 32512.
inline int32_t sampleAt(const uint8_t* data, uint16_t bits, uint32_t index) {
    if (bits == 16) {
        int16_t s;
        std::memcpy(&s, data + size_t(index) * 2, 2);
        return s;
    }
    return (int32_t(data[index]) - 128) << 8;
}

// A sum of 40000 becomes 32767; a plain cast would wrap it to -25536, a loud click.
inline int16_t clamp16(int32_t v) {
    return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Written byte by byte so that the file is little-endian on every host.
void writeLe32(std::FILE* f, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void writeLe16(std::FILE* f, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

} // namespace

// Turns decibels into an amplitude factor, 10^(dB/20); dividing hundredths by 2000 does both
// scalings. -600 gives 0.501 * 32768 = 16423. The minimum volume is complete silence, and values
// above 0 do not amplify.
int32_t gainFromHundredthsDb(int32_t hundredthsDb) {
    if (hundredthsDb <= kSoundVolumeMin)
        return 0;
    if (hundredthsDb >= 0)
        return 32768;
    return int32_t(std::lround(32768.0 * std::pow(10.0, double(hundredthsDb) / 2000.0)));
}

// Buffer code relies on the blockAlign test: it divides by blockAlign and steps through memory by
// it. 16-bit stereo must say 2 * 16 / 8 = 4.
bool isPlayableFormat(const PcmFormat& f) {
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= 1 && f.samplesPerSec <= 192000 &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Only the first call does any work; later ones repeat its answer, so a missing audio driver is
// not tried again.
bool SoundMixer::open() {
    if (opened)
        return available;
    opened = true;
    switch (backend) {
    case SoundBackend::None:
        available = false;
        break;
    case SoundBackend::Manual:
        available = true;
        break;
    case SoundBackend::Audio: {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "sound: no audio driver: %s\n", SDL_GetError());
            break;
        }
        SDL_AudioSpec want{};
        want.freq = kSoundOutputRate;
        want.format = AUDIO_S16SYS;
        want.channels = kSoundOutputChannels;
        want.samples = 1024;
        want.callback = &SoundMixer::audioCallback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts for us when the hardware wants another format.
        audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audioDevice == 0) {
            std::fprintf(stderr, "sound: no audio device: %s\n", SDL_GetError());
            break;
        }
        available = true;
        // SDL opens a device paused; the callback begins to run only after this.
        SDL_PauseAudioDevice(audioDevice, 0);
        break;
    }
    }
    return available;
}

// Runs on SDL's audio thread. A frame is two 16-bit samples, 4 bytes, so a request for 4096 bytes
// is 1024 frames. Holding the lock throughout keeps buffers from being changed or destroyed in the
// middle of a mix.
void SoundMixer::audioCallback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SoundMixer*>(user);
    std::lock_guard<std::recursive_mutex> guard(self->lock);
    self->mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

// Called with the lock held.
void SoundMixer::mix(int16_t* out, int frames) {
    if (frames <= 0)
        return;
    accumulator.assign(size_t(frames) * 2, 0);
    int32_t* acc = accumulator.data();
    // A buffer that reaches its end stays listed; buffers come and go only
    // under the lock we hold.
    for (SoundBuffer* b : buffers)
        if (b->m_playing)
            mixBuffer(*b, acc, frames);
    mixSources(acc, frames);
    // Clamping waits until here so that loud sounds of opposite sign can cancel: 20000 + 20000 -
    // 10000 is 30000, while clamping after each step would give 22767.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = clamp16(acc[i]);
    mixed += uint64_t(frames);
}

// Adds the buffer to the sums and moves its position on. Relies on m_frame being below m_frames,
// which createBuffer(), setCurrentPosition() and the wrapping below maintain.
void SoundMixer::mixBuffer(SoundBuffer& b, int32_t* acc, int frames) {
    const uint8_t* data = b.m_data.get();
    const PcmFormat& f = b.m_format;
    const int32_t gl = b.m_gainLeft;
    const int32_t gr = b.m_gainRight;
    int done = 0;
    if (f.samplesPerSec == uint32_t(kSoundOutputRate) && f.bitsPerSample == 16 && f.channels == 2) {
        // The common case: straight copies of runs up to the buffer's end.
        while (done < frames && b.m_playing) {
            // With 100 frames wanted and a 300-frame buffer at frame 250, the first run is 50
            // frames; a looping buffer then gives 50 more from its start, any other stops there.
            const int run = int(std::min<uint32_t>(uint32_t(frames - done), b.m_frames - b.m_frame));
            const auto* src = reinterpret_cast<const int16_t*>(data) + size_t(b.m_frame) * 2;
            int32_t* dst = acc + size_t(done) * 2;
            for (int i = 0; i < run; ++i) {
                // The product is at most 2^30 in size, so it fits 32 bits; the shift takes the
                // gain's 15 fraction bits off again.
                dst[2 * i] += (int32_t(src[2 * i]) * gl) >> 15;
                dst[2 * i + 1] += (int32_t(src[2 * i + 1]) * gr) >> 15;
            }
            done += run;
            b.m_frame += uint32_t(run);
            if (b.m_frame >= b.m_frames) {
                // A buffer that played out is left at its start, so the next play() begins there;
                // stop() leaves the position where it was.
                b.m_frame = 0;
                if (!b.m_looping)
                    b.m_playing = false;
            }
        }
        return;
    }
    // Any other format: nearest frame at the buffer's own rate.
    const bool stereo = f.channels == 2;
    for (; done < frames && b.m_playing; ++done) {
        const uint32_t index = b.m_frame * f.channels;
        const int32_t l = sampleAt(data, f.bitsPerSample, index);
        const int32_t r = stereo ? sampleAt(data, f.bitsPerSample, index + 1) : l;
        acc[2 * done] += (l * gl) >> 15;
        acc[2 * done + 1] += (r * gr) >> 15;
        // The low 32 bits are the new fraction and the high bits the whole frames to move. With a
        // step of 1.5 the frames heard are 0, 1, 3, 4, 6.
        const uint64_t next = uint64_t(b.m_fraction) + b.m_step;
        b.m_fraction = uint32_t(next);
        b.m_frame += uint32_t(next >> 32);
        // A loop, because one step can pass the end of a very short buffer more than once: in a
        // 2-frame buffer, position 6 goes to 4, 2 and then 0. The fraction is kept when looping so
        // that the pitch stays even across the seam.
        while (b.m_frame >= b.m_frames && b.m_playing) {
            if (b.m_looping) {
                b.m_frame -= b.m_frames;
            } else {
                b.m_frame = 0;
                b.m_fraction = 0;
                b.m_playing = false;
            }
        }
    }
}

void SoundMixer::mixSources(int32_t* acc, int frames) {
    if (sources.empty())
        return;
    scratch.resize(size_t(frames) * 2);
    // Sources are pulled with the lock held while this list is being walked. The lock is recursive
    // and would not stop a pullFrames() that attaches or detaches a source, so it must do neither.
    for (const Source& s : sources) {
        // A source may deliver fewer frames than asked; it is then silent for the rest, and the
        // stale remainder of scratch is not read.
        const int got = std::clamp(s.source->pullFrames(scratch.data(), frames), 0, frames);
        for (int i = 0; i < got * 2; ++i)
            acc[i] += (int32_t(scratch[size_t(i)]) * s.gain) >> 15;
    }
}

// --- SoundBuffer ---

SoundBuffer::~SoundBuffer() {
    // Waits for a mix in progress on another thread, so the mixer does not read a buffer that is
    // going away.
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    m.buffers.erase(std::remove(m.buffers.begin(), m.buffers.end(), this), m.buffers.end());
}

// Must follow each change of m_volume or m_pan, as the mixer reads only the two gains. Volume -600
// with pan 600 gives 16423 on the right and 16423 * 16423 >> 15 = 8231 on the left.
void SoundBuffer::updateGains() {
    const int32_t base = gainFromHundredthsDb(m_volume);
    // A pan attenuates the far side only.
    const int32_t left = m_pan > 0 ? gainFromHundredthsDb(-m_pan) : 32768;
    const int32_t right = m_pan < 0 ? gainFromHundredthsDb(m_pan) : 32768;
    m_gainLeft = int32_t((int64_t(base) * left) >> 15);
    m_gainRight = int32_t((int64_t(base) * right) >> 15);
}

SoundResult SoundBuffer::lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                              uint32_t* secondBytes, bool entire) {
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    if (!first || !firstBytes || m_primary)
        return kSoundInvalidCall;
    if (m_lost)
        return kSoundBufferLost;
    if (entire) {
        offset = 0;
        bytes = m_bytes;
    }
    if (offset >= m_bytes || bytes == 0 || bytes > m_bytes)
        return kSoundInvalidParam;
    // A range past the end wraps to the start: 300 bytes from offset 900 of a 1000-byte buffer are
    // 100 bytes at 900 and 200 at 0.
    const uint32_t run = std::min(bytes, m_bytes - offset);
    *first = m_data.get() + offset;
    *firstBytes = run;
    if (second)
        *second = run < bytes ? m_data.get() : nullptr;
    if (secondBytes)
        *secondBytes = bytes - run;
    if (run < bytes && !second)
        return kSoundInvalidParam;
    return kSoundOk;
}

// Nothing to copy back: lock() gives pointers straight into the memory that is mixed.
SoundResult SoundBuffer::unlock(void*, uint32_t, void*, uint32_t) {
    return m_primary ? kSoundInvalidCall : kSoundOk;
}

SoundResult SoundBuffer::play(bool looping) {
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    if (m_lost)
        return kSoundBufferLost;
    // The position is not touched: a stopped buffer resumes where it was, and one already playing
    // only changes its looping.
    m_looping = looping;
    // The primary buffer stands for the output itself, which always runs.
    m_playing = !m_primary && m_frames > 0;
    return kSoundOk;
}

SoundResult SoundBuffer::stop() {
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    m_playing = false;
    return kSoundOk;
}

SoundResult SoundBuffer::getCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) const {
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    // In bytes, always at the start of a frame. Both cursors are the same, the next frame to be
    // mixed.
    const uint32_t pos = m_frame * m_format.blockAlign;
    if (playCursor)
        *playCursor = pos;
    if (writeCursor)
        *writeCursor = pos;
    return m_primary ? kSoundInvalidCall : kSoundOk;
}

SoundResult SoundBuffer::setCurrentPosition(uint32_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    if (m_primary)
        return kSoundInvalidCall;
    // A trailing partial frame is never played, so it is no place to start.
    const uint32_t frame = m_format.blockAlign ? bytes / m_format.blockAlign : 0;
    if (frame >= m_frames)
        return kSoundInvalidParam;
    // Offsets inside a frame round down: byte 10 with a blockAlign of 4 is frame 2.
    m_frame = frame;
    m_fraction = 0;
    return kSoundOk;
}

SoundResult SoundBuffer::getStatus(uint32_t* status) const {
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    if (!status)
        return kSoundInvalidParam;
    *status = (m_playing ? kSoundStatusPlaying : 0) | (m_playing && m_looping ? kSoundStatusLooping : 0) |
              (m_lost ? kSoundStatusBufferLost : 0);
    return kSoundOk;
}

SoundResult SoundBuffer::setVolume(int32_t hundredthsDb) {
    if (hundredthsDb < kSoundVolumeMin || hundredthsDb > kSoundVolumeMax)
        return kSoundInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    m_volume = hundredthsDb;
    updateGains();
    return kSoundOk;
}

SoundResult SoundBuffer::getVolume(int32_t* hundredthsDb) const {
    if (!hundredthsDb)
        return kSoundInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    *hundredthsDb = m_volume;
    return kSoundOk;
}

SoundResult SoundBuffer::setPan(int32_t pan) {
    if (pan < kSoundPanLeft || pan > kSoundPanRight)
        return kSoundInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    m_pan = pan;
    updateGains();
    return kSoundOk;
}

SoundResult SoundBuffer::getPan(int32_t* pan) const {
    if (!pan)
        return kSoundInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    *pan = m_pan;
    return kSoundOk;
}

SoundResult SoundBuffer::setFormat(const PcmFormat& format) {
    // Other buffers keep the format they were created with, since m_frames and m_step were worked
    // out from it. On the primary it is only recorded; the output format does not follow.
    if (!m_primary)
        return kSoundInvalidCall;
    if (!isPlayableFormat(format))
        return kSoundBadFormat;
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    m_format = format;
    return kSoundOk;
}

SoundResult SoundBuffer::restore() {
    std::lock_guard<std::recursive_mutex> guard(SoundMixer::get().lock);
    if (m_lost && m_data)
        std::memset(m_data.get(), 0, m_bytes);
    m_lost = false;
    return kSoundOk;
}

// --- SoundDevice ---

SoundResult SoundDevice::create(std::unique_ptr<SoundDevice>& out) {
    // All devices share the one mixer; the first one created opens it.
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    if (!m.open())
        return kSoundNoDriver;
    out.reset(new SoundDevice);
    return kSoundOk;
}

SoundResult SoundDevice::setCooperativeLevel(void*, int) {
    return kSoundOk;
}

SoundResult SoundDevice::createBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>& out) {
    std::unique_ptr<SoundBuffer> b(new SoundBuffer);
    // Returns before memory is allocated or the buffer registered, so the mixer never sees a
    // primary buffer.
    if (desc.flags & kSoundBufferPrimary) {
        b->m_primary = true;
        b->m_format = PcmFormat{1, 2, 22050, 88200, 4, 16};
        out = std::move(b);
        return kSoundOk;
    }
    if (!desc.format || !isPlayableFormat(*desc.format))
        return kSoundBadFormat;
    // At least one whole frame, or mixBuffer() would have nothing to step through; the upper limit
    // keeps byte offsets and sample indexes within 32 bits.
    if (desc.bytes < desc.format->blockAlign || desc.bytes > (1u << 30))
        return kSoundInvalidParam;
    b->m_format = *desc.format;
    b->m_bytes = desc.bytes;
    b->m_frames = desc.bytes / desc.format->blockAlign;
    b->m_step = stepFor(desc.format->samplesPerSec);
    // Without nothrow a failed allocation would throw instead of giving the result code below.
    b->m_data.reset(new (std::nothrow) uint8_t[desc.bytes]);
    if (!b->m_data)
        return kSoundOutOfMemory;
    // Fresh sound memory holds silence.
    std::memset(b->m_data.get(), desc.format->bitsPerSample == 8 ? 0x80 : 0, desc.bytes);
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    // Registered last, once complete, because the mixer may visit it as soon as the lock is
    // released.
    m.buffers.push_back(b.get());
    out = std::move(b);
    return kSoundOk;
}

SoundResult SoundDevice::duplicateBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& out) {
    if (original.m_primary)
        return kSoundInvalidCall;
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    std::unique_ptr<SoundBuffer> b(new SoundBuffer);
    b->m_format = original.m_format;
    b->m_bytes = original.m_bytes;
    b->m_frames = original.m_frames;
    b->m_step = original.m_step;
    // The sample memory is shared, not copied: what is written through one buffer is heard from
    // both. Position and playing state are not taken over, so the two play independently.
    b->m_data = original.m_data;
    b->m_lost = original.m_lost;
    b->m_volume = original.m_volume;
    b->m_pan = original.m_pan;
    b->updateGains();
    m.buffers.push_back(b.get());
    out = std::move(b);
    return kSoundOk;
}

// --- backend and test controls ---

void setSoundBackend(SoundBackend backend) {
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    // Once a device creation has been tried, a change is silently ignored.
    if (!m.opened)
        m.backend = backend;
}

SoundBackend soundBackend() {
    return SoundMixer::get().backend;
}

void renderSound(int16_t* out, int frames) {
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    // Only the Manual backend is driven from here. With Audio the SDL callback mixes, and a second
    // caller would take frames away from it. Manual also gives silence until a device has been
    // created.
    if (m.backend != SoundBackend::Manual || !m.available) {
        std::fill(out, out + size_t(std::max(frames, 0)) * 2, int16_t(0));
        return;
    }
    m.mix(out, frames);
}

void advanceSound(int frames) {
    // A test driver advances the sound every update: the scratch buffer is
    // kept, not made anew each time.
    static thread_local std::vector<int16_t> discard;
    // The samples are thrown away; what matters is that positions and the mixed count move on.
    discard.resize(size_t(std::max(frames, 0)) * 2);
    renderSound(discard.data(), frames);
}

bool renderSoundToWavFile(const std::string& path, int frames) {
    std::vector<int16_t> pcm(size_t(std::max(frames, 0)) * 2);
    // Rendered before the file is opened, so the sound advances even when that fails.
    renderSound(pcm.data(), frames);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 36 further header bytes plus the data. 100
    // frames are 400 data bytes, giving 436.
    writeLe32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // The format chunk's 16 bytes: PCM tag 1, channels, rate, bytes per second, bytes per frame
    // and bits per sample.
    writeLe32(f, 16);
    writeLe16(f, 1);
    writeLe16(f, kSoundOutputChannels);
    writeLe32(f, kSoundOutputRate);
    writeLe32(f, kSoundOutputRate * 4);
    writeLe16(f, 4);
    writeLe16(f, 16);
    std::fwrite("data", 1, 4, f);
    writeLe32(f, dataBytes);
    for (int16_t s : pcm)
        writeLe16(f, uint16_t(s));
    // Closing writes out what is still buffered, so its result counts too.
    return std::fclose(f) == 0;
}

uint64_t mixedFrameCount() {
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    return m.mixed;
}

void loseSoundBuffers() {
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    m.loseAll();
}

std::recursive_mutex& soundMixerLock() {
    // Lets a caller make several calls as one step for the mixer. The audio callback waits
    // meanwhile, so it should be held only briefly.
    return SoundMixer::get().lock;
}

void attachSoundSource(SoundSource* source, int32_t volumeHundredthsDb) {
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    // Attaching a source twice would mix it twice; the second call changes nothing, not even the
    // volume.
    for (auto& s : m.sources)
        if (s.source == source)
            return;
    m.sources.push_back({source, gainFromHundredthsDb(volumeHundredthsDb)});
}

void setSoundSourceVolume(SoundSource* source, int32_t volumeHundredthsDb) {
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    for (auto& s : m.sources)
        if (s.source == source)
            s.gain = gainFromHundredthsDb(volumeHundredthsDb);
}

void detachSoundSource(SoundSource* source) {
    SoundMixer& m = SoundMixer::get();
    std::lock_guard<std::recursive_mutex> guard(m.lock);
    // The source is not owned and has to be detached before it is destroyed. Pulls happen under
    // the lock, so a call from another thread returns only after a running mix has finished with
    // it.
    m.sources.erase(std::remove_if(m.sources.begin(), m.sources.end(),
                                   [source](const SoundMixer::Source& s) { return s.source == source; }),
                    m.sources.end());
}

} // namespace plat
