// Loads a library with thread-local data so that the main thread's block of
// it starts 16 bytes into a page, then ends normally: the leak check at exit
// must neither crash on that block nor call the buffer it holds a leak.
// Usage: thread_local_probe <library>
// Prints where the block landed: "block at page offset N".
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The chunks taken to steer the allocator, kept reachable so that the leak
// check has nothing of the probe's own to report.
void* g_steering[1 << 16];

// Takes chunks of `size` bytes, one after another from the allocator's run
// for that size, until the next one would start 16 bytes into a page.
void steer(std::size_t size) {
    std::uintptr_t previous = 0;
    for (std::size_t i = 0; i < std::size(g_steering); ++i) {
        g_steering[i] = std::malloc(size);
        const auto at = reinterpret_cast<std::uintptr_t>(g_steering[i]);
        const std::uintptr_t stride = previous ? at - previous : 0;
        previous = at;
        if (stride && (at + stride) % 4096 == 16)
            return;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto size = reinterpret_cast<std::size_t (*)()>(dlsym(library, "thread_local_module_size"));
    auto touch = reinterpret_cast<void* (*)()>(dlsym(library, "thread_local_module_touch"));
    if (!size || !touch)
        return 2;
    steer(size());
    const auto block = reinterpret_cast<std::uintptr_t>(touch());
    std::printf("block at page offset %u\n", unsigned(block % 4096));
    std::fflush(stdout);
    return 0;
}
