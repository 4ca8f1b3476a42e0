// links: engine
// Arbitrary bytes through the TGA decoder (see ImageFuzz.h).
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzImageDecoder(K_IMAGE_TGA, K_IMAGE_TGA, data, size);
}
