#pragma once

#include "engine/image/KImage.h"

// Truevision TGA: raw and run-length pixels of 8 (colour-mapped), 15/16, 24
// and 32 bits, either row and column order. Encodes 24 or 32 bits, bottom row
// first.
class KImageHandlerTga : public KImageHandler {
public:
    bool decode(const unsigned char* data, long size, KImage& target) override;
    bool encode(const KImage& source, unsigned char*& data, long& size, int quality) override;
};
