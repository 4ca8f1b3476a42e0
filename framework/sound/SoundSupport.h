#pragma once

#include "engine/system/KSysLock.h"


// Small helpers shared by the sound and music managers.
namespace Quill::SoundSupport {

// Holds a manager's lock for a scope.
class ScopedLock {
public:
    explicit ScopedLock(KSysLock& lock) : m_lock(lock) { m_lock.acquire(); }
    ~ScopedLock() { m_lock.release(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    KSysLock& m_lock;
};

} // namespace Quill::SoundSupport
