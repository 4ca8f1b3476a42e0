/*
 * Holds one owned pixel array and moves it between memory, encoded bytes and files. A format code,
 * usually found from the file extension, selects a codec object that lives for a single call; the
 * codec hands decoded pixels back through setPixels, or returns a new byte array when encoding.
 * Saving to a file is encoding followed by one write. The shared size check and the bottom-up row
 * writer serve the codecs themselves.
 */
#include "engine/image/KImage.h"

#include "engine/image/KImageHandlerBmp.h"
#include "engine/image/KImageHandlerGif.h"
#include "engine/image/KImageHandlerJpg.h"
#include "engine/image/KImageHandlerPng.h"
#include "engine/image/KImageHandlerTga.h"
#include "engine/system/KMiscTools.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// An unknown code, K_IMAGE_NONE included, gives null, which decodeImage and encodeImage turn into
// a plain false without logging.
std::unique_ptr<KImageHandler> makeHandler(int format) {
    switch (format) {
    case K_IMAGE_BMP:
        return std::make_unique<KImageHandlerBmp>();
    case K_IMAGE_JPG:
        return std::make_unique<KImageHandlerJpg>();
    case K_IMAGE_TGA:
        return std::make_unique<KImageHandlerTga>();
    case K_IMAGE_PNG:
        return std::make_unique<KImageHandlerPng>();
    case K_IMAGE_GIF:
        return std::make_unique<KImageHandlerGif>();
    default:
        return nullptr;
    }
}

} // namespace

KImage::~KImage() {
    freePixels();
}

void KImage::setPixels(int32_t width, int32_t height, bool alpha, uint32_t* pixels) {
    m_width = width;
    m_height = height;
    m_alpha = alpha;
    m_pixels = pixels;
}

// Width, height and the alpha flag keep their old values, so test the pixel pointer, not the size,
// to learn whether the image is empty.
void KImage::freePixels() {
    delete[] m_pixels;
    m_pixels = nullptr;
}

int KImage::detectFormat(const char* fileName) {
    // Private buffer: names are detected on several threads at once.
    char name[260];
    std::snprintf(name, sizeof(name), "%s", fileName ? fileName : "");
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char* c = name; *c; ++c)
        *c = char(std::tolower(static_cast<unsigned char>(*c)));
    // The last dot counts: "Logo.old.PNG" yields ".png" and so K_IMAGE_PNG. The match is on the
    // whole remainder, so ".jpeg" gives K_IMAGE_NONE.
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return K_IMAGE_NONE;
    static const struct {
        const char* extension;
        int format;
    } kExtensions[] = {
        {".bmp", K_IMAGE_BMP}, {".tga", K_IMAGE_TGA}, {".png", K_IMAGE_PNG},
        {".jpg", K_IMAGE_JPG}, {".gif", K_IMAGE_GIF},
    };
    for (const auto& e : kExtensions)
        if (std::strcmp(dot, e.extension) == 0)
            return e.format;
    return K_IMAGE_NONE;
}

bool KImage::decodeImage(int format, const unsigned char* data, long size) {
    std::unique_ptr<KImageHandler> handler = makeHandler(format);
    if (!handler)
        return false;
    // A codec can therefore receive a null pointer together with size 0, and must check the size
    // before it reads a byte.
    if (!data || size < 0)
        size = 0;
    // Decoded apart, so that a failure leaves this image as it was and a
    // success never leaks pixels the image still held.
    KImage decoded;
    if (!handler->decode(data, size, decoded))
        return false;
    freePixels();
    setPixels(decoded.m_width, decoded.m_height, decoded.m_alpha, decoded.m_pixels);
    // The array now belongs to this image; without clearing the pointer, the destructor of decoded
    // would free it as well.
    decoded.m_pixels = nullptr;
    return true;
}

bool KImage::encodeImage(int format, unsigned char*& data, long& size) const {
    std::unique_ptr<KImageHandler> handler = makeHandler(format);
    if (!handler)
        return false;
    if (!m_pixels || m_width <= 0 || m_height <= 0) {
        KMiscTools::log("KImage: no pixels to encode in format %d", format);
        return false;
    }
    return handler->encode(*this, data, size, 94);
}

