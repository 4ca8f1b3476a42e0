/*
 * Turns a fatal signal into a crash report and ends the process. installCrashHandler registers one
 * handler for all the listed signals; that handler translates the signal into a code, walks the
 * frame pointers, names each frame's module from the process's memory map, and then runs the
 * callback. All of this happens in signal context, so it uses raw system calls and fixed buffers
 * rather than the heap. The module names live in static storage, which the report only points
 * into.
 */
#include "platform/system/Crash.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr size_t kAltStackSize = 256 * 1024;

CrashCallback g_callback = nullptr;
void* g_altStack = nullptr;
char g_moduleNames[kMaxCrashFrames][kCrashModuleNameSize];

uint32_t codeFor(int sig, int code, uintptr_t faultAddress, uintptr_t stackPointer) {
    switch (sig) {
    // With the stack pointer at 0x700000, faults from 0x6F0000 to 0x701000 count as a stack
    // overflow.
    case SIGSEGV:
        // A fault just below the stack pointer is the guard page of an
        // exhausted stack.
        if (faultAddress <= stackPointer + 4096 && faultAddress + 65536 >= stackPointer)
            return crashcode::StackOverflow;
        return crashcode::AccessViolation;
    case SIGBUS:
        if (code == BUS_ADRALN)
            return crashcode::DatatypeMisalignment;
        return code == BUS_OBJERR ? crashcode::InPageError : crashcode::AccessViolation;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV: return crashcode::IntDivideByZero;
        case FPE_INTOVF: return crashcode::IntOverflow;
        case FPE_FLTDIV: return crashcode::FltDivideByZero;
        case FPE_FLTOVF: return crashcode::FltOverflow;
        case FPE_FLTUND: return crashcode::FltUnderflow;
        case FPE_FLTRES: return crashcode::FltInexactResult;
        case FPE_FLTSUB: return crashcode::ArrayBoundsExceeded;
        default: return crashcode::FltInvalidOperation;
        }
    case SIGILL: return code == ILL_PRVOPC ? crashcode::PrivInstruction : crashcode::IllegalInstruction;
    case SIGTRAP: return code == TRAP_TRACE ? crashcode::SingleStep : crashcode::Breakpoint;
    // SIGABRT is the one installed signal that gets here; as signal 6 it reports 0xE0000006.
    default: return crashcode::OtherSignalBase + static_cast<uint32_t>(sig);
    }
}

// Reads memory of this process without faulting: the kernel reports an
// unreadable range as an error instead of raising a signal.
bool readSafely(uintptr_t address, void* out, size_t size) {
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    // A range readable only in part gives a smaller count, which is a failure too.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

// Leaves p on the first character that is not a digit or a lowercase hex letter. There is no
// length limit, so the text must hold such a character; the newline ending a maps line is one.
uintptr_t parseHex(const char*& p) {
    uintptr_t v = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') v = v * 16 + uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f') v = v * 16 + uintptr_t(c - 'a' + 10);
        else break;
    }
    return v;
}

void copyName(char* dst, const char* src, size_t len) {
    if (len >= kCrashModuleNameSize)
        len = kCrashModuleNameSize - 1;
    memcpy(dst, src, len);
    dst[len] = 0;
}

// Checks one line of /proc/self/maps against every frame still unnamed.
void nameFramesFromLine(const char* line, size_t len, CrashReport& r) {
    const char* p = line;
    const uintptr_t start = parseHex(p);
    if (*p != '-')
        return;
    ++p;
    const uintptr_t end = parseHex(p);
    // Mappings without a file path, such as anonymous memory, have no slash and leave their frames
    // unnamed.
    const char* path = static_cast<const char*>(memchr(line, '/', len));
    if (!path)
        return;
    const char* lineEnd = line + len;
    const char* base = path;
    for (const char* q = path; q < lineEnd; ++q)
        if (*q == '/')
            base = q + 1;
    for (int i = 0; i < r.frameCount; ++i)
        if (r.frames[i] >= start && r.frames[i] < end && g_moduleNames[i][0] == '?')
            copyName(g_moduleNames[i], base, size_t(lineEnd - base));
}

