/*
 * Chains each new batch into its class's list and detaches it on destruction.
 */
#include "engine/graphics/KBatchD3D9.h"

KBatchD3D9::KBatchD3D9() {
    list().append(this);
}

KBatchD3D9::~KBatchD3D9() {
    detach();
}
