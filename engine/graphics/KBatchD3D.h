#pragma once

#include "engine/graphics/KBatchD3DShared.h"

// The vertex batch on the Direct3D-8-shaped device: the same ring buffer,
// mirrors and flushing as the Direct3D 9 batch, with the vertex format set
// through the vertex-shader call. Chained in KList<KBatchD3D>, which the
// Direct3D 8 window walks on device loss.
class KBatchD3D : public KBatchD3DT<KD3D8Api> {
public:
    KBatchD3D();
    ~KBatchD3D() override;
};
