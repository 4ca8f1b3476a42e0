// Compiled alone, with SDL_VIDEO_DRIVER_WAYLAND set (see the folder's
// CMakeLists.txt): SDL's window information has its Wayland part only then.
#include "platform/desktop/WaylandBuffers.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace plat::desktop {

// The window's display and surface, and this side's own event queue on
// that display: the buffers' release events are read there, apart from
// SDL's, which dispatches its own queue when it pumps events.
struct WaylandBuffers::Connection {
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    wl_event_queue* queue = nullptr;
    wl_display* displayOnQueue = nullptr; // a wrapper of display whose requests answer on queue
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;

    ~Connection() {
        if (shm)
            wl_shm_destroy(shm);
        if (registry)
            wl_registry_destroy(registry);
        if (displayOnQueue)
            wl_proxy_wrapper_destroy(displayOnQueue);
        if (queue)
            wl_event_queue_destroy(queue);
    }
};

struct WaylandBuffers::Slot {
    Buffer buffer;
    wl_buffer* proxy = nullptr;
    void* memory = MAP_FAILED;
    size_t bytes = 0;
    bool held = false; // attached, not yet released by the compositor

    ~Slot() {
        if (proxy)
            wl_buffer_destroy(proxy);
        if (memory != MAP_FAILED)
            munmap(memory, bytes);
    }
};

namespace {

void WaylandBuffersGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* shm = static_cast<wl_shm**>(data);
    if (!*shm && std::strcmp(interface, wl_shm_interface.name) == 0)
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void WaylandBuffersGlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kWaylandBuffersRegistry = {WaylandBuffersGlobal, WaylandBuffersGlobalRemoved};

void WaylandBuffersReleased(void* data, wl_buffer*) {
    *static_cast<bool*>(data) = false;
}
const wl_buffer_listener kWaylandBuffersRelease = {WaylandBuffersReleased};

} // namespace

std::unique_ptr<WaylandBuffers> WaylandBuffers::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        !info.info.wl.display || !info.info.wl.surface)
        return nullptr;
    auto c = std::make_unique<Connection>();
    c->display = info.info.wl.display;
    c->surface = info.info.wl.surface;
    c->queue = wl_display_create_queue(c->display);
    c->displayOnQueue = c->queue ? static_cast<wl_display*>(wl_proxy_create_wrapper(c->display)) : nullptr;
    if (!c->displayOnQueue)
        return nullptr;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(c->displayOnQueue), c->queue);
    c->registry = wl_display_get_registry(c->displayOnQueue);
    if (!c->registry || wl_registry_add_listener(c->registry, &kWaylandBuffersRegistry, &c->shm) != 0 ||
        wl_display_roundtrip_queue(c->display, c->queue) < 0 || !c->shm)
        return nullptr;
    std::unique_ptr<WaylandBuffers> buffers(new WaylandBuffers);
    buffers->connection_ = std::move(c);
    return buffers;
}

WaylandBuffers::~WaylandBuffers() {
    for (auto& slot : slots_)
        slot.reset();
    if (connection_)
        wl_display_flush(connection_->display);
}

const WaylandBuffers::Buffer* WaylandBuffers::shown(int width, int height) const {
    if (!shown_ || shown_->buffer.width != width || shown_->buffer.height != height)
        return nullptr;
    return &shown_->buffer;
}

// A released buffer of the size, made when none is; the one shown last is
// taken only when no other can be had (a compositor that copies a picture
// as it arrives releases it at once).
WaylandBuffers::Slot* WaylandBuffers::freeSlot(int width, int height) {
    Slot* sameSize = nullptr;
    for (auto& slot : slots_)
        if (slot && !slot->held && slot->buffer.width == width && slot->buffer.height == height &&
            (!sameSize || sameSize == shown_))
            sameSize = slot.get();
    if (sameSize && sameSize != shown_)
        return sameSize;
    for (auto& slot : slots_) {
        if (slot && (slot->held || slot.get() == shown_))
            continue;
        auto made = std::make_unique<Slot>();
        const int pitch = width;
        made->bytes = size_t(pitch) * size_t(height) * 4;
        const int fd = memfd_create("quill-frame", MFD_CLOEXEC);
        if (fd < 0)
            return sameSize;
        if (ftruncate(fd, off_t(made->bytes)) == 0)
            made->memory = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        wl_shm_pool* pool =
            made->memory != MAP_FAILED ? wl_shm_create_pool(connection_->shm, fd, int32_t(made->bytes)) : nullptr;
        close(fd);
        if (!pool)
            return sameSize;
        made->proxy = wl_shm_pool_create_buffer(pool, 0, width, height, pitch * 4, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
        if (!made->proxy || wl_buffer_add_listener(made->proxy, &kWaylandBuffersRelease, &made->held) != 0)
            return sameSize;
        made->buffer = {static_cast<uint32_t*>(made->memory), width, height, pitch};
        slot = std::move(made);
        return slot.get();
    }
    return sameSize;
}

WaylandBuffers::Buffer* WaylandBuffers::acquire(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    Connection& c = *connection_;
    // Releases that SDL's reading of the display brought in.
    wl_display_dispatch_queue_pending(c.display, c.queue);
    Slot* slot = freeSlot(width, height);
    if (!slot) {
        // Every buffer is still held: the compositor is asked to answer
        // what it has done so far, which brings in the releases due.
        wl_display_roundtrip_queue(c.display, c.queue);
        slot = freeSlot(width, height);
    }
    return slot ? &slot->buffer : nullptr;
}

void WaylandBuffers::show(Buffer& buffer, int x, int y, int width, int height) {
    Slot* slot = nullptr;
    for (auto& s : slots_)
        if (s && &s->buffer == &buffer)
            slot = s.get();
    if (!slot)
        return;
    Connection& c = *connection_;
    wl_surface_attach(c.surface, slot->proxy, 0, 0);
    wl_surface_damage(c.surface, x, y, width, height);
    wl_surface_commit(c.surface);
    wl_display_flush(c.display);
    slot->held = true;
    shown_ = slot;
}

void WaylandBuffers::forgetShown() {
    shown_ = nullptr;
}

} // namespace plat::desktop
