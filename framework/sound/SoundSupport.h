#pragma once

#include "engine/system/KSysLock.h"
#include "engine/text/KTextFace.h"

#include <string>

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

// Engine paths are 8-bit: wide text (code points) becomes UTF-8, which the
// file layer takes.
inline std::string NarrowPath(const std::wstring& path) {
    std::string out;
    for (wchar_t c : path) {
        char unit[4];
        int n = 0;
        KTextFace::encodeChar(1, unit, n, static_cast<uint32_t>(c));
        out.append(unit, static_cast<size_t>(n));
    }
    return out;
}

} // namespace Quill::SoundSupport