void nameFrames(CrashReport& r) {
    // Placeholders go in first, so each frame has a printable name even when the maps file cannot
    // be opened.
    for (int i = 0; i < r.frameCount; ++i) {
        copyName(g_moduleNames[i], "????", 4);
        r.modules[i] = g_moduleNames[i];
    }
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buf[4096];
    size_t used = 0;
    for (;;) {
        const ssize_t n = read(fd, buf + used, sizeof(buf) - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += size_t(n);
        size_t lineStart = 0;
        for (size_t i = 0; i < used; ++i) {
            if (buf[i] == '\n') {
                nameFramesFromLine(buf + lineStart, i - lineStart, r);
                lineStart = i + 1;
            }
        }
        // The unfinished last line moves to the front and the next read continues it: with 30
        // bytes left over, up to 4066 more go behind them.
        memmove(buf, buf + lineStart, used - lineStart);
        used -= lineStart;
        // A full buffer would make the next read ask for zero bytes, and its result of 0 would
        // look like the end of the file.
        if (used == sizeof(buf))
            used = 0; // a line longer than the buffer cannot name a module
    }
    close(fd);
}

void walkFrames(const ucontext_t* uc, CrashReport& r) {
#if defined(__x86_64__)
    uintptr_t pc = uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    uintptr_t fp = uintptr_t(uc->uc_mcontext.gregs[REG_RBP]);
#elif defined(__aarch64__)
    uintptr_t pc = uintptr_t(uc->uc_mcontext.pc);
    uintptr_t fp = uintptr_t(uc->uc_mcontext.regs[29]);
#else
    uintptr_t pc = 0, fp = 0;
#endif
    while (r.frameCount < kMaxCrashFrames) {
        r.frames[r.frameCount++] = pc;
        uintptr_t saved[2];
        // A frame record holds the caller's frame pointer, then the return address. The walk ends
        // at a null or unreadable pointer, and the frame limit ends it if the chain loops.
        if (!readSafely(fp, saved, sizeof(saved)) || saved[0] == 0)
            break;
        fp = saved[0];
        pc = saved[1];
    }
}

uintptr_t stackPointer(const ucontext_t* uc) {
#if defined(__x86_64__)
    return uintptr_t(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return uintptr_t(uc->uc_mcontext.sp);
#else
    (void)uc;
    return 0;
#endif
}

void onFatalSignal(int sig, siginfo_t* info, void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    CrashReport r;
    r.signal = sig;
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    r.code = codeFor(sig, info->si_code, address, stackPointer(uc));
    if (r.code == crashcode::AccessViolation) {
        r.addressKnown = true;
        r.faultAddress = address;
    }
    walkFrames(uc, r);
    nameFrames(r);
    if (CrashCallback cb = g_callback)
        cb(r);
    // Returning from a fault would run the same instruction again, so the process ends here, with
    // status 139 for SIGSEGV (11).
    exitImmediately(128 + sig);
}

} // namespace

void installCrashHandler(CrashCallback callback) {
    // Stored before the handlers go in, so that a signal arriving at once finds it.
    g_callback = callback;
    if (!callback) {
        for (int sig : kSignals)
            signal(sig, SIG_DFL);
        return;
    }
    // Mapped once and reused by later calls. sigaltstack below covers only the calling thread;
    // other threads need a CrashStackGuard.
    if (!g_altStack) {
        g_altStack = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (g_altStack == MAP_FAILED)
            g_altStack = nullptr;
    }
    if (g_altStack) {
        stack_t ss{};
        ss.ss_sp = g_altStack;
        ss.ss_size = kAltStackSize;
        sigaltstack(&ss, nullptr);
    }
    struct sigaction sa{};
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        sigaction(sig, &sa, nullptr);
}

CrashStackGuard::CrashStackGuard() {
    m_stack = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_stack == MAP_FAILED) {
        m_stack = nullptr;
        return;
    }
    stack_t ss{};
    ss.ss_sp = m_stack;
    ss.ss_size = kAltStackSize;
    sigaltstack(&ss, nullptr);
}

CrashStackGuard::~CrashStackGuard() {
    if (!m_stack)
        return;
    stack_t ss{};
    ss.ss_flags = SS_DISABLE;
    // Comes before the unmapping, or a signal in between would run on memory already gone.
    // Registration is per thread, so the guard must end on the thread that made it.
    sigaltstack(&ss, nullptr);
    munmap(m_stack, kAltStackSize);
}

bool writeAll(int fd, const char* text, unsigned long size) {
    while (size > 0) {
        const ssize_t n = write(fd, text, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        text += n;
        size -= static_cast<unsigned long>(n);
    }
    return true;
}

void exitImmediately(int status) { _exit(status); }

void blockForever() {
    // pause returns whenever a signal handler has run, hence the loop.
    for (;;)
        pause();
}

} // namespace plat
