#pragma once

#include "engine/graphics/KGraphicD3DShared.h"

using KD3D9ModuleState = KD3DModuleState<KD3D9Api>;

// The picture on the Direct3D-9-shaped device (KGraphicD3DShared.h holds
// the body it shares with the Direct3D 8 picture). Chained in
// KList<KGraphicD3D9>, which the Direct3D 9 window walks on device reset and
// release.
class KGraphicD3D9 : public KGraphicD3DT<KD3D9Api> {
public:
    KGraphicD3D9();
    ~KGraphicD3D9() override;
};
