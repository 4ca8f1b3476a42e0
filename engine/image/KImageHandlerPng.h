#pragma once

#include "engine/image/KImage.h"

#include <png.h>

#include <cstddef>
#include <vector>

// PNG through libpng: every colour type and depth that converts to 8-bit RGB
// or RGBA, interlaced or not, and the variant with a "CgBI" chunk (raw
// deflate data, blue-green-red order, premultiplied alpha). Encodes 8-bit RGB
// or RGBA.
class KImageHandlerPng : public KImageHandler {
public:
    ~KImageHandlerPng() override;

    bool decode(const unsigned char* data, long size, KImage& target) override;
    bool encode(const KImage& source, unsigned char*& data, long& size, int quality) override;

private:
    static void readData(png_structp png, png_bytep out, png_size_t count);
    static void writeData(png_structp png, png_bytep in, png_size_t count);
    static void flushData(png_structp png);
    static void onError(png_structp png, png_const_charp message);
    static void onWarning(png_structp png, png_const_charp message);

    bool readImage(KImage& target);
    void writeImage(const KImage& source);
    void convertCgbi(size_t count, bool alpha);
    void releaseBuffers();

    // Library state and buffers of the one call; every exit path, including
    // the library's long jump on error, ends in releaseBuffers.
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_writing = false;
    const unsigned char* m_input = nullptr;
    size_t m_inputSize = 0;
    size_t m_inputPos = 0;
    unsigned char* m_output = nullptr;
    size_t m_outputCapacity = 0;
    size_t m_outputPos = 0;
    uint32_t* m_pixels = nullptr;
    png_bytep* m_rows = nullptr;
    png_bytep m_row = nullptr;
    bool m_cgbi = false;
    std::vector<unsigned char> m_rewrapped;
};
