#pragma once

#include "engine/graphics/KBatchD3DShared.h"

// The vertex batch on the Direct3D-9-shaped device (KBatchD3DShared.h holds
// the body it shares with the Direct3D 8 batch). Chained in
// KList<KBatchD3D9>, which the Direct3D 9 window walks on device loss.
class KBatchD3D9 : public KBatchD3DT<KD3D9Api> {
public:
    KBatchD3D9();
    ~KBatchD3D9() override;
};
