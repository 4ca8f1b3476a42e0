// links: engine
// Any bytes given as a WAV sample must parse, load or fail cleanly, reading
// nothing outside the file.
#include "engine/sound/KSound.h"
#include "platform/dsound/SoundDevice.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KSound* sound = [] {
        plat::setSoundBackend(plat::SoundBackend::Manual);
        return new KSound;
    }();
    KSound::WavInfo info;
    KSound::parseWav(data, long(size), info);
    auto* copy = new unsigned char[size ? size : 1];
    if (size)
        std::memcpy(copy, data, size);
    // The sound keeps the bytes when it loads; otherwise they are ours.
    if (!sound->loadSampleFromMemory(2, 0, copy, long(size), 80, false))
        delete[] copy;
    sound->playSample();
    plat::advanceSound(64);
    sound->freeSound();
    return 0;
}
