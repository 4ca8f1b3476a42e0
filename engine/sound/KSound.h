#pragma once

#include "engine/system/KObjectBase.h"
#include "platform/dsound/SoundDevice.h"

#include <cstdint>
#include <memory>

struct OggVorbis_File;

// Slot order matters to callers that hold a sound through this interface.
class KSoundBase : public KObjectBase {
public:
    virtual bool playStream(bool loop) = 0;
    virtual void stopStream() = 0;
    using ResetFunction = void (*)(void* user);
    // Writes up to bytes bytes of PCM and returns how many it wrote; 0 at the end.
    using FillFunction = long (*)(void* user, void* buffer, long bytes);
    virtual bool loadStreamFromCallback(int channels, int bitsPerSample, int samplesPerSecond, ResetFunction reset,
                                        FillFunction fill, void* user, long halfSize) = 0;
    virtual void pause(bool pause) = 0;
};

// The engine's sound: a sample decoded whole into up to 16 voices that are
// started in turn, or a stream decoded while it plays into one looping
// buffer of two halves that the pump thread refills.
class KSound : public KSoundBase, public KObjectListable<KSound> {
public:
    static constexpr int kMaxVoices = 16;
    static constexpr int kHalfSize = 32768;

    KSound();
    ~KSound() override;
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    bool loadSample(const char* path, int volume, bool loop, int voiceCount);
    bool loadSampleFromMemory(int voiceCount, int format, unsigned char* data, long size, int volume, bool loop);
    bool loadStream(const char* path);
    bool loadStreamFromMemory(unsigned char* data, long size);
    bool loadStreamFromCallback(int channels, int bitsPerSample, int samplesPerSecond, ResetFunction reset,
                                FillFunction fill, void* user, long halfSize) override;
    void freeSound();

    void playSample();
    void stopSample();
    void pauseSample();
    void resumeSample();
    bool isPlaying();

    bool playStream(bool loop) override;
    void stopStream() override;
    void pause(bool pause) override;

    void setVolume(int volume);
    int getVolume() const { return m_volume; }
    bool isLoaded() const { return m_loaded; }
    bool isStream() const { return m_stream; }
    bool isPaused() const { return m_paused; }
    int getVoiceCount() const { return m_voiceCount; }
    // The buffer of a voice, or null; lets tools and tests watch playback.
    plat::SoundBuffer* getVoice(int index) const;

    static void setGlobalVolumes(int streamVolume, int sampleVolume);
    static void suspendAll();
    static void resumeAll();
    static bool isSuspended();
    // Attenuation in hundredths of a decibel for a level 0 to 100.
    static int32_t attenuationForLevel(int level);
    // ".wav" 0, ".ogg" 1, anything else -1, by the text after the last ".".
    static int detectFormat(const char* path);
    // True when the sound system found no sound card.
    static bool hasNoDevice();
    // One pass of the pump over the playing streams; the pump thread runs it
    // every 20 ms.
    static void pumpStreams();

    // Decodes a RIFF WAV image into its PCM (used by samples and the parser
    // fuzz target).
    struct WavInfo {
        plat::PcmFormat format;
        const unsigned char* pcm = nullptr;
        long pcmBytes = 0;
    };
    static bool parseWav(const unsigned char* data, long size, WavInfo& out);

private:
    struct System;
    static System& system();
    static void initSoundSystem(KSound* first);
    static void pumpThread(void* user, int32_t argument);
    static void wakePump();

    int32_t levelAttenuation() const;
    void applyVoiceSettings(plat::SoundBuffer* voice) const;
    void createStreamBuffer(int voice, uint32_t bytes);
    void releaseVoice(int voice);
    bool openOggStream();
    void closeOggStream();
    bool decodeOgg(std::unique_ptr<unsigned char[]>& pcm, long& pcmBytes);
    bool fillStreamHalf(int half);
    long readStreamBytes(unsigned char* out, long bytes);
    void startStreamDecoder();
    bool reloadSample();
    void pumpStream();
    void startTail(uint32_t position);

    static size_t oggRead(void* out, size_t size, size_t count, void* self);
    static int oggSeek(void* self, int64_t offset, int whence);
    static int oggClose(void* self);
    static long oggTell(void* self);

    uint32_t m_halfSize = kHalfSize;
    std::unique_ptr<OggVorbis_File> m_decoder;
    bool m_decoderOpen = false;
    plat::PcmFormat m_waveFormat;
    std::unique_ptr<plat::SoundBuffer> m_voices[kMaxVoices];
    bool m_duplicate[kMaxVoices] = {};
    int32_t m_savedPositions[kMaxVoices] = {};
    bool m_loaded = false;
    bool m_paused = false;
    bool m_suspendFlag = false;
    bool m_loop = false;
    int m_volume = 100;
    int m_pan = 0;
    int m_voiceCount = 0;
    int m_nextVoice = 0;
    // Where in the stream buffer the source's last decoded byte ends, -1
    // while it has more; then the bytes left to play from m_tailPosition.
    long m_sourceEnd = -1;
    long m_tailBytes = -1;
    uint32_t m_tailPosition = 0;
    bool m_stream = false;
    bool m_pumped = false;
    bool m_streamLoop = false;
    int16_t m_requestedVoices = 0;
    int m_format = -1;
    std::unique_ptr<unsigned char[]> m_fileData;
    long m_fileSize = 0;
    long m_readPosition = 0;
    std::unique_ptr<unsigned char[]> m_decodeBuffer;
    // Streams fed by a caller's function instead of the Ogg decoder.
    ResetFunction m_resetFunction = nullptr;
    FillFunction m_fillFunction = nullptr;
    void* m_fillUser = nullptr;
};
