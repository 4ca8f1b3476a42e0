// A program that crashes on purpose, for the crash-handler tests.
// Usage: crash_probe <log path> <divide|null|deep|abort>
#include "engine/system/KMiscTools.h"

#include <cstdlib>
#include <cstring>

namespace {

void report(bool, uint32_t code, const char* name, bool addressKnown, uintptr_t faultAddress, const char*, int,
            int frameCount, const uintptr_t* frames, const char* const* modules) {
    KMiscTools::log("Quill: EXCEPTION CAUGHT: %s (0x%X) address known %d at 0x%lX", name, unsigned(code),
                    addressKnown ? 1 : 0, static_cast<unsigned long>(faultAddress));
    // frames and modules are parallel arrays: entry i of both describes the same frame.
    for (int i = 0; i < frameCount; ++i)
        KMiscTools::log("frame %d: 0x%lX %s", i, static_cast<unsigned long>(frames[i]), modules[i]);
}

// volatile forces a real load at run time, so the compiler cannot see the zero and fold the
// division away.
volatile int g_zero = 0;
// Here the pointer itself is volatile, not the int it points to, for the same reason.
int* volatile g_null = nullptr;

__attribute__((noinline, no_sanitize("undefined", "address"))) int divide() { return 7 / g_zero; }

__attribute__((noinline, no_sanitize("undefined", "address"))) int readNull() { return *g_null; }

// Deeper than the report's 40 frames; the volatile keeps every frame.
__attribute__((noinline, no_sanitize("undefined", "address"))) int deep(int n) {
    // Adding local after the inner call returns rules out a tail call. deep(60) nests 61 calls
    // before readNull faults.
    volatile int local = n;
    if (n == 0)
        return readNull();
    return deep(n - 1) + local;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    // The log is opened before the handler is installed, because report writes through it.
    KMiscTools::openLogFile(argv[1], "crash", "probe");
    KMiscTools::setCrashHandler(&report);
    KMiscTools::log("about to crash: %s", argv[2]);
    if (std::strcmp(argv[2], "divide") == 0)
        return divide();
    if (std::strcmp(argv[2], "null") == 0)
        return readNull();
    if (std::strcmp(argv[2], "deep") == 0)
        return deep(60);
    if (std::strcmp(argv[2], "abort") == 0)
        std::abort();
    // An unknown mode ends normally with 0, without a crash.
    return 0;
}
