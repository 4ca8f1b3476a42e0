// links: engine
// Arbitrary bytes through the JPEG decoder (see ImageFuzz.h).
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzImageDecoder(K_IMAGE_JPG, K_IMAGE_JPG, data, size);
}
