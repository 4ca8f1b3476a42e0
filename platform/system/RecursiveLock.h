#pragma once

#include <mutex>

namespace plat {

// A blocking lock that the holding thread may take again; it is free once
// every lock has been matched by an unlock.
class RecursiveLock {
public:
    void lock() { m_mutex.lock(); }
    bool tryLock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

} // namespace plat
