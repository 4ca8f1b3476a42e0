// links: engine
// Any bytes given as Ogg Vorbis must decode or fail cleanly, as a sample
// decoded whole and as a stream refilled half by half.
#include "engine/sound/KSound.h"
#include "platform/dsound/SoundDevice.h"

#include <cstdint>
#include <cstring>

namespace {

unsigned char* copyOf(const uint8_t* data, size_t size) {
    auto* copy = new unsigned char[size ? size : 1];
    if (size)
        std::memcpy(copy, data, size);
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KSound* sound = [] {
        plat::setSoundBackend(plat::SoundBackend::Manual);
        return new KSound;
    }();
    unsigned char* sample = copyOf(data, size);
    if (!sound->loadSampleFromMemory(1, 1, sample, long(size), 100, false))
        delete[] sample;
    sound->freeSound();

    unsigned char* stream = copyOf(data, size);
    if (!sound->loadStreamFromMemory(stream, long(size))) {
        delete[] stream;
        return 0;
    }
    if (sound->playStream(true)) {
        for (int i = 0; i < 4; ++i) {
            plat::advanceSound(4096);
            KSound::pumpStreams();
        }
    }
    sound->freeSound();
    return 0;
}
