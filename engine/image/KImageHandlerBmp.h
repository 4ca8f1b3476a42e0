#pragma once

#include "engine/image/KImage.h"

// Windows BMP: core and extended info headers; 1, 4, 8, 16, 24 and 32 bits
// uncompressed, 16 and 32 bits with bit fields, RLE8 and RLE4. Encodes 24 or
// 32 bits, bottom row first.
class KImageHandlerBmp : public KImageHandler {
public:
    bool decode(const unsigned char* data, long size, KImage& target) override;
    bool encode(const KImage& source, unsigned char*& data, long& size, int quality) override;
};
