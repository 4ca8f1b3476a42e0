#include "platform/desktop/WindowPresent.h"

#include "platform/desktop/Display.h"
#include "platform/desktop/Window.h"

#include <SDL.h>

#include <cstdint>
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

PictureRect pictureRect(bool fullScreen, int frameWidth, int frameHeight, int surfaceWidth, int surfaceHeight) {
    if (fullScreen || frameWidth <= 0 || frameHeight <= 0)
        return {0, 0, surfaceWidth, surfaceHeight};
    if (int64_t(surfaceWidth) * frameHeight > int64_t(surfaceHeight) * frameWidth) { // bars left and right
        const int w = int(int64_t(surfaceHeight) * frameWidth / frameHeight);
        return {(surfaceWidth - w) / 2, 0, w, surfaceHeight};
    }
    const int h = int(int64_t(surfaceWidth) * frameHeight / frameWidth); // bars above and below
    return {0, (surfaceHeight - h) / 2, surfaceWidth, h};
}

void WindowPresentTarget::presentFrame(const softgpu::Frame& frame) {
    auto* sdlWindow =
        static_cast<SDL_Window*>(frame.window ? nativeWindow(static_cast<WindowHandle>(frame.window)) : nullptr);
    SDL_Surface* target = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (!target || frame.width <= 0 || frame.height <= 0) {
        softgpu::memoryPresentTarget().presentFrame(frame);
        return;
    }
    // The frame's pixels are the rasteriser's A R G B words, read in place.
    // Their alpha means nothing to a window, so when the window's surface
    // holds 32-bit red, green and blue in the same places the frame is taken
    // as its format and copied row by row instead of converted pixel by
    // pixel.
    const uint32_t windowFormat = target->format->format;
    const uint32_t frameFormat =
        windowFormat == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<softgpu::Argb*>(frame.pixels), frame.width,
                                                             frame.height, 32, frame.pitch * 4, frameFormat);
    if (!source) {
        softgpu::memoryPresentTarget().presentFrame(frame);
        return;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (target->w == frame.width && target->h == frame.height) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
    } else {
        // A window of another size: full screen on a display that could not
        // take the frame's size, or a window the window manager resized.
        const bool fullScreen = isFullScreenWindow(static_cast<WindowHandle>(frame.window));
        const PictureRect r = pictureRect(fullScreen, frame.width, frame.height, target->w, target->h);
        SDL_Rect picture{r.x, r.y, r.width, r.height};
        if (picture.w != target->w || picture.h != target->h)
            SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_BlitScaled(source, nullptr, target, &picture);
    }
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
