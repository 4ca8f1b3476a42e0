/*
 * Sends presented frames to the target that was plugged in or, while there is none, to a built-in
 * one that keeps the last frame.
 */
#include "platform/softgpu/PresentTarget.h"

#include "platform/softgpu/core/Raster.h"

namespace plat::softgpu {

namespace {
PresentTarget* g_target = nullptr;
}

void MemoryPresentTarget::presentFrame(const Frame& frame) {
    width_ = frame.width;
    height_ = frame.height;
    pixels_.resize(size_t(width_) * height_);
    // The copy is packed: its rows are width_ apart, whatever pitch the frame has.
    copyPicture(pixels_.data(), width_, frame.pixels, frame.pitch, width_, height_);
    ++frames_;
}

void MemoryPresentTarget::reset() {
    width_ = height_ = frames_ = 0;
    pixels_.clear();
}

MemoryPresentTarget& memoryPresentTarget() {
    static MemoryPresentTarget target;
    return target;
}

void setPresentTarget(PresentTarget* target) {
    g_target = target;
}

PresentTarget& presentTarget() {
    return g_target ? *g_target : memoryPresentTarget();
}

} // namespace plat::softgpu
