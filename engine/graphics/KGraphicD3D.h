#pragma once

#include "engine/graphics/KGraphicD3DShared.h"

using KD3D8ModuleState = KD3DModuleState<KD3D8Api>;

// The picture on the Direct3D-8-shaped device: the Direct3D 9 picture's
// fields, formats, conversions, flushes, render-target stack, blit geometry
// and restore rules over the older device interface (filters and address
// modes as stage states, target and depth bound in one call, render targets
// read back with a rectangle copy). Chained in KList<KGraphicD3D>, which the
// Direct3D 8 window walks on device reset and release.
class KGraphicD3D : public KGraphicD3DT<KD3D8Api> {
public:
    KGraphicD3D();
    ~KGraphicD3D() override;
};
