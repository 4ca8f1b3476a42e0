/*
 * Runs the given function on a platform thread that starts in the constructor body, once the
 * fields it reads are set, and is joined on destruction.
 */
#include "engine/system/KSysThread.h"

KSysThread::KSysThread(ThreadFunction function, void* user, int32_t argument)
    : m_function(function), m_user(user), m_argument(argument) {
    m_thread.start(&KSysThread::threadEntry, this);
}

KSysThread::~KSysThread() { m_thread.join(); }

void KSysThread::setThreadPriority(int level) { m_thread.setPriority(level); }

void KSysThread::waitForCompletion() { m_thread.join(); }

void KSysThread::threadEntry(void* self) {
    auto* t = static_cast<KSysThread*>(self);
    t->m_function(t->m_user, t->m_argument);
}
