#pragma once

#include "engine/window/KWindowD3DShared.h"

// The game window over the Direct3D-9-shaped device (renderer code 3), the
// renderer tried first. KWindowD3DShared.h holds the body it shares with the
// Direct3D 8 window; the Direct3D 9 graphics and batches draw through the
// device it creates.
class KWindowD3D9 : public KWindowD3DT<KD3D9Api> {
public:
    explicit KWindowD3D9(bool wantDepthBuffer = false) : KWindowD3DT(wantDepthBuffer) {}
};
