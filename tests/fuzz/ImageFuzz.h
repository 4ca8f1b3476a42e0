#pragma once

// The body shared by the image decoder fuzz targets: decoding arbitrary bytes
// in one format must fail cleanly or give a picture whose pixel array
// matches its size; a small picture is encoded again and resampled.
//
// The decoders accept pictures up to 8192 x 8192 pixels (their unit tests
// cover that limit). Filling and walking such a picture for every input
// would leave the fuzzer a handful of inputs a second, so the harness reads
// the size each header announces, as its decoder reads it, and passes over
// pictures larger than its own small cap before decoding.

#include "engine/image/KImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Keeps the pixel reads from being optimised away.
inline volatile uint32_t g_imageFuzzSink;

// Every decoding path runs on pictures this small; larger ones only cost
// time (at 1024 x 1024 some targets still fell below a thousand runs a second).
inline constexpr int64_t kFuzzMaxPixels = int64_t(256) * 256;

namespace imagefuzz {

inline uint32_t le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
inline uint32_t le32(const uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}
inline uint32_t be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}
inline uint32_t be32(const uint8_t* p) {
    return be16(p) << 16 | be16(p + 2);
}

inline bool bmpSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M')
        return false;
    if (le32(d + 14) == 12) { // the old core header: 16-bit sizes
        w = int16_t(le16(d + 18));
        h = int16_t(le16(d + 20));
        return true;
    }
    if (n < 30)
        return false;
    w = int32_t(le32(d + 18));
    h = int32_t(le32(d + 22));
    return true;
}

inline bool tgaSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
    if (n < 18)
        return false;
    w = int16_t(le16(d + 12));
    h = int16_t(le16(d + 14));
    return true;
}

// The header chunk always comes first, right after the signature.
inline bool pngSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
    if (n < 24)
        return false;
    w = be32(d + 16);
    h = be32(d + 20);
    return true;
}

// The decoder draws the first image onto a canvas of the screen's size,
// grown when the image reaches past it: the blocks before that image are
// walked as the decoder walks them.
inline bool gifSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
    if (n < 13)
        return false;
    w = le16(d + 6);
    h = le16(d + 8);
    size_t pos = 13;
    if (d[10] & 0x80)
        pos += 3 * (size_t(2) << (d[10] & 7));
    while (pos < n) {
        if (d[pos] == 0x2C) {
            if (n - pos < 10)
                return true;
            w = std::max<int64_t>(w, int64_t(le16(d + pos + 1)) + le16(d + pos + 5));
            h = std::max<int64_t>(h, int64_t(le16(d + pos + 3)) + le16(d + pos + 7));
            return true;
        }
        if (d[pos] != 0x21 || n - pos < 3)
            return true;
        if (d[pos + 1] == 0xF9) {
            pos += 3 + size_t(d[pos + 2]) + 1;
            continue;
        }
        pos += 2;
        while (pos < n && d[pos] != 0)
            pos += size_t(d[pos]) + 1;
        ++pos;
    }
    return true;
}

// The frame header (any start-of-frame marker) before the first scan; the
// library skips stray bytes between markers, and so does this walk.
inline bool jpgSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
    size_t pos = 2;
    while (pos + 1 < n) {
        if (d[pos] != 0xFF) {
            ++pos;
            continue;
        }
        const uint8_t marker = d[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length follows
        if (marker == 0xDA || marker == 0xD9 || pos + 2 > n)
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && pos + 7 <= n) {
            h = be16(d + pos + 3);
            w = be16(d + pos + 5);
            return true;
        }
        pos += be16(d + pos);
    }
    return false;
}

// False when the header announces a picture above the harness's cap.
inline bool smallEnough(int format, const uint8_t* data, size_t size) {
    int64_t w = 0, h = 0;
    bool found = false;
    switch (format) {
    case K_IMAGE_BMP:
        found = bmpSize(data, size, w, h);
        break;
    case K_IMAGE_TGA:
        found = tgaSize(data, size, w, h);
        break;
    case K_IMAGE_PNG:
        found = pngSize(data, size, w, h);
        break;
    case K_IMAGE_GIF:
        found = gifSize(data, size, w, h);
        break;
    case K_IMAGE_JPG:
        found = jpgSize(data, size, w, h);
        break;
    default:
        break;
    }
    // Without a size the decoder refuses the bytes quickly on its own.
    w = w < 0 ? -w : w;
    h = h < 0 ? -h : h;
    return !found || (w <= kFuzzMaxPixels && h <= kFuzzMaxPixels && w * h <= kFuzzMaxPixels);
}

} // namespace imagefuzz

inline int fuzzImageDecoder(int format, int encodeFormat, const uint8_t* data, size_t size) {
    if (!imagefuzz::smallEnough(format, data, size))
        return 0;
    KImage image;
    if (!image.decodeImage(format, data, long(size)))
        return 0;
    const int width = image.getWidth(), height = image.getHeight();
    // The first and last pixel of every row: the array must hold them all.
    uint32_t sum = 0;
    const uint32_t* pixels = image.getPixels();
    for (int y = 0; y < height && width > 0; ++y)
        sum += pixels[size_t(y) * size_t(width)] + pixels[size_t(y) * size_t(width) + size_t(width - 1)];
    if (int64_t(width) * height <= 4096) {
        unsigned char* encoded = nullptr;
        long encodedSize = 0;
        if (encodeFormat >= 0 && image.encodeImage(encodeFormat, encoded, encodedSize))
            delete[] encoded;
        image.resample(width / 2 + 1, height / 2 + 1);
    }
    g_imageFuzzSink = sum;
    return 0;
}
