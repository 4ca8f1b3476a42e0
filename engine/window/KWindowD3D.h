#pragma once

#include "engine/window/KWindowD3DShared.h"

// The game window over the Direct3D-8-shaped device (renderer code 0), tried
// when Direct3D 9 fails. It is built step for step like the Direct3D 9
// window (KWindowD3DShared.h holds the shared body); what differs: the swap
// chain (copy swap effect in full screen, lockable back buffer, default
// interval when windowed), a depth format chosen afresh at every switch,
// the built-in cursor drawn at each flip, a back-buffer lock instead of an
// event query to wait for the card in full screen, minimising and giving up
// the device when another window comes to the front in full screen, the
// desktop refresh rate as the windowed frame cap, and a back-buffer capture
// that locks the back buffer itself.
class KWindowD3D : public KWindowD3DT<KD3D8Api> {
public:
    explicit KWindowD3D(bool wantDepthBuffer = false) : KWindowD3DT(wantDepthBuffer) {}
};
