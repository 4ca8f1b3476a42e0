/*
 * Runs an entry function on a std::thread and turns priority levels into nice values, addressed by
 * the kernel id that the new thread publishes before it calls the entry.
 */
#include "platform/system/Thread.h"

#include "platform/system/Crash.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

namespace plat {
namespace {

int niceForLevel(int level) {
    switch (level) {
    case -1: return 19;
    case 1: return -10;
    default: return 0;
    }
}

} // namespace

// A std::thread destroyed while joinable terminates the program, so this blocks until the entry
// returns.
Thread::~Thread() { join(); }

bool Thread::start(Entry entry, void* user) {
    if (m_started)
        return false;
    try {
        m_thread = std::thread(&Thread::run, this, entry, user);
    } catch (const std::system_error&) {
        return false;
    }
    // Not reset by join(), so one object runs at most one thread.
    m_started = true;
    return true;
}

void Thread::run(Thread* self, Entry entry, void* user) {
    self->m_tid.store(currentThreadId());
    // A priority set before the thread knew its id is applied now.
    self->applyPriority(self->m_priority.load());
    CrashStackGuard crashStack;
    entry(user);
}

void Thread::join() {
    if (m_thread.joinable())
        m_thread.join();
}

bool Thread::setPriority(int level) {
    if (!m_started || level < -1 || level > 1)
        return false;
    // Stored before m_tid is read, while run() stores the id before reading the level, so at least
    // one side applies it.
    m_priority.store(level);
    applyPriority(level);
    return true;
}

void Thread::applyPriority(int level) {
    const int tid = m_tid.load();
    if (tid != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceForLevel(level)); // best effort
}

} // namespace plat

namespace plat {
int currentThreadId() { return static_cast<int>(syscall(SYS_gettid)); }
} // namespace plat
