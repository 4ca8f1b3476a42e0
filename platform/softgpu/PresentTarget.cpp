#include "platform/softgpu/PresentTarget.h"

#include <cstring>

namespace plat::softgpu {

namespace {
PresentTarget* g_target = nullptr;
}

void MemoryPresentTarget::presentFrame(const Frame& frame) {
    width_ = frame.width;
    height_ = frame.height;
    pixels_.resize(size_t(width_) * height_);
    if (frame.pitch == width_) // rows without gaps: one copy
        std::memcpy(pixels_.data(), frame.pixels, pixels_.size() * 4);
    else
        for (int y = 0; y < height_; ++y)
            std::memcpy(pixels_.data() + size_t(y) * width_, frame.pixels + size_t(y) * frame.pitch,
                        size_t(width_) * 4);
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
