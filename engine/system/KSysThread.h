#pragma once

#include "engine/system/KObjectBase.h"
#include "platform/system/Thread.h"

#include <cstdint>

// A thread that runs one function with a user pointer and an argument. It
// starts at construction; the object outlives the thread and its
// destruction waits for the thread to end.
class KSysThread : public KObjectBase {
public:
    using ThreadFunction = void (*)(void* user, int32_t argument);

    KSysThread(ThreadFunction function, void* user, int32_t argument);
    ~KSysThread() override;

    // -1 lowest, 0 normal, 1 highest; other values change nothing.
    void setThreadPriority(int level);
    int getThreadPriority() const { return m_thread.priority(); }
    void waitForCompletion();
    bool isCreated() const { return m_thread.isStarted(); }

private:
    static void threadEntry(void* self);

    plat::Thread m_thread;
    ThreadFunction m_function;
    void* m_user;
    int32_t m_argument;
};
