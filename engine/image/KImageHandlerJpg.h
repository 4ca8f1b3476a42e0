#pragma once

#include "engine/image/KImage.h"

// JPEG through libjpeg with the engine's own memory source and destination:
// grey and colour pictures decode to opaque pixels; encodes RGB at the given
// quality. Holds nothing between calls; the library state lives on the stack
// of each call.
class KImageHandlerJpg : public KImageHandler {
public:
    bool decode(const unsigned char* data, long size, KImage& target) override;
    bool encode(const KImage& source, unsigned char*& data, long& size, int quality) override;
};
