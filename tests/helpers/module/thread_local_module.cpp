// A library with thread-local data of its own, loaded at run time by
// thread_local_probe: its block for each thread comes from the heap the
// first time the thread touches it, as a GL driver's do.
#include <cstddef>
#include <cstdlib>

namespace {
thread_local void* t_held[4];
}

extern "C" std::size_t thread_local_module_size() {
    return sizeof t_held;
}

// Touches the block and leaves a heap buffer in it that only the block holds.
extern "C" void* thread_local_module_touch() {
    t_held[0] = std::malloc(1000);
    return t_held;
}
