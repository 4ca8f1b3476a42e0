#include "platform/desktop/WindowPresent.h"

#include "platform/desktop/Display.h"
#include "platform/desktop/Window.h"

#include <SDL.h>

#include <cstring>

namespace plat::desktop {

namespace {

bool realDisplay() {
    if (!videoAvailable())
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

} // namespace

void WindowPresentTarget::presentFrame(const softgpu::Frame& frame) {
    auto* sdlWindow =
        static_cast<SDL_Window*>(frame.window ? nativeWindow(static_cast<WindowHandle>(frame.window)) : nullptr);
    SDL_Surface* target = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (!target) {
        softgpu::memoryPresentTarget().presentFrame(frame);
        return;
    }
    // The frame's pixels are the rasteriser's A R G B words, read in place.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<softgpu::Argb*>(frame.pixels), frame.width, frame.height, 32,
                                           frame.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) {
        softgpu::memoryPresentTarget().presentFrame(frame);
        return;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (target->w == frame.width && target->h == frame.height)
        SDL_BlitSurface(source, nullptr, target, nullptr);
    else
        SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(sdlWindow);
    ++windowFrames_;
}

bool usePresentToWindows() {
    static WindowPresentTarget target;
    if (!realDisplay()) {
        softgpu::setPresentTarget(nullptr);
        return false;
    }
    softgpu::setPresentTarget(&target);
    return true;
}

} // namespace plat::desktop