// The 64-bit parameters keep the product of two 32-bit sizes from overflowing before it is
// compared with the limit.
bool KImage::checkDecodeSize(const char* codec, int64_t width, int64_t height) {
    if (width > 0 && height > 0 && width * height <= kMaxPixelCount)
        return true;
    KMiscTools::log("%s: unsupported picture size %lldx%lld", codec, static_cast<long long>(width),
                    static_cast<long long>(height));
    return false;
}

void KImage::resample(int32_t newWidth, int32_t newHeight) {
    if (!m_pixels || m_width <= 0 || m_height <= 0 || newWidth <= 0 || newHeight <= 0 ||
        (newWidth == m_width && newHeight == m_height))
        return;
    // Source pixels advanced per output pixel, times 65536. Rounding down keeps the fallback
    // position below inside the source for every output pixel.
    const int64_t stepX = (int64_t(m_width) * 65536) / newWidth;
    const int64_t stepY = (int64_t(m_height) * 65536) / newHeight;
    uint32_t* out = new uint32_t[size_t(newWidth) * size_t(newHeight)];
    const uint32_t* src = m_pixels;
    const int64_t w = m_width;
    const int64_t h = m_height;
    uint32_t* o = out;
    for (int32_t y = 0; y < newHeight; ++y) {
        // Adding half a pixel makes r2 the rounded source row, r1 the row above it and rf the
        // unrounded one. Columns work alike: going from 2 to 4 wide, stepX is 32768, so x = 3
        // gives fx = 131072, c2 = 2, c1 = 1 and cf = 1; column 2 lies outside and pixel 1 stands
        // in.
        const int64_t fy = 32768 + y * stepY;
        const int64_t r2 = fy >> 16, r1 = r2 - 1, rf = (fy - 32768) >> 16;
        for (int32_t x = 0; x < newWidth; ++x) {
            const int64_t fx = 32768 + x * stepX;
            const int64_t c2 = fx >> 16, c1 = c2 - 1, cf = (fx - 32768) >> 16;
            const uint32_t fallback = src[rf * w + cf];
            // A sample outside the picture is replaced by the pixel the output
            // position falls on, so edges never blend with anything outside.
            const uint32_t s[4] = {
                (c1 < 0 || r1 < 0) ? fallback : src[r1 * w + c1],
                (c2 >= w || r1 < 0) ? fallback : src[r1 * w + c2],
                (c1 < 0 || r2 >= h) ? fallback : src[r2 * w + c1],
                (c2 >= w || r2 >= h) ? fallback : src[r2 * w + c2],
            };
            uint32_t pixel = 0;
            // The four channels are averaged separately, alpha included, so that no sum carries
            // into its neighbour; the division rounds down.
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t sum = ((s[0] >> shift) & 255) + ((s[1] >> shift) & 255) + ((s[2] >> shift) & 255) +
                                     ((s[3] >> shift) & 255);
                pixel |= (sum / 4) << shift;
            }
            *o++ = pixel;
        }
    }
    delete[] m_pixels;
    m_pixels = out;
    m_width = newWidth;
    m_height = newHeight;
}

bool KImage::encodeToFile(const char* path, int format, const char* prefix, const char* operation) const {
    unsigned char* data = nullptr;
    long size = 0;
    if (!encodeImage(format, data, size)) {
        KMiscTools::log("%s: failed to encode image in format %d for %s", prefix, format, operation);
        return false;
    }
    std::unique_ptr<unsigned char[]> bytes(data);
    std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
    bool written = f && std::fwrite(bytes.get(), 1, size_t(size), f) == size_t(size);
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write even when fwrite accepted everything.
    if (f && std::fclose(f) != 0)
        written = false;
    if (!written)
        KMiscTools::log("%s: cannot write \"%s\" for %s", prefix, path ? path : "", operation);
    return written;
}

// The caller provides stride * height bytes. Padding at the end of a row is not written here, so a
// caller that needs it zero must clear the buffer first.
void KImageHandler::writeRowsBottomUpBgr(const KImage& source, unsigned char* first, size_t stride) {
    const int width = source.getWidth(), height = source.getHeight();
    const bool alpha = source.hasAlpha();
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = source.getPixels() + size_t(y) * size_t(width);
        unsigned char* o = first + size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            *o++ = uint8_t(p >> 16);
            *o++ = uint8_t(p >> 8);
            *o++ = uint8_t(p);
            if (alpha)
                *o++ = uint8_t(p >> 24);
        }
    }
}
