#include "engine/graphics/KBatchD3D.h"
#include "engine/graphics/KBatchD3D9.h"
#include "engine/graphics/KBatchGL.h"
#include "engine/graphics/KGraphicD3D.h"
#include "engine/graphics/KGraphicD3D9.h"
#include "engine/graphics/KGraphicGL.h"
#include "engine/system/KMiscTools.h"
#include "engine/window/KWindowD3D.h"
#include "engine/window/KWindowD3D9.h"
#include "engine/window/KWindowGL.h"

// The renderer factories. Codes: 0 the Direct3D 8 face, 1 OpenGL, 3 the
// Direct3D 9 face. A back end's constructors are listed here as it lands;
// until then its code is recorded and no object is made.

namespace {

bool isRendererCode(int code) {
    return code == 0 || code == 1 || code == 3;
}

int g_recorded = -1;

} // namespace

KWindow* KMiscTools::createKWindow(int rendererCode, int flag) {
    if (!isRendererCode(rendererCode))
        return nullptr;
    g_recorded = rendererCode;
    switch (rendererCode) {
    case 0:
        return new KWindowD3D(flag != 0);
    case 1:
        return new KWindowGL(flag != 0);
    case 3:
        return new KWindowD3D9(flag != 0);
    default:
        return nullptr;
    }
}

int KMiscTools::getRendererCode() {
    return g_recorded;
}

KGraphic* KMiscTools::createKGraphic() {
    switch (g_recorded) {
    case 0:
        return new KGraphicD3D();
    case 1:
        return new KGraphicGL();
    case 3:
        return new KGraphicD3D9();
    default:
        return nullptr;
    }
}

KBatch* KMiscTools::createKBatch() {
    switch (g_recorded) {
    case 0:
        return new KBatchD3D();
    case 1:
        return new KBatchGL();
    case 3:
        return new KBatchD3D9();
    default:
        return nullptr;
    }
}
