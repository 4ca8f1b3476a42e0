#pragma once

#include <cstdint>
#include <memory>

struct SDL_Window;

// The pictures of an SDL window on a Wayland display, handed to the
// compositor in shared-memory buffers that the window's own surface shows.
// SDL's Wayland driver offers such a window no surface to draw on; its
// renderer would go through OpenGL, which on a machine without a graphics
// driver rasterises every frame a second time on the processor. Here a
// frame is only copied, and the compositor is told which part of it
// changed.
namespace plat::desktop {

class WaylandBuffers {
public:
    // One picture's memory: 32-bit words of x, red, green and blue (the
    // compositor's XRGB8888), top row first.
    struct Buffer {
        uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        int pitch = 0; // in pixels
    };

    // The buffers of an SDL window shown by a Wayland compositor that
    // shares memory with its clients; null for any other window.
    static std::unique_ptr<WaylandBuffers> open(SDL_Window* window);
    ~WaylandBuffers();
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    // The picture the compositor shows now; null before the first one, or
    // when it is of another size.
    const Buffer* shown(int width, int height) const;
    // A buffer of the size that the compositor does not hold, holding the
    // last picture drawn in it (or black); null when none can be had.
    Buffer* acquire(int width, int height);
    // Has the compositor show buffer (one acquire gave), of which the
    // rectangle changed from the picture shown before.
    void show(Buffer& buffer, int x, int y, int width, int height);
    // The window was taken off the screen: the compositor holds no picture.
    void forgetShown();

private:
    struct Slot;
    struct Connection;
    WaylandBuffers() = default;
    Slot* freeSlot(int width, int height);

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Slot> slots_[3];
    Slot* shown_ = nullptr;
};

} // namespace plat::desktop
