#include "platform/desktop/WindowPresent.h"

#include "platform/desktop/Display.h"
#include "platform/desktop/WaylandBuffers.h"
#include "platform/desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace plat::desktop {

namespace {

bool realDisplay() {
    if (!videoAvailable())
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool onWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

// A window the video driver gives no surface of its own (the Wayland driver
// offers none unless SDL builds one on OpenGL, which the display set-up
// declines) is drawn in buffers shared with the Wayland compositor where
// it offers them, else through SDL's renderer: each frame is copied into a
// streaming texture of the frame's size and the renderer shows it scaled
// to the window. Kept with the window as its data.
struct RendererPresenter {
    std::unique_ptr<WaylandBuffers> shared;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0; // the texture's size
};

constexpr const char* kPresenterKey = "quill-presenter";

RendererPresenter* presenterOf(SDL_Window* window) {
    return static_cast<RendererPresenter*>(SDL_GetWindowData(window, kPresenterKey));
}

// The window's presenter, made on first use; null when SDL has no renderer
// for it either.
RendererPresenter* makePresenter(SDL_Window* window) {
    auto presenter = std::make_unique<RendererPresenter>();
    presenter->shared = WaylandBuffers::open(window);
    if (!presenter->shared) {
        presenter->renderer = SDL_CreateRenderer(window, -1, 0);
        if (!presenter->renderer)
            return nullptr;
    }
    SDL_SetWindowData(window, kPresenterKey, presenter.get());
    return presenter.release();
}

void blitToSurface(SDL_Surface* target, const softgpu::Frame& frame, bool fullScreen, SDL_Surface* source) {
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (target->w == frame.width && target->h == frame.height) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        return;
    }
    // A window of another size: full screen on a display that could not
    // take the frame's size, or a window the window manager resized.
    const PictureRect r = pictureRect(fullScreen, frame.width, frame.height, target->w, target->h);
    SDL_Rect picture{r.x, r.y, r.width, r.height};
    if (picture.w != target->w || picture.h != target->h)
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitScaled(source, nullptr, target, &picture);
}

// The rows from top to bottom and the columns from left to right (all
// inclusive) in which two pictures of one size differ; bottom < 0 when
// they are the same.
struct ShownChange {
    int left = 0, top = 0, right = -1, bottom = -1;
};
ShownChange changeFromShown(const softgpu::Frame& frame, const WaylandBuffers::Buffer& shown) {
    ShownChange r{frame.width, frame.height, -1, -1};
    const size_t rowBytes = size_t(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t* now = frame.pixels + size_t(y) * size_t(frame.pitch);
        const uint32_t* before = shown.pixels + size_t(y) * size_t(shown.pitch);
        if (std::memcmp(now, before, rowBytes) == 0)
            continue;
        int left = 0, right = frame.width - 1;
        while (now[left] == before[left])
            ++left;
        while (now[right] == before[right])
            --right;
        r.top = std::min(r.top, y);
        r.bottom = y;
        r.left = std::min(r.left, left);
        r.right = std::max(r.right, right);
    }
    return r;
}

// A frame of the window's size is copied whole into a free buffer, and the
// compositor is told only the part that changed from the picture it shows;
// a frame it shows already is not sent.
// A window of another size gets the whole frame scaled.
bool presentThroughSharedBuffers(WaylandBuffers& buffers, SDL_Window* window, const softgpu::Frame& frame,
                                 bool fullScreen) {
    // A hidden window has no place on the screen to show a buffer in, and
    // comes back without a picture.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0) {
        buffers.forgetShown();
        return true;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width != frame.width || height != frame.height) {
        WaylandBuffers::Buffer* target = buffers.acquire(width, height);
        if (!target)
            return false;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, width, height, 32, target->pitch * 4,
                                                                  SDL_PIXELFORMAT_RGB888);
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<softgpu::Argb*>(frame.pixels), frame.width, frame.height, 32,
                                               frame.pitch * 4, SDL_PIXELFORMAT_RGB888);
        if (surface && source)
            blitToSurface(surface, frame, fullScreen, source);
        SDL_FreeSurface(source);
        SDL_FreeSurface(surface);
        if (!surface || !source)
            return false;
        buffers.show(*target, 0, 0, width, height);
        return true;
    }
    ShownChange changed{0, 0, width - 1, height - 1};
    if (const WaylandBuffers::Buffer* shown = buffers.shown(width, height)) {
        changed = changeFromShown(frame, *shown);
        if (changed.bottom < 0)
            return true;
    }
    WaylandBuffers::Buffer* target = buffers.acquire(width, height);
    if (!target)
        return false;
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(target->pixels + size_t(y) * size_t(target->pitch), frame.pixels + size_t(y) * size_t(frame.pitch),
                    rowBytes);
    buffers.show(*target, changed.left, changed.top, changed.right - changed.left + 1,
                 changed.bottom - changed.top + 1);
    return true;
}

bool presentThroughRenderer(RendererPresenter& p, const softgpu::Frame& frame, bool fullScreen) {
    if (!p.texture || p.width != frame.width || p.height != frame.height) {
        if (p.texture)
            SDL_DestroyTexture(p.texture);
        // The frame's alpha means nothing to a window: the texture takes
        // the words as red, green and blue only and is copied unblended.
        p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                      frame.height);
        p.width = p.texture ? frame.width : 0;
        p.height = p.texture ? frame.height : 0;
        if (!p.texture)
            return false;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);
    }
    if (SDL_UpdateTexture(p.texture, nullptr, frame.pixels, frame.pitch * 4) != 0)
        return false;
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(p.renderer, &outputWidth, &outputHeight) != 0)
        return false;
    const PictureRect r = pictureRect(fullScreen, frame.width, frame.height, outputWidth, outputHeight);
    const SDL_Rect picture{r.x, r.y, r.width, r.height};
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &picture);
    SDL_RenderPresent(p.renderer);
    return true;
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
    if (!sdlWindow || frame.width <= 0 || frame.height <= 0) {
        softgpu::memoryPresentTarget().presentFrame(frame);
        return;
    }
    const bool fullScreen = isFullScreenWindow(static_cast<WindowHandle>(frame.window));
    // A window once drawn through the renderer stays so: SDL gives a window
    // with a renderer no surface. A Wayland window is not asked for one:
    // asking loads the OpenGL driver, in vain.
    RendererPresenter* presenter = presenterOf(sdlWindow);
    if (!presenter && onWayland())
        presenter = makePresenter(sdlWindow);
    SDL_Surface* target = presenter ? nullptr : SDL_GetWindowSurface(sdlWindow);
    if (!target) {
        if (!presenter)
            presenter = makePresenter(sdlWindow);
        const bool shown = presenter && (presenter->shared ? presentThroughSharedBuffers(*presenter->shared, sdlWindow,
                                                                                         frame, fullScreen)
                                                           : presentThroughRenderer(*presenter, frame, fullScreen));
        if (shown)
            ++windowFrames_;
        else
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
    blitToSurface(target, frame, fullScreen, source);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(sdlWindow);
    ++windowFrames_;
}

bool presentedSize(void* sdlWindow, int& width, int& height) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0)
        return false;
    if (RendererPresenter* presenter = presenterOf(window); presenter && presenter->shared) {
        SDL_GetWindowSize(window, &width, &height);
        return true;
    }
    if (RendererPresenter* presenter = presenterOf(window))
        return SDL_GetRendererOutputSize(presenter->renderer, &width, &height) == 0;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    return true;
}

void forgetPresenter(void* sdlWindow) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    RendererPresenter* presenter = window ? presenterOf(window) : nullptr;
    if (!presenter)
        return;
    SDL_SetWindowData(window, kPresenterKey, nullptr);
    if (presenter->texture)
        SDL_DestroyTexture(presenter->texture);
    if (presenter->renderer)
        SDL_DestroyRenderer(presenter->renderer);
    delete presenter;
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
