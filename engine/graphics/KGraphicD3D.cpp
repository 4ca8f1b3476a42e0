/*
 * Registers each Direct3D 8 picture in its list while it lives.
 */
#include "engine/graphics/KGraphicD3D.h"

KGraphicD3D::KGraphicD3D() {
    list().append(this);
}

KGraphicD3D::~KGraphicD3D() {
    detach();
}
