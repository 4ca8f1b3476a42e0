// Linked into every program of the sanitizer build: the runtime's defaults
// for it, which ASAN_OPTIONS can still override flag by flag.
//
// intercept_tls_get_addr=0: the runtime's __tls_get_addr hook guesses where
// a dynamically loaded library's thread-local block starts and ends. When
// the block (an ordinary heap chunk on this C library) starts 16 bytes into
// a page, it takes the allocator's own chunk header in front of it for a
// record of an older C library and keeps a range beginning near address 0.
// The leak check at exit then scans that range and dies in its tracer
// ("Tracer caught signal 11"). The GL driver's shader compiler is such a
// library, so any program that draws through the OpenGL window fails this
// way about once in a few hundred runs. Without the hook nothing is lost:
// the C library keeps those blocks on the heap, reachable through its own
// per-thread records, so the leak check still finds what they hold; and a
// range it no longer scans can only make it report more, never less.
//
// allocator_release_to_os_interval_ms=-1: the allocator keeps freed memory
// instead of handing it back to the system every five seconds. Handing it
// back costs a madvise and a flush of every processor's address cache, and
// the next picture loaded faults the same pages in again: a robot player's
// run of four levels took a sixth less processor time without it. It finds
// the same faults; a test program's peak memory grows by a few percent.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0:allocator_release_to_os_interval_ms=-1";
}

// The desktop's message bus library keeps a buffer it never frees when a
// program that opened a real window ends; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
