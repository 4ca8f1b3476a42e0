#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// Our stand-in for the sound device: a software mixer with one 44.1 kHz
// 16-bit stereo output. Sounds are PCM buffers that the engine creates,
// locks and fills, then plays once or looping at a volume in hundredths of a
// decibel and a pan. The mixer consumes frames from every playing buffer and
// advances its play position; the output goes to an SDL2 audio device in
// play, or is pulled by the test (to memory, a WAV file or nowhere).
namespace plat {

using SoundResult = uint32_t;
constexpr SoundResult kSoundOk = 0;
constexpr SoundResult kSoundNoDriver = 0x88A00001;
constexpr SoundResult kSoundInvalidParam = 0x88A00002;
constexpr SoundResult kSoundInvalidCall = 0x88A00003;
constexpr SoundResult kSoundBufferLost = 0x88A00004;
constexpr SoundResult kSoundOutOfMemory = 0x88A00005;
constexpr SoundResult kSoundBadFormat = 0x88A00006;

// Status bits of a buffer.
constexpr uint32_t kSoundStatusPlaying = 0x1;
constexpr uint32_t kSoundStatusBufferLost = 0x2;
constexpr uint32_t kSoundStatusLooping = 0x4;

// Buffer capabilities asked for at creation.
constexpr uint32_t kSoundBufferPrimary = 0x1;
constexpr uint32_t kSoundBufferCtrlVolume = 0x2;
constexpr uint32_t kSoundBufferCtrlPan = 0x4;
constexpr uint32_t kSoundBufferSoftware = 0x8;
constexpr uint32_t kSoundBufferGlobalFocus = 0x10;
constexpr uint32_t kSoundBufferAccuratePosition = 0x20;
constexpr uint32_t kSoundBufferPositionNotify = 0x40;

// Volume and pan in hundredths of a decibel.
constexpr int32_t kSoundVolumeMin = -10000;
constexpr int32_t kSoundVolumeMax = 0;
constexpr int32_t kSoundPanLeft = -10000;
constexpr int32_t kSoundPanRight = 10000;

// The output format of the mixer.
constexpr int kSoundOutputRate = 44100;
constexpr int kSoundOutputChannels = 2;

struct PcmFormat {
    uint16_t formatTag = 1; // 1: integer PCM, the only kind
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// True for the formats the mixer plays: PCM, 1 or 2 channels, 8 or 16 bits,
// 1 Hz to 192 kHz, a block alignment that matches.
bool isPlayableFormat(const PcmFormat& format);

struct SoundBufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0;                // secondary buffers only
    const PcmFormat* format = nullptr; // secondary buffers only
};

class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Gives one or two spans (the second when the range wraps past the end)
    // of the buffer's memory; entire locks the whole buffer from 0.
    SoundResult lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                     uint32_t* secondBytes, bool entire);
    SoundResult unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);

    SoundResult play(bool looping);
    SoundResult stop();
    SoundResult getCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) const;
    SoundResult setCurrentPosition(uint32_t bytes);
    SoundResult getStatus(uint32_t* status) const;
    SoundResult setVolume(int32_t hundredthsDb);
    SoundResult getVolume(int32_t* hundredthsDb) const;
    SoundResult setPan(int32_t pan);
    SoundResult getPan(int32_t* pan) const;
    // Primary buffer only: the format asked of the output.
    SoundResult setFormat(const PcmFormat& format);
    // Makes a lost buffer usable again; its memory is cleared.
    SoundResult restore();

    uint32_t sizeBytes() const { return m_bytes; }
    const PcmFormat& format() const { return m_format; }
    bool isPrimary() const { return m_primary; }
    // True when this buffer shares its memory with the one it duplicates.
    bool sharesMemoryWith(const SoundBuffer& other) const { return m_data && m_data == other.m_data; }

private:
    friend class SoundDevice;
    friend class SoundMixer;
    SoundBuffer() = default;
    void updateGains();

    bool m_primary = false;
    PcmFormat m_format;
    uint32_t m_bytes = 0;
    uint32_t m_frames = 0;
    std::shared_ptr<uint8_t[]> m_data;
    bool m_playing = false;
    bool m_looping = false;
    bool m_lost = false;
    uint32_t m_frame = 0;    // play position in frames
    uint32_t m_fraction = 0; // below one frame, 32-bit fixed point
    uint64_t m_step = 0;     // frames per output frame, 32.32 fixed point
    int32_t m_volume = 0;
    int32_t m_pan = 0;
    int32_t m_gainLeft = 32768; // Q15
    int32_t m_gainRight = 32768;
};

// A sound made on the fly (decoded music): the mixer asks it for frames of
// 44.1 kHz 16-bit stereo while it is attached.
class SoundSource {
public:
    // Fills up to frames frames; returns how many were written. Fewer than
    // asked for means the source has ended.
    virtual int pullFrames(int16_t* stereo, int frames) = 0;

protected:
    ~SoundSource() = default;
};

class SoundDevice {
public:
    // Opens the default output; kSoundNoDriver when there is no sound card
    // (or none can be opened). The caller owns the device.
    static SoundResult create(std::unique_ptr<SoundDevice>& out);
    ~SoundDevice() = default;

    // Accepted for any window: the mixer has no exclusive mode.
    SoundResult setCooperativeLevel(void* window, int level);
    SoundResult createBuffer(const SoundBufferDesc& desc, std::unique_ptr<SoundBuffer>& out);
    // A new buffer playing the same memory with its own position, volume,
    // pan and state.
    SoundResult duplicateBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& out);

private:
    SoundDevice() = default;
};

// Where the mix goes. Chosen once, before the first device is opened.
enum class SoundBackend {
    Audio,  // an SDL2 audio device; with none available, no sound card
    Manual, // the caller pulls the mix with renderSound or advanceSound
    None,   // behave as a machine without a sound card
};
void setSoundBackend(SoundBackend backend);
SoundBackend soundBackend();

// Manual backend: mixes frames of every playing buffer and source into
// out (interleaved stereo) and advances their positions.
void renderSound(int16_t* out, int frames);
// Manual backend: the same with the mix discarded.
void advanceSound(int frames);
// Manual backend: mixes frames into a 16-bit stereo WAV file at path.
bool renderSoundToWavFile(const std::string& path, int frames);

// Frames mixed since the output opened (any backend).
uint64_t mixedFrameCount();

// Fault injection: every buffer loses its memory and stops, as when another
// program took the device.
void loseSoundBuffers();

// Sources (decoded music) attach and detach under the mixer's lock, which
// they also hold whenever their own state changes, so a pull never sees a
// half-made change.
std::recursive_mutex& soundMixerLock();
void attachSoundSource(SoundSource* source, int32_t volumeHundredthsDb);
void setSoundSourceVolume(SoundSource* source, int32_t volumeHundredthsDb);
void detachSoundSource(SoundSource* source);

// Linear Q15 gain of an attenuation in hundredths of a decibel.
int32_t gainFromHundredthsDb(int32_t hundredthsDb);

} // namespace plat
