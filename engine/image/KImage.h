#pragma once

#include "engine/system/KObjectBase.h"

#include <cstddef>
#include <cstdint>

// Format codes of the codecs, chosen from a file name's extension.
enum KImageFormat : int {
    K_IMAGE_NONE = -1,
    K_IMAGE_BMP = 0,
    K_IMAGE_JPG = 1,
    K_IMAGE_TGA = 2,
    K_IMAGE_PNG = 3,
    K_IMAGE_GIF = 4,
};

// A picture in memory: width x height 32-bit pixels, top row first, no gaps
// between rows. Each pixel is A << 24 | B << 16 | G << 8 | R, so its bytes in
// memory are red, green, blue, alpha; every producer and consumer of pixels in
// the engine shares this layout.
class KImage : public KObjectBase {
public:
    // Largest pixel array a decoder makes (8192 x 8192 or the same count in
    // another shape). A file announcing more is refused before anything is
    // allocated, so a few hostile header bytes cannot claim gigabytes.
    static constexpr int64_t kMaxPixelCount = int64_t(8192) * 8192;

    KImage() = default;
    ~KImage() override;
    KImage(const KImage&) = delete;
    KImage& operator=(const KImage&) = delete;

    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    uint32_t* getPixels() const { return m_pixels; }
    // True when the alpha bytes carry meaning; encoders then write four channels.
    bool hasAlpha() const { return m_alpha; }

    // Takes ownership of pixels (an array allocated with new[]). An array the
    // image held before is not freed: callers use this on empty images.
    void setPixels(int32_t width, int32_t height, bool alpha, uint32_t* pixels);
    void freePixels();

    // Format code from the name's extension, or -1.
    static int detectFormat(const char* fileName);

    // Decodes into this image, replacing any pixels it held. On failure the
    // image is left as it was.
    bool decodeImage(int format, const unsigned char* data, long size);
    // Encodes the pixels; the caller frees data with delete[].
    bool encodeImage(int format, unsigned char*& data, long& size) const;
    // Encodes the pixels and writes them to a file. Failures are logged as
    // "<prefix>: failed to encode image in format <n> for <operation>" or as
    // a write failure, and give false.
    bool encodeToFile(const char* path, int format, const char* prefix, const char* operation) const;

    // Resizes the pixels by 2 x 2 box sampling in 16.16 fixed point.
    void resample(int32_t newWidth, int32_t newHeight);

    // For decoders: true when a picture of this size may be decoded; otherwise
    // logs "<codec>: unsupported picture size WxH".
    static bool checkDecodeSize(const char* codec, int64_t width, int64_t height);

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_alpha = false;
    uint32_t* m_pixels = nullptr;
};

// One codec, created for a single decode or encode call.
class KImageHandler : public KObjectBase {
public:
    // Fills target (through setPixels) only on success.
    virtual bool decode(const unsigned char* data, long size, KImage& target) = 0;
    // On success data is a new array (delete[]) of size bytes.
    virtual bool encode(const KImage& source, unsigned char*& data, long& size, int quality) = 0;

protected:
    // Writes the pixels bottom row first as blue, green, red (and alpha when
    // the image has it), each row stride bytes after the one before: the
    // row layout the BMP and TGA files share.
    static void writeRowsBottomUpBgr(const KImage& source, unsigned char* first, size_t stride);
};
