#pragma once

#include "platform/softgpu/core/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where a presented frame goes. The window layer plugs in a target that
// blits to its window; without one, frames are kept in memory, where tests
// and benchmarks read them.
namespace plat::softgpu {

struct Frame {
    int width = 0, height = 0;
    int pitch = 0;                // in pixels
    const Argb* pixels = nullptr; // opaque colours, top row first
    void* window = nullptr;       // the device's window, as given at creation
};

class PresentTarget {
public:
    virtual ~PresentTarget() = default;
    // The frame's pixels are only valid during the call.
    virtual void presentFrame(const Frame& frame) = 0;
};

// Keeps a copy of the last frame.
class MemoryPresentTarget final : public PresentTarget {
public:
    void presentFrame(const Frame& frame) override;

    int width() const { return width_; }
    int height() const { return height_; }
    int frameCount() const { return frames_; }
    const std::vector<Argb>& pixels() const { return pixels_; }
    Argb pixel(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void reset();

private:
    int width_ = 0, height_ = 0, frames_ = 0;
    std::vector<Argb> pixels_;
};

// The in-memory target used while no other is set.
MemoryPresentTarget& memoryPresentTarget();
// Null goes back to the in-memory target. The caller keeps ownership.
void setPresentTarget(PresentTarget* target);
PresentTarget& presentTarget();

} // namespace plat::softgpu
