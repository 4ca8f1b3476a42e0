/*
 * Chains each new batch into its class's list and detaches it on destruction.
 */
#include "engine/graphics/KBatchD3D.h"

KBatchD3D::KBatchD3D() {
    list().append(this);
}

KBatchD3D::~KBatchD3D() {
    detach();
}
