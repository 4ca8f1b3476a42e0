#pragma once

// The short form of a benchmark program that the test run makes of it
// (ctest sets QUILL_BENCH_SMOKE=1): every kind of measurement still runs
// and prints its figures, but over a few iterations and seconds instead of
// the full run's, so it shows that the program works, not how fast the
// game is. Run by hand, without the variable, a program measures in full.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace benchsmoke {

inline bool Active() {
    const char* value = std::getenv("QUILL_BENCH_SMOKE");
    return value && *value && std::strcmp(value, "0") != 0;
}

// The full run's figure, or the smoke run's.
template <typename T> T Pick(T full, T smoke) {
    return Active() ? smoke : full;
}

// The body of a main that registers its benchmarks itself (the smoke run
// may register fewer), as the library's own main runs them.
inline int RunRegistered(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsmoke
