#pragma once

#include "platform/softgpu/PresentTarget.h"

// Presents the software device's frames in the desktop stand-in's windows:
// each frame is blitted, scaled by SDL to the window's client size, onto the
// window the device was created for: onto the window's surface where the
// video driver offers one (X11), in buffers shared with the compositor on
// Wayland (only the part that changed is sent, and a picture already shown
// not at all), else through SDL's renderer from a streaming texture.
// Without a real display (no video driver, or SDL's offscreen driver in
// tests) frames stay in memory.
namespace plat::desktop {

class WindowPresentTarget final : public softgpu::PresentTarget {
public:
    void presentFrame(const softgpu::Frame& frame) override;
    // Frames blitted to a real window so far.
    int windowFrames() const { return windowFrames_; }

private:
    int windowFrames_ = 0;
};

// Where a frame shows on a window's surface of another size: a full-screen
// window is the whole screen and is filled, as a display switched to the
// frame's size would fill it; another window shows the whole frame in its
// own shape, centred, with black bars beside it.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
};
PictureRect pictureRect(bool fullScreen, int frameWidth, int frameHeight, int surfaceWidth, int surfaceHeight);

// Makes the software device present into windows when a real display is
// in use; otherwise it keeps its in-memory target. Answers whether frames
// now reach windows.
bool usePresentToWindows();

// The size in pixels of what the frames are drawn on in an SDL window (its
// surface, or its renderer's output); false for an OpenGL window or one
// with neither.
bool presentedSize(void* sdlWindow, int& width, int& height);
// Releases the renderer a window was drawn through; called before the
// SDL window is destroyed.
void forgetPresenter(void* sdlWindow);

} // namespace plat::desktop
