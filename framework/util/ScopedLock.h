#pragma once

#include "engine/system/KSysLock.h"

namespace Quill {

// Holds a manager's lock for a scope. A null lock makes the guard do
// nothing, for callers whose lock is optional.
class ScopedLock {
public:
    explicit ScopedLock(KSysLock* lock) : m_lock(lock) {
        if (m_lock)
            m_lock->acquire();
    }
    explicit ScopedLock(KSysLock& lock) : ScopedLock(&lock) {}
    ~ScopedLock() {
        if (m_lock)
            m_lock->release();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    KSysLock* m_lock;
};

} // namespace Quill
