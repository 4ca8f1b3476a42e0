#pragma once

// The body shared by the image decoder fuzz targets: decoding arbitrary bytes
// in one format must fail cleanly or give a picture whose pixel array
// matches its size; a small picture is encoded again and resampled.

#include "engine/image/KImage.h"

#include <cstddef>
#include <cstdint>

// Keeps the pixel reads from being optimised away.
inline volatile uint32_t g_imageFuzzSink;

inline int fuzzImageDecoder(int format, int encodeFormat, const uint8_t* data, size_t size) {
    KImage image;
    if (!image.decodeImage(format, data, long(size)))
        return 0;
    const int64_t count = int64_t(image.getWidth()) * image.getHeight();
    uint32_t sum = 0;
    for (int64_t i = 0; i < count; ++i) // every pixel must be readable
        sum += image.getPixels()[i];
    if (count <= 4096) {
        unsigned char* encoded = nullptr;
        long encodedSize = 0;
        if (encodeFormat >= 0 && image.encodeImage(encodeFormat, encoded, encodedSize))
            delete[] encoded;
        image.resample(image.getWidth() / 2 + 1, image.getHeight() / 2 + 1);
    }
    g_imageFuzzSink = sum;
    return 0;
}
