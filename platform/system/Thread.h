#pragma once

#include <atomic>
#include <thread>

namespace plat {

// A thread that runs one function with a user pointer. Priorities are best
// effort: the level asked for is recorded and applied as the thread's nice
// value where the system allows it.
class Thread {
public:
    using Entry = void (*)(void* user);

    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool start(Entry entry, void* user);
    void join();
    bool isStarted() const { return m_started; }

    // -1 lowest, 0 normal, 1 highest; other values are refused.
    bool setPriority(int level);
    int priority() const { return m_priority.load(); }

private:
    static void run(Thread* self, Entry entry, void* user);
    void applyPriority(int level);

    std::thread m_thread;
    bool m_started = false;
    std::atomic<int> m_priority{0};
    std::atomic<int> m_tid{0};
};

} // namespace plat

namespace plat {
// Kernel id of the calling thread (async-signal-safe).
int currentThreadId();
} // namespace plat
