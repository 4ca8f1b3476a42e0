// links: engine
// Arbitrary bytes through the BMP decoder (see ImageFuzz.h).
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzImageDecoder(K_IMAGE_BMP, K_IMAGE_BMP, data, size);
}
