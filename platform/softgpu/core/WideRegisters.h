#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace plat::softgpu {

// Put at the top of a function using the 256-bit registers that code
// without them calls: on every way out, it marks their upper halves
// unused. While they are in use, an instruction of the older encoding
// (most of the program, the C library's VEX routines after it) waits on
// them, about a hundred cycles a time on some processors. The compiler
// does the same by itself only when optimising at -O2 or above, and not
// after a helper that took the registers as arguments.
struct WideRegistersDone {
    WideRegistersDone() = default;
    WideRegistersDone(const WideRegistersDone&) = delete;
    WideRegistersDone& operator=(const WideRegistersDone&) = delete;
    __attribute__((target("avx"))) ~WideRegistersDone() { _mm256_zeroupper(); }
};

} // namespace plat::softgpu
#endif
