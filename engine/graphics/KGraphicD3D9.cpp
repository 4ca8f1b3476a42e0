/*
 * Keeps each Direct3D 9 picture listed from construction to destruction.
 */
#include "engine/graphics/KGraphicD3D9.h"

KGraphicD3D9::KGraphicD3D9() {
    list().append(this);
}

KGraphicD3D9::~KGraphicD3D9() {
    detach();
}
