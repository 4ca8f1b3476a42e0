// links: engine
// Arbitrary bytes through the PNG decoder (see ImageFuzz.h).
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzImageDecoder(K_IMAGE_PNG, K_IMAGE_PNG, data, size);
}
