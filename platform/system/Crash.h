#pragma once

#include <cstdint>

namespace plat {

// Exception codes the crash handler reports for a fatal signal; the numbers
// are the ones the engine's crash report and its name table use.
namespace crashcode {
constexpr uint32_t AccessViolation = 0xC0000005u;
constexpr uint32_t ArrayBoundsExceeded = 0xC000008Cu;
constexpr uint32_t Breakpoint = 0x80000003u;
constexpr uint32_t DatatypeMisalignment = 0x80000002u;
constexpr uint32_t FltDenormalOperand = 0xC000008Du;
constexpr uint32_t FltDivideByZero = 0xC000008Eu;
constexpr uint32_t FltInexactResult = 0xC000008Fu;
constexpr uint32_t FltInvalidOperation = 0xC0000090u;
constexpr uint32_t FltOverflow = 0xC0000091u;
constexpr uint32_t FltStackCheck = 0xC0000092u;
constexpr uint32_t FltUnderflow = 0xC0000093u;
constexpr uint32_t IllegalInstruction = 0xC000001Du;
constexpr uint32_t InPageError = 0xC0000006u;
constexpr uint32_t IntDivideByZero = 0xC0000094u;
constexpr uint32_t IntOverflow = 0xC0000095u;
constexpr uint32_t InvalidDisposition = 0xC0000026u;
constexpr uint32_t NoncontinuableException = 0xC0000025u;
constexpr uint32_t PrivInstruction = 0xC0000096u;
constexpr uint32_t SingleStep = 0x80000004u;
constexpr uint32_t StackOverflow = 0xC00000FDu;
// Signals without an equivalent report 0xE0000000 plus the signal number.
constexpr uint32_t OtherSignalBase = 0xE0000000u;
} // namespace crashcode

constexpr int kMaxCrashFrames = 40;
constexpr int kCrashModuleNameSize = 260;

// What the handler learnt about a fatal signal. Frames start at the faulting
// instruction and follow the saved frame pointers up the call chain; module
// names are file names without folder, "????" when unknown.
struct CrashReport {
    int signal = 0;
    uint32_t code = 0;
    bool addressKnown = false;
    uintptr_t faultAddress = 0;
    int frameCount = 0;
    uintptr_t frames[kMaxCrashFrames] = {};
    const char* modules[kMaxCrashFrames] = {};
};

// Runs on an alternate stack inside the signal handler: it may only use
// async-signal-safe calls. When it returns the process ends with status
// 128 + the signal number.
using CrashCallback = void (*)(const CrashReport& report);

// Installs the handler for fatal signals (null removes it and restores the
// default actions).
void installCrashHandler(CrashCallback callback);

// Gives the calling thread its own alternate signal stack, so that a stack
// overflow on it can still be reported; released when the guard goes.
class CrashStackGuard {
public:
    CrashStackGuard();
    ~CrashStackGuard();
    CrashStackGuard(const CrashStackGuard&) = delete;
    CrashStackGuard& operator=(const CrashStackGuard&) = delete;

private:
    void* m_stack = nullptr;
};

// Async-signal-safe helpers for crash paths. writeAll is false when a write
// failed before every byte was written.
bool writeAll(int fd, const char* text, unsigned long size);
[[noreturn]] void exitImmediately(int status);
// Parks the calling thread for good (a second crash waits while the first
// one reports).
[[noreturn]] void blockForever();

} // namespace plat
