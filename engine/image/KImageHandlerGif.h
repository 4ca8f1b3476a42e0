#pragma once

#include "engine/image/KImage.h"

#include <cstddef>
#include <cstdint>

// GIF: the first image of a file, placed on its logical screen. Decode only.
class KImageHandlerGif : public KImageHandler {
public:
    bool decode(const unsigned char* data, long size, KImage& target) override;
    bool encode(const KImage& source, unsigned char*& data, long& size, int quality) override;

private:
    static constexpr int kMaxCodes = 4096;

    // False when the data ends before every pixel of the image is placed.
    bool decodeImage(int minCodeSize, uint32_t* canvas, int canvasWidth, int left, int top, int width, int height,
                     bool interlaced);
    bool readCode(int& code);

    uint32_t m_colors[256] = {};

    // LZW state for the one image of this call.
    uint16_t m_prefix[kMaxCodes] = {};
    uint8_t m_suffix[kMaxCodes] = {};
    uint8_t m_stack[kMaxCodes] = {};
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    int m_blockLeft = 0;
    const unsigned char* m_pos = nullptr;
    const unsigned char* m_end = nullptr;
    int m_clearCode = 0;
    int m_codeWidth = 0;
    int m_maxCode = 0;
};
