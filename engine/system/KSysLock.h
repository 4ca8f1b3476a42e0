#pragma once

#include "engine/system/KObjectBase.h"
#include "platform/system/RecursiveLock.h"

// A blocking lock that the holding thread may acquire again; it is free
// once every acquire has been matched by a release.
class KSysLock : public KObjectBase {
public:
    void acquire() { m_lock.lock(); }
    void release() { m_lock.unlock(); }

private:
    plat::RecursiveLock m_lock;
};
