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
// Direct3D 9 face (both Direct3D faces run on the software device). The
// window's code is recorded; graphics and batches follow it.

namespace {

int g_recorded = -1;

} // namespace

KWindow* KMiscTools::createKWindow(int rendererCode, int flag) {
    // The code is recorded before the window is made: its construction may
    // already ask for graphics of its own back end.
    switch (rendererCode) {
    case 0:
        g_recorded = rendererCode;
        return new KWindowD3D(flag != 0);
    case 1:
        g_recorded = rendererCode;
        return new KWindowGL(flag != 0);
    case 3:
        g_recorded = rendererCode;
        return new KWindowD3D9(flag != 0);
    default:
        return nullptr; // an unknown code leaves the recorded one as it was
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
