// links: engine
// Decoding arbitrary bytes as GIF must fail cleanly or give a picture whose
// pixel array matches its size; a small picture is encoded as BMP (GIF has
// no encoder) and resampled.
#include "engine/image/KImage.h"

#include <cstddef>
#include <cstdint>

// Keeps the pixel reads from being optimised away.
volatile uint32_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KImage image;
    if (!image.decodeImage(K_IMAGE_GIF, data, long(size)))
        return 0;
    const int64_t count = int64_t(image.getWidth()) * image.getHeight();
    uint32_t sum = 0;
    for (int64_t i = 0; i < count; ++i) // every pixel must be readable
        sum += image.getPixels()[i];
    if (count <= 4096) {
        unsigned char* encoded = nullptr;
        long encodedSize = 0;
        if (image.encodeImage(K_IMAGE_BMP, encoded, encodedSize))
            delete[] encoded;
        image.resample(image.getWidth() / 2 + 1, image.getHeight() / 2 + 1);
    }
    g_sink = sum;
    return 0;
}
